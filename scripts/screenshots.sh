#!/usr/bin/env bash
# Starts the program under a virtual X server on the sample documents the project ships
# (and once with an empty document) and saves a PNG of the main window for each:
#
#   scripts/screenshots.sh [output folder]      (default: build/screenshots)
#
# Builds the program when it is missing. Each run uses a configuration folder of its own,
# so the pictures show the frame as a new user sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
app=build/release/app/quillaby
if [ ! -x "$app" ]; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  cmake --preset release >/dev/null
  cmake --build --preset release --target quillaby
fi

failed=0
shoot() {
  local name=$1
  shift
  local config
  config=$(mktemp -d)
  if QB_SCREENSHOT="$out/$name.png" XDG_CONFIG_HOME=$config timeout 120 \
       xvfb-run -a -s "-screen 0 1280x800x24" "$app" "$@" && [ -s "$out/$name.png" ]; then
    echo "wrote $out/$name.png"
  else
    echo "no picture of $name: the program did not show it" >&2
    failed=1
  fi
  rm -rf "$config"
}

shoot empty-document
for sample in samples/*.qb samples/*.xml; do
  [ -e "$sample" ] || continue
  shoot "$(basename "${sample%.*}")" "$sample"
done
exit $failed
