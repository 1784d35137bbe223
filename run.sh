#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the given files.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake --preset release >/dev/null
cmake --build --preset release

app=build/release/app/quillaby
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built the engine libraries and their tests in build/release;"
echo "the application itself is not part of this build yet."
