# Sourced by the soak test and benchmark, after jack_session.sh: a pass-through standby program
# between Elqworks' own ports, and the JACK peer that sends through it.

# Starts `elqworks run` with a program whose MIDI In section only sends what came, from
# "Elqworks In" to "Elqworks Out", and waits for its ports.
soak_start_passthrough() {
    local elqworks="$1"
    printf 'STARTSTANDBY\n\n[MIDI In]\nSENDEVENT\n' >"$jack_work/passthrough.txt"
    jack_start_client "$jack_work/run.log" "$elqworks" run -q "$jack_work/passthrough.txt" \
        --midi-api jack -i 1 -o 1
    soak_run_pid=${jack_pids[-1]}
    jack_wait_port ":Elqworks In$"
    jack_wait_port ":Elqworks Out$"
}

# The JACK clients that hold ports, one a line.
soak_clients() {
    jack_lsp | sed 's/:.*//' | sort -u
}

# Fails unless the Elqworks ports are all under one client named "Elqworks".
soak_check_one_client() {
    local ours
    ours="$(soak_clients | grep '^Elqworks' || true)"
    if [ "$ours" != "Elqworks" ]; then
        echo "FAIL: Elqworks should be one JACK client 'Elqworks'; the clients are:"
        soak_clients
        return 1
    fi
}

# Sends count messages, per_period in each period, through Elqworks and checks them (more
# options after these three go to the peer: --sysex).
soak_peer_through() {
    "$soak_peer" "$@" --to "Elqworks:Elqworks In" --from "Elqworks:Elqworks Out"
}

# A plain JACK client "relay" that copies its input to its output, for comparison.
soak_start_relay() {
    jack_start_client "$jack_work/relay.log" "$soak_peer" --relay relay
    jack_wait_port "relay:out"
}

# The same peer through the relay.
soak_peer_relay() {
    "$soak_peer" "$@" --to "relay:in" --from "relay:out"
}

# The same peer with its output connected straight to its input.
soak_peer_loopback() {
    "$soak_peer" "$@" --loopback
}

# Ends the program with Ctrl-C; fails when it does not end or reported lost input.
soak_stop_passthrough() {
    kill -INT "$soak_run_pid"
    local status=0
    wait "$soak_run_pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: elqworks run ended with $status"
        cat "$jack_work/run.log"
        return 1
    fi
    if grep -q "lost" "$jack_work/run.log"; then
        echo "FAIL: Elqworks lost input:"
        cat "$jack_work/run.log"
        return 1
    fi
}

# Lines of the server's log that report an xrun, and those naming a client that missed its cycle.
soak_xruns() {
    local log="$jack_work/jackd.log"
    echo "server xrun lines: $(grep -ci xrun "$log" || true)"
    grep -o 'client = [^ ]* was not finished' "$log" | sort | uniq -c || true
}
