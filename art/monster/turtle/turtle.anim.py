#!/usr/bin/env python3
"""Writes res/monster/turtle/turtle.anim.xml: the turtle, hiding in its shell."""
import sys

from monster import beasts, critters

family = critters.Turtle
sys.stdout.write(beasts.export("turtle", family.action_table(), family.rig))
