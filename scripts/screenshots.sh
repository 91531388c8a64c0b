#!/usr/bin/env bash
# Renders the editor's windows and dialogs offscreen into docs/screenshots/*.png.
# Usage: bash scripts/screenshots.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
out="docs/screenshots"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake --preset release -B "$build"
fi
cmake --build "$build" --target quillset-screenshots
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
"$build/editor/quillset-screenshots" "$out" examples/example.txt
# The list editors, Scan Disks and About box render themselves from their tests when asked to.
targets=()
for name in editor_list_screenshots_test editor_scan_screenshots_test editor_about_screenshots_test; do
    if cmake --build "$build" --target "$name" >/dev/null 2>&1; then
        targets+=("$name")
    fi
done
# They show the example project with the 3-D look, as the program does.
cmake --build "$build" --target ORV3D
for name in "${targets[@]}"; do
    QUILLSET_SCREENSHOT_DIR="$PWD/$out" QUILLSET_SCREENSHOT_LOOK="$PWD/$build/editor/libORV3D.so" \
        QUILLSET_SCREENSHOT_SCRIPT="$PWD/examples/example.txt" "$build/tests/editor/$name" >/dev/null
done
ls -1 "$out"/*.png
