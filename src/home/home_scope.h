#pragma once

#include "home/catalog_controller.h"
#include "home/home_services.h"
#include "home/toolchain_controller.h"
#include "home/update_controller.h"
#include "home/workspace_controller.h"

namespace corvane {

// What every launcher screen can reach: the service bundle and the controllers, which live
// as long as the main window. A screen that reads a controller while it builds follows the
// controller's changed() and refreshes; a button that reads one in its action does not.
struct HomeScope {
    const HomeServices& services;
    WorkspaceController& workspace;
    CatalogController& catalog;
    ToolchainController& toolchain;
    UpdateController& update;
};

}  // namespace corvane
