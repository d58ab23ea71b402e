"""Shared drawing kit of the generated SVG families: the palette, the outline and a few shapes.

A family script builds each picture from these pieces and writes it with `write`, which leaves a
file untouched when its text is unchanged, so scripts/make-art can run again without changes."""
import math
import os

INK = "#2a1f33"
PAPER = "#f4efe6"
RED = "#c9493f"
ORANGE = "#e98a3c"
GOLD = "#f2c94c"
LEAF = "#7fb069"
FOREST = "#3f7f4f"
SKY = "#4fa3c7"
DEEP = "#2f5d8a"
VIOLET = "#8b5fbf"
PINK = "#d97fa6"
WOOD = "#8c6a4a"
EARTH = "#5a4a3f"
STEEL = "#9aa3ad"
SLATE = "#5c6670"
WHITE = "#ffffff"

LINE = 3
ART_ROOT = os.path.dirname(os.path.abspath(__file__))


def num(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (width, height, width, height, "".join(body)))


def write(rel, width, height, body):
    """Writes art/<rel>.svg (rel without extension), rendered by scripts/make-art to res/<rel>.png."""
    path = os.path.join(ART_ROOT, rel + ".svg")
    text = svg(width, height, body)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def attrs(fill, stroke=INK, width=LINE, extra=""):
    text = ' fill="%s"' % fill
    if stroke:
        text += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, num(width))
    return text + extra


def rect(x, y, w, h, r, fill, stroke=INK, width=LINE, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>\n' % (
        num(x), num(y), num(w), num(h), num(r), attrs(fill, stroke, width, extra))


def circle(cx, cy, r, fill, stroke=INK, width=LINE, extra=""):
    return '<circle cx="%s" cy="%s" r="%s"%s/>\n' % (num(cx), num(cy), num(r), attrs(fill, stroke, width, extra))


def ellipse(cx, cy, rx, ry, fill, stroke=INK, width=LINE, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>\n' % (
        num(cx), num(cy), num(rx), num(ry), attrs(fill, stroke, width, extra))


def path(d, fill, stroke=INK, width=LINE, extra=""):
    return '<path d="%s"%s/>\n' % (d, attrs(fill, stroke, width, extra))


def poly(points, fill, stroke=INK, width=LINE, extra=""):
    d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points) + " Z"
    return path(d, fill, stroke, width, extra)


def text(x, y, words, size, fill, anchor="middle", stroke=None, width=0, extra=""):
    """A line of words in the interface's bold face, its baseline at y; a stroke is drawn under the fill.
    Characters special to XML are escaped."""
    words = words.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    outline = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, num(width)) if stroke else ""
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" text-anchor="%s" fill="%s"%s%s>%s</text>\n'
            % (num(x), num(y), num(size), anchor, fill, outline, extra, words))


def group(body, transform="", extra=""):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s%s>\n%s</g>\n" % (t, extra, "".join(body))


def star_points(cx, cy, outer, inner, points=5, turn=-90.0):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + 180.0 * i / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def heart_d(cx, cy, s):
    """A heart of width about 2s centred on (cx, cy)."""
    return ("M{x} {b} C{l2} {m1} {l1} {t1} {l3} {t2} C{l4} {t3} {x} {t4} {x} {t5} "
            "C{x} {t4} {r4} {t3} {r3} {t2} C{r1} {t1} {r2} {m1} {x} {b} Z").format(
        x=num(cx), b=num(cy + 0.95 * s), l1=num(cx - 1.0 * s), l2=num(cx - 0.45 * s), l3=num(cx - 0.55 * s),
        l4=num(cx - 0.2 * s), r1=num(cx + 1.0 * s), r2=num(cx + 0.45 * s), r3=num(cx + 0.55 * s),
        r4=num(cx + 0.2 * s), m1=num(cy + 0.45 * s), t1=num(cy - 0.2 * s), t2=num(cy - 0.75 * s),
        t3=num(cy - 0.8 * s), t4=num(cy - 0.6 * s), t5=num(cy - 0.45 * s))


def shine(x, y, w, h):
    """The highlight stroke of a surface lit from the top left."""
    return path("M%s %s Q%s %s %s %s" % (num(x), num(y + h), num(x), num(y), num(x + w), num(y)),
                "none", WHITE, max(2, LINE - 1), ' stroke-opacity="0.7"')
