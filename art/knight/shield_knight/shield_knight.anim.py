#!/usr/bin/env python3
"""Writes res/knight/shield_knight/shield_knight.anim.xml from the shared knight rig and its poses."""
import sys

from knight.actions import write

sys.stdout.write(write("shield"))
