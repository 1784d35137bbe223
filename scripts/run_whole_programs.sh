#!/usr/bin/env bash
# Runs every test program of a build whole, as one process, so that state one test leaves
# behind for the next cannot hide: ctest runs each test in a process of its own.
#   scripts/run_whole_programs.sh [build folder] [repeats]
# With repeats > 1 each program runs that many times in shuffled orders (the seed of a
# failing order is printed by the test program). Each program runs on a virtual display
# of its own, so that programs running side by side cannot take the pointer, the keyboard
# focus or the clipboard from each other's windows. Prints one line per program and ends
# non-zero when any failed; each program's output is kept in <build>/whole-programs/.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
repeats=${2:-1}
jobs=${QB_WHOLE_JOBS:-$(nproc)}

logs="$build/whole-programs"
rm -rf "$logs"
mkdir -p "$logs"
export QB_OWN_DISPLAY=1 QB_DISPLAY_RUNNER="$PWD/cmake/run_with_display.sh"
order=()
[ "$repeats" -gt 1 ] && order=(--gtest_shuffle "--gtest_repeat=$repeats")

run_one() {
  local program=$1 name started status
  name=$(basename "$program")
  started=$SECONDS
  # The folder ctest runs the program's tests in: some read files beside them.
  (cd "$(dirname "$program")" && timeout 3600 "$QB_DISPLAY_RUNNER" "./$name" "${order[@]}") \
    >"$logs/$name.log" 2>&1
  status=$?
  if [ "$status" -eq 0 ]; then
    printf 'passed %-36s %4ds\n' "$name" $((SECONDS - started))
  else
    printf 'FAILED %-36s %4ds (exit %d, see %s)\n' "$name" $((SECONDS - started)) "$status" "$logs/$name.log"
  fi
  return "$status"
}
export -f run_one
export logs
export QB_ORDER="${order[*]}"

# The slowest programs first, so that the run ends with short ones.
mapfile -t programs < <(find "$build" -name '*_tests' -type f -executable -printf '%s %p\n' | sort -rn | cut -d' ' -f2)
status=0
printf '%s\n' "${programs[@]}" |
  xargs -P "$jobs" -I{} bash -c 'order=($QB_ORDER); run_one "$1"' _ {} || status=$?
exit "$status"
