#!/usr/bin/env bash
# Builds every library with g++, warnings as errors (preset gcc-libraries, in
# build/gcc-libraries; no tests): the check that the code still builds clean with the
# second compiler. CI builds and tests with clang only: a cold build of the libraries with
# g++ takes longer on CI's two cores than its time budget leaves (see the README), so this
# runs by hand, before a change is merged.
#   scripts/check_gcc.sh        with as many jobs as there are cores
#   scripts/check_gcc.sh 2      with two jobs
# The whole tree with g++, tests and benchmarks included: the preset gcc (README, Building).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
./scripts/deps.sh

# No cache base folder for g++: see the compiler launcher in CMakeLists.txt.
unset CCACHE_BASEDIR

started=$SECONDS
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --preset gcc-libraries >"$log" 2>&1; then
  cat "$log" >&2
  echo "== Configuring for g++ failed" >&2
  exit 1
fi
if ! cmake --build --preset gcc-libraries -j "$jobs"; then
  echo "== The libraries do not build clean with g++ ($((SECONDS - started))s)" >&2
  exit 1
fi
echo "== The libraries build clean with g++ ($((SECONDS - started))s)"
