# Shared by the end-to-end scripts (source it): their start and clean-up, an X server,
# the game's window and the program's end by Esc. Each function prints "FAIL: ..." and exits 1 on failure.

zx_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The test X server. Without -noreset it resets whenever its last client leaves,
# and a program connecting just then (SDL opens the display twice) is refused.
zx_xvfb_run() {
  xvfb-run -a -s "-screen 0 800x600x24 -noreset" "$@"
}

# Re-runs the calling script, with its arguments, in a fresh X server when there is no display.
zx_need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    zx_xvfb_run bash "$0" "$@"
    exit
  fi
}

# The prologue of every script here, called with the script's arguments: $build
# becomes the build folder it was given, there is a display, and $work is a
# temporary folder. At exit the program in $pid, if any, is ended, the keys
# named to zx_release_at_exit are let go and $work is removed.
zx_begin() {
  build=$(cd "${1:?usage: ${0##*/} BUILD_DIR}" && pwd)
  zx_need_display "$build"
  work=$(mktemp -d)
  pid=""
  zx_held_keys=()
  trap zx_cleanup EXIT
}

# zx_begin for the game, with no sound device (a test server has none).
zx_game_begin() {
  zx_begin "$@"
  export SDL_AUDIODRIVER=dummy
}

# Keys a failing script may leave held, which would otherwise stay down in the X server.
zx_release_at_exit() {
  zx_held_keys+=("$@")
}

zx_cleanup() {
  local key
  for key in "${zx_held_keys[@]}"; do
    xdotool keyup "$key" 2>/dev/null || true
  done
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    sleep 1
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

# The game writes its score files beside itself: it plays from a copy in
# $work, never in the build folder.
zx_copy_game() {
  cp "$build/zarnivox" "$work/"
  ln -s "$build/resources" "$work/resources"
}

# Prints the id of the window titled Zarnivox once process $1 has opened it.
zx_find_window() {
  local pid=$1 id="" tries=0
  while [ -z "$id" ]; do
    id=$(xdotool search --name '^Zarnivox$' 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || zx_fail "the program ended before its window appeared"
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || zx_fail "no window titled Zarnivox"
    sleep 0.1
  done
  echo "$id"
}

# Holds Esc, then waits for process $1 to end; its exit code must be 0.
zx_quit_with_escape() {
  local pid=$1 code=0 waited=0
  xdotool keydown Escape
  sleep 0.3
  xdotool keyup Escape
  while kill -0 "$pid" 2>/dev/null; do
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || zx_fail "Esc did not end the program"
    sleep 0.1
  done
  wait "$pid" || code=$?
  [ "$code" = 0 ] || zx_fail "exit code $code"
}
