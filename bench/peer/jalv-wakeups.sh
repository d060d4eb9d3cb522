#!/usr/bin/env bash
# How often jalv wakes while it runs a plug-in on a dummy JACK server (48 kHz, periods of
# 512) and nobody touches a window: the voluntary context switches of all its threads (each
# one a thread that slept and was woken), read from /proc twice, SECONDS apart; beside them
# the process's CPU time, its involuntary switches (a thread taken off a core while it still
# had work: these grow with the machine's load) and the wake-ups of JUCE's timer thread.
#   gtk3      jalv.gtk3 with the plug-in's own editor, on the X server of DISPLAY
#             (scripts/with-xvfb). The count starts SETTLE seconds after the window shows
#             and, while silence comes in and the pointer is off the window, not before
#             JUCE's timer thread has gone (that is, e-tork's editor has come to rest: three
#             seconds after its last paint, which on a loaded machine comes seconds after
#             the window), a minute later at most; a plug-in without JUCE has no such thread.
#   console   jalv, no editor and no display; the count starts SETTLE seconds after its ports.
#   --playing a click track into every audio input: jack_metro at 120 bpm, beeps of 200 ms
#             at full scale, so that a limiter's meters move twice a second.
# The cases alternate, each round a fresh jalv on the one JACK server of the run, which
# scripts/with-jack starts. LV2_PATH names where the plug-ins are; SETTLE is 10 by default;
# POINTER says where the pointer rests in gtk3 (below: off the window by default).
#   scripts/with-jack bash jalv-wakeups.sh gtk3|console [--playing] ROUNDS SECONDS CASE...
# CASE: URI[,JALV-OPTION...], such as urn:keltravo:e-tork,-p,urn:keltravo:e-tork:preset4 (the
# "loud master" preset) or http://lsp-plug.in/plugins/lv2/limiter_stereo,-c,th=0.25
# A line per round and case (with its three busiest threads: JUCE's threads but its timer go
# by the program's name, Linux keeping 15 characters of a name), then each figure's min /
# median / max and the first case's figures over the last case's, round by round.
set -uo pipefail
kind=$1
shift
playing=0
if [ "${1:-}" = --playing ]; then
    playing=1
    shift
fi
rounds=$1 seconds=$2
shift 2
settle=${SETTLE:-10}
here=$(dirname "$0")

source "$here/../../tests/hosts/dummy-jack.sh"
begin_jack_check
metro_pid=""
trap 'end_round; end_jack_check' EXIT

# "TID NAME VOLUNTARY INVOLUNTARY" for every thread of a process, then "cpu TICKS" for the
# whole process (its threads that ended included).
snapshot() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm" 2>/dev/null)" \
            "$(awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 } END { print v, n }' "$task/status" 2>/dev/null)"
    done
    awk '{ sub(/.*\) /, ""); print "cpu", $12 + $13 }' /proc/"$1"/stat
}

# The pointer rests where POINTER says, not where the window manager happened to put the
# window under it: twm places each new window 30 pixels below and right of the one before,
# so that the pointer in the middle of the screen lies over another part of each round's
# editor (over e-tork's toolbar its tooltips keep JUCE's timer thread running). "off" (the
# default): a corner of the screen that no window of the process covers; "X,Y": that point
# of the largest window of the process (jalv's), such as 100,12 for e-tork's toolbar.
place_pointer() {
    local geometry
    geometry=$(for w in $(xdotool search --onlyvisible --pid "$1"); do
        xdotool getwindowgeometry --shell "$w" | tr '\n' ' '
        echo
    done | awk '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
                  if (v["WIDTH"] * v["HEIGHT"] > best) { best = v["WIDTH"] * v["HEIGHT"]; g = v["X"] " " v["Y"] " " v["WIDTH"] " " v["HEIGHT"] } }
                END { print g }')
    local x y width height
    read -r x y width height <<<"$geometry"
    if [ "${POINTER:-off}" = off ]; then
        local screen
        screen=$(xdotool getdisplaygeometry)
        # The top left corner, unless the window reaches it; then the bottom right one.
        if [ "$x" -gt 0 ] && [ "$y" -gt 0 ]; then
            xdotool mousemove 0 0
        else
            xdotool mousemove $((${screen% *} - 1)) $((${screen#* } - 1))
        fi
    else
        xdotool mousemove $((x + ${POINTER%,*})) $((y + ${POINTER#*,}))
    fi
}

has_juce_timer() {
    grep -qx "JUCE Timer" /proc/"$1"/task/*/comm 2>/dev/null
}

end_round() {
    [ -n "$metro_pid" ] && stop "$metro_pid"
    [ -n "$jalv_pid" ] && stop "$jalv_pid"
    metro_pid="" jalv_pid=""
}

signal="silence"
[ "$playing" = 1 ] && signal="clicks from jack_metro (120 bpm, 200 ms at full scale)"
if [ "$kind" = gtk3 ]; then
    rest=" and JUCE's timer thread is gone"
    [ "$playing" = 0 ] && [ "${POINTER:-off}" = off ] || rest=""
    echo "# jalv.gtk3 with the plug-in's editor, $signal, the pointer $([ "${POINTER:-off}" = off ] && echo "off the window" || echo "at $POINTER of the window"); counted over $seconds s, from $settle s after the window shows$rest"
else
    export DISPLAY=none   # with none, JUCE would try ":0.0", another program's X server maybe
    echo "# jalv (console), no editor, $signal; counted over $seconds s, from $settle s after its ports appear"
fi
echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "round  case                                                         wake-ups/s  CPU % of a core  involuntary/s  JUCE timer wake-ups/s  settled s  busiest threads (wake-ups/s)" |
    tee "$work/rounds"
for round in $(seq "$rounds"); do
    for c in "$@"; do
        IFS=, read -r -a options <<<"$c"
        uri=${options[0]}
        options=("${options[@]:1}")
        client="wakeups-$round"
        if [ "$kind" = gtk3 ]; then
            jalv.gtk3 -n "$client" "${options[@]}" "$uri" >"$work/jalv.log" 2>&1 &
            jalv_pid=$!
        else
            # jalv quits at the end of its input: kept open (descriptor 3) while it runs.
            rm -f "$work/commands"
            mkfifo "$work/commands"
            jalv -n "$client" "${options[@]}" "$uri" <"$work/commands" >"$work/jalv.log" 2>&1 &
            jalv_pid=$!
            exec 3>"$work/commands"
        fi
        wait_for_port "^$client:"
        if [ "$playing" = 1 ]; then
            jack_metro -n "metro-$round" -b 120 -A 1 -D 200 >"$work/metro.log" 2>&1 &
            metro_pid=$!
            wait_for_port "^metro-$round:"
            source_port=$(jack_ports "metro-$round:" | head -n1)
            # Every audio input of jalv's client.
            jack_ports -p -t "$client:" | awk '
                /^[^ \t]/ { port = $0; next }
                /properties:/ { input = /input/ }
                /audio/ && input { print port }' | while read -r port; do
                jack_connect "$source_port" "$port" || echo "could not connect $port" >&2
            done
        fi
        start=$SECONDS
        if [ "$kind" = gtk3 ]; then
            timeout 60 xdotool search --sync --onlyvisible --pid "$jalv_pid" >/dev/null 2>&1 || fail "no window of jalv.gtk3 within 60 s"
            place_pointer "$jalv_pid"
            start=$SECONDS
            sleep "$settle"
            if [ "$playing" = 0 ] && [ "${POINTER:-off}" = off ]; then
                rest_deadline=$((SECONDS + 60))
                while has_juce_timer "$jalv_pid" && [ "$SECONDS" -lt "$rest_deadline" ]; do
                    sleep 0.1
                done
            fi
        else
            sleep "$settle"
        fi
        settled=$((SECONDS - start))
        snapshot "$jalv_pid" >"$work/before"
        sleep "$seconds"
        snapshot "$jalv_pid" >"$work/after"
        kill -0 "$jalv_pid" 2>/dev/null || fail "jalv quit"
        [ "$kind" = gtk3 ] || exec 3>&-
        end_round
        # Threads that came within the window count from 0.
        awk -v s="$seconds" -v round="$round" -v c="$c" -v settled="$settled" -v hz="$(getconf CLK_TCK)" '
            NR == FNR && $1 == "cpu" { cpu0 = $2; next }
            NR == FNR { voluntary[$1] = $3; involuntary[$1] = $4; next }
            $1 == "cpu" { cpu = ($2 - cpu0) / hz; next }
            {
                rate = ($3 - voluntary[$1]) / s
                total += rate; others += ($4 - involuntary[$1]) / s
                byThread[$1] = rate; name[$1] = $2
                if ($2 == "JUCE_Timer") timer += rate
            }
            END {
                line = ""
                for (k = 0; k < 3; ++k) {
                    best = ""
                    for (t in byThread) if (best == "" || byThread[t] > byThread[best]) best = t
                    if (best == "") break
                    line = line sprintf ("  %s %.1f", name[best], byThread[best])
                    delete byThread[best]
                }
                printf "%-6s %-60s %10.1f  %15.2f  %13.1f  %21.1f  %9d %s\n", round, c, total, 100 * cpu / s, others, timer, settled, line
            }' "$work/before" "$work/after" | tee -a "$work/rounds"
    done
done
awk -v quiet=1 -v ratios="1/$#" -v columns="1 2" -v title="jalv$([ "$kind" = gtk3 ] && echo .gtk3)" \
    -f "$here/../summary.awk" "$work/rounds"
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
