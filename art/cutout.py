"""Cut-out characters for the flanim export: number formatting, rigid shape layers, a bone rig
posed by joint angles, and the same posed rig composed as one SVG drawing (cards, title, previews).

Coordinates are the export's: x to the right, y down, angles in radians turning +x toward +y. A
rigid layer is placed by its image's top-left corner, so a part turned about its pivot sits at
pivot - R(angle) * (pivot inside the image)."""
import math
import os

ART = os.path.dirname(os.path.abspath(__file__))


def num(value):
    text = "%.2f" % value
    return "0.00" if text == "-0.00" else text


def vec(x, y):
    return "%s %s" % (num(x), num(y))


def rotate(x, y, angle):
    c, s = math.cos(angle), math.sin(angle)
    return c * x - s * y, s * x + c * y


def shape_layer(name, frames):
    out = ["  <l>", "    <n>%s</n>" % name, "    <v>"]
    out += ["      <f>%s</f>" % f for f in frames]
    out += ["    </v>", "  </l>"]
    return out


def smooth(u):
    u = min(max(u, 0.0), 1.0)
    return u * u * (3 - 2 * u)


def between(keys, u):
    """Values at u in [0, 1] of key poses [(u, {joint: value})], eased between keys; a joint a key
    leaves out keeps its value from the key before."""
    filled = []
    last = {}
    for at, values in keys:
        last = dict(last, **values)
        filled.append((at, last))
    if u <= filled[0][0]:
        return dict(filled[0][1])
    for (a, pa), (b, pb) in zip(filled, filled[1:]):
        if u <= b:
            t = smooth((u - a) / (b - a)) if b > a else 1.0
            return {k: pa.get(k, 0.0) + (pb.get(k, 0.0) - pa.get(k, 0.0)) * t for k in set(pa) | set(pb)}
    return dict(filled[-1][1])


class Part:
    """One image of the rig: its layer name and image, its size, its pivot inside the image, the
    bone it hangs from and where its pivot sits in that bone's frame, the joint that turns it and the
    pose value that scales it about its pivot (1 when not given; its children keep their size)."""

    def __init__(self, layer, image, size, pivot, parent=None, at=(0.0, 0.0), joint=None, scale=None):
        self.layer, self.image, self.size, self.pivot = layer, image, size, pivot
        self.parent, self.at, self.joint, self.scale = parent, at, joint, scale


class Rig:
    """Parts in drawing order; a pose maps joint names to angles, plus "x" and "y" for the root."""

    def __init__(self, parts):
        self.parts = parts
        self.by_name = {p.layer: p for p in parts}

    def frames(self, pose):
        """Each part's pivot position and angle in the figure, by layer name."""
        placed = {}

        def place(part):
            if part.layer in placed:
                return placed[part.layer]
            turn = pose.get(part.joint, 0.0) if part.joint else 0.0
            if part.parent is None:
                origin, angle = (part.at[0] + pose.get("x", 0.0), part.at[1] + pose.get("y", 0.0)), turn
            else:
                (px, py), pangle = place(self.by_name[part.parent])
                ox, oy = rotate(part.at[0], part.at[1], pangle)
                origin, angle = (px + ox, py + oy), pangle + turn
            placed[part.layer] = (origin, angle)
            return placed[part.layer]

        for part in self.parts:
            place(part)
        return placed

    def corners(self, pose):
        """Each part's top-left corner, angle and scale, in drawing order."""
        out = []
        frames = self.frames(pose)
        for part in self.parts:
            (x, y), angle = frames[part.layer]
            scale = pose.get(part.scale, 1.0) if part.scale else 1.0
            ox, oy = rotate(part.pivot[0] * scale, part.pivot[1] * scale, angle)
            out.append((part, x - ox, y - oy, angle, scale))
        return out


def export(name, fps, actions, events, rig, poses, images, extra_layers=()):
    """The .anim.xml text: actions [(name, first, last)], events [(name, frame)], one pose per frame,
    each part's image per frame from images(part, frame) (None keeps the last one), then the extra
    image-less layers [(name, frames)]."""
    lines = ["<flanim>", "  <char>%s</char>" % name, "  <fps>%d</fps>" % fps, "  <frcnt>%d</frcnt>" % len(poses), "  <actLst>"]
    for act, first, last in actions:
        lines.append("    <act><name>%s</name><start>%d</start><end>%d</end></act>" % (act, first, last))
    lines.append("  </actLst>")
    for event, frame in events:
        lines.append("  <event><name>%s</name><frame>%d</frame><track>0</track></event>" % (event, frame))
    placed = [rig.corners(p) for p in poses]
    for index, part in enumerate(rig.parts):
        frames = []
        for frame in range(len(poses)):
            _, x, y, angle, scale = placed[frame][index]
            image = images(part, frame)
            tag = "<i>%s.texture</i>" % image if image else ""
            size = "<s>%s</s>" % vec(scale, scale) if part.scale else ""
            frames.append("<p>%s</p>%s<k>%s</k>%s" % (vec(x, y), size, vec(angle, angle), tag))
        lines += shape_layer(part.layer, frames)
    for layer, frames in extra_layers:
        lines += shape_layer(layer, frames)
    lines.append("</flanim>")
    return "\n".join(lines) + "\n"


def compose(rig, pose, drawings, skip=()):
    """The posed rig as SVG elements: each part's drawing (inner SVG markup, by layer) placed as the
    flanim places its image. Layers in skip are left out."""
    out = []
    for part, x, y, angle, scale in rig.corners(pose):
        if part.layer in skip or part.layer not in drawings or scale == 0:
            continue
        w, h = part.size
        out.append('<g transform="translate(%s %s) rotate(%s) scale(%s)"><svg width="%d" height="%d" viewBox="0 0 %d %d" overflow="visible">%s</svg></g>'
                   % (num(x), num(y), num(math.degrees(angle)), num(scale), w, h, w, h, drawings[part.layer]))
    return "\n".join(out)


def write(path, text):
    """Writes a file under art/ whole (a temporary file, then a rename)."""
    full = os.path.join(ART, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full + ".tmp", "w") as f:
        f.write(text)
    os.replace(full + ".tmp", full)
