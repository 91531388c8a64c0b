#!/usr/bin/env bash
# Style checks of CI. Every C++ file of the repository must be clang-format clean; the
# translation units of the C++ files a change touches must be clang-tidy clean (.clang-tidy,
# warnings fail). Only the changed units are analysed, so the step stays cheap.
#
# Usage: bash scripts/check-style.sh [format|tidy] [BASE]
#   format      clang-format over every tracked *.cpp and *.h
#   tidy        clang-tidy over the .cpp files changed since BASE (default: the previous
#               commit), and the .cpp beside each changed header; needs the release build's
#               compile_commands.json (run after the release build)
# Exit status 0 when clean, 1 when a file is not.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-format}
base=${2:-HEAD~1}

case "$what" in
format)
    git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror
    echo "check-style: every C++ file is clang-format clean"
    ;;
tidy)
    database=build/release
    if [[ ! -f "$database/compile_commands.json" ]]; then
        echo "check-style: no $database/compile_commands.json; build the release preset first" >&2
        exit 1
    fi
    tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
    if [[ -z "$tidy" ]]; then
        echo "check-style: clang-tidy is not installed" >&2
        exit 1
    fi
    if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
        base=4b825dc642cb6eb9a060e54bf8d69288fbee4904 # the empty tree: everything is new
    fi
    units=()
    while IFS= read -r file; do
        case "$file" in
        *.cpp) candidate=$file ;;
        *.h) candidate=${file%.h}.cpp ;;
        *) continue ;;
        esac
        # Only units the build knows (a header without a .cpp beside it has none of its own).
        if [[ -f "$candidate" ]] && grep -q "\"file\": \"[^\"]*/$candidate\"" \
            "$database/compile_commands.json"; then
            units+=("$candidate")
        fi
    done < <(git diff --name-only --diff-filter=AMR "$base" -- '*.cpp' '*.h' | sort -u)
    if [[ ${#units[@]} -eq 0 ]]; then
        echo "check-style: no changed translation unit to analyse"
        exit 0
    fi
    mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u)
    # The tests' precompiled headers are GCC's, which clang cannot read: analyse without them.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    sed -E 's# -Winvalid-pch -include [^ ]*cmake_pch\.hxx##g' "$database/compile_commands.json" \
        >"$scratch/compile_commands.json"
    database=$scratch
    echo "check-style: clang-tidy over ${#units[@]} changed translation units"
    printf '%s\n' "${units[@]}" |
        xargs -r -P "$(nproc)" -n 4 "$tidy" -p "$database" --quiet --warnings-as-errors='*'
    echo "check-style: the changed translation units are clang-tidy clean"
    ;;
*)
    echo "usage: check-style.sh [format|tidy] [BASE]" >&2
    exit 2
    ;;
esac
