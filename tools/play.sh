#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh" --play
# Playing needs neither the tests nor the benchmarks (nor their libraries).
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNIVOX_TESTS=OFF -DZARNIVOX_BENCH=OFF > /dev/null
cmake --build "$top/build" --target zarnivox -j"$(nproc)"
exec "$top/build/zarnivox" "$@"
