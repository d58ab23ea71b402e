#!/usr/bin/env python3
"""Writes res/monster/swalligator/swalligator.anim.xml: the swalligator, its belly swollen in the
actions played with a knight inside."""
import sys

from monster import beasts, critters

family = critters.Swalligator
table = family.action_table()
actions, _, _ = beasts.layout(table)
starts = {first: name for name, first, _ in actions}


def images(part, frame):
    if frame not in starts:
        return None
    if part.image == "swalligator-torso":
        full = starts[frame].endswith("_full")
        return "swalligator-torso-fat" if full else "swalligator-torso"
    return part.image if frame == 0 else None


sys.stdout.write(beasts.export("swalligator", table, family.rig, images))
