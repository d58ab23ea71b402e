#!/usr/bin/env python3
"""Writes the SVGs of the in-run HUD and the results screen: the health bar's strips (hearts by
eighths, poisoned hearts, armour), its back, the selection circle and the weakened-armour buff,
the mana, candy and penny banks, the bag, the vacuum cursor, the continue arrow, the warning and
the developer reticle, the tooltips' symbols and the results screen's bar and backdrop."""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403

CELL = 12              # one heart or armour frame; hearts are spaced 11 apart, rows 12
HEART_FRAMES = 9       # empty, then one to eight eighths
ARMOR_FRAMES = 10      # empty, then eight shades up to full (frame 8), and one spare
TOOLTIP_INLINE = 16    # hearts and berries set among words: no taller than the fonts' ascent


def wedge(cx, cy, eighths, radius=12.0):
    """The part of a full turn, clockwise from the top, that eighths of a frame fill."""
    points = [(cx, cy)]
    for k in range(eighths * 4 + 1):
        a = math.radians(-90.0 + 45.0 * k / 4)
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points) + " Z"


def filled_strip(rel, frames, shape, fill, empty, full_extra=None):
    """Frames of one shape side by side: frame 0 empty, frame i filled by i eighths clockwise from
    the top (eight and beyond full), so each frame shows more than the one before."""
    body = ['<defs>\n']
    for i in range(1, 8):
        body.append('<clipPath id="e%d"><path d="%s"/></clipPath>\n' % (i, wedge(i * CELL + 6, 6.5, i)))
    body.append('</defs>\n')
    for i in range(frames):
        d = shape(i * CELL)
        body.append(path(d, empty, None))
        if 0 < i < 8:
            body.append(path(d, fill, None, 0, ' clip-path="url(#e%d)"' % i))
        elif i >= 8:
            body.append(path(d, fill, None))
        body.append(path(d, "none", INK, 1.2))
        if i >= 8 and full_extra:
            body.append(full_extra(i * CELL, i))
    write(rel, CELL * frames, CELL, body)


def heart_shape(x):
    return heart_d(x + 6, 6.3, 5.2)


def shield_shape(x):
    return "M%s 1 L%s 2.8 V6 Q%s 10 %s 11.3 Q%s 10 %s 6 V2.8 Z" % (
        num(x + 6), num(x + 11), num(x + 11), num(x + 6), num(x + 1), num(x + 1))


def armor_extra(x, frame):
    # The spare last frame carries a gold rim: armour beyond the full shield.
    return path(shield_shape(x), "none", GOLD, 1.2) if frame == ARMOR_FRAMES - 1 else ""


def bar_parts():
    write("ui/resource_bar_back", 90, 20, [rect(1.5, 1.5, 87, 17, 8.5, "#3b2f38", INK, 3, ' fill-opacity="0.75"')])
    write("ui/unit_selection_circle", 152, 74,
          [ellipse(76, 37, 72, 33, "none", INK, 7, ' stroke-opacity="0.6"'), ellipse(76, 37, 72, 33, "none", GOLD, 4),
           ellipse(76, 37, 60, 26, "none", GOLD, 2, ' stroke-opacity="0.6" stroke-dasharray="10 8"')])
    write("ui/buff_armor_decreased", 28, 28,
          [path("M14 2 L25 5 V13 Q25 22 14 26 Q3 22 3 13 V5 Z", STEEL, INK, 2.5),
           poly([(14, 21), (7, 13), (11, 13), (11, 7), (17, 7), (17, 13), (21, 13)], RED, INK, 2)])


def bank(rel, icon):
    """A bank: a round icon on the left and a paper plate whose middle (x 92) holds the count."""
    body = [rect(36, 8, 112, 40, 14, PAPER, INK, 3), rect(42, 12, 100, 8, 4, WHITE, None, 0, ' opacity="0.6"'),
            circle(28, 28, 25, WOOD, INK, 3)]
    body.extend(icon)
    write(rel, 152, 56, body)


def banks():
    bank("ui/mana_bank", [circle(22, 31, 10, DEEP, INK, 2.5), circle(34, 31, 10, SKY, INK, 2.5),
                          circle(28, 21, 10, "#6fb9d8", INK, 2.5), path("M25 12 q3 -6 8 -6", "none", FOREST, 3)])
    bank("coin_bank", [circle(28, 28, 15, GOLD, INK, 2.5), circle(28, 28, 9, "none", ORANGE, 2.5),
                       path("M21 22 q4 -4 9 -4", "none", WHITE, 2, ' stroke-opacity="0.8"')])
    bank("inventory/penny_bank", [circle(28, 28, 15, ORANGE, INK, 2.5), circle(28, 28, 9, "none", "#b5652a", 2.5),
                                  path("M21 22 q4 -4 9 -4", "none", WHITE, 2, ' stroke-opacity="0.8"')])


def bag():
    # The bag by whether it holds new things and whether it is open; the flap is drawn over the open bag.
    for state, extra in (("empty", []), ("full", [circle(34, 32, 9, GOLD, INK, 2.5), circle(48, 30, 8, RED, INK, 2.5),
                                                 poly(star_points(42, 24, 7, 3), GOLD, INK, 2)])):
        sack = path("M14 38 Q10 70 40 72 Q70 70 66 38 Z", WOOD, INK, 3)
        rope = path("M18 40 H62", "none", EARTH, 4)
        sparkle = [poly(star_points(62, 20, 8, 3.5), GOLD, INK, 2)] if extra else []
        write("ui/bag_%s_closed" % state, 80, 76, [sack, path("M20 40 Q40 22 60 40", WOOD, INK, 3), rope,
                                                    circle(40, 44, 4, GOLD, INK, 2)] + sparkle)
        write("ui/bag_%s_open" % state, 80, 76, [ellipse(40, 38, 26, 8, EARTH, INK, 3)] + extra + [sack, rope])
        write("ui/bag_%s_flap" % state, 80, 76, [path("M16 36 Q22 14 46 12 Q40 24 46 36 Z", "#a7825d", INK, 3)])


def cursor_and_marks():
    # The vacuum drawn with its nozzle at the cursor (55, 33 from the top left).
    write("ui/vacuum", 110, 66, [rect(62, 10, 42, 30, 10, RED, INK, 3), circle(72, 48, 8, SLATE, INK, 3),
                                 circle(96, 48, 8, SLATE, INK, 3), path("M62 24 Q50 24 52 33", "none", INK, 8),
                                 path("M62 24 Q50 24 52 33", "none", STEEL, 4), rect(46, 31, 14, 6, 3, SLATE, INK, 2.5)])
    write("arrow_up", 64, 80, [poly([(32, 4), (60, 36), (44, 36), (44, 76), (20, 76), (20, 36), (4, 36)], WHITE, INK, 4),
                               poly([(32, 14), (48, 32), (36, 32), (36, 70), (32, 70)], "#e6e0d8", None)])
    write("warning_icon", 48, 44, [poly([(24, 3), (45, 41), (3, 41)], GOLD, INK, 3), rect(21, 14, 6, 15, 3, INK, None),
                                   circle(24, 35, 3.2, INK, None)])
    reticle = [circle(38, 40, 26, "none", INK, 6, ' stroke-opacity="0.6"'), circle(38, 40, 26, "none", RED, 3)]
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        reticle.append(path("M%s %s L%s %s" % (num(38 + dx * 18), num(40 + dy * 18), num(38 + dx * 34), num(40 + dy * 34)),
                            "none", RED, 3))
    reticle.append(circle(38, 40, 3, RED, None))
    write("reticle", 76, 80, reticle)


def tooltips():
    # Pictures set among a card's words sit on the baseline (2 pixels under it for the hearts, 4
    # for the berry) and are no taller than the words' ascent, so they stay on their own line. They
    # are drawn at full size: 16 pixels, from a 32-pixel drawing halved. The shields are drawn
    # halved from their 32 pixels by the text styles themselves.
    small = TOOLTIP_INLINE / 32.0

    def inline(rel, body):
        write(rel, TOOLTIP_INLINE, TOOLTIP_INLINE, [group(body, "scale(%s)" % num(small))])

    def heart_part(rel, part):
        body = [path(heart_d(16, 16, 13), "#4a3b47", INK, 4)]
        if part:
            body.insert(0, '<defs><clipPath id="c"><rect x="0" y="%s" width="32" height="32"/></clipPath></defs>\n'
                        % num(30 - 26 * part))
            body.append(path(heart_d(16, 16, 13), RED, None, 0, ' clip-path="url(#c)"'))
            body.append(path(heart_d(16, 16, 13), "none", INK, 4))
        inline(rel, body)
    heart_part("ui/tooltip_health_one", 1.0)
    heart_part("ui/tooltip_health_half", 0.5)
    heart_part("ui/tooltip_health_quarter", 0.25)
    shield = "M16 3 L28 7 V15 Q28 25 16 30 Q4 25 4 15 V7 Z"
    write("ui/tooltip_armor_one", 32, 32, [path(shield, STEEL, INK, 2.5)])
    write("ui/tooltip_armor_extra", 32, 32, [path(shield, STEEL, INK, 2.5), rect(13, 9, 6, 16, 2, LEAF, INK, 1.5),
                                             rect(8, 14, 16, 6, 2, LEAF, INK, 1.5)])
    # Set between a cost's digits and the full stop after it, the berries keep 2 pixels clear of
    # the picture's sides (4 of the drawing's 32).
    inline("ui/tooltip_mana_berry", [circle(12, 20, 6, DEEP, INK, 4), circle(20, 21, 6, SKY, INK, 4),
                                     path("M15 14 q2 -6 8 -7", "none", FOREST, 4)])


def results():
    write("gohome/result_bar_back", 504, 58, [rect(2, 2, 500, 54, 14, "#3b2f38", INK, 4)])
    front = [rect(4, 5, 496, 48, 12, LEAF), rect(10, 9, 484, 12, 6, "#a9d493", None)]
    for i in range(1, 9):
        front.append(path("M%d 10 V48" % (i * 56), "none", FOREST, 2, ' stroke-opacity="0.5"'))
    write("gohome/result_bar_front", 504, 58, front)
    write("gohome/result_room_line", 4, 48, [rect(0, 0, 4, 48, 2, INK, None, 0, ' opacity="0.6"')])
    # Set right after a count ("+120" and its coin), the coin keeps 2 pixels clear of its sides.
    write("gohome/mini_coin", 18, 18, [circle(9, 9, 6, GOLD, INK, 2), circle(9, 9, 3, "none", ORANGE, 1.5)])
    write("inventory/mini_penny", 18, 18, [circle(9, 9, 7.5, ORANGE, INK, 2), circle(9, 9, 4, "none", "#b5652a", 1.5)])


def background():
    # Tiles left to right: every shape that crosses the right edge appears again at the left.
    body = [rect(0, 0, 1024, 768, 0, "#d5a8e9", None), rect(0, 520, 1024, 248, 0, "#b98fd0", None)]
    # Hills every 128 pixels, one more beyond each edge so the seam matches.
    for i in range(-1, 9):
        x = 64 + i * 128
        body.append(path("M%d 520 Q%d 440 %d 520 Z" % (x - 90, x, x + 90), "#c79ade", None))
    for row, y in enumerate((120, 300)):
        for i in range(4):
            cx = (i * 256 + row * 128 + 60) % 1024
            for shift in (0, 1024, -1024):
                body.append(ellipse(cx + shift, y, 70, 22, "#e7cdf3", None))
                body.append(ellipse(cx + shift + 30, y - 14, 40, 20, "#e7cdf3", None))
    for i in range(16):
        body.append(path("M%d 600 l20 -14 l20 14" % (i * 64 + 12), "none", "#a57fc0", 4))
    write("gohome/background", 1024, 768, body)


def main():
    filled_strip("health_bar_hearts2", HEART_FRAMES, heart_shape, RED, "#4a3b47")
    filled_strip("health_bar_hearts_poisoned", HEART_FRAMES, heart_shape, "#6fbf4f", "#4a3b47")
    filled_strip("health_bar_armor", ARMOR_FRAMES, shield_shape, STEEL, "#4a3b47", armor_extra)
    bar_parts()
    banks()
    bag()
    cursor_and_marks()
    tooltips()
    results()
    background()


if __name__ == "__main__":
    main()
