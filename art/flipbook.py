"""Flanim exports of rigid layers played frame by frame: each frame places a layer's image by its
top-left corner, with a scale, a turn, an alpha and the image it shows (given when it changes).
The text is the .anim.xml the engine compiles; running a generator again writes the same bytes."""
from cutout import num, shape_layer, vec


def frame(x, y, sx=1.0, sy=1.0, angle=0.0, alpha=255, image=None):
    text = "<p>%s</p><s>%s</s><k>%s</k><c>255 255 255 %d</c>" % (vec(x, y), vec(sx, sy), vec(angle, angle),
                                                                max(0, min(255, round(alpha))))
    return text + ("<i>%s.texture</i>" % image if image else "")


def anchored(size, anchor, at, sx=1.0, sy=1.0, alpha=255, image=None):
    """A frame whose image point anchor (pixels inside it) sits at at, scaled about that point."""
    return frame(at[0] - anchor[0] * sx, at[1] - anchor[1] * sy, sx, sy, 0.0, alpha, image)


def export(name, fps, frames, actions, layers, events=()):
    """actions [(name, first, last)], layers [(name, [frame text per frame])], events [(name, frame)]."""
    lines = ["<flanim>", "  <char>%s</char>" % name, "  <fps>%s</fps>" % num(fps), "  <frcnt>%d</frcnt>" % frames, "  <actLst>"]
    lines += ["    <act><name>%s</name><start>%d</start><end>%d</end></act>" % a for a in actions]
    lines.append("  </actLst>")
    lines += ["  <event><name>%s</name><frame>%d</frame><track>0</track></event>" % e for e in events]
    for layer, texts in layers:
        assert len(texts) == frames, layer
        lines += shape_layer(layer, texts)
    lines.append("</flanim>")
    return "\n".join(lines) + "\n"
