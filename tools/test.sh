#!/usr/bin/env bash
# Installs what is missing, builds everything (the app, the sanitizer build of the runtime
# and its Windows cross-build) and runs every test through one CTest run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/deps.sh"
corvane_install_deps

build="${CORVANE_BUILD_DIR:-$root/build}"
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_ASAN_BUILD=ON -DCORVANE_WINE_BUILD=ON
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$jobs"
