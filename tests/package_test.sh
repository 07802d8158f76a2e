#!/usr/bin/env bash
# The Debian package of this build tree: cpack makes it (from the tree as
# built, no second build), dpkg -x unpacks it into a scratch root, and the
# installed programs run from there, so a file without an install rule fails
# here. Arguments: the build tree, a scratch folder.
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || fail "cpack failed: $(tail -20 "$work/cpack.log")"
debs=("$work"/cirrodex_*_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single cirrodex_<version>_<arch>.deb in $work: $(ls "$work")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
case "$(basename "$deb")" in
  cirrodex_*_"$arch".deb) ;;
  *) fail "$(basename "$deb") is not named cirrodex_<version>_$arch.deb" ;;
esac

# Dependencies: the libraries dpkg-shlibdeps found, and the data read at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for want in libqt6widgets6 libcurl4 libcanberra0 libc6 tzdata ca-certificates fonts-liberation; do
  grep -q "\b$want\b" <<<"$depends" || fail "Depends lacks $want: $depends"
done

root=$work/root
dpkg -x "$deb" "$root"
id=com.velmoraworks.Cirrodex
files=(
  usr/bin/cirrodex usr/bin/cirrodex-inspect usr/bin/cirrodex-service usr/bin/cirrodex-taskbar
  usr/lib/systemd/user/cirrodex-service.service
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml
  usr/share/cirrodex/services.conf usr/share/cirrodex/help/index.html usr/share/cirrodex/help/help.css
  usr/share/cirrodex/skins/default/mnupopup.wav usr/share/cirrodex/skins/default/mnucmd.wav
  usr/share/cirrodex/icons/cirrodex-16.png usr/share/icons/hicolor/scalable/apps/cirrodex.svg
  usr/share/doc/cirrodex/copyright usr/share/doc/cirrodex/changelog.gz
)
for n in 16 22 24 32 48 64 128 256; do files+=("usr/share/icons/hicolor/${n}x$n/apps/cirrodex.png"); done
for p in cirrodex cirrodex-inspect cirrodex-service cirrodex-taskbar; do files+=("usr/share/man/man1/$p.1.gz"); done
for f in "${files[@]}"; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
# Every help page the build tree has is in the package.
for page in "$build"/share/cirrodex/help/*; do
  [ -f "$root/usr/share/cirrodex/help/$(basename "$page")" ] || fail "the package lacks the help page $(basename "$page")"
done
grep -qx 'ExecStart=/usr/bin/cirrodex-service --listen 127.0.0.1:8470' "$root/usr/lib/systemd/user/cirrodex-service.service" ||
  fail "the unit does not start /usr/bin/cirrodex-service: $(grep ExecStart "$root/usr/lib/systemd/user/cirrodex-service.service")"
for p in cirrodex cirrodex-inspect cirrodex-service cirrodex-taskbar; do
  ! readelf -S "$root/usr/bin/$p" | grep -q '\.debug_info' || fail "/usr/bin/$p keeps its debugging information"
done

# The installed programs run from the scratch root, away from the user's files.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
out=$("$root/usr/bin/cirrodex-inspect" location "Muscle_Shoals, AL") || fail "installed cirrodex-inspect failed: $out"
grep -q 'Muscle_Shoals' <<<"$out" || fail "installed cirrodex-inspect printed: $out"
"$root/usr/bin/cirrodex-inspect" --help | grep -q 'cirrodex-inspect settings' || fail "installed cirrodex-inspect --help"
# A retired report is answered from the service's own tables: no network.
out=$("$root/usr/bin/cirrodex-service" --once /statab/ranks/pg20.txt) || fail "installed cirrodex-service --once failed: $out"
grep -qi 'census' <<<"$out" || fail "installed cirrodex-service --once printed: $out"

# The unpacked program starts, with its help and skin beside it, and starts
# the unpacked service.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/package_program_run.sh" "$root" "$work/program" ||
    fail "the unpacked program did not run"
else
  echo "package: xvfb-run not installed (Debian: xvfb); the unpacked program not started"
fi

# The manual pages read as pages.
for p in cirrodex cirrodex-inspect cirrodex-service cirrodex-taskbar; do
  warnings=$(zcat "$root/usr/share/man/man1/$p.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1) ||
    fail "$p.1 does not format"
  [ -z "$warnings" ] || fail "$p.1: $warnings"
done
# The installed desktop entry and metainfo are valid.
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the installed desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "the installed metainfo is not valid: $(cat "$work/appstream.log")"
# lintian (about 20 s): no errors and no warnings; docs/PACKAGING.md explains its notes.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
else
  echo "package: lintian not installed (Debian: lintian); not run"
fi
echo "package: ok ($(basename "$deb"), $(du -k "$deb" | cut -f1) KiB)"
