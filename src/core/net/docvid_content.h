#pragma once

#include <QString>
#include <QtGlobal>

#include <map>
#include <optional>
#include <vector>

namespace corvane {

// One document, video or keyed entry of a documents list.
struct DocVidItem {
    qint64 icon = 0;  // 0 when the text was not an integer
    QString titleTr;
    QString titleEn;
    QString link;  // handed to the service host's link address

    bool operator==(const DocVidItem&) const = default;
};

// A parsed documents list: the service host's lines of "_;_"-separated fields.
struct DocVidContent {
    std::vector<DocVidItem> documents;
    std::vector<DocVidItem> videos;
    std::map<QString, DocVidItem> entries;  // other kinds, by kind; e.g. the setup guides
    std::optional<QString> headerTr;
    std::optional<QString> headerEn;
    std::optional<QString> showcaseTr;
    std::optional<QString> showcaseEn;

    // Never fails: a text in another format gives empty lists and absent texts.
    static DocVidContent parse(const QString& text);

    // The Turkish value for the language code "tr", the English one for any other code.
    const std::optional<QString>& header(const QString& language) const;
    const std::optional<QString>& showcase(const QString& language) const;
};

}  // namespace corvane
