/*
 * Parses the service host's documents list line by line: each line holding the separator is cut
 * into trimmed fields, padded to five, and sorted by its first field into documents, videos, the
 * header or showcase text pairs, or the keyed entries. Lines without the separator or with an
 * empty kind are skipped, and a later line replaces an earlier one of the same non-list kind.
 */
#include "core/net/docvid_content.h"

#include <QStringList>

namespace corvane {
namespace {

const QString separator = QStringLiteral("_;_");

bool isBlank(QChar c) {
    // Lists saved by some editors start with a byte-order mark; it must not stick to the kind.
    return c.isSpace() || c == QChar(0xFEFF);
}

// Trims from both ends with isBlank, so a leading byte-order mark goes too, which QString::trimmed
// alone would leave.
QString trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// Decimal digits with an optional sign, or hexadecimal digits after 0x (also signed).
qint64 iconNumber(const QString& text) {
    QStringView digits(text);
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x")) || digits.startsWith(QLatin1String("0X"))) {
        base = 16;
        digits = digits.mid(2);
    }
    // A bare sign or a bare "0x" leaves no digits and gives 0.
    if (digits.isEmpty()) return 0;
    for (const QChar c : digits) {
        const bool digit = base == 10 ? (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                      : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!digit) return 0;
    }
    // Overflow makes toLongLong fail and gives 0; for example "-0x1F" passes the checks as
    // negative hex digits "1F", and "-1F" in base 16 parses to -31.
    bool ok = false;
    const qint64 value = (negative ? QStringLiteral("-") + digits.toString() : digits.toString())
                             .toLongLong(&ok, base);
    return ok ? value : 0;
}

// Indexes 1 to 4 exist only because parse pads every field list to five entries.
DocVidItem itemOf(const QStringList& fields) {
    return DocVidItem{iconNumber(fields[1]), fields[2], fields[3], fields[4]};
}

}  // namespace

DocVidContent DocVidContent::parse(const QString& text) {
    DocVidContent content;
    // Splitting on '\n' and then dropping one trailing '\r' accepts both Unix and Windows line
    // ends.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.contains(separator)) continue;
        QStringList fields;
        for (QStringView field : line.split(separator)) fields << trimmed(field.toString());
        while (fields.size() < 5) fields << QString();

        const QString& kind = fields[0];
        if (kind.isEmpty()) continue;
        if (kind == QLatin1String("doc")) {
            content.documents.push_back(itemOf(fields));
        } else if (kind == QLatin1String("vid")) {
            content.videos.push_back(itemOf(fields));
        } else if (kind == QLatin1String("baslik")) {
            // Only the third and fourth fields are kept for the header and the showcase; the
            // second and fifth are ignored.
            content.headerTr = fields[2];
            content.headerEn = fields[3];
        } else if (kind == QLatin1String("vitrin")) {
            content.showcaseTr = fields[2];
            content.showcaseEn = fields[3];
        } else {
            content.entries.insert_or_assign(kind, itemOf(fields));
        }
    }
    return content;
}

const std::optional<QString>& DocVidContent::header(const QString& language) const {
    return language == QLatin1String("tr") ? headerTr : headerEn;
}

const std::optional<QString>& DocVidContent::showcase(const QString& language) const {
    return language == QLatin1String("tr") ? showcaseTr : showcaseEn;
}

}  // namespace corvane
