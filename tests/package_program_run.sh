#!/usr/bin/env bash
# Run under xvfb-run by package_test.sh: the unpacked program shows its main
# window and starts the unpacked cirrodex-service beside it.
# Arguments: the scratch root, a folder for its files.
set -euo pipefail
root=$1
home=$2
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/cirrodex" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\nShowTips=n\nshowtips=n\n' >"$XDG_CONFIG_HOME/cirrodex/settings.ini"
# Nothing may answer at the shipped address, so that the program starts its own service.
printf 'conditions = http://127.0.0.1:9\n' >"$XDG_CONFIG_HOME/cirrodex/services.conf"
unset QT_QPA_PLATFORM
"$root/usr/bin/cirrodex" >"$home/program.log" 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true; wait $program 2>/dev/null || true' EXIT
# The program's child that runs a cirrodex-service (read from /proc: no procps needed).
child_service() {
  local stat pid
  for stat in /proc/[0-9]*/stat; do
    pid=${stat#/proc/}
    pid=${pid%/stat}
    [ "$(awk '{print $4}' "$stat" 2>/dev/null)" = "$program" ] || continue
    [ "$(basename "$(readlink "/proc/$pid/exe" 2>/dev/null)")" = cirrodex-service ] && echo "$pid" && return
  done
  return 0
}
service=
for _ in $(seq 150); do
  service=$(child_service)
  window=$(xwininfo -root -tree | grep '"Cirrodex": ("cirrodex"' | grep ' 338x368+' || true)
  [ -n "$service" ] && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "package: the unpacked program shows no main window: $(cat "$home/program.log")" >&2; exit 1; }
[ -n "$service" ] || { echo "package: the unpacked program started no service: $(cat "$home/program.log")" >&2; exit 1; }
[ "$(readlink "/proc/$service/exe")" = "$root/usr/bin/cirrodex-service" ] ||
  { echo "package: the service started is $(readlink "/proc/$service/exe"), not the unpacked one" >&2; exit 1; }
echo "package: the unpacked program runs with its own service"
