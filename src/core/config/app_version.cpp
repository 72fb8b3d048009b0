/*
 * Parses version text into four signed 64-bit numbers with one shared regular expression, checks
 * each captured group with from_chars, and formats, compares and hashes the result. current()
 * parses the build's version macro once, on first use, and throws logic_error if it does not
 * parse, so a malformed build setting shows up on the first call rather than as a wrong version.
 * Comparison and hashing both walk major, minor, patch and build in that order.
 */
#include "core/config/app_version.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <array>
#include <charconv>
#include <stdexcept>

namespace corvane {
namespace {

// \d and \s stay ASCII here: Qt's patterns match Unicode digits only with an option we do
// not set, so "２.1.5" is refused.
const QRegularExpression& versionPattern() {
    // Groups 1 to 3 are major, minor and patch; group 4, the build number, is optional, so "2.1.5"
    // leaves it uncaptured and tryParse keeps it at 0.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\.(\\d+)\\.(\\d+)(?:\\+(\\d+))?\\s*$"));
    return pattern;
}

// from_chars reports result_out_of_range for a value past the int64 maximum, so
// "99999999999999999999" gives nullopt; the end check demands that every byte was consumed.
std::optional<std::int64_t> number(QStringView digits) {
    const QByteArray latin = digits.toLatin1();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (error != std::errc() || end != latin.constData() + latin.size()) return std::nullopt;
    return value;
}

}  // namespace

const AppVersion& AppVersion::current() {
    // If this lambda throws, the static counts as uninitialized and the next call parses again.
    static const AppVersion version = [] {
        const std::optional<AppVersion> parsed = tryParse(QStringLiteral(CORVANE_VERSION));
        if (!parsed) throw std::logic_error("the build's version is not a version: " CORVANE_VERSION);
        return *parsed;
    }();
    return version;
}

std::optional<AppVersion> AppVersion::tryParse(const QString& text) {
    const QRegularExpressionMatch match = versionPattern().match(text);
    if (!match.hasMatch()) return std::nullopt;
    std::array<std::int64_t, 4> parts{0, 0, 0, 0};
    for (int group = 1; group <= 4; ++group) {
        if (!match.hasCaptured(group)) continue;
        const std::optional<std::int64_t> value = number(match.capturedView(group));
        if (!value) return std::nullopt;
        parts[static_cast<std::size_t>(group - 1)] = *value;
    }
    return AppVersion(parts[0], parts[1], parts[2], parts[3]);
}

QString AppVersion::display() const {
    return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
}

QString AppVersion::toString() const {
    // A build number of 0 is dropped, so "2.1.5+0" parses but prints back as "2.1.5".
    return m_build == 0 ? display() : display() + QLatin1Char('+') + QString::number(m_build);
}

// Example: 2.1.5+7 against 2.2.0 stops at minor, 1 < 2, and returns -1; the build only decides
// when the first three are equal.
int AppVersion::compareTo(const AppVersion& other) const {
    const std::array<std::int64_t, 4> mine{m_major, m_minor, m_patch, m_build};
    const std::array<std::int64_t, 4> theirs{other.m_major, other.m_minor, other.m_patch, other.m_build};
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

// Hashes the same four numbers compareTo looks at, so versions that compare equal hash equally.
std::size_t qHash(const AppVersion& version, std::size_t seed) noexcept {
    return qHashMulti(seed, version.major(), version.minor(), version.patch(), version.build());
}

}  // namespace corvane
