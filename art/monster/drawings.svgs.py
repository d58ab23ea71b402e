#!/usr/bin/env python3
"""Writes the monsters' part drawings as SVG for scripts/make-art (each family's parts mirrored as
its rig shows them, plus the images drawn whole: dropped shields, projectiles, sprites, portraits).
With --sheet OUT.svg it writes instead a look at every action of every family at four frames. Run
again, it writes the same bytes."""
import sys

from monster import bat_guy_rig, beasts, critters, orc_rig, skeleton_rig

# Each family's folder under monster/ and what draws and poses it.
FAMILIES = (("skeleton", skeleton_rig), ("orc", orc_rig), ("bat_guy", bat_guy_rig), ("turtle", critters.Turtle),
            ("punching_bag", critters.PunchingBag), ("bat", critters.Bat), ("ooze", critters.Ooze("slime", "#7fb069")),
            ("ooze", critters.Ooze("slimep", "#8b5fbf")), ("ooze/cloud", critters.Cloud), ("swalligator", critters.Swalligator),
            ("star_wubbet", critters.Star))


def extras():
    """Images drawn whole, by path under art/."""
    sk = skeleton_rig
    # The big shields are drawn into the buckler's layer: the same canvas, facing the same way.
    part = next(p for p in sk.rig.parts if p.image == "skel_shield")
    shield = lambda kind: beasts.svg(part.size, beasts.mirrored(part, sk.shield(kind)), part.base)
    return {
        "monster/skeleton/skel_shield_big.svg": shield("skel_shield_big"),
        "monster/skeleton/skel_shield_big2.svg": shield("skel_shield_big2"),
        "monster/skeleton/skeleton_shield_item.svg": shield("skel_shield"),
        "monster/swalligator/swalligator-torso-fat.svg": fat_torso(),
    }


def fat_torso():
    """The swollen belly, on the thin torso's canvas so the rig places it the same way."""
    rig = critters.Swalligator.rig
    part = next(p for p in rig.parts if p.image == "swalligator-torso")
    return beasts.svg(part.size, beasts.mirrored(part, critters.Swalligator.torso(True)), part.base)


def sheet(path):
    entries = []
    for name, family in FAMILIES:
        drawings, rig = family.drawings(), family.rig
        skip = {p.layer for p in rig.parts if "eyelid" in p.layer or "outline" in p.layer}
        for action, count, pose_of, _ in family.action_table():
            for i in (0, (count - 1) // 3, 2 * (count - 1) // 3, count - 1):
                entries.append(("%s %d" % (action, i), beasts.compose(rig, pose_of(i / (count - 1)), drawings, skip)))
    beasts.sheet(entries, path)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        sheet(sys.argv[2])
        return
    for name, family in FAMILIES:
        for image, text in beasts.part_files(family.rig, family.drawings()).items():
            beasts.write("monster/%s/%s.svg" % (name, image), text)
    for path, text in extras().items():
        beasts.write(path, text)


if __name__ == "__main__":
    main()
