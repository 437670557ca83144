#!/usr/bin/env python3
"""Draws the three backgrounds of the reader's cart players as GIF files:
the next cart to play, a waiting cart and the cart playing now."""
import struct


def lzw(indices, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code, size = end + 1, min_code_size + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    word = b""
    for i in indices:
        candidate = word + bytes([i])
        if candidate in table:
            word = candidate
            continue
        emit(table[word])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([j]): j for j in range(clear)}
            next_code, size = end + 1, min_code_size + 1
        word = bytes([i])
    if word:
        emit(table[word])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(name, width, height, palette, pixels):
    colours = palette + [(0, 0, 0)] * (16 - len(palette))
    data = lzw(pixels, 4)
    with open(name, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF3, 0, 0))
        for r, g, b in colours:
            f.write(bytes([r, g, b]))
        f.write(b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([4]))
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            f.write(bytes([len(chunk)]) + chunk)
        f.write(b"\x00;")


def player(name, face, edge, button, mark):
    width, height = 436, 51
    palette = [(255, 255, 255), face, edge, button, mark]
    pixels = bytearray(width * height)
    for y in range(height):
        for x in range(width):
            c = 1
            if x in (0, width - 1) or y in (0, height - 1):
                c = 2
            elif 3 <= x <= 38 and 7 <= y <= 43:
                c = 3
                # A play triangle in the button.
                if 14 <= x <= 30 and abs(y - 25) <= (30 - x) * 0.6 and abs(y - 25) <= 10:
                    c = 4
            pixels[y * width + x] = c
    write_gif(name, width, height, palette, bytes(pixels))


player("PlayerNext.gif", (214, 238, 214), (60, 140, 60), (60, 150, 60), (255, 255, 255))
player("Player.gif", (232, 232, 232), (120, 120, 120), (130, 130, 130), (255, 255, 255))
player("PlayerNowPlaying.gif", (255, 226, 196), (200, 90, 20), (220, 60, 30), (255, 255, 255))
