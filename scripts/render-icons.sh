#!/usr/bin/env bash
# Renders the program icon's PNG sizes from its SVG drawings into packaging/icons/, and the
# Windows icon (quillset.ico) from them.
# The PNGs are checked in; run this after changing quillset.svg or quillset-small.svg.
# Needs rsvg-convert (Debian package librsvg2-bin) and python3.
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
# The Windows programs' icon: the PNG sizes a desktop shows, in one .ico (PNG entries).
python3 - <<'ICO'
import struct
sizes = [16, 24, 32, 48, 64, 256]
images = [open(f"quillset-{size}.png", "rb").read() for size in sizes]
icon = bytearray(struct.pack("<HHH", 0, 1, len(sizes)))
offset = 6 + 16 * len(sizes)
for size, image in zip(sizes, images):
    icon += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
for image in images:
    icon += image
open("quillset.ico", "wb").write(icon)
ICO
ls -1 quillset-*.png quillset.ico
