#!/usr/bin/env python3
"""Writes res/monster/orc/orc.anim.xml: the five orc kinds from one rig."""
import sys

from monster import beasts, orc_rig as rig

sys.stdout.write(beasts.export("orc", rig.action_table(), rig.BODY.rig))
