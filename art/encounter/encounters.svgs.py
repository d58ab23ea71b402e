#!/usr/bin/env python3
"""Writes the drawings of the room encounters' animations: the plain and the gold chest, shut and
open (128 x 100, their feet along the bottom edge, as the chest's pick rectangle takes the size of
res/chest.texture), and the healing well, full and drained, with its water drawn apart so the
animation can shimmer and drain it (the well 340 x 452, placed from (-187, -412) on its foot)."""
import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403
from scenery import mix  # noqa: E402

CHEST = (128, 100)
WELL = (340, 452)
WATER = (236, 56)


def chest(wood, band, lock, open_):
    dark = mix(wood, INK, 0.25)
    body = [ellipse(64, 96, 56, 5, INK, None, 0, ' opacity="0.25"'),
            rect(10, 44, 108, 52, 6, wood, INK, LINE), rect(80, 46, 36, 48, 4, dark, None)]
    if open_:
        body += [path("M14 44 L24 8 L104 8 L114 44 Z", mix(INK, wood, 0.35), INK, LINE),
                 path("M30 44 Q64 20 98 44 Z", GOLD, INK, 2),
                 circle(48, 34, 6, PINK, INK, 2), circle(76, 32, 7, SKY, INK, 2), poly(star_points(62, 26, 9, 4), GOLD, INK, 2),
                 rect(8, 2, 112, 12, 5, wood, INK, LINE)]
    else:
        body += [path("M10 46 Q10 10 64 10 Q118 10 118 46 Z", wood, INK, LINE),
                 path("M84 14 Q116 20 116 44 L84 44 Z", dark, None),
                 path("M24 22 Q40 14 60 13", "none", WHITE, 3, ' stroke-opacity="0.45"')]
    for x in (30, 98):
        body.append(rect(x - 6, 10 if not open_ else 44, 12, 86 if not open_ else 52, 2, band, INK, 2.5))
    body.append(rect(10, 42, 108, 8, 2, band, INK, 2.5))
    body += [rect(54, 36, 20, 22, 4, lock, INK, 2.5), circle(64, 45, 3, INK, None)]
    return body


def well(full):
    w, h = WELL
    foot = (187, 412)     # the object's place inside the picture
    stone, dark = STEEL, mix(STEEL, SLATE, 0.6)
    body = [ellipse(foot[0], foot[1] + 10, 150, 18, INK, None, 0, ' opacity="0.25"'),
            # the roof on its two posts
            rect(60, 70, 18, 300, 4, WOOD, INK, LINE), rect(296, 70, 18, 300, 4, WOOD, INK, LINE),
            poly([(30, 96), (187, 8), (344 - 4, 96)], RED), path("M60 96 L187 30 L314 96", "none", mix(RED, INK, 0.3), 6),
            rect(96, 130, 182, 10, 4, WOOD, INK, LINE), rect(178, 140, 14, 70, 2, EARTH, INK, 2),
            path("M185 140 V232", "none", INK, 2), rect(170, 232, 30, 26, 5, WOOD, INK, LINE),
            # the round stone basin
            path("M40 300 L52 400 Q187 444 322 400 L334 300 Z", stone, INK, LINE),
            path("M260 306 L330 300 L320 398 Q290 412 262 416 Z", dark, None)]
    for row, y in enumerate((326, 356, 386)):
        for i in range(6):
            x = 56 + i * 52 + (26 if row % 2 else 0)
            body.append(path("M%d %d v26" % (x, y - 26), "none", dark, 2.5))
        body.append(path("M46 %d Q187 %d 330 %d" % (y, y + 14, y), "none", dark, 2.5))
    body.append(ellipse(187, 300, 148, 34, mix(stone, WHITE, 0.25), INK, LINE))
    body.append(ellipse(187, 302, 124, 24, mix(INK, DEEP, 0.35) if full else EARTH, INK, 2.5))
    if not full:
        body.append(path("M120 300 l20 6 l14 -8 l24 10 M220 296 l18 8 l16 -6", "none", mix(EARTH, INK, 0.4), 2.5))
    return body


def water():
    w, h = WATER
    return [ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, mix(SKY, PINK, 0.35), None),
            ellipse(w / 2 - 10, h / 2 - 4, w / 2 - 40, h / 2 - 16, mix(SKY, WHITE, 0.45), None),
            path(heart_d(w / 2 + 40, h / 2 - 2, 9), PINK, INK, 2), path(heart_d(w / 2 - 60, h / 2 + 4, 6), PINK, INK, 1.5),
            circle(w / 2 + 4, h / 2 + 8, 4, WHITE, None)]


def main():
    write("encounter/chest/chest", *CHEST, chest(WOOD, SLATE, STEEL, False))
    write("encounter/chest/chest_open", *CHEST, chest(WOOD, SLATE, STEEL, True))
    write("encounter/chest/chest_gold", *CHEST, chest(mix(GOLD, ORANGE, 0.3), mix(GOLD, WHITE, 0.3), RED, False))
    write("encounter/chest/chest_gold_open", *CHEST, chest(mix(GOLD, ORANGE, 0.3), mix(GOLD, WHITE, 0.3), RED, True))
    write("encounter/healing_well/healing_well", *WELL, well(True))
    write("encounter/healing_well/healing_well_empty", *WELL, well(False))
    write("encounter/healing_well/healing_well_water", *WATER, water())


if __name__ == "__main__":
    main()
