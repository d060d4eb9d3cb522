#!/usr/bin/env bash
# Puts the scale points of an LV2 description in the parameter's own range, in place:
#   lv2-scale-points.sh dsp.ttl
#
# JUCE 7.0.5's LV2 client writes each parameter's lv2:minimum, lv2:maximum and
# lv2:default, and exchanges values with the host, in the parameter's range, but writes
# the rdf:value of its scale points (the named values of a discrete parameter) as
# normalised 0..1 values: a host would offer "noisy" at 0.25 of the 0..4 "type" and set
# 0.25 when it is chosen. Scale points that run from 0 to 1 on a parameter whose range
# is not 0..1 are mapped onto the range; any other description is left as it is.
set -euo pipefail
ttl=$1
export LC_ALL=C

awk '
    # Every line that starts in the first column starts a statement (one parameter).
    # First pass: each statement'"'"'s range and its first and last scale-point value.
    NR == FNR {
        if ($0 ~ /^[^ \t]/) statement++
        if ($1 == "lv2:minimum") low[statement] = $2 + 0
        if ($1 == "lv2:maximum") high[statement] = $2 + 0
        if ($1 == "rdf:value") {
            if (! (statement in first)) first[statement] = $2 + 0
            last[statement] = $2 + 0
        }
        next
    }
    FNR == 1 { statement = 0 }
    {
        if ($0 ~ /^[^ \t]/) statement++
        s = statement
        if ($1 == "rdf:value" && (s in low) && (s in high) && first[s] == 0 && last[s] == 1 \
            && ! (low[s] == 0 && high[s] == 1))
            sub(/rdf:value [^ ;]+/, "rdf:value " (low[s] + ($2 + 0) * (high[s] - low[s])))
        print
    }
' "$ttl" "$ttl" > "$ttl.tmp"
mv "$ttl.tmp" "$ttl"
