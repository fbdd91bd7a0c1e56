#!/usr/bin/env bash
# Runs each test executable whole, as one process, under Wine on a 1920x1080 Xvfb screen:
# every test must pass whatever ran before it in the same process. Arguments name the
# executables (default: every one of the build tree but the two-monitor tests, which need
# the two-monitor server of run-tests.sh). Run after a build. The suites that need the
# Japanese code page run in entries of their own (tests/CMakeLists.txt), not here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build}"

if [ -z "${QV_IN_XVFB:-}" ]; then
  export QV_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

. "$root/tools/wine-env.sh"
ensure_wine_prefix
# The loopback servers of the feed and browser tests, as CTest's fixtures start them; at the
# end, the browsers the tests left behind (none, unless one failed), then the servers.
stop_local_servers() {
  python3 "$root/tools/chromium/end_browsers.py" "$BUILD_DIR/chromium-profiles/"* \
    "$WINEPREFIX"/drive_c/users/*/Temp/* >/dev/null 2>&1 || true
  python3 "$root/tools/page-server/page_server.py" stop "$BUILD_DIR/page-server" >/dev/null 2>&1 || true
  python3 "$root/tools/feed-server/feed_server.py" stop "$BUILD_DIR/feed-server" >/dev/null 2>&1 || true
}
# As in run-tests.sh: the server and its services first, detached from our output (unless
# run-tests.sh, which runs this, has started them already).
if wineserver -p 2>/dev/null; then
  trap 'stop_local_servers; wineserver -k || true' EXIT
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
else
  trap 'stop_local_servers' EXIT
fi
python3 "$root/tools/feed-server/feed_server.py" start "$BUILD_DIR/feed-server" >/dev/null
python3 "$root/tools/page-server/page_server.py" start "$BUILD_DIR/page-server" >/dev/null

cd "$BUILD_DIR"
if [ "$#" -gt 0 ]; then
  executables=("$@")
else
  executables=()
  for exe in tests/test_*.exe; do
    case "$exe" in tests/test_two_monitors*) ;; *) executables+=("$exe") ;; esac
  done
fi
failed=0
for exe in "${executables[@]}"; do
  start=$(date +%s)
  if timeout 900 "$root/tools/wine-test.sh" "$exe" --gtest_brief=1 --gtest_filter=-*CodePage932* </dev/null; then
    echo "$exe: passed in $(( $(date +%s) - start )) s"
  else
    echo "$exe: FAILED"
    failed=1
  fi
done
exit "$failed"
