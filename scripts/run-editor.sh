#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it on the bundled example script.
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
exec build/release/editor/quillset examples/example.txt
