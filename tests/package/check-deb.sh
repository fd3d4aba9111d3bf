#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks what a user's apt would get: the
# files and their owners, the control fields (Depends above all, as a missing font or
# translation package only shows at run time on another machine), and the verdicts of the
# desktop-entry and AppStream validators on the files as packed.
# Usage: check-deb.sh <build dir> <resources dir> <version>
# Exits 77 (skipped) when a packaging tool is missing.
set -euo pipefail
build=$1 resources=$2 version=$3
app_id=example.tavimolen.Tavimolen

for tool in cpack dpkg-deb dpkg-shlibdeps appstreamcli desktop-file-validate man; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# gzip rather than xz: the test build's binary carries sanitizers and is large, and the
# compression is not what is checked here.
cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; exit 1; }
deb="$work/tavimolen_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work"; fail "no package named $(basename "$deb")"; exit 1; }

# Every file, and nothing else: a stray install rule (a test library, a header) would
# otherwise go to every user unnoticed.
expected=(
  ./usr/bin/Tavimolen
  ./usr/share/applications/$app_id.desktop
  ./usr/share/metainfo/$app_id.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/tavimolen.svg
  ./usr/share/man/man1/tavimolen.1.gz
  ./usr/share/doc/tavimolen/copyright
)
for page in "$resources"/help/*.html; do
  expected+=("./usr/share/tavimolen/help/$(basename "$page")")
done
dpkg-deb -c "$deb" >"$work/contents"
diff <(printf '%s\n' "${expected[@]}" | sort) <(awk '$1 !~ /^d/ {print $6}' "$work/contents" | sort) ||
  fail "the package's files differ from the expected ones (< expected, > packed)"
awk '$2 != "root/root" {print}' "$work/contents" | grep . && fail "files not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/bin/Tavimolen$' "$work/contents" || fail "the program is not executable by all"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tavimolen ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = misc ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *@* ]] || fail "Maintainer without an address: $(field Maintainer)"
description=$(field Description)
grep -q 'Gantt chart' <<<"$description" || fail "Description has no English text"
grep -q 'ガント図' <<<"$description" || fail "Description has no Japanese text"
depends=$(field Depends)
echo "Depends: $depends"
# Linked libraries (found by dpkg-shlibdeps) and the packages the program loads or uses
# without linking them.
for package in libc6 'libstdc\+\+6' libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
               libsqlite3-0 'libqpdf[0-9]+' 'libicu[0-9]+' \
               fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core \
               qt6-translations-l10n qt6-qpa-plugins; do
  grep -Eq "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package"
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=Tavimolen' "$work/root/usr/share/applications/$app_id.desktop" || fail "desktop entry's Exec"
# validate-tree also checks that the metadata's launchable names the packed desktop entry.
# The program's domain is under the reserved .example name, which AppStream cannot tell from
# a reversed domain; that hint is lowered to the pedantic level that --strict lets pass.
appstreamcli validate-tree --no-net --strict --override=cid-maybe-not-rdns=pedantic "$work/root" ||
  fail "appstreamcli validate-tree"

page="$work/root/usr/share/man/man1/tavimolen.1.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/man.txt") || fail "man cannot render the page"
[ -z "$warnings" ] || fail "man page warnings: $warnings"
for name in USERPROFILE HOME XDG_CONFIG_HOME Documents/Tavimolen/ /Holvik/Tavimolen/Tavimolen.ini; do
  grep -q -- "$name" "$work/man.txt" || fail "the man page does not name $name"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "package $(basename "$deb") checked"
