#!/usr/bin/env bash
# The main job: builds the screensaver and runs it under Wine, on an Xvfb screen when there
# is no display: configure mode's About dialog first ("Quorvel Sample.scr", the program
# with samples/sample-config.xml packed into its trailer), then a show of real web pages on
# the WebView2 road, with the Chromium-backed runtime beside the program and the headless
# browser it drives. The show's configuration is the sample's with this script's own pages
# (served on loopback by tools/page-server, no network needed) and a shorter interval, so
# that every page comes on screen. One screenshot per page goes to build/show-N.png, the
# About dialog to build/about.png; the show is closed at the end, and no browser outlives it.
# Then the two kinds of local show, each from a package of its own with its pages in the
# package's data folder: a presentation (samples/presentation, a slide deck that advances by
# itself; the package named in the registry, in a folder whose name has a space) and a media
# files show (samples/media, a looping video beside a picture; the ".dat" beside the
# program). Two screenshots of each, some seconds apart: build/presentation-1.png and -2.png
# (two different slides), build/media-1.png and -2.png (two different video frames).
# Last, the address-list show on two monitors side by side, on the two-monitor X server of
# the tests where it can be started: build/two-monitors.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build}"
[ -n "${QV_IN_XVFB:-}" ] || "$root/tools/build.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${QV_IN_XVFB:-}" ]; then
  export QV_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

. "$root/tools/wine-env.sh"
ensure_wine_prefix

# The show's own copy: the sample's settings and footer, this script's pages at a 5 s
# interval, the Chromium-backed runtime beside it.
interval_ms=5000
pages=3
run="$BUILD_DIR/show-run"
show_name="Quorvel Show.scr"
rm -rf "$run"
mkdir -p "$run"
python3 "$root/tools/page-server/page_server.py" start "$run/page-server"
# The file names of the programs run: each one's browser has a user-data folder named after it.
shows=("$show_name")
cleanup() {
  # A browser a show left behind (none, when it ends cleanly) is ended through its folder.
  for shown in "${shows[@]}"; do
    python3 "$root/tools/chromium/end_browsers.py" "$WINEPREFIX"/drive_c/users/*/Temp/"$shown" || true
  done
  python3 "$root/tools/page-server/page_server.py" stop "$run/page-server" || true
}
trap cleanup EXIT
port="$(cat "$run/page-server/port")"
addresses=""
for page in $(seq 1 "$pages"); do
  addresses="$addresses<url adr=\"http://localhost:$port/show/$page\"/>"
done
sed -e "s/<timeOut value=\"[0-9]*\"/<timeOut value=\"$interval_ms\"/" \
    -e '/<url adr=/d' -e "s|<urlList>|<urlList>$addresses|" \
    "$root/samples/sample-config.xml" >"$run/show-config.xml"
bash "$root/tools/sample/pack-sample.sh" "$BUILD_DIR/tools/qvpack/qvpack.exe" "$BUILD_DIR/qvedge/qvedge.scr" \
  "$run/show-config.xml" "$run/$show_name"
cp "$BUILD_DIR/webview2/chromium/QuorvelRuntime.dll" "$run/"
export QV_BROWSER='Z:\usr\lib\chromium\chromium-headless-shell'

wineserver -p
trap 'cleanup; wineserver -k || true' EXIT

name="Quorvel Sample.scr"
sample="$BUILD_DIR/qvedge/sample/$name"
helper="$BUILD_DIR/tools/dialog-window/dialog-window.exe"
show_seconds=10

screenshot() {
  import -window root "$1" 2>/dev/null && echo "Screenshot: $1"
}

# Waits up to $2 seconds for the program of pid $1 to end, then ends it.
end_within() {
  local pid="$1" status=0
  for _ in $(seq 1 $(($2 * 2))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "Still running after $2 s; ending it."
    kill "$pid" || true
  fi
  wait "$pid" || status=$?
  echo "$name ended with exit code $status"
}

# Closes the show of program file $1 (pid $2) as its close box would, and ends a browser it
# left behind.
close_show() {  # close_show <program file name> <pid>
  echo "Closing the show."
  name="$1"
  wine "$helper" close "$1" </dev/null || true
  end_within "$2" 10
  if python3 "$root/tools/chromium/end_browsers.py" "$WINEPREFIX"/drive_c/users/*/Temp/"$1" | grep -q .; then
    echo "A browser was left behind (ended now)."
  else
    echo "No browser left behind."
  fi
}

echo "1. Configure mode: \"$name\" /c shows the About dialog with the sample's author."
wine "$sample" /c </dev/null &
pid=$!
wine "$helper" wait "$name" 15 </dev/null &
helper_pid=$!
# The program may end at once (without configure mode, or on a configuration error).
while kill -0 "$helper_pid" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do
  sleep 0.2
done
found=1
if kill -0 "$helper_pid" 2>/dev/null; then
  kill "$helper_pid" || true
  wait "$helper_pid" || true
else
  wait "$helper_pid" && found=0 || true
fi
if [ "$found" -eq 0 ]; then
  screenshot "$BUILD_DIR/about.png"
  echo "Closing the About dialog."
  wine "$helper" close "$name" </dev/null || true
else
  echo "No About dialog appeared: configure mode has not been built into this tree yet."
fi
end_within "$pid" 10

echo "2. Show: \"$show_name\" /s on the WebView2 road (headless Chromium), $pages pages, one every $((interval_ms / 1000)) s."
# The browser writes its own messages to the show's error output: they go to a log.
wine "$run/$show_name" /s </dev/null 2>"$run/show-errors.log" &
pid=$!
# Each page is screenshot halfway through its interval.
sleep 2
for page in $(seq 1 "$pages"); do
  sleep "$((interval_ms / 2000))"
  screenshot "$BUILD_DIR/show-$page.png"
  [ "$page" -lt "$pages" ] && sleep "$((interval_ms / 2000))"
done
echo "Pages the browser asked the page server for:"
sed 's/^/   /' "$run/page-server/requests.log" || true
close_show "$show_name" "$pid"

# Lays out a local show: package file $2, made of samples/$1-config.xml, with the pages of
# samples/$1 as its data folder beside it, and a copy of the program as $3.
local_package() {  # local_package <sample> <package> <program>
  local folder
  folder="$(dirname "$2")"
  mkdir -p "$folder"
  cp -r "$root/samples/$1" "$folder/data"
  wine "$BUILD_DIR/tools/qvpack/qvpack.exe" pack "$(windows_path "$root/samples/$1-config.xml")" \
    "$(windows_path "$2")" </dev/null
  cp "$BUILD_DIR/qvedge/qvedge.scr" "$3"
}

# Runs program $1 as a show until its dialog is on screen, then screenshots it twice, $2
# seconds apart, to build/$3-1.png and build/$3-2.png; then closes it.
local_show() {  # local_show <program> <seconds between> <screenshot name>
  local program="$1" gap="$2" shot="$3" pid
  name="$(basename "$program")"
  shows+=("$name")
  wine "$program" /s </dev/null 2>"$run/$shot-errors.log" &
  pid=$!
  # The dialog shows once its page has loaded; the page then starts its own work.
  if wine "$helper" wait "$name" 30 </dev/null >/dev/null; then
    sleep 3
  else
    echo "The show did not come on screen within 30 s."
  fi
  screenshot "$BUILD_DIR/$shot-1.png"
  sleep "$gap"
  screenshot "$BUILD_DIR/$shot-2.png"
  close_show "$name" "$pid"
}

deck_program="$run/Quorvel Deck.scr"
deck_key='HKLM\SOFTWARE\Quorvels\Quorvel Deck'
deck_folder="$run/Quorvel deck"
echo "3. Presentation: \"$(basename "$deck_program")\" /s, the slide deck of samples/presentation from the package"
echo "   the registry names (${deck_key}\\Settings, value Data), in \"$(windows_path "$deck_folder")\"."
local_package presentation "$deck_folder/deck.qvx" "$deck_program"
wine reg add "$deck_key\\Settings" /v Data /d "$(windows_path "$deck_folder/deck.qvx")" /f </dev/null >/dev/null
local_show "$deck_program" 8 presentation
wine reg delete "$deck_key" /f </dev/null >/dev/null

media_folder="$run/media"
media_program="$media_folder/Quorvel Media.scr"
echo "4. Media files: \"$(basename "$media_program")\" /s, the video and the picture of samples/media from the"
echo "   \".dat\" beside the program, in \"$(windows_path "$media_folder")\"."
local_package media "$media_folder/Quorvel Media.dat" "$media_program"
cp "$BUILD_DIR/webview2/chromium/QuorvelRuntime.dll" "$media_folder/"
local_show "$media_program" 2 media

# The same show on two monitors side by side (1920x1080 and 1280x1024 right of it), on the
# X server of tools/two-monitors.sh in a Wine prefix of its own: a page on each monitor,
# both in one screenshot, build/two-monitors.png. Skipped, with the reason, when that
# server cannot be started here.
two_monitor_show() (
  . "$root/tools/two-monitors.sh"
  echo "5. Two monitors: \"$show_name\" /s (same_on_every) on an X server with two monitors side by side."
  if ! start_two_monitor_server right; then
    echo "The two-monitor X server cannot be started here (it needs Xorg's dummy driver and root); no two-monitor show."
    exit 0
  fi
  trap 'stop_two_monitor_wine; stop_two_monitor_server' EXIT
  start_two_monitor_wine
  wine "$run/$show_name" /s </dev/null 2>"$run/two-monitor-errors.log" &
  pid=$!
  # Page 1 on both monitors, halfway through its interval.
  sleep "$((2 + interval_ms / 2000))"
  screenshot "$BUILD_DIR/two-monitors.png"
  close_show "$show_name" "$pid"
)
two_monitor_show
