#!/bin/sh
# A stand-in for the browser that tells when it has been launched: it makes the file
# "$QV_LAUNCH_MARK.launched", waits for "$QV_LAUNCH_MARK.go" (30 s at most), and then
# becomes the real browser, with the arguments it was given. Without the go-ahead it
# starts nothing.
: >"$QV_LAUNCH_MARK.launched"
tries=0
while [ ! -e "$QV_LAUNCH_MARK.go" ] && [ "$tries" -lt 3000 ]; do
  sleep 0.01
  tries=$((tries + 1))
done
[ -e "$QV_LAUNCH_MARK.go" ] || exit 1
exec /usr/lib/chromium/chromium-headless-shell "$@"
