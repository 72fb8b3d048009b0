/*
 * Assembles the launcher's services against a running test host, with every operation that would
 * touch the machine answered by a fixed reply.
 */
#include "support/host_services.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/app_args.h"

namespace corvane::testing {

HomeServices hostServices(const HostProcess& host, std::shared_ptr<SettingsStore> settings) {
    // One client with a five-second timeout is shared by the documents and library services. Both
    // get the host's endpoints, the library service by overriding them in otherwise default
    // options.
    auto api = std::make_shared<ApiClient>(std::chrono::seconds(5));
    LibraryServiceOptions options = LibraryServiceOptions::defaults();
    options.endpoints = host.endpoints();
    return HomeServices{
        .endpoints = host.endpoints(),
        .api = api,
        .docVid = std::make_shared<DocVidService>(*api, host.endpoints()),
        .libraries = std::make_shared<LibraryService>(*api, options),
        .settings = std::move(settings),
        .launcher = std::make_shared<SimLauncher>(
            "/opt/corvane/corvane", AppArgs::forSimulation,
            [](const std::string&, const std::vector<std::string>&) {
                // Any start attempt fails with this message as its error text, and the second
                // check always answers false.
                return std::optional<std::string>("no simulation starts in this test");
            },
            [](std::string_view) { return false; }),
        .pictures = std::make_shared<PictureLoader>(QString()),
        .openUrl = [](QUrl) -> QCoro::Task<bool> { co_return false; },
        .pickFolder = [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
        .updateFolder = []() -> QCoro::Task<QString> { co_return QString(); },
        .closeWindow = []() -> QCoro::Task<> { co_return; },
        .openInEditor = {},
        .findTool = [](ToolKind) -> QCoro::Task<std::optional<ToolInfo>> { co_return std::nullopt; },
        .updates = nullptr,
        .currentVersion = AppVersion::current(),
        .launchInstaller = {},
    };
}

}  // namespace corvane::testing
