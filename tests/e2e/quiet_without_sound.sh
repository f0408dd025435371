#!/usr/bin/env bash
# Without a sound device the real program plays silently and says nothing on
# stderr: the audio library's own complaints stay out of sight.
set -euo pipefail
source "$(dirname "$0")/window.bash"
zx_begin "$@"
unset SDL_AUDIODRIVER
zx_copy_game

(cd "$work" && exec ./zarnivox 2> "$work/stderr.txt") &
pid=$!
zx_find_window "$pid" > /dev/null
sleep 1
zx_quit_with_escape "$pid"
pid=""
[ ! -s "$work/stderr.txt" ] || zx_fail "stderr was not empty: $(head -c 400 "$work/stderr.txt")"
echo "PASS"
