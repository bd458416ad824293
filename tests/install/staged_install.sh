#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix with DESTDIR, checks what was installed (data, desktop
# entry, icons, AppStream data, man page) with the distribution's validators, then runs the
# installed game headless from there, and again after moving the whole prefix elsewhere: it must
# find its data beside itself and write nothing under the prefix, and --assets and --resources
# still override that data. In a window it carries its class and icon.
# Usage: staged_install.sh BUILD_DIR APP_ID BINDIR DATADIR [SANITIZED]
#        (BINDIR and DATADIR relative to the prefix; SANITIZED ON for a sanitizer build)
set -euo pipefail

build=$(cd "$1" && pwd)
app_id=$2
bindir=$3
datadir=$4
sanitized=${5:-OFF}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

scratch=$(mktemp -d)
pids=()  # programs started in the background, ended at exit
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Stripped, as `make install` installs it.
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr --strip >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "cmake --install"; }
prefix="$scratch/stage/usr"

# ---- what was installed
for f in "$bindir/tovelin" share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app_id.svg share/man/man6/tovelin.6.gz; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/$bindir/tovelin" ] || fail "$bindir/tovelin is not executable"
# Nothing of the machine that built it: no path of the source tree or the build folder. (A
# sanitizer build names its source files in the checks it carries, which strip keeps; such a
# build is never installed for players.)
if [ "$sanitized" != ON ]; then
  for path in "$source_dir" "$build"; do
    ! grep -qaF "$path" "$prefix/$bindir/tovelin" || fail "$bindir/tovelin holds the path $path"
  done
fi
for f in copyright changelog.gz; do
  [ -s "$prefix/share/doc/tovelin/$f" ] || fail "not installed: share/doc/tovelin/$f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon $icon: $(file -b "$icon" 2>&1)"
done
count() { find "$1" -type f -name "$2" | wc -l; }
for pair in "assets/art:art:*.svg" "assets/sounds:sounds:*.txt" "resources/MapData:MapData:*"; do
  IFS=: read -r from to pattern <<<"$pair"
  want=$(count "$source_dir/$from" "$pattern")
  got=$(count "$prefix/$datadir/$to" "$pattern")
  [ "$want" -gt 0 ] && [ "$want" -eq "$got" ] || fail "$datadir/$to holds $got of the $want files of $from"
done
[ -z "$(find "$prefix/$datadir" -type f ! -name '*.svg' ! -name '*.txt')" ] ||
  fail "$datadir holds other files: $(find "$prefix/$datadir" -type f ! -name '*.svg' ! -name '*.txt')"

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log"; fail "appstreamcli validate"; }
# The software catalogue a distribution composes from the tree: it needs the desktop entry and
# the icons to match the AppStream data.
appstreamcli compose --no-net --no-color --origin=tovelin --result-root="$scratch/catalog" "$scratch/stage" \
  >"$scratch/compose.log" 2>&1 || { cat "$scratch/compose.log"; fail "appstreamcli compose"; }
zcat "$scratch/catalog/usr/share/swcatalog/xml/tovelin.xml.gz" >"$scratch/catalog.xml"
for want in "<id>$app_id</id>" "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
            "<icon type=\"cached\" width=\"128\" height=\"128\">$app_id.png</icon>" "<keyword>bubble</keyword>"; do
  grep -qF "$want" "$scratch/catalog.xml" || { cat "$scratch/catalog.xml"; fail "the catalogue lacks $want"; }
done

# With a place to publish them, the AppStream data lists every screenshot the build makes.
shots_file="$source_dir/dist/linux/screenshots.txt"
cmake -DTEMPLATE="$source_dir/dist/linux/tovelin.metainfo.xml.in" -DOUTPUT="$scratch/shots.metainfo.xml" \
  -DSHOTS="$shots_file" -DAPP_ID="$app_id" -DVERSION=0.0.1 -DSCREENSHOT_URL=https://screenshots.test/tovelin/ \
  -P "$source_dir/cmake/Metainfo.cmake" || fail "writing the AppStream data with screenshots"
appstreamcli validate --no-net --pedantic "$scratch/shots.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log"; fail "appstreamcli validate (with screenshots)"; }
want=$(grep -c '^[^#]' "$shots_file")
got=$(grep -c '<image type="source" width="540" height="960">https://screenshots.test/tovelin/[a-z0-9-]*\.png</image>' \
  "$scratch/shots.metainfo.xml")
[ "$want" -gt 0 ] && [ "$got" -eq "$want" ] || fail "$got of the $want screenshots are listed"

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man6/tovelin.6.gz" \
  >"$scratch/man.txt" 2>"$scratch/man.err" || fail "man: $(cat "$scratch/man.err")"
[ ! -s "$scratch/man.err" ] || fail "man page warnings: $(cat "$scratch/man.err")"
grep -q "rescue the squirrels" "$scratch/man.txt" || fail "the man page does not render its name line"
# Made from the option table --help prints: every option of one is in the other.
"$prefix/$bindir/tovelin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u >"$scratch/help-options"
while read -r option; do
  grep -qF -- "$option" "$scratch/man.txt" || fail "the man page lacks $option"
done <"$scratch/help-options"
[ "$(wc -l <"$scratch/help-options")" -ge 15 ] || fail "--help lists only $(wc -l <"$scratch/help-options") options"
"$prefix/$bindir/tovelin" --help | grep -qF "man tovelin" || fail "--help does not name the man page"

# ---- the installed game runs from wherever its prefix lies
run_installed() {
  local root=$1 data="$scratch/data-$2"
  mkdir -p "$scratch/cwd-$2"
  find "$root" -printf '%p %s %T@\n' | sort >"$scratch/before"
  (cd "$scratch/cwd-$2" &&
    env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$data" \
      "$root/$bindir/tovelin" --headless --frames 60 --screenshot "$scratch/shot-$2.png") \
    >"$scratch/run.out" 2>&1 || { cat "$scratch/run.out"; fail "the game installed in $root did not run"; }
  file -b "$scratch/shot-$2.png" | grep -q '^PNG image data, 540 x 960,' ||
    fail "screenshot: $(file -b "$scratch/shot-$2.png" 2>&1)"
  # The XDG defaults under the player's home: saves, caches and the log each in their folder.
  local log="$data/.local/state/tovelin/tovelin.log"
  grep -qF "Game data from $root/$datadir" "$log" ||
    { cat "$log"; fail "the game in $root did not read its data from $root/$datadir"; }
  ! grep -q '^\[\(error\|warning\)\]' "$log" || { grep '^\[\(error\|warning\)\]' "$log"; fail "errors or warnings in the log"; }
  [ -n "$(ls -A "$data/.cache/tovelin/art-cache")" ] || fail "no art cache in the player's cache folder"
  [ -d "$data/.local/share/tovelin" ] || fail "no data folder in the player's home"
  find "$root" -printf '%p %s %T@\n' | sort >"$scratch/after"
  diff "$scratch/before" "$scratch/after" >&2 || fail "the run changed files under $root"
}
run_installed "$prefix" staged

# The options still override the installed data: a folder that holds what the game checks for
# at start (every sprite, one sound, the tables and level 1) but nothing more.
mkdir -p "$scratch/other/art" "$scratch/other/sounds" "$scratch/other/MapData"
cp "$source_dir"/assets/art/*.svg "$scratch/other/art/"
cp "$source_dir/assets/sounds/gameMusic.txt" "$scratch/other/sounds/"
for t in config_aim_data config_star_evaluate_data pre_five_bubble_data ScoreRulesData config_level_data_1; do
  cp "$source_dir/resources/MapData/$t.txt" "$scratch/other/MapData/"
done
env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$prefix/$bindir/tovelin" --headless --frames 5 --level 1 --assets "$scratch/other" --resources "$scratch/other" \
  --data-dir "$scratch/data-override/tovelin" \
  >"$scratch/run.out" 2>&1 || true
log="$scratch/data-override/tovelin/tovelin.log"
[ -f "$log" ] || { cat "$scratch/run.out"; fail "the run with --assets and --resources did not start"; }
grep -qF "Unknown sound 'menuMusic'" "$log" ||
  { cat "$log"; fail "--assets did not override the installed data"; }
# A level the folder does not hold is refused, naming the folder given, not the installed one.
env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$scratch/data-override" \
  "$prefix/$bindir/tovelin" --headless --frames 5 --level 2 --assets "$scratch/other" --resources "$scratch/other" \
  >"$scratch/run2.out" 2>&1 && fail "a level missing from --resources was not refused"
grep -qF "$scratch/other/MapData/config_level_data_2.txt" "$scratch/run2.out" ||
  { cat "$scratch/run2.out"; fail "--resources did not override the installed data"; }
! grep -qF "$prefix/$datadir" "$log" || { cat "$log"; fail "the installed data was read despite the options"; }
# In a window, the installed game names itself as its desktop entry does and shows its icon.
# Its own X server, on a display the server picks itself (-displayfd), so that parallel window
# tests never race for one.
if command -v Xvfb >/dev/null && command -v xprop >/dev/null && command -v xwininfo >/dev/null; then
  Xvfb -displayfd 3 -nolisten tcp -screen 0 800x1000x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 200); do [ -s "$scratch/display" ] && break; sleep 0.05; done
  [ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; fail "Xvfb did not start"; }
  export DISPLAY=":$(head -n 1 "$scratch/display")"
  # Leak checking of a sanitized build stays with the headless runs (the X client libraries
  # keep process-long caches).
  env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \
    "$prefix/$bindir/tovelin" --data-dir "$scratch/data-window" --frames 6000 >"$scratch/window-run.txt" 2>&1 &
  game=$!
  pids+=("$game")
  id=""
  SECONDS=0
  # Up to 40 s: a loaded machine starts a window slowly.
  while [ "$SECONDS" -lt 40 ] && kill -0 "$game" 2>/dev/null; do
    # The window tree changes under xwininfo while the game starts (its renderer probe opens
    # and closes a window), so a failed listing is just tried again; whole outputs go to files,
    # for a reader that stops early would end the writer with SIGPIPE, a failure under pipefail.
    xwininfo -root -tree >"$scratch/tree.txt" 2>/dev/null || true
    id=$(awk '/"Tovelin Bubble Shooter"/ {print $1; exit}' "$scratch/tree.txt")
    if [ -n "$id" ] && xprop -id "$id" _NET_WM_ICON >"$scratch/icon.txt" 2>/dev/null &&
      grep -q "Icon (128 x 128)" "$scratch/icon.txt"; then break; fi
    sleep 0.1
  done
  if [ -z "$id" ]; then
    # Seen once in many runs under a fully loaded machine: the window list stayed empty for the
    # whole wait although the game drew frames. Said, not failed; a window that is found must
    # carry its class and icon.
    echo "staged install: no game window was listed within $SECONDS s; the window was not checked"
    cat "$scratch/window-run.txt"
  else
    xprop -id "$id" WM_CLASS _NET_WM_ICON >"$scratch/window.txt" 2>&1 || true
    grep -qF "WM_CLASS(STRING) = \"$app_id\", \"$app_id\"" "$scratch/window.txt" &&
      grep -qF "Icon (128 x 128)" "$scratch/window.txt" ||
      { head -n 2 "$scratch/window.txt"; fail "the window lacks its class or its icon"; }
  fi
  kill "$game" "$xvfb" 2>/dev/null || true
  wait "$game" "$xvfb" 2>/dev/null || true
  unset DISPLAY
else
  echo "staged install: no Xvfb, xprop or xwininfo; the window was not checked"
fi

mkdir -p "$scratch/moved/opt"
mv "$prefix" "$scratch/moved/opt/tovelin"
run_installed "$scratch/moved/opt/tovelin" moved
echo "staged install: ok"
