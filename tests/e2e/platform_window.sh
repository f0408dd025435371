#!/usr/bin/env bash
# Opens the platform's window in an X server and checks it from outside: its
# title, its client size, what it shows, and that Esc ends it with exit code 0.
# Runs twice: on the renderer SDL picks, and on SDL's software renderer.
set -euo pipefail
build=$(cd "${1:?usage: platform_window.sh BUILD_DIR}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 640x480x24" bash "$0" "$build"
fi

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Under the sanitizers: what the system's libraries keep until exit is theirs.
printf 'leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX_mesa.so\nleak:_dri.so\n' > "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Their frames have no frame pointers: unwind slowly, so the lines above match.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

fail() {
  echo "FAIL ($mode): $*" >&2
  exit 1
}

# "r g b" of the screenshot's pixel at (x, y) of the window.
pixel() {
  convert "$work/shot.png" -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1 |
    { read -r hex; echo "$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"; }
}

expect_pixel() {  # x y r g b: each channel within 3
  local got r g b
  got=$(pixel "$1" "$2")
  read -r r g b <<< "$got"
  for pair in "$r $3" "$g $4" "$b $5"; do
    read -r a e <<< "$pair"
    [ $((a > e ? a - e : e - a)) -le 3 ] || fail "pixel ($1, $2) is $got, expected $3 $4 $5"
  done
}

run_once() {
  mode=$1
  "$build/platform_window" &
  pid=$!

  local id="" tries=0
  while [ -z "$id" ]; do
    id=$(xdotool search --name '^Zarnivox$' 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || fail "no window titled Zarnivox"
    sleep 0.1
  done

  [ "$(xdotool getwindowname "$id")" = "Zarnivox" ] || fail "title is $(xdotool getwindowname "$id")"
  # The screen may be shorter than the window: put its top at the screen's.
  xdotool windowmove --sync "$id" 0 0 2>/dev/null || xdotool windowmove "$id" 0 0
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" = 300 ] && [ "$HEIGHT" = 500 ] || fail "client size ${WIDTH}x${HEIGHT}, expected 300x500"
  wx=$X
  wy=$Y

  import -window root "$work/shot.png"
  expect_pixel 5 5 128 128 128        # cleared to grey
  expect_pixel 70 70 255 0 0          # opaque rectangle
  expect_pixel 210 70 64 191 64       # green at half alpha over grey
  expect_pixel 40 180 0 0 255         # the picture
  expect_pixel 185 185 255 255 0      # a block of points
  expect_pixel 125 255 64 191 191     # points at half alpha
  expect_pixel 130 70 128 128 128     # nothing between the rectangles

  local bright=0
  bright=$(convert "$work/shot.png" -crop "100x20+$((wx + 20))+$((wy + 300))" -depth 8 txt:- |
    grep -c -i -E '#(F[0-9A-F]|E[0-9A-F]){3}' || true)
  [ "$bright" -gt 10 ] || fail "no text in its box ($bright bright pixels)"

  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" || true
  xdotool keydown Escape
  sleep 0.3
  xdotool keyup Escape

  local code=0 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || fail "Esc did not end the program"
    sleep 0.1
  done
  wait "$pid" || code=$?
  pid=""
  [ "$code" = 0 ] || fail "exit code $code"
  echo "ok ($mode)"
}

run_once default
SDL_RENDER_DRIVER=software run_once software

mode="no display"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$build/platform_window" 2> "$work/stderr" || code=$?
[ "$code" = 1 ] || fail "exit code $code"
grep -q "cannot open the window" "$work/stderr" || fail "no message: $(cat "$work/stderr")"
echo "ok ($mode)"
