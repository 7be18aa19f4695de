#!/usr/bin/env python3
"""Draws the toolbar pictures and frame icons of the program as PNG files beside this script.

Each picture is a few filled shapes (rectangles, circles, polygons, thick lines) rendered with 4x4
supersampling; run it again after changing a drawing. Only the standard library is needed.
"""
import math
import os
import struct
import zlib

SS = 4  # subsamples per pixel and axis


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def _blend(self, x, y, colour, coverage):
        if coverage <= 0:
            return
        r, g, b, a = colour
        a = a * coverage / 255.0
        pr, pg, pb, pa = self.px[y][x]
        pa /= 255.0
        out = a + pa * (1 - a)
        if out <= 0:
            return
        mix = lambda c, p: min(255.0, max(0.0, (c * a + p * pa * (1 - a)) / out))
        self.px[y][x] = (round(mix(r, pr)), round(mix(g, pg)), round(mix(b, pb)), round(min(1.0, out) * 255))

    def shape(self, inside, colour):
        """Covers every pixel by the fraction of its subsamples for which inside(x, y) holds."""
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                self._blend(x, y, colour, hits * 255 // (SS * SS))

    def rect(self, x0, y0, x1, y1, colour):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def circle(self, cx, cy, r, colour, ring=None):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            return d <= r and (ring is None or d >= r - ring)
        self.shape(inside, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                    hit = not hit
            return hit
        self.shape(inside, colour)

    def line(self, points, width, colour):
        def inside(x, y):
            for (xa, ya), (xb, yb) in zip(points, points[1:]):
                dx, dy = xb - xa, yb - ya
                t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy or 1)))
                if math.hypot(x - xa - t * dx, y - ya - t * dy) <= width / 2:
                    return True
            return False
        self.shape(inside, colour)

    def save(self, path):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.px)
        chunk = lambda tag, data: (struct.pack(">I", len(data)) + tag + data +
                                   struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


GREEN = (40, 160, 60, 255)
DARK_GREEN = (20, 110, 40, 255)
RED = (210, 40, 40, 255)
BLUE = (50, 100, 200, 255)
SKY = (120, 180, 240, 255)
INK = (50, 50, 60, 255)
PAPER = (250, 250, 240, 255)
YELLOW = (240, 200, 40, 255)
WHITE = (255, 255, 255, 255)
GREY = (120, 120, 130, 255)
TEAL = (20, 110, 120, 255)


def plus(p, cx, cy, size, colour=GREEN):
    p.rect(cx - size, cy - 1, cx + size, cy + 1, colour)
    p.rect(cx - 1, cy - size, cx + 1, cy + size, colour)


def add_words():
    p = Picture(16, 15)
    p.rect(1, 1, 11, 14, INK)
    p.rect(2, 2, 10, 13, PAPER)
    for y in (4, 7, 10):
        p.rect(3, y, 9, y + 1, BLUE)
    plus(p, 12, 11, 3.5)
    return p


def add_pictures():
    p = Picture(16, 15)
    p.rect(0, 1, 12, 12, INK)
    p.rect(1, 2, 11, 11, SKY)
    p.circle(8, 5, 1.6, YELLOW)
    p.polygon([(1, 11), (5, 5), (9, 11)], DARK_GREEN)
    plus(p, 12.5, 11.5, 3.5)
    return p


def cross(w, h, colour, width):
    p = Picture(w, h)
    m = 3
    p.line([(m, m), (w - m, h - m)], width, colour)
    p.line([(w - m, m), (m, h - m)], width, colour)
    return p


def magnifier(sign):
    p = Picture(16, 15)
    p.line([(9.5, 9.5), (14.5, 14)], 2.6, INK)
    p.circle(6.5, 6.5, 5.5, INK)
    p.circle(6.5, 6.5, 4.3, PAPER)
    p.rect(4, 6, 9, 7, INK)
    if sign == "+":
        p.rect(6, 4, 7, 9, INK)
    return p


def word_colour():
    p = Picture(16, 15)
    p.circle(8, 7.5, 7, INK)
    p.circle(8, 7.5, 6, PAPER)
    p.circle(5, 5.5, 1.8, RED)
    p.circle(10, 4.5, 1.8, BLUE)
    p.circle(11.5, 9, 1.8, GREEN)
    p.circle(6, 10.5, 1.8, YELLOW)
    return p


def screen_help():
    p = Picture(16, 15)
    p.circle(8, 7.5, 7, BLUE)
    # The hook of the question mark: a ring open at its lower left, then the stem and the dot.
    p.shape(lambda x, y: 1.9 <= math.hypot(x - 8, y - 5.3) <= 3.5 and not (x < 8 and y > 5.3), WHITE)
    p.rect(7.1, 7.6, 8.9, 10, WHITE)
    p.circle(8, 12, 1.1, WHITE)
    return p


def start_test():
    p = Picture(16, 24)
    p.polygon([(3, 5), (14, 12), (3, 19)], GREEN)
    return p


def stop_test():
    p = Picture(16, 24)
    p.rect(3, 6, 13, 18, RED)
    return p


def score_right():
    p = Picture(16, 15)
    p.line([(2.5, 8), (6, 11.5), (13.5, 3)], 2.4, GREEN)
    return p


def play_recording():
    p = Picture(18, 18)
    for i, hgt in enumerate((2, 5, 8, 4, 6, 3)):
        x = 1.5 + i * 2.5
        p.rect(x, 9 - hgt / 2 + 5, x + 1.4, 9 + hgt / 2 + 5, GREY)
    p.polygon([(5, 2), (15, 7.5), (5, 13)], GREEN)
    return p


def record():
    p = Picture(18, 18)
    p.circle(9, 9, 7, RED)
    return p


def stop_recording():
    p = Picture(18, 18)
    p.rect(3, 3, 15, 15, INK)
    return p


def skip(direction):
    p = Picture(18, 18)
    if direction > 0:
        p.polygon([(3, 3), (12, 9), (3, 15)], BLUE)
        p.rect(12.5, 3, 15, 15, BLUE)
    else:
        p.polygon([(15, 3), (6, 9), (15, 15)], BLUE)
        p.rect(3, 3, 5.5, 15, BLUE)
    return p


def listen_word():
    p = Picture(18, 18)
    p.polygon([(2, 6.5), (5, 6.5), (9, 3), (9, 15), (5, 11.5), (2, 11.5)], INK)
    p.shape(lambda x, y: x > 10 and 3.7 <= math.hypot(x - 9, y - 9) <= 5, BLUE)
    p.shape(lambda x, y: x > 10 and 6.7 <= math.hypot(x - 9, y - 9) <= 8, BLUE)
    return p


def icon(size):
    s = size / 32.0
    p = Picture(size, size)
    p.shape(lambda x, y: max(abs(x - size / 2), abs(y - size / 2)) <= size / 2 - 0.5 and
            math.hypot(max(0, abs(x - size / 2) - size / 2 + 6 * s), max(0, abs(y - size / 2) - size / 2 + 6 * s))
            <= 6 * s, TEAL)
    nodes = [(9 * s, 10 * s), (23 * s, 9 * s), (16 * s, 23 * s)]
    for a, b in ((0, 1), (1, 2), (2, 0)):
        p.line([nodes[a], nodes[b]], max(1.2, 2 * s), WHITE)
    for (x, y), colour in zip(nodes, (YELLOW, RED, WHITE)):
        p.circle(x, y, 5 * s, INK)
        p.circle(x, y, 4 * s, colour)
    return p


PICTURES = {
    "add_words": add_words,
    "add_pictures": add_pictures,
    "delete": lambda: cross(16, 15, RED, 2.6),
    "enlarge": lambda: magnifier("+"),
    "shrink": lambda: magnifier("-"),
    "word_colour": word_colour,
    "screen_help": screen_help,
    "start_test": start_test,
    "stop_test": stop_test,
    "score_right": score_right,
    "score_wrong": lambda: cross(16, 15, RED, 2.4),
    "play_recording": play_recording,
    "record": record,
    "stop_recording": stop_recording,
    "next_word": lambda: skip(+1),
    "previous_word": lambda: skip(-1),
    "listen_word": listen_word,
    "icon128": lambda: icon(16),
    "icon133": lambda: icon(32),
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in PICTURES.items():
        draw().save(os.path.join(here, name + ".png"))
