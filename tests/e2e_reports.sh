#!/usr/bin/env bash
# The real program under Xvfb with openbox: after the start-up location is
# shown, Forecasts > Forecast - TEXT Version... (NWS) opens the report window
# with the remembered county; Get it fetches the state's zone forecast from a
# local report service and the window's title names the county. Exits 77
# (skipped) only when openbox or xdotool is not installed.
set -euo pipefail
program=$1
data=$2
support=$3
for tool in openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "e2e reports: $tool is not installed (tools/setup installs it)" >&2; exit 77; }
done
work=$(mktemp -d)
server= wm= app=
# The program writes its folder until it has ended: the folder goes after.
cleanup() {
  kill $app $wm $server 2>/dev/null || true
  for p in $app $wm $server; do
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/cirrodex" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
fail() { echo "e2e reports: $*" >&2; exit 1; }
# The requests the report service saw since the last call.
requests() { /usr/bin/python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode("latin-1"))' "$here/_requests"; }

mkdir -p "$work/www/iwin/AL" "$work/www/auto/Cirrodex/AL" "$work/www/assets"
cp "$data/reports/zone_al.html" "$work/www/iwin/AL/zone.html"
cp "$data/conditions_page.html" "$work/www/auto/Cirrodex/AL/Tuscaloosa.html"
echo 1 >"$work/www/assets/CirrodexCount.txt"
/usr/bin/python3 "$support/report_server.py" "$work/www" >"$work/port" &
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
[ -n "$port" ] || fail "the report service did not start"
here=http://127.0.0.1:$port
printf 'conditions = %s\nusage_counter = %s\nnws_iwin = %s\n' "$here" "$here" "$here" >"$XDG_CONFIG_HOME/cirrodex/services.conf"
printf '[Settings]\nAutoUpdate=y\nStartupLoc=Tuscaloosa, AL\nPauseTime=1000\nShowTips=n\nshowtips=n\nCounty=Tuscaloosa\n' \
  >"$XDG_CONFIG_HOME/cirrodex/settings.ini"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
"$program" >"$work/program.log" 2>&1 &
app=$!

main=
for _ in $(seq 150); do
  main=$(xdotool search --name '^Cirrodex - Tuscaloosa, AL$' 2>/dev/null | head -1 || true)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || fail "the start-up location was not shown: $(cat "$work/program.log")"
requests >/dev/null  # what the start-up asked for

# Alt+F opens Forecasts (no item active yet); the fourth item is the text forecast.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key Down Down Down Down Return
report=
for _ in $(seq 50); do
  report=$(xdotool search --name '^Cirrodex - Text Forecast for Tuscaloosa, AL$|^Cirrodex - Forecast$' 2>/dev/null | head -1 || true)
  [ -n "$report" ] && break
  sleep 0.1
done
[ -n "$report" ] || fail "the report window did not open"
[ -z "$(requests)" ] || fail "the forecast fetched before Get it"

# Get it (Alt+G) with the remembered county.
xdotool windowactivate --sync "$report" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+g
title=
for _ in $(seq 100); do
  title=$(xdotool getwindowname "$report" 2>/dev/null || true)
  [ "$title" = "Cirrodex - Text Forecast for TUSCALOOSA county, AL" ] && break
  sleep 0.1
done
[ "$title" = "Cirrodex - Text Forecast for TUSCALOOSA county, AL" ] || fail "the title is [$title]"
seen=$(requests)
grep -qx $'/iwin/AL/zone.html\tCirrodex_by_Velmoraworks\tCirrodex HTTP Control 4cast' <<<"$seen" ||
  fail "no zone forecast request: $seen"
echo "e2e reports: ok"
