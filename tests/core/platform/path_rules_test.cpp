// Path rules of both systems (Windows rules are plain text logic, so they run here too) and
// the check that keeps a manifest's relative paths inside the learner's folder.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "core/net/library_service.h"
#include "core/platform/path_rules.h"

namespace corvane {
namespace {

using path_rules::absolute;
using path_rules::isStrictlyInside;
using path_rules::normalize;

// One row of the normalize table: an input, the system whose rules apply, and the exact text
// normalize must return.
struct PathCase {
    PathStyle style;
    QString input;
    QString expected;
};

// gtest prints a failing parameterised row with this; style and input are enough to find the row,
// since the failure already shows the expected text.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << (c.style == PathStyle::windows ? "windows " : "posix ") << c.input.toStdString();
}

class NormalizeTest : public ::testing::TestWithParam<PathCase> {};

// PathStyle chooses the rules, not the host, so every row, Windows ones included, runs on every
// machine.
TEST_P(NormalizeTest, Normalizes) {
    EXPECT_EQ(normalize(GetParam().input, GetParam().style), GetParam().expected);
}

constexpr PathStyle win = PathStyle::windows;
constexpr PathStyle posix = PathStyle::posix;

// Traced: "C:\a\b\..\..\..\x" loses a and b, and the third ".." has nothing above the drive to
// remove, so it vanishes and "C:\x" is left; a relative "a\..\..\b" has no known base, so its
// surplus ".." stays as "..\b". A drive-relative "D:a\..\..\b" keeps it the same way, while "a\.."
// and the empty input both end as ".".
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeTest,
    ::testing::Values(PathCase{win, "C:/Users//ali/./proje/", "C:\\Users\\ali\\proje"},
                      PathCase{win, "C:\\a\\b\\..\\..\\..\\x", "C:\\x"},  // never above the drive
                      PathCase{win, "c:\\", "c:\\"},
                      PathCase{win, "\\\\okul\\paylas\\..\\..\\x", "\\\\okul\\paylas\\x"},
                      PathCase{win, "//okul/paylas/", "\\\\okul\\paylas"},
                      PathCase{win, "a\\..\\..\\b", "..\\b"},  // a relative path keeps what it climbs
                      PathCase{win, "D:a\\..\\..\\b", "D:..\\b"},
                      PathCase{win, "a\\..", "."},
                      PathCase{win, "", "."},
                      PathCase{posix, "/home//ali/./proje/", "/home/ali/proje"},
                      PathCase{posix, "/../x", "/x"},
                      PathCase{posix, "a\\b/../c", "c"}  // a backslash is an ordinary character here
                      ));

// absolute joins with the given current folder and then normalizes: "\proje" takes only the drive
// of "D:\Users\ali", "d:proje" uses the current folder because its drive matches ignoring case,
// "E:proje" on another drive falls to that drive's root, and a UNC path ignores the current folder
// entirely.
TEST(PathRules, AbsoluteAgainstTheCurrentFolder) {
    EXPECT_EQ(absolute("proje", "C:\\Users\\ali", win), "C:\\Users\\ali\\proje");
    EXPECT_EQ(absolute("..\\proje", "C:/Users/ali", win), "C:\\Users\\proje");
    EXPECT_EQ(absolute("\\proje", "D:\\Users\\ali", win), "D:\\proje");
    EXPECT_EQ(absolute("d:proje", "D:\\Users", win), "D:\\Users\\proje");
    EXPECT_EQ(absolute("E:proje", "D:\\Users", win), "E:\\proje");
    EXPECT_EQ(absolute("\\\\okul\\paylas\\a", "D:\\Users", win), "\\\\okul\\paylas\\a");
    EXPECT_EQ(absolute("proje/./a", "/home/ali", posix), "/home/ali/proje/a");
    EXPECT_EQ(absolute("/tmp/x/", "/home/ali", posix), "/tmp/x");
}

// These cases compare whole segments after normalizing: "C:\Proje2" shares text but not a segment
// with "C:\Proje", a path equal to the folder is not inside it, another drive never is, and a ".."
// that climbs out defeats a matching prefix. Windows compares ignoring case, POSIX exactly.
TEST(PathRules, StrictlyInsideComparesWholeSegments) {
    EXPECT_TRUE(isStrictlyInside("C:\\Proje\\lib\\x.h", "c:/proje", win));  // letter case ignored
    EXPECT_TRUE(isStrictlyInside("\\\\OKUL\\Paylas\\a", "\\\\okul\\paylas", win));
    EXPECT_FALSE(isStrictlyInside("C:\\Proje2\\x.h", "C:\\Proje", win));
    EXPECT_FALSE(isStrictlyInside("C:\\Proje", "C:\\Proje\\", win));  // not inside itself
    EXPECT_FALSE(isStrictlyInside("D:\\Proje\\x", "C:\\Proje", win));
    EXPECT_TRUE(isStrictlyInside("/home/ali/proje/x", "/home/ali/proje", posix));
    EXPECT_FALSE(isStrictlyInside("/home/ali/Proje/x", "/home/ali/proje", posix));  // case counts
    EXPECT_FALSE(isStrictlyInside("/home/ali/proje2/x", "/home/ali/proje", posix));
    EXPECT_FALSE(isStrictlyInside("/home/ali/proje/../x", "/home/ali/proje", posix));
}

// One relative manifest path with the joined result expected under each root; nullopt means
// safeJoin must refuse it.
struct JoinCase {
    QString relative;
    std::optional<QString> windows;  // under C:\Proje
    std::optional<QString> posix;    // under /home/ali/proje
};

void PrintTo(const JoinCase& c, std::ostream* out) {
    *out << (c.relative.isEmpty() ? std::string("(empty)") : c.relative.toStdString());
}

class SafeJoinTest : public ::testing::TestWithParam<JoinCase> {};

// Each row is joined under both roots with both rule sets, so a path refused by one system's rules
// is also checked against the other's.
TEST_P(SafeJoinTest, KeepsEveryFileInsideTheFolder) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(LibraryService::safeJoin("C:\\Proje", c.relative, win), c.windows) << c.relative.toStdString();
    EXPECT_EQ(LibraryService::safeJoin("/home/ali/proje", c.relative, posix), c.posix) << c.relative.toStdString();
}

// Accepted rows stay below the root once normalized. Refused: anything climbing out, any rooted or
// drive-qualified path, any colon at all ("a:b", "x.h:stream"), and anything that names the root
// itself, such as ".", "a/.." and the empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeJoinTest,
    ::testing::Values(JoinCase{"lib/sim.h", "C:\\Proje\\lib\\sim.h", "/home/ali/proje/lib/sim.h"},
                      JoinCase{"a\\..\\b.txt", "C:\\Proje\\b.txt", "/home/ali/proje/b.txt"},
                      JoinCase{"./c//corvane.h", "C:\\Proje\\c\\corvane.h", "/home/ali/proje/c/corvane.h"},
                      JoinCase{"..\\evil.dll", std::nullopt, std::nullopt},
                      JoinCase{"a/../../x", std::nullopt, std::nullopt},
                      JoinCase{"/etc/x", std::nullopt, std::nullopt},
                      JoinCase{"\\Windows\\x.dll", std::nullopt, std::nullopt},
                      JoinCase{"C:\\x.dll", std::nullopt, std::nullopt},
                      JoinCase{"C:x.dll", std::nullopt, std::nullopt},
                      JoinCase{"a:b", std::nullopt, std::nullopt},
                      JoinCase{"x.h:stream", std::nullopt, std::nullopt},
                      JoinCase{".", std::nullopt, std::nullopt},
                      JoinCase{"a/..", std::nullopt, std::nullopt},
                      JoinCase{"", std::nullopt, std::nullopt}));

// The root is normalized before joining, so a trailing separator, doubled separators or "./" in it
// do not change the result.
TEST(SafeJoin, RootIsNormalisedFirst) {
    EXPECT_EQ(LibraryService::safeJoin("C:/Proje/", "x.py", win), "C:\\Proje\\x.py");
    EXPECT_EQ(LibraryService::safeJoin("/home/ali/./proje//", "x.py", posix), "/home/ali/proje/x.py");
    // "..\PROJE\x" comes back into the same folder on Windows, whose names ignore case.
    EXPECT_EQ(LibraryService::safeJoin("C:\\Proje", "..\\PROJE\\x.py", win), "C:\\PROJE\\x.py");
    // Under POSIX rules "PROJE" is another folder than "proje", so climbing out and back in under
    // a different case leaves the root and is refused.
    EXPECT_EQ(LibraryService::safeJoin("/home/ali/proje", "../PROJE/x.py", posix), std::nullopt);
}

}  // namespace
}  // namespace corvane
