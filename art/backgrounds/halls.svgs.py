#!/usr/bin/env python3
"""Writes the room backgrounds under ground: the cave (a scrolling passage and the boss's
chamber) and the castle (a scrolling hall and the throne room). 1344 x 768 each, one room's
width, centred on the 1024-wide view; the floor where the combat rows stand (y 311 to 593) is
kept plain so the fighters read on it, and the scrolling pictures tile left to right."""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403
from scenery import mix, ridge, wave, wrapped  # noqa: E402

W, H = 1344, 768
CAVE_DARK = mix(SLATE, INK, 0.55)
CAVE_WALL = mix(SLATE, EARTH, 0.4)
CAVE_FLOOR = mix(EARTH, SLATE, 0.35)
CAVE_FLOOR_LIGHT = mix(CAVE_FLOOR, STEEL, 0.3)
STONE = mix(STEEL, SLATE, 0.35)
STONE_DARK = mix(SLATE, INK, 0.2)
FLOOR_TILE = mix(STEEL, PAPER, 0.2)


def stalactites(width, top, seed, count, colour):
    rng = random.Random(seed)
    out = []
    for i in range(count):
        x = (i + rng.uniform(0.1, 0.9)) * width / count
        length, half = rng.uniform(40, 120), rng.uniform(14, 30)

        def draw(px, length=length, half=half):
            return [poly([(px - half, top - 2), (px + half, top - 2), (px + half * 0.15, top + length)], CAVE_WALL),
                    path("M%s %s L%s %s" % (num(px - half * 0.5), num(top + 4), num(px - half * 0.1), num(top + length * 0.7)),
                         "none", WHITE, 2, ' stroke-opacity="0.25"')]
        out += wrapped(width, x, draw)
    return out


def rocks(width, y0, y1, seed, count):
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        x, y, r = rng.uniform(0, width), rng.uniform(y0, y1), rng.uniform(8, 22)
        out += wrapped(width, x, lambda px, y=y, r=r: [ellipse(px, y, r, r * 0.55, CAVE_FLOOR_LIGHT, INK, 2)])
    return out


def crystal(x, base, size, colour):
    out = []
    for dx, lean, s in ((-0.5, -0.35, 0.7), (0.5, 0.3, 0.8), (0, 0, 1.0)):
        h, w = size * s, size * 0.22 * s
        tip = (x + dx * size * 0.3 + lean * h, base - h)
        pts = [(x + dx * size * 0.3 - w, base), (tip[0] - w * 0.6, tip[1] + w), tip, (tip[0] + w * 0.6, tip[1] + w), (x + dx * size * 0.3 + w, base)]
        out.append(poly(pts, colour))
        out.append(path("M%s %s L%s %s" % (num(pts[1][0] + 3), num(pts[1][1] + 4), num(pts[0][0] + 5), num(base - 4)),
                        "none", WHITE, 2.5, ' stroke-opacity="0.6"'))
    return out


def cave(width, seed, boss):
    rng = random.Random(seed)
    back = wave(width, [(30, 2, rng.uniform(0, 6)), (14, 5, rng.uniform(0, 6))])
    floor = wave(width, [(6, 3, rng.uniform(0, 6)), (4, 7, rng.uniform(0, 6))])
    body = [rect(0, 0, width, H, 0, CAVE_DARK, None)]
    body += ridge(width, lambda x: 130 + back(x), H, CAVE_WALL)
    # the back wall's cracks and ledges
    for i in range(width // 140):
        x = (i + rng.uniform(0.2, 0.8)) * 140
        y = rng.uniform(160, 260)
        body += wrapped(width, x, lambda px, y=y: [path("M%s %s l14 26 l-10 24 l12 30" % (num(px), num(y)), "none", CAVE_DARK, 3)])
    body += ridge(width, lambda x: 300 + floor(x), H, CAVE_FLOOR)
    body.append(rect(0, 360, width, 260, 0, mix(CAVE_FLOOR, STEEL, 0.12), None))
    body += rocks(width, 320, 340, seed + 1, width // 90)
    body += rocks(width, 640, 740, seed + 2, width // 70)
    body += stalactites(width, 0, seed + 3, width // 75, CAVE_WALL)
    body += ridge(width, lambda x: 700 + floor(x * 2) * 2, H + 4, mix(CAVE_FLOOR, INK, 0.25))
    if boss:
        body += [ellipse(width / 2, 470, 420, 120, mix(CAVE_FLOOR, VIOLET, 0.15), INK, LINE)]
        for x, size in ((width / 2 - 520, 160), (width / 2 + 520, 180), (width / 2 - 330, 90), (width / 2 + 340, 100)):
            body += crystal(x, 330, size, VIOLET)
        body += [circle(width / 2, 150, 60, VIOLET, INK, LINE, ' fill-opacity="0.35"'),
                 circle(width / 2, 150, 28, PINK, INK, LINE, ' fill-opacity="0.6"')]
    else:
        for i in range(3):
            x = width * (i + 0.5) / 3 + rng.uniform(-80, 80)
            body += crystal(x, 318, rng.uniform(50, 80), SKY if i % 2 else VIOLET)
    return body


def window(x, y, w, h):
    return [path("M%s %s V%s A%s %s 0 0 1 %s %s V%s Z" % (num(x), num(y + h), num(y + w / 2), num(w / 2), num(w / 2), num(x + w), num(y + w / 2), num(y + h)),
                 DEEP, INK, LINE),
            path("M%s %s V%s M%s %s H%s" % (num(x + w / 2), num(y + 4), num(y + h), num(x), num(y + h * 0.55), num(x + w)), "none", INK, 3),
            circle(x + w * 0.3, y + h * 0.3, 4, WHITE, None, 0, ' fill-opacity="0.7"')]


def banner(x, y, w, h, colour, emblem=GOLD):
    return [rect(x - 8, y - 6, w + 16, 10, 4, WOOD, INK, 2.5),
            path("M%s %s H%s V%s L%s %s L%s %s Z" % (num(x), num(y), num(x + w), num(y + h), num(x + w / 2), num(y + h - 22), num(x), num(y + h)), colour, INK, LINE),
            poly(star_points(x + w / 2, y + h * 0.38, w * 0.22, w * 0.1), emblem, INK, 2)]


def torch(x, y):
    return [rect(x - 5, y, 10, 34, 2, WOOD, INK, 2.5),
            path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (num(x - 12), num(y + 2), num(x - 10), num(y - 24), num(x), num(y - 38), num(x + 10), num(y - 24), num(x + 12), num(y + 2)),
                 ORANGE, INK, 2.5),
            path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (num(x - 5), num(y), num(x - 4), num(y - 12), num(x), num(y - 22), num(x + 4), num(y - 12), num(x + 5), num(y)),
                 GOLD, None)]


def stone_courses(width, y0, y1, seed):
    rng = random.Random(seed)
    out = [rect(0, y0, width, y1 - y0, 0, STONE, None)]
    row = 0
    for y in range(int(y0), int(y1), 44):
        out.append(path("M0 %d H%d" % (y, width), "none", STONE_DARK, 2.5))
        offset = 48 if row % 2 else 0
        for x in range(offset, width + 96, 96):
            out.append(path("M%d %d V%d" % (x, y, min(y + 44, y1)), "none", STONE_DARK, 2.5))
            if rng.random() < 0.25:
                out.append(rect(x + 6, y + 6, 84, 32, 3, mix(STONE, WHITE, 0.12), None))
        row += 1
    return out


def castle(width, seed, boss):
    body = stone_courses(width, 0, 330, seed)
    body.append(rect(0, 300, width, 34, 0, STONE_DARK, INK, LINE))
    # the floor: wide flagstones, plain where the fighters stand
    body.append(rect(0, 332, width, H - 332, 0, FLOOR_TILE, None))
    for y in (400, 490, 600, 720):
        body.append(path("M0 %d H%d" % (y, width), "none", mix(FLOOR_TILE, SLATE, 0.4), 2.5))
    for x in range(0, width + 168, 168):
        body.append(path("M%d 332 L%d %d" % (x, x - 90, H), "none", mix(FLOOR_TILE, SLATE, 0.4), 2.5))
    if boss:
        cx = width / 2
        body += [rect(cx - 160, 334, 320, H - 334, 0, RED, INK, LINE),
                 path("M%s 334 V%d M%s 334 V%d" % (num(cx - 136), H, num(cx + 136), H), "none", GOLD, 6)]
        body += banner(cx - 330, 40, 90, 200, VIOLET) + banner(cx + 240, 40, 90, 200, VIOLET)
        body += [rect(cx - 90, 60, 180, 250, 30, mix(WOOD, INK, 0.2), INK, LINE),
                 rect(cx - 110, 240, 220, 80, 10, RED, INK, LINE),
                 poly(star_points(cx, 130, 46, 20), GOLD, INK, LINE)]
        for x in (cx - 480, cx + 480):
            body += window(x - 40, 60, 80, 170) + torch(x, 250)
    else:
        for i in range(width // 336):
            x = i * 336 + 60
            body += window(x, 70, 84, 170)
            body += banner(x + 190, 30, 70, 170, RED if i % 2 else DEEP)
            body += torch(x + 290, 210)
    body.append(rect(0, 330, width, 6, 0, INK, None, 0, ' opacity="0.35"'))
    return body


def main():
    write("backgrounds/cave_background_scroll", W, H, cave(W, 301, False))
    write("backgrounds/cave_background_boss", W, H, cave(W, 301, True))
    write("backgrounds/castle_background_new", W, H, castle(W, 401, False))
    write("backgrounds/castle_background_boss", W, H, castle(W, 401, True))


if __name__ == "__main__":
    main()
