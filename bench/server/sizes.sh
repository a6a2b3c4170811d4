#!/usr/bin/env bash
# How the SQLite server's cost grows with the board (run by hand, not in the suite):
# for each board size, a file seeded in bulk, the server's start-up time and resident
# memory, then readRankList with wrk beside nginx answering a fixed reply on the same
# cores, with the CPU each spends per request (the sturdier figure on a shared machine).
#   bench/server/sizes.sh [BUILD_DIR]      (default build/)
#   SIZES="10000 100000 1000000 10000000" DURATION=10s CONNECTIONS=256
#   SERVER_CPUS=0-4 WRK_CPUS=5-6 (taskset lists; the server gets one thread per CPU)
#   SEED_DIR=DIR keeps the seeded files (gw-PLAYERS.db) there and reuses them; the
#   reads change nothing in them (10M players take minutes to seed and 2.6 GB)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
sizes="${SIZES:-10000 100000 1000000 10000000}"
duration="${DURATION:-10s}"
conns="${CONNECTIONS:-256}"
server_cpus="${SERVER_CPUS:-0-4}"
wrk_cpus="${WRK_CPUS:-5-6}"
server="$build/src/app/gravewick-server/gravewick-server"
seed="$build/bench/server/gravewick-server-seed"
for tool in "$server" "$seed"; do [ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }; done
for tool in wrk nginx taskset; do command -v $tool >/dev/null || { echo "$tool missing (Debian package $tool)" >&2; exit 1; }; done
count_cpus() { taskset -c "$1" nproc; }
threads="$(count_cpus "$server_cpus")"
wrk_threads="$(count_cpus "$wrk_cpus")"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/gw-sizes.XXXXXX")"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
port=18476
ticks="$(getconf CLK_TCK)"

cpu_ticks() {  # pids... -> user+system ticks of them all
  local total=0 p
  for p in "$@"; do total=$((total + $(awk '{print $14 + $15}' "/proc/$p/stat"))); done
  echo "$total"
}

# wrk against the given pids; prints "req/s p99 cpu_us_per_request"
measure() {  # script players pids...
  local script="$1" players="$2"
  shift 2
  GW_PLAYERS="$players" taskset -c "$wrk_cpus" wrk -t"$wrk_threads" -c"$conns" -d3s -s "$script" \
    "http://127.0.0.1:$port" >/dev/null
  local before after out
  before="$(cpu_ticks "$@")"
  out="$(GW_PLAYERS="$players" taskset -c "$wrk_cpus" wrk -t"$wrk_threads" -c"$conns" -d"$duration" --latency \
    -s "$script" "http://127.0.0.1:$port")"
  after="$(cpu_ticks "$@")"
  local requests rps p99 errors
  requests="$(echo "$out" | awk '/requests in/ {print $1}')"
  rps="$(echo "$out" | awk '/Requests\/sec/ {print $2}')"
  p99="$(echo "$out" | awk '$1 == "99%" {print $2}')"
  errors="$(echo "$out" | awk '/Non-2xx|Socket errors/' | tr -s ' ' | paste -sd ';')"
  echo "$rps $p99 $(awk -v t=$((after - before)) -v hz="$ticks" -v n="$requests" 'BEGIN {printf "%.1f", t / hz * 1e6 / n}') $errors"
}

mkdir -p "$tmp/nginx"
sed -e "s/18475/$port/" -e "s/^worker_processes .*/worker_processes $threads;/" "$here/nginx.conf" >"$tmp/nginx/nginx.conf"
rows=()
echo "server CPUs $server_cpus ($threads threads), wrk CPUs $wrk_cpus, wrk -c$conns -d$duration, $(nproc) cores"
for players in $sizes; do
  db="$tmp/gw.db"
  [ -n "${SEED_DIR:-}" ] && db="$SEED_DIR/gw-$players.db"
  if [ ! -f "$db" ]; then
    echo "== $players players: seeding"
    "$seed" --db "sqlite:$db" --players "$players" --direct
  fi
  load_start="$(cut -d' ' -f1 /proc/loadavg)"
  t0="$(date +%s%N)"
  taskset -c "$server_cpus" "$server" --listen "127.0.0.1:$port" --threads "$threads" --access-log off \
    --rate-ip 0 --rate-id 0 --max-connections-per-address 0 --db "sqlite:$db" >"$tmp/server.log" 2>&1 &
  pid=$!
  until curl -fs "http://127.0.0.1:$port/healthz" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { cat "$tmp/server.log" >&2; exit 1; }
    sleep 0.01
  done
  start_s="$(awk -v a="$t0" -v b="$(date +%s%N)" 'BEGIN {printf "%.2f", (b - a) / 1e9}')"
  rss="$(awk '/VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status")"
  read -r rps p99 cpu errors < <(measure "$here/ranklist.lua" "$players" "$pid")
  rss_after="$(awk '/VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status")"
  kill -TERM "$pid"; wait "$pid" || true; pid=""
  [ -z "${SEED_DIR:-}" ] && rm -f "$db"*
  # nginx on the same cores, right after, as the ceiling at this moment.
  taskset -c "$server_cpus" nginx -c "$tmp/nginx/nginx.conf" -p "$tmp/nginx" &
  pid=$!
  sleep 0.5
  read -r nrps np99 ncpu nerrors < <(measure "$here/ranklist.lua" "$players" "$pid" $(pgrep -P "$pid"))
  kill -QUIT "$pid"; wait "$pid" || true; pid=""
  rows+=("$(printf '%9s  start %5s s  RSS %5s MB (%5s after)  readRankList %9s req/s p99 %-8s %6s us CPU/req %s | nginx %9s req/s p99 %-8s %5s us CPU/req | load %s-%s' \
    "$players" "$start_s" "$rss" "$rss_after" "$rps" "$p99" "$cpu" "${errors:-}" "$nrps" "$np99" "$ncpu" "$load_start" "$(cut -d' ' -f1 /proc/loadavg)")")
  echo "${rows[-1]}"
done
echo
echo "players    start-up, resident memory, readRankList (SQLite) beside nginx's fixed reply; load = 1-min load average before-after"
printf '%s\n' "${rows[@]}"
