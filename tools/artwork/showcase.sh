#!/usr/bin/env bash
# Makes the service host's showcase pictures from the screenshots that host/artwork/showcase.txt
# names, with corvane-fit-picture from a build folder:
#   cmake --build build --target corvane-fit-picture && tools/artwork/showcase.sh build
# Take new screenshots first when a simulation's look changed (README, "Screenshots").
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-build}" && pwd)"
fit="$build/bin/corvane-fit-picture"
list="$root/host/artwork/showcase.txt"
out="$root/host/content/public/showcase"

if [ ! -x "$fit" ]; then
  echo "no $fit: build the corvane-fit-picture target first" >&2
  exit 1
fi
width="" height=""
while read -r first second third; do
  case "$first" in
    ''|'#'*) ;;
    fit) width="$second" height="$third" ;;
    *)
      if [ -z "$width" ]; then
        echo "$list: the fit line must come before the pictures" >&2
        exit 1
      fi
      "$fit" "$root/$second" "$out/$first" "$width" "$height"
      ;;
  esac
done < "$list"
