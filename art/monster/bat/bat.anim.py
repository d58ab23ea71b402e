#!/usr/bin/env python3
"""Writes res/monster/bat/bat.anim.xml: the bat (the scarecrow's crow too)."""
import sys

from monster import beasts, critters

family = critters.Bat
sys.stdout.write(beasts.export("bat", family.action_table(), family.rig))
