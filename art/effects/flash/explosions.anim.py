#!/usr/bin/env python3
"""Writes res/effects/flash/explosions.anim.xml: "idle", the puff of a summoning, eleven frames at
24 per second standing on the ground point it is placed at; drawn light for the game's tint."""
from flipbook import export, frame

FRAMES = 11
SIZE = 160


def main():
    texts = [frame(-SIZE / 2, -SIZE + 24, image="explosion01-%02d" % (k + 1)) for k in range(FRAMES)]
    print(export("explosions", 24, FRAMES, [("idle", 0, FRAMES - 1)], [("explosion", texts)]), end="")


if __name__ == "__main__":
    main()
