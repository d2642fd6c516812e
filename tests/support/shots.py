#!/usr/bin/env python3
"""Pictures for the real-program test: compares a PNG the game saved with an
X window dump, and serves a folder over HTTP on loopback.

  shots.py same PNG XWD      exit 0 when the PNG's pixels are the window's
  shots.py size PNG          prints WIDTHxHEIGHT
  shots.py same-png A B [N]  exit 0 when two PNGs of one size differ in at most N pixels
  shots.py lit XWD X Y ...   exit 0 when none of the window's pixels (X, Y) is black
  shots.py bright XWD X Y ...  exit 0 when all of them are bright (a channel at 96 or more)
  shots.py black XWD X Y ...   exit 0 when all of them are black
  shots.py serve DIR PORTFILE  serves DIR on 127.0.0.1, writes the port to PORTFILE
"""
import http.server
import functools
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, depth, colour = 8, b"", 0, 0, 0, 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    if depth != 8 or colour not in (2, 6):
        raise SystemExit(f"{path}: not 8-bit RGB or RGBA")
    bpp = 4 if colour == 6 else 3
    raw, rows, prev, at = zlib.decompress(idat), [], bytearray(width * bpp), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + width * bpp])
        at += 1 + width * bpp
        for x in range(len(line)):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def read_xwd(path):
    data = open(path, "rb").read()
    head = struct.unpack(">25I", data[:100])
    header_size, width, height = head[0], head[4], head[5]
    bits, line_bytes, ncolours = head[11], head[12], head[19]
    if bits != 32:
        raise SystemExit(f"{path}: {bits} bits per pixel")
    at = header_size + ncolours * 12
    rows = []
    for y in range(height):
        row = data[at + y * line_bytes:at + y * line_bytes + width * 4]
        rows.append([(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]) for x in range(width)])
    return width, height, rows


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder, port_file):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.HTTPServer(("127.0.0.1", 0), handler)
    with open(port_file, "w") as f:
        f.write(str(server.server_address[1]))
    server.serve_forever()


def main(args):
    if args[:1] == ["size"]:
        w, h, _ = read_png(args[1])
        print(f"{w}x{h}")
        return 0
    if args[:1] == ["same"]:
        return 0 if read_png(args[1]) == read_xwd(args[2]) else 1
    if args[:1] == ["same-png"]:
        a, b = read_png(args[1]), read_png(args[2])
        if a[:2] != b[:2]:
            return 1
        allowed = int(args[3]) if len(args) > 3 else 0
        differ = sum(pa != pb for ra, rb in zip(a[2], b[2]) for pa, pb in zip(ra, rb))
        print(f"{differ} pixels differ")
        return 0 if differ <= allowed else 1
    if args[:1] in (["lit"], ["bright"], ["black"]):
        _, _, rows = read_xwd(args[1])
        points = [(int(x), int(y)) for x, y in zip(args[2::2], args[3::2])]
        if args[0] == "black":
            return 0 if all(max(rows[y][x]) == 0 for x, y in points) else 1
        least = 1 if args[0] == "lit" else 96
        return 0 if all(max(rows[y][x]) >= least for x, y in points) else 1
    if args[:1] == ["serve"]:
        serve(args[1], args[2])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
