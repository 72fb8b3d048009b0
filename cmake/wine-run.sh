#!/bin/sh
# Runs a Windows executable under Wine in a throw-away prefix:
#   wine-run.sh <prefix> <wine loader> <exe> [args]
#   wine-run.sh <prefix> <wine loader> --keep-server | --stop-server
# Without an executable it only makes the prefix (the build does so, so that the first test
# does not spend its time limit on it).
# The prefix is made on first use; tests that start at the same moment wait for the one
# that makes it, so no two wineboots race on one folder.
# --keep-server starts one Wine server that stays until --stop-server: the test run holds it
# for its whole length, so no test starts while a server left idle is shutting down.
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

server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=wineserver
case $1 in
  --keep-server)
    # A server left by an earlier Wine process ends on its own; the persistent one follows it.
    "$server" -w
    # Detached from the test's output, which the test run waits on until every holder closes
    # it; so are Wine's own services, started here once rather than by the first test, whose
    # output they would hold for as long as the server lives.
    "$server" -p >/dev/null 2>&1 </dev/null
    exec "$wine" wineboot >/dev/null 2>&1 </dev/null ;;
  --stop-server)
    exec "$server" -k ;;
esac

# Not exec'd: a loader that fails before the program prints anything still says so.
status=0
"$wine" "$@" || status=$?
[ $status -eq 0 ] || echo "wine-run.sh: $(basename "$1") ended with exit code $status" >&2
exit $status
