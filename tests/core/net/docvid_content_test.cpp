/*
 * Checks DocVidContent::parse, which reads lines whose fields are split by _;_ and whose first
 * field names the kind. doc and vid lines become documents and videos, and baslik and vitrin lines
 * set the Turkish and English header and showcase. Any other non-empty kind becomes an entry under
 * that name. Items carry an icon number, Turkish text, English text and a link. The tests pin line
 * ends, trimming, missing and extra fields, icon number forms, replacement by later lines, and
 * text in other formats.
 */
#include "core/net/docvid_content.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Builds an expected item in field order: icon, Turkish, English, link.
DocVidItem item(qint64 icon, const char* tr, const char* en, const char* link) {
    return DocVidItem{icon, QString::fromUtf8(tr), QString::fromUtf8(en), QString::fromUtf8(link)};
}

TEST(DocVidContent, ParsesEveryKind) {
    const DocVidContent content = DocVidContent::parse(QStringLiteral(
        u"baslik_;__;_Akıllı Oda_;_Smart Room\n"
        u"vitrin_;__;_http://h/v-tr.png_;_http://h/v-en.png\n"
        u"doc_;_1_;_Başlarken_;_Getting Started_;_baslarken\n"
        u"vid_;_5_;_Lamba_;_Lamp_;_ders_lamba\n"
        u"doc_;_2_;_Slotlar_;_Slots_;_oda_slot\n"
        u"genel_c_;_3_;_C++ kurulumu_;_C++ setup_;_kurulum_cpp\n"));
    EXPECT_EQ(content.documents, (std::vector<DocVidItem>{item(1, "Başlarken", "Getting Started", "baslarken"),
                                                           item(2, "Slotlar", "Slots", "oda_slot")}));
    EXPECT_EQ(content.videos, (std::vector<DocVidItem>{item(5, "Lamba", "Lamp", "ders_lamba")}));
    ASSERT_EQ(content.entries.size(), 1u);
    EXPECT_EQ(content.entries.at(QStringLiteral("genel_c")), item(3, "C++ kurulumu", "C++ setup", "kurulum_cpp"));
    EXPECT_EQ(content.header(QStringLiteral("tr")), QStringLiteral(u"Akıllı Oda"));
    EXPECT_EQ(content.header(QStringLiteral("en")), QStringLiteral("Smart Room"));
    // A language other than tr falls back to the English header.
    EXPECT_EQ(content.header(QStringLiteral("de")), QStringLiteral("Smart Room"));
    EXPECT_EQ(content.showcase(QStringLiteral("tr")), QStringLiteral("http://h/v-tr.png"));
    EXPECT_EQ(content.showcase(QStringLiteral("en")), QStringLiteral("http://h/v-en.png"));
}

TEST(DocVidContent, CrLfLinesParseLikeLfLines) {
    const QString lf = QStringLiteral("doc_;_1_;_a_;_b_;_c\nvid_;_2_;_d_;_e_;_f\nbaslik_;__;_h_;_i\n");
    QString crlf = lf;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const DocVidContent one = DocVidContent::parse(lf);
    const DocVidContent other = DocVidContent::parse(crlf);
    EXPECT_EQ(one.documents, other.documents);
    EXPECT_EQ(one.videos, other.videos);
    // With \r\n line ends the English header still has no trailing carriage return.
    EXPECT_EQ(other.headerEn, QStringLiteral("i"));
}

TEST(DocVidContent, CarriageReturnAloneDoesNotEndALine) {
    const DocVidContent content = DocVidContent::parse(QStringLiteral("doc_;_1_;_a\rvid_;_2_;_b"));
    ASSERT_EQ(content.documents.size(), 1u);
    EXPECT_TRUE(content.videos.empty());
    // Only \n ends a line, so the carriage return stays inside the Turkish field. The next line's
    // kind joins that field, and its icon and text become the English field and the link.
    EXPECT_EQ(content.documents[0], item(1, "a\rvid", "2", "b"));
}

TEST(DocVidContent, MissingFieldsAreEmptyAndExtraFieldsIgnored) {
    // A line with only kind, icon and Turkish text gets an empty English field and link, and
    // fields after the link are dropped.
    const DocVidContent content =
        DocVidContent::parse(QStringLiteral("doc_;_4_;_Yalnız Türkçe\nvid_;_1_;_a_;_b_;_c_;_extra_;_more\n"));
    EXPECT_EQ(content.documents, (std::vector<DocVidItem>{item(4, "Yalnız Türkçe", "", "")}));
    EXPECT_EQ(content.videos, (std::vector<DocVidItem>{item(1, "a", "b", "c")}));
}

TEST(DocVidContent, BlanksAndByteOrderMarkAroundFieldsAreTrimmed) {
    const DocVidContent content =
        DocVidContent::parse(QStringLiteral(u"\uFEFFdoc _;_  6\t_;_ Başlık _;_ Title\uFEFF _;_ kod  \n"));
    // Spaces, tabs and byte order marks are trimmed from every field, the kind included.
    EXPECT_EQ(content.documents, (std::vector<DocVidItem>{item(6, "Başlık", "Title", "kod")}));
}

TEST(DocVidContent, IconNumbers) {
    // Decimal with an optional sign is read as decimal even with leading zeros, so 007 is 7;
    // hexadecimal after 0x or 0X may also carry a sign. Anything else gives 0: decimals,
    // exponents, inner spaces, values too large for 64 bits, non-ASCII digits and an empty field.
    const std::vector<std::pair<QString, qint64>> cases = {
        {QStringLiteral("5"), 5},       {QStringLiteral("+5"), 5},     {QStringLiteral("-3"), -3},
        {QStringLiteral("0x1F"), 31},   {QStringLiteral("0X1f"), 31},  {QStringLiteral("-0x10"), -16},
        {QStringLiteral("007"), 7},     {QStringLiteral("1.5"), 0},    {QStringLiteral("x"), 0},
        {QString(), 0},                 {QStringLiteral("0x"), 0},     {QStringLiteral("1e3"), 0},
        {QStringLiteral("5 5"), 0},     {QStringLiteral("99999999999999999999"), 0},
        {QStringLiteral("0xG"), 0},     {QStringLiteral("٣"), 0},
    };
    for (const auto& [text, icon] : cases) {
        const DocVidContent content = DocVidContent::parse(QStringLiteral("doc_;_") + text + QStringLiteral("_;_t"));
        // A bad icon never drops the line; the document is still there, with icon 0.
        ASSERT_EQ(content.documents.size(), 1u) << text.toStdString();
        EXPECT_EQ(content.documents[0].icon, icon) << text.toStdString();
    }
}

TEST(DocVidContent, LaterHeaderShowcaseAndEntriesReplaceEarlierOnes) {
    // Each later line replaces the whole earlier value, so the second baslik line's empty English
    // field leaves headerEn empty but present instead of keeping One.
    const DocVidContent content = DocVidContent::parse(QStringLiteral(
        "baslik_;__;_Bir_;_One\nbaslik_;__;_Iki_;_\n"
        "vitrin_;__;_a_;_b\nvitrin_;__;__;_d\n"
        "genel_c_;_1_;_eski_;_old_;_x\ngenel_c_;_2_;_yeni_;_new_;_y\n"));
    EXPECT_EQ(content.headerTr, QStringLiteral("Iki"));
    EXPECT_EQ(content.headerEn, QString());  // emptied, not kept from the first line
    EXPECT_TRUE(content.headerEn.has_value());
    EXPECT_EQ(content.showcaseTr, QString());
    EXPECT_EQ(content.showcaseEn, QStringLiteral("d"));
    // The later genel_c line replaces the earlier entry of the same kind.
    EXPECT_EQ(content.entries.at(QStringLiteral("genel_c")), item(2, "yeni", "new", "y"));
}

TEST(DocVidContent, KindsAreCaseSensitiveAndEmptyKindsIgnored) {
    // Kinds are compared case-sensitively, so DOC and Baslik become entries, and a kind that is
    // empty after trimming drops its line: two entries result.
    const DocVidContent content =
        DocVidContent::parse(QStringLiteral("DOC_;_1_;_a_;_b_;_c\n_;_1_;_a_;_b_;_c\n   _;_2\nBaslik_;__;_x_;_y\n"));
    EXPECT_TRUE(content.documents.empty());
    EXPECT_FALSE(content.headerTr.has_value());
    EXPECT_EQ(content.entries.size(), 2u);
    EXPECT_EQ(content.entries.at(QStringLiteral("DOC")), item(1, "a", "b", "c"));
    EXPECT_TRUE(content.entries.contains(QStringLiteral("Baslik")));
}

TEST(DocVidContent, TextInAnotherFormatGivesNothing) {
    // A line without the _;_ separator adds nothing, not even an entry, so an empty reply, an HTML
    // error page or semicolon-separated text gives no items, header or showcase.
    for (const QString& text : {QString(), QStringLiteral("<html><body>502 Bad Gateway</body></html>"),
                                QStringLiteral("doc;1;a;b;c\n\n\r\n")}) {
        const DocVidContent content = DocVidContent::parse(text);
        EXPECT_TRUE(content.documents.empty());
        EXPECT_TRUE(content.videos.empty());
        EXPECT_TRUE(content.entries.empty());
        EXPECT_FALSE(content.header(QStringLiteral("tr")).has_value());
        EXPECT_FALSE(content.showcase(QStringLiteral("en")).has_value());
    }
}

}  // namespace
}  // namespace corvane
