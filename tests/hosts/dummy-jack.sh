# Sourced by the jalv checks (and bench/peer/jalv-wakeups.sh): a JACK server of the check's
# own on the dummy backend, and the work folder, logs and clean-up around it.
#   begin_jack_check NAME   the server is named NAME-PID (never a user's, nor a parallel
#                           run's); $work is a fresh folder; when the script exits, jalv
#                           ($jalv_pid) and the server ($jackd_pid) are asked to quit
#                           (made to after five seconds) and $work goes
#   start_dummy_jack        starts the server and waits until it answers
#   jack_ports [ARGS]       jack_lsp that gives up after five seconds (a server that has
#                           stopped answering would hold it, and the check, for good)
#   wait_for_port REGEX     until jack_ports lists a port matching REGEX: fails when jalv
#                           ($jalv_pid) has quit, or after 30 seconds
#   stop PID                asks a process to quit, and makes it after five seconds
#   fail TEXT               prints TEXT, the logs named by $logs (default: jackd.log and
#                           jalv.log) from $work and what the check's show_more prints, if
#                           it has one; then exits 1

begin_jack_check() {
    export JACK_NO_AUDIO_RESERVATION=1
    export JACK_NO_START_SERVER=1
    export JACK_DEFAULT_SERVER="$1-$$"
    # Without a folder of its own every log and list below would land in /.
    work=$(mktemp -d) && [ -d "$work" ] || { echo "FAILED: mktemp -d could not make a work folder"; exit 1; }
    jackd_pid="" jalv_pid=""
    trap end_jack_check EXIT
}

stop() {
    kill -INT "$1" 2>/dev/null || return
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

end_jack_check() {
    [ -n "$jalv_pid" ] && stop "$jalv_pid"
    [ -n "$jackd_pid" ] && stop "$jackd_pid"
    rm -rf "$work"
}

fail() {
    echo "FAILED: $*"
    local f
    for f in ${logs:-jackd.log jalv.log}; do
        [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }
    done
    declare -F show_more >/dev/null && show_more
    exit 1
}

start_dummy_jack() {
    # JACK servers of one user share a registry and lose each other's clients when several
    # start and stop at once (parallel test runs on one machine): one server at a time, for
    # as long as the check runs.
    exec 9>"${TMPDIR:-/tmp}/etork-jalv-check-$(id -u).lock"
    flock -w 120 9 || fail "another JACK check kept the machine for two minutes"
    jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 9>&- &
    jackd_pid=$!
    local deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
        jack_ports >/dev/null && return 0
        kill -0 "$jackd_pid" 2>/dev/null || fail "jackd did not start"
        sleep 0.1
    done
    fail "jackd did not answer within 30 s"
}

jack_ports() {
    timeout -k 1 5 jack_lsp "$@" 2>/dev/null
}

wait_for_port() {
    local deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
        jack_ports | grep -q "$1" && return 0
        kill -0 "$jalv_pid" 2>/dev/null || fail "jalv quit before its port $1 appeared"
        sleep 0.1
    done
    fail "no port $1 within 30 s"
}
