#!/usr/bin/env bash
# The host boundary: only platform/ may talk to the operating system. Fails (exit 1, naming
# each file and line) when product code outside platform/ includes an operating-system header,
# uses std::filesystem (listing, stat, links, temporary files are the platform layer's) or
# needs a host #ifdef.
#
# Exempt: platform/ itself; tests/, bench/ and fuzz/, which make their fixtures with POSIX
# calls on purpose (mkfifo, mknod, chmod, mount, spawning the programs under test) and must not
# rely on the code they test to do so.
set -euo pipefail
cd "$(dirname "$0")/.."

headers='unistd|fcntl|dirent|signal|spawn|poll|pwd|grp|dlfcn|termios|utime|mntent|glob|fnmatch|ftw|libgen|syslog|pthread|semaphore|sched|windows|winbase|winsock2|ws2tcpip|io|direct|process|shlobj|shellapi|tlhelp32|sys/[A-Za-z0-9_/]+'
patterns=(
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*<(${headers})\\.h>"
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(csignal|filesystem)>'
    'std::filesystem'
    '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|_POSIX_VERSION)'
)

mapfile -t files < <(find . \( -path ./platform -o -path ./tests -o -path ./bench -o -path ./fuzz \
    -o -path './build*' -o -path ./.git \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print | sort)

status=0
for pattern in "${patterns[@]}"; do
    if ((${#files[@]})) && grep -nE "$pattern" "${files[@]}" /dev/null; then
        status=1
    fi
done
if ((status)); then
    echo "check-boundary: the lines above reach the host outside platform/; add what they need to platform/" >&2
else
    echo "check-boundary: ${#files[@]} files outside platform/ stay above the host boundary"
fi
exit "$status"
