"""Shared pieces of the world's scenery: colour mixing, edges that repeat with the picture's width
(so a picture tiles left to right without a seam), puffy outlined clusters (clouds, bushes,
leaves) and the fields' bands, placed in screen pixels as the Board draws them at rest: sky down
to 249, far hills to 324, the ground below, where the three combat rows stand at y 311, 452, 593."""
import math
import random

from svgkit import INK, LINE, num, path


def mix(a, b, t):
    """The colour t of the way from a to b (both #rrggbb)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def wave(width, terms):
    """A function of x repeating every width: the sum of amplitude * sin(2 pi k x / width + phase)."""
    def f(x):
        return sum(a * math.sin(2 * math.pi * k * x / width + p) for a, k, p in terms)
    return f


def edge_points(width, top, step=8):
    return [(x, top(x)) for x in range(0, width + step, step)]


def ridge(width, top, bottom, fill, outline=True, extra=""):
    """A band filled from the edge y = top(x) down to bottom, the edge inked; the picture's width
    is a whole number of the edge's periods, so its two ends meet."""
    pts = edge_points(width, top)
    d = "M-4 %s " % num(bottom) + " ".join("L%s %s" % (num(x), num(y)) for x, y in [(-4, pts[0][1])] + pts)
    d += " L%s %s L%s %s Z" % (num(width + 4), num(pts[-1][1]), num(width + 4), num(bottom))
    out = [path(d, fill, None, 0, extra)]
    if outline:
        line = "M-4 %s " % num(pts[0][1]) + " ".join("L%s %s" % (num(x), num(y)) for x, y in pts)
        out.append(path(line + " L%s %s" % (num(width + 4), num(pts[-1][1])), "none", INK, LINE))
    return out


def wrapped(width, x, draw):
    """draw(x) for a feature near x, and its copy a width to either side where it crosses an end."""
    return draw(x - width) + draw(x) + draw(x + width)


def puff(circles, fill, shade=None, light=None, width=LINE):
    """Overlapping circles drawn as one outlined shape: the ink rings first, the fills over them,
    then a shadow crescent at the bottom right and a highlight at the top left of each."""
    out = ['<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>\n'
           % (num(x), num(y), num(r), INK, INK, num(width * 2)) for x, y, r in circles]
    out += ['<circle cx="%s" cy="%s" r="%s" fill="%s"/>\n' % (num(x), num(y), num(r), fill) for x, y, r in circles]
    if shade:
        out += ['<circle cx="%s" cy="%s" r="%s" fill="%s"/>\n' % (num(x + r * 0.18), num(y + r * 0.22), num(r * 0.78), shade)
                for x, y, r in circles]
        out += ['<circle cx="%s" cy="%s" r="%s" fill="%s"/>\n' % (num(x - r * 0.08), num(y - r * 0.1), num(r * 0.8), fill)
                for x, y, r in circles]
    if light:
        out += ['<circle cx="%s" cy="%s" r="%s" fill="%s"/>\n' % (num(x - r * 0.35), num(y - r * 0.4), num(r * 0.28), light)
                for x, y, r in circles if r > 8]
    return out


def cloud(cx, base, size, rng, fill="#ffffff", shade="#d8e8ef"):
    """A flat-bottomed cloud of about 2 * size wide with its bottom at base."""
    circles = []
    n = 4 + int(size / 30)
    for i in range(n):
        u = i / (n - 1) - 0.5
        r = size * (0.32 + 0.28 * math.cos(u * math.pi)) * rng.uniform(0.85, 1.1)
        circles.append((cx + u * size * 1.5, base - r * 0.8, r))
    return puff(circles, fill, shade)


def tufts(width, y0, y1, count, colour, seed, height=10):
    """Little grass strokes scattered over a band; tiling, as each sits away from the ends or wraps."""
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        x = rng.uniform(0, width)
        y = rng.uniform(y0, y1)
        h = height * rng.uniform(0.7, 1.3)

        def draw(px, y=y, h=h):
            d = "M%s %s l-4 -%s M%s %s l0 -%s M%s %s l4 -%s" % (
                num(px - 3), num(y), num(h * 0.8), num(px), num(y), num(h), num(px + 3), num(y), num(h * 0.8))
            return [path(d, "none", colour, 2.5)]
        out += wrapped(width, x, draw)
    return out


def flowers(width, y0, y1, count, colours, seed):
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        x, y, c = rng.uniform(0, width), rng.uniform(y0, y1), rng.choice(colours)

        def draw(px, y=y, c=c):
            return ['<circle cx="%s" cy="%s" r="4" fill="%s" stroke="%s" stroke-width="1.5"/>\n' % (num(px), num(y), c, INK)]
        out += wrapped(width, x, draw)
    return out
