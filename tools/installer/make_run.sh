#!/bin/sh
# Packs the built program into the self-extracting Linux installer Corvane-Setup-<version>.run:
# the executable, its pictures and their prepared forms, the Qt libraries and plugins it loads (with a qt.conf that
# points Qt at them), Qt's own Turkish texts, the icon, and a start script.
#
#   make_run.sh EXECUTABLE PICTURES_FOLDER PREPARED_FOLDER ICON_PNG QT_PLUGIN_FOLDER QT_TRANSLATIONS VERSION OUTPUT
#
# PICTURES_FOLDER is assets/images, PREPARED_FOLDER the build's bin/prepared: they go where the
# program reads them, bin/assets/images and bin/prepared.
set -eu
executable=$1 pictures=$2 prepared=$3 icon=$4 plugins=$5 translations=$6 version=$7 output=$8
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/corvane
mkdir -p "$tree/bin" "$tree/lib" "$tree/plugins" "$tree/translations" "$tree/share/icons"

cp "$executable" "$tree/bin/corvane"
strip --strip-debug "$tree/bin/corvane" 2>/dev/null || true
mkdir -p "$tree/bin/assets"
cp -R "$pictures" "$tree/bin/assets/images"
cp -R "$prepared" "$tree/bin/prepared"
cp "$icon" "$tree/share/icons/corvane.png"
for kind in platforms tls xcbglintegrations imageformats platforminputcontexts iconengines; do
    [ -d "$plugins/$kind" ] && cp -R "$plugins/$kind" "$tree/plugins/$kind"
done
for file in "$translations"/qtbase_tr.qm "$translations"/qt_tr.qm; do
    [ -f "$file" ] && cp "$file" "$tree/translations/"
done
cat > "$tree/bin/qt.conf" <<'CONF'
[Paths]
Prefix = ..
Plugins = plugins
Translations = translations
CONF

# The libraries that a Linux desktop does not reliably have in the versions this build
# needs: Qt itself, QCoro, and what Qt brings along (ICU and a few small ones). The base of
# the system (C library, X11/xcb, OpenGL, fontconfig, OpenSSL, GLib) stays the system's:
# those must match the machine's own.
bundled='^lib(Qt6|QCoro6|icu|double-conversion|pcre2-16|b2|md4c|xcb-cursor|xkbcommon-x11)'
libraries=$( { ldd "$tree/bin/corvane"; find "$tree/plugins" -name '*.so' -exec ldd {} \; ; } 2>/dev/null |
    awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u)
for library in $libraries; do
    name=$(basename "$library")
    if echo "$name" | grep -Eq "$bundled"; then cp -L "$library" "$tree/lib/$name"; fi
done

# The command users and the desktop entry run: the bundled libraries first. Children the
# launcher starts (the simulations) inherit the same environment.
cat > "$tree/corvane" <<'START'
#!/bin/sh
here=$(dirname "$(readlink -f "$0")")
LD_LIBRARY_PATH="$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" exec "$here/bin/corvane" "$@"
START
chmod 755 "$tree/corvane" "$tree/bin/corvane"

tar -C "$work" -czf "$work/payload.tar.gz" corvane
header_lines=$(wc -l < "$here/setup_header.sh")
sed -e "s/@CORVANE_VERSION@/$version/g" -e "s/@PAYLOAD_LINE@/$((header_lines + 1))/" \
    "$here/setup_header.sh" > "$output.tmp"
cat "$work/payload.tar.gz" >> "$output.tmp"
chmod 755 "$output.tmp"
mv "$output.tmp" "$output"
echo "Wrote $output ($(du -h "$output" | cut -f1))"
