#!/usr/bin/env bash
# The real program under Xvfb with openbox, in an en_US locale: the start-up
# reading of Tuscaloosa is logged; Reports > Daily Charts > Temperature
# (Alt+R, D, T) opens the chart of today; Save as Bitmap (Alt+S) writes
# Chart.bmp into the data folder and says so. Options > Run Cirrodex Task
# Bar (Alt+O, B) starts cirrodex-taskbar, which takes the companion socket
# and shows its strip. Exits 77 (skipped) only when openbox or xdotool is not
# installed.
set -euo pipefail
program=$1
data=$2
support=$3
for tool in openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "e2e charts: $tool is not installed (tools/setup installs it)" >&2; exit 77; }
done
work=$(mktemp -d)
server= wm= app= strip=
# The program writes its folder until it has ended: the folder goes after.
cleanup() {
  kill $strip $app $wm $server 2>/dev/null || true
  for p in $strip $app $wm $server; do
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache
# Qt takes the locale's formats from these names alone.
export LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 2>/dev/null
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/cirrodex" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
fail() { echo "e2e charts and task bar: $*" >&2; exit 1; }
# The first window whose name matches, waiting up to 15 seconds.
window() {
  local id=
  for _ in $(seq 150); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

mkdir -p "$work/www/auto/Cirrodex/AL" "$work/www/assets"
cp "$data/conditions_page.html" "$work/www/auto/Cirrodex/AL/Tuscaloosa.html"
echo 1 >"$work/www/assets/CirrodexCount.txt"
/usr/bin/python3 "$support/report_server.py" "$work/www" >"$work/port" &
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
[ -n "$port" ] || fail "the report service did not start"
here=http://127.0.0.1:$port
printf 'conditions = %s\nusage_counter = %s\n' "$here" "$here" >"$XDG_CONFIG_HOME/cirrodex/services.conf"
printf '[Settings]\nAutoUpdate=y\nStartupLoc=Tuscaloosa, AL\nPauseTime=1000\nShowTips=n\nwritelog=y\n' \
  >"$XDG_CONFIG_HOME/cirrodex/settings.ini"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
"$program" >"$work/program.log" 2>&1 &
app=$!

main=$(window '^Cirrodex - Tuscaloosa, AL$')
[ -n "$main" ] || fail "the start-up location was not shown: $(cat "$work/program.log")"
log=$XDG_DATA_HOME/cirrodex/Cirrodex.log
for _ in $(seq 100); do grep -q '^Tuscaloosa,' "$log" 2>/dev/null && break; sleep 0.1; done
grep -q '^Tuscaloosa,' "$log" || fail "the reading was not logged"

boxes() { xdotool search --name '^Cirrodex$' 2>/dev/null | wc -l; }
before=$(boxes)
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+r
sleep 0.5
xdotool key d
sleep 0.3
xdotool key t
today=$(date +%-m/%d/%Y)
chart=$(window "^Cirrodex - Temperature History for $today\$")
[ -n "$chart" ] || fail "no chart of $today: $(xdotool search --name Cirrodex getwindowname %@ 2>/dev/null | tr '\n' '|')"
# A day with readings shows no message.
# A day with readings shows no message box (names match without regard to
# case, so Qt's own hidden "cirrodex" window is counted before and after).
sleep 1
[ "$(boxes)" = "$before" ] || fail "a message box came up"

xdotool windowactivate --sync "$chart" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+s
bmp=$XDG_DATA_HOME/cirrodex/Chart.bmp
for _ in $(seq 100); do [ -s "$bmp" ] && break; sleep 0.1; done
[ -s "$bmp" ] || fail "no Chart.bmp"
[ "$(head -c 2 "$bmp")" = BM ] || fail "Chart.bmp is no bitmap"
[ -n "${CIRRODEX_SCREENSHOTS:-}" ] && cp "$bmp" "$CIRRODEX_SCREENSHOTS/chart_x11.bmp"

# The message box of the bitmap goes with Return; then the task bar.
xdotool key Return
sleep 0.3
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+o
sleep 0.5
xdotool key b
bar=$(window '^Cirrodex Task Bar$')
[ -n "$bar" ] || fail "the task bar did not start"
strip=$(xdotool getwindowpid "$bar" 2>/dev/null || true)
[ -S "$XDG_RUNTIME_DIR/cirrodex-taskbar.socket" ] || fail "the task bar does not listen"
grep -q 'Tuscaloosa' "$XDG_RUNTIME_DIR/cirrodex/taskbar-summary.txt" || fail "no summary for the task bar"
echo "e2e charts and task bar: ok"
