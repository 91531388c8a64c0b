#!/usr/bin/env bash
# CI step for the Windows build: installs the cross compiler, Wine, Xvfb and xdotool when
# missing, builds hatchway.exe, relaypad.exe, quill.exe and their tests with the windows preset,
# and runs the tests under Wine in a private Wine prefix inside the build folder: headless, except
# the launchers' message boxes, which a test answers on a private X display (xvfb-run).
# Usage: bash scripts/ci-windows.sh   (from anywhere; exit status is the tests')
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
export WINEDEBUG=-all WINEPREFIX="$PWD/build/windows/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml=" # no .NET or Gecko installers on first start
unset DISPLAY
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
jobs=$(nproc)
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
ls -l build/windows/launcher/hatchway.exe build/windows/netlauncher/relaypad.exe \
    build/windows/tools/quill.exe
