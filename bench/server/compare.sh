#!/usr/bin/env bash
# Two or more builds of gravewick-server on the same PostgreSQL + Redis store, in turns
# (run by hand, not in the suite): on a machine whose load changes by the minute, only figures
# taken side by side compare. One durable cluster (fsync=on, synchronous_commit=on) and
# one redis-server, PLAYERS players seeded once; then ROUNDS times, each build in turn:
# readRankList and updateRank with wrk, each row with the CPU time per answered request
# of the server, of PostgreSQL and of Redis, Redis's own time per command during the
# reads, and the load average; then Redis's own ZREVRANK of a member in the middle of
# the score board, the rate a read is measured against.
# STORE=sqlite instead seeds one SQLite file per build, with that build's own seeder
# (the same players and results; the file laid out as that build makes new ones), and
# gives each run a fresh copy of it:
# updateMoney, updateRank and readRankList per build, then nginx's fixed reply on the
# same CPUs with as many workers, each row with the server's CPU per request;
# ACCESS_LOG=FILE writes the SQLite runs' access log there meanwhile.
#   bench/server/compare.sh BUILD_A BUILD_B [BUILD_C...]
#   PLAYERS=1000000 ROUNDS=2 DURATION=8s CONNECTIONS=256 SERVER_THREADS=5 PG_CONNECTIONS=8
#   SERVER_CPUS=5-9 WRK_CPUS=10-11 WRK_THREADS=2 STORE_CPUS=12-14 STORE=pg|sqlite
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
[ $# -ge 2 ] || { echo "usage: $0 BUILD_A BUILD_B [BUILD_C...]" >&2; exit 2; }
builds=()
for b in "$@"; do builds+=("$(cd "$b" && pwd)"); done
players="${PLAYERS:-1000000}"
rounds="${ROUNDS:-2}"
duration="${DURATION:-8s}"
conns="${CONNECTIONS:-256}"
sthreads="${SERVER_THREADS:-5}"
pgconns="${PG_CONNECTIONS:-8}"
server_cpus="${SERVER_CPUS:-5-9}"
wrk_cpus="${WRK_CPUS:-10-11}"
store_cpus="${STORE_CPUS:-12-14}"
wthreads="${WRK_THREADS:-2}"
store="${STORE:-pg}"
access_log="${ACCESS_LOG:-off}"  # with STORE=sqlite: off, or a file the access log goes to
for b in "${builds[@]}"; do
  [ -x "$b/src/app/gravewick-server/gravewick-server" ] || { echo "no server in $b" >&2; exit 1; }
done
export GW_PLAYERS="$players"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/gw-compare.XXXXXX")"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [ -f "$tmp/svc/services.env" ]; then "$root/tests/server/services.sh" stop "$tmp/svc" || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
# Taken again before each start: any outgoing connection may take a port once it is free.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# shellcheck source=bench/server/cpu.sh
. "$here/cpu.sh"

if [ "$store" = sqlite ]; then
  start_sqlite() {  # build index
    rm -f "$tmp"/run.db*
    cp "$tmp/seeded-$2.db" "$tmp/run.db"
    # On the disk before the server starts: its first flush would write the whole copy.
    sync "$tmp/run.db"
    port="$(free_port)"
    taskset -c "$server_cpus" "$1/src/app/gravewick-server/gravewick-server" --listen "127.0.0.1:$port" \
      --threads "$sthreads" --access-log "$access_log" --rate-ip 0 --rate-id 0 --max-connections-per-address 0 \
      --db "sqlite:$tmp/run.db" >"$tmp/server.log" 2>&1 &
    server_pid=$!
    until curl -fs "http://127.0.0.1:$port/healthz" >/dev/null 2>&1; do
      kill -0 "$server_pid" 2>/dev/null || { cat "$tmp/server.log" >&2; exit 1; }
      sleep 0.1
    done
  }
  measure_one() {  # label script pid-for-tree
    local out t0 t1 n
    taskset -c "$wrk_cpus" wrk -t"$wthreads" -c"$conns" -d3s -s "$2" "http://127.0.0.1:$port" >/dev/null
    local load_at
    load_at="$(cut -d' ' -f1 /proc/loadavg)"
    t0="$(tree_ticks "$3")"
    out="$(taskset -c "$wrk_cpus" wrk -t"$wthreads" -c"$conns" -d"$duration" --latency -s "$2" "http://127.0.0.1:$port")"
    t1="$(tree_ticks "$3")"
    n="$(echo "$out" | awk '/requests in/ {print $1}')"
    printf '%-40s %9s req/s  p50 %-8s p90 %-8s p99 %-8s CPU %s µs/req  load %s %s\n' "$1" \
      "$(echo "$out" | awk '/Requests\/sec/ {print $2}')" "$(echo "$out" | awk '$1 == "50%" {print $2}')" \
      "$(echo "$out" | awk '$1 == "90%" {print $2}')" "$(echo "$out" | awk '$1 == "99%" {print $2}')" \
      "$(awk -v t=$((t1 - t0)) -v n="$n" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t * 1e6 / hz / n }')" \
      "$load_at" "$(echo "$out" | grep -E 'Non-2xx|Socket errors' | tr -s ' ' | paste -sd ';' || true)"
  }
  for i in "${!builds[@]}"; do
    echo "== seeding $players players into a SQLite file of $(basename "${builds[i]}")"
    taskset -c "$server_cpus" "${builds[i]}/bench/server/gravewick-server-seed" --db "sqlite:$tmp/seeded-$i.db" \
      --players "$players" --direct | tail -n 1
  done
  mkdir -p "$tmp/nginx"
  for ((r = 1; r <= rounds; r++)); do
    for i in "${!builds[@]}"; do
      label="$(basename "${builds[i]}")"
      for script in money ranks ranklist; do
        start_sqlite "${builds[i]}" "$i"
        measure_one "round $r $label $script" "$here/$script.lua" "$server_pid"
        kill -TERM "$server_pid"
        wait "$server_pid" || true
        server_pid=""
      done
    done
    port="$(free_port)"
    sed -e "s/18475/$port/" -e "s/worker_processes [0-9]*/worker_processes $sthreads/" "$here/nginx.conf" >"$tmp/nginx/nginx.conf"
    taskset -c "$server_cpus" nginx -c "$tmp/nginx/nginx.conf" -p "$tmp/nginx" &
    server_pid=$!
    sleep 0.5
    measure_one "round $r nginx fixed reply" "$here/reports.lua" "$server_pid"
    kill -QUIT "$server_pid"
    wait "$server_pid" || true
    server_pid=""
  done
  echo "players $players, wrk -t$wthreads -c$conns -d$duration on CPUs $wrk_cpus, server --threads $sthreads and nginx on CPUs $server_cpus, $(nproc) cores"
  exit 0
fi

echo "== a durable PostgreSQL cluster of its own (fsync=on, synchronous_commit=on, full_page_writes=on) and redis-server on CPUs $store_cpus"
GW_SERVICES_DURABLE=1 taskset -c "$store_cpus" "$root/tests/server/services.sh" start "$tmp/svc"
# shellcheck disable=SC1091
. "$tmp/svc/services.env"
echo "== seeding $players players"
taskset -c "$server_cpus" "${builds[0]}/bench/server/gravewick-server-seed" --db "$GW_TEST_PG" --redis "$GW_TEST_REDIS" \
  --players "$players" --names | tail -n 1
postmaster="$(head -n 1 "$GW_TEST_TMP/pg/postmaster.pid")"
redis_pid="$(cat "$GW_TEST_TMP/redis.pid")"
redis_port="${GW_TEST_REDIS##*:}"

measure() {  # label script
  local out s0 p0 r0 s1 p1 r1 n
  taskset -c "$wrk_cpus" wrk -t"$wthreads" -c"$conns" -d3s -s "$2" "http://127.0.0.1:$port" >/dev/null
  redis-cli -p "$redis_port" config resetstat >/dev/null
  s0="$(ticks "$server_pid")"; p0="$(tree_ticks "$postmaster")"; r0="$(ticks "$redis_pid")"
  out="$(taskset -c "$wrk_cpus" wrk -t"$wthreads" -c"$conns" -d"$duration" --latency -s "$2" "http://127.0.0.1:$port")"
  s1="$(ticks "$server_pid")"; p1="$(tree_ticks "$postmaster")"; r1="$(ticks "$redis_pid")"
  n="$(echo "$out" | awk '/requests in/ {print $1}')"
  printf '%-44s %9s req/s  p99 %-9s CPU µs/req: server %s postgres %s redis %s  %s load %s\n' "$1" \
    "$(echo "$out" | awk '/Requests\/sec/ {print $2}')" "$(echo "$out" | awk '$1 == "99%" {print $2}')" \
    "$(awk -v t=$((s1 - s0)) -v n="$n" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t * 1e6 / hz / n }')" \
    "$(awk -v t=$((p1 - p0)) -v n="$n" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t * 1e6 / hz / n }')" \
    "$(awk -v t=$((r1 - r0)) -v n="$n" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t * 1e6 / hz / n }')" \
    "$(echo "$out" | grep -E 'Non-2xx|Socket errors' | tr -s ' ' | paste -sd ';' || true)" "$(cut -d' ' -f1 /proc/loadavg)"
  echo "      redis per command (calls, µs each): $(redis-cli -p "$redis_port" info commandstats |
    awk -F'[:,=]' '/^cmdstat_/ && $3 > 1000 { printf "%s %s %s; ", substr($1, 9), $3, $7 }')"
}

for ((r = 1; r <= rounds; r++)); do
  for i in "${!builds[@]}"; do
    label="$(basename "${builds[i]}")"
    port="$(free_port)"
    taskset -c "$server_cpus" "${builds[i]}/src/app/gravewick-server/gravewick-server" --listen "127.0.0.1:$port" \
      --threads "$sthreads" --access-log off --rate-ip 0 --rate-id 0 --max-connections-per-address 0 \
      --db "$GW_TEST_PG" --redis "$GW_TEST_REDIS" --pg-connections "$pgconns" >"$tmp/server.log" 2>&1 &
    server_pid=$!
    until curl -fs "http://127.0.0.1:$port/healthz" >/dev/null 2>&1; do
      kill -0 "$server_pid" 2>/dev/null || { cat "$tmp/server.log" >&2; exit 1; }
      sleep 0.1
    done
    measure "round $r $label readRankList" "$here/ranklist.lua"
    measure "round $r $label updateRank" "$here/ranks.lua"
    kill -TERM "$server_pid"
    wait "$server_pid" || true
    server_pid=""
  done
  board="gw:rank:$(date +%Y%m%d):0"  # gw:board with earlier servers
  [ "$(redis-cli -p "$redis_port" exists "$board")" = 1 ] || board="gw:board:$(date +%Y%m%d):0"
  member="$(redis-cli -p "$redis_port" zrange "$board" $((players / 2)) $((players / 2)))"
  r0="$(ticks "$redis_pid")"
  zrank="$(taskset -c "$wrk_cpus" redis-benchmark -p "$redis_port" -c "$conns" -n 1000000 --threads 2 -q ZREVRANK "$board" \
    "$member" | tr '\r' '\n' | sed -n 's/.*: \([0-9.]*\) requests per second.*/\1/p' | tail -1)"
  r1="$(ticks "$redis_pid")"
  printf 'round %d redis-server ZREVRANK alone %9s req/s  CPU µs/req: redis %s  load %s\n' "$r" "$zrank" \
    "$(awk -v t=$((r1 - r0)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t * 1e6 / hz / 1000000 }')" \
    "$(cut -d' ' -f1 /proc/loadavg)"
done
echo "players $players, wrk -t2 -c$conns -d$duration on CPUs $wrk_cpus, server --threads $sthreads on CPUs $server_cpus, $(nproc) cores"
