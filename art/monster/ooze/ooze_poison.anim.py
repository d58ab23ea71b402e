#!/usr/bin/env python3
"""Writes res/monster/ooze/ooze_poison.anim.xml: the poison ooze at its five sizes."""
import sys

from monster import beasts, critters

family = critters.Ooze("slimep", "#8b5fbf")
sys.stdout.write(beasts.export("ooze_poison", family.action_table(), family.rig))
