# Sourced by the jalv checks. start_dummy_jack starts a JACK server of the check's own
# ($JACK_DEFAULT_SERVER) on the dummy backend and waits until it answers; it sets jackd_pid
# and needs $work and a function fail.
start_dummy_jack() {
    # JACK servers of one user share a registry and lose each other's clients when several
    # start and stop at once (parallel test runs on one machine): one server at a time, for
    # as long as the check runs.
    exec 9>"${TMPDIR:-/tmp}/etork-jalv-check-$(id -u).lock"
    flock -w 120 9 || fail "another JACK check kept the machine for two minutes"
    jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 9>&- &
    jackd_pid=$!
    for _ in $(seq 100); do
        jack_lsp >/dev/null 2>&1 && return 0
        kill -0 "$jackd_pid" 2>/dev/null || fail "jackd did not start"
        sleep 0.1
    done
    fail "jackd did not answer"
}
