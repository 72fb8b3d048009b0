#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

// A program version: major.minor.patch and an optional build number ("2.1.5+7"). Ordered
// number by number; the build number is 0 when not given and is never shown to the user.
class AppVersion {
public:
    constexpr AppVersion(std::int64_t major, std::int64_t minor, std::int64_t patch, std::int64_t build = 0)
        : m_major(major), m_minor(minor), m_patch(patch), m_build(build) {}

    // The running program's version, from the build's project version.
    static const AppVersion& current();

    // "2.1.5" or "2.1.5+7", blanks around allowed, leading zeros allowed. Absent for any
    // other text, and for a number too large for a signed 64-bit integer.
    static std::optional<AppVersion> tryParse(const QString& text);

    std::int64_t major() const { return m_major; }
    std::int64_t minor() const { return m_minor; }
    std::int64_t patch() const { return m_patch; }
    std::int64_t build() const { return m_build; }

    // What the user sees: "2.1.5", without the build number.
    QString display() const;
    // display(), then "+" and the build number when it is not 0.
    QString toString() const;

    // Negative, zero or positive; the first differing number decides.
    int compareTo(const AppVersion& other) const;
    friend bool operator==(const AppVersion& a, const AppVersion& b) { return a.compareTo(b) == 0; }
    friend auto operator<=>(const AppVersion& a, const AppVersion& b) { return a.compareTo(b) <=> 0; }

private:
    std::int64_t m_major;
    std::int64_t m_minor;
    std::int64_t m_patch;
    std::int64_t m_build;
};

std::size_t qHash(const AppVersion& version, std::size_t seed = 0) noexcept;

}  // namespace corvane

template <>
struct std::hash<corvane::AppVersion> {
    std::size_t operator()(const corvane::AppVersion& version) const noexcept { return corvane::qHash(version); }
};
