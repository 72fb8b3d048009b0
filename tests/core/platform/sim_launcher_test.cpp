// Starting a simulation process: the guard is asked first, the program gets exactly the two
// arguments, a refusal comes back with the system's reason, and the real start leaves the
// new process on its own (no streams or files of ours, a session of its own).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <unistd.h>

#include "app/app_args.h"
#include "core/platform/detached_process.h"
#include "core/platform/sim_launcher.h"
#include "support/run_task.h"

namespace corvane {
namespace {

using testing::runTask;

// What the injected start function was called with, kept so the test can compare program and
// arguments exactly.
struct Started {
    std::string program;
    std::vector<std::string> arguments;
};

// Both of the system's parts are replaced here: the start function records each call and returns
// nullopt for success, and the guard query answers true for "self_driving" only once `running` is
// set.
TEST(SimLauncherTest, AsksTheGuardThenStartsWithExactlyTheTwoArguments) {
    std::vector<Started> started;
    bool running = false;
    // AppArgs::forSimulation builds the argument list; for id "self_driving" and language "en" the
    // test expects exactly "--sim=self_driving" and "--lang=en", with the program path passed as
    // given.
    const SimLauncher launcher(
        "/opt/corvane/corvane", AppArgs::forSimulation,
        [&](const std::string& program, const std::vector<std::string>& arguments) -> std::optional<std::string> {
            started.push_back({program, arguments});
            return std::nullopt;
        },
        [&](std::string_view id) { return running && id == "self_driving"; });

    const LaunchOutcome first = runTask(launcher.launch(QStringLiteral("self_driving"), QStringLiteral("en")));
    EXPECT_EQ(first.result, LaunchResult::started);
    // A successful start carries no message.
    EXPECT_FALSE(first.message);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "/opt/corvane/corvane");
    EXPECT_EQ(started[0].arguments, (std::vector<std::string>{"--sim=self_driving", "--lang=en"}));

    // With the guard reporting the id as running, launch must answer alreadyRunning and never call
    // the start function, so the record keeps its one entry.
    running = true;
    const LaunchOutcome second = runTask(launcher.launch(QStringLiteral("self_driving"), QStringLiteral("en")));
    EXPECT_EQ(second.result, LaunchResult::alreadyRunning);
    EXPECT_FALSE(second.message);
    EXPECT_EQ(started.size(), 1u) << "no second process";
}

TEST(SimLauncherTest, ARefusalComesBackWithTheSystemsReason) {
    // No start function is given here, so the launcher starts for real; the missing program makes
    // the system refuse, and the message must be the system's own ENOENT text.
    const SimLauncher launcher("/nowhere/corvane", AppArgs::forSimulation);
    const LaunchOutcome outcome = runTask(launcher.launch(QStringLiteral("zz_no_such_sim"), QStringLiteral("tr")));
    EXPECT_EQ(outcome.result, LaunchResult::failed);
    ASSERT_TRUE(outcome.message);
    EXPECT_EQ(*outcome.message, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// Waits until `file` holds a complete report (its last line "end").
QStringList waitForReport(const QString& file) {
    // Polls every 20 ms for up to 10 s and returns an empty list on timeout, which the caller
    // reads as "did not run". The script renames a finished temp file into place, and the final
    // "end" line is checked as well so a partial read is never taken.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QFile report(file);
        if (report.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(report.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!lines.isEmpty() && lines.last() == QLatin1String("end")) return lines;
        }
        QThread::msleep(20);
    }
    return {};
}

// The script records, in order: its argument count, each argument, where descriptors 0, 1 and 2
// point, all its open descriptors, its session id (field six of /proc/<pid>/stat) and its own pid,
// then "end".
TEST(DetachedProcessTest, TheProgramRunsAloneInItsOwnSession) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = folder.filePath(QStringLiteral("report.sh"));
    const QString reportFile = folder.filePath(QStringLiteral("report.txt"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Reads its own process's facts before writing anything, so the redirection of the
        // report does not show among them.
        file.write("#!/bin/sh\n"
                   "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                   "fds=$(ls /proc/$$/fd | tr '\\n' ' ')\n"
                   "sid=$(cut -d' ' -f6 /proc/$$/stat)\n"
                   "{ echo \"$#\"; for a in \"$@\"; do echo \"arg:$a\"; done; echo \"in:$in\"; echo \"out:$out\";"
                   " echo \"err:$err\"; echo \"fds:$fds\"; echo \"sid:$sid\"; echo \"pid:$$\"; echo end; }"
                   " > \"$CORVANE_TEST_REPORT.tmp\" && mv \"$CORVANE_TEST_REPORT.tmp\" \"$CORVANE_TEST_REPORT\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The report path goes through the environment rather than the arguments, so the script's
    // argument count stays exactly the two under test.
    qputenv("CORVANE_TEST_REPORT", reportFile.toLocal8Bit());

    // A file of ours left open without close-on-exec, at a number the shell does not use.
    const int leaked = dup2(open("/dev/null", O_RDONLY), 200);
    // Descriptor 200 is opened without close-on-exec, so it reaches the child only if the start
    // passes our descriptors on; the report's descriptor list must not contain it.
    ASSERT_EQ(leaked, 200);
    const std::optional<std::string> refusal =
        startDetachedProcess(script.toStdString(), {"--sim=garage", "--lang=tr tr \"q\""});
    // The child's descriptors were settled when it started, so closing ours right after the start
    // does not affect what the report shows.
    close(leaked);
    ASSERT_FALSE(refusal) << *refusal;

    const QStringList report = waitForReport(reportFile);
    ASSERT_FALSE(report.isEmpty()) << "the program did not run";
    EXPECT_EQ(report.value(0), QStringLiteral("2"));
    EXPECT_EQ(report.value(1), QStringLiteral("arg:--sim=garage"));
    EXPECT_EQ(report.value(2), QStringLiteral("arg:--lang=tr tr \"q\""));
    EXPECT_EQ(report.value(3), QStringLiteral("in:/dev/null"));
    EXPECT_EQ(report.value(4), QStringLiteral("out:/dev/null"));
    EXPECT_EQ(report.value(5), QStringLiteral("err:/dev/null"));
    EXPECT_FALSE(report.value(6).split(QLatin1Char(' ')).contains(QStringLiteral("200"))) << report.value(6).toStdString();
    // A session of its own, whose leader has already gone: closing our terminal cannot reach it.
    const long long session = report.value(7).mid(4).toLongLong();
    EXPECT_GT(session, 0);
    EXPECT_NE(session, static_cast<long long>(getsid(0)));
    // A session id unequal to the process's own pid means it is not the session leader, which the
    // message gives as the reason it never takes a terminal.
    EXPECT_NE(session, report.value(8).mid(4).toLongLong()) << "not a session leader, so it never takes a terminal";
}

TEST(DetachedProcessTest, AProgramThatCannotRunIsRefusedWithTheReason) {
    QTemporaryDir folder;
    const QString notExecutable = folder.filePath(QStringLiteral("plain.txt"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty regular file without execute permission is refused with the EACCES text, a missing
    // path with the ENOENT text.
    EXPECT_EQ(startDetachedProcess(notExecutable.toStdString(), {}), std::optional<std::string>(std::strerror(EACCES)));
    EXPECT_EQ(startDetachedProcess("/no/such/program", {}), std::optional<std::string>(std::strerror(ENOENT)));
}

// Expected lines follow the Windows runtime's argument parsing: an argument with a space or quote,
// or an empty one, is wrapped in quotes, and backslashes are doubled only where a quote follows
// them, including the closing quote added after "C:\My Files\"; elsewhere backslashes stand as
// they are.
TEST(WindowsCommandLineTest, QuotesSoTheRuntimeParserGivesTheSameTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string line;
    };
    const std::vector<Case> cases{
        {"plain", {"--sim=garage", "--lang=tr"}, R"(C:\Corvane\corvane.exe --sim=garage --lang=tr)"},
        {"blank", {"a b"}, R"(C:\Corvane\corvane.exe "a b")"},
        {"empty", {""}, R"(C:\Corvane\corvane.exe "")"},
        {"quote", {R"(say "hi")"}, R"(C:\Corvane\corvane.exe "say \"hi\"")"},
        {"backslashes before a quote", {R"(a\"b)"}, R"(C:\Corvane\corvane.exe "a\\\"b")"},
        {"trailing backslash in quotes", {R"(C:\My Files\)"}, R"(C:\Corvane\corvane.exe "C:\My Files\\")"},
        {"backslashes alone stand", {R"(C:\x\y)"}, R"(C:\Corvane\corvane.exe C:\x\y)"},
    };
    // Traced for "a\"b": the one backslash before the quote is doubled and one more escapes the
    // quote, giving three, and the quote makes the whole argument quoted, so it ends as "a\\\"b".
    for (const Case& c : cases)
        EXPECT_EQ(windowsCommandLine(R"(C:\Corvane\corvane.exe)", c.arguments), c.line) << c.name;
    // The program path itself is quoted when it contains a space; "/S" has none and stays bare.
    EXPECT_EQ(windowsCommandLine(R"(C:\Program Files\Corvane\corvane.exe)", {"/S"}),
              R"("C:\Program Files\Corvane\corvane.exe" /S)");
}

}  // namespace
}  // namespace corvane
