// The web documents' slot tables and stated numbers come from the slot descriptions through
// corvane-doc-pages. These tests fail while a committed page is out of step with them, and
// while a device page states a number about behaviour that the facts table does not hold.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "docs/doc_pages.h"
#include "simulations/elevator/elevator_description.h"
#include "simulations/slot_descriptions.h"

using namespace corvane;

namespace {

namespace fs = std::filesystem;

// Root of the committed web documents, fixed at build time; every page path below is relative to
// it, such as "en/elevator.html".
const fs::path docsRoot(CORVANE_DOCS_ROOT);

std::string readAll(const fs::path& path) {
    // Opened in binary so line endings reach the comparison unchanged; a file that cannot be
    // opened comes back as an empty string, which the tests then report as a missing marker or a
    // missing <main>.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> allPages() {
    // Only the top-level .html files of the tr and en folders are collected, in directory order,
    // which no test depends on.
    std::vector<fs::path> pages;
    for (const char* language : {"tr", "en"}) {
        for (const auto& entry : fs::directory_iterator(docsRoot / language)) {
            if (entry.path().extension() == ".html") pages.push_back(entry.path());
        }
    }
    return pages;
}

struct DevicePages {
    std::string_view id;
    const char* turkish;
    const char* english;
};

// Must hold each simulation of slotDescriptions() once: the table test compares the two counts and
// looks each id up.
constexpr std::array devicePages{
    DevicePages{"room", "tr/oda.html", "en/room.html"},
    DevicePages{"garage", "tr/garaj.html", "en/garage.html"},
    DevicePages{"elevator", "tr/asansor.html", "en/elevator.html"},
    DevicePages{"self_driving", "tr/otonom.html", "en/self-driving.html"},
};

// The first line where two texts part, for a readable failure.
std::string firstDifference(const std::string& committed, const std::string& generated) {
    std::istringstream a(committed), b(generated);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return {};
        // The second half catches a text that still has lines after the other has ended.
        if (lineA != lineB || moreA != moreB)
            return "line " + std::to_string(line) + "\n  page:      " + lineA + "\n  generated: " + lineB;
    }
}

// Each match becomes a space rather than nothing, so the words on either side of a removed tag
// stay apart and are reported one by one.
std::string removeAll(std::string text, const std::regex& pattern) { return std::regex_replace(text, pattern, " "); }

}  // namespace

TEST(DocPages, CommittedPagesAreInStepWithTheDescriptions) {
    const auto pages = allPages();
    // With a wrong docs root no pages are found and the loop would pass without checking anything.
    ASSERT_GE(pages.size(), 20u);
    for (const fs::path& path : pages) {
        const std::string page = readAll(path);
        std::string generated;
        // renderPage regenerates the marked parts from the descriptions, so a page in step comes
        // back byte for byte; an unknown marker or fact throws.
        ASSERT_NO_THROW(generated = docs::renderPage(page)) << path;
        EXPECT_EQ(firstDifference(page, generated), "")
            << path << " is out of step: run build/bin/corvane-doc-pages host/content/public/docs2";
    }
}

TEST(DocPages, EveryDevicePageShowsItsTableInBothLanguages) {
    ASSERT_EQ(slotDescriptions().size(), devicePages.size());
    for (const DevicePages& device : devicePages) {
        ASSERT_NE(findSlotDescription(device.id), nullptr) << device.id;
        // The marker is where renderPage puts the generated table; without it the page would be in
        // step yet show no table.
        const std::string marker = "<!-- slot-table:" + std::string(device.id) + " -->";
        for (const char* file : {device.turkish, device.english}) {
            EXPECT_NE(readAll(docsRoot / file).find(marker), std::string::npos) << file << " lacks " << marker;
        }
    }
}

// Numbers on a device page are slot numbers and written values (<code>), names such as a floor's
// (<span class="label">), the generated table, or facts: nothing else may carry a digit. The
// block's layout, the same on every page (<section class="rules">), is checked against the
// libraries by the learner tests.
TEST(DocPages, DevicePagesStateNoNumberOutsideTheFactsTable) {
    // Non-greedy, so each table ends at its own closing marker and the prose between two tables is
    // still checked.
    const std::regex table("<!-- slot-table:[^>]*-->[\\s\\S]*?<!-- /slot-table -->");
    const std::regex code("<code>[\\s\\S]*?</code>|<pre>[\\s\\S]*?</pre>|<section class=\"rules\">[\\s\\S]*?</section>");
    const std::regex spans("<span (data-fact|class=\"label\")[^>]*>[^<]*</span>");
    const std::regex tags("<[^>]*>");
    // A whole whitespace-separated word holding a digit, so the failure names "4,7m" rather than a
    // lone digit.
    const std::regex digit("[^\\s]*[0-9][^\\s]*");
    for (const DevicePages& device : devicePages) {
        for (const char* file : {device.turkish, device.english}) {
            const std::string page = readAll(docsRoot / file);
            // Only the text between <main> and </main> is checked; the head and navigation may
            // carry digits.
            const auto start = page.find("<main>"), end = page.find("</main>");
            ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << file;
            std::string text = page.substr(start, end - start);
            // Blocks go first together with their inner markup, then the allowed spans, and only
            // then the remaining tags, so digits inside attribute values are never counted.
            for (const std::regex* pattern : {&table, &code, &spans, &tags}) text = removeAll(text, *pattern);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), digit); it != std::sregex_iterator(); ++it) {
                ADD_FAILURE() << file << ": \"" << it->str() << "\" is a number outside the facts table";
            }
        }
    }
}

TEST(DocPages, ChangingAMeaningChangesTheTable) {
    namespace elevator = corvane::elevator::description;
    auto changed = elevator::slotTable;
    // Only one slot's meaning changes, so the edited table differing from the page shows that the
    // meaning text reaches the table.
    changed[28].meaning = {"başka bir anlam", "another meaning"};
    const slots::Description edited{elevator::table.id, elevator::table.blockName, changed, elevator::valueTable,
                                    elevator::factTable};
    const std::string page = readAll(docsRoot / "en/elevator.html");
    EXPECT_NE(page.find(docs::slotTable(elevator::table, "en")), std::string::npos);
    EXPECT_EQ(page.find(docs::slotTable(edited, "en")), std::string::npos);
    // Generating again changes nothing: the markers survive their own output.
    EXPECT_EQ(docs::renderPage(docs::renderPage(page)), docs::renderPage(page));
}

TEST(SlotDescriptions, FindSlotCoversRunsAndLeavesUnusedSlotsOut) {
    const auto* elevator = findSlotDescription("elevator");
    const auto* car = findSlotDescription("self_driving");
    const auto* room = findSlotDescription("room");
    ASSERT_TRUE(elevator && car && room);
    // Slots 100 and 181 are expected under the lidar and drive entries; an unused slot (5, 39) or
    // a negative one gives nullptr rather than throwing.
    EXPECT_EQ(slots::findSlot(*elevator, 28)->name, "ELEVATOR_ERROR_SIGNAL");
    EXPECT_EQ(slots::findSlot(*elevator, 28)->writer, slots::Writer::simulation);
    EXPECT_EQ(slots::findSlot(*car, 100)->name, "SELF_DRIVING_LIDAR");
    EXPECT_EQ(slots::findSlot(*car, 181)->name, "SELF_DRIVING_DRIVE");
    EXPECT_EQ(slots::findSlot(*room, 5), nullptr);
    EXPECT_EQ(slots::findSlot(*elevator, 39), nullptr);
    EXPECT_EQ(slots::findSlot(*elevator, -1), nullptr);
}

TEST(DocPages, FactsAreWrittenInEachLanguagesWay) {
    // The third field is the count of decimals: 4.7 with 1 keeps one, 292 with 0 keeps none;
    // Turkish writes a decimal comma.
    EXPECT_EQ(docs::formatFact({"x", 4.7, 1}, "tr"), "4,7");
    EXPECT_EQ(docs::formatFact({"x", 4.7, 1}, "en"), "4.7");
    EXPECT_EQ(docs::formatFact({"x", 292, 0}, "en"), "292");
    // The sign is the Unicode minus, not a hyphen.
    EXPECT_EQ(docs::formatFact({"x", -60, 0}, "tr"), "−60");
}

TEST(DocPages, UnknownFactsAndSimulationsAreRefused) {
    const std::string head = "<html lang=\"en\"><main>";
    // Refused in turn: an unknown fact, an unknown simulation, a table marker never closed, and a
    // page whose html element has no lang.
    EXPECT_THROW(docs::renderPage(head + "<span data-fact=\"elevator.nothing\">1</span>"), docs::DocPageError);
    EXPECT_THROW(docs::renderPage(head + "<!-- slot-table:boat -->\n<!-- /slot-table -->"), docs::DocPageError);
    EXPECT_THROW(docs::renderPage(head + "<!-- slot-table:room -->"), docs::DocPageError);
    EXPECT_THROW(docs::renderPage("<html><main>"), docs::DocPageError);
    // A known fact's text is replaced by the current value whatever the page held, so a stale
    // number cannot survive regeneration.
    EXPECT_EQ(docs::renderPage(head + "<span data-fact=\"elevator.doorSteps\">7</span>"),
              head + "<span data-fact=\"elevator.doorSteps\">40</span>");
}
