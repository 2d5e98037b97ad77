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
