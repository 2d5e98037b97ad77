# Shared set-up for ./scripts/build and ./scripts/test: packages, then configure.
# Sourced, not run.

OMBREK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the Linux build and its tests need.
OMBREK_PACKAGES=(
  cmake g++ make pkg-config
  juce-modules-source
  libasound2-dev libfreetype-dev libfontconfig1-dev libcurl4-gnutls-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libpng-dev libjpeg-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)

# Debian packages the Windows cross build (./scripts/build --windows) needs:
# mingw-w64 with posix threads, its zlib, dpkg-dev for Debian's libpng and
# libjpeg source packages, and wine to run the Windows host test.
OMBREK_WINDOWS_PACKAGES=(
  cmake make dpkg-dev
  juce-modules-source
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  libz-mingw-w64-dev
  wine wine64
)

# Installs whatever of the given packages is missing; fails clearly when it cannot.
ombrek_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "error: missing Debian packages: ${missing[*]}" >&2
    echo "       install them as root: apt-get install ${missing[*]}" >&2
    return 1
  fi
  echo "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    apt-get update -qq || true
    apt-get install -y --no-install-recommends "${missing[@]}" || {
      echo "error: could not install: ${missing[*]}" >&2
      return 1
    }
  fi
}

# Configures a build tree. $1 = build dir, rest = extra cmake arguments.
ombrek_configure() {
  local dir="$1"; shift
  cmake -S "$OMBREK_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
}

ombrek_jobs() {
  nproc 2>/dev/null || echo 4
}
