#!/usr/bin/env bash
# etork-render replaces its output only once the new file is complete and on the disk: a
# file-size limit met at the very end, Ctrl+C, `timeout`, a hang-up, Ctrl+\ and (where the
# folder's file system has files without names) a kill leave the earlier file as it was,
# with nothing beside it, and the program's status says what stopped it.
#   render-stops-cleanly.sh ETORK-RENDER WORK-FOLDER
set -euo pipefail
render=$1
work=$2
out="$work/out"
target="$out/target.wav"
earlier="$work/earlier.wav"
rm -rf "$work"
mkdir -p "$out"
ulimit -c 0 # Ctrl+\ makes no core file
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*" >&2
    exit 1
}

# The earlier file is there, unchanged, alone.
expectEarlierAlone() {
    local names
    names=$(ls -A "$out")
    [[ "$names" == target.wav ]] || fail "$1: the folder holds: $names"
    cmp -s "$target" "$earlier" || fail "$1: the earlier file changed"
}

"$render" --seconds 0.7035 -o "$target" >/dev/null
cp "$target" "$earlier"

# A file-size limit above the writer's full chunks, below the whole file (270248 bytes):
# the last bytes and the header are written as the file is completed. The limit's signal is
# ignored, or at its default, as a plain `ulimit -f` in a shell leaves it.
for limitSignal in ignore default; do
    status=0
    message=$(ulimit -f 262 && env --$limitSignal-signal=XFSZ "$render" --seconds 0.7035 -o "$target" 2>&1 >/dev/null) || status=$?
    ((status == 1)) || fail "size limit, its signal $limitSignal: exit status $status"
    [[ "$message" == "etork-render: cannot write \"$target\": File too large" ]] || fail "size limit, its signal $limitSignal: said \"$message\""
    expectEarlierAlone "size limit, its signal $limitSignal"
done

# The open file the render writes its output to, once it holds something: its name in
# /proc (with " (deleted)" where the file has no name yet).
growingOutput() {
    local fd name
    for fd in /proc/"$1"/fd/*; do
        name=$(readlink "$fd" 2>/dev/null) || continue
        if [[ "$name" == "$out/"* ]] && (($(stat -L -c %s "$fd" 2>/dev/null || echo 0) > 0)); then
            echo "$name"
            return 0
        fi
    done
    return 1
}

for signal in INT TERM HUP QUIT KILL; do
    # An hour of the demo signal: far longer than the wait for its output to start. The
    # signals are reset to their defaults, which a background job of a script does not have.
    env --default-signal "$render" --seconds 3600 -o "$target" >/dev/null 2>&1 &
    pid=$!
    file=""
    for ((i = 0; i < 1200; ++i)); do
        file=$(growingOutput $pid) && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.05
    done
    if [[ -z "$file" ]]; then
        kill -KILL $pid 2>/dev/null || true
        fail "$signal: the render's output did not start"
    fi
    if [[ $signal == KILL && "$file" != *" (deleted)" ]]; then
        kill -KILL $pid
        wait $pid || true
        rm -f "$out"/etork-render-*.tmp
        echo "skipped SIGKILL: the folder's file system has no files without names (O_TMPFILE); the render wrote $file"
        continue
    fi
    kill -$signal $pid
    status=0
    wait $pid || status=$?
    expected=$((128 + $(kill -l $signal)))
    ((status == expected)) || fail "$signal: exit status $status, not $expected"
    expectEarlierAlone "$signal"
    echo "SIG$signal while writing $file: status $status, the earlier file kept, nothing left"
done
