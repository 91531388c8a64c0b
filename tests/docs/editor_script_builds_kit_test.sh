#!/usr/bin/env bash
# scripts/run-editor.sh builds only some targets, and `cpack --preset release` packs what it
# finds built: every program or library the kit installs, and the example disks, must be among
# the targets that script builds.
#
#   editor_script_builds_kit_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
script=$source_dir/scripts/run-editor.sh
built=$(sed -n 's/^build release //p' "$script")
[[ -n "$built" ]] || { echo "FAIL: no 'build release TARGET...' line in $script" >&2; exit 1; }
# The example disks are installed from the build folder, so they count as built files too.
installed=$( (cd "$source_dir" && grep -rhoE --include=CMakeLists.txt 'install\(TARGETS [A-Za-z0-9_]+' \
    --exclude-dir=build --exclude-dir=tests --exclude-dir=bench --exclude-dir=fuzz . |
    sed 's/.* //'; echo example_disks) | sort -u)
missing=()
for target in $installed; do
    [[ " $built " == *" $target "* ]] || missing+=("$target")
done
if ((${#missing[@]})); then
    echo "FAIL: scripts/run-editor.sh does not build ${missing[*]}, which the package installs" >&2
    exit 1
fi
echo "run-editor.sh builds every installed target:" $installed
