#!/usr/bin/env bash
# Plays the first level in a real window: the quops come in, and held fire
# destroys at least one of them, which bursts into loose pixels.
# Usage: aliens_play.sh <build folder>
set -euo pipefail
source "$(dirname "$0")/window.bash"
zx_game_begin "$@"
zx_release_at_exit Up
zx_copy_game
"$work/zarnivox" -nomusic &
pid=$!

wid=$(zx_find_window "$pid")
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" || true

# Prints "<quop pixels> <loose pixels>" for a screenshot in PPM: pixels in the
# quops' body green, and pixels that stand out from the grey background while
# their four neighbours do not (the particles of a burst).
measure() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    if data[pos:pos + 1] == b'#':
        pos = data.index(b'\n', pos)
        continue
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
w, h, maxval = int(fields[1]), int(fields[2]), int(fields[3])
if maxval > 255:  # 16-bit samples, big-endian
    raw = data[pos:pos + w * h * 6]
    px = bytes(raw[i] for i in range(0, len(raw), 2))
else:
    px = data[pos:pos + w * h * 3]
def near(i, c, tol):
    return all(abs(px[i + k] - c[k]) <= tol for k in range(3))
grey = (128, 128, 128)
body = (0x63, 0xc7, 0x4d)
fg = [not near(3 * i, grey, 12) for i in range(w * h)]
quop = sum(1 for i in range(w * h) if near(3 * i, body, 8))
loose = 0
for y in range(1, h - 1):
    for x in range(1, w - 1):
        i = y * w + x
        if fg[i] and not (fg[i - 1] or fg[i + 1] or fg[i - w] or fg[i + w]):
            loose += 1
print(quop, loose)
PY
}

shot() {
  import -window "$wid" -depth 8 "$work/$1.ppm"
  measure "$work/$1.ppm"
}

sleep 3
read -r quop loose < <(shot before)
echo "before firing: $quop quop pixels, $loose loose pixels"
[ "$quop" -ge 200 ] || { echo "FAIL: no quops on screen after 3 s"; exit 1; }
[ "$loose" -lt 15 ] || { echo "FAIL: loose pixels before any shot; the burst test would prove nothing"; exit 1; }

xdotool keydown Up
burst=0
for n in $(seq 60); do
  read -r q l < <(shot "fire$n")
  if [ "$l" -ge 15 ]; then
    echo "while firing: $q quop pixels, $l loose pixels"
    burst=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the game ended"; exit 1; }
  sleep 0.2
done
xdotool keyup Up
[ "$burst" -eq 1 ] || { echo "FAIL: held fire destroyed no quop"; exit 1; }

zx_quit_with_escape "$pid"
pid=""
echo "PASS"
