"""The chests' animation, shared by the plain and the gold chest: "idle" breathes, "open" squashes
and springs the lid (the picture turns to the open one), "idle open" rests open, "land" drops the
chest from above the room with a bounce (event "bounce" on each touch of the ground). The chest's
feet stay on the object's place (0, 0), the middle of its bottom edge."""
import math

from flipbook import anchored, export

FPS = 24
SIZE = (128, 100)
FOOT = (64, 100)
IDLE = (0, 23)
OPEN = (24, 41)
IDLE_OPEN = (42, 65)
LAND = (66, 95)
TOUCHES = (75, 87)


def breathe(k, n):
    u = math.sin(2 * math.pi * k / n)
    return 1.0 - 0.012 * u, 1.0 + 0.02 * u


def place(f, shut, opened):
    if f <= IDLE[1]:
        sx, sy = breathe(f - IDLE[0], IDLE[1] - IDLE[0] + 1)
        return anchored(SIZE, FOOT, (0, 0), sx, sy, image=shut if f == 0 else None)
    if f <= OPEN[1]:
        k = f - OPEN[0]
        keys = [(0, 1.0, 1.0), (4, 1.12, 0.84), (6, 0.9, 1.16), (10, 1.05, 0.95), (14, 0.99, 1.01), (17, 1.0, 1.0)]
        for (a, xa, ya), (b, xb, yb) in zip(keys, keys[1:]):
            if a <= k <= b:
                t = (k - a) / (b - a)
                sx, sy = xa + (xb - xa) * t, ya + (yb - ya) * t
        image = shut if k == 0 else (opened if k == 5 else None)
        return anchored(SIZE, FOOT, (0, 0), sx, sy, image=image)
    if f <= IDLE_OPEN[1]:
        sx, sy = breathe(f - IDLE_OPEN[0], IDLE_OPEN[1] - IDLE_OPEN[0] + 1)
        return anchored(SIZE, FOOT, (0, 0), sx, sy, image=opened if f == IDLE_OPEN[0] else None)
    k = f - LAND[0]
    image = shut if k == 0 else None
    first, second = TOUCHES[0] - LAND[0], TOUCHES[1] - LAND[0]
    if k < first:
        y = -420 * (1 - (k / first) ** 2)
        return anchored(SIZE, FOOT, (0, y), 0.92, 1.1, image=image)
    if k < first + 3:
        return anchored(SIZE, FOOT, (0, 0), 1.15, 0.82)
    if k < second:
        u = (k - first - 3) / (second - first - 3)
        return anchored(SIZE, FOOT, (0, -60 * math.sin(math.pi * u)), 0.97, 1.04)
    settle = [(1.08, 0.9), (1.03, 0.97), (0.99, 1.01)]
    sx, sy = settle[k - second] if k - second < len(settle) else (1.0, 1.0)
    return anchored(SIZE, FOOT, (0, 0), sx, sy)


def write_chest(name, shut, opened):
    frames = LAND[1] + 1
    actions = [("idle",) + IDLE, ("open",) + OPEN, ("idle open",) + IDLE_OPEN, ("land",) + LAND]
    layers = [("chest", [place(f, shut, opened) for f in range(frames)]),
              ("base locator", ["<p>0.00 0.00</p>"] + [""] * (frames - 1))]
    print(export(name, FPS, frames, actions, layers, [("bounce", t) for t in TOUCHES]), end="")
