#!/usr/bin/env python3
"""Writes res/effects/flash/hits.anim.xml: "hit1", the flash where a blow lands, nine frames at 30
per second centred on the point the game attaches it to; the burst swells and shrinks while a ring
spreads and sparks and streaks fly out."""
from flipbook import export, frame

FRAMES = 9
HALF = 64
BURST = ["hit1-01", "hit1-02", "hit1-03-1", "hit1-04-1", "hit1-05-1", "hit1-06-1", "hit1-07-1", "hit1-08-1", "hit1-09"]
RING = [None, None, "hit1-03-2", "hit1-04-2", "hit1-05-2", "hit1-06-2", "hit1-07-2", "hit1-08-2", None]
BITS = [None, None, "hit1-03-3", "hit1-04-3", "hit1-05-3", "hit1-05-4", "hit1-05-5", "hit1-08-3", None]


def track(images):
    out, shown = [], None
    for image in images:
        if image:
            out.append(frame(-HALF, -HALF, image=image if image != shown else None))
            shown = image
        else:
            out.append(frame(-HALF, -HALF, alpha=0))
    return out


def main():
    layers = [("hit1 burst", track(BURST)), ("hit1 ring", track(RING)), ("hit1 sparks", track(BITS))]
    print(export("hits", 30, FRAMES, [("hit1", 0, FRAMES - 1)], layers), end="")


if __name__ == "__main__":
    main()
