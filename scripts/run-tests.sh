#!/usr/bin/env bash
# Installs what is needed, builds everything (release preset, or the preset named) and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash scripts/install-deps.sh "$preset"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
