#pragma once

#include <QString>

namespace corvane {

// Whose rules a path follows. The Windows rules are plain text logic, so they are tested on
// every machine; `nativePathStyle` is the one the running system uses.
enum class PathStyle { windows, posix };

#ifdef _WIN32
inline constexpr PathStyle nativePathStyle = PathStyle::windows;
#else
inline constexpr PathStyle nativePathStyle = PathStyle::posix;
#endif

namespace path_rules {

// "\" on Windows, "/" elsewhere.
QChar separator(PathStyle style);

// Windows: a drive with a separator ("C:\x") or a UNC share ("\\server\share"); elsewhere a
// leading "/".
bool isAbsolute(const QString& path, PathStyle style);

// Runs of separators collapsed, "." segments dropped, ".." segments resolved (never above
// the root of an absolute path), no trailing separator, separators written the style's way
// (on Windows "/" is read as "\"). The empty path and "a/.." give ".".
QString normalize(const QString& path, PathStyle style);

// `path` made absolute against `currentFolder` (itself absolute) and normalised. On Windows
// a rooted path ("\x") takes the drive of `currentFolder`.
QString absolute(const QString& path, const QString& currentFolder, PathStyle style);

// Whether `path` lies strictly below `folder`, segment by segment: "C:\ab" is not inside
// "C:\a", and a folder is not inside itself. Windows compares without regard to letter case.
// Both are normalised first.
bool isStrictlyInside(const QString& path, const QString& folder, PathStyle style);

}  // namespace path_rules
}  // namespace corvane
