#!/usr/bin/env bash
# Runs ctest with the arguments given and prints its run briefly: while the tests run, one
# updating progress line on a terminal (elsewhere a line every 30 seconds); each failing test in
# full as it ends; then one line per test program with how many of its cases passed, and ctest's
# own closing lines ("100% tests passed, 0 tests failed out of N", the failed list, the time).
# The exit status is ctest's.
#
#   bash scripts/ctest-brief.sh --preset release [CTEST OPTIONS...]
set -uo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ctest-brief-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Which program each test runs: a case found in a GoogleTest program is grouped under that
# program; any other test (a Qt Test program, a script) stands for itself.
ctest "$@" --show-only=json-v1 2>/dev/null | awk '
    /"command" :/ { incmd = 1; first = ""; gtest = 0; next }
    incmd && /^[[:space:]]*\[[[:space:]]*$/ { next }
    incmd && /^[[:space:]]*\]/ { incmd = 0; havecmd = 1; next }
    incmd {
        value = $0
        sub(/^[[:space:]]*"/, "", value); sub(/",?[[:space:]]*$/, "", value)
        if (first == "") first = value
        if (value ~ /^--gtest_filter=/) gtest = 1
        next
    }
    havecmd && /"name" :/ {
        name = $0
        sub(/^[[:space:]]*"name" : "/, "", name); sub(/",?[[:space:]]*$/, "", name)
        program = name
        if (gtest) { program = first; sub(/.*\//, "", program) }
        print name "\t" program
        havecmd = 0
    }' >"$scratch/programs"

# The programs are listed in the order in which ctest knows their tests.
declare -A program_of=() passed=() failed=() seconds=()
order=()
while IFS=$'\t' read -r name program; do
    program_of[$name]=$program
    if [[ -z "${passed[$program]+x}" ]]; then
        order+=("$program")
        passed[$program]=0 failed[$program]=0 seconds[$program]=0
    fi
done <"$scratch/programs"

tty=0
[[ -t 1 ]] && tty=1
# Seconds without a line after which the progress is shown again.
quiet_limit=30
((tty)) && quiet_limit=10
done_count=0 total=0 started=$SECONDS last_note=$SECONDS
showing_failure=0 closing=0 progress_shown=0

clear_progress() {
    if ((progress_shown)); then
        printf '\r\033[K'
        progress_shown=0
    fi
}

note_result() { # name outcome time
    local program=${program_of[$1]:-$1}
    if [[ -z "${passed[$program]+x}" ]]; then
        order+=("$program")
        passed[$program]=0 failed[$program]=0 seconds[$program]=0
    fi
    if [[ $2 == pass ]]; then
        passed[$program]=$((passed[$program] + 1))
    else
        failed[$program]=$((failed[$program] + 1))
    fi
    # Tenths of a second, summed without floating point.
    local whole=${3%.*} fraction=${3#*.}
    seconds[$program]=$((seconds[$program] + 10#${whole:-0} * 10 + 10#${fraction:0:1}))
}

print_programs() {
    local program width=0 line
    for program in "${order[@]}"; do
        ((${#program} > width)) && width=${#program}
    done
    for program in "${order[@]}"; do
        ((passed[$program] + failed[$program])) || continue # not run this time
        line=$(printf '%-*s %4d passed' "$width" "$program" "${passed[$program]}")
        ((failed[$program])) && line+=$(printf ', %d FAILED' "${failed[$program]}")
        printf '%s  %d.%d s\n' "$line" $((seconds[$program] / 10)) $((seconds[$program] % 10))
    done
}

status_re='^ *([0-9]+)/([0-9]+) +Test +#[0-9]+: ([^ ]+) .* ([0-9]+\.[0-9]+) sec$'
pending=
while :; do
    status=0
    IFS= read -r -t "$quiet_limit" chunk || status=$?
    if ((status > 128)); then
        # No whole line for 30 seconds: keep what came and say the run is alive.
        pending+=$chunk
        if ((closing)); then
            continue
        elif ((tty)); then
            printf '\r\033[K[%d/%d] tests done, %d s' "$done_count" "$total" $((SECONDS - started))
            progress_shown=1
        else
            echo "[$done_count/$total] tests done, $((SECONDS - started)) s"
            last_note=$SECONDS
        fi
        continue
    fi
    line=$pending$chunk
    pending=
    ((status != 0)) && [[ -z "$line" ]] && break
    if ((closing)); then
        [[ -n "$line" ]] && echo "$line"
    elif [[ $line =~ tests\ passed,\ .*tests\ failed\ out\ of ]]; then
        clear_progress
        print_programs
        echo
        echo "$line"
        closing=1
    elif [[ $line =~ $status_re ]]; then
        done_count=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        name=${BASH_REMATCH[3]}
        if [[ $line == *" Passed "* ]]; then
            note_result "$name" pass "${BASH_REMATCH[4]}"
            showing_failure=0
            if ((tty)); then
                printf '\r\033[K[%d/%d] %s' "$done_count" "$total" "$name"
                progress_shown=1
            elif ((SECONDS - last_note >= 30)); then
                echo "[$done_count/$total] tests done, $((SECONDS - started)) s"
                last_note=$SECONDS
            fi
        else
            note_result "$name" fail "${BASH_REMATCH[4]}"
            clear_progress
            echo "$line"
            showing_failure=1
        fi
    elif [[ $line =~ ^\ *Start\ +[0-9]+: ]]; then
        showing_failure=0
    elif ((showing_failure)); then
        echo "$line"
    elif [[ $line == *rror* || $line == *"No tests were found"* ]]; then
        # ctest's own complaints (a missing build folder, no tests) are shown as they come.
        clear_progress
        echo "$line"
    fi
    ((status != 0)) && break
done < <(ctest "$@" 2>&1; echo "$?" >"$scratch/status")

clear_progress
wait
status=$(cat "$scratch/status" 2>/dev/null || echo 1)
if ((!closing)); then
    print_programs
fi
exit "$status"
