#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine on a 1920x1080 Xvfb screen,
# except the tests labelled two_monitors, which run on an X server with two monitors side
# by side, once for each of its layouts (tools/two-monitors.sh), beside the runs of each
# test executable whole (tools/run-whole.sh); then the native hostile-input checks
# (tools/fuzz.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build}"
[ -n "${QV_IN_XVFB:-}" ] || "$root/tools/build.sh"

if [ -z "${QV_IN_XVFB:-}" ]; then
  export QV_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

. "$root/tools/wine-env.sh"
. "$root/tools/two-monitors.sh"
ensure_wine_prefix
trap 'wineserver -k || true' EXIT
start_wine_server
cd "$BUILD_DIR"

# The tests labelled two_monitors on the two-monitor server, once for each layout, in the
# Wine prefix of that server.
two_monitor_tests() {
  local layout status=0
  for layout in "${TWO_MONITOR_LAYOUTS[@]}"; do
    (
      trap 'stop_two_monitor_wine; stop_two_monitor_server' EXIT
      start_two_monitor_server "$layout" || exit 1
      start_two_monitor_wine
      echo "Two monitors side by side, layout $layout:"
      QV_MONITOR_LAYOUT="$layout" ctest --output-on-failure -j8 --timeout 120 -L two_monitors "$@"
    ) || status=1
  done
  return "$status"
}

status=0
ctest --output-on-failure -j8 --timeout 120 -LE two_monitors "$@" || status=$?
# The whole suite goes on with each test executable run whole as one process, while the
# two-monitor tests run beside it (their output follows its own), then ends with the native
# hostile-input step (about a minute, no Wine), after the Wine tests so that its load does
# not meet theirs. A run of chosen tests skips both and starts the two-monitor server only
# when it has chosen some of its tests.
if [ "$#" -eq 0 ]; then
  mkdir -p "$TWO_MONITOR_DIR"
  two_monitor_tests >"$TWO_MONITOR_DIR/tests.log" 2>&1 </dev/null &
  two_monitor_pid=$!
  "$root/tools/run-whole.sh" || status=1
  wait "$two_monitor_pid" || status=1
  cat "$TWO_MONITOR_DIR/tests.log"
  "$root/tools/fuzz.sh" || status=1
elif [ "$(ctest -N -L two_monitors "$@" | sed -n 's/^Total Tests: //p')" != 0 ]; then
  two_monitor_tests "$@" || status=1
fi
exit "$status"
