#!/usr/bin/env python3
"""Writes res/monster/star_wubbet/star_wubbet.anim.xml: the star boss."""
import sys

from monster import beasts, critters

family = critters.Star
sys.stdout.write(beasts.export("star_wubbet", family.action_table(), family.rig))
