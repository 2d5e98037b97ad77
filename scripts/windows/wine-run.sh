#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine; CTest uses it as the
# emulator of the Windows targets (CROSSCOMPILING_EMULATOR).
# Usage: wine-run.sh WINE_PREFIX PROGRAM.exe [ARGS...]
# Arguments that name existing files or folders are passed as Windows paths.
# Exits with the program's status; when the program prints a summary line
# "N passed, N failed", it must also report passes and no failures.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/wine-env.sh"

ombrek_wine_env "$1"
shift
PROGRAM="$1"
shift

ARGS=()
for a in "$@"; do
  if [ -e "$a" ]; then
    ARGS+=("$(winepath -w "$(realpath -s "$a")" 2>/dev/null)")
  else
    ARGS+=("$a")
  fi
done

set +e
OUTPUT="$(wine "$PROGRAM" "${ARGS[@]}" 2>&1)"
STATUS=$?
set -e
wineserver --wait
printf '%s\n' "$OUTPUT"

if [ "$STATUS" -ne 0 ]; then
  echo "[wine] $(basename "$PROGRAM") exited with status $STATUS" >&2
  exit "$STATUS"
fi
SUMMARY="$(printf '%s\n' "$OUTPUT" | grep -E '^[0-9]+ passed, [0-9]+ failed' | tail -n 1 || true)"
if [ -n "$SUMMARY" ]; then
  PASSED="${SUMMARY%% passed*}"
  FAILED="$(printf '%s' "$SUMMARY" | sed -E 's/^[0-9]+ passed, ([0-9]+) failed.*/\1/')"
  if [ "$FAILED" -ne 0 ] || [ "$PASSED" -eq 0 ]; then
    echo "[wine] $(basename "$PROGRAM"): $SUMMARY" >&2
    exit 1
  fi
fi
