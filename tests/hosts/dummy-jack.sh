# Sourced by the jalv checks (and bench/peer/jalv-wakeups.sh), which run on a dummy JACK
# server of their own (scripts/with-jack): the work folder, logs and clean-up around them.
#   begin_jack_check        $work is a fresh folder; when the script exits, jalv ($jalv_pid)
#                           is asked to quit (made to after five seconds) and $work goes
#   jack_ports [ARGS]       jack_lsp that gives up after 20 seconds (a server that has
#                           stopped answering would hold it, and the check, for good; a
#                           busy machine may take seconds to answer)
#   wait_for_port REGEX     until jack_ports lists a port matching REGEX: fails when jalv
#                           ($jalv_pid) has quit, or after 30 seconds
#   stop PID                asks a process to quit, and makes it after five seconds
#   fail TEXT               prints TEXT, the logs named by $logs (default: jalv.log) from
#                           $work and what the check's show_more prints, if it has one;
#                           then exits 1 (scripts/with-jack adds the server's log)

begin_jack_check() {
    [ -n "${JACK_DEFAULT_SERVER:-}" ] || { echo "FAILED: no JACK server of the check's own: run it through scripts/with-jack"; exit 1; }
    # Without a folder of its own every log and list below would land in /.
    work=$(mktemp -d) && [ -d "$work" ] || { echo "FAILED: mktemp -d could not make a work folder"; exit 1; }
    jalv_pid=""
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
    rm -rf "$work"
}

fail() {
    echo "FAILED: $*"
    local f
    for f in ${logs:-jalv.log}; do
        [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }
    done
    declare -F show_more >/dev/null && show_more
    exit 1
}

jack_ports() {
    timeout -k 1 20 jack_lsp "$@" 2>/dev/null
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
