#!/usr/bin/env bash
# Builds the static Windows (mingw-w64) copies of libpng and libjpeg-turbo that
# the framework's image loaders link against, from Debian's own source
# packages. zlib comes ready-made from the Debian package libz-mingw-w64-dev.
#
# Usage: scripts/windows/deps.sh DEPS_DIR
# Installs headers and libraries into DEPS_DIR/prefix and leaves a stamp there;
# a second run with the same sources, script and toolchain does nothing.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"
DEPS_DIR="$(mkdir -p "$1" && cd "$1" && pwd)"
PREFIX="$DEPS_DIR/prefix"
SRC_DIR="$DEPS_DIR/src"
APT_DIR="$DEPS_DIR/apt"
JOBS="${OMBREK_JOBS:-3}"

SOURCE_PACKAGES=(libpng1.6 libjpeg-turbo)

log() { echo "[windows deps] $*"; }

# Runs a command with its output in a log file, shown only when it fails.
# Usage: quietly LOG_FILE command...
quietly() {
  local logfile="$1"; shift
  if ! "$@" >"$logfile" 2>&1; then
    tail -n 40 "$logfile" >&2
    echo "error: failed: $* (full log: $logfile)" >&2
    exit 1
  fi
}

# ---------------------------------------------------------------------------
# A private apt configuration holding only the source-package ("deb-src")
# variant of this machine's Debian package sources; the system's own apt
# state is left untouched.
write_private_apt_sources() {
  mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  : > "$APT_DIR/sources.list"
  local out="$APT_DIR/sources.list.d/debian-src.sources"
  : > "$out"
  local f
  # deb822 files: copy every enabled stanza that serves Debian binaries, as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (stanza != "" && types ~ /(^|[ \t])deb([ \t]|$)/ && uris ~ /debian/ && enabled !~ /^[ \t]*no/) {
          printf "%s\n", stanza
        }
        stanza = ""; types = ""; uris = ""; enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ { next }
      /^Types:/   { types = substr($0, 7); stanza = stanza "Types: deb-src\n"; next }
      /^URIs:/    { uris = substr($0, 6) }
      /^Enabled:/ { enabled = substr($0, 9) }
      { stanza = stanza $0 "\n" }
      END { flush() }
    ' "$f" >> "$out"
  done
  # One-line files: "deb URI suite components" -> "deb-src URI suite components".
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)$/deb-src \1/p' "$f" >> "$APT_DIR/sources.list"
  done
  if ! grep -q . "$out" && ! grep -q . "$APT_DIR/sources.list"; then
    echo "error: found no Debian package sources under /etc/apt to derive deb-src entries from" >&2
    exit 1
  fi
}

private_apt() {
  local cmd="$1"; shift
  "$cmd" \
    -o Dir::Etc::SourceList="$APT_DIR/sources.list" \
    -o Dir::Etc::SourceParts="$APT_DIR/sources.list.d" \
    -o Dir::State::Lists="$APT_DIR/lists" \
    -o Dir::Cache="$APT_DIR/cache" \
    -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" \
    -o APT::Sandbox::User=root \
    "$@"
}

# Prints the versions of a source package that the lists offer: the one the
# machine's own binary packages were built from first (when offered), then
# the rest, newest first.
source_versions() {
  local p="$1" installed
  installed="$(dpkg-query -W -f='${source:Package} ${source:Version}\n' 2>/dev/null \
               | awk -v p="$p" '$1 == p {print $2; exit}')"
  private_apt apt-cache showsrc "$p" 2>/dev/null \
    | awk -v p="$p" '/^Package:/ {pkg=$2} /^Version:/ && pkg==p {print $2}' \
    | sort -u -V -r \
    | awk -v i="$installed" '$0 == i {print; next} {rest = rest $0 "\n"} END {printf "%s", rest}'
}

fetch_one() {
  local p="$1" v
  for v in $(source_versions "$p"); do
    if [ -f "$SRC_DIR/$p.version" ] && [ "$(cat "$SRC_DIR/$p.version")" = "$v" ] && [ -d "$SRC_DIR/$p" ]; then
      return 0
    fi
    log "fetching Debian source package $p $v"
    rm -rf "$SRC_DIR/$p" "$SRC_DIR/$p.download"
    mkdir -p "$SRC_DIR/$p.download"
    if (cd "$SRC_DIR/$p.download" && private_apt apt-get source -q "$p=$v" >"$SRC_DIR/$p.fetch.log" 2>&1); then
      local tree
      tree="$(find "$SRC_DIR/$p.download" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
      if [ -n "$tree" ]; then
        mv "$tree" "$SRC_DIR/$p"
        rm -rf "$SRC_DIR/$p.download"
        echo "$v" > "$SRC_DIR/$p.version"
        return 0
      fi
    fi
    tail -n 5 "$SRC_DIR/$p.fetch.log" >&2
    log "could not fetch $p $v, trying an older version"
    rm -rf "$SRC_DIR/$p.download"
  done
  echo "error: no version of the Debian source package $p could be fetched" >&2
  exit 1
}

fetch_sources() {
  # A fetched source tree is kept; the lists are read only when one is missing.
  local p need=0
  for p in "${SOURCE_PACKAGES[@]}"; do
    [ -f "$SRC_DIR/$p.version" ] && [ -d "$SRC_DIR/$p" ] || need=1
  done
  [ "$need" = 1 ] || return 0
  write_private_apt_sources
  log "reading Debian's source package lists"
  quietly "$APT_DIR/update.log" private_apt apt-get update
  mkdir -p "$SRC_DIR"
  for p in "${SOURCE_PACKAGES[@]}"; do
    if [ ! -f "$SRC_DIR/$p.version" ] || [ ! -d "$SRC_DIR/$p" ]; then
      fetch_one "$p"
    fi
  done
}

# ---------------------------------------------------------------------------
build_libjpeg() {
  local b="$DEPS_DIR/build-libjpeg"
  rm -rf "$b"
  quietly "$DEPS_DIR/libjpeg-configure.log" cmake -S "$SRC_DIR/libjpeg-turbo" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JPEG8=OFF -DWITH_JAVA=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  quietly "$DEPS_DIR/libjpeg-build.log" cmake --build "$b" --parallel "$JOBS" --target jpeg-static
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$b/libjpeg.a" "$PREFIX/lib/libjpeg.a"
  cp "$SRC_DIR/libjpeg-turbo/jpeglib.h" "$SRC_DIR/libjpeg-turbo/jmorecfg.h" \
     "$SRC_DIR/libjpeg-turbo/jerror.h" "$b/jconfig.h" "$PREFIX/include/"
  # The framework defines JPEG_INTERNALS before including jpeglib.h, which
  # pulls in the library's internal header as well.
  cp "$SRC_DIR/libjpeg-turbo/jpegint.h" "$PREFIX/include/"
  # The Windows jconfig.h skips its "boolean" typedef when <windows.h> came
  # first, but the framework includes jpeglib.h inside a namespace and refers
  # to that namespace's "boolean": declare it unconditionally (same type as
  # the one in rpcndr.h, so both agree).
  if grep -q '__RPCNDR_H__' "$PREFIX/include/jconfig.h"; then
    awk '
      /#ifndef __RPCNDR_H__/ { skip = 1; next }
      skip && /typedef unsigned char boolean;/ { print; next }
      skip && /#endif/ { skip = 0; next }
      { print }
    ' "$PREFIX/include/jconfig.h" > "$PREFIX/include/jconfig.h.new"
    mv "$PREFIX/include/jconfig.h.new" "$PREFIX/include/jconfig.h"
  fi
  grep -q '^typedef unsigned char boolean;' "$PREFIX/include/jconfig.h" || {
    echo "error: could not make jconfig.h declare boolean" >&2; exit 1; }
}

build_libpng() {
  local b="$DEPS_DIR/build-libpng"
  rm -rf "$b"
  quietly "$DEPS_DIR/libpng-configure.log" cmake -S "$SRC_DIR/libpng1.6" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON \
    -DSKIP_INSTALL_FILES=ON -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  quietly "$DEPS_DIR/libpng-build.log" cmake --build "$b" --parallel "$JOBS" --target png_static
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$b/libpng16.a" "$PREFIX/lib/libpng.a"
  cp "$SRC_DIR/libpng1.6/png.h" "$SRC_DIR/libpng1.6/pngconf.h" "$b/pnglibconf.h" "$PREFIX/include/"
}

# ---------------------------------------------------------------------------
fetch_sources

KEY="$( { cat "$HERE/deps.sh" "$TOOLCHAIN"; cat "$SRC_DIR"/*.version;
          x86_64-w64-mingw32-gcc-posix --version | head -n 1; } | sha256sum | cut -d' ' -f1)"
if [ -f "$PREFIX/stamp" ] && [ "$(cat "$PREFIX/stamp")" = "$KEY" ]; then
  log "libpng and libjpeg up to date in $PREFIX"
  exit 0
fi

rm -rf "$PREFIX"
log "building libjpeg-turbo $(cat "$SRC_DIR/libjpeg-turbo.version") for Windows"
build_libjpeg
log "building libpng $(cat "$SRC_DIR/libpng1.6.version") for Windows"
build_libpng
echo "$KEY" > "$PREFIX/stamp"
log "installed into $PREFIX"
