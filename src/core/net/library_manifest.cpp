#include "core/net/library_manifest.h"

#include "core/net/server_reply.h"

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;

// A list element in its text form: a text unchanged, a number, boolean or null as JSON
// writes it (7, true, null). A nested array or object names no file and gives the empty
// text, which drops it: it is never written out.
QString elementText(const Json& element) {
    if (element.is_string()) return QString::fromStdString(element.get<std::string>());
    if (element.is_structured()) return QString();
    return QString::fromStdString(element.dump());
}

QStringList fileList(const Json& reply, const char* key) {
    QStringList files;
    const auto it = reply.find(key);
    if (it == reply.end() || !(it->is_object() || it->is_array())) return files;
    // Iterating an object yields its values, in the reply's order (ordered_json).
    for (const Json& element : *it) {
        QString text = elementText(element);
        if (!text.isEmpty()) files.append(std::move(text));
    }
    return files;
}

}  // namespace

LibraryManifest LibraryManifest::fromReply(const Json& reply, QString setupVersion, QString setupUrl,
                                           QString setupHash) {
    LibraryManifest manifest;
    manifest.fileFolder = stringField(reply, "dosya_dizin").value_or(QString());
    manifest.cppFiles = fileList(reply, "lib_c");
    manifest.pythonFiles = fileList(reply, "lib_pyth");
    manifest.setupVersion = std::move(setupVersion);
    manifest.setupUrl = std::move(setupUrl);
    manifest.setupHash = std::move(setupHash);
    return manifest;
}

QStringList LibraryManifest::filesFor(const LibraryLanguages& languages) const {
    QStringList files;
    if (languages.cpp) files += cppFiles;
    if (languages.python) files += pythonFiles;
    return files;
}

}  // namespace corvane
