#!/usr/bin/env bash
# Builds every libFuzzer target with clang (the fuzzing build of fuzz/CMakeLists.txt) and
# runs each for a few seconds from its seed corpus: proof that every target still builds
# and starts in its own configuration. Not part of CI, whose cold run on two cores must
# stay short: CI replays every corpus in the ordinary build instead, followed by a few
# seconds of seeded random changes of it (the ctest tests replay_fuzz_*, which also run
# the document reader's open, save, open, save check).
#   scripts/fuzz_smoke.sh            every target, 5 seconds each
#   scripts/fuzz_smoke.sh 600 fuzz_document_reader
#                                    one target for ten minutes (new inputs go to
#                                    build/fuzz-corpus/<target>/, findings to build/fuzz-findings/)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-5}
shift || true
build=build/fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# The "fuzz" preset: optimised, with assertions (an unoptimised build runs fewer inputs
# a second).
cmake --preset fuzz >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
ninja -C "$build" -j "${QB_FUZZ_JOBS:-4}" "${targets[@]}"

mkdir -p build/fuzz-findings
for target in "${targets[@]}"; do
  corpus=build/fuzz-corpus/$target
  mkdir -p "$corpus"
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  echo "== $target (${seconds}s)"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="build/fuzz-findings/$target-" "${dictionary[@]}" \
    "$corpus" "fuzz/corpus/$target" 2>&1 | grep -E "^#[0-9]+ +DONE|ERROR|SUMMARY|Done [0-9]+ runs" || true
  # A finding leaves its input behind; the run above printed why.
  if compgen -G "build/fuzz-findings/$target-*" >/dev/null; then
    echo "$target: findings in build/fuzz-findings/" >&2
    exit 1
  fi
done
