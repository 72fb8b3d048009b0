#!/usr/bin/env bash
# Installs what is missing, builds the program and opens a simulation window: the garage, or
# the one named by SIM (room, garage, elevator, self_driving); CORVANE_LANG=en for English.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/deps.sh"
corvane_install_deps

build="${CORVANE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_ASAN_BUILD=OFF -DCORVANE_WINE_BUILD=OFF
cmake --build "$build" -j "$(nproc)" --target corvane
exec "$build/bin/corvane" --sim="${SIM:-garage}" ${CORVANE_LANG:+--lang="$CORVANE_LANG"}
