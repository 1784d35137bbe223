#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             release build with assertions (what CI runs)
#   ./test.sh --sanitize  debug build under AddressSanitizer and UBSan
#   ./test.sh --tsan      debug build under ThreadSanitizer (not in CI)
set -euo pipefail
cd "$(dirname "$0")"

preset=release
case "${1-}" in
  --sanitize) preset=sanitize ;;
  --tsan) preset=tsan ;;
  "") ;;
  *) echo "usage: ./test.sh [--sanitize | --tsan]" >&2; exit 2 ;;
esac

./scripts/deps.sh
# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

jobs=$(nproc)
# GUI tests need a display; run the whole suite under a virtual one when none is set.
if [ -z "${DISPLAY-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a ctest --preset "$preset" -j "$jobs"
fi
exec ctest --preset "$preset" -j "$jobs"
