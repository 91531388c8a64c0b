#!/bin/sh
# Stands in for the Tarnwell installer: records its arguments (one per line), whether the
# 3-D library lies beside it and what it holds, and the mode of its directory.
record="$HATCHWAY_TEST_RECORD"
dir=$(dirname "$0")
: > "$record"
for argument in "$0" "$@"; do
    printf '%s\n' "$argument" >> "$record"
done
if [ -f "$dir/ORV3D.DLL" ]; then
    printf 'library: %s\n' "$(cat "$dir/ORV3D.DLL")" >> "$record"
else
    printf 'library: none\n' >> "$record"
fi
printf 'directory mode: %s\n' "$(stat -c %a "$dir")" >> "$record"
if [ "$HATCHWAY_TEST_MODE" = quit ]; then
    # The launcher is asked to quit while it waits; stay alive until it has gone.
    kill -TERM "$PPID"
    sleep 1
fi
if [ "$HATCHWAY_TEST_MODE" = writes ]; then
    # Leaves files of its own beside itself: one read-only, one in a folder, and a link to the
    # record outside, which must survive the clean-up.
    printf 'x' > "$dir/written.txt"
    chmod 0400 "$dir/written.txt"
    mkdir "$dir/folder"
    printf 'y' > "$dir/folder/inside.txt"
    ln -s "$record" "$dir/link"
fi
if [ "$HATCHWAY_TEST_MODE" = interrupt ]; then
    # A Ctrl+C reaches the launcher and the installer alike; the installer ends by it.
    kill -INT "$PPID"
    kill -INT $$
    sleep 5
fi
case "$HATCHWAY_TEST_MODE" in
exit-*) exit "${HATCHWAY_TEST_MODE#exit-}" ;;
esac
exit 0
