#include "core/platform/sim_launcher.h"

#include "core/platform/detached_process.h"
#include "core/platform/single_instance.h"

namespace corvane {

SimLauncher::SimLauncher(std::string executable, Arguments arguments, Starter start, RunningTest isRunning)
    : m_executable(std::move(executable)),
      m_arguments(std::move(arguments)),
      m_start(std::move(start)),
      m_isRunning(std::move(isRunning)) {}

SimLauncher::Starter SimLauncher::defaultStarter() { return startDetachedProcess; }

SimLauncher::RunningTest SimLauncher::defaultRunningTest() {
    return [](std::string_view id) { return SingleInstance::isRunning(id); };
}

QCoro::Task<LaunchOutcome> SimLauncher::launch(QString id, QString language) const {
    const std::string idText = id.toStdString();
    if (m_isRunning(idText)) co_return LaunchOutcome{LaunchResult::alreadyRunning, std::nullopt};
    // Two quick starts can both pass the test above; the second process then finds the guard
    // taken and says so in its own window.
    const std::optional<std::string> refusal = m_start(m_executable, m_arguments(idText, language.toStdString()));
    if (refusal) co_return LaunchOutcome{LaunchResult::failed, QString::fromStdString(*refusal)};
    co_return LaunchOutcome{LaunchResult::started, std::nullopt};
}

}  // namespace corvane
