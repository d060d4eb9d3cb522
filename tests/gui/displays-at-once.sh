#!/usr/bin/env bash
# Test displays started at the same moment, as parallel tests start theirs, are each their
# own: COUNT displays started at once through scripts/with-xvfb (as tests/gui's programs
# start theirs: the script keeps each until its input ends) each come up with twm on a
# number of its own, a property set on one's root window shows on that display alone, and
# each goes, lock and all, once its input ends.
#   displays-at-once.sh COUNT
set -uo pipefail
count=$1
script="$(dirname "$0")/../../scripts/with-xvfb"
work=$(mktemp -d) && [ -d "$work" ] || { echo "FAILED: mktemp -d could not make a work folder"; exit 1; }
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*"
    for i in $(seq "$count"); do
        [ -s "$work/err$i" ] && { echo "--- display $i"; cat "$work/err$i"; }
    done
    exit 1
}

pids=() inputs=()
for i in $(seq "$count"); do
    mkfifo "$work/in$i"
    bash "$script" <"$work/in$i" >"$work/name$i" 2>"$work/err$i" &
    pids[i]=$!
    exec {fd}>"$work/in$i"
    inputs[i]=$fd
done

# The script bounds its own waits: each prints a name or exits.
for i in $(seq "$count"); do
    while [ ! -s "$work/name$i" ] && kill -0 "${pids[i]}" 2>/dev/null; do
        sleep 0.1
    done
    grep -q '^:[0-9]*$' "$work/name$i" || fail "display $i did not start"
done
names=$(cat "$work"/name*)
[ "$(sort -u <<<"$names" | wc -l)" -eq "$count" ] || fail "displays share a number: $(echo $names)"

for i in $(seq "$count"); do
    timeout 5 xprop -display "$(cat "$work/name$i")" -root -f ETORK_DISPLAY_TEST 8s -set ETORK_DISPLAY_TEST "display $i" \
        || fail "display $i does not answer"
done
for i in $(seq "$count"); do
    name=$(cat "$work/name$i")
    timeout 5 xprop -display "$name" -root _MIT_PRIORITY_COLORS | grep -q ' = ' || fail "no twm on display $i ($name)"
    got=$(timeout 5 xprop -display "$name" -root ETORK_DISPLAY_TEST)
    [ "$got" = "ETORK_DISPLAY_TEST(STRING) = \"display $i\"" ] || fail "display $i ($name) shows: $got"
done

for i in $(seq "$count"); do
    exec {inputs[i]}>&-
done
for i in $(seq "$count"); do
    wait "${pids[i]}" || fail "display $i ended with status $?"
    name=$(cat "$work/name$i")
    [ ! -e "/tmp/.X${name#:}-lock" ] || fail "the server of display $i ($name) is left"
done
echo "$count displays started at once, each its own: $(echo $names)"
