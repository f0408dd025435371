#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build,
# once under AddressSanitizer and UndefinedBehaviorSanitizer; builds with clang
# and runs the unit tests there; then each fuzz target for a while in a clang
# build. Every build treats a warning as an error.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
jobs=$(nproc)

# The style is kept by clang-format (.clang-format): a file that differs fails the run.
bash "$top/tools/format.sh" --check || { echo "Run tools/format.sh to lay these out." >&2; exit 1; }

export SDL_AUDIODRIVER=dummy
source "$top/tests/e2e/window.bash"
run_ctest() {
  # One X server for the whole run; the end-to-end tests open real windows in it.
  (cd "$1" && zx_xvfb_run ctest --output-on-failure -j"$jobs" "${@:2}")
}

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNIVOX_WERROR=ON > /dev/null
cmake --build "$top/build" -j"$jobs"
run_ctest "$top/build"

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZARNIVOX_SANITIZE=ON -DZARNIVOX_BENCH=OFF \
  -DZARNIVOX_WERROR=ON > /dev/null
cmake --build "$top/build-sanitize" -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$top/tests/lsan.supp" run_ctest "$top/build-sanitize" -E '^e2e_'
# A real window loads and unloads X11 libraries whose leftovers have no stack to
# suppress by; the real programs are checked for memory errors, the unit tests for leaks.
ASAN_OPTIONS=detect_leaks=0 run_ctest "$top/build-sanitize" -R '^e2e_'

# A second compiler's warnings, and the unit tests built by it; the end-to-end tests
# already ran twice on the same code.
cmake -S "$top" -B "$top/build-clang" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARNIVOX_WERROR=ON > /dev/null
cmake --build "$top/build-clang" -j"$jobs"
run_ctest "$top/build-clang" -E '^e2e_'

# The file readers against arbitrary bytes, about 20 seconds each.
cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNIVOX_SANITIZE=ON \
  -DZARNIVOX_FUZZ=ON -DZARNIVOX_BENCH=OFF -DZARNIVOX_WERROR=ON > /dev/null
cmake --build "$top/build-fuzz" -j"$jobs" --target fuzz_targets
bash "$top/fuzz/run.sh" "$top/build-fuzz" 20
