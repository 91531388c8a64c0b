#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and packaging Quillset need (run as
# root; dpkg-dev and file are what cpack needs to find the package's library dependencies).
# With the argument "windows" (the preset) it installs what the Windows build needs instead:
# the mingw-w64 cross compiler, Wine, the GoogleTest sources, and Xvfb with xdotool for the
# launchers' message boxes.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev zlib1g-dev xauth xvfb openbox mtools dosfstools dpkg-dev file
          clang-format clang-tidy)
if [[ "${1:-}" == windows ]]; then
    packages=(cmake ninja-build pkg-config googletest g++-mingw-w64-x86-64-posix wine64 mtools
              xvfb xauth xdotool)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # dpkg lists every file it unpacks: keep that in a log, shown only when something fails.
    log=$(mktemp "${TMPDIR:-/tmp}/install-deps-XXXXXX")
    if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
fi
