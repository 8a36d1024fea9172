#!/usr/bin/env bash
# Recovery after a crash, in a real X server: text typed into the editor is kept a few seconds
# after typing pauses; the window is killed with SIGKILL; the next start asks whether to restore
# it, and Yes brings the text back into the editor (read back through the clipboard).
# Skips (77) without Xvfb, xdotool or xclip. With SHOTS=folder it leaves the question's picture
# there.
set -euo pipefail
elqworks="$(realpath "$1")"
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=tests/scripts/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
xvfb_start || { echo "SKIP: Xvfb did not start"; exit 77; }

mkdir -p "$work/home"
recovery="$work/state/elqworks/recovery"
app=0
start_window() {
    (cd "$work/home" && XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
        exec "$elqworks" >>"$work/app.log" 2>&1) &
    app=$!
    pids+=("$app")
}
fail() {
    echo "FAIL: $1"
    cat "$work/app.log"
    exit 1
}
clipboard() {
    xclip -selection clipboard -o 2>/dev/null || true
}

start_window
wid="$(timeout 20 xdotool search --sync --name '^Elqworks - New program$' | head -1)"
[ -n "$wid" ] || fail "no window titled 'Elqworks - New program'"
xdotool mousemove --window "$wid" 300 420 click 1
sleep 0.3
xdotool type --delay 20 "DISPLAY 'kept through a crash'"

# The copy is written a few seconds after the typing pauses.
for _ in $(seq 150); do
    compgen -G "$recovery/*/manifest" >/dev/null && break
    sleep 0.1
done
compgen -G "$recovery/*/manifest" >/dev/null || fail "no recovery copy after typing paused"
kill -KILL "$app"
wait "$app" 2>/dev/null || true

start_window
question="$(timeout 20 xdotool search --sync --onlyvisible --name '^Elqworks$' | head -1)"
[ -n "$question" ] || fail "the next start did not ask about the kept work"
sleep 0.5
if [ -n "${SHOTS:-}" ] && command -v import >/dev/null; then
    import -window root "$SHOTS/recovery_question.png"
fi
xdotool windowfocus "$question"
sleep 0.2
xdotool key Return  # Yes is the default answer

# Restored work is unsaved: the title carries the marker.
wid="$(timeout 20 xdotool search --sync --name '^Elqworks - New program\*$' | head -1)"
[ -n "$wid" ] || fail "no window after the question"
for _ in $(seq 25); do
    xdotool mousemove --window "$wid" 300 420 click 1 key ctrl+a key ctrl+c
    if clipboard | grep -q "^DISPLAY 'kept through a crash'"; then
        echo "PASS"
        exit 0
    fi
    sleep 0.2
done
echo "editor: $(clipboard)"
fail "the typed text did not come back"
