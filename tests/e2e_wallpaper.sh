#!/usr/bin/env bash
# The real program under Xvfb, no desktop on a session bus: its start-up work
# fetches the automatic wallpaper from a local HTTP server without showing
# the image window and sets the X root's background: both root properties
# name one pixmap, the desktop's copy is left in the data folder and the
# download and cirrodex.bmp are gone. A second start replaces the pixmap.
set -euo pipefail
program=$1
picture=$2
work=$(mktemp -d)
server=
first=
# The program writes its folder until it has ended: the folder goes after.
cleanup() {
  kill $first $server 2>/dev/null || true
  for p in $first $server; do
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/cirrodex" "$work/www" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS
fail() { echo "e2e: $*" >&2; exit 1; }

cp "$picture" "$work/www/radar.jpg"
/usr/bin/python3 -c '
import http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), lambda *a: Quiet(*a, directory=sys.argv[1]))
print(server.server_address[1], flush=True)
server.serve_forever()' "$work/www" >"$work/port" &
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
[ -n "$port" ] || fail "the test server did not start"

cat >"$XDG_CONFIG_HOME/cirrodex/settings.ini" <<EOF2
[Settings]
YesWallpaper=y
AutoWallpaper=http://127.0.0.1:$port/radar.jpg
Wallpaperloc=120,40
PauseTime=1000
ShowTips=n
EOF2

root_pixmap() { xprop -root "$1" 2>/dev/null | sed -n 's/.*pixmap id # \(0x[0-9a-f]*\).*/\1/p'; }
data=$XDG_DATA_HOME/cirrodex
# The titles of the program's windows that are on the screen.
viewable() {
  xwininfo -root -tree | awk '/\("cirrodex" "cirrodex"\)/ {print $1}' | while read -r id; do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && xprop -id "$id" WM_NAME | sed 's/^[^=]*= //'
  done | sort -u
}

run_once() {
  local before=$1
  "$program" >"$work/log" 2>&1 &
  first=$!
  for _ in $(seq 150); do
    now=$(root_pixmap _XROOTPMAP_ID)
    [ -n "$now" ] && [ "$now" != "$before" ] && break
    sleep 0.1
  done
  [ -n "$now" ] && [ "$now" != "$before" ] || fail "no new root pixmap: $(cat "$work/log")"
  [ "$(root_pixmap ESETROOT_PMAP_ID)" = "$now" ] || fail "ESETROOT_PMAP_ID is not $now"
  shown=$(viewable)
  [ "$shown" = '"Cirrodex"' ] || fail "windows shown besides the main window: $shown"
  kill "$first"
  wait "$first" 2>/dev/null || true
  first=
}

run_once ""
pixmap=$now
[ -f "$data/cirrodex-desktop-1.bmp" ] || fail "no desktop copy: $(ls "$data")"
[ ! -e "$data/cirrodex.bmp" ] || fail "cirrodex.bmp was left"
[ ! -e "$data/wptemp.jpg" ] || fail "the download was left"
run_once "$pixmap"
[ -f "$data/cirrodex-desktop-2.bmp" ] && [ ! -e "$data/cirrodex-desktop-1.bmp" ] ||
  fail "the copies did not alternate: $(ls "$data")"
echo "e2e: ok"
