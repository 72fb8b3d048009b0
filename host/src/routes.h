#pragma once

#include <httplib.h>

#include <string>

#include "content_folder.h"
#include "fault_plan.h"
#include "library_manifest.h"
#include "request_rules.h"
#include "stop_signal.h"

namespace corvane::host {

// Everything the request handlers share. Lives as long as the server.
struct HostContext {
    ContentFolder contentFolder;  // configuration: manifest.json, links.json, docvid/
    ContentFolder publicFolder;   // what GET serves
    LibraryManifest& manifest;
    FaultState& faults;
    StopSignal& stop;
    std::string publicUrl;        // the address clients reach this host by, ending in "/"
    RequestRules rules;           // requests answered from their head alone
    bool testApi = false;         // the /_test/ endpoints for fault injection
};

// The service host's addresses: the manifest, the documents lists, the link redirects, the
// public files and library files, and (with testApi) the test endpoints.
void installRoutes(httplib::Server& server, HostContext& context);

}  // namespace corvane::host
