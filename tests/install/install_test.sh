#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix and checks what the
# freedesktop conventions ask of it: the binary runs headless from there and
# finds its assets in the prefix, the desktop entry and the AppStream
# metainfo validate, the icon is there at every hicolor size; the manual
# page, copyright and changelog are in place.
#   install_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

build=$1
app_id=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

binary="$prefix/bin/tinytown"
[ -x "$binary" ] || fail "no binary at $binary"
[ -f "$prefix/share/tinytown/assets/Scenes/Intro.json" ] || fail "no asset folder in the prefix"
[ ! -e "$prefix/share/tinytown/assets/.cache" ] || fail "the generator's cache was installed"

out=$("$binary" --version)
[ "$out" = "tinytown $version" ] || fail "--version printed '$out'"

# Run from elsewhere, without --assets: the assets come from the prefix.
cat >"$work/run.txt" <<'SCRIPT'
wait 4.5
dump start.json
SCRIPT
(cd "$work" && "$binary" --headless --script run.txt --data-dir "$work/data" --lang English) \
  >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed binary did not run"; }
grep -Eq '"scene": ?"Start"' "$work/start.json" 2>/dev/null || fail "the installed run did not reach the start screen"
if grep -q "Asset folder not found" "$work/run.log" "$work/data/log.txt" 2>/dev/null; then
  fail "the installed binary did not find its assets"
fi

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"

for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || { fail "no ${size}px icon"; continue; }
  # The PNG header's width and height (bytes 16-23, big-endian).
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done

# The manual page and the package documents, compressed as Debian wants them.
man="$prefix/share/man/man6/tinytown.6.gz"
gzip -t "$man" 2>/dev/null || fail "no compressed manual page at $man"
page=$(zcat "$man" 2>/dev/null || true)
[[ "$page" == .TH\ TINYTOWN\ 6* ]] || fail "the manual page has no title line"
[ -s "$prefix/share/doc/tinytown/copyright" ] || fail "no copyright file"
changes=$(zcat "$prefix/share/doc/tinytown/changelog.gz" 2>/dev/null || true)
[[ "$changes" == "tinytown ($version) "* ]] || fail "the changelog does not start with version $version"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install into a temporary prefix: all checks passed"
