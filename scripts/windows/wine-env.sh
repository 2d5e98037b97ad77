# Sourced: a private, quiet, display-less wine prefix for running the Windows
# programs of the build. $1 = the prefix directory (created when missing).
ombrek_wine_env() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No Mono or Gecko installer prompts: nothing here uses .NET or HTML.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Nothing is shown: the programs run without a display.
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "[wine] creating the prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "error: wine could not create the prefix $WINEPREFIX" >&2
      return 1
    fi
  fi
}
