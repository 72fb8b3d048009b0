// The real launcher, as a learner meets it: started without arguments under a real X server
// (Xvfb) against a real corvane-host on the build's address, clicked with xdotool. Choosing
// the garage and pressing start starts a real garage process of its own, once; it outlives
// the launcher.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <map>

#include "core/platform/single_instance.h"
#include "support/host_process.h"

namespace corvane {
namespace {

using testing::HostProcess;

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QThread::msleep(50);
    }
    return true;
}

// The processes whose command line is the program with exactly these arguments.
std::vector<qint64> processesRunning(const QString& program, const QStringList& arguments) {
    std::vector<qint64> found;
    const QStringList expected = QStringList{program} + arguments;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        QStringList parts = QString::fromLocal8Bit(cmdline.readAll()).split(QChar(0));
        if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
        if (parts == expected) found.push_back(pid);
    }
    return found;
}

qint64 parentOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(stat.readAll());
    // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
    return text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' ')).value(1).toLongLong();
}

class LauncherProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty()) GTEST_SKIP() << "needs Xvfb and xdotool (tools/deps.sh installs them)";
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"config", "runtime", "cache", "project"}) QDir(home.path()).mkpath(QLatin1String(folder));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A learner who already made a project folder: the start button goes through.
        QSettings stored(home.filePath(QStringLiteral("config/Corvane/Corvane.conf")), QSettings::IniFormat);
        stored.setValue(QStringLiteral("workspace.path"), home.filePath(QStringLiteral("project")));
        stored.sync();
        // The guard of a simulation started from here lives in this runtime folder.
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toLocal8Bit());
        startDisplay();
    }

    void TearDown() override {
        for (qint64 pid : processesRunning(program(), garageArguments)) ::kill(static_cast<pid_t>(pid), SIGTERM);
        waitUntil([&] { return !SingleInstance::isRunning("garage"); }, 10000);
        if (launcher.state() != QProcess::NotRunning) {
            launcher.terminate();
            launcher.waitForFinished(10000);
        }
        if (display.state() != QProcess::NotRunning) {
            display.terminate();
            display.waitForFinished(5000);
        }
    }

    static QString program() { return QStringLiteral(CORVANE_EXECUTABLE); }

    void startDisplay() {
        // Xvfb picks a free display itself and writes its number on the descriptor given.
        display.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        ASSERT_TRUE(display.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] {
            display.waitForReadyRead(100);
            displayName = QStringLiteral(":") + QString::fromLatin1(display.readAllStandardOutput()).trimmed();
            return displayName.size() > 1;
        }, 10000));
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), displayName);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        return env;
    }

    QString xdo(const QStringList& arguments) {
        QProcess run;
        run.setProcessEnvironment(environment());
        run.start(xdotool, arguments);
        run.waitForFinished(20000);
        return QString::fromLatin1(run.readAllStandardOutput());
    }

    // The launcher's window on the screen: its left, top, width and height.
    std::map<QString, int> windowGeometry() {
        const QString window = xdo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), QStringLiteral("^Corvane$")})
                                   .split(QLatin1Char('\n'))
                                   .value(0);
        std::map<QString, int> geometry;
        const QString shell = xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        for (const QString& line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            geometry[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        return geometry;
    }

    void clickAt(int x, int y) {
        xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
             QStringLiteral("1")});
    }

    QTemporaryDir home;
    QString xvfb;
    QString xdotool;
    QProcess display;
    QString displayName;
    QProcess launcher;
    const QStringList garageArguments{QStringLiteral("--sim=garage"), QStringLiteral("--lang=tr")};
};

TEST_F(LauncherProcessTest, StartingTheGarageFromTheLauncherStartsOneGarageProcessThatOutlivesIt) {
    // The launcher talks to the address it was built for: the host must answer there.
    HostProcess host({QStringLiteral("--port"), QStringLiteral("8765")});
    ASSERT_EQ(host.baseUrl().port(), 8765);
    ASSERT_FALSE(SingleInstance::isRunning("garage")) << "another garage holds its guard";

    launcher.setProcessEnvironment(environment());
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(program(), {});
    ASSERT_TRUE(launcher.waitForStarted(5000));
    std::map<QString, int> window = windowGeometry();
    ASSERT_EQ(window[QStringLiteral("WIDTH")], 1000);
    ASSERT_EQ(window[QStringLiteral("HEIGHT")], 680);
    const int left = window[QStringLiteral("X")];
    const int top = window[QStringLiteral("Y")];

    // The garage is the second tile of the sidebar; the start button stands at the bottom right.
    QThread::msleep(500);
    clickAt(left + 100, top + 136);
    QThread::msleep(1500);
    const int startX = left + 1000 - 14 - 75;
    const int startY = top + 680 - 26 - 14 - 155;
    clickAt(startX, startY);

    ASSERT_TRUE(waitUntil([] { return SingleInstance::isRunning("garage"); }, 20000)) << "no garage process started";
    std::vector<qint64> garages = processesRunning(program(), garageArguments);
    ASSERT_EQ(garages.size(), 1u);
    EXPECT_NE(parentOf(garages[0]), launcher.processId()) << "the simulation is not the launcher's child";

    // Again: the launcher finds the garage open and starts nothing.
    clickAt(startX, startY);
    QThread::msleep(1500);
    EXPECT_EQ(processesRunning(program(), garageArguments).size(), 1u);

    launcher.terminate();
    ASSERT_TRUE(launcher.waitForFinished(10000));
    QThread::msleep(300);
    EXPECT_TRUE(SingleInstance::isRunning("garage")) << "the garage closed with the launcher";
    EXPECT_EQ(processesRunning(program(), garageArguments), garages);
}

}  // namespace
}  // namespace corvane
