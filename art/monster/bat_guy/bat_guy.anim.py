#!/usr/bin/env python3
"""Writes res/monster/bat_guy/bat_guy.anim.xml: the bat guy, calm and angry."""
import sys

from monster import beasts, bat_guy_rig as rig

sys.stdout.write(beasts.export("bat_guy", rig.action_table(), rig.BODY.rig))
