#!/usr/bin/env python3
"""The menu icons are RGBA with a transparent background: on a light panel
the logo stands alone, not in a black square.

Usage: check_icons.py ICON.png ..."""
import struct
import sys
import zlib


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path}: not a PNG")
    at, packed, header = 8, b"", None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
    width, height, depth, colour_type = header[:4]
    if (depth, colour_type) != (8, 6):
        raise AssertionError(f"{path}: {depth}-bit colour type {colour_type}, not 8-bit RGBA (6)")
    raw = zlib.decompress(packed)
    stride = 1 + 4 * width
    rows = []
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            raise AssertionError(f"{path}: row {y} uses filter {row[0]}, which this check does not read")
        rows.append([tuple(row[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return rows


def main():
    failed = False
    for path in sys.argv[1:]:
        try:
            rows = pixels(path)
            size = len(rows)
            corners = [rows[0][0], rows[0][size - 1], rows[size - 1][0]]
            if any(p[3] != 0 for p in corners):
                raise AssertionError(f"{path}: a corner is not transparent: {corners}")
            alphas = [p[3] for row in rows for p in row]
            opaque = sum(a == 255 for a in alphas)
            clear = sum(a == 0 for a in alphas)
            if not (0.2 * len(alphas) < opaque and 0.2 * len(alphas) < clear):
                raise AssertionError(f"{path}: {opaque} opaque and {clear} transparent of {len(alphas)} pixels")
            if any(p[:3] == (0, 0, 0) for row in rows for p in row if p[3] == 255):
                raise AssertionError(f"{path}: black pixels are left opaque")
            print(f"{path}: {size}x{size} RGBA, {opaque} opaque, {clear} transparent")
        except AssertionError as e:
            print(e)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
