#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and inspects it with dpkg-deb:
# file name, control fields, dependencies and the files it holds.
#   deb_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fehler=0
fail() { echo "FAIL: $*"; fehler=$((fehler + 1)); }

arch=$(dpkg --print-architecture)
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
deb=$tmp/ordalis_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  ls "$tmp"
  echo "FAIL: no $(basename "$deb")"
  exit 1
fi

feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = ordalis ] || fail "Package is '$(feld Package)'"
[ "$(feld Version)" = "$version" ] || fail "Version is '$(feld Version)'"
[ "$(feld Architecture)" = "$arch" ] || fail "Architecture is '$(feld Architecture)'"
[ "$(feld Section)" = utils ] || fail "Section is '$(feld Section)'"
[[ "$(feld Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer '$(feld Maintainer)' has no address"
beschreibung=$(feld Description)
for teil in "create many folders" "Ordalis stellt in einem Zielordner"; do
  grep -qF "$teil" <<<"$beschreibung" || fail "Description lacks '$teil'"
done

# Depends: the Qt, ICU, libcsv and C++ libraries the program is linked against, and the Qt platform plugins.
depends=$(feld Depends)
for paket in libqt6widgets6 libqt6gui6 libqt6core6 'libicu[0-9]+' libcsv3 libstdc\\+\\+6 libc6 qt6-qpa-plugins; do
  grep -qE "(^|, )$paket( |,|$)" <<<"$depends" || fail "Depends lacks $paket: $depends"
done
recommends=$(feld Recommends)
for paket in qt6-translations-l10n fonts-liberation2; do
  grep -qE "(^|, )$paket( |,|$)" <<<"$recommends" || fail "Recommends lacks $paket: $recommends"
done

# Contents: the same places as an installation into /usr, the program stripped.
dpkg-deb -c "$deb" >"$tmp/inhalt"
for pfad in ./usr/bin/ordalis ./usr/share/applications/de.ordalis.Ordalis.desktop \
            ./usr/share/metainfo/de.ordalis.Ordalis.metainfo.xml ./usr/share/man/man1/ordalis.1.gz \
            ./usr/share/bash-completion/completions/ordalis ./usr/share/doc/ordalis/changelog.gz \
            ./usr/share/icons/hicolor/scalable/apps/de.ordalis.Ordalis.svg \
            ./usr/share/icons/hicolor/16x16/apps/de.ordalis.Ordalis.png \
            ./usr/share/icons/hicolor/256x256/apps/de.ordalis.Ordalis.png \
            ./usr/share/kio/servicemenus/ordalis.desktop \
            "./usr/share/ordalis/nautilus-scripts/Neue Ordner hier (Ordalis)" \
            ./usr/share/ordalis/thunar/ordalis-uca.xml; do
  grep -qF " $pfad" "$tmp/inhalt" || fail "package lacks $pfad"
done
grep -F " ./usr/share/kio/servicemenus/ordalis.desktop" "$tmp/inhalt" | grep -q '^-rwxr-xr-x root/root' ||
  fail "service menu is not executable or not owned by root"
if grep -vE '^(d|-)[rwx-]{9} root/root ' "$tmp/inhalt"; then fail "entries above are not plain files or folders of root"; fi
if grep -E ' \./(usr/local|home|tmp|work)' "$tmp/inhalt"; then fail "entries above lie outside /usr"; fi
dpkg-deb -x "$deb" "$tmp/inhalt.d"
if readelf -S "$tmp/inhalt.d/usr/bin/ordalis" | grep -q '\.debug_info'; then fail "the program still carries debug information"; fi

# Debian's own checks: no error, no warning beyond the overrides the package carries with their reasons.
if command -v lintian >/dev/null; then
  if ! lintian --allow-root --fail-on error,warning --display-level '>=warning' "$deb" >"$tmp/lintian.log" 2>&1; then
    cat "$tmp/lintian.log"
    fail "lintian"
  fi
else
  fail "lintian is missing (scripts/install-deps.sh installs it)"
fi

if [ "$fehler" -gt 0 ]; then
  echo "$fehler check(s) failed"
  exit 1
fi
echo "$(basename "$deb"): all checks passed"
