# Sourced by the Windows build's tests: Wine in the run's folder, quiet, pointed at the run's
# virtual X server (see wine_folder.sh).
# Usage: source wine_env.sh PREFIX
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -s "$WINEPREFIX.session/display" ]; then
  export DISPLAY=":$(cat "$WINEPREFIX.session/display")"
fi
# Windows' own video driver; no sound device here.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
