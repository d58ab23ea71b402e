#!/usr/bin/env python3
"""Writes res/monster/wizard/wizard.anim.xml, the wizard's cut-out animation, from the poses below.

Layers in drawing order: the hat's far brim, the robe, the head (an image change to the sleeping
face while asleep), the tall hat as a deforming quad that sways and droops, and an image-less
"world locator" at the feet, which the game pins to the wizard's place. Run again, it writes the
same bytes."""
import math
import sys

from cutout import num, rotate, shape_layer, vec

FPS = 12
IDLE = range(0, 24)
ASLEEP = range(24, 48)
ATTACK = range(48, 64)
FRAMES = 64

BODY = (96, 112)
HEAD = (64, 64)
HAT = (72, 88)
HAT_BACK = (80, 28)


def pose(frame):
    """Breath, lean (radians), head tilt, hat sway and droop for one frame."""
    if frame in IDLE:
        t = 2 * math.pi * (frame - IDLE.start) / len(IDLE)
        return dict(breath=0.02 * math.sin(t), lean=0.0, tilt=0.0, sway=5 * math.sin(t + 0.6), droop=0.0, bob=1.5 * math.sin(t + 0.5))
    if frame in ASLEEP:
        t = 2 * math.pi * (frame - ASLEEP.start) / len(ASLEEP)
        return dict(breath=0.035 * math.sin(t), lean=0.0, tilt=0.22 + 0.03 * math.sin(t), sway=12 + 2 * math.sin(t), droop=10.0, bob=2.0 * math.sin(t))
    u = (frame - ATTACK.start) / (len(ATTACK) - 1)
    swing = math.sin(math.pi * u)
    return dict(breath=0.03 * swing, lean=-0.12 * swing, tilt=-0.1 * swing, sway=-16 * swing, droop=0.0, bob=-3 * swing)


def body_frame(p):
    sy = 1 + p["breath"]
    # Turned about the feet, so the hem stays on the ground.
    x, y = rotate(-BODY[0] / 2, -BODY[1] * sy, p["lean"])
    return x, y, sy, p["lean"]


def head_centre(p):
    _, _, sy, lean = body_frame(p)
    neck = rotate(0, -BODY[1] * sy - 20 + p["bob"], lean)
    return neck[0], neck[1]


def head_frame(p):
    cx, cy = head_centre(p)
    angle = p["lean"] + p["tilt"]
    # The head's image turned about its centre: its corner sits half a size back from the centre.
    ox, oy = rotate(-HEAD[0] / 2, -HEAD[1] / 2, angle)
    return cx + ox, cy + oy, angle


def hat_corners(p):
    cx, cy = head_centre(p)
    angle = p["lean"] + p["tilt"]
    base = [(-HAT[0] / 2, -HAT[1] - 16), (HAT[0] / 2, -HAT[1] - 16), (-HAT[0] / 2, -16), (HAT[0] / 2, -16)]
    corners = []
    for i, (x, y) in enumerate(base):
        if i < 2:
            x += p["sway"]
            y += p["droop"]
        rx, ry = rotate(x, y, angle)
        corners.append((cx + rx, cy + ry))
    return corners


def hat_back_frame(p):
    cx, cy = head_centre(p)
    angle = p["lean"] + p["tilt"]
    ox, oy = rotate(-HAT_BACK[0] / 2, -30, angle)
    return cx + ox, cy + oy, angle


def main():
    poses = [pose(frame) for frame in range(FRAMES)]
    lines = ["<flanim>", "  <char>wizard</char>", "  <fps>%d</fps>" % FPS, "  <frcnt>%d</frcnt>" % FRAMES, "  <actLst>"]
    for name, frames in (("idle", IDLE), ("asleep", ASLEEP), ("attack_fps18", ATTACK)):
        lines.append("    <act><name>%s</name><start>%d</start><end>%d</end></act>" % (name, frames.start, frames[-1]))
    lines.append("  </actLst>")
    lines.append("  <event><name>snore</name><frame>36</frame><track>0</track></event>")
    lines.append("  <event><name>cast</name><frame>56</frame><track>0</track></event>")

    back = []
    for frame, p in enumerate(poses):
        x, y, a = hat_back_frame(p)
        image = "<i>wizard_hat_back.texture</i>" if frame == 0 else ""
        back.append("<p>%s</p><k>%s</k>%s" % (vec(x, y), vec(a, a), image))
    lines += shape_layer("wizard_hat_back", back)

    body = []
    for frame, p in enumerate(poses):
        x, y, sy, lean = body_frame(p)
        image = "<i>wizard_body.texture</i>" if frame == 0 else ""
        body.append("<p>%s</p><s>%s</s><k>%s</k>%s" % (vec(x, y), vec(1, sy), vec(lean, lean), image))
    lines += shape_layer("wizard_body", body)

    head = []
    for frame, p in enumerate(poses):
        x, y, a = head_frame(p)
        image = ""
        if frame in (IDLE.start, ATTACK.start):
            image = "<i>wizard_head.texture</i>"
        elif frame == ASLEEP.start:
            image = "<i>wizard_head_asleep.texture</i>"
        head.append("<p>%s</p><k>%s</k>%s" % (vec(x, y), vec(a, a), image))
    lines += shape_layer("wizard_head", head)

    uvs = [(0, 0), (1, 0), (0, 1), (1, 1)]
    corners = [hat_corners(p) for p in poses]
    lines += ["  <l>", "    <n>wizard_hat</n>", "    <q>0 1 2 3</q>"]
    for i in range(4):
        lines.append("    <v>")
        for frame in range(FRAMES):
            extra = "<u>%s</u><i>wizard_hat.texture</i>" % vec(*uvs[i]) if frame == 0 else ""
            lines.append("      <f><p>%s</p>%s</f>" % (vec(*corners[frame][i]), extra))
        lines.append("    </v>")
    lines.append("  </l>")

    lines += shape_layer("world locator", ["<p>0.00 0.00</p>"] + [""] * (FRAMES - 1))
    lines.append("</flanim>")
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
