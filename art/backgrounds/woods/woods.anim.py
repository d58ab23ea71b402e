#!/usr/bin/env python3
"""Writes res/backgrounds/woods/woods.anim.xml, the woods' decorations swaying in the wind. The
parallax shows one decoration per image, picked by the prefix of its layers ("deco_bottom_plant01",
"deco_top_branch02", ...) and placed by its left edge, so each keeps its own height: the bottom
ones stand on y 775, just under the view's bottom edge, the top ones hang from y -8. The whole
animation loops: every sway is a whole number of waves over its frames. Run again, it writes the
same bytes."""
import math
import os
import re

from cutout import rotate, shape_layer, vec

FPS = 20
FRAMES = 60
GROUND = 775
TOP = -8
ART = os.path.dirname(os.path.abspath(__file__))


def size(image):
    """The drawing's size, read from its SVG beside this script."""
    with open(os.path.join(ART, image + ".svg"), encoding="utf-8") as f:
        head = f.read(300)
    return tuple(int(v) for v in re.search(r'width="(\d+)" height="(\d+)"', head).groups())


# A part: (layer, image, pivot inside the image, where the pivot sits, sway in degrees, phase). Standing
# parts turn about their bottom's middle, lift pixels above the ground.
def bottom(layer, image, x, amplitude, phase, lift=0):
    w, h = size(image)
    return layer, image, (0.5 * w, h), (x + 0.5 * w, GROUND - lift), amplitude, phase


def hanging(layer, image, at, pivot, amplitude, phase):
    w, h = size(image)
    return layer, image, (pivot[0] * w, pivot[1] * h), at, amplitude, phase


PARTS = [
    bottom("deco_bottom_plant01", "plant01_01", 0, 3.0, 0.0),
    bottom("deco_bottom_plant01 leaf", "leaf_f1", 8, 7.0, 0.6, 120),
    bottom("deco_bottom_plant02", "plant02_01", 220, 4.0, 1.1),
    bottom("deco_bottom_plant02 leaf", "leaf_f2", 290, 6.0, 1.5, 96),
    bottom("deco_bottom_grass01 a", "grass01_01", 420, 6.0, 0.2),
    bottom("deco_bottom_grass01 b", "grass01_02", 462, 7.0, 1.4),
    bottom("deco_bottom_grass01 c", "grass01_03", 500, 5.0, 2.3),
    bottom("deco_bottom_grass02 a", "grass01_04", 640, 7.0, 0.9),
    bottom("deco_bottom_grass02 b", "grass01_05", 668, 6.0, 2.0),
    bottom("deco_bottom_log01", "log_01", 780, 0.0, 0.0),
    bottom("deco_bottom_log01 leaf a", "leaf_f3", 800, 5.0, 0.4, 58),
    bottom("deco_bottom_log01 leaf b", "leaf_f4", 900, 6.0, 1.7, 56),
    hanging("deco_top_branch01", "branch_1", (1100, TOP + 18), (0.0, 0.2), 1.2, 0.3),
    hanging("deco_top_branch01 leaves a", "leaf_b1", (1250, TOP + 62), (0.5, 0.1), 4.0, 1.0),
    hanging("deco_top_branch01 leaves b", "leaf_m1", (1385, TOP + 66), (0.5, 0.1), 5.0, 2.1),
    hanging("deco_top_branch01 leaves c", "leaf_f5", (1170, TOP + 40), (0.5, 0.1), 6.0, 0.2),
    hanging("deco_top_branch02", "branch_2", (1500, TOP + 10), (0.0, 0.2), 1.5, 1.8),
    hanging("deco_top_branch02 leaves a", "leaf_b2", (1600, TOP + 56), (0.5, 0.1), 4.5, 2.6),
    hanging("deco_top_branch02 leaves b", "leaf_b3", (1712, TOP + 40), (0.5, 0.1), 4.0, 0.7),
    hanging("deco_top_branch02 leaves c", "leaf_m2", (1620, TOP + 116), (0.5, 0.1), 5.5, 1.2),
]


def frame(part, f):
    _, image, pivot, at, amplitude, phase = part
    angle = math.radians(amplitude) * math.sin(2 * math.pi * f / FRAMES + phase)
    dx, dy = rotate(pivot[0], pivot[1], angle)
    text = "<p>%s</p><k>%s</k>" % (vec(at[0] - dx, at[1] - dy), vec(angle, angle))
    return text + ("<i>%s.texture</i>" % image if f == 0 else "")


def main():
    lines = ["<flanim>", "  <char>woods</char>", "  <fps>%d</fps>" % FPS, "  <frcnt>%d</frcnt>" % FRAMES, "  <actLst>",
             "    <act><name>sway</name><start>0</start><end>%d</end></act>" % (FRAMES - 1), "  </actLst>"]
    for part in PARTS:
        lines += shape_layer(part[0], [frame(part, f) for f in range(FRAMES)])
    lines.append("</flanim>")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
