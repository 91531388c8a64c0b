# The configure and build steps of the set-up scripts, kept short: on a terminal the build shows
# Ninja's one updating [n/N] line; elsewhere (CI, a log) it prints its latest [n/N] line every 30
# seconds. Every error is shown in full. Sourced by run-tests.sh and run-editor.sh.

# configure PRESET: cmake --preset, silent unless it fails or warns.
configure() {
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/configure-XXXXXX")
    if ! cmake --preset "$1" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    grep -q 'CMake Warning' "$log" && cat "$log"
    rm -f "$log"
    echo "configured build/$1"
}

# build PRESET [TARGET...]: cmake --build with the preset, every target when none is named.
build() {
    local preset=$1
    shift
    local targets=()
    (($#)) && targets=(--target "$@")
    if [[ -t 1 ]]; then
        cmake --build --preset "$preset" "${targets[@]}"
        return
    fi
    local line latest="" shown="" status=0 result=1 last=$SECONDS
    while :; do
        status=0
        IFS= read -r -t 30 line || status=$?
        if ((status > 128)); then
            [[ -n "$latest" && "$latest" != "$shown" ]] && echo "$latest"
            shown=$latest last=$SECONDS
            continue
        fi
        ((status != 0)) && [[ -z "$line" ]] && break
        if [[ $line =~ ^build-result:\ ([0-9]+)$ ]]; then
            result=${BASH_REMATCH[1]}
        elif [[ $line =~ ^\[[0-9]+/[0-9]+\] ]]; then
            latest=$line
            if ((SECONDS - last >= 30)); then
                echo "$latest"
                shown=$latest last=$SECONDS
            fi
        elif [[ $line != "-- "* && $line != "ninja: no work to do." ]]; then
            echo "$line"
        fi
        ((status != 0)) && break
    done < <(cmake --build --preset "$preset" "${targets[@]}" 2>&1; echo "build-result: $?")
    if ((result == 0)); then
        echo "built build/$preset${latest:+ (${latest%%]*}])}"
    fi
    return "$result"
}
