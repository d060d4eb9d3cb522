#!/usr/bin/env bash
# Runs the installed LV2 bundle in jalv on a dummy JACK server, as a user's LV2 host would:
# the plug-in must load, show its ports and parameters, take connections, run for a few
# seconds and quit cleanly. (jalv's console sets control ports only, and JUCE's LV2 build
# carries its parameters as patch properties, so parameter changes are not tried here.)
# Run with a JACK server of its own (scripts/with-jack).
#   jalv-check.sh PREFIX URI SYMBOL...
set -uo pipefail
prefix=$1 uri=$2
shift 2
symbols=("$@")

export LV2_PATH="$prefix/lib/lv2"
# Headless: without DISPLAY, JUCE inside the plug-in would try ":0.0", which may be another
# program's X server on a shared machine (and take jalv down with it when that one quits).
export DISPLAY=none
client="etork-check"

source "$(dirname "$0")/dummy-jack.sh"
begin_jack_check
logs="jalv.log ports.txt"

[ -d "$LV2_PATH" ] || fail "no LV2 folder at $LV2_PATH"

# jalv reads commands from its input and quits at its end: keep it open (descriptor 3)
# until we have looked, however long a loaded machine takes to bring the plug-in up.
# In a sanitizer build jalv (not instrumented) loads the sanitizer's runtime first.
mkfifo "$work/commands"
trap '' PIPE   # a jalv that has quit early is reported below, not by a silent SIGPIPE
LD_PRELOAD="${ETORK_JALV_PRELOAD:-}" timeout -s INT 30 jalv -x -n "$client" "$uri" <"$work/commands" >"$work/jalv.log" 2>&1 &
jalv_pid=$!
exec 3>"$work/commands"

# While it runs: its ports must be there and take connections. jalv registers them one by
# one: wait for the last one.
for _ in $(seq 300); do
    jack_ports | grep -q "^$client:audio_out_2\$" && break
    kill -0 "$jalv_pid" 2>/dev/null || break
    sleep 0.1
done
jack_ports >"$work/ports.txt"
jack_connect system:capture_1 "$client:audio_in_1" || fail "cannot connect to the plug-in's input"
jack_connect "$client:audio_out_1" system:playback_1 || fail "cannot connect the plug-in's output"

# Let it run connected, have it list its controls, then end its input.
sleep 2
echo "controls" >&3 2>/dev/null || fail "jalv quit while it was being checked"
sleep 1
exec 3>&-

wait "$jalv_pid"
status=$?
[ "$status" -eq 0 ] || fail "jalv exited with status $status"

log="$work/jalv.log"
grep -q "^Plugin: *$uri" "$log" || fail "jalv did not load $uri"
grep -q "Sample rate: *48000" "$log" || fail "jalv did not run at 48000 Hz"
for port in audio_in_1 audio_in_2 audio_out_1 audio_out_2; do
    grep -q "^$client:$port\$" "$work/ports.txt" || fail "port $port missing"
done
for symbol in "${symbols[@]}"; do
    grep -q "$symbol = " "$log" || fail "parameter $symbol not offered"
done

echo "jalv ran $uri on a dummy JACK server: ${#symbols[@]} parameters, 4 audio ports"
