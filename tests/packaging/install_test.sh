#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that every file is where the freedesktop
# and Debian conventions want it, that the desktop entries, the AppStream data and the manual page
# pass their validators, and that the file-manager actions start Ordalis on the right folder.
#   install_test.sh BUILD_DIR APP_ID
set -uo pipefail
build=$1
id=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fehler=0
fail() { echo "FAIL: $*"; fehler=$((fehler + 1)); }

if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
share=$prefix/share

# Files in their places, with the right kind and mode.
while read -r art pfad; do
  datei=$prefix/$pfad
  case $art in
    exe) [ -f "$datei" ] && [ -x "$datei" ] || fail "missing or not executable: $pfad" ;;
    file) [ -f "$datei" ] && [ -s "$datei" ] || fail "missing or empty: $pfad" ;;
  esac
done <<EOF
exe bin/ordalis
file share/applications/$id.desktop
file share/metainfo/$id.metainfo.xml
file share/icons/hicolor/scalable/apps/$id.svg
file share/man/man1/ordalis.1.gz
file share/bash-completion/completions/ordalis
file share/doc/ordalis/changelog.gz
exe share/kio/servicemenus/ordalis.desktop
exe share/ordalis/nautilus-scripts/Neue Ordner hier (Ordalis)
exe share/ordalis/nautilus-scripts/Neue Dateien hier (Ordalis)
exe share/ordalis/nautilus-scripts/Letzte Herstellung hier rückgängig (Ordalis)
file share/ordalis/thunar/ordalis-uca.xml
file share/ordalis/LIESMICH
file share/doc/ordalis/copyright
EOF
[ "$(od -An -c -N4 "$prefix/bin/ordalis" | tr -d ' ')" = '177ELF' ] || fail "bin/ordalis is not a program"

# Icons: every size present as a PNG of exactly that size (width and height from the IHDR chunk).
for groesse in 16 32 48 64 128 256; do
  png=$share/icons/hicolor/${groesse}x${groesse}/apps/$id.png
  if [ ! -f "$png" ]; then
    fail "missing icon ${groesse}x${groesse}"
    continue
  fi
  kopf=$(od -An -tx1 -j0 -N8 "$png" | tr -d ' \n')
  [ "$kopf" = 89504e470d0a1a0a ] || fail "${groesse}x${groesse} icon is not a PNG"
  breite=$((16#$(od -An -tx1 -j16 -N4 "$png" | tr -d ' \n')))
  hoehe=$((16#$(od -An -tx1 -j20 -N4 "$png" | tr -d ' \n')))
  [ "$breite" = "$groesse" ] && [ "$hoehe" = "$groesse" ] ||
    fail "${groesse}x${groesse} icon measures ${breite}x${hoehe}"
done
xmllint --noout "$share/icons/hicolor/scalable/apps/$id.svg" || fail "SVG icon is not well-formed"

# Desktop entry and Dolphin service menu: the validator, then the keys that make them work.
for d in "$share/applications/$id.desktop" "$share/kio/servicemenus/ordalis.desktop"; do
  if ! ausgabe=$(desktop-file-validate "$d" 2>&1) || [ -n "$ausgabe" ]; then
    fail "desktop-file-validate ${d#"$prefix"/}: $ausgabe"
  fi
done
wert() { sed -n "/^\[$2\]/,/^\[/{s/^$3=//p}" "$1" | head -n 1; }
eintrag=$share/applications/$id.desktop
gruppe='Desktop Entry'
for paar in "Exec|ordalis %f" "Icon|$id" "Terminal|false" "Categories|Utility;FileTools;" \
            "MimeType|inode/directory;" "Name|Ordalis" "Name\[de\]|Ordalis" "Type|Application"; do
  schluessel=${paar%%|*}
  erwartet=${paar#*|}
  [ "$(wert "$eintrag" "$gruppe" "$schluessel")" = "$erwartet" ] ||
    fail "desktop entry: $schluessel is '$(wert "$eintrag" "$gruppe" "$schluessel")', not '$erwartet'"
done
[ -n "$(wert "$eintrag" "$gruppe" 'Comment')" ] && [ -n "$(wert "$eintrag" "$gruppe" 'Comment\[de\]')" ] ||
  fail "desktop entry: Comment and Comment[de] wanted"
# Its action: undo of the last run, in the launcher's menu.
[[ ";$(wert "$eintrag" "$gruppe" Actions)" == *";Rueckgaengig;"* ]] || fail "desktop entry: Rueckgaengig not in Actions"
[ "$(wert "$eintrag" "Desktop Action Rueckgaengig" 'Name\[de\]')" = "Letzte Herstellung rückgängig" ] ||
  fail "desktop entry: German name of the undo action"
[ "$(wert "$eintrag" "Desktop Action Rueckgaengig" Exec)" = "ordalis --rueckgaengig-fenster" ] ||
  fail "desktop entry: Exec of the undo action"
dienst=$share/kio/servicemenus/ordalis.desktop
[ "$(wert "$dienst" "$gruppe" MimeType)" = "inode/directory;" ] || fail "service menu: MimeType"
[ "$(wert "$dienst" "$gruppe" X-KDE-ServiceTypes)" = "KonqPopupMenu/Plugin" ] || fail "service menu: X-KDE-ServiceTypes"
for paar in "NeueOrdner|Neue Ordner hier (Ordalis)|ordalis %f V" "NeueDateien|Neue Dateien hier (Ordalis)|ordalis %f D" \
            "Rueckgaengig|Letzte Herstellung hier rückgängig (Ordalis)|ordalis --rueckgaengig-fenster %f"; do
  IFS='|' read -r aktion name befehl <<<"$paar"
  [[ ";$(wert "$dienst" "$gruppe" Actions)" == *";$aktion;"* ]] || fail "service menu: $aktion not in Actions"
  [ "$(wert "$dienst" "Desktop Action $aktion" Name)" = "$name" ] || fail "service menu: name of $aktion"
  [ "$(wert "$dienst" "Desktop Action $aktion" Exec)" = "$befehl" ] || fail "service menu: Exec of $aktion"
done

# The icon named by the desktop entry is the one installed; the program it starts is installed.
[ -f "$share/icons/hicolor/scalable/apps/$(wert "$eintrag" "$gruppe" Icon).svg" ] || fail "Icon= names no installed icon"
[ -x "$prefix/bin/$(wert "$eintrag" "$gruppe" Exec | cut -d' ' -f1)" ] || fail "Exec= names no installed program"

# AppStream: validated offline, and tied to the desktop entry.
meta=$share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$meta" >"$tmp/as.log" 2>&1 || { cat "$tmp/as.log"; fail "appstreamcli validate"; }
for muster in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
              '<summary xml:lang="de">' '<content_rating type="oars-1.1"' '<release version="9"' \
              '<project_license>' '<binary>ordalis</binary>'; do
  grep -qF "$muster" "$meta" || fail "metainfo lacks $muster"
done

# Manual page (compressed): groff with every warning on says nothing, and man shows the sections.
man1=$share/man/man1/ordalis.1.gz
warnungen=$(gzip -dc "$man1" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnungen" ] || fail "groff warnings: $warnungen"
seite=$(MANWIDTH=80 man -l "$man1" 2>&1)
for teil in BEZEICHNUNG ÜBERSICHT OPTIONEN EXIT-STATUS DATEIEN VORSCHAU '--help' '--herstellen' '--vorschau' \
            '--struktur' '--gliederung' '--unter' '--spalten' '--trenner' '--spalte' '--kodierung' 'XDG_CONFIG_HOME/ordalis/ordalis_CHS1.CFG' '--rueckgaengig' '--verlauf' \
            'XDG_STATE_HOME/ordalis/' '--vorlage' 'KALENDERREIHEN' 'VORLAGEN' 'XDG_CONFIG_HOME/ordalis/ordalis.conf'; do
  grep -qF -- "$teil" <<<"$seite" || fail "man page shows no '$teil'"
done

# Thunar actions: well-formed, one per mode, on folders.
uca=$share/ordalis/thunar/ordalis-uca.xml
if xmllint --noout "$uca"; then
  for befehl in 'ordalis %f V' 'ordalis %f D' 'ordalis --rueckgaengig-fenster %f'; do
    [ "$(xmllint --xpath "count(/actions/action[command='$befehl']/directories)" "$uca")" = 1 ] ||
      fail "Thunar action '$befehl' missing or not for folders"
  done
else
  fail "Thunar actions are not well-formed"
fi

# Nautilus scripts, run the way Nautilus runs them, with a recording ordalis first in PATH.
mkdir -p "$tmp/stub" "$tmp/Ordner mit Leerzeichen" "$tmp/gezeigt"
cat >"$tmp/stub/ordalis" <<'STUB'
#!/bin/sh
printf '%s\n' "$@" >"$ORDALIS_AUFRUF"
STUB
chmod +x "$tmp/stub/ordalis"
skripte=$share/ordalis/nautilus-scripts
aufruf() { # SKRIPT [VARIABLE=WERT...]: runs the script in $tmp/gezeigt, prints the arguments given to ordalis
  local skript=$1
  shift
  (cd "$tmp/gezeigt" && env -u NAUTILUS_SCRIPT_SELECTED_FILE_PATHS -u NAUTILUS_SCRIPT_CURRENT_URI \
    PATH="$tmp/stub:$PATH" ORDALIS_AUFRUF="$tmp/aufruf" "$@" "$skripte/$skript") && cat "$tmp/aufruf"
  rm -f "$tmp/aufruf"
}
pruefe() { # ERWARTET TATSAECHLICH FALL
  [ "$1" = "$2" ] || fail "Nautilus script, $3: ordalis got '$(tr '\n' '|' <<<"$2")', wanted '$(tr '\n' '|' <<<"$1")'"
}
for paar in "Ordner|V" "Dateien|D"; do
  skript="Neue ${paar%|*} hier (Ordalis)"
  modus=${paar#*|}
  pruefe "$tmp/Ordner mit Leerzeichen"$'\n'"$modus" \
    "$(aufruf "$skript" NAUTILUS_SCRIPT_SELECTED_FILE_PATHS="$tmp/Ordner mit Leerzeichen"$'\n'"$tmp/gezeigt"$'\n' \
       NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp")" "$skript, two selected"
  pruefe "$tmp/gezeigt"$'\n'"$modus" "$(aufruf "$skript" NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp/gezeigt")" \
    "$skript, nothing selected"
  pruefe "$tmp/gezeigt"$'\n'"$modus" "$(aufruf "$skript")" "$skript, started by hand"
  pruefe "sftp://host/pfad"$'\n'"$modus" "$(aufruf "$skript" NAUTILUS_SCRIPT_CURRENT_URI="sftp://host/pfad")" \
    "$skript, remote folder"
done

# The undo script: the folder as one argument after the option, whatever its name holds.
skript="Letzte Herstellung hier rückgängig (Ordalis)"
mkdir -p "$tmp/Ordner \"mit\" \$HOME 'Zeichen'"
pruefe "--rueckgaengig-fenster"$'\n'"$tmp/Ordner \"mit\" \$HOME 'Zeichen'" \
  "$(aufruf "$skript" NAUTILUS_SCRIPT_SELECTED_FILE_PATHS="$tmp/Ordner \"mit\" \$HOME 'Zeichen'"$'\n' \
     NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp")" "$skript, selected"
pruefe "--rueckgaengig-fenster"$'\n'"$tmp/gezeigt" "$(aufruf "$skript" NAUTILUS_SCRIPT_CURRENT_URI="file://$tmp/gezeigt")" \
  "$skript, nothing selected"

# Bash completion: the options, folders after --struktur, files after --liste, --unter and --vorlage.
mkdir -p "$tmp/vervollst/Quelle Alt" && : >"$tmp/vervollst/Quellen.txt"
ergaenzt() { # WORT...: the completions of the last word
  (cd "$tmp/vervollst" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _ordalis
    printf "%s\n" "${COMPREPLY[@]}"' sh "$share/bash-completion/completions/ordalis" "$@" 2>&1 | sort | tr '\n' '|')
}
[ "$(ergaenzt ordalis --h)" = "--help|--herstellen|" ] || fail "completion of --h: $(ergaenzt ordalis --h)"
[ "$(ergaenzt ordalis --herstellen . --struktur Qu)" = "Quelle Alt|" ] ||
  fail "completion after --struktur: $(ergaenzt ordalis --herstellen . --struktur Qu)"
[ "$(ergaenzt ordalis --vorschau . --liste Qu)" = "Quelle Alt|Quellen.txt|" ] ||
  fail "completion after --liste: $(ergaenzt ordalis --vorschau . --liste Qu)"
[ "$(ergaenzt ordalis --herstellen . --unter Qu)" = "Quelle Alt|Quellen.txt|" ] ||
  fail "completion after --unter: $(ergaenzt ordalis --herstellen . --unter Qu)"
[ "$(ergaenzt ordalis --g)" = "--gliederung|" ] || fail "completion of --g: $(ergaenzt ordalis --g)"
[ "$(ergaenzt ordalis --spa)" = "--spalte|--spalten|" ] || fail "completion of --spa: $(ergaenzt ordalis --spa)"
[ "$(ergaenzt ordalis --herstellen . --spalten --trenner Qu)" = "|" ] ||
  fail "completion after --trenner: $(ergaenzt ordalis --herstellen . --spalten --trenner Qu)"
[ "$(ergaenzt ordalis --ko)" = "--kodierung|" ] || fail "completion of --ko: $(ergaenzt ordalis --ko)"
[ "$(ergaenzt ordalis --herstellen . --kodierung utf)" = "utf-16|utf-8|" ] ||
  fail "completion after --kodierung: $(ergaenzt ordalis --herstellen . --kodierung utf)"
[ "$(ergaenzt ordalis --herstellen . --vorlage Qu)" = "Quelle Alt|Quellen.txt|" ] ||
  fail "completion after --vorlage: $(ergaenzt ordalis --herstellen . --vorlage Qu)"
[ "$(ergaenzt ordalis --vo)" = "--vorlage|--vorschau|" ] || fail "completion of --vo: $(ergaenzt ordalis --vo)"

if [ "$fehler" -gt 0 ]; then
  echo "$fehler check(s) failed"
  exit 1
fi
echo "installed layout, validators and file-manager actions: all checks passed"
