#!/usr/bin/env python3
"""Writes res/monster/skeleton/skeleton.anim.xml: the four skeleton kinds from one rig."""
import sys

from monster import beasts, skeleton_rig as rig

sys.stdout.write(beasts.export("skeleton", rig.action_table(), rig.BODY.rig))
