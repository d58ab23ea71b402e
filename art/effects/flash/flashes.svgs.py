#!/usr/bin/env python3
"""Writes the frames of the hit flash and of the summoning explosion, drawn procedurally: the hit is
a star burst that grows, rings out and breaks into sparks and streaks (hit1-*, 128 x 128, centred);
the explosion is a puff of smoke balls that swells, lifts and thins away (explosion01-*,
160 x 160). The explosion is drawn light, since the game tints it."""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from svgkit import *  # noqa: E402,F401,F403
from scenery import mix, puff  # noqa: E402

HIT = 128
BOOM = 160
C = HIT / 2


def burst(r, points, spike, fill, core):
    out = [poly(star_points(C, C, r, r * spike, points, -90 + 7 * points), fill, INK, LINE)]
    if core:
        out.append(circle(C, C, r * spike * 0.7, WHITE, None))
    return out


def ring(r, width):
    return [circle(C, C, r, "none", INK, width + 3), circle(C, C, r, "none", GOLD, width)]


def sparks(count, r0, r1, seed, size):
    rng = random.Random(seed)
    out = []
    for i in range(count):
        a = 2 * math.pi * (i + rng.uniform(-0.25, 0.25)) / count
        d = rng.uniform(r0, r1)
        out.append(poly(star_points(C + d * math.cos(a), C + d * math.sin(a), size, size * 0.4, 4, math.degrees(a)), WHITE, INK, 2))
    return out


def streaks(count, r0, r1, seed, width):
    rng = random.Random(seed)
    out = []
    for i in range(count):
        a = 2 * math.pi * (i + 0.5 + rng.uniform(-0.2, 0.2)) / count
        x0, y0, x1, y1 = C + r0 * math.cos(a), C + r0 * math.sin(a), C + r1 * math.cos(a), C + r1 * math.sin(a)
        out.append(path("M%s %s L%s %s" % (num(x0), num(y0), num(x1), num(y1)), "none", INK, width + 3))
        out.append(path("M%s %s L%s %s" % (num(x0), num(y0), num(x1), num(y1)), "none", GOLD, width))
    return out


def hits():
    frames = {
        "hit1-01": burst(18, 8, 0.5, GOLD, True),
        "hit1-02": burst(34, 8, 0.45, GOLD, True),
        "hit1-03-1": burst(50, 10, 0.4, GOLD, True),
        "hit1-03-2": ring(30, 6),
        "hit1-03-3": streaks(6, 30, 56, 3, 4),
        "hit1-04-1": burst(56, 10, 0.35, mix(GOLD, WHITE, 0.3), True),
        "hit1-04-2": ring(40, 5),
        "hit1-04-3": streaks(6, 40, 62, 4, 3.5),
        "hit1-05-1": burst(52, 10, 0.3, mix(GOLD, WHITE, 0.5), False),
        "hit1-05-2": ring(48, 4),
        "hit1-05-3": sparks(5, 46, 56, 5, 8),
        "hit1-05-4": streaks(5, 48, 62, 6, 3),
        "hit1-05-5": sparks(4, 30, 40, 7, 6),
        "hit1-06-1": burst(42, 10, 0.3, mix(GOLD, WHITE, 0.6), False),
        "hit1-06-2": ring(54, 3),
        "hit1-07-1": burst(30, 10, 0.3, mix(GOLD, WHITE, 0.7), False),
        "hit1-07-2": ring(58, 2),
        "hit1-08-1": burst(18, 8, 0.35, WHITE, False),
        "hit1-08-2": sparks(6, 52, 60, 8, 5),
        "hit1-08-3": sparks(4, 36, 50, 9, 4),
        "hit1-09": sparks(5, 56, 60, 10, 3),
    }
    for name, body in frames.items():
        write("effects/flash/" + name, HIT, HIT, body)


def explosions():
    rng = random.Random(1)
    balls = [(rng.uniform(-1, 1), rng.uniform(-1, 0.6), rng.uniform(0.55, 1.0)) for _ in range(7)]
    for k in range(11):
        u = k / 10
        grow = 0.25 + 0.75 * min(1.0, u * 2.2)
        lift = 30 * u
        fade = 1.0 if u < 0.55 else 1.0 - (u - 0.55) / 0.5
        circles = [(BOOM / 2 + dx * 40 * grow, BOOM / 2 + 10 + dy * 34 * grow - lift, r * 30 * grow * (1.0 - 0.35 * max(0, u - 0.6)))
                   for dx, dy, r in balls]
        body = puff(circles, WHITE, mix(WHITE, STEEL, 0.45), width=2.5)
        if k < 4:
            body.append(poly(star_points(BOOM / 2, BOOM / 2 + 6, 30 + 14 * k, 12 + 4 * k, 8), WHITE, INK, 2.5))
        write("effects/flash/explosion01-%02d" % (k + 1), BOOM, BOOM, [group(body, extra=' opacity="%s"' % num(max(0.1, fade)))])


def main():
    hits()
    explosions()


if __name__ == "__main__":
    main()
