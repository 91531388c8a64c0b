#!/usr/bin/env bash
# Runs the shell commands of the user guide in order, as a reader types them at the top of the
# source tree, in a scratch copy of the tree: the example script, the built programs and the
# example disks and product. It fails at the first command that fails, and where the guide shows
# a command's output under "<!-- guide test: the output below -->", when the output differs
# ("..." in a shown line stands for any text, such as the reader's own folder).
#
# The editor needs a display, so its commands are left out; where the guide has the reader do
# something in the editor that later commands rely on, a comment "<!-- guide test: COMMAND -->"
# gives the command that does the same, and it runs in its place.
#
#   guide_test.sh SOURCE_DIR BINARY_DIR WORK_DIR
set -uo pipefail
source_dir=$1 binary_dir=$2 work=$3
guide=$source_dir/docs/user-guide.md

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/tree/build/release/examples" "$work/tmp" || fail "cannot make $work"
tree=$work/tree
cp -r "$source_dir/examples" "$tree/examples" || fail "cannot copy the examples"
for program in tools/quill launcher/hatchway netlauncher/relaypad; do
    [[ -x "$binary_dir/$program" ]] || fail "$binary_dir/$program is not built"
    mkdir -p "$tree/build/release/$(dirname "$program")"
    cp "$binary_dir/$program" "$tree/build/release/$program" || fail "cannot copy $program"
done
for part in disk1 disk2 product; do
    [[ -d "$binary_dir/examples/$part" ]] || fail "$binary_dir/examples/$part is not built"
    cp -r "$binary_dir/examples/$part" "$tree/build/release/examples/$part" || fail "cannot copy $part"
done

# The guide as steps: "run <line> <file>" or "expect <line> <file>", one per line of $work/steps.
# Commands that start the editor, or need a display, are left out.
awk -v dir="$work" '
    function flush_block() {
        if (text != "") { n++; file = dir "/step" n; printf "%s", text > file; close(file)
                          print kind, start, file > (dir "/steps") }
        text = ""
    }
    /^```sh[[:space:]]*$/ { inblock = 1; kind = "run"; start = NR + 1; text = ""; next }
    /^```text[[:space:]]*$/ {
        inblock = 1; text = ""; start = NR + 1
        kind = expecting ? "expect" : "skip"; expecting = 0; next
    }
    /^```[[:space:]]*$/ && inblock { inblock = 0; if (kind != "skip") flush_block(); next }
    inblock {
        if (kind == "run" && $0 ~ /^(bash scripts\/run-editor\.sh|xvfb-run|build\/release\/editor\/quillset)/)
            next
        text = text $0 "\n"; next
    }
    /^<!-- guide test: the output below -->$/ { expecting = 1; next }
    /^<!-- guide test: .* -->$/ {
        line = $0; sub(/^<!-- guide test: /, "", line); sub(/ -->$/, "", line)
        kind = "run"; start = NR; text = line "\n"; flush_block(); next
    }' "$guide" || fail "cannot read $guide"
[[ -s "$work/steps" ]] || fail "no command found in $guide"

ran=0
last_output=
while read -r kind line file; do
    case $kind in
    run)
        output=$file.out
        (cd "$tree" && TMPDIR="$work/tmp" bash -euo pipefail "$file" >"$output" 2>"$file.err")
        status=$?
        if ((status != 0)); then
            echo "FAIL: the command at line $line of the guide ended with $status:" >&2
            sed 's/^/    /' "$file" >&2
            echo "  standard output:" >&2
            sed 's/^/    /' "$output" >&2
            echo "  standard error:" >&2
            sed 's/^/    /' "$file.err" >&2
            exit 1
        fi
        last_output=$output
        ran=$((ran + 1))
        ;;
    expect)
        [[ -n "$last_output" ]] || fail "line $line of the guide shows an output before any command"
        mapfile -t wanted <"$file"
        mapfile -t got <"$last_output"
        same=1
        ((${#wanted[@]} == ${#got[@]})) || same=0
        for i in "${!wanted[@]}"; do
            ((same)) || break
            # The shown line as a pattern: every character literal except "...".
            pattern=$(printf '%s' "${wanted[i]}" | sed 's/[][\\*?]/\\&/g; s/\.\.\./*/g')
            [[ "${got[i]:-}" == $pattern ]] || same=0
        done
        if ((!same)); then
            echo "FAIL: the output shown at line $line of the guide is not what the command printed:" >&2
            diff "$file" "$last_output" >&2
            exit 1
        fi
        ;;
    esac
done <"$work/steps"
echo "ran the guide's $ran commands"
# relaypad does not wait for what it starts: give a launcher it started a moment to clean up.
for _ in $(seq 1 50); do
    [[ -z "$(ls -A "$work/tmp")" ]] && break
    sleep 0.1
done
[[ -z "$(ls -A "$work/tmp")" ]] || fail "the commands left files in their temporary folder: $(ls -A "$work/tmp")"
rm -rf "$work"
