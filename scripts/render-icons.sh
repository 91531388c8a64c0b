#!/usr/bin/env bash
# Renders the program icon's PNG sizes from its SVG drawings into packaging/icons/.
# The PNGs are checked in; run this after changing quillset.svg or quillset-small.svg.
# Needs rsvg-convert (Debian package librsvg2-bin).
# 16 pixels comes from quillset-small.svg, drawn on a 16-pixel grid so its edges stay sharp;
# every other size from quillset.svg.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    source=quillset.svg
    if [[ $size -eq 16 ]]; then
        source=quillset-small.svg
    fi
    rsvg-convert --width "$size" --height "$size" "$source" --output "quillset-$size.png"
done
ls -1 quillset-*.png
