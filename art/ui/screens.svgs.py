#!/usr/bin/env python3
"""Writes the SVGs of the screens' larger pictures: the hub (background, backpack, shop, tiles,
slots, cards and their marks), the quests panel, the league splashes and the world map's pictures.
Full-screen pictures are 1024 x 768."""
import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403

SCREEN = (1024, 768)
TILE = 76              # item tiles: back and frame at the centre - (38, 38)
SLOT = (76, 109)       # knight slots; their frames sit 4 pixels outside
CARD = (420, 640)      # the knight card's back: its text rows reach 620 down, 370 wide
ITEM_CARD = (320, 208)         # its front is 310 x 190, the picture drawn 10 to its left; its foot holds the buttons
ITEM_CARD_BACK = (500, 350)    # holds the almanac text, from 210 left to 225 right of its middle, and the price under it
SHOP_STEP = 95                 # the shop's tiles, 78 wide, one every 95 pixels across and down
PURCHASE_CELLS = 6
PURCHASE_CELL = (12, 58)       # a column of pips down the shop tile's left edge, left of the icon's shadow
PANEL_BOTTOM = 484             # the backpack's and the shop's panels end above the item card, drawn from y 491
BACKPACK_COLUMNS, BACKPACK_ROWS = 4, 3   # twelve slots a page


def planks(width, height, fill, seam):
    """Boards 60 high: the seams run at 40, 100, 160, ... clear of the hub's headings, whose letters
    lie from 106 to 129 ("YOUR TEAM") and from 189 to 214 ("AVAILABLE KIDS")."""
    body = [rect(0, 0, width, height, 0, fill, None)]
    for y in range(40, height, 60):
        body.append(path("M0 %d H%d" % (y, width), "none", seam, 2, ' stroke-opacity="0.6"'))
    return body


def hub():
    w, h = SCREEN
    # The wall carries no panel of its own: the tabs lay out their columns differently (the team
    # moves right on the team's tab), and any panel's edge would run under one of them.
    body = planks(w, h, WOOD, EARTH)
    body.append(rect(0, 700, w, 68, 0, EARTH, None))
    write("inventory/inv_background", w, h, body)
    back = [rect(3, 3, 394, PANEL_BOTTOM - 88 - 6, 20, PAPER, INK, 4)]
    # One page of the backpack: a well under each slot's tile (slots of 78 every 79 pixels from
    # (23, 101)); below the three rows "SELL ALL" lies on bare paper.
    for row in range(BACKPACK_ROWS):
        for col in range(BACKPACK_COLUMNS):
            back.append(rect(24 + col * 79, 102 + row * 79, TILE, TILE, 12, "#e2d6c3", None))
    # The header band ends above the pager, whose arrows come down from 136 - 88 = 48.
    back += [rect(40, 10, 320, 32, 12, GOLD, INK, 3), text(200, 35, "Backpack", 24, INK)]
    write("inventory/backpack", 400, PANEL_BOTTOM - 88, back)
    write("inventory/backpack_selection", 76, 76, [rect(3, 3, 70, 70, 12, "none", GOLD, 5, ' stroke-dasharray="10 6"')])
    # The awning stays above the tiles (from 21 down) and the selection around them (from 20).
    sh = PANEL_BOTTOM - 138
    shop = [rect(3, 3, 434, sh - 6, 20, PAPER, INK, 4),
            '<clipPath id="panel"><rect x="3" y="3" width="434" height="%d" rx="20"/></clipPath>\n' % (sh - 6),
            '<g clip-path="url(#panel)">\n']
    for x in range(0, 440, 40):
        shop.append(rect(x, 0, 20, 14, 0, RED, None, 0, ' opacity="0.8"'))
    shop += [path("M0 14 H440", "none", INK, 3), '</g>\n', rect(3, 3, 434, sh - 6, 20, "none", INK, 4)]
    write("inventory/shop_back", 440, sh, shop)
    # Drawn at the tile's corner - (6, 1), around the tile, its price and the coin that juts 12 past
    # it. Between the coin of the tile to the left (to x -6) and the purchase count (from x 1), and
    # between its own coin (to x 90) and the next tile's count (from x 96), a line 2 wide keeps a
    # pixel clear on each side; below, it passes under the coin, which ends at y 82, and its
    # corners stay tight so that they clear the top of the count and the coin.
    write("inventory/shop_selection", SHOP_STEP + 6, 89, [rect(4, 2, SHOP_STEP, 85, 4, "none", GOLD, 2)])
    # Cell i: i + 1 gold pips of six. The cell hangs from the tile's corner moved by (-1, 3); the
    # pips keep to the tile's x 1..7, left of the icon's shadow (from x 9) and right of the
    # selection's frame (up to x -2), and run down to y 57, above the price.
    cw, ch = PURCHASE_CELL
    cells = []
    for i in range(PURCHASE_CELLS):
        for k in range(PURCHASE_CELLS):
            cells.append(circle(5, ch * i + 6 + 9 * k, 2.4, GOLD if k <= i else PAPER, INK, 1.2))
    write("inventory/shop_purchase_count", cw, ch * PURCHASE_CELLS, cells)


def tiles():
    for name, fill in (("weapon", "#e9a66f"), ("armor", "#8fc3dc"), ("purple", "#b59ad6")):
        write("inventory/gorb_back_" + name, TILE, TILE, [rect(4, 4, 68, 68, 12, fill, None)])
    write("inventory/gorb_frame", TILE, TILE, [rect(3, 3, 70, 70, 12, "none", INK, 4), rect(7, 7, 62, 62, 9, "none", WHITE, 2, ' stroke-opacity="0.35"')])
    write("inventory/gorb_selection", 82, 84, [rect(3, 3, 76, 78, 14, "none", GOLD, 6)])
    # The frames outline a kid's small card, drawn at the slot's corner - (4, 4): the card's top
    # lies a pixel below the slot's, just below the headings of the team and the bench.
    sw, sh = SLOT[0] + 8, SLOT[1] + 8
    write("inventory/dashed_character_rect", sw, sh, [rect(3, 7, sw - 6, sh - 12, 12, "none", PAPER, 3, ' stroke-dasharray="9 6" stroke-opacity="0.8"')])
    write("inventory/dashed_character_highlight", sw, sh, [rect(3, 7, sw - 6, sh - 12, 12, GOLD, GOLD, 4, ' fill-opacity="0.25" stroke-dasharray="9 6"')])
    # The selected kid's card: a gold frame 3 wide, 1.5 clear of its sides and its foot, whose top
    # lies on the card's own top edge rather than above it, where the headings end. Centred on
    # the slot's centre, the card's edge runs 41.5 to each side, 53.25 above and 55.35 below.
    bw, bh = SLOT[0] + 16, SLOT[1] + 16
    write("inventory/selector_selection_border", bw, bh,
          [rect(1.6, 10.75, 88.8, 110.1, 7, "none", GOLD, 3), rect(0.6, 9.75, 90.8, 112.1, 8, "none", INK, 1)])
    write("inventory/lock", 48, 56, [path("M12 26 V18 a12 12 0 0 1 24 0 V26", "none", INK, 9), path("M12 26 V18 a12 12 0 0 1 24 0 V26", "none", STEEL, 5),
                                     rect(6, 24, 36, 28, 6, GOLD, INK, 3), circle(24, 36, 4, INK, None), rect(22, 36, 4, 9, 1, INK, None)])
    write("inventory/number_overlay_armor", 28, 28, [path("M14 2 L25 5 V13 Q25 22 14 26 Q3 22 3 13 V5 Z", SLATE, INK, 2.5)])
    for side, sign in (("left", -1), ("right", 1)):
        x0 = 24 - sign * 14
        write("inventory/bonus_flare_" + side, 48, 32,
              [poly([(x0, 16), (x0 + sign * 28, 4), (x0 + sign * 22, 16), (x0 + sign * 28, 28)], GOLD, INK, 2.5)])


def item_cards():
    """The front's places, in the picture: the name centred at (165, 32) on its band, the icon box
    at (34, 81) of 72 x 72, the description from (132, 65), the flip button at (10, 0). Its foot,
    below y 155, is bare paper for the card's buttons (from (25, 157) to (300, 202)), and its
    outline passes below them."""
    w, h = ITEM_CARD
    def card(rel, fill, band):
        write(rel, w, h, [rect(12, 3, w - 15, h - 6, 18, PAPER, INK, 4), rect(26, 12, w - 40, 42, 12, band, None),
                          rect(34, 81, 72, 72, 12, fill, None), rect(124, 60, w - 136, 95, 10, "#e9e1d4", None)])
    card("inventory/item_card", "#b59ad6", VIOLET)
    card("inventory/item_card_weapon", "#e9a66f", ORANGE)
    w, h = ITEM_CARD_BACK
    write("inventory/item_card_flipped", w, h, [rect(3, 3, w - 6, h - 6, 18, PAPER, INK, 4),
                                                rect(10, 10, w - 20, h - 20, 12, "#e9e1d4", GOLD, 3)])


def cards():
    w, h = CARD
    # Black text sits on it from edge to edge: a light back with nothing drawn under the words.
    write("inventory/character_flipped_back", w, h, [rect(3, 3, w - 6, h - 6, 18, PAPER, INK, 4),
                                                     rect(12, 12, w - 24, h - 24, 12, "#e9e1d4", GOLD, 3)])
    item_cards()
    for suffix, fill in (("", PAPER), ("_highlight", GOLD)):
        write("inventory/character_card_flip" + suffix, 44, 44,
              [circle(22, 22, 19, fill, INK, 3), path("M13 20 A10 10 0 0 1 31 18", "none", INK, 3),
               poly([(31, 12), (34, 21), (26, 20)], INK, None), path("M31 25 A10 10 0 0 1 13 27", "none", INK, 3),
               poly([(13, 33), (10, 24), (18, 25)], INK, None)])


def panels():
    write("ui/panel_box", 96, 96, [rect(2, 2, 92, 92, 16, PAPER, INK, 4), rect(8, 8, 80, 6, 3, WHITE, None, 0, ' opacity="0.6"')])
    write("ui/misson_box", 574, 320, [rect(3, 3, 568, 314, 24, PAPER, INK, 4), rect(120, 20, 334, 44, 18, "#e2d6c3", None),
                                      path("M30 70 H544", "none", STEEL, 2, ' stroke-opacity="0.6"')])
    # The row's glow: soft gold bands, brightest in the middle, 10 pixels beyond the row all round.
    write("ui/mission_glow", 420, 74, [rect(2 + 3 * i, 2 + 3 * i, 416 - 6 * i, 70 - 6 * i, 30 - 3 * i, GOLD, None, 0, ' opacity="0.22"')
                                       for i in range(6)])
    write("ui/mission_item_box", 400, 54, [rect(2, 2, 396, 50, 12, "#fbf7f0", INK, 3), circle(30, 27, 22, "#e2d6c3", None)])


def splash(rel, sky, mark, title, line):
    """The league start's picture: a panel whose middle the 300 x 120 "Let's Go!" button at (362, 290)
    covers, its title above the button, a line under it and a mark on each side."""
    w, h = SCREEN
    body = [rect(0, 0, w, h, 0, sky, None), ellipse(260, 820, 520, 260, LEAF, None), ellipse(820, 840, 480, 240, FOREST, None),
            circle(840, 150, 70, GOLD, None), rect(212, 170, 600, 320, 36, PAPER, INK, 5),
            text(512, 252, title, 44, GOLD, stroke=INK, width=7), text(512, 452, line, 20, INK)]
    for x in (287, 737):
        body.append(mark(x, 350))
    write(rel, w, h, body)


def splashes():
    splash("ui/splash_at_start", SKY, lambda x, y: poly(star_points(x, y, 48, 20), GOLD, INK, 4),
           "A New Adventure!", "Your party sets out across the fields.")
    splash("ui/splash_one_life", "#8f6fb0", lambda x, y: path(heart_d(x, y, 42), RED, INK, 4),
           "One Life League", "One life a run: when the party falls, it ends.")


def world():
    w, h = SCREEN
    # The coast passes clear of the quests' levels at the Caves and the Fields, wherever their markers stand.
    body = [rect(0, 0, w, h, 0, "#7fb4c7", None), path("M80 120 Q300 40 560 110 Q860 60 950 250 Q1020 480 935 650 Q640 730 380 690 "
                                                       "Q110 700 70 500 Q20 300 80 120 Z", "#d9c48f", INK, 5),
            # The meadow keeps inside the places' names: Woods and Fields stand on the sand beside it.
            path("M140 200 Q330 120 540 190 Q800 150 870 300 Q900 440 790 470 Q770 590 560 615 Q380 640 300 595 "
                 "Q240 560 240 470 Q140 460 140 200 Z", LEAF, None)]
    for cx, cy in ((300, 300), (620, 260), (700, 440), (440, 530), (320, 460)):
        body.append(ellipse(cx, cy, 50, 22, FOREST, None, 0, ' opacity="0.6"'))
    write("world/background", w, h, body)
    write("world/popup_back", 742, 552, [rect(4, 4, 734, 544, 28, PAPER, INK, 5), rect(20, 20, 702, 512, 18, "none", WOOD, 3)])
    write("world/dot_checked", 32, 32, [circle(16, 16, 12, LEAF, INK, 3), path("M10 16 L14 20 L22 11", "none", INK, 3)])
    # Drawn at its quest's marker - (19, 48): it ends 3 above the marker's "Level n", whose letters
    # begin 2 below the marker.
    write("world/gravestone", 38, 47, [path("M5 43 V17 Q5 3 19 3 Q33 3 33 17 V43 Z", STEEL, INK, 3), path("M19 11 V29 M12 17 H26", "none", SLATE, 3),
                                       rect(1.5, 40, 35, 5, 2, LEAF, INK, 2)])
    # Drawn at the tower's point - (50, 95) at scale 0.75: 42 high, it ends above the place's name,
    # whose letters begin 49 below the picture's top.
    write("world/map_icons/castle_dark", 100, 56,
          [rect(18, 24, 64, 30, 2, SLATE, INK, 4), rect(10, 14, 22, 40, 2, "#4a525b", INK, 4), rect(68, 14, 22, 40, 2, "#4a525b", INK, 4),
           poly([(8, 16), (21, 2), (34, 16)], VIOLET, INK, 3), poly([(66, 16), (79, 2), (92, 16)], VIOLET, INK, 3),
           path("M42 54 V42 Q50 34 58 42 V54 Z", INK, None), rect(44, 27, 12, 9, 3, GOLD, INK, 2)])
    # Drawn 165 left of and 52 above its quest's marker: the board keeps to the lower left of the
    # picture, so it stands below its place's name and left of the tower's second line, clear of both.
    write("world/new_adventure_sign", 150, 60, [rect(3, 16, 104, 30, 8, GOLD, INK, 3), rect(50, 46, 10, 12, 2, WOOD, INK, 3),
                                                poly([(84, 24), (98, 31), (84, 38)], RED, INK, 2.5), poly(star_points(22, 31, 9, 3.6), RED, INK, 2)])
    write("world/road", 32, 12, [rect(0, 1, 32, 10, 0, "#c9a66b", None), path("M0 6 H32", "none", "#e6cf9c", 2, ' stroke-dasharray="6 4"')])


def main():
    hub()
    tiles()
    cards()
    panels()
    splashes()
    world()


if __name__ == "__main__":
    main()
