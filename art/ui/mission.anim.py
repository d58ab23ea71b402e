#!/usr/bin/env python3
"""Writes res/ui/mission.anim.xml, the ceremony of a quest row: "completed" flashes the row's glow
and stamps the check mark onto the row's right end, "new" sweeps the glow in from the left and
fades it. The image-less layer "base" is the row's top-left, where the game pins the animation.
Both actions are played once and held, so each ends on a still frame. Run again, it writes the
same bytes."""
import math

FPS = 24
COMPLETED = range(0, 24)
NEW = range(24, 48)
FRAMES = 48

ROW = (400, 54)          # res/ui/mission_item_box.texture
GLOW = (420, 74)         # res/ui/mission_glow.texture, centred on the row
CHECK = (36, 32)         # res/ui/check.texture
STAMP_AT = (362, 27)     # the check's centre on the row


def num(value):
    text = "%.2f" % value
    return "0.00" if text == "-0.00" else text


def centred(centre, size, scale):
    return centre[0] - size[0] * scale / 2, centre[1] - size[1] * scale / 2


def frame_xml(pos, scale, alpha, image=None):
    text = "<f><p>%s %s</p><s>%s %s</s><c>255 255 255 %d</c>" % (
        num(pos[0]), num(pos[1]), num(scale[0]), num(scale[1]), max(0, min(255, round(alpha))))
    if image:
        text += "<i>%s</i>" % image
    return text + "</f>"


def glow(frame):
    centre = (ROW[0] / 2, ROW[1] / 2)
    if frame in COMPLETED:
        u = (frame - COMPLETED.start) / (len(COMPLETED) - 1)
        alpha = 255 * math.sin(math.pi * min(1.0, u * 1.4))
        return centred(centre, GLOW, 1.0), (1.0, 1.0), alpha
    u = (frame - NEW.start) / (len(NEW) - 1)
    sx = min(1.0, u * 2.0)
    pos = (centre[0] - GLOW[0] / 2, centre[1] - GLOW[1] / 2)
    return pos, (sx, 1.0), 255 * (1.0 - max(0.0, u - 0.5) * 2.0)


def stamp(frame):
    if frame in COMPLETED:
        u = min(1.0, (frame - COMPLETED.start) / 8.0)
        scale = 3.0 - 2.0 * u * u
        return centred(STAMP_AT, CHECK, scale), (scale, scale), 255 * min(1.0, u * 2.0)
    return centred(STAMP_AT, CHECK, 1.0), (1.0, 1.0), 0


def layer(name, frames):
    lines = ["  <l>", "    <n>%s</n>" % name, "    <v>"]
    lines += ["      " + f for f in frames]
    lines += ["    </v>", "  </l>"]
    return lines


def main():
    lines = ["<flanim>", "  <char>mission</char>", "  <fps>%d</fps>" % FPS, "  <frcnt>%d</frcnt>" % FRAMES, "  <actLst>",
             "    <act><name>completed</name><start>%d</start><end>%d</end></act>" % (COMPLETED.start, COMPLETED.stop - 1),
             "    <act><name>new</name><start>%d</start><end>%d</end></act>" % (NEW.start, NEW.stop - 1), "  </actLst>"]
    lines += layer("glow", [frame_xml(*glow(f), image="mission_glow.texture" if f == 0 else None) for f in range(FRAMES)])
    lines += layer("stamp", [frame_xml(*stamp(f), image="check.texture" if f == 0 else None) for f in range(FRAMES)])
    lines += layer("base", ["<f><p>0.00 0.00</p></f>"] + ["<f></f>"] * (FRAMES - 1))
    lines.append("</flanim>")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
