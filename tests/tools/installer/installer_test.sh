#!/bin/sh
# The Linux installer as a user runs it, in a home folder made for the test: without /S it
# asks and, unanswered, installs nothing; with /S it installs and starts Corvane; the installed
# command opens the garage with the bundled Qt; a newer build replaces the current link.
#
#   installer_test.sh RUN_FILE LEARNER_PYTHON_FOLDER MAKE_RUN -- ARGUMENTS_OF_MAKE_RUN_BEFORE_VERSION
set -eu
run=$1 learner=$2 make_run=$3
shift 4
pack_arguments="$*"   # executable, pictures, prepared pictures, icon, plugins, translations

home=$(mktemp -d)
started=''
cleanup() {
    for pid in $started; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$home"
unset XDG_DATA_HOME
export QT_QPA_PLATFORM=offscreen
data=$home/.local/share/corvane
version=$(basename "$run" .run | sed 's/^Corvane-Setup-//')

# Without /S and without anyone to answer, nothing is installed.
if "$run" </dev/null >"$home/ask.txt" 2>&1; then fail "it installed without an answer"; fi
grep -q "will be installed" "$home/ask.txt" || fail "it did not say what it would do"
[ ! -e "$data" ] || fail "something was installed without an answer"

# /S installs without asking and starts the installed launcher.
"$run" /S >"$home/install.txt" 2>&1 || { cat "$home/install.txt"; fail "the silent installation failed"; }
cat "$home/install.txt"
pid=$(sed -n 's/^Corvane started (process \([0-9]*\))$/\1/p' "$home/install.txt")
[ -n "$pid" ] || fail "it did not start Corvane"
started="$pid"
sleep 2
[ "$(readlink "/proc/$pid/exe")" = "$data/$version/bin/corvane" ] || fail "process $pid is not the installed Corvane"
kill "$pid"

[ "$(readlink "$data/current")" = "$version" ] || fail "current does not name $version"
[ "$(readlink -f "$home/.local/bin/corvane")" = "$data/$version/corvane" ] || fail "the corvane command"
desktop=$home/.local/share/applications/corvane.desktop
grep -q "^Exec=\"$data/current/corvane\"$" "$desktop" || fail "the desktop entry's Exec"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$icon" ] || fail "the desktop entry's icon $icon is missing"
ls "$data/$version/lib" | grep -q '^libQt6Core' || fail "Qt is not bundled"
# The pictures lie where the program reads them, beside the executable.
for picture in assets/images/garage/garajArka.png prepared/assets/images/garage/garajArka.png.pixels; do
    [ -f "$data/$version/bin/$picture" ] || fail "bin/$picture is not installed"
done

# The installed command opens the garage: its start-up clears what a learner left in the block.
python3 - "$learner" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import corvane
with corvane.open("torvelgaraj") as block:
    block.write(200, 12345)
PY
"$home/.local/bin/corvane" --sim=garage >"$home/garage.txt" 2>&1 &
garage=$!
started="$started $garage"
python3 - "$learner" <<'PY' || { cat "$home/garage.txt"; fail "the garage did not start"; }
import sys, time
sys.path.insert(0, sys.argv[1])
import corvane
with corvane.open("torvelgaraj") as block:
    deadline = time.time() + 60
    while block.read(200) == 12345:
        if time.time() > deadline:
            sys.exit(1)
        time.sleep(0.05)
    # The door is closed at start: 100 percent.
    while block.read(18) != 100:
        if time.time() > deadline:
            sys.exit(1)
        time.sleep(0.05)
PY
kill -0 "$garage" || fail "the garage ended"
grep -q "$data/$version/lib/libQt6Core" "/proc/$garage/maps" || fail "the garage does not run on the bundled Qt"
kill "$garage"
wait "$garage" 2>/dev/null || true

# A newer build replaces the current one; the one before stays until the next installation.
newer=$home/Corvane-Setup-9.9.9.run
sh "$make_run" $pack_arguments 9.9.9 "$newer" >/dev/null
"$newer" /S --no-start >/dev/null || fail "the newer installation failed"
[ "$(readlink "$data/current")" = "9.9.9" ] || fail "current still names $(readlink "$data/current")"
[ "$(readlink -f "$home/.local/bin/corvane")" = "$data/9.9.9/corvane" ] || fail "the command follows the link"
[ -d "$data/$version" ] || fail "the previous version was removed at once"
echo "PASS"
