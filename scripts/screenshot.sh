#!/usr/bin/env bash
# Pictures of the windows for the documentation, taken in an X server of its own (Xvfb):
#   scripts/screenshot.sh [OUT.png]     (default docs/screenshot.png)
# OUT is the main window with examples/transpose.txt open, OUT_dark.png the same under a dark
# theme (qt6ct). Beside them go event_list.png and piano_roll.png: the editors on a sample MIDI
# file (drawn by the test tool grab_windows).
# Uses build/elqworks and build/tests/grab_windows (ELQWORKS and GRAB_WINDOWS override them).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$here/docs/screenshot.png}")"
elqworks="$(realpath "${ELQWORKS:-$here/build/elqworks}")"
grab="${GRAB_WINDOWS:-$here/build/tests/grab_windows}"
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$elqworks" ] || { echo "screenshot.sh: build elqworks first ($elqworks)" >&2; exit 1; }
# shellcheck source=scripts/deps.sh
source "$here/scripts/deps.sh"
# Without qt6ct (not installable here) the dark picture is left out below.
elq_ensure_packages "${ELQ_SCREENSHOT_PACKAGES[@]}" || true

# shellcheck source=tests/scripts/xvfb_session.sh
source "$here/tests/scripts/xvfb_session.sh"
xvfb_start >&2 || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"

program="$work/transpose.elq"
"$elqworks" convert "$here/examples/transpose.txt" "$program" >/dev/null

mkdir -p "$work/home" "$(dirname "$out")"

# Starts elqworks (with the environment given as NAME=VALUE words), opens the example through
# File > Open program..., grabs the window into $1 and quits with Ctrl+Q.
shoot_main() {
    local picture="$1"
    shift
    (cd "$work/home" && exec env "$@" "$elqworks" >"$work/app.log" 2>&1) &
    local app=$!
    pids+=("$app")
    local wid
    wid="$(timeout 20 xdotool search --sync --name '^Elqworks - New program$' | head -1)"
    [ -n "$wid" ] || { echo "screenshot.sh: the window did not open" >&2; cat "$work/app.log" >&2; exit 1; }

    xdotool windowfocus --sync "$wid"
    xdotool key --window "$wid" ctrl+o
    local dialog
    dialog="$(timeout 20 xdotool search --sync --name '^Open program' | head -1)"
    [ -n "$dialog" ] || { echo "screenshot.sh: no Open program dialog" >&2; exit 1; }
    xdotool windowfocus --sync "$dialog"
    sleep 1
    xdotool type --delay 10 "$program"
    xdotool key Return
    timeout 20 xdotool search --sync --name '^Elqworks - transpose' >/dev/null ||
        { echo "screenshot.sh: the program did not open" >&2; exit 1; }
    # Leave the caret out of the picture's way, and let the window paint.
    xdotool mousemove 0 0
    sleep 1

    eval "$(xdotool getwindowgeometry --shell "$wid")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$picture"
    echo "$picture"
    xdotool windowfocus --sync "$wid"
    xdotool key ctrl+q
    timeout 10 tail --pid="$app" -f /dev/null || kill "$app"
}

shoot_main "$out"

# The same under a dark theme: qt6ct's "darker" colours with the Fusion style, as a user of a
# dark desktop would choose them.
dark="${out%.png}_dark.png"
if [ -f /usr/share/qt6ct/colors/darker.conf ]; then
    mkdir -p "$work/config/qt6ct"
    # The fonts as Qt chooses them without qt6ct, so that only the colours differ.
    printf '%s\n' '[Appearance]' 'color_scheme_path=/usr/share/qt6ct/colors/darker.conf' \
        'custom_palette=true' 'style=Fusion' '[Fonts]' \
        'general="Sans Serif,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"' \
        'fixed="Monospace,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"' >"$work/config/qt6ct/qt6ct.conf"
    shoot_main "$dark" QT_QPA_PLATFORMTHEME=qt6ct
else
    echo "screenshot.sh: qt6ct is not installed; the dark-theme picture is left out" >&2
fi

if [ -x "$grab" ]; then
    ELQWORKS="$elqworks" "$here/examples/make_sample_files.sh" "$work/midi" >/dev/null
    song="$(ls "$work"/midi/*.mid | head -1)"
    "$grab" "$song" "$(dirname "$out")"
    echo "$(dirname "$out")/event_list.png"
    echo "$(dirname "$out")/piano_roll.png"
else
    echo "screenshot.sh: no $grab; the editors' pictures are left out" >&2
fi
