#!/usr/bin/env python3
"""Writes the SVGs of the interface's controls: the kid buttons' face, shine, veil and cost badge, the centre
button, the move pad and its arrow cells, the dialog buttons and panel, the hub's pager arrows,
tabs and go button, and the small marks drawn on them. Nine-slice pictures keep their detail in
the outer thirds so that they stretch cleanly."""
import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403

FACE = (96, 90)
MOVE_CELL = 32
# Top-left of each arrow on the pad, by move index: back, forward, up, down.
MOVE_SPOTS = [(8, 40), (74, 40), (40, 9), (40, 73)]
ARROW_TURN = [180, 0, -90, 90]


def kid_button_parts():
    # The face's outline keeps to its top three rows: the label is set from 2 below the top edge
    # and its letters start 4 lower. The shine lies along the left edge, clear of the label at the
    # top (the attack and special buttons) and of the one in the middle (Pass).
    w, h = FACE
    for name, fill, rim in (("normal", GOLD, ORANGE), ("over", "#ffe07a", GOLD)):
        write("ui/yellow_button_" + name, w, h, [rect(1.5, 1.5, w - 3, h - 3, 14, rim, INK, 3), rect(3, 3, w - 6, h - 16, 12.5, fill, None)])
    write("ui/yellow_button_shine", w, h,
          [path("M8 56 V24 C8 16 10 11 15 8 C12 14 11 19 11 26 V56 C11 59 8 59 8 56 Z", WHITE, None, 0, ' opacity="0.55"')])
    write("ui/yellow_button_refresh", w, h, [rect(1.5, 1.5, w - 3, h - 3, 14, SLATE, SLATE, 3, ' opacity="0.62"')])
    # The mana-cost badge: a paper plate whose middle carries the cost, printed in black from a
    # pixel above its top edge, with a mana drop at each end.
    badge = [rect(1, 1, 78, 25, 10, PAPER, INK, 2), rect(4, 15, 72, 8, 4, STEEL, None, 0, ' opacity="0.35"')]
    for x in (12, 68):
        badge.append(path("M%d 6 C%d 11 %d 13 %d 16 C%d 21 %d 21 %d 16 C%d 13 %d 11 %d 6 Z"
                          % (x, x - 3, x - 5, x - 5, x - 5, x + 5, x + 5, x + 5, x + 3, x), SKY, INK, 2))
    write("ui/yellow_button_cost", 80, 27, badge)


def centre_button():
    size = 120
    for name, fill in (("normal", GOLD), ("over", "#f7dc84")):
        write("ui/center_button_" + name, size, size,
              [circle(60, 60, 56, ORANGE, INK, 4), circle(60, 56, 49, fill, None)])
    write("ui/center_button_refresh", size, size, [circle(60, 60, 57, SLATE, None, 0, ' opacity="0.7"')])
    write("ui/center_button_shine", size, size,
          [path("M22 46 C26 26 42 14 62 12 C46 20 34 32 30 50 Z", WHITE, None, 0, ' opacity="0.55"')])


def arrow(cx, cy, turn, fill, dark):
    pts = [(-12, -6), (2, -6), (2, -12), (13, 0), (2, 12), (2, 6), (-12, 6)]
    body = [poly(pts, fill, INK, 2.5), poly([(2, 6), (2, 12), (13, 0), (9, 0)], dark, None, 0)]
    return group(body, "translate(%s %s) rotate(%d)" % (num(cx), num(cy), turn))


def move_pad():
    rows = [(GOLD, ORANGE), ("#fbe7a1", GOLD), (STEEL, SLATE)]
    cells = []
    for row, (fill, dark) in enumerate(rows):
        for col, turn in enumerate(ARROW_TURN):
            cells.append(arrow(col * MOVE_CELL + 16, row * MOVE_CELL + 16, turn, fill, dark))
    write("ui/move_arrows", MOVE_CELL * 4, MOVE_CELL * 3, cells)
    pad = [circle(57, 57, 54, WOOD, INK, 4), circle(57, 57, 44, EARTH, None)]
    for x, y in MOVE_SPOTS:
        pad.append(circle(x + 16, y + 16, 17, "#3b2f38", None))
    pad.append(circle(57, 57, 9, WOOD, INK, 2.5))
    write("ui/move_back", 114, 114, pad)


def nine_slice_button(name, fill, rim, shade):
    # 60 x 48: corners and rims lie in the outer thirds, the middle third is flat colour.
    body = [rect(2, 2, 56, 44, 12, rim, INK, 3), rect(5, 4, 50, 34, 6, fill, None)]
    if shade:
        body.append(rect(2, 2, 56, 44, 12, INK, None, 0, ' opacity="0.35"'))
    write("dialog/" + name, 60, 48, body)


def dialog():
    for name, fill, rim, shade in (("grey_button", "#cfd4d9", STEEL, False), ("grey_button_over", "#e6e9ec", STEEL, False),
                                   ("grey_button_dark", "#cfd4d9", STEEL, True), ("gold_button", GOLD, ORANGE, False),
                                   ("gold_button_over", "#f7dc84", ORANGE, False), ("gold_button_dark", GOLD, ORANGE, True)):
        nine_slice_button(name, fill, rim, shade)
    write("dialog/gold_button_down", 60, 48, [rect(2, 4, 56, 42, 11, ORANGE, INK, 3), rect(5, 10, 50, 32, 6, "#e0b43e", None)])
    back = [rect(2, 2, 92, 92, 18, RED, INK, 4), rect(9, 9, 78, 78, 12, "#a93a33", None)]
    for x, y in ((16, 16), (80, 16), (16, 80), (80, 80)):
        back.append(circle(x, y, 4, GOLD, INK, 1.5))
    write("dialog/red_dialog_back", 96, 96, back)
    write("dialog/editbox", 30, 30, [rect(1.5, 1.5, 27, 27, 5, PAPER, INK, 3), rect(4, 4, 22, 4, 2, STEEL, None, 0, ' opacity="0.5"')])


def pager():
    # Drawn 7 left of and above the 40 x 44 area a click takes: the disc stays within it, below the
    # backpack's header band.
    for side, turn in (("left", 180), ("right", 0)):
        for suffix, fill, dark in (("", GOLD, ORANGE), ("_over", "#fbe7a1", GOLD)):
            body = [circle(27, 29, 21, WOOD, INK, 3), arrow(27, 29, turn, fill, dark)]
            write("inventory/arrow_%s%s" % (side, suffix), 54, 58, body)


def tabs():
    # A tab is a paper label with a coloured pictogram and its name; the chosen one is brighter and raised.
    marks = {"stuff": (VIOLET, "M-14 -4 h28 v20 h-28 Z M-8 -4 v-6 h16 v6"),
             "shop": (GOLD, "M-14 -6 h28 l-4 20 h-20 Z M-6 -6 v-6 h12 v6"),
             "team": (SKY, "M-16 14 C-16 2 -6 0 0 0 C6 0 16 2 16 14 Z M0 -2 a7 7 0 1 0 0.1 0")}
    names = {"stuff": "Stuff", "shop": "Shop", "team": "Team"}
    for name in sorted(names):
        colour, d = marks[name]
        for chosen in (False, True):
            fill = PAPER if chosen else "#d9d0c2"
            y = 6 if chosen else 16
            body = [path("M14 %d Q14 %d 28 %d H278 Q292 %d 292 %d V86 H14 Z" % (y + 70, y, y, y, y + 14), fill, INK, 3)]
            body.append(group([path(d, colour, INK, 2.5)], "translate(60 %d)" % (y + 34)))
            body.append(text(178, y + 46, names[name], 34, INK if chosen else EARTH))
            write("inventory/tab_%s%s" % (name, "_selected" if chosen else ""), 306, 90, body)
    write("ui/tab_exclamation", 28, 40, [rect(8, 3, 12, 24, 6, RED, INK, 3), circle(14, 33, 5, RED, INK, 3)])


def go_button():
    # The go button's face outside the league: drawn over the 290 x 66 gold button 53 right and 12 down
    # of its corner, so it keeps that margin on every side.
    write("inventory/start_adventure_button", 184, 42,
          [text(4, 28, "Start Adventure", 17, INK, "start"), poly([(165, 8), (181, 21), (165, 34)], LEAF, INK, 3)])


def marks():
    write("ui/coming_soon", 72, 72, [circle(36, 36, 32, PAPER, INK, 3), circle(36, 36, 24, "none", SLATE, 4),
                                      path("M36 20 V37 L46 44", "none", INK, 4)])
    # Centred on a shop tile (78 wide) whose neighbours' selection frames come within a pixel of it:
    # the turned mark keeps 2 inside the tile on each side.
    write("shop_sold", 76, 52, [rect(4, 11, 68, 30, 6, RED, INK, 3, ' transform="rotate(-8 38 26)"'),
                                text(38, 30, "SOLD OUT", 10, PAPER, extra=' transform="rotate(-8 38 26)"')])
    write("new_gorb", 36, 24, [rect(2, 2, 32, 20, 8, RED, INK, 3), poly(star_points(18, 12, 7, 3), GOLD, None)])
    credits()


def credits():
    # Shown over the title with its corner at (291, 300): 442 wide keeps it centred on the screen.
    w, h = 442, 400
    parts = [("Game and engine", "written by the Gorb Wubbet team"),
             ("Pictures", "drawn as SVG, rendered with librsvg"),
             ("Letters", "DejaVu and Liberation fonts"),
             ("Sound effects", "synthesised with SoX"),
             ("Music", "our own tunes, played by FluidSynth")]
    body = [rect(3, 3, w - 6, h - 6, 22, PAPER, INK, 4), rect(3, 3, w - 6, 64, 22, SKY, INK, 4),
            poly(star_points(40, 35, 16, 7), GOLD, INK, 2.5), poly(star_points(w - 40, 35, 16, 7), GOLD, INK, 2.5),
            text(w / 2, 47, "Credits", 32, PAPER, stroke=INK, width=5)]
    for i, (heading, line) in enumerate(parts):
        y = 100 + 56 * i
        body += [text(w / 2, y, heading, 15, DEEP), text(w / 2, y + 24, line, 18, INK)]
    body.append(text(w / 2, h - 20, "Click to close", 14, SLATE))
    write("credits", w, h, body)


def main():
    kid_button_parts()
    centre_button()
    move_pad()
    dialog()
    pager()
    tabs()
    go_button()
    marks()


if __name__ == "__main__":
    main()
