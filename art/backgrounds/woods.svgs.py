#!/usr/bin/env python3
"""Writes the woods: the road picture, the whole scene behind the party (trunks fading into the
dark, the path the party walks on; 1024 x 800 standing on y 778 and tiling left to right), and the
cut-out decorations the woods' animation sways along the view's bottom (plants, grass, a log)
and hangs from its top (branches with their leaves)."""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403
from scenery import mix, puff, ridge, tufts, wave, wrapped  # noqa: E402

ROAD = (1024, 800)
ROAD_BASE = 778
FAR = mix(FOREST, DEEP, 0.55)
MID = mix(FOREST, DEEP, 0.25)
BARK = mix(WOOD, EARTH, 0.4)
BARK_FAR = mix(BARK, DEEP, 0.45)
MOSS = mix(LEAF, FOREST, 0.45)
PATH = mix(WOOD, PAPER, 0.3)
LEAVES = mix(FOREST, LEAF, 0.35)


def trunks(width, seed, count, colour, y_top, y_bottom, wide):
    rng = random.Random(seed)
    out = []
    for i in range(count):
        x = (i + rng.uniform(0.15, 0.85)) * width / count
        w = rng.uniform(*wide)

        def draw(px, w=w):
            return [path("M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" % (
                num(px - w / 2), num(y_top), num(px - w / 2), num(y_bottom * 0.6), num(px - w * 0.9), num(y_bottom - 20),
                num(px - w * 1.1), num(y_bottom), num(px + w * 1.1), num(y_bottom), num(px + w * 0.9), num(y_bottom - 20),
                num(px + w / 2), num(y_bottom * 0.6), num(px + w / 2), num(y_top)), colour, INK, LINE)]
        out += wrapped(width, x, draw)
    return out


def road():
    w, h = ROAD
    shift = h - ROAD_BASE  # screen y + shift = picture y
    rng = random.Random(61)
    body = [rect(0, 0, w, h, 0, FAR, None)]
    canopy = wave(w, [(25, 3, 0.4), (12, 7, 2.0)])
    body += trunks(w, 62, 7, BARK_FAR, -10, 330 + shift, (30, 50))
    body += ridge(w, lambda x: 300 + shift + canopy(x) * 0.4, h, MID)
    body += trunks(w, 63, 4, BARK, -10, 350 + shift, (60, 90))
    body += [rect(0, 0, w, 60, 0, mix(FOREST, INK, 0.35), None)]
    body += puff([(x, 40 + canopy(x), 70) for x in range(-60, w + 120, 90)], LEAVES, FOREST, width=LINE)
    ground = wave(w, [(5, 5, 1.0), (3, 11, 0.2)])
    body += ridge(w, lambda x: 335 + shift + ground(x), h, MOSS)
    top = wave(w, [(12, 2, 0.7), (5, 5, 2.2)])
    bottom = wave(w, [(14, 2, 2.9), (6, 4, 0.1)])
    pts = [(x, 400 + shift + top(x)) for x in range(-16, w + 24, 8)] + [(x, 650 + shift + bottom(x)) for x in range(w + 16, -24, -8)]
    d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in pts) + " Z"
    body.append(path(d, PATH, INK, LINE))
    body += tufts(w, 345 + shift, 392 + shift, 30, FOREST, 64)
    body += tufts(w, 665 + shift, 770 + shift, 26, FOREST, 65)
    for _ in range(10):
        x, y = rng.uniform(0, w), rng.uniform(460, 620) + shift
        body += wrapped(w, x, lambda px, y=y: [ellipse(px, y, 10, 5, mix(PATH, EARTH, 0.4), INK, 2)])
    for _ in range(6):
        x, y = rng.uniform(0, w), rng.uniform(350, 390) + shift
        body += wrapped(w, x, lambda px, y=y: mushroom(px, y, 0.6))
    write("backgrounds/woods/road", w, h, body)


def mushroom(x, y, s):
    return [rect(x - 4 * s, y - 14 * s, 8 * s, 14 * s, 3 * s, PAPER, INK, 2),
            path("M%s %s Q%s %s %s %s Z" % (num(x - 14 * s), num(y - 12 * s), num(x), num(y - 34 * s), num(x + 14 * s), num(y - 12 * s)), RED, INK, 2),
            circle(x - 4 * s, y - 20 * s, 2.5 * s, WHITE, None)]


def frond(cx, base, length, angle, colour):
    """A leaf blade from (cx, base) leaning by angle (degrees from straight up)."""
    a = math.radians(angle)
    tx, ty = cx + length * math.sin(a), base - length * math.cos(a)
    nx, ny = math.cos(a) * length * 0.22, math.sin(a) * length * 0.22
    mx, my = (cx + tx) / 2, (base + ty) / 2
    return path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (num(cx), num(base), num(mx - nx), num(my - ny), num(tx), num(ty),
                                                        num(mx + nx), num(my + ny), num(cx), num(base)), colour, INK, 2.5)


def plants():
    body = [frond(75, 186, l, a, c) for l, a, c in
            ((150, -40, FOREST), (170, 35, FOREST), (180, -15, LEAVES), (175, 12, LEAVES), (120, -60, MOSS), (125, 60, MOSS))]
    write("backgrounds/woods/plant01_01", 150, 190, body)
    body = [path("M65 170 Q60 90 70 40", "none", FOREST, 5)]
    for i, (dx, y, r) in enumerate(((-28, 120, 26), (30, 95, 28), (-22, 60, 22), (24, 40, 20), (0, 22, 16))):
        body.append(ellipse(65 + dx, y, r, r * 0.55, LEAVES if i % 2 else MOSS, INK, 2.5))
    body += [circle(70, 30, 8, PINK, INK, 2), circle(70, 30, 3, GOLD, None)]
    write("backgrounds/woods/plant02_01", 130, 172, body)
    rng = random.Random(71)
    for i in range(5):
        w, h = (60, 56, 64, 40, 44)[i], (80, 70, 86, 66, 72)[i]
        body = [frond(w / 2 + rng.uniform(-6, 6), h - 1, h * rng.uniform(0.75, 0.95), a, rng.choice([MOSS, LEAVES, FOREST]))
                for a in (-30, -12, 6, 24)]
        write("backgrounds/woods/grass01_%02d" % (i + 1), w, h, body)
    log = [rect(4, 22, 200, 52, 24, BARK, INK, LINE),
           ellipse(196, 48, 20, 26, mix(WOOD, PAPER, 0.35), INK, LINE),
           ellipse(196, 48, 9, 12, "none", WOOD, 2.5),
           path("M40 40 H120 M60 58 H160", "none", mix(BARK, INK, 0.35), 3),
           path("M10 30 Q60 16 150 24", "none", MOSS, 8)]
    write("backgrounds/woods/log_01", 220, 80, log)


def leaf_cluster(rel, w, h, seed, colour):
    rng = random.Random(seed)
    circles = [(w / 2 + rng.uniform(-w * 0.25, w * 0.25), h / 2 + rng.uniform(-h * 0.2, h * 0.2), min(w, h) * rng.uniform(0.22, 0.3))
               for _ in range(5)]
    write(rel, w, h, puff(circles, colour, mix(colour, INK, 0.25), width=2.5))


def branches():
    b1 = [path("M6 22 C80 26 160 20 296 70 L296 84 C160 40 80 44 6 30 Z", BARK, INK, LINE),
          path("M150 38 C180 60 200 80 214 104", "none", BARK, 9),
          path("M150 38 C180 60 200 80 214 104", "none", INK, 2)]
    write("backgrounds/woods/branch_1", 300, 110, b1)
    b2 = [path("M6 18 C70 18 130 60 256 40 L256 54 C130 78 70 34 6 26 Z", BARK, INK, LINE),
          path("M90 34 C110 70 100 96 118 118", "none", BARK, 8),
          path("M90 34 C110 70 100 96 118 118", "none", INK, 2)]
    write("backgrounds/woods/branch_2", 260, 120, b2)
    for i, (w, h) in enumerate(((90, 70), (80, 64), (100, 76))):
        leaf_cluster("backgrounds/woods/leaf_b%d" % (i + 1), w, h, 80 + i, FOREST)
    for i, (w, h) in enumerate(((50, 40), (46, 38), (56, 44), (40, 34), (52, 42))):
        leaf_cluster("backgrounds/woods/leaf_f%d" % (i + 1), w, h, 90 + i, LEAVES)
    for i, (w, h) in enumerate(((70, 56), (64, 52))):
        leaf_cluster("backgrounds/woods/leaf_m%d" % (i + 1), w, h, 100 + i, MOSS)


def main():
    road()
    plants()
    branches()


if __name__ == "__main__":
    main()
