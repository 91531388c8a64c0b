#!/usr/bin/env bash
# Builds the Debian package from the release build (bash scripts/run-tests.sh makes it), checks it
# with lintian and desktop-file-validate, then runs the kit from the package twice: unpacked into
# a scratch root (dpkg-deb -x), and installed on this machine (dpkg -i, as root), which is
# removed again at the end whatever happened.
#
# Usage: bash scripts/ci-package.sh [--no-install]   (--no-install: only the unpacked root)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=build/release
install_on_host=1
[[ "${1:-}" == --no-install ]] && install_on_host=0

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "ci-package: $*" >&2
    exit 1
}

step "tools"
needed=(lintian desktop-file-utils dpkg-dev file man-db shared-mime-info)
missing=()
for p in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>&1 | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillset-package-XXXXXX")
installed=0
cleanup() {
    local status=$?
    if ((installed)); then
        echo "== removing the installed package"
        # Removed, then purged: its maintainer scripts would otherwise leave its record behind.
        { dpkg -r quillset && dpkg --purge quillset; } >"$scratch/remove.log" 2>&1 ||
            { cat "$scratch/remove.log"; status=1; }
    fi
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT
log=$scratch/log

step "package"
[[ -f "$build/CMakeCache.txt" ]] || cmake --preset release
cmake --preset release >"$log" # picks up packaging files added since the last configure
cmake --build --preset release
rm -f "$build"/package/quillset_*.deb
cpack --preset release >"$log" || { cat "$log"; fail "cpack failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$build/package/quillset_${version}_${arch}.deb"
[[ -f "$deb" ]] || fail "cpack did not make $deb"
echo "$deb"
dpkg-deb -I "$deb" | sed -n '/^ Package:/,$p'


step "lintian"
# Errors fail the run; warnings are shown (the README's packaging notes say why each stays).
lintian_status=0
lintian_output=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_output" || true
((lintian_status == 0)) || fail "lintian reports errors"

root="$scratch/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"

step "contents"
for f in usr/bin/quillset usr/bin/hatchway usr/bin/relaypad usr/bin/quill \
    usr/lib/quillset/libORV3D.so usr/share/quillset/help/quillset-help.html \
    usr/share/quillset/examples/example.txt usr/share/quillset/examples/disk1/install.inf \
    usr/share/quillset/examples/disk2/inkwell.ex_ usr/share/applications/quillset.desktop \
    usr/share/mime/packages/quillset.xml usr/share/icons/hicolor/scalable/apps/quillset.svg \
    usr/share/icons/hicolor/48x48/apps/quillset.png usr/share/doc/quillset/copyright \
    usr/share/man/man1/quill.1.gz usr/share/man/man1/quillset.1.gz \
    usr/share/man/man1/hatchway.1.gz usr/share/man/man1/relaypad.1.gz; do
    [[ -f "$root/$f" ]] || fail "the package lacks /$f"
done
desktop-file-validate "$root/usr/share/applications/quillset.desktop" || fail "desktop file"
# The MIME type must read into a database and recognise a compressed script by its content.
mkdir -p "$scratch/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/quillset.xml" \
    "$scratch/mime/packages/"
update-mime-database "$scratch/mime" >"$log" 2>&1 || { cat "$log"; fail "MIME type"; }
grep -qx 'application/x-quillset-inf2' "$scratch/mime/types" || fail "MIME type not registered"
for page in quill quillset hatchway relaypad; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >"$log")
    [[ -z "$warnings" ]] || fail "man $page: $warnings"
done
# No path of this build machine in the programs: no RUNPATH, no source or build folder.
for f in "$root"/usr/bin/* "$root"/usr/lib/quillset/*; do
    if readelf -d "$f" | grep -qE 'RPATH|RUNPATH'; then
        fail "$f has a run path: $(readelf -d "$f" | grep -E 'RPATH|RUNPATH')"
    fi
    if strings -a "$f" | grep -qF "$source_dir"; then
        fail "$f holds a path of the build machine: $(strings -a "$f" | grep -F "$source_dir" | head -1)"
    fi
done
echo "files, desktop entry, MIME type, manual pages and run paths are fine"

# The same checks on a tree whose programs are in PREFIX/bin.
run_checks() {
    local prefix=$1 work=$2
    local bin=$prefix/bin share=$prefix/share/quillset
    mkdir -p "$work"

    "$bin/quill" --version
    [[ "$("$bin/quill" --version)" == "quill $version" ]] || fail "quill --version"

    # The example script into a container and back, byte for byte.
    "$bin/quill" import "$share/examples/example.txt" "$work/example.inf"
    "$bin/quill" export "$work/example.inf" "$work/example.txt"
    cmp "$share/examples/example.txt" "$work/example.txt" || fail "import/export changed the script"
    cmp "$share/examples/disk1/install.inf" "$work/example.inf" || fail "import differs from disk 1's script"
    "$bin/quill" check "$work/example.inf"
    echo "quill import/export round trip: same bytes"

    # hatchway on a copy of the first example disk, with a stand-in installer that records how
    # it was started.
    local disk=$work/disk1 tmp=$work/tmp record=$work/record
    cp -r "$share/examples/disk1" "$disk"
    chmod -R u+w "$disk"
    mkdir -p "$tmp"
    cp "$bin/hatchway" "$disk/install"
    cat >"$work/installer" <<'EOF'
#!/bin/sh
dir=$(dirname "$0")
{
    for argument in "$@"; do printf 'argument: %s\n' "$argument"; done
    if [ -f "$dir/ORV3D.DLL" ]; then echo "library: yes"; else echo "library: no"; fi
} >"$HATCHWAY_RECORD"
EOF
    "$bin/quill" arcv pack --compress "$work/installer" "$disk/INSTALL.BIN"
    "$bin/quill" arcv pack "$prefix/lib/quillset/libORV3D.so" "$disk/ORV3D.BIN"
    TMPDIR=$tmp HATCHWAY_RECORD=$record "$disk/install" /X || fail "hatchway ended with $?"
    printf 'argument: /I:%s\nargument: /X\nlibrary: yes\n' "$disk/install.INF" >"$work/expected"
    diff "$work/expected" "$record" || fail "the installer was not started as expected"
    [[ -z "$(ls -A "$tmp")" ]] || fail "hatchway left files behind: $(ls -A "$tmp")"
    echo "hatchway: installer started with the script and the look library, cleaned up"

    # The editor offscreen until its first window, on the example script: it must take its look
    # library and its help from this tree.
    mkdir -p "$work/run"
    chmod 700 "$work/run"
    local report
    report=$(QT_QPA_PLATFORM=offscreen QUILLSET_STARTUP_REPORT=1 XDG_RUNTIME_DIR=$work/run \
        timeout 60 "$bin/quillset" "$share/examples/example.txt" 2>"$work/editor.err") ||
        { cat "$work/editor.err"; fail "the editor did not come up"; }
    echo "$report"
    grep -qxF "look: $prefix/lib/quillset/libORV3D.so" <<<"$report" || fail "editor: look library"
    grep -qxF "help: $share/help/quillset-help.html" <<<"$report" || fail "editor: help"
    grep -qE '^window: Quillset - \[.*example\.txt\]$' <<<"$report" || fail "editor: window"
    # A compressed script, as a file manager hands it over through the desktop entry.
    report=$(QT_QPA_PLATFORM=offscreen QUILLSET_STARTUP_REPORT=1 XDG_RUNTIME_DIR=$work/run \
        timeout 60 "$bin/quillset" --open "$share/examples/disk1/install.inf" 2>"$work/editor.err") ||
        { cat "$work/editor.err"; fail "the editor did not come up on a compressed script"; }
    grep -qE '^window: Quillset - \[.*install\.inf\]$' <<<"$report" ||
        fail "editor: the compressed script was not opened: $report"
    echo "editor: opened the compressed example script"
}

step "unpacked root: $root/usr"
run_checks "$root/usr" "$scratch/unpacked"

if ((install_on_host)); then
    step "installed: dpkg -i"
    if dpkg-query -W -f='${Status}' quillset 2>&1 | grep -q 'install ok installed'; then
        fail "quillset is already installed here; remove it first"
    fi
    installed=1
    dpkg -i "$deb"
    [[ "$(man -w quill)" == /usr/share/man/man1/quill.1.gz ]] || fail "man quill is not found"
    run_checks /usr "$scratch/installed"
    dpkg -r quillset
    dpkg --purge quillset
    installed=0
    [[ ! -e /usr/bin/quill && ! -e /usr/lib/quillset ]] || fail "dpkg -r left files behind"
fi

step "package checks passed"
