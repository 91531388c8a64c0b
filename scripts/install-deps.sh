#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Quillset needs (run as root).
# With the argument "windows" (the preset) it installs what the Windows build needs instead:
# the mingw-w64 cross compiler, Wine and the GoogleTest sources.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev zlib1g-dev xauth xvfb openbox mtools)
if [[ "${1:-}" == windows ]]; then
    packages=(cmake ninja-build pkg-config googletest g++-mingw-w64-x86-64-posix wine64 mtools)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
