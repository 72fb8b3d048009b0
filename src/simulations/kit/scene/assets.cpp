/*
 * Builds the exception raised for bad pictures and resolves asset paths against the executable's
 * folder.
 */
#include "simulations/kit/scene/assets.h"

#include <QCoreApplication>
#include <QDir>

namespace corvane {

AssetException::AssetException(const QString& assetPath, const QString& filePath, Reason reason)
    : std::runtime_error(QDir::toNativeSeparators(filePath).toStdString()),
      m_assetPath(assetPath),
      m_reason(reason) {}

QString assetRoot() { return QCoreApplication::applicationDirPath(); }

QString assetFilePath(const QString& assetPath, const QString& root) {
    return QDir(root).filePath(assetPath);
}

}  // namespace corvane
