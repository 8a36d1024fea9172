#!/usr/bin/env bash
# The window in a real X server: elqworks without arguments opens "Elqworks - New program";
# Alt+F opens the File menu (its "a" opens Save as) without typing into the editor; F1 opens the
# help and Escape closes it; typing marks the title unsaved ("*"); a program typed into the
# editor runs with the Run button and its DISPLAY line reaches the console (read back through
# the clipboard). Then Chain > "Piano roll" > 1 opens the roll; made larger, its grid (the white
# area, measured in a screenshot) grows with it, and Escape keeps the new size in the
# configuration folder. Skips (77) without Xvfb, xdotool, xclip or ImageMagick.
set -euo pipefail
elqworks="$(realpath "$1")"
for tool in Xvfb xdotool xclip import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=tests/scripts/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
xvfb_start || { echo "SKIP: Xvfb did not start"; exit 77; }

mkdir -p "$work/home"
(cd "$work/home" && XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" exec "$elqworks" >"$work/app.log" 2>&1) &
pids+=($!)
wid="$(timeout 20 xdotool search --sync --name '^Elqworks - New program$' | head -1)"
[ -n "$wid" ] || { echo "FAIL: no window titled 'Elqworks - New program'"; exit 1; }

clipboard() {
    xclip -selection clipboard -o 2>/dev/null || true
}

title() {
    xdotool getwindowname "$wid"
}
fail() {
    echo "FAIL: $*"
    cat "$work/app.log"
    exit 1
}

# Editor below the section box; Run at the top left; the console at the top right.
xdotool mousemove --window "$wid" 300 420 click 1
sleep 0.3
xdotool key alt+f
sleep 0.5
xdotool key a
dialog="$(timeout 10 xdotool search --sync --name '^Save program as' | head -1 || true)"
[ -n "$dialog" ] || fail "Alt+F then A did not open 'Save program as'"
xdotool windowfocus --sync "$dialog"
xdotool key Escape
sleep 0.5
[ "$(title)" = "Elqworks - New program" ] || fail "Alt+F changed the program: '$(title)'"

xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 300 420 click 1
xdotool key F1
help="$(timeout 10 xdotool search --sync --onlyvisible --name '^Elqworks Help - The main window' |
    head -1 || true)"
[ -n "$help" ] || fail "F1 opened no help window"
xdotool windowfocus --sync "$help"
xdotool key Escape
for _ in $(seq 25); do
    xdotool search --onlyvisible --name '^Elqworks Help' >/dev/null || break
    sleep 0.2
done
! xdotool search --onlyvisible --name '^Elqworks Help' >/dev/null || fail "Escape left the help open"

xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 300 420 click 1
sleep 0.3
xdotool type --delay 20 "DISPLAY 'hello from x'"
for _ in $(seq 25); do
    [ "$(title)" = "Elqworks - New program*" ] && break
    sleep 0.2
done
[ "$(title)" = "Elqworks - New program*" ] || fail "no unsaved marker in the title: '$(title)'"
xdotool mousemove --window "$wid" 30 50 click 1
shown=0
for _ in $(seq 50); do
    xdotool mousemove --window "$wid" 650 100 click 1 key ctrl+a key ctrl+c
    if clipboard | grep -q "^hello from x"; then
        shown=1
        break
    fi
    sleep 0.2
done
if [ "$shown" != 1 ]; then
    echo "FAIL: the DISPLAY line did not reach the console:"
    clipboard
    cat "$work/app.log"
    exit 1
fi

# The widest run of white in a band of rows across the grid: its width in pixels.
grid_width() {
    import -window "$1" "$work/roll.png"
    local best=0 n y
    for y in $(seq 150 160); do
        n="$(convert "$work/roll.png" -crop "4000x1+0+$y" +repage txt:- | grep -c '#FFFFFF' || true)"
        [ "$n" -gt "$best" ] && best="$n"
    done
    echo "$best"
}

# Chain (the second menu) > Piano roll (its second item) > 1.
xdotool mousemove --window "$wid" 62 12 click 1
sleep 0.5
xdotool key Down Down Right Return
rid="$(timeout 20 xdotool search --sync --name '^Piano roll - chain 1$' | head -1)"
[ -n "$rid" ] || { echo "FAIL: the piano roll did not open"; cat "$work/app.log"; exit 1; }
sleep 1
before="$(grid_width "$rid")"
xdotool windowmove "$rid" 0 0 windowsize "$rid" 1000 700
sleep 1
after="$(grid_width "$rid")"
echo "grid width: $before pixels, after resizing $after"
if [ "$before" -lt 400 ] || [ "$after" -lt $((before + 200)) ]; then
    echo "FAIL: the grid did not grow with the window"
    exit 1
fi
xdotool windowfocus --sync "$rid" key Escape
size_file="$work/config/elqworks/piano-roll-window.txt"
for _ in $(seq 50); do [ -s "$size_file" ] && break; sleep 0.1; done
if ! grep -q '^1000 700 ' "$size_file" 2>/dev/null; then
    echo "FAIL: the roll's size was not kept: $(cat "$size_file" 2>/dev/null)"
    exit 1
fi
echo "PASS"
