// How the learner's libraries behave in a learner's own program: a Python program that forgets
// close() still ends quietly, a star import keeps Python's own open, corvane.h in the wrong
// place stops with a message a learner can act on, and the examples build for Windows too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace corvane {
namespace {

// CORVANE_SOURCE_ROOT has to expand to a string literal, because it is joined to "/learner" by
// literal concatenation. The python and c folders used below are resolved against this directory.
const QDir learnerRoot(QStringLiteral(CORVANE_SOURCE_ROOT "/learner"));

// exitCode stays -1, with both texts empty, whenever run gives up on a process. A comparison
// against a real exit code then fails instead of passing by accident.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Returns the default Outcome if the program does not start, runs longer than two minutes, or ends
// abnormally, for example by crashing. Stdout and stderr are read separately and decoded as UTF-8,
// so a test can require stderr alone to be empty.
Outcome run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// findExecutable searches PATH. Tests use this to skip, rather than fail, on machines without the
// tool.
bool have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

// A block of its own for each run; the module never removes a block, so the test does.
class PythonProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, but TearDown still runs afterwards.
        if (!have("python3")) GTEST_SKIP() << "python3 not found";
    }
    // QFile::remove returns false when there is nothing to remove, so a test that never created
    // the block does no harm here.
    void TearDown() override { QFile::remove(QStringLiteral("/dev/shm/") + block); }

    // Prepends the import and the BLOCK assignment, so every body can use BLOCK. -B keeps Python
    // from writing bytecode files into the source folder. With -c, Python searches the working
    // directory for imports, so starting in learner/python is what lets `import corvane` find the
    // module.
    Outcome runScript(const QString& body) {
        const QString script = QStringLiteral("import corvane\nBLOCK = '%1'\n").arg(block) + body;
        return run(QStringLiteral("python3"), {QStringLiteral("-B"), QStringLiteral("-c"), script},
                   learnerRoot.filePath(QStringLiteral("python")));
    }

    // Taken from the test process id, so pid 4242 gives corvane_test_4242. Separate test binaries
    // running at once use different blocks, while the tests inside one process share it and
    // TearDown clears it between them.
    const QString block = QStringLiteral("corvane_test_%1").arg(QCoreApplication::applicationPid());
};

TEST_F(PythonProgram, EndsQuietlyHoweverItLeavesTheBlock) {
    const struct {
        const char* name;
        const char* body;
        // The exit code the script's process must end with. sys.exit(3) has to come through
        // unchanged, however the block was left.
        int exitCode;
    } cases[] = {
        {"never closed", "sim = corvane.open(BLOCK)\nsim.write(5, 7)\nprint(sim.read(5))\n", 0},
        {"two views, never closed",
         "a = corvane.open(BLOCK)\nb = corvane.open(BLOCK)\na.write(5, 7)\nprint(b.read(5))\n", 0},
        {"with block", "with corvane.open(BLOCK) as sim:\n    sim.write(5, 7)\n    print(sim.read(5))\n", 0},
        {"closed twice", "sim = corvane.open(BLOCK)\nsim.write(5, 7)\nprint(sim.read(5))\nsim.close()\nsim.close()\n",
         0},
        {"sys.exit, never closed", "import sys\nsim = corvane.open(BLOCK)\nsim.write(5, 7)\nprint(sim.read(5))\nsys.exit(3)\n",
         3},
    };
    // Every body writes 7 to slot 5 before reading it back, so a case's output does not depend on
    // what an earlier case left in the shared block.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE on the previous line labels each failure with its case name, since all the
        // cases run inside one test.
        const Outcome result = runScript(QString::fromUtf8(c.body));
        EXPECT_EQ(result.exitCode, c.exitCode);
        // trimmed drops the newline that print adds.
        EXPECT_EQ(result.out.trimmed().toStdString(), "7");
        // Compared with an exact empty string, so any warning or traceback printed while the
        // interpreter shuts down fails the case.
        EXPECT_EQ(result.err.toStdString(), "") << "a learner would read this as a crash";
    }
}

TEST_F(PythonProgram, StarImportLeavesPythonsOwnOpen) {
    const Outcome result = runScript(QStringLiteral(
        "from corvane import *\n"
        "import builtins\n"
        "print(open is builtins.open, ELEVATOR_BLOCK, elevator_floor_slot(2, ELEVATOR_FLOOR1_UP_CALL), sleep is corvane.sleep)\n"));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Compared verbatim. Changing the block name or the floor slot numbering means updating this
    // line together with the slot tests.
    EXPECT_EQ(result.out.trimmed().toStdString(), "True torvelasansor 13 True");
}

TEST(CHeader, IncludedAfterAnotherHeaderInStrictCStopsWithOneClearMessage) {
    if (!have("gcc")) GTEST_SKIP() << "gcc not found";
    QTemporaryDir folder;
    // Each call overwrites program.c in the same temporary folder and compiles it with the given
    // standard, searching learner/c for headers. The returned err holds gcc's diagnostics.
    const auto build = [&](const char* source, const QString& standard) {
        QFile file(folder.filePath(QStringLiteral("program.c")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();
        return run(QStringLiteral("gcc"), {standard, QStringLiteral("-I") + learnerRoot.filePath(QStringLiteral("c")),
                                           file.fileName(), QStringLiteral("-o"), folder.filePath(QStringLiteral("program"))});
    };
    // stdio.h comes before corvane.h here: the order the header must reject under strict C.
    const char* afterStdio = "#include <stdio.h>\n#include \"corvane.h\"\n"
                             "int main(void) { corvane_sleep(1); printf(\"ok\\n\"); return 0; }\n";
    const Outcome strict = build(afterStdio, QStringLiteral("-std=c99"));
    EXPECT_NE(strict.exitCode, 0);
    // The escaped quotes mean the searched text has a backslash before each quote around
    // corvane.h.
    EXPECT_TRUE(strict.err.contains(QStringLiteral("put #include \\\"corvane.h\\\" before every other #include line")))
        << strict.err.toStdString();
    EXPECT_TRUE(strict.err.contains(QStringLiteral("öbür #include satırlarının hepsinden önce yazın")));
    // Fails when shm_open appears anywhere in the diagnostics, not only when the expected message
    // is missing.
    EXPECT_FALSE(strict.err.contains(QStringLiteral("shm_open"))) << "the puzzling errors came too:\n"
                                                                  << strict.err.toStdString();

    // The right order in strict C, and any order in GNU C, build as before.
    EXPECT_EQ(build("#include \"corvane.h\"\n#include <stdio.h>\nint main(void) { corvane_sleep(1); return 0; }\n",
                    QStringLiteral("-std=c99"))
                  .exitCode,
              0);
    // Under -std=gnu99 the same wrong order must still build.
    EXPECT_EQ(build(afterStdio, QStringLiteral("-std=gnu99")).exitCode, 0);
}

// The Windows parts (the console's code page, the fine-grained sleep) are compiled for Windows,
// as C and as C++, where a cross compiler is installed.
TEST(CExamples, BuildForWindowsAsCAndCpp) {
    // Both cross compilers must be present, because every example is built with each of them.
    const QString gcc = QStringLiteral("x86_64-w64-mingw32-gcc"), gxx = QStringLiteral("x86_64-w64-mingw32-g++");
    if (!have("x86_64-w64-mingw32-gcc") || !have("x86_64-w64-mingw32-g++")) GTEST_SKIP() << "mingw-w64 not found";
    QTemporaryDir folder;
    // Each example is built as C99 with -pedantic and as C++17 via -x c++, with warnings as
    // errors. The two builds write to different .exe names in the temporary folder.
    for (const QString example : {"garage", "elevator", "room", "self_driving"}) {
        const QString source = learnerRoot.filePath(QStringLiteral("c/%1.c").arg(example));
        const QStringList warnings{"-Wall", "-Wextra", "-Werror"};
        const Outcome c = run(gcc, warnings + QStringList{"-std=c99", "-pedantic", source, "-o", folder.filePath(example + ".exe")});
        EXPECT_EQ(c.exitCode, 0) << example.toStdString() << ".c as C:\n" << c.err.toStdString();
        const Outcome cpp =
            run(gxx, warnings + QStringList{"-x", "c++", "-std=c++17", source, "-o", folder.filePath(example + "_cpp.exe")});
        EXPECT_EQ(cpp.exitCode, 0) << example.toStdString() << ".c as C++:\n" << cpp.err.toStdString();
    }
}

}  // namespace
}  // namespace corvane
