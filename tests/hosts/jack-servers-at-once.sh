#!/usr/bin/env bash
# JACK servers of checks that run at the same moment are each their own and all run at
# once: COUNT commands started together through scripts/with-jack (more than the 8 servers
# JACK's machine-wide registry holds) each find their server answering, connect two of its
# ports while every other one runs, and see that connection alone.
#   jack-servers-at-once.sh COUNT
set -uo pipefail
count=$1
script="$(dirname "$0")/../../scripts/with-jack"
work=$(mktemp -d) && [ -d "$work" ] || { echo "FAILED: mktemp -d could not make a work folder"; exit 1; }
trap 'rm -rf "$work"' EXIT

# Each: up once its server answers; then, once all are up, a connection of its own. Each
# JACK call is time-limited, generously: this many servers on a busy machine answer slowly.
check() {
    local work=$1 i=$2 count=$3 deadline=$((SECONDS + 120))
    timeout -k 1 30 jack_lsp >/dev/null || { echo "its server does not answer"; return 1; }
    touch "$work/up$i"
    until [ "$(ls "$work" | grep -c '^up')" -eq "$count" ]; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "the other servers did not all come up"; return 1; }
        sleep 0.1
    done
    timeout -k 1 30 jack_connect system:capture_1 system:playback_1 || { echo "cannot connect its ports"; return 1; }
    local connections
    connections=$(timeout -k 1 30 jack_lsp -c system:capture_1 | grep -c '^ ')
    [ "$connections" -eq 1 ] || { echo "its port has $connections connections, not 1"; return 1; }
}
export -f check

pids=()
for i in $(seq "$count"); do
    bash "$script" bash -c 'check "$@"' check "$work" "$i" "$count" >"$work/log$i" 2>&1 &
    pids[i]=$!
done
failed=0
for i in $(seq "$count"); do
    wait "${pids[i]}" && continue
    failed=$((failed + 1))
    echo "--- check $i"
    cat "$work/log$i"
done
[ "$failed" -eq 0 ] || { echo "FAILED: $failed of $count checks"; exit 1; }
echo "$count JACK servers ran at once, each its own"
