#!/usr/bin/env python3
"""Writes res/encounter/chest/chest_gold.anim.xml, the boss's gold chest (see chests.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chests import write_chest  # noqa: E402

write_chest("chest_gold", "chest_gold", "chest_gold_open")
