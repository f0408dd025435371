#!/usr/bin/env bash
# Formats every C++ file of the project with clang-format (style in .clang-format).
# With --check it changes nothing: it lists the files that differ and fails if any do.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
format=${CLANG_FORMAT:-clang-format}

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac

# The tracked files and the new ones, never what the builds generate.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' |
                     while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ ${#files[@]} -eq 0 ] && exit 0

if [ $check -eq 0 ]; then
  "$format" -i --style=file -- "${files[@]}"
  exit 0
fi

differ=0
for f in "${files[@]}"; do
  if ! "$format" --style=file --dry-run --Werror -- "$f" > /dev/null 2>&1; then
    echo "$f"
    differ=1
  fi
done
[ $differ -eq 0 ] || echo "format.sh: the files above are not formatted; run tools/format.sh" >&2
exit $differ
