#!/usr/bin/env bash
# Starts (or stops) a throw-away PostgreSQL cluster and a redis-server on free
# loopback ports for the server tests, and writes where they listen to
# STATE_DIR/services.env.
#   services.sh start STATE_DIR
#   services.sh stop STATE_DIR
set -euo pipefail
action="$1"
state="$2"
# The suite may run under a time-shifting preload (faketime) to check it on chosen
# dates; PostgreSQL does not start under it. The store servers keep the machine's
# clock: the service under test takes every date from its own clock, never theirs.
case "${LD_PRELOAD:-}" in *faketime*) unset LD_PRELOAD FAKETIME FAKETIME_SHARED ;; esac
pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"

# PostgreSQL refuses to run as root: as root the cluster belongs to "postgres".
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Below the kernel's ephemeral range, so client sockets of parallel tests cannot take it.
free_port() {
  local port low
  low="$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)"
  [ "$low" -gt 11000 ] || low=60000
  for _ in $(seq 1 50); do
    port=$(( 10000 + RANDOM % (low - 10000) ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "no free port found" >&2
  return 1
}

stop() {
  [ -f "$state/services.env" ] || return 0
  # shellcheck disable=SC1091
  . "$state/services.env"
  if [ -n "${GW_TEST_TMP:-}" ] && [ -d "$GW_TEST_TMP/pg" ]; then
    as_pg "$pgbin/pg_ctl" -D "$GW_TEST_TMP/pg" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  if [ -n "${GW_TEST_TMP:-}" ] && [ -f "$GW_TEST_TMP/redis.pid" ]; then
    kill "$(cat "$GW_TEST_TMP/redis.pid")" 2>/dev/null || true
  fi
  case "${GW_TEST_TMP:-}" in /tmp/gw-services.*) rm -rf "$GW_TEST_TMP" ;; esac
  rm -f "$state/services.env"
}

case "$action" in
  start)
    stop  # leftovers of an interrupted run
    [ -n "$pgbin" ] || { echo "PostgreSQL server binaries not found (Debian package postgresql)" >&2; exit 1; }
    command -v redis-server >/dev/null || { echo "redis-server not found (Debian package redis-server)" >&2; exit 1; }
    mkdir -p "$state"
    tmp="$(mktemp -d /tmp/gw-services.XXXXXX)"
    chmod 755 "$tmp"
    mkdir -p "$tmp/pg" "$tmp/sock"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$tmp/pg" "$tmp/sock"; fi
    as_pg "$pgbin/initdb" -D "$tmp/pg" -U gravewick --auth=trust -E UTF8 --no-locale >"$tmp/initdb.log" 2>&1 ||
      { cat "$tmp/initdb.log" >&2; exit 1; }
    # A port can still be taken between the probe and the start: try a few.
    started=""
    for _ in 1 2 3 4 5; do
      pgport="$(free_port)"
      # fsync off: the tests kill server processes, never this cluster, so it needs no disk
      # flushes. GW_SERVICES_DURABLE=1 (the load benchmark) keeps every commit on disk.
      durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
      [ "${GW_SERVICES_DURABLE:-}" = 1 ] && durability="-c fsync=on -c synchronous_commit=on -c full_page_writes=on"
      if as_pg "$pgbin/pg_ctl" -D "$tmp/pg" -l "$tmp/pg/server.log" -w -t 60 \
        -o "-p $pgport -k $tmp/sock -c listen_addresses=127.0.0.1 $durability" \
        start >/dev/null; then
        started=1
        break
      fi
    done
    [ -n "$started" ] || { cat "$tmp/pg/server.log" >&2; exit 1; }
    as_pg "$pgbin/createdb" -h 127.0.0.1 -p "$pgport" -U gravewick gravewick
    started=""
    for _ in 1 2 3 4 5; do
      redisport="$(free_port)"
      rm -f "$tmp/redis.log"
      redis-server --port "$redisport" --bind 127.0.0.1 --save '' --appendonly no --daemonize yes \
        --pidfile "$tmp/redis.pid" --dir "$tmp" --logfile "$tmp/redis.log"
      for _ in $(seq 1 100); do
        if grep -q "Ready to accept connections" "$tmp/redis.log" 2>/dev/null; then started=1; break; fi
        if grep -q "Could not create server TCP listening socket" "$tmp/redis.log" 2>/dev/null; then break; fi
        sleep 0.05
      done
      [ -n "$started" ] && break
    done
    [ -n "$started" ] || { cat "$tmp/redis.log" >&2; exit 1; }
    {
      echo "GW_TEST_TMP=$tmp"
      echo "GW_TEST_PG=postgresql://gravewick@127.0.0.1:$pgport/gravewick"
      echo "GW_TEST_REDIS=redis://127.0.0.1:$redisport"
    } >"$state/services.env"
    ;;
  stop) stop ;;
  *) echo "usage: services.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
