#pragma once

#include <QString>
#include <stdexcept>

namespace corvane {

// A picture the program ships with is missing or cannot be decoded. what() is the full path
// of the file, so the message shown to the user tells exactly which file to restore.
class AssetException : public std::runtime_error {
public:
    enum class Reason { missing, undecodable };

    AssetException(const QString& assetPath, const QString& filePath, Reason reason);

    // The asset path as the scenes name it ("assets/images/garage/garajKapi.png").
    const QString& assetPath() const { return m_assetPath; }
    Reason reason() const { return m_reason; }

private:
    QString m_assetPath;
    Reason m_reason;
};

// The folder that holds "assets/images/..." : the executable's own folder, in the install
// tree and the build tree alike.
QString assetRoot();

// The file behind an asset path, below `root`.
QString assetFilePath(const QString& assetPath, const QString& root);

}  // namespace corvane
