#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it on the bundled example script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
    echo "run-editor: no display is available (DISPLAY is not set); start it from a desktop session," >&2
    echo "            or try it under a virtual display: xvfb-run bash scripts/run-editor.sh" >&2
    exit 1
fi
if [[ -x build/release/editor/quillset ]]; then
    exec build/release/editor/quillset examples/example.txt
fi
# Until the editor is built, show the example through the command-line companion.
exec build/release/tools/quill check examples/example.txt --text
