# Sourced, after wine-env.sh: an X server with two monitors side by side, which Xvfb cannot
# make (tools/xorg/two-monitors.conf: Xorg's dummy video driver, one screen per monitor,
# joined by Xinerama), and the Wine prefix of the programs run on it.
TWO_MONITOR_LAYOUTS=(right left)
TWO_MONITOR_CONFIG="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xorg/two-monitors.conf"
TWO_MONITOR_DIR="$BUILD_DIR/two-monitors"
# Wine reads the monitors when its server starts: a prefix of their own, whose server is
# started afresh for each layout, keeps them from the Xvfb runs' server.
TWO_MONITOR_PREFIX="$BUILD_DIR/wineprefix-two-monitors"
TWO_MONITOR_PID=""

# Starts the server with the layout and exports DISPLAY for it; the server chooses a free
# display number and names it once it takes connections. False, with the server's last
# words, when it does not come up within a minute (it needs root, for its own configuration).
start_two_monitor_server() {  # <layout>
  local layout="$1" config_dir="$TWO_MONITOR_DIR/no-config-dir" number="$TWO_MONITOR_DIR/display-$1"
  mkdir -p "$config_dir"
  rm -f "$number"
  Xorg -displayfd 3 -layout "$layout" -config "$TWO_MONITOR_CONFIG" -configdir "$config_dir" -noreset -nolisten tcp \
    -logfile "$TWO_MONITOR_DIR/xorg-$layout.log" 3>"$number" </dev/null >"$TWO_MONITOR_DIR/xorg-$layout.out" 2>&1 &
  TWO_MONITOR_PID=$!
  for _ in $(seq 1 600); do
    if grep -q '^[0-9][0-9]*$' "$number" 2>/dev/null; then
      export DISPLAY=":$(cat "$number")"
      return 0
    fi
    kill -0 "$TWO_MONITOR_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "The two-monitor X server (layout $layout) did not start:" >&2
  tail -5 "$TWO_MONITOR_DIR/xorg-$layout.out" >&2
  stop_two_monitor_server
  return 1
}

stop_two_monitor_server() {
  [ -n "$TWO_MONITOR_PID" ] || return 0
  kill "$TWO_MONITOR_PID" 2>/dev/null || true
  wait "$TWO_MONITOR_PID" 2>/dev/null || true
  TWO_MONITOR_PID=""
}

# Points Wine at the two-monitor prefix and starts its server afresh on the running X
# server, detached from our output (see run-tests.sh); makes the prefix on first use.
start_two_monitor_wine() {
  export WINEPREFIX="$TWO_MONITOR_PREFIX"
  stop_two_monitor_wine
  if [ ! -f "$WINEPREFIX/.two-monitors-ready" ]; then
    ensure_wine_prefix
    # Wine for 64-bit programs sees a single monitor unless it leaves XVidMode alone.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXVidMode /d N /f >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.two-monitors-ready"
  fi
  start_wine_server
}

stop_two_monitor_wine() {
  [ "${WINEPREFIX:-}" = "$TWO_MONITOR_PREFIX" ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
