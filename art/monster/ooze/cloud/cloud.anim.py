#!/usr/bin/env python3
"""Writes res/monster/ooze/cloud/cloud.anim.xml: the poison cloud."""
import sys

from monster import beasts, critters

family = critters.Cloud
sys.stdout.write(beasts.export("cloud", family.action_table(), family.rig))
