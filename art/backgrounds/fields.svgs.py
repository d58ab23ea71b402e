#!/usr/bin/env python3
"""Writes the fields: the parallax layers (sky, clouds behind the hills, the hills, the clouds in
front of them, the ground with its road and four front bushes) and the flat room backgrounds
drawn from the same pieces (the scrolling fields, the junction, the orc tents and the entrance
with its foreground overlay). Each layer stands on its base line as the parallax places it (its
bottom edge at that y on the screen) and is opaque where the layer above leaves the view open;
the scrolling pictures tile left to right. Room backgrounds are 1344 x 768, one room's width,
centred on the 1024-wide view."""
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403
from scenery import cloud, flowers, mix, puff, ridge, tufts, wave, wrapped  # noqa: E402

ROOM = (1344, 768)
# Base lines of the layers on the screen at rest (the bottom edge of each picture).
SKY_BASE, BEHIND_BASE, HILLS_BASE, FRONT_CLOUDS_BASE, ROAD_BASE, BUSH_BASE = 249, 219, 324, 210, 745, 830

SKY_TOP = mix(SKY, DEEP, 0.25)
HAZE = mix(SKY, WHITE, 0.45)
FAR_HILL = mix(LEAF, SKY, 0.45)
NEAR_HILL = mix(LEAF, FOREST, 0.25)
MEADOW = LEAF
MEADOW_DARK = mix(LEAF, FOREST, 0.55)
ROAD = mix(WOOD, PAPER, 0.45)
ROAD_EDGE = mix(WOOD, PAPER, 0.15)


def sky_body(width, top, bottom):
    """Bands of sky from top to bottom, deeper above, hazy at the horizon."""
    h = bottom - top
    return [rect(0, top, width, h, 0, SKY_TOP, None),
            rect(0, top + h * 0.35, width, h * 0.65, 0, SKY, None),
            rect(0, top + h * 0.72, width, h * 0.28, 0, mix(SKY, WHITE, 0.2), None),
            rect(0, top + h * 0.88, width, h * 0.12, 0, HAZE, None)]


def far_clouds(width, base, seed):
    rng = random.Random(seed)
    out = []
    for i in range(3):
        x = width * (i + 0.3 + rng.uniform(-0.1, 0.1)) / 3
        size = rng.uniform(50, 80)
        shape = rng.randrange(1 << 30)
        out += wrapped(width, x, lambda px, s=size, b=base - rng.uniform(0, 20), k=shape: cloud(
            px, b, s, random.Random(k), mix(WHITE, SKY, 0.18), mix(WHITE, SKY, 0.4)))
    return out


def hills(width, base, seed):
    """Far hills whose tops stay between y 150 and 235 on the screen, with a row of round trees."""
    rng = random.Random(seed)
    far = wave(width, [(22, 1, rng.uniform(0, 6)), (12, 3, rng.uniform(0, 6)), (6, 5, rng.uniform(0, 6))])
    near = wave(width, [(18, 2, rng.uniform(0, 6)), (9, 4, rng.uniform(0, 6))])
    out = ridge(width, lambda x: 185 + far(x), base + 4, FAR_HILL)
    out += ridge(width, lambda x: 222 + near(x), base + 4, NEAR_HILL)
    for i in range(width // 110):
        x = (i + rng.uniform(0.1, 0.9)) * 110
        y = 230 + near(x) + 14
        out += wrapped(width, x, lambda px, y=y: [rect(px - 3, y - 6, 6, 14, 2, EARTH, INK, 2)] + puff(
            [(px, y - 16, 13), (px - 8, y - 8, 9), (px + 8, y - 8, 9)], FOREST, mix(FOREST, INK, 0.3), width=2))
    return out


def ground(width, top, bottom, seed):
    """The meadow from a grassy edge near top down to bottom, with the road the party walks on."""
    rng = random.Random(seed)
    edge = wave(width, [(4, 7, rng.uniform(0, 6)), (3, 13, rng.uniform(0, 6))])
    out = ridge(width, lambda x: top + 8 + edge(x), bottom, MEADOW)
    out.append(rect(0, top + 40, width, 36, 0, mix(MEADOW, SKY, 0.12), None))
    road_top = wave(width, [(10, 2, rng.uniform(0, 6)), (5, 5, rng.uniform(0, 6))])
    road_bottom = wave(width, [(12, 2, rng.uniform(0, 6)), (6, 3, rng.uniform(0, 6))])
    pts_top = [(x, 395 + road_top(x)) for x in range(0, width + 8, 8)]
    pts_bot = [(x, 640 + road_bottom(x)) for x in range(width, -8, -8)]
    d = "M-4 %s " % num(pts_top[0][1]) + " ".join("L%s %s" % (num(x), num(y)) for x, y in pts_top)
    d += " L%s %s L%s %s " % (num(width + 4), num(pts_top[-1][1]), num(width + 4), num(pts_bot[0][1]))
    d += " ".join("L%s %s" % (num(x), num(y)) for x, y in pts_bot) + " L-4 %s Z" % num(pts_bot[-1][1])
    out.append(path(d, ROAD, INK, LINE))
    out.append(rect(0, 440, width, 8, 0, ROAD_EDGE, None, 0, ' opacity="0.35"'))
    out.append(rect(0, 560, width, 10, 0, ROAD_EDGE, None, 0, ' opacity="0.3"'))
    below = [(x, 655 + road_bottom(x) * 0.5) for x in range(0, width + 8, 8)]
    d = "M-4 %s " % num(below[0][1]) + " ".join("L%s %s" % (num(x), num(y)) for x, y in below)
    d += " L%s %s L%s %s L-4 %s Z" % (num(width + 4), num(below[-1][1]), num(width + 4), num(bottom), num(bottom))
    out.append(path(d, MEADOW_DARK, None))
    out += tufts(width, top + 30, 385, width // 30, MEADOW_DARK, seed + 1)
    out += tufts(width, 665, bottom - 6, width // 40, FOREST, seed + 2)
    out += flowers(width, top + 40, 380, width // 90, [GOLD, PAPER, PINK], seed + 3)
    for _ in range(width // 160):
        x, y = rng.uniform(0, width), rng.uniform(460, 610)
        out += wrapped(width, x, lambda px, y=y: [ellipse(px, y, 9, 5, mix(ROAD, EARTH, 0.35), INK, 2)])
    return out


def bush_row(width, base, seed, height):
    """A hedge of round bushes with round ends, over a dark base band solid across the whole
    width (neighbours overlap by their trims, so the band runs on under the next one)."""
    rng = random.Random(seed)
    circles = []
    x = height * 0.45
    while x < width - height * 0.45:
        r = rng.uniform(0.42, 0.6) * height
        r = min(r, x, width - x)
        circles.append((x, base - r * 0.8, r))
        x += r * rng.uniform(0.9, 1.2)
    body = puff(circles, mix(FOREST, LEAF, 0.3), FOREST)
    body += [circle(cx - r * 0.35, cy - r * 0.4, r * 0.16, mix(LEAF, WHITE, 0.25), None) for cx, cy, r in circles[::2]]
    body.append(rect(-4, base - 12, width + 8, height * 2, 0, FOREST, None))
    body.append(path("M-4 %s H%s" % (num(base - 12), num(width + 4)), "none", mix(FOREST, INK, 0.3), 2))
    for _ in range(width // 60):
        bx, by = rng.uniform(30, width - 30), base - rng.uniform(0.4, 1.0) * height * 0.9
        body.append(circle(bx, by, 4, rng.choice([RED, GOLD, PINK]), INK, 1.5))
    return body


def fields_layers():
    w = 1024
    write("backgrounds/fields/sky", 512, 300, sky_body(512, 0, 300))
    write("backgrounds/fields/behind_clouds", w, 120, far_clouds(w, 118, 5))
    hill_h = 220
    write("backgrounds/fields/back_hills", w, hill_h,
          [group(hills(w, HILLS_BASE, 7), "translate(0 %d)" % (hill_h - HILLS_BASE))])
    rng = random.Random(11)
    fc = []
    for i, size in enumerate((70, 95, 60)):
        fc += cloud(110 + i * 190 + rng.uniform(-20, 20), 134 - rng.uniform(0, 25), size, rng)
    write("backgrounds/fields/front_clouds", 600, 140, fc)
    road_h = 450
    write("backgrounds/fields/road", w, road_h,
          [group(ground(w, ROAD_BASE - road_h, ROAD_BASE + 2, 13), "translate(0 %d)" % (road_h - ROAD_BASE))])
    for i in range(4):
        bw, bh = (440, 400, 480, 420)[i], 200
        body = bush_row(bw, bh - 75, 20 + i, 80 + 5 * i)
        write("backgrounds/fields/front_bush_%d" % (i + 1), bw, bh, body)


def fields_room(seed, extra=(), width=ROOM[0]):
    """The fields as one flat picture: the same bands, drawn at the room's width."""
    body = sky_body(width, 0, SKY_BASE + 10)
    body += far_clouds(width, BEHIND_BASE, seed)
    body += hills(width, HILLS_BASE, seed + 1)
    rng = random.Random(seed + 2)
    for i in range(width // 450):
        body += cloud(220 + i * 450 + rng.uniform(-40, 40), FRONT_CLOUDS_BASE - rng.uniform(0, 40), rng.uniform(55, 85), rng)
    body += ground(width, 300, ROOM[1], seed + 3)
    body += list(extra)
    return body


def signpost(x, y):
    return [rect(x - 6, y - 120, 12, 124, 3, WOOD, INK, LINE),
            poly([(x - 70, y - 118), (x + 40, y - 118), (x + 62, y - 102), (x + 40, y - 86), (x - 70, y - 86)], mix(WOOD, PAPER, 0.4)),
            poly([(x + 70, y - 78), (x - 40, y - 78), (x - 62, y - 62), (x - 40, y - 46), (x + 70, y - 46)], mix(WOOD, PAPER, 0.3)),
            text(x - 12, y - 96, "This Way", 17, INK), text(x + 12, y - 56, "That Way", 17, INK)]


def crossing(width):
    """The junction's side road, leaving the main road towards the hills, between the picture's
    ends so that both ends still meet the scrolling fields."""
    cx = width / 2
    d = "M%s 660 C%s 560 %s 420 %s 318 L%s 318 C%s 420 %s 560 %s 660 Z" % (
        num(cx - 150), num(cx - 120), num(cx - 60), num(cx - 30), num(cx + 30), num(cx + 60), num(cx + 120), num(cx + 150))
    return [path(d, ROAD, INK, LINE)] + signpost(cx + 210, 420)


def tent(cx, base, size, stripes=(RED, PAPER)):
    """An orc tent: a striped cone with a dark doorway, a flag on its pole."""
    w, h = size * 1.2, size
    out = [path("M%s %s L%s %s" % (num(cx), num(base - h), num(cx), num(base - h - size * 0.35)), "none", EARTH, 4),
           poly([(cx, base - h - size * 0.35), (cx + size * 0.3, base - h - size * 0.28), (cx, base - h - size * 0.2)], RED, INK, 2)]
    n = 6
    for i in range(n):
        x0, x1 = cx - w + 2 * w * i / n, cx - w + 2 * w * (i + 1) / n
        out.append(poly([(cx, base - h), (x0, base), (x1, base)], stripes[i % 2], None))
    out.append(poly([(cx, base - h), (cx - w, base), (cx + w, base)], "none", INK, LINE))
    out.append(poly([(cx, base - h * 0.45), (cx - w * 0.22, base), (cx + w * 0.22, base)], INK, INK, LINE))
    out.append(path("M%s %s Q%s %s %s %s" % (num(cx - w), num(base), num(cx), num(base + 8), num(cx + w), num(base)), "none", INK, LINE))
    return out


def tents_far(width, seed):
    rng = random.Random(seed)
    out = []
    for i in range(3):
        x = width * (i + 0.5) / 3 + rng.uniform(-60, 60)
        out += tent(x, 335 + rng.uniform(0, 20), rng.uniform(60, 80), (RED, ORANGE) if i % 2 else (RED, PAPER))
    return out


def entrance_tent(width):
    cx = width / 2
    return tent(cx, 390, 175) + [rect(cx - 300, 330, 12, 70, 3, WOOD, INK, LINE), rect(cx + 288, 330, 12, 70, 3, WOOD, INK, LINE)]


def entrance_overlay():
    """What stands in front of the party at the camp's entrance, drawn from the room's origin
    (the background's x 160): a fence post with a banner at the left, tall grass at the right and
    along the bottom; everything else is clear."""
    w, h = 1024, 768
    body = [rect(26, 470, 26, 300, 5, WOOD, INK, LINE),
            path("M52 480 L150 492 L138 530 L150 570 L52 560 Z", RED, INK, LINE),
            path("M70 510 l30 4 M70 535 l40 4", "none", GOLD, 4)]
    rng = random.Random(41)
    blades = []
    for i in range(40):
        x = rng.uniform(0, w)
        if 180 < x < 860:
            continue
        hh = rng.uniform(60, 130)
        blades.append(path("M%s 770 Q%s %s %s %s" % (num(x - 10), num(x - 4), num(770 - hh * 0.6), num(x + rng.uniform(-20, 20)), num(770 - hh)),
                           mix(FOREST, LEAF, 0.3), INK, 2.5))
    return body + blades


def rooms():
    w, h = ROOM
    write("backgrounds/env_fields_scrolling", w, h, fields_room(101))
    write("backgrounds/env_fields_scrolling_junction", w, h, fields_room(101, crossing(w)))
    write("backgrounds/env_fields_orctent_scrolling", w, h, fields_room(101, tents_far(w, 7)))
    write("backgrounds/entrance_field_orctent", w, h, fields_room(101, entrance_tent(w)))
    write("backgrounds/entrance_field_orctent_overlay", 1024, 768, entrance_overlay())


def main():
    fields_layers()
    rooms()


if __name__ == "__main__":
    main()
