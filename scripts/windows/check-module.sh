#!/usr/bin/env bash
# Checks the Windows module as a host and a user's machine see it, without
# running it: the bundle layout, a 64-bit DLL, the three VST3 entry points,
# only system DLLs imported (the compiler runtime is linked in), and the
# version resource.
# Usage: check-module.sh BUNDLE_DIR WINE_PREFIX
# The wine prefix supplies the list of Windows system DLLs.
set -uo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/wine-env.sh"

BUNDLE="$(cd "$1" 2>/dev/null && pwd || echo "$1")"
ombrek_wine_env "$2" || exit 1
OBJDUMP=x86_64-w64-mingw32-objdump
WINDRES=x86_64-w64-mingw32-windres

passed=0
failed=0
check() {  # check "what" command...
  local what="$1"; shift
  if "$@"; then
    passed=$((passed + 1)); echo "ok      $what"
  else
    failed=$((failed + 1)); echo "FAILED  $what"
  fi
}

DLL="$BUNDLE/Contents/x86_64-win/OMBREK.vst3"

check "bundle OMBREK.vst3/Contents/x86_64-win/OMBREK.vst3 exists" \
  test "$(basename "$BUNDLE")" = OMBREK.vst3 -a -f "$DLL"
if [ ! -f "$DLL" ]; then
  echo "$passed passed, $((failed + 1)) failed"
  exit 1
fi

HEADERS="$($OBJDUMP -p "$DLL" 2>&1)"

is_pe64_dll() {
  grep -q 'file format pei-x86-64' <<<"$HEADERS" &&
  grep -Eq '^Magic[[:space:]]+020b' <<<"$HEADERS" &&
  grep -Eq '^[[:space:]]+DLL$' <<<"$HEADERS"
}
check "a PE32+ (x86-64) DLL" is_pe64_dll

# Names in the export table ("[Ordinal/Name Pointer] Table" lines).
EXPORTS="$(awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^[[:space:]]*\[/ {print $NF; next} t {t=0}' <<<"$HEADERS")"
for symbol in GetPluginFactory InitDll ExitDll; do
  check "exports $symbol" grep -qx "$symbol" <<<"$EXPORTS"
done

IMPORTS="$(sed -n -E 's/^[[:space:]]*DLL Name: (.*)$/\1/p' <<<"$HEADERS")"
SYSTEM32="$WINEPREFIX/drive_c/windows/system32"
imports_only_system_dlls() {
  local dll ok=0
  [ -n "$IMPORTS" ] || { echo "        no imports found"; return 1; }
  while read -r dll; do
    case "${dll,,}" in
      libstdc++*|libgcc*|libwinpthread*|libssp*|libatomic*)
        echo "        imports the compiler runtime: $dll"; ok=1; continue ;;
    esac
    if ! find "$SYSTEM32" -maxdepth 1 -iname "$dll" | grep -q .; then
      echo "        not a Windows system DLL: $dll"; ok=1
    fi
  done <<<"$IMPORTS"
  return $ok
}
check "imports only Windows system DLLs ($(tr '\n' ' ' <<<"$IMPORTS"| sed 's/ $//'))" imports_only_system_dlls

# The version resource, decompiled.
RESOURCE="$($WINDRES -J coff -i "$DLL" -O rc 2>&1)"
has_line() { grep -Fq -- "$1" <<<"$RESOURCE"; }
check "version resource in U.S. English" has_line 'LANGUAGE 9, 1'
check "numeric file version 1.1.0.0" has_line 'FILEVERSION 1, 1, 0, 0'
check "numeric product version 1.1.0.0" has_line 'PRODUCTVERSION 1, 1, 0, 0'
check "string table for U.S. English, code page 1252" has_line 'BLOCK "040904E4"'
check "company Quorvane AUDIO" has_line 'VALUE "CompanyName", "Quorvane AUDIO"'
check "product name OMBREK" has_line 'VALUE "ProductName", "OMBREK"'
check "file description OMBREK" has_line 'VALUE "FileDescription", "OMBREK"'
check "file version 1.1.0" has_line 'VALUE "FileVersion", "1.1.0"'
check "product version 1.1.0" has_line 'VALUE "ProductVersion", "1.1.0"'
check "translation 0x409, 1252" has_line 'VALUE "Translation", 0x409, 1252'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
