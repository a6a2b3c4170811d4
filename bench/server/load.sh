#!/usr/bin/env bash
# Load benchmark of gravewick-server on loopback with wrk (run by hand, not in the suite):
# reports, readRankList and the leaderboard page's JSON API against PLAYERS players on today's board, on SQLite and on
# PostgreSQL + Redis (a durable cluster of its own: fsync=on, synchronous_commit=on), with nginx answering a fixed
# reply as this machine's HTTP ceiling and Redis's own ZREVRANK on the same board. Each row gives the CPU time per
# answered request of the server (and of PostgreSQL and Redis), the sturdier figure on a shared machine.
#   bench/server/load.sh [BUILD_DIR]      (default build/)
#   PLAYERS=1000000 DURATION=10s CONNECTIONS=256 SERVER_THREADS=8 WRK_THREADS=4 ONLY=sqlite|pg
#   SERVER_CPUS=10-14 WRK_CPUS=8-9 STORE_CPUS=11 (taskset lists: the server and nginx, wrk and redis-benchmark, and
#   PostgreSQL with Redis, on CPUs of their own)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
players="${PLAYERS:-1000000}"
duration="${DURATION:-10s}"
conns="${CONNECTIONS:-256}"
sthreads="${SERVER_THREADS:-8}"
wthreads="${WRK_THREADS:-4}"
only="${ONLY:-}"
# Without a list, a command runs wherever the whole script may.
on_server_cpus=(); [ -n "${SERVER_CPUS:-}" ] && on_server_cpus=(taskset -c "$SERVER_CPUS")
on_wrk_cpus=(); [ -n "${WRK_CPUS:-}" ] && on_wrk_cpus=(taskset -c "$WRK_CPUS")
on_store_cpus=(); [ -n "${STORE_CPUS:-}" ] && on_store_cpus=(taskset -c "$STORE_CPUS")
server="$build/src/app/gravewick-server/gravewick-server"
seed="$build/bench/server/gravewick-server-seed"
for tool in "$server" "$seed"; do [ -x "$tool" ] || { echo "build $tool first (cmake --build $build)" >&2; exit 1; }; done
command -v wrk >/dev/null || { echo "wrk missing (Debian package wrk)" >&2; exit 1; }
export GW_PLAYERS="$players"

tmp="$(mktemp -d /tmp/gw-load.XXXXXX)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -f "$tmp/svc/services.env" ] && "$root/tests/server/services.sh" stop "$tmp/svc" || true
  rm -rf "$tmp"
}
trap cleanup EXIT
# A free port, so a server of someone else's on a fixed one is never measured instead;
# taken again right before each start, since any outgoing connection of the machine
# may take a port of that range once it is free.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port="$(free_port)"
summary=()
# Processes whose CPU time is counted per request: "label pid pid..." each.
cpu_groups=()

# shellcheck source=bench/server/cpu.sh
. "$here/cpu.sh"
group_ticks() {  # -> one tick count per group; "tree PID" counts a process and its children
  local g
  for g in "${cpu_groups[@]}"; do
    # shellcheck disable=SC2086
    case "${g#* }" in
      tree\ *) tree_ticks "${g#* tree }" ;;
      *) ticks ${g#* } ;;
    esac
  done
}

run_wrk() {  # label script|path
  local label="$1" what="$2" out before after
  # A short unmeasured run first warms the caches of the store and the system.
  if [ -f "$what" ]; then
    "${on_wrk_cpus[@]}" wrk -t"$wthreads" -c"$conns" -d3s -s "$what" "http://127.0.0.1:$port" >/dev/null
  else
    "${on_wrk_cpus[@]}" wrk -t"$wthreads" -c"$conns" -d3s "http://127.0.0.1:$port$what" >/dev/null
  fi
  local load_at
  load_at="$(cut -d' ' -f1 /proc/loadavg)"
  read -ra before < <(group_ticks | paste -sd ' ')
  if [ -f "$what" ]; then
    out="$("${on_wrk_cpus[@]}" wrk -t"$wthreads" -c"$conns" -d"$duration" --latency -s "$what" "http://127.0.0.1:$port")"
  else
    out="$("${on_wrk_cpus[@]}" wrk -t"$wthreads" -c"$conns" -d"$duration" --latency "http://127.0.0.1:$port$what")"
  fi
  read -ra after < <(group_ticks | paste -sd ' ')
  echo "$out" | sed 's/^/    /'
  local rps p50 p90 p99 errors requests cpu="" i
  rps="$(echo "$out" | awk '/Requests\/sec/ {print $2}')"
  p50="$(echo "$out" | awk '$1 == "50%" {print $2}')"
  p90="$(echo "$out" | awk '$1 == "90%" {print $2}')"
  p99="$(echo "$out" | awk '$1 == "99%" {print $2}')"
  requests="$(echo "$out" | awk '/requests in/ {print $1}')"
  errors="$(echo "$out" | grep -E 'Non-2xx|Socket errors' | tr -s ' ' | paste -sd ';' || true)"
  for i in "${!cpu_groups[@]}"; do
    cpu+="$(awk -v t=$((after[i] - before[i])) -v n="$requests" -v hz="$(getconf CLK_TCK)" -v l="${cpu_groups[i]%% *}" \
      'BEGIN { printf "%s %.1f ", l, t * 1e6 / hz / (n > 0 ? n : 1) }')"
  done
  summary+=("$(printf '%-34s %12s req/s   p50 %-9s p90 %-9s p99 %-9s load %-6s CPU µs/req: %s%s' "$label" "$rps" "$p50" \
    "$p90" "$p99" "$load_at" "$cpu" "$errors")")
  last_rps="$rps" last_p99="$p99" last_errors="${errors:-none}"
}

start_server() {  # extra args...
  port="$(free_port)"
  "${on_server_cpus[@]}" "$server" --listen "127.0.0.1:$port" --threads "$sthreads" --access-log off --rate-ip 0 --rate-id 0 \
    --max-connections-per-address 0 "$@" \
    >"$tmp/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 600); do
    curl -fs "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$tmp/server.log" >&2
  exit 1
}
stop_server() {
  kill -TERM "$server_pid"
  wait "$server_pid" || true
  server_pid=""
}

run_reads() {  # label: readRankList at the given connections and at 64
  local saved="$conns"
  echo "== $1: readRankList"
  run_wrk "$1 readRankList" "$here/ranklist.lua"
  reads_rps="$last_rps" reads_p99="$last_p99" reads_errors="$last_errors"
  echo "== $1: readRankList, 64 connections"
  conns=64
  run_wrk "$1 readRankList (64 conns)" "$here/ranklist.lua"
  conns="$saved"
}

bench_store() {  # label db-args...
  local label="$1"
  shift
  echo "== $label: seeding $players players"
  "$seed" "$@" --players "$players" --names
  start_server "$@"
  cpu_groups=("server $server_pid" "${store_groups[@]}")
  echo "   server RSS after start: $(awk '/VmRSS/ {print $2, $3}' "/proc/$server_pid/status")"
  echo "== $label: reports"
  run_wrk "$label reports" "$here/reports.lua"
  echo "== $label: updateMoney"
  run_wrk "$label updateMoney" "$here/money.lua"
  echo "== $label: updateRank"
  run_wrk "$label updateRank" "$here/ranks.lua"
  run_reads "$label"
  local saved="$conns"
  echo "== $label: leaderboard page API"
  run_wrk "$label web API boards" "$here/boards.lua"
  conns=64
  run_wrk "$label web API boards (64 conns)" "$here/boards.lua"
  conns="$saved"
  echo "   server RSS after load: $(awk '/VmRSS/ {print $2, $3}' "/proc/$server_pid/status")"
  echo "   groups retried: $(grep -c 'retried' "$tmp/server.log" || true), not stored: $(grep -c 'not stored' "$tmp/server.log" || true)"
  stop_server
}

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
store_groups=()
if [ "$only" != "pg" ]; then
  bench_store "SQLite" --db "sqlite:$tmp/gravewick.db"
fi

if [ "$only" != "sqlite" ]; then
  echo "== a durable PostgreSQL cluster of its own (fsync=on, synchronous_commit=on, full_page_writes=on) and redis-server"
  GW_SERVICES_DURABLE=1 "${on_store_cpus[@]}" "$root/tests/server/services.sh" start "$tmp/svc"
  # shellcheck disable=SC1091
  . "$tmp/svc/services.env"
  postmaster="$(head -n 1 "$GW_TEST_TMP/pg/postmaster.pid")"
  redis_pid="$(cat "$GW_TEST_TMP/redis.pid")"
  store_groups=("redis $redis_pid")
  bench_store_pg() {
    local label="PostgreSQL+Redis"
    echo "== $label: seeding $players players"
    "$seed" --db "$GW_TEST_PG" --redis "$GW_TEST_REDIS" --players "$players" --names
    start_server --db "$GW_TEST_PG" --redis "$GW_TEST_REDIS" --pg-connections "${PG_CONNECTIONS:-8}"
    cpu_groups=("server $server_pid" "postgres tree $postmaster" "${store_groups[@]}")
    # What a read costs inside Redis, command by command (ZREVRANK alone below asks for
    # a member from the middle of the board, as a typical read does).
    redis-cli -p "${GW_TEST_REDIS##*:}" config resetstat >/dev/null
    run_reads "$label"
    summary+=("   redis per command during the reads (calls, µs each): $(redis-cli -p "${GW_TEST_REDIS##*:}" info commandstats |
      awk -F'[:,=]' '/^cmdstat_(zrank|hget|mget|evalsha)/ { printf "%s %s %s; ", substr($1, 9), $3, $7 }')")
    echo "== $label: updateRank"
    run_wrk "$label updateRank" "$here/ranks.lua"
    local ranks_rps="$last_rps" ranks_p99="$last_p99" ranks_errors="$last_errors"
    echo "== $label: updateMoney"
    run_wrk "$label updateMoney" "$here/money.lua"
    echo "== $label: reports"
    run_wrk "$label reports" "$here/reports.lua"
    echo "   groups retried: $(grep -c 'retried' "$tmp/server.log" || true), not stored: $(grep -c 'not stored' "$tmp/server.log" || true)"
    stop_server
    # Redis alone: the rank of a member of today's score board, the least a read asks of it.
    # The member sits in the middle: the first member's rank is found at the list's head,
    # cheaper than any typical player's.
    local day board member rps before after n=2000000
    day="$(date +%Y%m%d)"
    # (gw:board is where earlier servers kept the board.)
    board="gw:rank:$day:0"
    [ "$(redis-cli -p "${GW_TEST_REDIS##*:}" exists "$board")" = 1 ] || board="gw:board:$day:0"
    member="$(redis-cli -h 127.0.0.1 -p "${GW_TEST_REDIS##*:}" zrange "$board" $((players / 2)) $((players / 2)))"
    before="$(ticks "$redis_pid")"
    rps="$("${on_wrk_cpus[@]}" redis-benchmark -h 127.0.0.1 -p "${GW_TEST_REDIS##*:}" -c "$conns" -n "$n" --threads "$wthreads" -q \
      ZREVRANK "$board" "$member" | tr '\r' '\n' | sed -n 's/.*: \([0-9.]*\) requests per second.*/\1/p' | tail -1)"
    after="$(ticks "$redis_pid")"
    summary+=("$(printf '%-34s %12s req/s   (redis-benchmark -c %s --threads %s)   CPU µs/req: redis %s' \
      "redis-server ZREVRANK alone" "$rps" "$conns" "$wthreads" \
      "$(awk -v t=$((after - before)) -v n="$n" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t * 1e6 / hz / n }')")")
    summary+=("$(awk -v r="$reads_rps" -v z="$rps" -v p="$reads_p99" -v e="$reads_errors" -v u="$ranks_rps" -v q="$ranks_p99" \
      -v f="$ranks_errors" 'BEGIN { printf "   against the goals: readRankList %.2f× Redis'"'"'s own ZREVRANK (goal 1×), p99 %s (goal 5 ms), non-2xx %s; durable updateRank %.0f req/s (goal 30000), p99 %s, non-2xx %s", r / (z > 0 ? z : 1), p, e, u, q, f }')")
  }
  bench_store_pg
  store_groups=()
fi

if command -v nginx >/dev/null; then
  mkdir -p "$tmp/nginx"
  port="$(free_port)"
  sed -e "s/18475/$port/" -e "s/worker_processes [0-9]*/worker_processes $sthreads/" "$here/nginx.conf" >"$tmp/nginx/nginx.conf"
  "${on_server_cpus[@]}" nginx -c "$tmp/nginx/nginx.conf" -p "$tmp/nginx" &
  server_pid=$!
  sleep 0.5
  cpu_groups=("nginx tree $server_pid")
  echo "== nginx fixed reply"
  run_wrk "nginx fixed reply (ceiling)" "$here/reports.lua"
  kill -QUIT "$server_pid"
  wait "$server_pid" || true
  server_pid=""
fi

echo
echo "players $players, wrk -t$wthreads -c$conns -d$duration, server --threads $sthreads, $(nproc) cores, load $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
printf '%s\n' "${summary[@]}"
