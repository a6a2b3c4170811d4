#!/usr/bin/env bash
# Installs the build into a scratch prefix (DESTDIR), moves the tree elsewhere, and
# runs the installed gravewick-sim and gravewick-server from there with the source
# and build trees hidden (an empty tmpfs over each, in a mount namespace of its own
# where that is allowed), so nothing can be read from them.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
work="$(mktemp -d /tmp/gw-install-test.XXXXXX)"
server_pid=
cleanup() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then kill -TERM "$server_pid"; wait "$server_pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/gravewick >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
prefix="$work/moved/gravewick"
mkdir -p "$work/moved"
mv "$work/stage/opt/gravewick" "$prefix"
conf="$(find "$work/stage" -name gravewick-server.toml | head -1)"

# The layout.
for f in bin/gravewick-sim bin/gravewick-save bin/gravewick-server share/gravewick/data/weapon_data.xml \
         share/gravewick/settings.toml share/applications/org.gravewick.Gravewick.desktop \
         share/metainfo/org.gravewick.Gravewick.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.gravewick.Gravewick.svg lib/systemd/system/gravewick-server.service \
         share/man/man6/gravewick-sim.6.gz share/man/man1/gravewick-save.1.gz share/man/man8/gravewick-server.8.gz \
         share/doc/gravewick/copyright share/doc/gravewick-server/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/org.gravewick.Gravewick.png" ] || fail "no ${size}px icon"
done
[ -n "$conf" ] || fail "no example configuration installed"
if [ -e "$build/src/app/gravewick/gravewick" ]; then
  [ -x "$prefix/bin/gravewick" ] && [ -e "$prefix/share/man/man6/gravewick.6.gz" ] || fail "the desktop game is missing"
fi
[ ! -e "$prefix/share/gravewick/README.md" ] && [ ! -e "$prefix/share/gravewick/scenes/tools" ] ||
  fail "development files installed"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.gravewick.Gravewick.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "AppStream metadata"; }
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.gravewick.Gravewick.desktop" || fail "desktop entry"
fi
grep -q "^ExecStart=/.*/gravewick-server --config /.*/gravewick-server.toml$" \
  "$prefix/lib/systemd/system/gravewick-server.service" || fail "unit's ExecStart"

# The programs, run where they cannot see the trees they were built from.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
cat >"$work/run.sh" <<RUN
set -euo pipefail
cd "$work"
[ ! -e "$src/CMakeLists.txt" ] || echo "note: the source tree is visible" >&2
"$prefix/bin/gravewick-sim" --autoplay --mode story --day 1 --seed 3 >"$work/autoplay.json" 2>"$work/autoplay.log"
"$prefix/bin/gravewick-save" check-data "$prefix/share/gravewick/data" >"$work/check.log" 2>&1
"$prefix/bin/gravewick-server" --config "$conf" --listen 127.0.0.1:$port --db "sqlite:$work/g.db" \
  --access-log off --test-clock "$work/clock" >"$work/server.log" 2>&1 &
pid=\$!
for _ in \$(seq 100); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.1; done
curl -sf "http://127.0.0.1:$port/" >"$work/page.html"
curl -sf "http://127.0.0.1:$port/gravewick/updateRank.php?id=dev1&name=x&level=1&type=0&score=5&kill=1&time=2" >"$work/rank.txt"
curl -sf "http://127.0.0.1:$port/api/v1/boards/today?type=0" >"$work/board.json"
kill -TERM \$pid
wait \$pid
RUN
echo 1798070400 >"$work/clock"
hide=()
if unshare -m true 2>/dev/null; then
  hide=(unshare -m bash -c "mount -t tmpfs gw-hidden '$build' && mount -t tmpfs gw-hidden '$src' && exec bash '$work/run.sh'")
  echo "source and build trees hidden in a mount namespace"
else
  echo "note: no mount namespace here; the trees stay visible, the programs still run from the moved prefix"
  hide=(bash "$work/run.sh")
fi
"${hide[@]}" || { cat "$work/autoplay.log" "$work/server.log" 2>/dev/null | tail -20; fail "the installed programs"; }

grep -q '"outcome":"cleared"\|"outcome":"died"' "$work/autoplay.json" || { cat "$work/autoplay.json"; fail "autoplay"; }
grep -q '<table id="board">' "$work/page.html" || fail "leaderboard page"
[ "$(cat "$work/rank.txt")" = "1004|" ] || fail "updateRank: $(cat "$work/rank.txt")"
grep -q '"score":5' "$work/board.json" || fail "board: $(cat "$work/board.json")"
echo "ok: installed into a scratch prefix, moved, and run: $(cat "$work/autoplay.json")"
