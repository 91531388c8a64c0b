#!/usr/bin/env bash
# Installs what is needed, builds everything (release preset, or the preset named) and runs
# every test. The output stays short: the build's progress, then one line per test program,
# every failure in full and ctest's summary (scripts/ctest-brief.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
preset=${1:-release}
bash scripts/install-deps.sh "$preset"
configure "$preset"
build "$preset"
bash scripts/ctest-brief.sh --preset "$preset"
