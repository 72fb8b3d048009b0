#pragma once

#include <string>

namespace corvane::testing {

// Runs every registered model through the same scripted learner writes and frame times and
// returns one line per frame: "<frame> <steps run> <digest of the 1024 block bytes>", under
// a "# <simulation id>" header per model. Nothing in it depends on the platform, so the
// text recorded on Linux must come out byte for byte the same on Windows.
std::string recordModelTrace();

}  // namespace corvane::testing
