#!/usr/bin/env bash
# Runs the Windows host test under wine against the module inside a bundle.
# Usage: run-host-test.sh HOST_TEST_EXE BUNDLE_DIR WINE_PREFIX
# Passes when the program exits with 0 and its summary reports passes and no
# failures.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/wine-env.sh"

EXE="$1"
BUNDLE="$(cd "$2" 2>/dev/null && pwd || echo "$2")"
ombrek_wine_env "$3"

# The framework's Windows host loads the DLL inside the bundle, by its Windows path.
DLL="$BUNDLE/Contents/x86_64-win/$(basename "$BUNDLE")"
[ -f "$DLL" ] || { echo "error: no module at $DLL" >&2; exit 1; }
DLL_WIN="$(winepath -w "$DLL" 2>/dev/null)"

set +e
OUTPUT="$(wine "$EXE" "$DLL_WIN" 2>&1)"
STATUS=$?
set -e
wineserver --wait
printf '%s\n' "$OUTPUT"

SUMMARY="$(printf '%s\n' "$OUTPUT" | grep -E '^[0-9]+ passed, [0-9]+ failed' | tail -n 1 || true)"
if [ "$STATUS" -ne 0 ]; then
  echo "host test under wine: exit status $STATUS" >&2
  exit 1
fi
if [ -z "$SUMMARY" ]; then
  echo "host test under wine: no summary line" >&2
  exit 1
fi
PASSED="${SUMMARY%% passed*}"
FAILED="$(printf '%s' "$SUMMARY" | sed -E 's/^[0-9]+ passed, ([0-9]+) failed.*/\1/')"
if [ "$FAILED" -ne 0 ] || [ "$PASSED" -eq 0 ]; then
  echo "host test under wine: $SUMMARY" >&2
  exit 1
fi
