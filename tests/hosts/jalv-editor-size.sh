#!/usr/bin/env bash
# The plug-in's editor in jalv.gtk3: the program given (tests/gui/JalvEditorSizeTest.cpp)
# starts an X display of its own, opens jalv.gtk3 there and drives the editor. This script
# gives it the JACK server jalv needs, and the plug-in.
#   jalv-editor-size.sh PREFIX URI PROGRAM [ARGUMENTS...]
set -uo pipefail
prefix=$1 uri=$2
shift 2

export LV2_PATH="$prefix/lib/lv2"
export JACK_NO_AUDIO_RESERVATION=1
export JACK_NO_START_SERVER=1
export JACK_DEFAULT_SERVER="etork-size-check-$$"
export ETORK_JALV_URI="$uri"

work=$(mktemp -d)
jackd_pid=""
cleanup() {
    if [ -n "$jackd_pid" ]; then
        kill -INT "$jackd_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$jackd_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$jackd_pid" 2>/dev/null
        wait "$jackd_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    [ -f "$work/jackd.log" ] && { echo "--- jackd.log"; cat "$work/jackd.log"; }
    exit 1
}

source "$(dirname "$0")/dummy-jack.sh"
start_dummy_jack

"$@" 9>&-
