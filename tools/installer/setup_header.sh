#!/bin/sh
# Corvane @CORVANE_VERSION@ installer for Linux: this script, followed by the program packed
# as a gzip'd tar. It installs for the current user only and needs no administrator rights.
#
#   Corvane-Setup-@CORVANE_VERSION@.run          explains what it will do and asks
#   Corvane-Setup-@CORVANE_VERSION@.run /S       installs without asking, then starts Corvane
#   Corvane-Setup-@CORVANE_VERSION@.run /S --no-start   installs without asking or starting
#
# What it does:
#   ${XDG_DATA_HOME:-~/.local/share}/corvane/@CORVANE_VERSION@/   the program (one folder per version)
#   ${XDG_DATA_HOME:-~/.local/share}/corvane/current           link to the installed version
#   ~/.local/bin/corvane                                       the command, through that link
#   ${XDG_DATA_HOME:-~/.local/share}/applications/corvane.desktop   the menu entry with its icon
# The version installed before stays until the next installation; older ones are removed.
set -eu

version='@CORVANE_VERSION@'
payload_line=@PAYLOAD_LINE@
self=$0

silent=0
start=1
for argument in "$@"; do
    case $argument in
        /S|/s) silent=1 ;;
        --no-start) start=0 ;;
        -h|--help|/?)
            sed -n '2,16p' "$self" | sed 's/^# \{0,1\}//'
            exit 0 ;;
        *) echo "Unknown option: $argument (use /S to install without asking)" >&2; exit 2 ;;
    esac
done

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
root=$data_home/corvane
target=$root/$version
bin_home=$HOME/.local/bin
applications=$data_home/applications

if [ "$silent" -eq 0 ]; then
    cat <<TEXT
Corvane $version will be installed for $(id -un):
  the program into  $target
  the command       $bin_home/corvane
  a menu entry      $applications/corvane.desktop
An installed earlier version is replaced as the current one. Corvane starts when done.
TEXT
    if [ -t 0 ]; then
        printf 'Install now? [y/N] '
        read -r answer || answer=
    elif command -v zenity >/dev/null 2>&1; then
        zenity --question --title="Corvane $version" \
            --text="Install Corvane $version for $(id -un) into $target?" && answer=y || answer=n
    else
        echo "Run it in a terminal to answer, or with /S to install without asking." >&2
        exit 1
    fi
    case $answer in
        y|Y|yes|Yes|e|E|evet|Evet) ;;
        *) echo "Nothing was installed."; exit 1 ;;
    esac
fi

mkdir -p "$root" "$bin_home" "$applications"
# Unpacked beside its final place and moved in whole, so a failed unpacking never leaves a
# half version where the link could point.
staging=$(mktemp -d "$root/.install-XXXXXX")
trap 'rm -rf "$staging"' EXIT
tail -n "+$payload_line" "$self" | tar -xzf - -C "$staging"
rm -rf "$target"
mv "$staging/corvane" "$target"

# The link is switched in one step (rename over the old link), so a program started at any
# moment finds either the old version or the new one, never none.
ln -sfn "$version" "$root/.current-new"
mv -T "$root/.current-new" "$root/current"

ln -sfn "$root/current/corvane" "$bin_home/corvane"
cat > "$applications/corvane.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Corvane
Comment=Learn programming with simulated devices
Comment[tr]=Simüle edilmiş cihazlarla programlama öğrenin
Exec="$root/current/corvane"
Icon=$root/current/share/icons/corvane.png
Terminal=false
Categories=Education;Development;
DESKTOP
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$applications" || true

# Keep the version installed just before (a simulation of it may still be open); remove older ones.
previous=$(cat "$root/.installed" 2>/dev/null || true)
[ "$previous" != "$version" ] || previous=$(cat "$root/.previous" 2>/dev/null || true)
for folder in "$root"/*/; do
    folder=${folder%/}
    [ -L "$folder" ] && continue
    name=$(basename "$folder")
    [ "$name" = "$version" ] || [ "$name" = "$previous" ] || rm -rf "$folder"
done
echo "$previous" > "$root/.previous"
echo "$version" > "$root/.installed"

missing=$(LD_LIBRARY_PATH="$target/lib" ldd "$target/bin/corvane" 2>/dev/null | sed -n 's/^[[:space:]]*\([^ ]*\) => not found.*/\1/p')
if [ -n "$missing" ]; then
    echo "Installed, but these system libraries are missing:" $missing >&2
fi
echo "Corvane $version installed in $target"

if [ "$start" -eq 1 ]; then
    # A session of its own: the program outlives this script and the launcher that ran it.
    setsid "$root/current/corvane" </dev/null >/dev/null 2>&1 &
    echo "Corvane started (process $!)"
fi
exit 0
__CORVANE_PAYLOAD_BELOW__
