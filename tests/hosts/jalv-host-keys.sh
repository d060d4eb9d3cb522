#!/usr/bin/env bash
# The editor's keys in jalv.gtk3, a GTK host that embeds it through suil, typed on the
# keyboard (XTest) after a click on the editor, as a user would: a value typed into a
# parameter's field reaches the plug-in; Ctrl+Z, which jalv leaves to the plug-in, undoes
# it in the editor; a key jalv does not use comes back to the editor and the editor does
# not send it up again (no key goes round between the two); Ctrl+Q, jalv's own key, quits
# jalv. jalv runs behind xtrace, which shows what each side of the X connection sent.
# Run on an X server (scripts/with-xvfb) and with a JACK server (scripts/with-jack) of its own.
#   jalv-host-keys.sh PREFIX URI PARAMETER
# PARAMETER: a knob of the default skin, whose value field is typed into.
set -uo pipefail
prefix=$1 uri=$2 parameter=$3

export LV2_PATH="$prefix/lib/lv2"
source "$(dirname "$0")/dummy-jack.sh"
begin_jack_check
show_more() {
    [ -f "$work/trace" ] && { echo "--- key requests and events in the X trace"; grep -E "KeyPress|KeyRelease" "$work/trace" | cut -c1-200 | tail -n 40; }
}
# waits until the command succeeds, for at most $1 tenths of a second
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        kill -0 "$jalv_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

skin="$prefix/lib/lv2/e-tork.lv2/resources/e-tork/skins/default/skin.vexoskin"
readout=$(grep -o "<comp id=\"$parameter\"[^>]*" "$skin" | grep -o 'readoutarea="[^"]*"' | grep -o '[0-9,]*')
[ -n "$readout" ] || fail "the default skin has no value field for $parameter"

# xtrace stands between jalv and the display on a display number of its own, taken as the
# test displays' servers take theirs (scripts/with-xvfb): under the number's lock file,
# which names this script until it exits. The lock goes in whole, through a link: a server
# takes a lock file it reads in part for a stale one. A socket left at a number whose lock
# was free is a stale one too.
lock=$(mktemp /tmp/.etork-lock.XXXXXX)
printf '%10d\n' $$ >"$lock" && chmod 444 "$lock"
fake=""
for n in $(shuf -i 100-899 -n 50); do
    ln "$lock" "/tmp/.X$n-lock" 2>/dev/null && { fake=$n; break; }
done
rm -f "$lock"
[ -n "$fake" ] || fail "no free display number for xtrace"
trap 'end_jack_check; rm -f "/tmp/.X$fake-lock" "/tmp/.X11-unix/X$fake"' EXIT
rm -f "/tmp/.X11-unix/X$fake"

# In a sanitizer build jalv.gtk3 (not instrumented) loads the sanitizer's runtime first. No
# client name (-n): with one, jalv.gtk3 does not quit on Ctrl+Q whatever has the focus.
xtrace -n -D ":$fake" -o "$work/trace" -- env LD_PRELOAD="${ETORK_JALV_PRELOAD:-}" \
    stdbuf -oL jalv.gtk3 -d "$uri" >"$work/jalv.log" 2>&1 &
jalv_pid=$!

# The editor's window: the one in the window suil gives the plug-in, inside jalv's window.
editor_window() {
    timeout 5 xwininfo -root -tree 2>/dev/null | awk '
        /^ *0x/ && depth && match($0, /0x/) > depth { print $1; exit }
        /^ *0x/ { depth = 0 }
        /^ *0x/ && $2 == "\"jalv.gtk3\":" && !/ 10x10\+/ { depth = match($0, /0x/) }'
}
editor_shows() {
    window=$(editor_window)
    [ -n "$window" ] && timeout 5 xwininfo -id "$window" 2>/dev/null | grep -q "IsViewable"
}
wait_for 300 editor_shows || fail "jalv.gtk3 showed no editor"
read -r width height left top < <(timeout 5 xwininfo -id "$window" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h, x, y }')

# A point of the skin page on screen: the page fills the width between the toolbar and the
# status bar, which are equally high (1800 x 720 skin pixels).
at() {
    awk -v w="$width" -v h="$height" -v x0="$left" -v y0="$top" -v x="$1" -v y="$2" 'BEGIN {
        s = w / 1800; t = int((h - int(720 * s)) / 2)
        printf "%d %d", x0 + int(x * s), y0 + t + int(y * s) }'
}
IFS=, read -r rx ry rw rh <<<"$readout"
field=$(at $((rx + rw / 2)) $((ry + rh / 2)))
blank=$(at 900 40)   # the skin's title row, where no control lies

has_focus() { [ "$(timeout 5 xdotool getwindowfocus -f 2>/dev/null)" = "$((window))" ]; }
focus_editor() {
    timeout 5 xdotool mousemove $blank click 1
    wait_for 100 has_focus
}
focus_editor || fail "a click on the editor did not give it the keyboard focus"

# The values of the parameter the plug-in told jalv, in order.
values() {
    awk -v p="$parameter" '/a patch:Set/ { set = 1; next }
        set && /patch:property/ { mine = index($0, ":" p ">") > 0; next }
        set && /patch:value/ { if (mine) { v = $2; gsub(/"|\^\^.*/, "", v); print v } set = 0 }' "$work/jalv.log"
}
last_value_is() { [ "$(values | tail -n1)" = "$1" ]; }

# Typed into the value field (a double click opens it).
timeout 5 xdotool mousemove $field click --repeat 2 --delay 80 1
timeout 5 xdotool type --delay 20 -- "-6"
timeout 5 xdotool key Return
wait_for 100 last_value_is "-6.0" || fail "the value typed into the field did not reach the plug-in (values: $(values | tr '\n' ' '))"

# Ctrl+Z: jalv has no use for it and hands it back; the editor undoes the typed value.
focus_editor || fail "the editor lost the keyboard focus"
timeout 5 xdotool key ctrl+z
wait_for 100 last_value_is "0.0" || fail "Ctrl+Z did not undo in the editor (values: $(values | tr '\n' ' '))"

# A key jalv does not use: the editor's connection sends it up once; once jalv has handed it
# back, Ctrl+Q follows it into the editor's queue, so anything the editor did with the key
# it was handed back shows before Ctrl+Q does.
lines=$(wc -l <"$work/trace")
timeout 5 xdotool key x
typed() { tail -n +"$((lines + 1))" "$work/trace" | grep -m1 -E '^[0-9]+:>:[^ ]* Event KeyPress' ; }
wait_for 100 typed || fail "the editor's connection never got the key typed"
connection=$(typed | cut -d: -f1)
code=$(typed | grep -o 'keycode=0x[0-9a-f]*')
handed_back() {
    tail -n +"$((lines + 1))" "$work/trace" | grep -q -E "^$connection:>:[^ ]* Event \(generated\) KeyPress\(2\) $code "
}
wait_for 100 handed_back || fail "jalv did not hand the key back to the editor"
timeout 5 xdotool key ctrl+q

# Ctrl+Q quits jalv (xtrace ends with it).
for _ in $(seq 100); do
    kill -0 "$jalv_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$jalv_pid" 2>/dev/null && fail "Ctrl+Q typed into the editor did not quit jalv"
wait "$jalv_pid"
jalv_pid=""

sent_up=$(tail -n +"$((lines + 1))" "$work/trace" | grep -c -E "^$connection:<:.*SendEvent .* KeyPress\(2\) $code ")
[ "$sent_up" -eq 1 ] || fail "the editor sent the key to jalv $sent_up times, not once"
echo "jalv.gtk3 with e-tork's editor focused: the value field took -6, Ctrl+Z undid it, an unused key went up once and came back, Ctrl+Q quit jalv"
