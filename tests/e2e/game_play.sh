#!/usr/bin/env bash
# Plays the real program in an X server with real key presses: its window,
# the fighter moving and firing, the frame-rate display, and Esc ending it
# with exit code 0.
set -euo pipefail
source "$(dirname "$0")/window.bash"
zx_game_begin "$@"

# Screenshot of the window into $work/$1.png.
snap() {
  import -window "$id" "png:$work/$1.png" 2>/dev/null || import -window root -crop "300x500+$wx+$wy" "png:$work/$1.png"
}

# Reads a screenshot's pixels within a box and prints one figure about them:
#   centre  the mean x of the pixels that are not background grey, or -1
#   cyan    how many pixels are clearly cyan (the player's shot)
#   bright  how many pixels are near white (text)
measure() {  # picture what x y w h
  convert "$work/$1.png" -crop "$5x$6+$3+$4" +repage -depth 8 txt:- | python3 -c '
import re, sys
what, x0 = sys.argv[1], int(sys.argv[2])
xs, cyan, bright = [], 0, 0
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+):\s*\((\d+),(\d+),(\d+)", line)
    if not m:
        continue
    x, r, g, b = int(m.group(1)), int(m.group(3)), int(m.group(4)), int(m.group(5))
    if abs(r - 128) + abs(g - 128) + abs(b - 128) > 60:
        xs.append(x0 + x)
    if g > r + 60 and b > r + 60:
        cyan += 1
    if min(r, g, b) > 220:
        bright += 1
if what == "centre":
    print(round(sum(xs) / len(xs)) if xs else -1)
elif what == "cyan":
    print(cyan)
else:
    print(bright)
' "$2" "$3"
}

# The fighter's line: rows 400 to 429 hold the fighter and nothing else at the start.
fighter_centre() { measure "$1" centre 0 400 300 30; }

"$build/zarnivox" -nomusic &
pid=$!

id=$(zx_find_window "$pid")
[ "$(xdotool getwindowname "$id")" = "Zarnivox" ] || zx_fail "title is $(xdotool getwindowname "$id")"
xdotool windowmove --sync "$id" 0 0 2>/dev/null || xdotool windowmove "$id" 0 0
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$WIDTH" = 300 ] && [ "$HEIGHT" = 500 ] || zx_fail "client size ${WIDTH}x${HEIGHT}, expected 300x500"
wx=$X
wy=$Y
xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" || true

snap start
before=$(fighter_centre start)
[ "$before" -ge 140 ] && [ "$before" -le 160 ] || zx_fail "fighter not centred at the start (x $before)"

xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 0.2
snap moved
after=$(fighter_centre moved)
[ "$after" -ge $((before + 30)) ] || zx_fail "the fighter did not move right (x $before, then $after)"

# A shot rises in the fighter's column while Up is held; a loaded machine may
# show the first one late, so look a few times.
zx_release_at_exit Up
xdotool keydown Up
for try in 1 2 3 4 5 6; do
  sleep 0.35
  snap firing
  shots=$(measure firing cyan $((after - 4)) 100 9 295)
  [ "$shots" -lt 5 ] || break
done
xdotool keyup Up
[ "$shots" -ge 5 ] || zx_fail "no shot above the fighter ($shots cyan pixels)"

# F shows the frame rate at (10, 450).
text_before=$(measure moved bright 10 450 40 17)
xdotool key f
sleep 0.3
snap fps
text_after=$(measure fps bright 10 450 40 17)
[ "$text_after" -gt $((text_before + 5)) ] || zx_fail "no frame-rate text ($text_before, then $text_after bright pixels)"

zx_quit_with_escape "$pid"
pid=""
echo "ok"
