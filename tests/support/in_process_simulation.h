#pragma once

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "app/simulation_app.h"
#include "core/platform/single_instance.h"
#include "core/shared_memory/shared_memory.h"
#include "support/memory_settings_store.h"
#include "support/private_runtime_folder.h"

namespace corvane::testing {

// What a window test gives the real start-up (runSimulation) in place of the machine: a
// runtime folder of its own, so the guard's lock stays apart from any window running on the
// machine (the previous folder comes back at the end); settings in memory; a local block;
// one 1920 × 1040 screen; the pictures as committed; and a frame clock the test moves by hand.
// A test that needs another block or asset root replaces that operation after construction.
struct InProcessSimulation {
    InProcessSimulation() {
        environment.openSettings = [this] { return settings; };
        environment.acquireGuard = [](std::string_view id) { return SingleInstance::tryAcquire(id); };
        environment.openBlock = [](const std::string&) -> std::unique_ptr<SharedMemory> {
            return std::make_unique<LocalSharedMemory>();
        };
        environment.screens = [] { return std::vector<QRect>{QRect(0, 0, 1920, 1040)}; };
        environment.assetRoot = QStringLiteral(CORVANE_SOURCE_ROOT);
        environment.now = [this] { return now; };
    }
    InProcessSimulation(const InProcessSimulation&) = delete;
    InProcessSimulation& operator=(const InProcessSimulation&) = delete;

    PrivateRuntimeFolder runtime;
    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    SimulationEnvironment environment;
    Micros now{0};
};

}  // namespace corvane::testing
