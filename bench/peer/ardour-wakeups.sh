#!/usr/bin/env bash
# How often headless Ardour 7 (ardour7-lua, dummy backend, transport stopped) wakes while a
# session holds one track with one plug-in and nothing happens: the voluntary context
# switches of all its threads, read from /proc twice, SECONDS apart, once it has settled.
# The cases alternate, each round a fresh Ardour; "none" is the session without a plug-in,
# Ardour's own share.
#   ardour-wakeups.sh ROUNDS SECONDS CASE...
# CASE: none, lv2:URI (found on LV2_PATH) or vst3:PREFIX (e-tork's VST3 bundle installed
# under PREFIX/lib/vst3).
set -uo pipefail
rounds=$1 seconds=$2
shift 2

vst3uid=ABCDEF019182FAEB5645584F4554524B
settle=5
work=$(mktemp -d) && [ -d "$work" ] || { echo "FAILED: mktemp -d could not make a work folder"; exit 1; }
ardour_pid=""
cleanup() {
    [ -n "$ardour_pid" ] && kill -KILL "$ardour_pid" 2>/dev/null && wait "$ardour_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    [ -f "$work/ardour.log" ] && { echo "--- ardour.log"; tail -20 "$work/ardour.log"; }
    exit 1
}

total_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'
}

# The session script: a track with the plug-in, then idle long enough to be counted.
script() {   # $1 session folder, $2 plug-in type or "", $3 plug-in id
    cat <<EOF
local be = AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_sample_rate (48000)
assert (AudioEngine:start (false) == 0, "engine")
assert (create_session ("$1", "s", 48000), "session")
local track = Session:new_audio_track (2, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
EOF
    [ -z "$2" ] || cat <<EOF
local plugin = ARDOUR.LuaAPI.new_plugin (Session, "$3", ARDOUR.PluginType.$2, "")
assert (not plugin:isnil (), "plug-in")
assert (track:add_processor_by_index (plugin, 0, nil, true) == 0, "insert")
EOF
    cat <<EOF
print ("SESSION-READY")
io.stdout:flush ()
ARDOUR.LuaAPI.usleep ($(( (settle + seconds + 5) * 1000000 )))
AudioEngine:stop (false)
os.exit (0)
EOF
}

echo "# headless Ardour 7, dummy backend at 48 kHz, stopped; one track; counted over $seconds s after $settle s"
echo "round  case                                                         wake-ups/s"
for round in $(seq "$rounds"); do
    for case in "$@"; do
        dir=$work/$round-${case//[^a-z0-9]/_}
        mkdir -p "$dir/home/.lv2" "$dir/home/.vst3"
        type="" id=""
        case "$case" in
            none) ;;
            lv2:*) type=LV2 id=${case#lv2:} ;;
            vst3:*)
                type=VST3 id=$vst3uid
                cp -r "${case#vst3:}/lib/vst3/e-tork.vst3" "$dir/home/.vst3/"
                # Ardour finds VST3 plug-ins through its scan cache, which must be newer
                # than the bundle.
                find "$dir/home/.vst3" -exec touch -h -d "@$(($(date +%s) - 10))" {} +
                HOME=$dir/home LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner \
                    "$dir/home/.vst3/e-tork.vst3" >"$dir/scan.log" 2>&1 || fail "the VST3 scan failed" ;;
            *) fail "unknown case $case" ;;
        esac
        script "$dir/session" "$type" "$id" >"$dir/session.lua"
        # No display: without one JUCE would try ":0.0", another program's X server maybe.
        HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_CACHE_HOME=$dir/home/.cache DISPLAY=none \
            ardour7-lua "$dir/session.lua" >"$work/ardour.log" 2>&1 &
        ardour_pid=$!
        for _ in $(seq 600); do
            grep -q SESSION-READY "$work/ardour.log" && break
            kill -0 "$ardour_pid" 2>/dev/null || fail "Ardour quit before the session was ready ($case)"
            sleep 0.1
        done
        grep -q SESSION-READY "$work/ardour.log" || fail "the session was not ready in a minute ($case)"
        sleep "$settle"
        before=$(total_switches "$ardour_pid")
        sleep "$seconds"
        after=$(total_switches "$ardour_pid")
        kill -0 "$ardour_pid" 2>/dev/null || fail "Ardour quit while it was counted ($case)"
        kill -KILL "$ardour_pid" 2>/dev/null
        wait "$ardour_pid" 2>/dev/null
        ardour_pid=""
        awk -v r="$round" -v c="$case" -v b="$before" -v a="$after" -v s="$seconds" \
            'BEGIN { printf "%-6s %-60s %10.1f\n", r, c, (a - b) / s }'
        rm -rf "$dir"
    done
done
