#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace corvane {

// The learner's language choice for a project folder.
struct LibraryLanguages {
    bool cpp = false;
    bool python = false;
};

// The service host's accepted library manifest: the library files for each language, where
// they lie on the host, and the current installer. Every field is present; a missing text
// is empty.
struct LibraryManifest {
    QString fileFolder;       // "dosya_dizin": host folder of the library files
    QStringList cppFiles;     // "lib_c": relative paths, in reply order
    QStringList pythonFiles;  // "lib_pyth"
    QString setupVersion;     // "setupver"
    QString setupUrl;         // "setupdizin"
    QString setupHash;        // "setuphash": SHA-256 of the installer

    // The file lists and folder of a reply whose signature has been checked, with the
    // installer texts given (they are the signed ones). A list key holding an object gives
    // its values in order, an array its elements; anything else gives no files. Elements
    // are taken in their text form; empty ones, and nested arrays and objects, are dropped.
    static LibraryManifest fromReply(const nlohmann::ordered_json& reply, QString setupVersion,
                                     QString setupUrl, QString setupHash);

    // The C/C++ files if chosen, then the Python files if chosen; duplicates are kept.
    QStringList filesFor(const LibraryLanguages& languages) const;
};

}  // namespace corvane
