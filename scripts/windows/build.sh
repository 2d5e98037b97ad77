#!/usr/bin/env bash
# Cross-builds the Windows module OMBREK.vst3 (64-bit, mingw-w64) and the
# Windows host test in build-windows/. Run through ./scripts/build --windows.
# Everything expensive is kept in that tree: the Debian source packages and
# the Windows builds of libpng and libjpeg (deps/), the CMake build, and the
# wine prefix of the host test (wine/).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/setup.sh"

ombrek_ensure_packages "${OMBREK_WINDOWS_PACKAGES[@]}"

BUILD_DIR="${OMBREK_WINDOWS_BUILD_DIR:-$OMBREK_ROOT/build-windows}"
JOBS="${OMBREK_JOBS:-$(ombrek_jobs)}"
export OMBREK_JOBS="$JOBS"

"$OMBREK_ROOT/scripts/windows/deps.sh" "$BUILD_DIR/deps"

# The framework's CMake package is architecture-neutral (scripts, module
# sources and the build machine's juceaide); the cross toolchain looks only in
# the mingw sysroot, so it is named directly.
JUCE_CONFIG="$(ls /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake 2>/dev/null | head -n 1)"
if [ -z "$JUCE_CONFIG" ]; then
  echo "error: no JUCE CMake package found (Debian package juce-modules-source)" >&2
  exit 1
fi

cmake -S "$OMBREK_ROOT" -B "$BUILD_DIR" \
  -DCMAKE_TOOLCHAIN_FILE="$OMBREK_ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DJUCE_DIR="$(dirname "$JUCE_CONFIG")" \
  -DOMBREK_BUILD_TESTS=OFF -DOMBREK_BUILD_BENCH=OFF \
  -DOMBREK_WINDOWS_DEPS="$BUILD_DIR/deps/prefix"
cmake --build "$BUILD_DIR" --parallel "$JOBS"

MODULE="$BUILD_DIR/processor/OMBREK_artefacts/Release/VST3/OMBREK.vst3"
if [ ! -f "$MODULE/Contents/x86_64-win/OMBREK.vst3" ]; then
  echo "error: the build made no $MODULE/Contents/x86_64-win/OMBREK.vst3" >&2
  exit 1
fi
echo "$MODULE"
