#!/usr/bin/env bash
# Completes the plug-in's statement in an LV2 description, in place, for plug-in browsers:
#   lv2-description.sh dsp.ttl CLASS LICENSE [PARAMETER=UNIT ...]
# e.g. lv2-description.sh dsp.ttl lv2:DynamicsPlugin https://spdx.org/licenses/GPL-3.0-or-later threshold=db
#
# JUCE 7.0.5's LV2 client files every effect as a plain lv2:Plugin (browsers file it under no
# category), writes no licence, names no unit for any parameter, and writes the maker's
# homepage and e-mail as <> even when there are none: hosts read <> as the description
# file itself. This adds the class and the licence, gives each named parameter (by its
# label) the unit (units:UNIT), and drops the empty homepage and e-mail.
set -euo pipefail
ttl=$1
class=$2
license=$3
shift 3
export LC_ALL=C

# JUCE writes the description anew with every build; one already completed is left alone.
if grep -q 'doap:license' "$ttl"; then
    exit 0
fi

awk -v class="$class" -v license="$license" -v units="$*" '
    BEGIN {
        n = split(units, pairs, " ")
        for (i = 1; i <= n; ++i) {
            split(pairs[i], kv, "=")
            unitOf["\"" kv[1] "\""] = kv[2]
        }
    }
    # Every line that starts in the first column starts a statement.
    /^[^ \t]/ { label = "" }
    $1 == "rdfs:label" && label == "" && match($0, /"[^"]*"/) { label = substr($0, RSTART, RLENGTH) }
    /^\t+foaf:(homepage|mbox) <> ;$/ { next }
    /^\ta lv2:Plugin ;$/ { print "\ta lv2:Plugin , " class " ;"; next }
    {
        print
        if ($1 == "doap:description")
            print "\tdoap:license <" license "> ;"
        if ($1 == "rdfs:range" && (label in unitOf))
            print "\tunits:unit units:" unitOf[label] " ;"
    }
' "$ttl" > "$ttl.tmp"
mv "$ttl.tmp" "$ttl"
