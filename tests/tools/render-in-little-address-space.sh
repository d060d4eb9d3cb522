#!/usr/bin/env bash
# etork-render streams: a WAV file of 200 MB renders with the process's address space
# limited to 64 MB, in which the file's samples alone would not fit three times over; and
# --describe makes none of the demo signal it does not play (at its longest, 17 GB).
#   render-in-little-address-space.sh ETORK-RENDER WORK-FOLDER
set -euo pipefail
render=$1
work=$2
mkdir -p "$work"
input="$work/long.wav"
output="$work/long-etork.wav"
trap 'rm -f "$input" "$output"' EXIT

# Little-endian bytes of a number, as printf escapes.
bytes() {
    local value=$1 count=$2 text="" i
    for ((i = 0; i < count; ++i)); do
        text+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255)))
    done
    printf '%s' "$text"
}

# 25 000 000 stereo frames of 32-bit float at 48 kHz (520.8 s): a header, then silence
# that takes no room on disk.
frames=25000000
data=$((frames * 8))
printf "RIFF$(bytes $((36 + data)) 4)WAVEfmt $(bytes 16 4)$(bytes 3 2)$(bytes 2 2)$(bytes 48000 4)$(bytes $((48000 * 8)) 4)$(bytes 8 2)$(bytes 32 2)data$(bytes $data 4)" >"$input"
truncate -s $((44 + data)) "$input"

report=$(ulimit -v 65536 && "$render" "$input" -o "$output")
echo "$report"
grep -q "^rendered .* (520.83 s, stereo, 48000 Hz)" <<<"$report"
written=$(stat -c %s "$output")
if ((written < data + 44)); then
    echo "the output holds $written bytes, fewer than the $((data + 44)) of the input" >&2
    exit 1
fi

description=$(ulimit -v 65536 && "$render" --describe --rate 768000 --seconds 2796)
grep -q "^  latency: 0 samples" <<<"$description"
