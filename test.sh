#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             release build with assertions
#   ./test.sh --ci        the same as CI builds it: tests that need Maxima, a JDK or a
#                         C compiler fail when the tool is missing
#   ./test.sh --bench     also builds the benchmarks under bench/ (they are not run)
#   ./test.sh --sanitize  debug build under AddressSanitizer and UBSan
#   ./test.sh --tsan      debug build under ThreadSanitizer (not in CI)
# Extra arguments after the option go to ctest, e.g. ./test.sh --ci -L engine -R Sum
# The long runs (ctest label "long", e.g. the full undo random walk) are left out by the
# test presets; run them with `ctest -L long` in the build folder. Every test program is
# registered twice: each test alone (label "each"), which the release preset runs, and
# the whole program as one process (label "whole"), which the ci preset runs instead;
# scripts/run_whole_programs.sh runs them whole in shuffled orders.
set -euo pipefail
cd "$(dirname "$0")"

preset=release
configure_args=()
case "${1-}" in
  --ci) preset=ci; shift ;;
  --bench) configure_args+=(-DQB_BUILD_BENCH=ON); shift ;;
  --sanitize) preset=sanitize; shift ;;
  --tsan) preset=tsan; shift ;;
  --help|-h)
    echo "usage: ./test.sh [--ci | --bench | --sanitize | --tsan] [ctest arguments]"
    exit 0 ;;
esac

started=$SECONDS
step() { printf '== %s (%ds)\n' "$1" $((SECONDS - started)); }

step "Checking the Debian packages"
./scripts/deps.sh --tests

# Let ccache reuse objects built from another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

step "Configuring (preset $preset)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --preset "$preset" "${configure_args[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  echo "== Configuring failed" >&2
  exit 1
fi

step "Building"
build_started=$SECONDS
cmake --build --preset "$preset"
build_seconds=$((SECONDS - build_started))

step "Running the tests"
test_started=$SECONDS
output="build/$preset/ctest-output.log"
ctest_args=(--preset "$preset" -j "$(nproc)" "$@")
# GUI tests need a display; run the whole suite under a virtual one when none is set.
launcher=()
if [ -z "${DISPLAY-}" ] && command -v xvfb-run >/dev/null; then
  launcher=(xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96")
fi
# Each test runs in a process of its own, so the passing ones are many lines: they go
# to the log only, and the terminal shows failures and the summary.
status=0
"${launcher[@]}" ctest "${ctest_args[@]}" 2>&1 | tee "$output" |
  awk '!/^ *Start +[0-9]+: / && !/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed /' || status=$?
test_seconds=$((SECONDS - test_started))

printf '== Done in %ds: build %ds, tests %ds (all output in %s)\n' \
  $((SECONDS - started)) "$build_seconds" "$test_seconds" "$output"
counts=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$output")
if [ -n "$counts" ]; then
  read -r failed total <<<"$counts"
  echo "tests: $((total - failed)) passed, $failed failed"
fi
exit "$status"
