#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it on a working copy of the bundled
# example script.
set -euo pipefail
cd "$(dirname "$0")/.."
# The editor is a desktop program: say so at once rather than after a long build.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
    echo "run-editor: no display is available (DISPLAY is not set); start it from a desktop session," >&2
    echo "            or under a virtual display: xvfb-run -a bash scripts/run-editor.sh" >&2
    exit 1
fi
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target quillset example_disks
# The editor saves a script back over the file it opened, so it works on a copy in the build
# folder and the tracked example is never written. The copy is refreshed only when the example
# is newer, so saved changes stay from one run to the next.
working=build/release/examples/example.txt
mkdir -p "$(dirname "$working")"
cp --update examples/example.txt "$working"
exec build/release/editor/quillset "$working"
