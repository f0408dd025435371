#!/usr/bin/env bash
# Loses a game in a real window (the cheat mode drops enemy shots on the
# fighter until it is pushed out), then checks that the high-score table is
# shown and saved with seven records, that Enter starts a new game and that
# Esc ends the program with exit code 0.
# Usage: highscore_play.sh <build folder>
set -euo pipefail
source "$(dirname "$0")/window.bash"
zx_game_begin "$@"
zx_release_at_exit o q Return
zx_copy_game
scores="$work/highscores1p.txt"
"$work/zarnivox" -nomusic &
pid=$!

wid=$(zx_find_window "$pid")
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" || true

# A screenshot for the measures below. One is taken per moment checked: on a
# loaded machine each takes long enough for a fading text to be gone by the next.
snap() { import -window "$wid" -depth 8 "$work/shot.ppm"; }

# How many near-white (text) pixels the last screenshot has in the box x y w h.
bright() {
  convert "$work/shot.ppm" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- | python3 -c '
import re, sys
n = 0
for line in sys.stdin:
    m = re.match(r"\d+,\d+:\s*\((\d+),(\d+),(\d+)", line)
    if m and min(int(m.group(1)), int(m.group(2)), int(m.group(3))) > 200:
        n += 1
print(n)
'
}
title() { bright 20 30 110 18; }       # "High Scores"
prompt() { bright 40 400 220 18; }     # "Press Enter to restart"
levelText() { bright 100 240 100 18; } # "Level 1" of a new game

sleep 1
snap
[ "$(title)" -lt 20 ] || zx_fail "text where the table's title goes before any loss"

# The cheat chord, then O held: a monk shot every frame onto the fighter.
xdotool keydown q
sleep 0.2
xdotool key l
sleep 0.2
xdotool keyup q
xdotool keydown o
waited=0
until [ -s "$scores" ]; do
  kill -0 "$pid" 2>/dev/null || zx_fail "the game ended"
  waited=$((waited + 1))
  [ "$waited" -lt 300 ] || zx_fail "no score file 30 s after the shots began"
  sleep 0.1
done
xdotool keyup o
echo "score file written after about $((waited / 10)) s of enemy shots"
sleep 0.5

snap
shown=$(title)
[ "$shown" -ge 40 ] || zx_fail "no high-score title ($shown bright pixels)"
[ "$(prompt)" -ge 40 ] || zx_fail "no restart prompt"

python3 - "$scores" <<'PY' || zx_fail "the score file is not seven records"
import struct, sys
data = open(sys.argv[1], 'rb').read()
records, pos = [], 0
while pos < len(data) and len(records) < 7:
    level, kills = struct.unpack_from('<ii', data, pos)
    end = data.index(b'\r\n', pos + 8)
    records.append((level, kills, data[pos + 8:end].decode('latin-1')))
    pos = end + 2
print("records:", records)
assert pos == len(data), "bytes after the seventh record"
assert len(records) == 7
assert records[0][0] == 1 and records[0][2] == "You", records[0]
assert all(r == (0, 0, "") for r in records[1:]), records
PY

# Held across a few frames: the game polls Enter once a frame.
xdotool keydown Return
sleep 0.2
xdotool keyup Return
# "Level 1" fades, and a loaded machine may be slow to show it: look until it is seen.
waited=0
until snap && [ "$(levelText)" -ge 20 ]; do
  waited=$((waited + 1))
  [ "$waited" -lt 30 ] || zx_fail "no \"Level 1\" of a new game after Enter"
  sleep 0.1
done
[ "$(title)" -lt 20 ] || zx_fail "the table stayed after Enter"
[ "$(prompt)" -lt 20 ] || zx_fail "the restart prompt stayed after Enter"

zx_quit_with_escape "$pid"
pid=""
echo "PASS"
