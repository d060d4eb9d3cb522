#!/usr/bin/env bash
# How often jalv wakes while it runs a plug-in and nothing happens (a silent dummy JACK
# server; nobody touching a window): the voluntary context switches of all its threads,
# read from /proc twice, SECONDS apart, once it has settled. "gtk3" runs jalv.gtk3 with the
# plug-in's own editor, on the X server of DISPLAY (scripts/with-xvfb); "console" runs jalv,
# no editor and no display. The plug-ins alternate, each round a fresh jalv; LV2_PATH names
# where they are. Run with a JACK server of its own (scripts/with-jack).
#   jalv-wakeups.sh gtk3|console ROUNDS SECONDS URI...
# Besides the total, the three busiest threads with their names (JUCE's threads but its
# timer's go by the program's name: Linux keeps 15 characters of a name, JUCE's are longer).
set -uo pipefail
kind=$1 rounds=$2 seconds=$3
shift 3

source "$(dirname "$0")/../../tests/hosts/dummy-jack.sh"
begin_jack_check

# "TID NAME SWITCHES" for every thread of a process.
switches() {
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm" 2>/dev/null)" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null)"
    done
}

if [ "$kind" = gtk3 ]; then
    echo "# jalv.gtk3 with the plug-in's editor, a silent dummy JACK server (48 kHz, periods of 512); counted over $seconds s after 5 s"
else
    export DISPLAY=none   # with none, JUCE would try ":0.0", another program's X server maybe
    echo "# jalv (console), no editor, a silent dummy JACK server (48 kHz, periods of 512); counted over $seconds s after 5 s"
fi
echo "round  case                                                         wake-ups/s  busiest threads (per second)"
for round in $(seq "$rounds"); do
    for uri in "$@"; do
        client="wakeups-$round"
        if [ "$kind" = gtk3 ]; then
            jalv.gtk3 -n "$client" "$uri" >"$work/jalv.log" 2>&1 &
            jalv_pid=$!
        else
            # jalv quits at the end of its input: kept open (descriptor 3) while it runs.
            rm -f "$work/commands"
            mkfifo "$work/commands"
            jalv -n "$client" "$uri" <"$work/commands" >"$work/jalv.log" 2>&1 &
            jalv_pid=$!
            exec 3>"$work/commands"
        fi
        wait_for_port "^$client:"
        sleep 5
        switches "$jalv_pid" >"$work/before"
        sleep "$seconds"
        switches "$jalv_pid" >"$work/after"
        kill -0 "$jalv_pid" 2>/dev/null || fail "jalv quit"
        stop "$jalv_pid"
        jalv_pid=""
        [ "$kind" = gtk3 ] || exec 3>&-
        # Threads that came within the window count from 0.
        awk -v s="$seconds" -v round="$round" -v uri="$uri" '
            NR == FNR { before[$1] = $3; next }
            { rate = ($3 - before[$1]) / s; total += rate; byThread[$1] = rate; name[$1] = $2 }
            END {
                line = ""
                for (k = 0; k < 3; ++k) {
                    best = ""
                    for (t in byThread) if (best == "" || byThread[t] > byThread[best]) best = t
                    if (best == "") break
                    line = line sprintf ("  %s %.1f", name[best], byThread[best])
                    delete byThread[best]
                }
                printf "%-6s %-60s %10.1f %s\n", round, uri, total, line
            }' "$work/before" "$work/after"
    done
done
