#!/usr/bin/env python3
"""Writes the knights' drawings as SVG for scripts/make-art to render: every part of each class's
rig in art/knight/<class>_knight/, the weapon outlines and the shield's glow, the hammer's dust
cloud, the kids' cards and icons in art/inventory/, the title picture art/titlescreen.svg and the
program's window icon art/app_icon.svg, all posed through the same rig as the animations. With
--sheet OUT.svg it writes instead a look at every action of every class at four frames. Run again,
it writes the same bytes."""
import math
import sys

from cutout import compose, num, write
from knight import knights
from knight.actions import HOLD, action_table, finish
from knight.knights import LOOKS, NAMES, rig

KIDS = (("sword", "bat"), ("dagger", "dagger"), ("hammer", "hammer"), ("heal", "healer"), ("shield", "shield"))
CARD = (298, 376)
CARD_TOP = 12                  # the card's outline; its bottom stays at 371
PANEL_TOP, PANEL_BOTTOM = CARD_TOP + 12, 254
FEET = 245                     # where the kid stands in the panel, its head just inside the panel's top
DUST_FRAMES = 8
DUST_SIZE = (200, 100)


def svg(size, inner):
    w, h = size
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (w, h, w, h, inner))


def part_files(cls):
    """Each image of the class's rig once, at its canvas size, with the weapon's extra images."""
    drawings = knights.drawings(cls)
    files = {}
    for part in rig(cls).parts:
        files[part.image] = svg(part.size, drawings[part.layer])
    weapon = NAMES[cls].get("weapon")
    outline = {"sword": "_outline", "hammer": "_magic_outline", "shield": "_outline"}.get(cls)
    if outline:
        size = knights.WEAPONS[cls][0]
        files[weapon + outline] = svg(size, {"sword": knights.bat, "hammer": knights.hammer, "shield": knights.shield}[cls](outline=True))
    if cls == "shield":
        files[weapon + "_glow"] = svg(knights.GLOW_SIZE, knights.shield_glow())
    return files


def dust(frame, front):
    """One frame of the smash's dust: puffs spreading along the ground and thinning out."""
    u = frame / (DUST_FRAMES - 1)
    puffs = [(-44, 0.8), (-26, 1.0), (-8, 1.15), (10, 1.05), (28, 0.9), (46, 0.75)]
    fill = knights.PAPER if front else "#8c6a4a"
    opacity = (0.9 if front else 0.8) * (1 - u) ** 0.7
    out = []
    for i, (x, size) in enumerate(puffs):
        if front and i % 2 == 0:
            continue
        spread = 1 + 0.5 * u
        r = (14 + 14 * u) * size * (0.8 if front else 1.0)
        cx, cy = 100 + x * spread, 94 - r - 6 * u * (i % 3)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s" stroke="%s" stroke-opacity="%s" stroke-width="2.5"/>'
                   % (num(cx), num(cy), num(r), fill, num(opacity), knights.INK, num(opacity * 0.6)))
    return "".join(out)


def figure(cls, pose, scale, x, y):
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (
        num(x), num(y), num(scale), compose(rig(cls), finish(pose), knights.drawings(cls), skip=skipped(cls)))


def skipped(cls):
    return {knights.slot(cls, "eyelids")} | ({knights.slot(cls, "cover")} if cls == "shield" else set())


def card(cls):
    """The card's front: the kid over a panel of its colour, a light band for the three gear tiles
    (card y 91, picture y 279) and the name (card y 161, picture y 349). Its top edge lies 12 down
    the picture, below the flip button's top: in the team's and the bench's slots, where the card
    is drawn at 0.3, that keeps it clear of the headings just above the slots."""
    look = LOOKS[cls]
    inner = [
        '<rect x="16" y="%d" width="274" height="%d" rx="14" fill="%s" fill-opacity="0.35"/>' % (CARD_TOP + 4, CARD[1] - 5 - CARD_TOP, knights.INK),
        '<rect x="12" y="%d" width="274" height="%d" rx="14" fill="%s" stroke="%s" stroke-width="3"/>' % (CARD_TOP, CARD[1] - 5 - CARD_TOP, knights.PAPER, knights.INK),
        '<rect x="24" y="%d" width="250" height="%d" rx="10" fill="%s" stroke="%s" stroke-width="3"/>' % (PANEL_TOP, PANEL_BOTTOM - PANEL_TOP, look["shirt"], knights.INK),
    ]
    # The sunburst and the kid keep inside the panel, the card's paper and the wall around it bare.
    inner.append('<clipPath id="panel"><rect x="24" y="%d" width="250" height="%d" rx="10"/></clipPath>' % (PANEL_TOP, PANEL_BOTTOM - PANEL_TOP))
    panel = []
    for i in range(9):
        a = -math.pi / 2 + (i - 4) * 0.32
        panel.append('<path d="M149 250 L%s %s L%s %s Z" fill="#ffffff" fill-opacity="0.14"/>' % (
            num(149 + 320 * math.cos(a - 0.08)), num(250 + 320 * math.sin(a - 0.08)),
            num(149 + 320 * math.cos(a + 0.08)), num(250 + 320 * math.sin(a + 0.08))))
    panel.append('<ellipse cx="149" cy="%d" rx="70" ry="10" fill="%s" fill-opacity="0.3"/>' % (FEET, knights.INK))
    panel.append(figure(cls, HOLD[cls], 1.85, 146, FEET))
    inner.append('<g clip-path="url(#panel)">%s</g>' % "\n".join(panel))
    inner.append('<rect x="24" y="%d" width="250" height="%d" rx="10" fill="none" stroke="%s" stroke-width="3"/>' % (PANEL_TOP, PANEL_BOTTOM - PANEL_TOP, knights.INK))
    inner.append('<rect x="24" y="326" width="250" height="40" rx="8" fill="%s" fill-opacity="0.12"/>' % knights.INK)
    return svg(CARD, "\n".join(inner))


def icon(cls):
    """A 64 × 64 round portrait: head and shoulders over the class colour."""
    look = LOOKS[cls]
    body = figure(cls, HOLD[cls], 1.0, 28, 124)
    return svg((64, 64), '<clipPath id="disc"><circle cx="32" cy="32" r="29"/></clipPath>'
               + '<circle cx="32" cy="32" r="29" fill="%s"/>' % look["shirt"]
               + '<circle cx="32" cy="32" r="29" fill="#ffffff" fill-opacity="0.25"/>'
               + '<g clip-path="url(#disc)">%s</g>' % body
               + '<circle cx="32" cy="32" r="29" fill="none" stroke="%s" stroke-width="3"/>' % knights.INK)


def app_icon():
    """The program's window icon, 64 × 64: the kid's head over a hill in a rounded sky square."""
    body = figure("kid", dict(sf=-0.2, ef=-0.3), 0.95, 34, 118)
    badge = 'x="3" y="3" width="58" height="58" rx="12"'
    return svg((64, 64), '<clipPath id="badge"><rect %s/></clipPath>' % badge
               + '<rect %s fill="#4fa3c7"/>' % badge
               + '<g clip-path="url(#badge)"><path d="M3 46 Q20 38 34 42 Q48 46 61 40 L61 61 L3 61 Z" fill="#7fb069" '
               'stroke="%s" stroke-width="2"/>%s</g>' % (knights.INK, body)
               + '<rect %s fill="none" stroke="%s" stroke-width="3"/>' % (badge, knights.INK))


def title():
    """The game's name over the kid and the five knights on a hill."""
    out = ['<rect width="1024" height="768" fill="#4fa3c7"/>',
           '<circle cx="930" cy="330" r="48" fill="#f2c94c" stroke="%s" stroke-width="4"/>' % knights.INK]
    for x, y, s in ((140, 250, 1.0), (420, 300, 0.8), (760, 260, 1.2)):
        out.append('<g transform="translate(%d %d) scale(%s)"><path d="M-60 20 Q-60 -10 -30 -10 Q-20 -40 10 -30 Q40 -45 55 -15 Q80 -12 78 20 Z" fill="#f4efe6" stroke="%s" stroke-width="4"/></g>' % (x, y, num(s), knights.INK))
    out.append('<path d="M0 560 Q250 470 520 520 Q800 570 1024 480 L1024 768 L0 768 Z" fill="#3f7f4f" stroke="%s" stroke-width="4"/>' % knights.INK)
    out.append('<path d="M0 640 Q300 560 560 600 Q820 640 1024 590 L1024 768 L0 768 Z" fill="#7fb069" stroke="%s" stroke-width="4"/>' % knights.INK)
    out.append('<text x="512" y="170" font-family="DejaVu Sans" font-weight="bold" font-size="112" text-anchor="middle" '
               'fill="#f2c94c" stroke="%s" stroke-width="8" paint-order="stroke" letter-spacing="4">Gorb Wubbet</text>' % knights.INK)
    # The party stands clear of the buttons in the middle: the kid leads the left group.
    places = (("dagger", 80, 650, 2.0), ("hammer", 205, 640, 2.0), ("kid", 330, 690, 2.3),
              ("sword", 680, 690, 2.3), ("heal", 800, 640, 2.0), ("shield", 920, 650, 2.0))
    for cls, x, y, scale in places:
        pose = dict(sf=-1.9, ef=-0.3, sb=0.3, eb=-0.4) if cls == "kid" else HOLD[cls]
        out.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="%s" fill-opacity="0.3"/>' % (x, y, 24 * scale, 5 * scale, knights.INK))
        out.append(figure(cls, pose, scale, x, y))
    return svg((1024, 768), "\n".join(out))


def sheet():
    """Every action of every class at four frames (first, a third, two thirds, last), a row per class."""
    out = ['<rect width="100%" height="100%" fill="#404040"/>']
    y = 0
    for cls, _ in KIDS:
        x = 0
        for name, count, pose_of, _ in action_table(cls):
            for i in (0, (count - 1) // 3, 2 * (count - 1) // 3, count - 1):
                pose = pose_of(cls, i / (count - 1))
                out.append('<g transform="translate(%d %d)"><rect width="150" height="170" fill="#5c6670" stroke="#000"/>'
                           '<text x="4" y="12" font-size="10" fill="#fff">%s %d</text>%s</g>' % (x, y, name, i, figure_at(cls, pose)))
                x += 150
        y += 170
    return svg((150 * 40, y), "\n".join(out))


def figure_at(cls, pose):
    eyelids = {knights.slot(cls, "eyelids")}
    return '<g transform="translate(50 150)">%s<circle r="2" fill="#f00"/></g>' % compose(rig(cls), finish(pose), knights.drawings(cls), skip=eyelids)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        with open(sys.argv[2], "w") as f:
            f.write(sheet())
        return
    for cls, kid in KIDS:
        for image, text in part_files(cls).items():
            write("knight/%s_knight/%s.svg" % (cls, image), text)
        write("inventory/character_card_%s_kid.svg" % kid, card(cls))
        write("inventory/character_icon_%s_kid.svg" % kid, icon(cls))
    for frame in range(DUST_FRAMES):
        for side, front in (("back", False), ("front", True)):
            write("knight/hammer_knight/dust01_%02d-%s.svg" % (frame + 1, side), svg(DUST_SIZE, dust(frame, front)))
    write("titlescreen.svg", title())
    write("app_icon.svg", app_icon())


if __name__ == "__main__":
    main()
