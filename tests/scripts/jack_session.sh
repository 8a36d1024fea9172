# Sourced by the JACK script tests: a private JACK server with the dummy driver (no sound card
# needed) and helpers that start clients and stop everything on exit.
# Period 1024 unless ELQ_JACK_PERIOD says otherwise: at small periods JACK now and then drops a
# MIDI message in a late cycle.

# JACK keeps a registry of at most eight servers in /dev/shm and does not always clear its
# entry when a server ends. Where we may, the test runs with a /dev/shm of its own, so that
# nothing is left behind and parallel runs do not meet.
if [ -z "${ELQ_JACK_PRIVATE_SHM:-}" ] && unshare -m true 2>/dev/null; then
    export ELQ_JACK_PRIVATE_SHM=1
    exec unshare -m bash -c '{ mount -t tmpfs tmpfs /dev/shm || true; } && exec bash "$@"' \
        bash "${BASH_SOURCE[1]}" "$@"
fi

export JACK_DEFAULT_SERVER="elqtest-$$"
export JACK_NO_AUDIO_RESERVATION=1
jack_pids=()
jack_work="$(mktemp -d)"

jack_cleanup() {
    local pid
    for pid in "${jack_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${jack_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$jack_work"
}
trap jack_cleanup EXIT

# Starts the server; when jackd cannot run here, the test ends as skipped (exit 77, which
# tests/CMakeLists.txt declares as the skip code).
jack_start_server() {
    local tool
    for tool in jackd jack_wait jack_lsp jack_connect jack_midi_dump jack_midiseq; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (Debian package jackd2)"
            exit 77
        fi
    done
    # The tests run without real-time scheduling, which a test machine may not grant;
    # ELQ_JACK_REALTIME=1 runs the server and its clients' cycles real-time, as users run JACK.
    local scheduling=--no-realtime
    if [ "${ELQ_JACK_REALTIME:-0}" = 1 ]; then
        chrt -f 1 true 2>/dev/null || { echo "SKIP: real-time scheduling is not allowed here"; exit 77; }
        scheduling=--realtime
    fi
    jackd "$scheduling" -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "${ELQ_JACK_PERIOD:-1024}" \
        >"$jack_work/jackd.log" 2>&1 &
    jack_pids+=($!)
    if ! timeout 15 jack_wait -w -t 10 >/dev/null 2>&1; then
        echo "SKIP: the JACK server did not start:"
        cat "$jack_work/jackd.log"
        exit 77
    fi
}

# Starts a client in the background (its output into the file given first) and records it.
jack_start_client() {
    local log="$1"
    shift
    "$@" >"$log" 2>&1 &
    jack_pids+=($!)
}

# Waits up to 10 s for a JACK port whose name contains the text.
jack_wait_port() {
    local i
    for i in $(seq 100); do
        jack_lsp 2>/dev/null | grep -q -- "$1" && return 0
        sleep 0.1
    done
    echo "FAIL: port '$1' did not appear"
    jack_lsp
    return 1
}

# The MIDI messages a jack_midi_dump log shows, as lower-case hex bytes ("90 3c 64"), in order.
jack_dumped_messages() {
    sed -n 's/^ *[0-9]*: \(\([0-9a-f][0-9a-f] \?\)*\).*/\1/p' "$1" | sed 's/ *$//'
}

# Waits up to 10 s until the dump log holds at least n messages.
jack_wait_messages() {
    local log="$1" n="$2" i
    for i in $(seq 100); do
        [ "$(jack_dumped_messages "$log" | grep -c .)" -ge "$n" ] && return 0
        sleep 0.1
    done
    return 0  # the caller's comparison reports what is missing
}
