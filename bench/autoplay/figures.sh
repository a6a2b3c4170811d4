#!/usr/bin/env bash
# The bot's figures by hand: story days by day and by night for several seeds, day 1 over
# ten seeds, and infinity survival. Each line is one game: outcome, stars, time, kills.
#   bench/autoplay/figures.sh [build-dir] [seeds] [extra gravewick-sim options...]
# e.g. bench/autoplay/figures.sh build 5 --no-grenade-button
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build}"
seeds="${2:-4}"
shift $(( $# > 2 ? 2 : $# )) || true
sim="$build/src/app/gravewick-sim/gravewick-sim"
export GW_ASSETS="${GW_ASSETS:-$here/assets}"

row() {  # label, then gravewick-sim options
  local label="$1"; shift
  printf '%-14s' "$label"
  for seed in $(seq 1 "$seeds"); do
    "$sim" --autoplay "$@" --seed "$seed" 2>/dev/null | python3 -c '
import json, sys
j = json.load(sys.stdin)
print(" | %-7s %d* %4.0fs %3dk" % (j["outcome"], j["stars"], j["time"], j["kills"]), end="")'
  done
  echo
}

echo "story (outcome, stars, seconds, kills) for seeds 1..$seeds $*"
for day in 1 5 10 15 20 25; do
  row "day $day" --mode story --day "$day" "$@"
  row "night $day" --mode story --day "$day" --night "$@"
done
echo
echo "day 1 over ten seeds:"
seeds=10 row "day 1" --mode story --day 1 "$@"
echo
echo "infinity, given up after 300 s:"
row "infinity" --mode infinity --max-seconds 300 "$@"
