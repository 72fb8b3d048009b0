#pragma once

#include <memory>

#include "core/storage/settings_store.h"
#include "home/home_services.h"
#include "support/host_process.h"

namespace corvane::testing {

// The launcher's services against `host`: its client, the documents and library services and
// a showcase loader without a disk cache. Every machine operation is a harmless stand-in that
// a test replaces where it watches it: the launcher refuses to start anything, the browser and
// the folder picker decline, no window closes, no tool is found, there is no update folder,
// editor, update service or installer.
HomeServices hostServices(const HostProcess& host, std::shared_ptr<SettingsStore> settings);

}  // namespace corvane::testing
