#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the given files.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --preset release >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

app=build/release/app/quillaby
if [ -f app/CMakeLists.txt ]; then
  cmake --build --preset release --target quillaby
  exec "$app" "$@"
fi

# No program yet: build the libraries only (the tests are ./test.sh's), quietly.
started=$SECONDS
if ! cmake --build --preset release --target libraries >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
count=$(find build/release -name 'libqb_*.a' | wc -l)
echo "Built the engine and document libraries ($count in build/release, $((SECONDS - started)) s);" \
     "there is no program to start yet: ./test.sh builds and runs the tests."
