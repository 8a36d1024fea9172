#!/usr/bin/env bash
# The window in a real X server: elqworks without arguments opens "Elqworks - New program"; a
# program typed into the editor runs with the Run button and its DISPLAY line reaches the
# console (read back through the clipboard). Skips (77) without Xvfb, xdotool or python3-tk.
set -euo pipefail
elqworks="$(realpath "$1")"
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
python3 -c 'import tkinter' 2>/dev/null || { echo "SKIP: python3-tk is not installed"; exit 77; }

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "SKIP: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(head -1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

mkdir -p "$work/home"
(cd "$work/home" && XDG_CONFIG_HOME="$work/config" exec "$elqworks" >"$work/app.log" 2>&1) &
pids+=($!)
wid="$(timeout 20 xdotool search --sync --name '^Elqworks - New program$' | head -1)"
[ -n "$wid" ] || { echo "FAIL: no window titled 'Elqworks - New program'"; exit 1; }

clipboard() {
    python3 - <<'PY' 2>/dev/null || true
import tkinter
root = tkinter.Tk()
root.withdraw()
try:
    print(root.clipboard_get())
except tkinter.TclError:
    pass
PY
}

# Editor below the section box; Run at the top left; the console at the top right.
xdotool mousemove --window "$wid" 300 420 click 1
sleep 0.3
xdotool type --delay 20 "DISPLAY 'hello from x'"
xdotool mousemove --window "$wid" 30 50 click 1
for _ in $(seq 50); do
    xdotool mousemove --window "$wid" 650 100 click 1 key ctrl+a key ctrl+c
    if clipboard | grep -q "^hello from x"; then
        echo "PASS"
        exit 0
    fi
    sleep 0.2
done
echo "FAIL: the DISPLAY line did not reach the console:"
clipboard
cat "$work/app.log"
exit 1
