"""What the monsters share: rigs that face left (toward the knights), the flanim export of such a rig
with a scale per axis, the part drawings written mirrored to match, and the humanoid skeleton the
skeletons, orcs and the bat guy are built on.

A rig is laid out facing right, as the knights are (a negative joint angle turns a limb forward,
toward +x), then mirrored on export: a part's top-left corner becomes the mirror of its top-right
one, its angle turns the other way, and its drawing is flipped inside its own canvas."""
import math

from cutout import ART, Part, Rig, between, num, rotate, shape_layer, vec, write
from knight.knights import (ARM_LOWER, ARM_UPPER, FOOT, HAND, HEAD, INK, LEG_LOWER, LEG_UPPER, PAPER, SHADE, STROKE,
                            TORSO, WAIST, limb, mix)

FPS = 24
LOCATOR = "world locator"
__all__ = ["INK", "PAPER", "SHADE", "STROKE", "limb", "mix", "between", "num"]


class Bone(Part):
    """A part whose scale key may give one value or a (sx, sy) pair; its drawing is in base units,
    drawn at k times its base size."""

    def __init__(self, layer, image, base, pivot, parent=None, at=(0.0, 0.0), joint=None, scale=None, k=1.0):
        size = (max(1, round(base[0] * k)), max(1, round(base[1] * k)))
        kx, ky = size[0] / base[0], size[1] / base[1]
        super().__init__(layer, image, size, (pivot[0] * kx, pivot[1] * ky), parent, (at[0] * k, at[1] * k), joint, scale)
        self.base = base


class LeftRig(Rig):
    """A rig shown facing left; a part hung on a scaled part keeps its place on it (its joint offset
    scales with its parent)."""

    def frames(self, pose):
        placed = {}

        def place(part):
            if part.layer in placed:
                return placed[part.layer]
            turn = pose.get(part.joint, 0.0) if part.joint else 0.0
            if part.parent is None:
                origin, angle = (part.at[0] + pose.get("x", 0.0), part.at[1] + pose.get("y", 0.0)), turn
            else:
                parent = self.by_name[part.parent]
                s = pose.get(parent.scale, 1.0) if parent.scale else 1.0
                sx, sy = s if isinstance(s, tuple) else (s, s)
                (px, py), pangle = place(parent)
                ox, oy = rotate(part.at[0] * sx, part.at[1] * sy, pangle)
                origin, angle = (px + ox, py + oy), pangle + turn
            placed[part.layer] = (origin, angle)
            return placed[part.layer]

        for part in self.parts:
            place(part)
        return placed

    def placed(self, pose):
        """Each part as the export places it, mirrored: (part, x, y, angle, sx, sy) in drawing order."""
        frames = self.frames(pose)
        out = []
        for part in self.parts:
            (x, y), angle = frames[part.layer]
            s = pose.get(part.scale, 1.0) if part.scale else 1.0
            sx, sy = s if isinstance(s, tuple) else (s, s)
            ox, oy = rotate(part.pivot[0] * sx, part.pivot[1] * sy, angle)
            left, top = x - ox, y - oy
            rx, ry = rotate(part.size[0] * sx, 0.0, angle)
            out.append((part, -(left + rx), top + ry, -angle, sx, sy))
        return out


def layout(table):
    """Actions [(name, first, last)], events [(name, frame)] and poses from a table of
    (name, frame count, pose of u in [0, 1], {event: u})."""
    actions, events, poses = [], [], []
    for name, count, pose_of, marks in table:
        first = len(poses)
        for i in range(count):
            poses.append(pose_of(i / (count - 1)))
        actions.append((name, first, first + count - 1))
        for event, u in sorted(marks.items() if isinstance(marks, dict) else marks, key=lambda e: e[1]):
            events.append((event, first + round(u * (count - 1))))
    events.sort(key=lambda e: (e[1], e[0]))
    return actions, events, poses


def export(name, table, rig, images=None, extra_layers=()):
    """The .anim.xml text of a left-facing rig: each part's image in frame 0 (or per frame from
    images(part, frame), None keeping the last), the world locator at the feet, then extra layers."""
    actions, events, poses = layout(table)
    lines = ["<flanim>", "  <char>%s</char>" % name, "  <fps>%d</fps>" % FPS, "  <frcnt>%d</frcnt>" % len(poses), "  <actLst>"]
    for act, first, last in actions:
        lines.append("    <act><name>%s</name><start>%d</start><end>%d</end></act>" % (act, first, last))
    lines.append("  </actLst>")
    for event, frame in events:
        lines.append("  <event><name>%s</name><frame>%d</frame><track>0</track></event>" % (event, frame))
    placed = [rig.placed(p) for p in poses]
    for index, part in enumerate(rig.parts):
        frames = []
        for frame in range(len(poses)):
            _, x, y, angle, sx, sy = placed[frame][index]
            image = images(part, frame) if images else (part.image if frame == 0 else None)
            tag = "<i>%s.texture</i>" % image if image else ""
            size = "<s>%s</s>" % vec(sx, sy) if part.scale else ""
            frames.append("<p>%s</p>%s<k>%s</k>%s" % (vec(x, y), size, vec(angle, angle), tag))
        lines += shape_layer(part.layer, frames)
    lines += shape_layer(LOCATOR, ["<p>0.00 0.00</p>"] + [""] * (len(poses) - 1))
    for layer, frames in extra_layers:
        lines += shape_layer(layer, frames)
    lines.append("</flanim>")
    return "\n".join(lines) + "\n"


def svg(size, inner, base=None):
    w, h = size
    bw, bh = base or size
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">\n%s\n</svg>\n'
            % (w, h, num(bw), num(bh), inner))


def mirrored(part, markup):
    """A part's drawing flipped inside its canvas, as the mirrored rig shows it."""
    return '<g transform="translate(%s 0) scale(-1 1)">%s</g>' % (num(part.base[0]), markup)


def part_files(rig, drawings):
    """Each image of the rig once, by image name, drawn mirrored at its size."""
    files = {}
    for part in rig.parts:
        if part.layer in drawings and part.image not in files:
            files[part.image] = svg(part.size, mirrored(part, drawings[part.layer]), part.base)
    return files


def compose(rig, pose, drawings, skip=()):
    """The posed rig as SVG, each drawing placed as the flanim places its image."""
    out = []
    for part, x, y, angle, sx, sy in rig.placed(pose):
        if part.layer in skip or part.layer not in drawings or sx == 0 or sy == 0:
            continue
        w, h = part.size
        out.append('<g transform="translate(%s %s) rotate(%s) scale(%s %s)"><svg width="%d" height="%d" viewBox="0 0 %s %s" overflow="visible">%s</svg></g>'
                   % (num(x), num(y), num(math.degrees(angle)), num(sx), num(sy), w, h, num(part.base[0]), num(part.base[1]),
                      mirrored(part, drawings[part.layer])))
    return "\n".join(out)


def keyed(keys):
    return lambda u: between(keys, u)


def loop(pose_of):
    """A looping action's pose of u whose last frame equals its first."""
    return lambda u: pose_of(2 * math.pi * u)


# ---- The humanoid skeleton ------------------------------------------------------------------
# The knights' proportions (their canvases and joints), scaled by k: the waist is the root at hip
# height, limbs hang from it and the torso. Roles name the parts; props hang from hands or the head.

HIP = 38

REST = dict(x=0.0, lift=0.0, lean=0.0, head=0.0, jaw=0.0, sf=-0.2, ef=-0.3, wf=0.0, sb=0.25, eb=-0.3, wb=0.0,
            hf=-0.1, kf=0.12, hb=0.12, kb=0.06)


class Humanoid:
    """names: role -> (layer, image); props: [(role, size, pivot, parent role, at, joint, in front)]
    where in front puts the prop over the front arm, else behind it."""

    def __init__(self, names, k, props=(), jaw=None, torso=TORSO, head=HEAD):
        self.k = k
        n = lambda role: names[role][0]
        img = lambda role: names[role][1]
        B = lambda role, dims, **kw: Bone(n(role), img(role), dims[0], dims[1], k=k, **kw)
        parts = [
            B("arm_upper_b", ARM_UPPER, parent=n("torso"), at=(-3, -24), joint="sb"),
            B("arm_lower_b", ARM_LOWER, parent=n("arm_upper_b"), at=(0, 11), joint="eb"),
            B("hand_b", HAND, parent=n("arm_lower_b"), at=(0, 10), joint="wb"),
        ]
        behind = [p for p in props if p[6] == "back"]
        parts += [self._prop(p, names, k) for p in behind]
        parts += [
            B("leg_upper_b", LEG_UPPER, parent=n("waist"), at=(-4, 4), joint="hb"),
            B("leg_lower_b", LEG_LOWER, parent=n("leg_upper_b"), at=(0, 14), joint="kb"),
            B("foot_b", FOOT, parent=n("leg_lower_b"), at=(0, 12), joint="ab"),
            B("leg_upper_f", LEG_UPPER, parent=n("waist"), at=(4, 4), joint="hf"),
            B("leg_lower_f", LEG_LOWER, parent=n("leg_upper_f"), at=(0, 14), joint="kf"),
            B("foot_f", FOOT, parent=n("leg_lower_f"), at=(0, 12), joint="af"),
            B("waist", WAIST, at=(0, -HIP)),
            B("torso", torso, parent=n("waist"), joint="lean"),
        ]
        if jaw:
            parts.append(Bone(n("jaw"), img("jaw"), jaw[0], jaw[1], parent=n("head"), at=jaw[2], joint="jaw", k=k))
        parts += [
            B("head", head, parent=n("torso"), at=(0, -28), joint="head"),
            B("eyelids", head, parent=n("head")),
        ]
        parts += [self._prop(p, names, k) for p in props if p[6] == "mid"]
        parts += [
            B("arm_upper_f", ARM_UPPER, parent=n("torso"), at=(3, -24), joint="sf"),
            B("arm_lower_f", ARM_LOWER, parent=n("arm_upper_f"), at=(0, 11), joint="ef"),
            B("hand_f", HAND, parent=n("arm_lower_f"), at=(0, 10), joint="wf"),
        ]
        parts += [self._prop(p, names, k) for p in props if p[6] == "front"]
        self.rig = LeftRig(parts)

    @staticmethod
    def _prop(p, names, k):
        role, size, pivot, parent, at, joint, _ = p
        return Bone(names[role][0], names[role][1], size, pivot, parent=names[parent][0], at=at, joint=joint, scale="show_" + role, k=k)

    def leg_height(self, hip, knee):
        return self.k * (4 + 14 * math.cos(hip) + 12 * math.cos(hip + knee) + 8)

    def finish(self, pose, shown=()):
        """Feet flat, the lower sole on the ground less any lift; the props in shown drawn, the rest
        scaled to nothing."""
        p = dict(REST, **pose)
        p["af"] = -(p["hf"] + p["kf"])
        p["ab"] = -(p["hb"] + p["kb"])
        p["y"] = self.k * HIP - max(self.leg_height(p["hf"], p["kf"]), self.leg_height(p["hb"], p["kb"])) - p["lift"]
        p["x"] = p["x"] * self.k
        for part in self.rig.parts:
            if part.scale and part.scale.startswith("show_"):
                p[part.scale] = 1.0 if part.scale[5:] in shown else 0.0
        return p


def bone_limb(w, h, top, bottom, fill, x):
    """A bone: a rod with a knob at each end."""
    return ('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (num(x), num(top), num(x), num(bottom), INK, num(w * 0.55 + 3))
            + '<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (num(x), num(top), num(x), num(bottom), fill, num(w * 0.55 - 2))
            + '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (num(x), num(top + 1), num(w * 0.32), fill, STROKE)
            + '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (num(x), num(bottom), num(w * 0.28), fill, STROKE))


def eyes(cx, cy, spread, white="#ffffff", pupil=INK, r=4.2, look=1.5):
    eye = ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="1.6"/>'
           '<circle cx="%s" cy="%s" r="%s" fill="%s"/>')
    return "".join(eye % (num(x), num(cy), num(r), num(r * 1.2), white, INK, num(x + look), num(cy + 1), num(r * 0.55), pupil)
                   for x in (cx, cx + spread))


def lids(cx, cy, spread, skin, r=4.2):
    lid = ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>'
           '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="1.8" stroke-linecap="round"/>')
    return "".join(lid % (num(x), num(cy), num(r + 0.5), num(r * 1.2 + 0.5), skin, num(x - r), num(cy + 1), num(x), num(cy + 4), num(x + r), num(cy + 1), INK)
                   for x in (cx, cx + spread))


def shade(look):
    """The far side's tone of each colour of a look."""
    return {key: mix(v, INK, 0.28) if isinstance(v, str) and v.startswith("#") else v for key, v in look.items()}


def sheet(entries, out_path, cell=(170, 190)):
    """A look at posed figures: entries [(label, svg markup placed with its feet at the origin)]."""
    cols = 10
    out = ['<rect width="100%" height="100%" fill="#404040"/>']
    for i, (label, markup) in enumerate(entries):
        x, y = (i % cols) * cell[0], (i // cols) * cell[1]
        out.append('<g transform="translate(%d %d)"><rect width="%d" height="%d" fill="#5c6670" stroke="#000"/>'
                   '<text x="4" y="12" font-size="10" fill="#fff">%s</text><g transform="translate(%d %d)">%s'
                   '<circle r="2" fill="#f00"/></g></g>' % (x, y, cell[0], cell[1], label, cell[0] // 2, cell[1] - 20, markup))
    rows = (len(entries) + cols - 1) // cols
    with open(out_path, "w") as f:
        f.write(svg((cell[0] * cols, cell[1] * rows), "\n".join(out)))
