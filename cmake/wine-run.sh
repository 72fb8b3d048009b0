#!/bin/sh
# Runs a Windows executable under Wine in a throw-away prefix:
#   wine-run.sh <prefix> <wine loader> <exe> [args]
# Without an executable it only makes the prefix (the build does so, so that the first test
# does not spend its time limit on it).
# The prefix is made on first use; tests that start at the same moment wait for the one
# that makes it, so no two wineboots race on one folder.
set -e
prefix=$1
wine=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko installer prompts in a headless prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.corvane-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.corvane-ready" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      touch "$prefix/.corvane-ready"
    fi
  ) 9>"$prefix.lock"
fi
[ $# -eq 0 ] && exit 0
exec "$wine" "$@"
