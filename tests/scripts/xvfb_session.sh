# Sourced by the scripts that need a real X server: a work folder, the processes to end on exit,
# and xvfb_start, which starts Xvfb on a free display and exports DISPLAY (returns 1 if it cannot).
work="$(mktemp -d)"
pids=()
xvfb_cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap xvfb_cleanup EXIT

xvfb_start() {
    # Xvfb picks a free display number and tells it through the descriptor.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { cat "$work/xvfb.log"; return 1; }
    export DISPLAY=":$(head -1 "$work/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}
