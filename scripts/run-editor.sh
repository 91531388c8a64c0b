#!/usr/bin/env bash
# Installs what is needed, builds the kit (the editor, the launchers, quill and the example
# disks: everything the user guide runs and `cpack --preset release` packs) and starts the
# editor on a working copy of the bundled example script.
set -euo pipefail
cd "$(dirname "$0")/.."
# The editor is a desktop program: say so at once rather than after a long build.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
    echo "run-editor: no display is available (DISPLAY is not set); start it from a desktop session," >&2
    echo "            or under a virtual display: xvfb-run -a bash scripts/run-editor.sh" >&2
    exit 1
fi
source scripts/steps.sh
bash scripts/install-deps.sh
configure release
# What the package installs; the tests are left to scripts/run-tests.sh.
build release quillset ORV3D hatchway relaypad quill example_disks
# The editor saves a script back over the file it opened, so it works on a copy in the build
# folder and the tracked example is never written. The copy is refreshed only when the example
# is newer, so saved changes stay from one run to the next.
working=build/release/examples/example.txt
mkdir -p "$(dirname "$working")"
cp --update examples/example.txt "$working"
exec build/release/editor/quillset "$working"
