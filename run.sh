#!/usr/bin/env bash
# Builds the program and starts it with the given files. Run it as yourself: the packages
# it needs are installed once (scripts/deps.sh says how when some are missing).
# A checkout whose tests were built (./test.sh) reuses that build; otherwise the program
# is built alone, without the tests and their tools.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

preset=program
[ -f build/release/CMakeCache.txt ] && preset=release

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --preset "$preset" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
cmake --build --preset "$preset" --target quillaby
exec "build/$preset/app/quillaby" "$@"
