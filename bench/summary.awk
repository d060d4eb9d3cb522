# The summary of a bench's rounds: for each case, every figure's min / median / max over the
# rounds; and the ratios of one case to another taken round by round (the cases of a round
# ran one after the other, so that a shared machine's drift falls on both), min / median /
# max. Reads what the bench printed:
#   # comment                        echoed
#   round  case  NAME  NAME ...     the header: names separated by two spaces or more
#   1  CASE  NUMBER NUMBER ...      one line per round and case (CASE without spaces);
#                                   a line whose first figure is no number (a failed
#                                   round) is counted as failed
# Variables (awk -v):
#   ratios="A/B ..."    the cases to compare, by number in the order they first appear (1 is
#                       the first case); none by default
#   columns="N ..."     the figures to compare, by number after the case (1 is the first);
#                       every figure by default
#   title="TEXT"        printed above the summary
#   digits=N            significant digits of the figures (3 by default)
#   quiet=1             the summary alone, without the lines read

function isNumber(text) { return text ~ /^-?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?$/ }

function figure(v) { return v >= 10 ^ digits || -v >= 10 ^ digits ? sprintf("%.0f", v) : sprintf("%." digits "g", v) }

# "min / median / max" of the values in list (separated by spaces).
function spread(list,    v, k, i, j, t, median) {
    k = split(list, v, " ")
    if (k == 0)
        return "-"
    for (i = 2; i <= k; ++i)
        for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    median = k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    return figure(v[1]) " / " figure(median) " / " figure(v[k])
}

BEGIN { if (digits == "") digits = 3 }

/^#/ { if (!quiet) print; next }

$1 == "round" {
    count = split($0, names, /  +/) - 2
    for (i = 1; i <= count; ++i) name[i] = names[i + 2]
    if (!quiet) print
    next
}

isNumber($1) && NF >= 2 {
    if (!quiet) print
    c = $2
    if (!(c in caseNumber)) { caseNumber[c] = ++cases; caseText[cases] = c }
    n = caseNumber[c]
    if (!isNumber($3)) { ++failed[n]; next }
    ++rounds[n]
    for (i = 1; i <= count && i + 2 <= NF; ++i)
        if (isNumber($(i + 2))) {
            values[n, i] = values[n, i] " " $(i + 2)
            at[n, $1, i] = $(i + 2)
        }
    roundSeen[$1] = 1
    next
}

!quiet { print }

END {
    if (cases == 0)
        exit
    if (columns == "")
        for (i = 1; i <= count; ++i) columns = columns " " i
    nColumns = split(columns, column, " ")

    width = 0
    for (i = 1; i <= count; ++i) if (length(name[i]) > width) width = length(name[i])

    print ""
    print "# " (title != "" ? title ": " : "") "min / median / max over the rounds"
    for (n = 1; n <= cases; ++n) {
        printf "%s  (%d rounds%s)\n", caseText[n], rounds[n], failed[n] ? ", " failed[n] " failed" : ""
        for (i = 1; i <= count; ++i)
            if (values[n, i] != "")
                printf "    %-" width "s  %s\n", name[i], spread(values[n, i])
    }

    nRatios = split(ratios, ratio, " ")
    for (r = 1; r <= nRatios; ++r) {
        split(ratio[r], pair, "/")
        a = pair[1] + 0; b = pair[2] + 0
        if (!(a in caseText) || !(b in caseText))
            continue
        print ""
        printf "%s\n  / %s, round by round\n", caseText[a], caseText[b]
        for (k = 1; k <= nColumns; ++k) {
            i = column[k] + 0
            list = ""
            for (round in roundSeen)
                if (((a, round, i) in at) && ((b, round, i) in at) && at[b, round, i] + 0 != 0)
                    list = list " " at[a, round, i] / at[b, round, i]
            printf "    %-" width "s  %s\n", name[i], list != "" ? spread(list) : "- (no round with both figures, the second not 0)"
        }
    }
}
