#!/usr/bin/env python3
"""Writes res/monster/ooze/ooze.anim.xml: the ooze at its five sizes."""
import sys

from monster import beasts, critters

family = critters.Ooze("slime", "#7fb069")
sys.stdout.write(beasts.export("ooze", family.action_table(), family.rig))
