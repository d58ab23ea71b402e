#!/usr/bin/env python3
"""Writes the SVGs of the effects' particle pictures. Pictures an effect draws additively or tints
by its colour tracks are white on clear (rings, rays, stars, sparks, glows); the others keep their
own colours (shards, candies, leaves, squares, dust). Grids of cells are square cells side by side
and row under row, as the effects' ImageRows and ImageCols split them."""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403
from scenery import mix, puff  # noqa: E402

BLUR = '<defs><filter id="soft" x="-30%%" y="-30%%" width="160%%" height="160%%"><feGaussianBlur stdDeviation="%s"/></filter></defs>\n'


def cells(size, draws):
    """A 2 x 2 grid of size-pixel cells, each drawn by draws[i](cx, cy)."""
    body = []
    for i, draw in enumerate(draws):
        body += draw(size * (i % 2) + size / 2, size * (i // 2) + size / 2)
    return body


def shards():
    def shard(points, fill):
        return lambda cx, cy: [poly([(cx + x, cy + y) for x, y in points], fill, INK, 2)]
    draws = [shard([(-12, -6), (10, -10), (12, 4), (-8, 8)], WOOD), shard([(-4, -13), (6, -12), (4, 13), (-6, 12)], mix(WOOD, INK, 0.2)),
             shard([(-12, 2), (-2, -12), (12, -4), (2, 10)], mix(WOOD, PAPER, 0.3)), shard([(-10, -4), (12, -4), (12, 4), (-10, 4)], SLATE)]
    write("particle/barrel_breaking", 64, 64, cells(32, draws))


def candies():
    def candy(fill):
        return lambda cx, cy: [poly([(cx - 14, cy - 7), (cx - 8, cy), (cx - 14, cy + 7)], fill, INK, 2),
                               poly([(cx + 14, cy - 7), (cx + 8, cy), (cx + 14, cy + 7)], fill, INK, 2),
                               circle(cx, cy, 8, fill, INK, 2), circle(cx - 3, cy - 3, 2.5, WHITE, None)]
    write("particle/candy", 64, 64, cells(32, [candy(c) for c in (RED, GOLD, PINK, LEAF)]))


def leaves():
    def leaf(fill, turn):
        return lambda cx, cy: [path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (num(cx - 12), num(cy + 6), num(cx - 8), num(cy - 12), num(cx + 12), num(cy - 8),
                                                                              num(cx + 8), num(cy + 10), num(cx - 12), num(cy + 6)), fill, INK, 2,
                                    ' transform="rotate(%d %s %s)"' % (turn, num(cx), num(cy))),
                               path("M%s %s L%s %s" % (num(cx - 10), num(cy + 5), num(cx + 9), num(cy - 6)), "none", mix(fill, INK, 0.35), 1.5,
                                    ' transform="rotate(%d %s %s)"' % (turn, num(cx), num(cy)))]
    write("particle/leaves", 64, 64, cells(32, [leaf(LEAF, 0), leaf(FOREST, 30), leaf(mix(LEAF, GOLD, 0.5), -20), leaf(ORANGE, 10)]))


def cloud_shadows():
    """Two soft cloud silhouettes side by side, white so the effect darkens them to a shadow."""
    body = [BLUR % 9]
    rng = random.Random(3)
    for k in range(2):
        circles = [(128 + 256 * k + rng.uniform(-70, 70), 64 + rng.uniform(-16, 16), rng.uniform(26, 42)) for _ in range(7)]
        body.append(group([circle(x, y, r, WHITE, None) for x, y, r in circles], extra=' filter="url(#soft)"'))
    write("particle/cloud_silohettes", 512, 128, body)


def hammer():
    dust = puff([(40, 64, 24), (64, 50, 30), (90, 62, 24), (64, 72, 22)], mix(PAPER, WOOD, 0.3), mix(PAPER, WOOD, 0.55), width=2.5)
    write("particle/hammer_smash_cloud", 128, 96, dust)
    crack = [path("M4 16 L40 12 L64 20 L100 10 L132 18 L170 12 L204 20 L252 15", "none", INK, 6),
             path("M40 12 L48 4 M100 10 L108 26 M170 12 L176 3", "none", INK, 3)]
    write("particle/hammer_smash_line", 256, 32, crack)
    spikes = []
    for x, h, w in ((30, 50, 16), (64, 78, 22), (96, 56, 18), (48, 34, 12), (82, 40, 12)):
        spikes.append(poly([(x - w, 94), (x - w * 0.2, 94 - h), (x + w * 0.3, 94 - h + 6), (x + w, 94)], mix(EARTH, SLATE, 0.3)))
        spikes.append(path("M%s %s L%s %s" % (num(x - w * 0.2), num(94 - h + 4), num(x - w * 0.6), num(90)), "none", WHITE, 2, ' stroke-opacity="0.4"'))
    write("particle/hammer_smash_spikes", 128, 96, spikes)
    spot = [ellipse(96, 32, 90, 28, mix(EARTH, INK, 0.3), INK, LINE), ellipse(96, 34, 66, 18, mix(EARTH, INK, 0.55), None),
            path("M20 30 L6 36 M170 28 L188 24 M96 6 L100 0", "none", INK, 3)]
    write("particle/hammer_smash_spot", 192, 64, spot)


def marks():
    write("particle/heal_cross", 32, 32, [path("M12 3 H20 V12 H29 V20 H20 V29 H12 V20 H3 V12 H12 Z", LEAF, INK, 2.5),
                                          path("M14 6 H18 V14 H26", "none", WHITE, 2, ' stroke-opacity="0.7"')])
    write("particle/lost_armor_square", 16, 16, [rect(2, 2, 12, 12, 2, STEEL, INK, 2), rect(4, 4, 4, 4, 1, WHITE, None, 0, ' opacity="0.7"')])
    write("particle/lost_health_square", 16, 16, [rect(2, 2, 12, 12, 2, RED, INK, 2), rect(4, 4, 4, 4, 1, WHITE, None, 0, ' opacity="0.6"')])
    write("particle/pedestal_poof_cloud", 96, 96, puff([(36, 54, 22), (56, 44, 26), (62, 62, 20), (44, 66, 18)], PAPER, mix(PAPER, STEEL, 0.5), width=2.5))


def glows():
    """White pictures the effects colour: rays, rings, stars and sparks."""
    write("particle/pickup_ray", 24, 128, [BLUR % 2, path("M12 2 L20 126 L4 126 Z", WHITE, None, 0, ' filter="url(#soft)"')])
    write("particle/pickup_ring", 128, 128, [circle(64, 64, 54, "none", WHITE, 9), circle(64, 64, 54, "none", WHITE, 16, ' opacity="0.35"')])
    write("particle/pickup_star", 32, 32, [poly(star_points(16, 16, 14, 5, 4), WHITE, None), circle(16, 16, 4, WHITE, None)])
    write("particle/poweredup_base", 160, 64, [BLUR % 4, ellipse(80, 32, 66, 20, "none", WHITE, 10, ' filter="url(#soft)"'),
                                                ellipse(80, 32, 66, 20, "none", WHITE, 4)])
    write("particle/poweredup_sparks", 32, 32, [BLUR % 2, circle(16, 16, 9, WHITE, None, 0, ' filter="url(#soft)"'), poly(star_points(16, 16, 12, 3, 4), WHITE, None)])
    ring = [circle(48, 48, 36, "none", WHITE, 5)]
    for a in range(0, 360, 90):
        r = math.radians(a + 45)
        ring.append(poly(star_points(48 + 36 * math.cos(r), 48 + 36 * math.sin(r), 10, 3, 4), WHITE, None))
    write("particle/shine_ring", 96, 96, ring)
    write("world/particle_open", 32, 32, [poly(star_points(16, 16, 14, 4, 4), WHITE, None), circle(16, 16, 3, WHITE, None)])
    write("world/particle_open2", 64, 64, [circle(32, 32, 26, "none", WHITE, 5), circle(32, 32, 26, "none", WHITE, 10, ' opacity="0.3"')])


def flat_glow(cx, cy, r, bands):
    """A glow as flat white discs stepping down in opacity towards the rim: the cartoon's
    banded light rather than a smooth falloff."""
    body = []
    for i in range(bands, 0, -1):
        body.append(circle(cx, cy, r * i / bands, WHITE, None, 0, ' opacity="%s"' % num(0.22 + 0.78 * (bands - i) / (bands - 1))))
    return body


def torch_and_friends():
    """The torch's flame tongues and glow, the firefly's light, the confetti pieces and the hit
    star. The flame and the lights are drawn additively (white, the effect gives the colour):
    flat tongues with a brighter core instead of blurred wisps; the confetti take the effect's hue
    over a light fill inside the ink outline; the hit star keeps its own gold."""
    tongues = []
    for frame, (lean, height) in enumerate(((0, 44), (3, 40), (-3, 34), (1, 26))):
        cx, base = 16 + 32 * frame, 46
        top = base - height
        outer = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            num(cx), num(base), num(cx - 14), num(base - 2), num(cx - 10), num(top + height * 0.45), num(cx + lean), num(top),
            num(cx + 10), num(top + height * 0.45), num(cx + 14), num(base - 2), num(cx), num(base))
        inner_top = top + height * 0.4
        inner = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            num(cx), num(base - 3), num(cx - 7), num(base - 4), num(cx - 5), num(inner_top + height * 0.25), num(cx + lean * 0.5), num(inner_top),
            num(cx + 5), num(inner_top + height * 0.25), num(cx + 7), num(base - 4), num(cx), num(base - 3))
        tongues += [path(outer, WHITE, None, 0, ' opacity="0.55"'), path(inner, WHITE, None)]
    write("particle/torch_flame", 128, 48, tongues)
    write("particle/torch_flare", 64, 64, flat_glow(32, 32, 31, 5))
    write("particle/firefly", 16, 16, flat_glow(8, 8, 7.5, 3))
    pieces = [rect(4.5, 2.5, 7, 11, 1, PAPER, INK, 1.5, ' transform="rotate(18 8 8)"'), circle(24, 8, 5, PAPER, INK, 1.5),
              poly([(8, 18.5), (13.5, 28.5), (2.5, 28.5)], PAPER, INK, 1.5), poly(star_points(24, 24, 6.5, 2.8, 5), PAPER, INK, 1.5)]
    write("particle/confetti", 32, 32, pieces)
    star = [poly(star_points(32, 32, 29, 13, 8, -90), GOLD, INK, LINE),
            poly(star_points(32, 32, 29, 13, 8, -90)[:9] + [(32, 32)], ORANGE, None, 0, ' opacity="0.45"'),
            poly(star_points(32, 32, 14, 7, 8, -90), WHITE, None)]
    write("particle/impact_effect", 64, 64, star)


def main():
    torch_and_friends()
    shards()
    candies()
    leaves()
    cloud_shadows()
    hammer()
    marks()
    glows()


if __name__ == "__main__":
    main()
