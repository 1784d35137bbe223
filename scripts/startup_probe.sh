#!/usr/bin/env bash
# Cold start to the first painted frame: the program (one empty document) against a bare
# toolkit frame, both started the same way on one virtual X server, each several times.
# Prints the median wall time of each (process start to exit right after the first paint)
# and their ratio. Build first: cmake --build --preset release --target quillaby startup_bare_frame
#
#   scripts/startup_probe.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
app=build/release/app/quillaby
bare=build/release/app/startup_bare_frame
for program in "$app" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
done

config=$(mktemp -d)
trap 'rm -rf "$config"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

# Median wall time in milliseconds of `runs` starts of the program.
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local begin end
    begin=$(date +%s%N)
    DISPLAY=$display XDG_CONFIG_HOME=$config QB_STARTUP_PROBE=1 "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - begin) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
}

# One start of each first, so that both read their libraries from the page cache.
median_ms "$bare" >/dev/null
app_ms=$(median_ms "$app")
bare_ms=$(median_ms "$bare")
echo "program:    ${app_ms} ms to the first painted frame (median of $runs)"
echo "bare frame: ${bare_ms} ms"
awk -v a="$app_ms" -v b="$bare_ms" 'BEGIN { printf "ratio:      %.2f (goal <= 3)\n", a / b }'
