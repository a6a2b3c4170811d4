#!/usr/bin/env bash
# Scale-out of gravewick-server on one PostgreSQL and one Redis (run by hand, not in
# the suite): its own durable PostgreSQL cluster (fsync=on, synchronous_commit=on)
# and a redis-server, PLAYERS players seeded on today's board, then for each count in
# INSTANCES that many servers, each driven by its own wrk at the same time: readRankList,
# then updateRank; the summed rate, each one's p99 and non-2xx, and whether every
# instance shows the same board. Redis's own ZREVRANK on the same board, and nginx's
# fixed reply, are measured in the same run for comparison. Each row gives the CPU time per answered request of the
# servers, of PostgreSQL and of Redis (user + system over the run), the sturdier figure on a shared machine, and the
# load average when it ended.
#   bench/server/scaleout.sh [BUILD_DIR]
#   PLAYERS=1000000 INSTANCES="1 2 4" DURATION=10s CONNECTIONS=128 SERVER_THREADS=4 PG_CONNECTIONS=8
#   SERVER_CPUS=0-7 WRK_CPUS=8-11 STORE_CPUS=12-14 (taskset lists for the servers, the wrk runs and redis-benchmark,
#   and PostgreSQL with Redis; unset: anywhere)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
players="${PLAYERS:-1000000}"
instances="${INSTANCES:-1 2 4}"
duration="${DURATION:-10s}"
conns="${CONNECTIONS:-128}"
sthreads="${SERVER_THREADS:-4}"
pgconns="${PG_CONNECTIONS:-8}"
on_server_cpus=(); [ -n "${SERVER_CPUS:-}" ] && on_server_cpus=(taskset -c "$SERVER_CPUS")
on_wrk_cpus=(); [ -n "${WRK_CPUS:-}" ] && on_wrk_cpus=(taskset -c "$WRK_CPUS")
on_store_cpus=(); [ -n "${STORE_CPUS:-}" ] && on_store_cpus=(taskset -c "$STORE_CPUS")
server="$build/src/app/gravewick-server/gravewick-server"
seed="$build/bench/server/gravewick-server-seed"
for tool in "$server" "$seed"; do [ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }; done
for tool in wrk redis-benchmark curl; do command -v $tool >/dev/null || { echo "$tool missing" >&2; exit 1; }; done
export GW_PLAYERS="$players"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/gw-scaleout.XXXXXX")"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -f "$tmp/svc/services.env" ] && "$root/tests/server/services.sh" stop "$tmp/svc" || true
  rm -rf "$tmp"
}
trap cleanup EXIT
base=18480

echo "== a durable PostgreSQL cluster of its own (fsync=on, synchronous_commit=on, full_page_writes=on) and redis-server"
GW_SERVICES_DURABLE=1 "${on_store_cpus[@]}" "$root/tests/server/services.sh" start "$tmp/svc"
# shellcheck disable=SC1091
. "$tmp/svc/services.env"
echo "== seeding $players players"
"$seed" --db "$GW_TEST_PG" --redis "$GW_TEST_REDIS" --players "$players" --names
redis_port="${GW_TEST_REDIS##*:}"
summary=()

# shellcheck source=bench/server/cpu.sh
. "$here/cpu.sh"
postmaster="$(head -n 1 "$GW_TEST_TMP/pg/postmaster.pid")"
redis_pid="$(cat "$GW_TEST_TMP/redis.pid")"

# Runs one wrk per instance at once; prints "sum_rps worst_p99_ms non2xx cpu_summary".
drive() {  # count script
  local n="$1" script="$2" i wrks=() s0 p0 r0 s1 p1 r1
  s0="$(ticks "${pids[@]}")"
  p0="$(tree_ticks "$postmaster")"
  r0="$(ticks "$redis_pid")"
  for ((i = 0; i < n; i++)); do
    "${on_wrk_cpus[@]}" wrk -t2 -c"$conns" -d"$duration" --latency -s "$script" "http://127.0.0.1:$((base + i))" >"$tmp/wrk.$i" &
    wrks+=($!)
  done
  wait "${wrks[@]}"
  s1="$(ticks "${pids[@]}")"
  p1="$(tree_ticks "$postmaster")"
  r1="$(ticks "$redis_pid")"
  for ((i = 0; i < n; i++)); do cat "$tmp/wrk.$i"; done |
    awk -v s=$((s1 - s0)) -v p=$((p1 - p0)) -v r=$((r1 - r0)) -v hz="$(getconf CLK_TCK)" '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    /Requests\/sec/ { sum += $2 }
    /requests in/ { total += $1 }
    $1 == "99%" { v = ms($2); if (v > worst) worst = v }
    /Non-2xx/ { bad += $4 }
    END { if (total == 0) total = 1
          printf "%.0f %.2f %d CPU_us/req:_servers_%.1f_postgres_%.1f_redis_%.1f\n", sum, worst, bad,
                 s * 1e6 / hz / total, p * 1e6 / hz / total, r * 1e6 / hz / total }'
}

for n in $instances; do
  pids=()
  for ((i = 0; i < n; i++)); do
    "${on_server_cpus[@]}" "$server" --listen "127.0.0.1:$((base + i))" --threads "$sthreads" --access-log off --rate-ip 0 --rate-id 0 \
      --max-connections-per-address 0 \
      --db "$GW_TEST_PG" --redis "$GW_TEST_REDIS" --pg-connections "$pgconns" >"$tmp/server.$i.log" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < n; i++)); do
    until curl -fs "http://127.0.0.1:$((base + i))/healthz" >/dev/null 2>&1; do
      kill -0 "${pids[i]}" 2>/dev/null || { cat "$tmp/server.$i.log" >&2; exit 1; }
      sleep 0.1
    done
  done
  redis-cli -p "$redis_port" config resetstat >/dev/null
  read -r rps p99 bad cpu < <(drive "$n" "$here/ranklist.lua")
  summary+=("$n instance(s)  redis per command during the reads (calls, µs each): $(redis-cli -p "$redis_port" info commandstats |
    awk -F'[:,=]' '/^cmdstat_(zrank|hget|mget|evalsha)/ { printf "%s %s %s; ", substr($1, 9), $3, $7 }')")
  [ -n "${one_rps:-}" ] || one_rps="$rps"
  summary+=("$(printf '%d instance(s)  readRankList %10.0f req/s (%.2f× the first count; goal 1.8× at 2, 3.2× at 4)  worst p99 %7.2f ms  non-2xx %s  %s  load %s' \
    "$n" "$rps" "$(awk -v a="$rps" -v b="$one_rps" 'BEGIN { print a / (b > 0 ? b : 1) }')" "$p99" "$bad" "${cpu//_/ }" \
    "$(cut -d' ' -f1 /proc/loadavg)")")
  read -r rps p99 bad cpu < <(drive "$n" "$here/ranks.lua")
  summary+=("$(printf '%d instance(s)  updateRank   %10.0f req/s  worst p99 %7.2f ms  non-2xx %s  %s  load %s' "$n" "$rps" \
    "$p99" "$bad" "${cpu//_/ }" "$(cut -d' ' -f1 /proc/loadavg)")")
  same="yes"
  first="$(curl -fs "http://127.0.0.1:$base/gravewick/readRankList.php?id=p1&option=0")"
  for ((i = 1; i < n; i++)); do
    [ "$(curl -fs "http://127.0.0.1:$((base + i))/gravewick/readRankList.php?id=p1&option=0")" = "$first" ] || same="no"
  done
  summary+=("$n instance(s)  every instance shows the same board: $same")
  echo "${summary[-4]}"; echo "${summary[-3]}"; echo "${summary[-2]}"; echo "${summary[-1]}"
  for p in "${pids[@]}"; do kill -TERM "$p"; wait "$p" || true; done
  pids=()
done

# Redis alone: the rank of a member of today's score board, as the read needs it (one from
# the middle: the first member's rank is found at the list's head, cheaper than a typical one).
day="$(date +%Y%m%d)"
board="gw:rank:$day:0"  # gw:board with earlier servers
[ "$(redis-cli -p "$redis_port" exists "$board")" = 1 ] || board="gw:board:$day:0"
member="$(redis-cli -p "$redis_port" zrange "$board" $((players / 2)) $((players / 2)))"
zrank="$("${on_wrk_cpus[@]}" redis-benchmark -p "$redis_port" -c 128 -n 1000000 -q ZREVRANK "$board" "$member" | tr '\r' '\n' |
  sed -n 's/.*: \([0-9.]*\) requests per second.*/\1/p' | tail -1)"
summary+=("redis-server ZREVRANK alone: $zrank req/s")

echo
echo "players $players, wrk -t2 -c$conns -d$duration per instance, --threads $sthreads --pg-connections $pgconns,"
echo "PostgreSQL durable (fsync=on, synchronous_commit=on), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${summary[@]}"
