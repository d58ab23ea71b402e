#!/usr/bin/env python3
"""Writes res/monster/punching_bag/punching_bag.anim.xml: the punching bag."""
import sys

from monster import beasts, critters

family = critters.PunchingBag
sys.stdout.write(beasts.export("punching_bag", family.action_table(), family.rig))
