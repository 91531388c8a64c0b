#!/usr/bin/env bash
# Installs what is needed, builds everything (release preset) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset=${1:-release}
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
