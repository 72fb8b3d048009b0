/*
 * Rewrites the generated parts of an HTML documentation page from the slot descriptions.
 * renderPage first reads the page's language. withTables then replaces the body of each slot-table
 * marker with a freshly built table, and withFacts replaces the content of each data-fact span
 * with that fact's formatted value. Before rendering, a table groups slots that read alike into
 * shared rows. An unknown id or an unclosed marker throws DocPageError, so no partly rendered page
 * is returned.
 */
#include "docs/doc_pages.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "simulations/slot_descriptions.h"

namespace corvane::docs {
namespace {

constexpr std::string_view tableOpen = "<!-- slot-table:";
constexpr std::string_view tableClose = "<!-- /slot-table -->";
constexpr std::string_view factOpen = "<span data-fact=\"";
constexpr std::string_view spanClose = "</span>";

// Only &, < and > are replaced; quotes pass through unchanged.
std::string escaped(std::string_view text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += c;
        }
    }
    return result;
}

// Slots that read alike on the page: one row for the elevator's three floors.
struct Row {
    std::vector<const slots::Slot*> slots;
};

// A slot with count above 1 never matches, even itself, so each ranged slot always gets a row of
// its own.
bool sameRow(const slots::Slot& a, const slots::Slot& b) {
    return a.writer == b.writer && a.alsoWrittenBy == b.alsoWrittenBy && a.meaning == b.meaning &&
           a.values == b.values && a.count == 1 && b.count == 1;
}

// Each slot joins the first row whose leading slot it matches, even if other slots lie between
// them. Rows keep the order in which their first slot appears.
std::vector<Row> rows(const slots::Description& description) {
    std::vector<Row> result;
    for (const slots::Slot& slot : description.slots) {
        bool placed = false;
        for (Row& row : result) {
            if (sameRow(*row.slots.front(), slot)) {
                row.slots.push_back(&slot);
                placed = true;
                break;
            }
        }
        if (!placed) result.push_back(Row{{&slot}});
    }
    return result;
}

std::string numbers(const Row& row) {
    const slots::Slot& first = *row.slots.front();
    // A ranged slot with number 40 and count 8 shows as "40–47". A merged row of slots 3, 4 and 5
    // shows as "3 / 4 / 5".
    if (first.count > 1) return std::to_string(first.number) + "–" + std::to_string(first.number + first.count - 1);
    std::string text;
    for (const slots::Slot* slot : row.slots) {
        if (!text.empty()) text += " / ";
        text += std::to_string(slot->number);
    }
    return text;
}

std::string names(const Row& row) {
    std::string text;
    for (const slots::Slot* slot : row.slots) {
        if (!text.empty()) text += "<br>";
        // A ranged slot is named as its first member plus an offset k, matching the range in the
        // slot column.
        text += "<code>" + escaped(slot->name) + (slot->count > 1 ? "_FIRST</code> + <i>k</i>" : "</code>");
    }
    return text;
}

std::string writtenBy(const slots::Slot& slot, std::string_view language) {
    std::string text = escaped(slots::writerText(slot.writer).in(language));
    const std::string_view also = slot.alsoWrittenBy.in(language);
    if (!also.empty()) text += "; " + escaped(also);
    return text;
}

std::string_view languageOf(std::string_view page) {
    constexpr std::string_view key = "<html lang=\"";
    const auto start = page.find(key);
    if (start == std::string_view::npos) throw DocPageError("the page has no <html lang=\"...\">");
    // If no closing quote follows, end is npos and substr takes the rest of the page, which then
    // fails the tr/en check below.
    const auto end = page.find('"', start + key.size());
    const std::string_view language = page.substr(start + key.size(), end - start - key.size());
    if (language != "tr" && language != "en") throw DocPageError("the page's language is neither tr nor en");
    return language;
}

std::string withTables(std::string_view page, std::string_view language) {
    std::string result;
    std::size_t at = 0;
    for (;;) {
        const auto open = page.find(tableOpen, at);
        if (open == std::string_view::npos) break;
        // Both searches start at this marker, so the first " -->" after it ends the opening marker
        // and the first closing marker ends its body.
        const auto idEnd = page.find(" -->", open);
        const auto close = page.find(tableClose, open);
        if (idEnd == std::string_view::npos || close == std::string_view::npos)
            throw DocPageError("a slot-table marker is not closed");
        const std::string_view id = page.substr(open + tableOpen.size(), idEnd - open - tableOpen.size());
        const slots::Description* description = findSlotDescription(id);
        if (!description) throw DocPageError("no simulation has the id " + std::string(id));
        // The text is copied through the opening marker's " -->", which is 4 characters long. The
        // new table goes in next, and copying resumes at the closing marker, so the old body is
        // dropped while both markers remain.
        result += page.substr(at, idEnd + 4 - at);
        result += '\n' + slotTable(*description, language);
        at = close;
    }
    result += page.substr(at);
    return result;
}

std::string withFacts(std::string_view page, std::string_view language) {
    std::string result;
    std::size_t at = 0;
    for (;;) {
        const auto open = page.find(factOpen, at);
        if (open == std::string_view::npos) break;
        const auto idEnd = page.find("\">", open + factOpen.size());
        const auto close = page.find(spanClose, open);
        // The close < idEnd check rejects a span whose </span> comes before its id's closing
        // quote.
        if (idEnd == std::string_view::npos || close == std::string_view::npos || close < idEnd)
            throw DocPageError("a data-fact span is not closed");
        const std::string_view id = page.substr(open + factOpen.size(), idEnd - open - factOpen.size());
        const slots::Fact* fact = findFact(id);
        if (!fact) throw DocPageError("no description has the fact " + std::string(id));
        // The id's `">` is 2 characters long and is kept, so only the span's content is replaced.
        result += page.substr(at, idEnd + 2 - at);
        result += formatFact(*fact, language);
        at = close;
    }
    result += page.substr(at);
    return result;
}

}  // namespace

std::string slotTable(const slots::Description& description, std::string_view language) {
    const bool english = language == "en";
    std::string html = english ? "<table>\n<tr><th>Slot</th><th>Name in the libraries</th><th>Written by</th>"
                                 "<th>Meaning</th><th>Values</th></tr>\n"
                               : "<table>\n<tr><th>Slot</th><th>Kütüphanelerdeki adı</th><th>Yazan</th>"
                                 "<th>Anlamı</th><th>Değerler</th></tr>\n";
    for (const Row& row : rows(description)) {
        const slots::Slot& slot = *row.slots.front();
        html += "<tr><td class=\"slot\">" + numbers(row) + "</td><td class=\"name\">" + names(row) + "</td><td>" +
                writtenBy(slot, language) + "</td><td>" + escaped(slot.meaning.in(language)) + "</td><td>" +
                escaped(slot.values.in(language)) + "</td></tr>\n";
    }
    html += "</table>\n";
    return html;
}

std::string formatFact(const slots::Fact& fact, std::string_view language) {
    char text[64];
    // For example, value -1.5 with 2 decimals gives "-1.50", which becomes "−1,50" for "tr".
    std::snprintf(text, sizeof text, "%.*f", fact.decimals, fact.value);
    std::string result(text);
    if (language == "tr") {
        for (char& c : result) {
            if (c == '.') c = ',';
        }
    }
    // A leading hyphen becomes the Unicode minus sign.
    if (result.starts_with('-')) result.replace(0, 1, "−");
    return result;
}

const slots::Fact* findFact(std::string_view id) {
    // Descriptions are searched in order, so a duplicated fact id resolves to its first
    // occurrence.
    for (const slots::Description& description : slotDescriptions()) {
        for (const slots::Fact& fact : description.facts) {
            if (fact.id == id) return &fact;
        }
    }
    return nullptr;
}

std::string renderPage(std::string_view page) {
    const std::string_view language = languageOf(page);
    // The fact pass runs over the page after the tables are rebuilt, reusing the same language.
    return withFacts(withTables(page, language), language);
}

}  // namespace corvane::docs
