#!/bin/sh
# Fails when a C++ file of the tree is not in the house style (.clang-format); prints the files.
#   tools/check-format.sh        check        tools/check-format.sh --fix   reformat in place
set -eu
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is needed (Debian package clang-format)"; exit 2; }
files=$(git ls-files '*.cpp' '*.h' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
bad=""
for f in $files; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
  echo "Not in the house style (run tools/check-format.sh --fix):"
  for f in $bad; do echo "  $f"; done
  exit 1
fi
echo "format: every C++ file is in the house style"
