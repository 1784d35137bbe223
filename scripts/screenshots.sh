#!/usr/bin/env bash
# Starts the program under a virtual X server on the sample documents the project ships
# (and once with an empty document) and saves a PNG of the main window for each:
#
#   scripts/screenshots.sh [output folder]      (default: build/screenshots)
#   scripts/screenshots.sh --book               the pictures of the help book, into
#                                               app/help/book/pictures
#
# Builds the program when it is missing. Each run uses a configuration folder of its own,
# so the pictures show the frame as a new user sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
book=0
if [ "${1:-}" = "--book" ]; then
  book=1
  out=app/help/book/pictures
else
  out=${1:-build/screenshots}
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
app=build/release/app/quillaby
if [ ! -x "$app" ]; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  cmake --preset release >/dev/null
  cmake --build --preset release --target quillaby
fi

failed=0
# shoot <picture name> [VARIABLE=value ...] [files]: the variables go to the program's
# environment (QB_SCREENSHOT_COMMANDS, QB_SCREENSHOT_WINDOW: see app/shell/app.h).
shoot() {
  local name=$1
  shift
  local settings=()
  while [ $# -gt 0 ] && [[ $1 == QB_*=* ]]; do
    settings+=("$1")
    shift
  done
  local config attempt
  rm -f "$out/$name.png"
  # Two virtual servers started at once may pick the same display: another try then
  # gets a free one.
  for attempt in 1 2 3 4 5; do
    config=$(mktemp -d)
    env "${settings[@]}" QB_SCREENSHOT="$out/$name.png" XDG_CONFIG_HOME="$config" timeout 120 \
      xvfb-run -a -s "-screen 0 1280x800x24" "$app" "$@" || true
    rm -rf "$config"
    if [ -s "$out/$name.png" ]; then
      echo "wrote $out/$name.png"
      return
    fi
  done
  echo "no picture of $name: the program did not show it" >&2
  failed=1
}

if [ $book = 1 ]; then
  # The figure of the book's tutorial: the triangle, its formulas and the locus of C, as
  # the main-job window road (MainJobRoad in app/gui/tests/test_user_road.cpp) saved it.
  figure=app/help/main-job.qb
  shoot main-window "$figure"
  shoot variables-panel QB_SCREENSHOT_COMMANDS=VIEW_TOOL_PANEL_VARIABLES \
    QB_SCREENSHOT_WINDOW=wxID_PANEL_VARIABLES_AUI "$figure"
  shoot draw-panel QB_SCREENSHOT_WINDOW=wxID_PANEL_DRAWING_QB_AUI "$figure"
  shoot constrain-panel QB_SCREENSHOT_WINDOW=wxID_PANEL_CONSTRAINTS_AUI "$figure"
  shoot function-dialog QB_SCREENSHOT_COMMANDS=DRAW_FUNCTION "$figure"
  exit $failed
fi

shoot empty-document
for sample in samples/*.qb samples/*.xml; do
  [ -e "$sample" ] || continue
  shoot "$(basename "${sample%.*}")" "$sample"
done
exit $failed
