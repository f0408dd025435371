#!/usr/bin/env bash
# Measures the real program as a player runs it: starts BUILD_DIR/zarnivox in an
# X server, turns the automatic player on through the cheat keys, jumps to
# level 14 and plays there, then prints CPU % of one core, peak RSS, the time
# from start to the first presented frame and the frame intervals. Frames are
# timed from outside by tools/present_probe.so; the game is not changed.
#   tools/measure.sh [--runs N] [--seconds S] [BUILD_DIR]   (default: build)
# With several runs each run's figures are printed, then their medians.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/e2e/window.bash"
zx_need_display "$@"

runs=1
seconds=30
build_arg="$top/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --seconds) seconds=${2:?--seconds needs a number}; shift 2 ;;
    -h|--help) sed -n 2,8p "$0"; exit 0 ;;
    -*) zx_fail "unknown option $1" ;;
    *) build_arg=$1; shift ;;
  esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || zx_fail "--runs takes a whole number above 0, not $runs"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || zx_fail "--seconds takes a whole number above 0, not $seconds"
zx_game_begin "$build_arg"
[ -x "$build/zarnivox" ] || zx_fail "no program at $build/zarnivox"

# The probe of the build measured, or of this tree's build for a build without one.
probe=""
for candidate in "$build/tools/present_probe.so" "$top/build/tools/present_probe.so"; do
  if [ -f "$candidate" ]; then probe=$candidate; break; fi
done
[ -n "$probe" ] || zx_fail "no present_probe.so: build this tree first (cmake --build build)"

# A key held long enough for a frame or more to see it.
hold() {
  xdotool keydown "$1"
  sleep 0.05
  xdotool keyup "$1"
}

# Level 13 and the next level at once; again whenever the wave may have been won.
jump_to_level_14() {
  hold 7
}

# The monotonic clock and the program's CPU ticks (utime + stime, all threads).
sample_cpu() {
  python3 -c 'import sys, time
fields = open("/proc/%s/stat" % sys.argv[1]).read().rsplit(")", 1)[1].split()
print(time.monotonic_ns(), int(fields[11]) + int(fields[12]))' "$pid"
}

# One run: its figures, "cpu rss first median p99 onpace frames", into $work/figures.N.
measure_run() {
  local log=$work/presents.$1 samples=$work/samples.$1 id
  zx_copy_game
  LD_PRELOAD=$probe ZARNIVOX_PRESENT_LOG=$log "$work/zarnivox" &
  pid=$!
  id=$(zx_find_window "$pid")
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" || true
  sleep 0.5

  # The cheat chord (Q held, L pressed), then the computer takes player one.
  xdotool keydown q
  sleep 0.1
  xdotool key l
  sleep 0.1
  xdotool keyup q
  sleep 0.2
  hold i
  jump_to_level_14
  sleep 1

  # The process's CPU ticks and the monotonic clock at both ends of the stretch.
  sample_cpu > "$samples"
  local begun=${EPOCHREALTIME/./} again=8
  while [ $(( (${EPOCHREALTIME/./} - begun) / 1000000 )) -lt "$seconds" ]; do
    sleep 0.2
    kill -0 "$pid" 2>/dev/null || zx_fail "the program ended during the measurement"
    # A wave won ends level 14: start it again now and then.
    if [ $(( (${EPOCHREALTIME/./} - begun) / 1000000 )) -ge "$again" ]; then
      jump_to_level_14
      again=$((again + 8))
    fi
  done
  sample_cpu >> "$samples"
  grep VmHWM "/proc/$pid/status" | awk '{print $2}' >> "$samples"

  zx_quit_with_escape "$pid"
  pid=""
  rm -f "$work/zarnivox" "$work/resources" "$work"/highscores*.txt
  python3 - "$log" "$samples" "$(getconf CLK_TCK)" > "$work/figures.$1" <<'PY'
import statistics, sys
log, samples, hz = sys.argv[1], sys.argv[2], int(sys.argv[3])
(t0, c0), (t1, c1) = [map(int, l.split()) for l in open(samples).read().split("\n")[:2]]
rss_kb = int(open(samples).read().split("\n")[2])
start, presents = None, []
for line in open(log):
    what, ns = line.split()
    if what == "start":
        start = int(ns)
    else:
        presents.append(int(ns))
if start is None or not presents:
    sys.exit("FAIL: the probe logged no frames")
inside = [p for p in presents if t0 <= p <= t1]
gaps = [(b - a) / 1e6 for a, b in zip(inside, inside[1:])]
if len(gaps) < 2:
    sys.exit("FAIL: fewer than three frames in the stretch measured")
gaps.sort()
p99 = gaps[min(len(gaps) - 1, int(0.99 * len(gaps)))]
on_pace = sum(abs(g - 1000 / 60) <= 1.0 for g in gaps) / len(gaps)
cpu = (c1 - c0) / hz / ((t1 - t0) / 1e9) * 100
print(f"{cpu:.1f} {rss_kb / 1024:.1f} {(presents[0] - start) / 1e6:.1f} {statistics.median(gaps):.3f} {p99:.3f} {on_pace * 100:.1f} {len(inside)}")
PY
}

print_figures() {  # label cpu rss first median p99 onpace frames
  printf '%-7s CPU %5.1f %% of a core, peak RSS %6.1f MB, first frame %7.1f ms, frame interval median %6.3f ms, p99 %6.3f ms, %5.1f %% within 1 ms of 16.667 ms (%d frames)\n' "$@"
}

zx_release_at_exit q l i 7
echo "Measuring $build/zarnivox: $runs run(s) of $seconds s at level 14, automatic player"
all=()
for run in $(seq 1 "$runs"); do
  measure_run "$run"
  figures=$(cat "$work/figures.$run")
  print_figures "run $run" $figures
  all+=("$figures")
done
if [ "$runs" -gt 1 ]; then
  medians=$(printf '%s\n' "${all[@]}" | python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
print(" ".join("%g" % statistics.median(col) for col in zip(*rows)))')
  print_figures "median" $medians
fi
