#!/usr/bin/env bash
# check-display.sh -- stops `make play` with one clear line when there is no display to open a window on.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): run it on a desktop, or try 'build/tolvane --headless --script FILE'." >&2
  exit 1
fi
