#!/usr/bin/env bash
# Time from launching gravewick to its first title frame on the screen, as a player
# starts it (window and sound), over several runs: prints each run's line and the median.
#   bench/render/startup.sh [build-dir] [runs]
# Under Xvfb with Mesa's software renderer, as CI draws:
#   xvfb-run -a -s "-screen 0 1920x1080x24" env LIBGL_ALWAYS_SOFTWARE=1 bench/render/startup.sh
set -euo pipefail
build="${1:-build}"
runs="${2:-9}"
bin="$build/src/app/gravewick/gravewick"
[ -x "$bin" ] || { echo "bench/render/startup.sh: build $bin first" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
figures=()
for ((i = 0; i < runs; ++i)); do
  # A fresh data folder each run: no save, no settings, as on a new machine.
  line="$("$bin" --bench-startup --data-dir "$tmp/data$i" --server none 2>/dev/null)"
  echo "$line"
  figures+=("$(sed -n 's/.*first_frame_ms \([0-9.]*\).*/\1/p' <<<"$line")")
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{v[NR]=$1} END {printf "median first_frame_ms %.1f over %d runs\n", v[int((NR+1)/2)], NR}'
