#!/usr/bin/env bash
# A long run of one libFuzzer target of the fuzzing build (scripts/fuzz_smoke.sh builds
# it), ended by a number of executions or a time, whichever comes first; then the inputs
# it found are merged into the target's corpus in fuzz/corpus/<target>/: only those that
# reach code or states the corpus does not (-merge=1), so that the corpus the replay
# tests run stays small.
#   scripts/fuzz_deep.sh fuzz_document_read_only            10^6 executions or 30 minutes
#   scripts/fuzz_deep.sh fuzz_algebra_parser 600 200000     at most 10 minutes or 200,000
# The run's output goes to build/fuzz-logs/<target>.log (its last lines hold libFuzzer's
# figures), the inputs it found to build/fuzz-corpus/<target>/, a finding to
# build/fuzz-findings/<target>-*, which ends the script with a failure and no merge.
set -euo pipefail
cd "$(dirname "$0")/.."

target=$1
seconds=${2:-1800}
runs=${3:-1000000}
build=build/fuzz
# The read-only document target comes from the "fuzz-reader" build, with coverage in the
# document reader's library only (cmake --preset fuzz-reader && ninja -C build/fuzz-reader
# fuzz_document_read_only): the engine and the document model behind the reader are
# checked by the sanitizers without coverage, whose counters and traced comparisons cost
# each input more than the read itself.
[ "$target" = fuzz_document_read_only ] && build=build/fuzz-reader
corpus=build/fuzz-corpus/$target
mkdir -p "$corpus" build/fuzz-findings build/fuzz-logs
log=build/fuzz-logs/$target.log

dictionary=()
[ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
# The read-only document target runs without libFuzzer's entropic schedule. Each input
# of it reaches some 40,000 edges of the engine and the document model (opening any file
# builds a document), and after each input the schedule looks every rarely seen edge up
# in its list of rare ones: measured, that lookup took 83% of the processor time of
# loading the corpus and a sixth of each later input, more than the read itself.
schedule=()
[ "$target" = fuzz_document_read_only ] && schedule=(-entropic=0)
# Fixed findings kept out of the corpus (fuzz/findings/README.md) start the run too.
regressions=()
[ -d "fuzz/regressions/$target" ] && regressions=("fuzz/regressions/$target")

# A smaller quarantine and no filling of fresh allocations halve the time an input takes
# under AddressSanitizer (the reader allocates much): use-after-free is still caught for
# the recent frees, and the sanitizers never report uninitialised reads anyway.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=8:max_malloc_fill_size=0:malloc_context_size=5}

start=$(date +%s)
status=0
"$build/fuzz/$target" -max_total_time="$seconds" -runs="$runs" -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="build/fuzz-findings/$target-" "${dictionary[@]}" \
  "${schedule[@]}" "$corpus" "fuzz/corpus/$target" "${regressions[@]}" >"$log" 2>&1 || status=$?
echo "$target: ran $(($(date +%s) - start)) s, exit status $status (log: $log)"
grep -E "^#[0-9]+ +DONE|^Done [0-9]+ runs|^stat::" "$log" || true
# A slow unit (over 10 s, "slow-unit-*") is kept for a look but ends nothing: on a loaded
# machine it may be the machine's; a crash, leak or timeout ends the script.
if [ "$status" -ne 0 ] || compgen -G "build/fuzz-findings/$target-[!s]*" >/dev/null; then
  echo "$target: a finding; see $log and build/fuzz-findings/" >&2
  exit 1
fi

before=$(find "fuzz/corpus/$target" -type f | wc -l)
"$build/fuzz/$target" -merge=1 -timeout=20 -rss_limit_mb=4096 "fuzz/corpus/$target" "$corpus" \
  >"build/fuzz-logs/$target.merge.log" 2>&1
after=$(find "fuzz/corpus/$target" -type f | wc -l)
echo "$target: corpus fuzz/corpus/$target from $before to $after inputs"
