#!/usr/bin/env bash
# Cross-builds the Windows module and its host test (scripts/windows/build.sh),
# then runs the Windows checks registered with CTest in build-windows/: the
# module's headers, exports, imports and version resource, and the host test
# under wine. Exits non-zero when any of them fails.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="${OMBREK_WINDOWS_BUILD_DIR:-$(cd "$HERE/../.." && pwd)/build-windows}"

"$HERE/build.sh"
cd "$BUILD_DIR"
ctest --output-on-failure --no-tests=error
