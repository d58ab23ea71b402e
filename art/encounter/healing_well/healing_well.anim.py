#!/usr/bin/env python3
"""Writes res/encounter/healing_well/healing_well.anim.xml: "idle full" lets the water shimmer,
"emptying" drains it into the basin and leaves the dry well, "idle empty" rests dry. The well stands
on the object's place: its picture is drawn from (-187, -412)."""
import math
import os
import sys

sys.dont_write_bytecode = True
from flipbook import anchored, export, frame  # noqa: E402

FPS = 24
IDLE_FULL = (0, 47)
EMPTYING = (48, 71)
IDLE_EMPTY = (72, 95)
WELL_AT = (-187, -412)
WATER = (236, 56)
WATER_CENTRE = (0, -110)   # the basin's surface, from the well's foot


def well(f):
    if f == 0:
        return frame(*WELL_AT, image="healing_well")
    if f == EMPTYING[1]:
        return frame(*WELL_AT, image="healing_well_empty")
    return frame(*WELL_AT)


def water(f):
    centre = (WATER[0] / 2, WATER[1] / 2)
    image = "healing_well_water" if f == 0 else None
    if f <= IDLE_FULL[1]:
        u = math.sin(2 * math.pi * f / (IDLE_FULL[1] + 1))
        return anchored(WATER, centre, WATER_CENTRE, 1.0 + 0.03 * u, 1.0 - 0.05 * u, 225 + 30 * u, image)
    if f <= EMPTYING[1]:
        u = (f - EMPTYING[0]) / (EMPTYING[1] - EMPTYING[0])
        return anchored(WATER, centre, (0, WATER_CENTRE[1] + 14 * u), 1.0 - 0.45 * u, 1.0 - 0.85 * u, 255 * (1 - u))
    return anchored(WATER, centre, WATER_CENTRE, 0.55, 0.15, 0)


def main():
    frames = IDLE_EMPTY[1] + 1
    actions = [("idle full",) + IDLE_FULL, ("emptying",) + EMPTYING, ("idle empty",) + IDLE_EMPTY]
    layers = [("well", [well(f) for f in range(frames)]), ("water", [water(f) for f in range(frames)]),
              ("base locator", ["<p>0.00 0.00</p>"] + [""] * (frames - 1))]
    print(export("healing_well", FPS, frames, actions, layers), end="")


if __name__ == "__main__":
    main()
