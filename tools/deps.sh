#!/usr/bin/env bash
# Installs the Debian packages Corvane needs to build, test and run, when any is missing.
# Sourced by tools/test.sh and tools/run.sh.
set -euo pipefail

corvane_packages=(
  build-essential cmake ninja-build pkg-config git python3
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qcoro-qt6-dev libgl-dev
  nlohmann-json3-dev libssl-dev openssl libcpp-httplib-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  g++-mingw-w64-x86-64 wine64
  fonts-dejavu-core curl
  xvfb xdotool nginx
)

corvane_install_deps() {
  local missing=()
  for p in "${corvane_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
