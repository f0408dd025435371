#!/usr/bin/env bash
# Opens the platform's window in an X server and checks it from outside: its
# title, its client size, what it shows, that it shows exactly the pixels the
# test backend draws for the same scene, that no GL library is loaded, and
# that Esc ends it with exit code 0. Then without a display, where the program
# must say so and end with 1.
set -euo pipefail
source "$(dirname "$0")/window.bash"
zx_begin "$@"

# Under the sanitizers: SDL unloads X11 extension libraries at exit that keep
# small blocks past it, out of reach of any suppression; leaks are for the
# unit tests to find, errors still count here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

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
    [ $((a > e ? a - e : e - a)) -le 3 ] || zx_fail "$mode: pixel ($1, $2) is $got, expected $3 $4 $5"
  done
}

"$build/platform_window_dump" "$work/backend.ppm" || zx_fail "the test backend's dump failed"

# Resizes window $id to $1 x $2 and takes a screenshot once a few frames showed.
resize() {
  xdotool windowsize --sync "$id" "$1" "$2" 2>/dev/null || xdotool windowsize "$id" "$1" "$2"
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || zx_fail "$mode: the program ended when resized to $1 x $2"
  import -window root "$work/shot.png"
}

run_once() {
  mode=$1
  "$build/platform_window" &
  pid=$!
  local id
  id=$(zx_find_window "$pid")

  [ "$(xdotool getwindowname "$id")" = "Zarnivox" ] || zx_fail "$mode: title is $(xdotool getwindowname "$id")"
  # A screen shorter than the window would cut it: put its top at the screen's.
  xdotool windowmove --sync "$id" 0 0 2>/dev/null || xdotool windowmove "$id" 0 0
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" = 300 ] && [ "$HEIGHT" = 500 ] || zx_fail "$mode: client size ${WIDTH}x${HEIGHT}, expected 300x500"
  wx=$X
  wy=$Y

  # A slow build (the sanitizers) may take a while over its first frame.
  local tries=0
  while :; do
    import -window root "$work/shot.png"
    [ "$(pixel 5 5)" = "128 128 128" ] && break
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || break
    sleep 0.2
  done
  expect_pixel 5 5 128 128 128        # cleared to grey
  expect_pixel 70 70 255 0 0          # opaque rectangle
  expect_pixel 210 70 64 191 64       # green at half alpha over grey
  expect_pixel 130 70 128 128 128     # nothing between the rectangles
  expect_pixel 40 180 0 0 255         # the picture
  expect_pixel 185 185 255 255 0      # a block of points
  expect_pixel 125 255 64 191 191     # points at half alpha

  local bright
  bright=$(convert "$work/shot.png" -crop "100x20+$((wx + 20))+$((wy + 300))" -depth 8 txt:- |
    grep -c -i -E '#(F[0-9A-F]|E[0-9A-F]){3}' || true)
  [ "$bright" -gt 10 ] || zx_fail "$mode: no text in its box ($bright bright pixels)"

  import -window "$id" "$work/window.png"
  local different
  different=$(compare -metric AE "$work/backend.ppm" "$work/window.png" null: 2>&1 || true)
  [ "$different" = 0 ] || zx_fail "$mode: $different pixels of the window differ from the test backend's"
  if grep -i -E 'libGL|libEGL|LLVM|/dri/' "/proc/$pid/maps" > "$work/gl"; then
    zx_fail "$mode: GL loaded: $(awk '{print $6}' "$work/gl" | sort -u | tr '\n' ' ')"
  fi

  # Resized from outside, the window gets a new surface from SDL: the frame
  # still shows from its top-left corner, and back at its size, exactly.
  resize 200 300
  expect_pixel 70 70 255 0 0
  resize 300 500
  import -window "$id" "$work/window.png"
  different=$(compare -metric AE "$work/backend.ppm" "$work/window.png" null: 2>&1 || true)
  [ "$different" = 0 ] || zx_fail "$mode: after resizing, $different pixels differ from the test backend's"

  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" || true
  zx_quit_with_escape "$pid"
  pid=""
  echo "ok ($mode)"
}

run_once window

mode="no display"
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$build/platform_window" 2> "$work/stderr" || code=$?
[ "$code" = 1 ] || zx_fail "$mode: exit code $code"
grep -q "cannot open the window" "$work/stderr" || zx_fail "$mode: no message: $(cat "$work/stderr")"
echo "ok ($mode)"
