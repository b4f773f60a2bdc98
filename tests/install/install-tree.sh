#!/usr/bin/env bash
# `cmake --install` into an empty DESTDIR: exactly the files of the layout, nothing that points
# back into the build folder, and a program that starts from there.
#   install-tree.sh BUILD DESTDIR PREFIX LIBDIR
set -euo pipefail
build=${1:?build folder}
dest=${2:?destdir}
prefix=${3:?install prefix}
libdir=${4:?library folder below the prefix}

fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$dest"
DESTDIR=$dest cmake --install "$build" >/dev/null

root=$dest$prefix
id=org.orbisk.Orbisk
expected=$(sort <<LIST
bin/orbisk
$libdir/orbisk/Filters/LAVAudio.ax
$libdir/orbisk/Filters/LAVSplitter.ax
$libdir/orbisk/Filters/LAVVideo.ax
share/applications/$id.desktop
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/orbisk.1
share/metainfo/$id.metainfo.xml
share/mime/packages/orbisk-media.xml
LIST
)
installed=$(cd "$dest" && find . -type f -o -type l | sed "s|^\.$prefix/||" | sort)
[[ "$installed" == "$expected" ]] || fail "installed files differ from the layout:
$(diff <(echo "$expected") <(echo "$installed") || true)"

# Program and modules: no run path into the build folder, modules not executable.
for elf in "$root/bin/orbisk" "$root/$libdir"/orbisk/Filters/*.ax; do
  if readelf -d "$elf" | grep -qE "RPATH|RUNPATH"; then fail "$elf keeps a run path"; fi
done
for module in "$root/$libdir"/orbisk/Filters/*.ax; do
  [[ "$(stat -c %a "$module")" == 644 ]] || fail "$module has mode $(stat -c %a "$module")"
done
[[ "$(stat -c %a "$root/bin/orbisk")" == 755 ]] || fail "the program is not executable by all"

# The icon sizes are what their folders say (PNG header: width and height at byte 16).
for size in 48 128 256; do
  png=$root/share/icons/hicolor/${size}x$size/apps/$id.png
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [[ "$w $h" == "$size $size" ]] || fail "$png is $w x $h"
done

"$root/bin/orbisk" --version | grep -q "^Orbisk " || fail "the installed program does not start"
echo "install tree: ok"
