#include "core/platform/path_rules.h"

#include <QStringList>

namespace corvane::path_rules {
namespace {

// A path taken apart: its root ("" for a relative path) and the segments after it.
struct PathParts {
    QString root;  // "C:\", "C:", "\\server\share\", "\" or "/"
    QStringList segments;
};

bool isSeparator(QChar c, PathStyle style) {
    return c == QLatin1Char('/') || (style == PathStyle::windows && c == QLatin1Char('\\'));
}

bool isDriveLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

QStringList splitSegments(QStringView text, PathStyle style) {
    QStringList segments;
    QString current;
    for (const QChar c : text) {
        if (isSeparator(c, style)) {
            if (!current.isEmpty()) segments.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) segments.append(current);
    return segments;
}

// The root of a Windows path and where the rest begins.
std::pair<QString, qsizetype> windowsRoot(const QString& path) {
    const PathStyle style = PathStyle::windows;
    const QChar sep = separator(style);
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == QLatin1Char(':')) {
        if (path.size() >= 3 && isSeparator(path[2], style)) return {path.left(2) + sep, 3};
        return {path.left(2), 2};
    }
    if (path.size() >= 2 && isSeparator(path[0], style) && isSeparator(path[1], style)) {
        // \\server\share: the server and the share belong to the root.
        QString root = QString(2, sep);
        qsizetype at = 2;
        for (int name = 0; name < 2; ++name) {
            while (at < path.size() && isSeparator(path[at], style)) ++at;
            const qsizetype start = at;
            while (at < path.size() && !isSeparator(path[at], style)) ++at;
            if (at == start) break;
            root += path.mid(start, at - start) + sep;
        }
        return {root, at};
    }
    if (!path.isEmpty() && isSeparator(path[0], style)) return {QString(sep), 1};
    return {QString(), 0};
}

PathParts split(const QString& path, PathStyle style) {
    PathParts parts;
    qsizetype rest = 0;
    if (style == PathStyle::windows) {
        std::tie(parts.root, rest) = windowsRoot(path);
    } else if (path.startsWith(QLatin1Char('/'))) {
        parts.root = QStringLiteral("/");
        rest = 1;
    }
    parts.segments = splitSegments(QStringView(path).mid(rest), style);
    return parts;
}

// A root that ".." cannot climb above: every root but the drive-relative "C:".
bool rootStopsClimbing(const QString& root, PathStyle style) {
    return !root.isEmpty() && !(style == PathStyle::windows && root.size() == 2 && root[1] == QLatin1Char(':'));
}

PathParts normalized(const QString& path, PathStyle style) {
    PathParts parts = split(path, style);
    QStringList kept;
    for (const QString& segment : parts.segments) {
        if (segment == QLatin1String(".")) continue;
        if (segment == QLatin1String("..")) {
            if (!kept.isEmpty() && kept.last() != QLatin1String("..")) {
                kept.removeLast();
            } else if (!rootStopsClimbing(parts.root, style)) {
                kept.append(segment);
            }
            continue;
        }
        kept.append(segment);
    }
    parts.segments = kept;
    return parts;
}

QString joined(const PathParts& parts, PathStyle style) {
    const QString rest = parts.segments.join(separator(style));
    if (parts.root.isEmpty() && rest.isEmpty()) return QStringLiteral(".");
    QString root = parts.root;
    // "\\server\share\" keeps its last separator only when segments follow.
    if (rest.isEmpty() && root.size() > 2 && isSeparator(root.back(), style) && root.startsWith(QString(2, separator(style)))) {
        root.chop(1);
    }
    return root + rest;
}

bool sameSegment(const QString& a, const QString& b, PathStyle style) {
    return QString::compare(a, b, style == PathStyle::windows ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

}  // namespace

QChar separator(PathStyle style) {
    return style == PathStyle::windows ? QLatin1Char('\\') : QLatin1Char('/');
}

bool isAbsolute(const QString& path, PathStyle style) {
    const QString root = split(path, style).root;
    // On Windows "\x" and "C:x" still depend on the current drive or its folder.
    return style == PathStyle::posix ? !root.isEmpty() : root.size() > 2;
}

QString normalize(const QString& path, PathStyle style) {
    return joined(normalized(path, style), style);
}

QString absolute(const QString& path, const QString& currentFolder, PathStyle style) {
    if (isAbsolute(path, style)) return normalize(path, style);
    const QString sep = separator(style);
    if (style == PathStyle::windows) {
        const PathParts parts = split(path, style);
        const QString currentRoot = split(currentFolder, style).root;
        if (parts.root == sep) return normalize(currentRoot + path.mid(1), style);
        if (parts.root.size() == 2) {
            // "D:x" is relative to the current folder of drive D; only the current drive's
            // is known, so another drive's is taken from its top.
            const bool sameDrive = sameSegment(parts.root, currentRoot.left(2), style);
            return normalize((sameDrive ? currentFolder : parts.root + sep) + sep + path.mid(2), style);
        }
    }
    return normalize(currentFolder + sep + path, style);
}

bool isStrictlyInside(const QString& path, const QString& folder, PathStyle style) {
    const PathParts inner = normalized(path, style);
    const PathParts outer = normalized(folder, style);
    if (!sameSegment(inner.root, outer.root, style)) return false;
    if (inner.segments.size() <= outer.segments.size()) return false;
    // A relative folder that climbs ("..\x") says nothing about where its contents lie.
    if (outer.segments.contains(QStringLiteral(".."))) return false;
    for (qsizetype i = 0; i < outer.segments.size(); ++i) {
        if (!sameSegment(inner.segments[i], outer.segments[i], style)) return false;
    }
    return true;
}

}  // namespace corvane::path_rules
