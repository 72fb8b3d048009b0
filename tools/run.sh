#!/usr/bin/env bash
# Installs what is missing, builds the program and the service host, starts the host on
# 127.0.0.1:8765 in the background and opens the launcher; with SIM set (room, garage,
# elevator, self_driving) it opens that simulation's window instead. CORVANE_LANG=en for
# English. The host stops when the program exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/deps.sh"
corvane_install_deps

build="${CORVANE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_ASAN_BUILD=OFF -DCORVANE_WINE_BUILD=OFF
cmake --build "$build" -j "$(nproc)" --target corvane corvane-host
source "$root/tools/host.sh"
trap corvane_stop_host EXIT
corvane_start_host "$build" || echo "Going on without the service host: the launcher shows it as not connected."
"$build/bin/corvane" ${SIM:+--sim="$SIM"} ${CORVANE_LANG:+--lang="$CORVANE_LANG"}
