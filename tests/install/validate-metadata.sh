#!/usr/bin/env bash
# The installed desktop files pass their validators: the desktop entry, the AppStream metainfo,
# the manual page; and they, the program and the Debian changelog tell one version.
#   validate-metadata.sh ROOT VERSION SOURCE   (ROOT: DESTDIR + prefix)
set -euo pipefail
root=${1:?installed tree}
version=${2:?project version}
source=${3:?source folder}

fail() { echo "FAILED: $*" >&2; exit 1; }
id=org.orbisk.Orbisk
entry=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
manual=$root/share/man/man1/orbisk.1

# desktop-file-validate prints hints and warnings on success too: none are allowed.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $report"
[[ -z "$report" ]] || fail "desktop entry: $report"
for key in Name GenericName 'GenericName\[ru\]' Comment 'Comment\[ru\]' Categories MimeType; do
  grep -q "^$key=" "$entry" || fail "desktop entry: no $key"
done
grep -q "^Exec=orbisk %U$" "$entry" || fail "desktop entry: Exec is not 'orbisk %U'"

report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "metainfo: $report"
for element in '<summary xml:lang="ru">' '<p xml:lang="ru">' '<content_rating type="oars-1.1"' \
               '<mediatype>video/mp4</mediatype>' '<binary>orbisk</binary>'; do
  grep -qF "$element" "$metainfo" || fail "metainfo: no $element"
done

# man asks groff for its warnings; a page that renders with none and holds its sections passes.
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>"$warnings") ||
  fail "manual page does not render"
[[ ! -s "$warnings" ]] || fail "manual page: $(cat "$warnings")"
for section in NAME SYNOPSIS OPTIONS SWITCHES FILES ENVIRONMENT ORBISK_CONFIG_DIR XDG_CONFIG_HOME \
               XDG_DATA_HOME -FULLSCREEN -INSTALL -REGREPAIR --version; do
  grep -q -- "$section" <<<"$text" || fail "manual page: no $section"
done

# One version everywhere: the newest AppStream release, the manual page, the Debian changelog.
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[[ "$newest" == "$version" ]] || fail "metainfo's newest release is $newest, the project is $version"
grep -q "Orbisk $version" <<<"$text" || fail "manual page is not of version $version"
changelog=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[[ "$changelog" == "$version" ]] || fail "debian/changelog is at $changelog, the project is $version"
echo "desktop files: ok"
