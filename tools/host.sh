#!/usr/bin/env bash
# Starts corvane-host in the background for a local run of the launcher, and stops it again.
# Sourced by tools/run.sh:
#   corvane_start_host <build-dir>     # before the program
#   trap corvane_stop_host EXIT        # stopped when the program exits
# The host listens on 127.0.0.1:8765 (the default base URL of the build), signs manifests with
# the development key generated into <build-dir>/keys, and logs to <build-dir>/corvane-host.log.

corvane_host_pid=""

corvane_start_host() {
  local build="$1"
  local host="$build/bin/corvane-host"
  local key="$build/keys/manifest_private.pem"
  local log="$build/corvane-host.log"
  local base
  base=$(sed -n 's/^CORVANE_BASE_URL:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null)
  if [ -n "$base" ] && [ "$base" != "http://127.0.0.1:8765/" ] && [ "$base" != "http://127.0.0.1:8765" ]; then
    echo "The launcher is built for the service host at $base; no local host is started."
    return 0
  fi
  # Another run's host, or one started by hand, is used as it is.
  if (exec 3<>/dev/tcp/127.0.0.1/8765) 2>/dev/null; then
    echo "A service host already answers on 127.0.0.1:8765; using it."
    return 0
  fi
  if [ ! -x "$host" ] || [ ! -f "$key" ]; then
    echo "corvane-host or its development key is missing in $build" >&2
    return 1
  fi
  "$host" --bind 127.0.0.1 --port 8765 --key "$key" >"$log.port" 2>"$log" &
  corvane_host_pid=$!
  local tries
  for tries in $(seq 1 100); do
    grep -q '^listening on' "$log.port" 2>/dev/null && return 0
    if ! kill -0 "$corvane_host_pid" 2>/dev/null; then
      corvane_host_pid=""
      echo "corvane-host did not start; see $log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "corvane-host did not start listening within 10 s; see $log" >&2
  corvane_stop_host
  return 1
}

corvane_stop_host() {
  [ -n "$corvane_host_pid" ] || return 0
  kill "$corvane_host_pid" 2>/dev/null
  wait "$corvane_host_pid" 2>/dev/null
  corvane_host_pid=""
}
