#!/bin/sh
# Runs a test program that needs a display: at once when there is one, else under xvfb-run
# (from the xvfb package), else skips with a message (CTest counts exit status 77 as skipped).
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$@"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1600x900x24" "$@"
fi
echo "skipped: no display and no xvfb-run to make one (install the xvfb package)"
exit 77
