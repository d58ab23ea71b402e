#!/usr/bin/env python3
"""Writes res/knight/hammer_knight/dust_cloud.anim.xml: the smash's dust, played once, its far and
near puffs ("dust01 back" under the smash, "dust01 front" over it) stepping through the eight
drawings of knight/drawings.svgs.py, centred on the spot it is placed at."""
import sys

from cutout import shape_layer, vec
from knight.knights import FPS

DRAWINGS = 8
FRAMES = 2 * DRAWINGS


def layer(side):
    frames = []
    for frame in range(FRAMES):
        image = "<i>dust01_%02d-%s.texture</i>" % (frame // 2 + 1, side) if frame % 2 == 0 else ""
        frames.append(("<p>%s</p>" % vec(-100, -94) if frame == 0 else "") + image)
    return shape_layer("dust01 " + side, frames)


lines = ["<flanim>", "  <char>dust_cloud</char>", "  <fps>%d</fps>" % FPS, "  <frcnt>%d</frcnt>" % FRAMES, "  <actLst>",
         "    <act><name>cloud</name><start>0</start><end>%d</end></act>" % (FRAMES - 1), "  </actLst>"]
lines += layer("back") + layer("front")
lines.append("</flanim>")
sys.stdout.write("\n".join(lines) + "\n")
