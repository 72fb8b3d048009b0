#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class LaunchResult { started, alreadyRunning, failed };

struct LaunchOutcome {
    LaunchResult result = LaunchResult::failed;
    // The system's reason, with `failed` only.
    std::optional<QString> message;
};

// Starts a simulation as a process of its own: this program's executable with the
// simulation's command line. It keeps no state; whether a simulation still runs is asked
// of its single-instance guard each time.
class SimLauncher {
public:
    // The command line of a simulation process; the start-up gives the one its parser reads.
    using Arguments = std::function<std::vector<std::string>(std::string_view id, std::string_view language)>;
    // Returns the system's reason when it refuses to start the program.
    using Starter =
        std::function<std::optional<std::string>(const std::string& program, const std::vector<std::string>& arguments)>;
    using RunningTest = std::function<bool(std::string_view id)>;

    // `executable` is the full path of the program to start (this program's own).
    SimLauncher(std::string executable, Arguments arguments, Starter start = defaultStarter(),
                RunningTest isRunning = defaultRunningTest());

    QCoro::Task<LaunchOutcome> launch(QString id, QString language) const;

    static Starter defaultStarter();
    static RunningTest defaultRunningTest();

private:
    std::string m_executable;
    Arguments m_arguments;
    Starter m_start;
    RunningTest m_isRunning;
};

}  // namespace corvane
