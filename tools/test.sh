#!/usr/bin/env bash
# Installs what is missing, builds everything (the app, the sanitizer build of the runtime
# and its Windows cross-build) and runs every test through one CTest run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/deps.sh"
corvane_install_deps

# The "ci" preset of CMakePresets.json, in CORVANE_BUILD_DIR when that is set.
build="${CORVANE_BUILD_DIR:-$root/build}"
jobs=$(nproc)
cd "$root"
cmake --preset ci -B "$build"
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
