#!/usr/bin/env bash
# jalv.gtk3's generic controls show the plug-in's values: an instance restored from a saved
# state (jalv.gtk3 -l) opens with jalv's generic UI, which asks the plug-in for every value
# (patch:Get); the answer must carry every parameter's value, those the state changed and
# those it left at their defaults. jalv's dump of what passes between the plug-in and its
# UI (-d) shows it. Run on an X server (scripts/with-xvfb) and with a JACK server
# (scripts/with-jack) of its own.
#   jalv-generic-ui.sh PREFIX URI CHECKS CONFIG STATE... -- EXPECTED...
# STATE and EXPECTED are NAME=VALUE in plain units: the values the saved state sets, and
# every value the UI must then be told. CHECKS is the lilv checks program, which saves the
# state (--save-state) with CONFIG.
set -uo pipefail
prefix=$1 uri=$2 checks=$3 config=$4
shift 4
state=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    state+=("$1")
    shift
done
shift
values=("$@")

export LV2_PATH="$prefix/lib/lv2"
source "$(dirname "$0")/dummy-jack.sh"
begin_jack_check

"$checks" --config="$config" --save-state="$work/state" "${state[@]}" >"$work/save.log" 2>&1 \
    || { cat "$work/save.log"; fail "cannot save a state to load"; }

# Line by line: the dump is read while jalv runs. In a sanitizer build jalv.gtk3 (not
# instrumented) loads the sanitizer's runtime first.
LD_PRELOAD="${ETORK_JALV_PRELOAD:-}" stdbuf -oL jalv.gtk3 -g -d -l "$work/state" -n etork-ui-check "$uri" >"$work/jalv.log" 2>&1 &
jalv_pid=$!

# Every value the UI is told after it asked, property name -> value.
answered() {
    awk '/a patch:Get/ { asked = 1 }
         asked && /patch:property/ { sub(/.*:/, "", $2); sub(/>.*/, "", $2); name = $2 }
         asked && /patch:value/ && name != "" { v = $2; gsub(/"|\^\^.*/, "", v); print name "=" v; name = "" }' \
        "$work/jalv.log" | sort -u
}
for _ in $(seq 300); do
    [ "$(answered | wc -l)" -ge "${#values[@]}" ] && break
    kill -0 "$jalv_pid" 2>/dev/null || fail "jalv.gtk3 quit"
    sleep 0.2
done
grep -q "a patch:Get" "$work/jalv.log" || fail "the generic UI never asked for the values"

for assignment in "${values[@]}"; do
    name=${assignment%%=*} expected=${assignment#*=}
    got=$(answered | awk -F= -v n="$name" '$1 == n { print $2 }' | tail -n1)
    [ -n "$got" ] || fail "the UI was not told the value of $name"
    awk -v a="$got" -v b="$expected" 'BEGIN { exit !(a + 0 == b + 0) }' \
        || fail "the UI was told $name = $got, not $expected"
done
echo "jalv.gtk3's generic UI was told every value after loading ${state[*]}: ${values[*]}"
