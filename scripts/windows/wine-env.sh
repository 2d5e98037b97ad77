# Sourced: a private, quiet, display-less wine prefix for running the Windows
# programs of the build. ombrek_wine_env DIR: the prefix (created when missing).
ombrek_wine_env() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No Mono or Gecko installer prompts: nothing here uses .NET or HTML.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Nothing is shown: the programs run without a display.
  unset DISPLAY WAYLAND_DISPLAY
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    # One creator at a time when several tests start together.
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "[wine] creating the prefix $WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      wineboot --init >/dev/null 2>&1 || true
      wineserver --wait
    fi
  ) 9>"$WINEPREFIX.lock"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "error: wine could not create the prefix $WINEPREFIX" >&2
    return 1
  fi
}
