#!/usr/bin/env python3
"""Writes the SVGs of the room props, projectiles and status marks: each at the size the object
draws it, its anchor where the object's drawing offset puts it (a vase's top-left at (-36, -67) from
its foot, so its foot sits at (36, 67) in the picture). Projectiles point left, as they fly unless
mirrored; the lightning cloud and strike are drawn at twice the size they show at (the game halves
them about their centre)."""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *  # noqa: E402,F401,F403
from scenery import mix, puff  # noqa: E402

SHADE = 0.22  # how much ink a shadow tone takes


def shade(colour):
    return mix(colour, INK, SHADE)


def light(colour):
    return mix(colour, WHITE, 0.35)


def barrel():
    # drawn from (-50, -108): the foot at (50, 108)
    body = [ellipse(50, 100, 38, 8, INK, None, 0, ' opacity="0.25"'),
            path("M18 14 Q8 56 18 100 L82 100 Q92 56 82 14 Z", WOOD, INK, LINE),
            path("M62 16 Q72 56 62 98 L80 98 Q89 56 80 16 Z", shade(WOOD), None),
            ellipse(50, 14, 32, 9, light(WOOD), INK, LINE), ellipse(50, 14, 22, 5, shade(WOOD), None)]
    for y in (32, 80):
        body.append(path("M12 %d Q50 %d 88 %d" % (y, y + 8, y), "none", SLATE, 7))
        body.append(path("M12 %d Q50 %d 88 %d" % (y, y + 8, y), "none", INK, 2))
    body.append(path("M30 24 Q26 56 30 90", "none", WHITE, 3, ' stroke-opacity="0.4"'))
    write("barrel", 100, 112, [group(body, "translate(0 6)")])


def vases():
    # drawn from (-36, -67): the foot at (36, 67)
    pot = "M24 8 L48 8 L46 18 Q66 28 62 48 Q58 64 36 66 Q14 64 10 48 Q6 28 26 18 Z"
    body = [path(pot, ORANGE, INK, LINE), path("M46 18 Q66 28 62 48 Q58 64 40 66 Q56 50 46 18 Z", shade(ORANGE), None),
            rect(22, 4, 28, 8, 3, light(ORANGE), INK, LINE), path("M12 38 Q36 46 60 38", "none", RED, 5),
            path("M18 30 Q16 40 20 50", "none", WHITE, 3, ' stroke-opacity="0.5"')]
    write("vase", 72, 72, body)
    broken = [path("M10 48 Q6 40 12 34 L20 40 L26 30 L34 42 L42 32 L50 40 L58 32 Q64 40 62 48 Q58 64 36 66 Q14 64 10 48 Z", ORANGE, INK, LINE),
              path("M52 40 L58 32 Q64 40 62 48 Q58 64 40 66 Q56 52 52 40 Z", shade(ORANGE), None),
              path("M12 50 Q36 58 60 50", "none", RED, 5),
              poly([(4, 66), (12, 58), (18, 66)], ORANGE, INK, 2), poly([(56, 68), (64, 60), (70, 68)], shade(ORANGE), INK, 2)]
    write("vase_open", 72, 72, broken)


def haybale():
    # aligned by its bottom centre (alignment 8) on the object; pick rectangle (-88, -138, 88, 25)
    body = [ellipse(88, 150, 80, 10, INK, None, 0, ' opacity="0.25"'),
            circle(88, 80, 72, GOLD, INK, LINE), circle(96, 88, 60, shade(GOLD), None), circle(84, 76, 60, GOLD, None)]
    for r in (48, 32, 16):
        body.append(circle(88, 80, r, "none", mix(GOLD, WOOD, 0.5), 3))
    rng = random.Random(29)
    for _ in range(18):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(20, 66)
        x, y = 88 + r * math.cos(a), 80 + r * math.sin(a)
        body.append(path("M%s %s l%s %s" % (num(x), num(y), num(8 * math.cos(a + 1.2)), num(8 * math.sin(a + 1.2))), "none", mix(GOLD, WOOD, 0.6), 2))
    body.append(path("M30 60 Q40 30 70 18", "none", WHITE, 4, ' stroke-opacity="0.5"'))
    write("haybale", 176, 160, body)


def cloud_platform():
    circles = [(30, 36, 20), (52, 26, 22), (76, 28, 20), (94, 36, 18), (60, 40, 18)]
    write("cloud_platform", 120, 60, puff(circles, WHITE, mix(WHITE, SKY, 0.3)))


def herbs():
    # the Sweetbloom drawn from (-21, -48), the Toadshroom from (-24, -43)
    flower = [path("M21 52 Q19 36 22 22", "none", FOREST, 4),
              path("M21 44 Q8 40 6 30 Q16 30 21 40 Z", LEAF, INK, 2), path("M22 38 Q34 34 36 26 Q26 26 22 34 Z", LEAF, INK, 2)]
    for i in range(5):
        a = math.radians(i * 72 - 90)
        flower.append(circle(22 + 8 * math.cos(a), 16 + 8 * math.sin(a), 7, PINK, INK, 2))
    flower += [circle(22, 16, 5, GOLD, INK, 2), circle(20, 14, 1.5, WHITE, None)]
    write("clutter_flower", 42, 56, flower)
    shroom = [path("M17 46 L19 24 L29 24 L31 46 Q24 50 17 46 Z", PAPER, INK, LINE),
              path("M4 26 Q6 4 24 4 Q42 4 44 26 Q24 32 4 26 Z", RED, INK, LINE),
              path("M30 6 Q42 8 44 26 Q36 28 30 28 Q40 18 30 6 Z", shade(RED), None),
              circle(14, 16, 4, WHITE, None), circle(26, 11, 3, WHITE, None), circle(33, 20, 3.5, WHITE, None)]
    write("clutter_mushroom", 48, 50, shroom)


def gorbrat():
    # drawn from the object's draw offset minus (42, 65): the feet near (42, 65)
    body = [ellipse(44, 70, 34, 5, INK, None, 0, ' opacity="0.25"'),
            path("M74 48 Q90 40 92 24", "none", PINK, 4),
            ellipse(46, 46, 30, 20, SLATE, INK, LINE), ellipse(52, 52, 22, 12, shade(SLATE), None),
            circle(20, 38, 15, SLATE, INK, LINE), circle(22, 24, 7, PINK, INK, 2),
            circle(13, 36, 3, INK, None), circle(12, 35, 1, WHITE, None), circle(6, 43, 3, PINK, INK, 1.5),
            path("M30 62 l-6 8 M44 64 l-2 8 M58 62 l4 8 M68 56 l8 6", "none", INK, 4),
            # the sack of loot on its back
            path("M40 30 Q34 8 54 8 Q72 8 66 30 Z", WOOD, INK, LINE), circle(54, 20, 5, GOLD, INK, 2)]
    write("gorbrat_run", 96, 76, body)


def projectiles():
    # arrow, tip at the left
    fire_arrow = [path("M20 12 H96", "none", WOOD, 4), path("M20 12 H96", "none", INK, 1.5, ' stroke-opacity="0.4"'),
                  poly([(4, 12), (22, 4), (18, 12), (22, 20)], STEEL),
                  poly([(84, 12), (100, 3), (96, 12)], RED, INK, 2), poly([(84, 12), (100, 21), (96, 12)], RED, INK, 2),
                  path("M10 12 Q18 -2 34 6 Q26 10 36 14 Q20 24 10 12 Z", ORANGE, INK, 2), path("M14 12 Q20 4 28 8 Q22 12 28 14 Q20 18 14 12 Z", GOLD, None)]
    write("arrow_fire", 104, 24, fire_arrow)
    arrow = [path("M16 8 H74", "none", WOOD, 4), poly([(3, 8), (18, 2), (15, 8), (18, 14)], STEEL),
             poly([(62, 8), (78, 1), (74, 8)], PAPER, INK, 2), poly([(62, 8), (78, 15), (74, 8)], PAPER, INK, 2)]
    write("arrow", 80, 16, arrow)
    dart = [path("M12 6 H36", "none", SLATE, 3), poly([(2, 6), (14, 2), (14, 10)], STEEL), poly([(30, 6), (42, 0), (40, 6), (42, 12)], VIOLET, INK, 1.5)]
    write("dart", 44, 12, dart)
    for name, tip in (("spear", STEEL), ("spear_poisoned", mix(LEAF, VIOLET, 0.3))):
        body = [path("M24 10 H150", "none", WOOD, 6), path("M24 10 H150", "none", INK, 1.5, ' stroke-opacity="0.35"'),
                poly([(2, 10), (26, 2), (34, 10), (26, 18)], tip), path("M8 10 L26 5", "none", WHITE, 2, ' stroke-opacity="0.6"'),
                rect(34, 6, 8, 8, 2, RED, INK, 2)]
        if name == "spear_poisoned":
            body += [circle(12, 18, 3, LEAF, INK, 1.5), circle(20, 20, 2, LEAF, None)]
        write(name, 156, 22, body)
    fireball = [circle(30, 32, 24, RED, INK, LINE), circle(34, 30, 17, ORANGE, None), circle(30, 30, 10, GOLD, None),
                path("M52 18 Q64 26 62 32 Q64 40 52 46", "none", ORANGE, 5), path("M54 24 Q60 30 54 40", "none", GOLD, 3)]
    write("fireball", 64, 64, fireball)
    ball = [circle(24, 24, 14, light(SKY), INK, LINE), circle(24, 24, 7, WHITE, None)]
    for a in range(0, 360, 60):
        r = math.radians(a)
        ball.append(path("M%s %s L%s %s L%s %s" % (num(24 + 14 * math.cos(r)), num(24 + 14 * math.sin(r)), num(24 + 19 * math.cos(r + 0.3)),
                                                  num(24 + 19 * math.sin(r + 0.3)), num(24 + 23 * math.cos(r)), num(24 + 23 * math.sin(r))), "none", GOLD, 2.5))
    write("lightning", 48, 48, ball)
    missile = [path("M10 24 Q10 10 30 10 H96 L112 24 L96 38 H30 Q10 38 10 24 Z", STEEL, INK, LINE),
               path("M30 30 H96 L104 30 L96 38 H30 Q16 38 12 30 Z", shade(STEEL), None),
               poly([(24, 10), (10, -2), (36, 10)], RED), poly([(24, 38), (10, 50), (36, 38)], RED),
               rect(60, 14, 14, 20, 3, RED, INK, 2), path("M104 24 L118 24", "none", INK, 3),
               path("M8 18 Q-4 24 8 30", ORANGE, INK, 2)]
    write("missile", 120, 48, missile)


def status_marks():
    # fire, shock and chill from (-30, -40), stun from (-42, -52), sleep from (-30, -20)
    fire = [path("M30 56 Q10 54 12 34 Q14 22 22 14 Q22 26 28 28 Q26 12 36 4 Q36 18 44 24 Q52 32 48 44 Q44 56 30 56 Z", ORANGE, INK, LINE),
            path("M30 54 Q20 52 20 42 Q22 34 28 30 Q28 38 34 40 Q34 32 38 28 Q44 38 42 46 Q38 54 30 54 Z", GOLD, None)]
    write("onfire", 60, 60, fire)
    bolt = [poly([(34, 2), (14, 32), (28, 32), (20, 58), (46, 22), (32, 22), (42, 2)], GOLD), path("M32 8 L22 28", "none", WHITE, 2, ' stroke-opacity="0.7"')]
    write("onshock", 60, 60, bolt)
    chill = []
    for a in range(0, 180, 60):
        r = math.radians(a)
        dx, dy = 24 * math.cos(r), 24 * math.sin(r)
        chill.append(path("M%s %s L%s %s" % (num(30 - dx), num(30 - dy), num(30 + dx), num(30 + dy)), "none", INK, 8))
    for a in range(0, 180, 60):
        r = math.radians(a)
        dx, dy = 24 * math.cos(r), 24 * math.sin(r)
        chill.append(path("M%s %s L%s %s" % (num(30 - dx), num(30 - dy), num(30 + dx), num(30 + dy)), "none", light(SKY), 4))
    chill.append(circle(30, 30, 6, WHITE, INK, 2))
    write("onchill", 60, 60, chill)
    # stars circling the head, from corner to corner of the picture
    stun = [ellipse(42, 24, 32, 14, "none", GOLD, 3, ' stroke-dasharray="8 6"')]
    for x, y in ((9, 9), (42, 10), (75, 9), (24, 36), (60, 36)):
        stun.append(poly(star_points(x, y, 9, 4.5), GOLD, INK, 2))
    write("stun_overlay", 84, 44, stun)
    zzz = []
    for x, y, s in ((6, 40, 12), (24, 26, 10), (40, 12, 8)):
        zzz.append(path("M%s %s h%s l-%s %s h%s" % (num(x), num(y - s), num(s), num(s), num(s), num(s)), "none", INK, 6))
        zzz.append(path("M%s %s h%s l-%s %s h%s" % (num(x), num(y - s), num(s), num(s), num(s), num(s)), "none", WHITE, 3))
    write("zzz", 60, 50, zzz)


def magic():
    # the lightning cloud and its strike: 210 x 466, drawn at half size about the centre
    rng = random.Random(19)
    circles = [(105 + dx, 110 + dy, r) for dx, dy, r in ((-60, 10, 40), (-20, -20, 52), (30, -10, 48), (66, 14, 36), (0, 24, 44))]
    cloud = puff(circles, SLATE, shade(SLATE), mix(SLATE, WHITE, 0.3), LINE * 2)
    write("lightning_cloud", 210, 466, cloud)
    bolt = [(100, 140), (70, 240), (110, 250), (80, 350), (125, 340), (96, 462), (150, 310), (108, 318), (142, 224), (104, 230), (128, 140)]
    strike = [poly(bolt, GOLD, INK, LINE * 2), poly(bolt, WHITE, None, 0, ' transform="translate(10 20) scale(0.9)" opacity="0.5"')]
    write("lightning_strike", 210, 466, strike + cloud)
    smoke = puff([(30, 96, 22), (22, 70, 18), (38, 52, 16), (26, 30, 14), (34, 14, 10)], mix(VIOLET, WHITE, 0.5), mix(VIOLET, WHITE, 0.25), width=2)
    write("summon_smoke", 60, 120, smoke)
    burst = puff([(55, 172, 28), (40, 140, 30), (70, 112, 32), (50, 76, 28), (60, 40, 24)], ORANGE, RED, GOLD)
    burst += [circle(55, 145, 16, GOLD, None), circle(60, 96, 12, GOLD, None)]
    write("fireball_overlay", 110, 220, burst)
    write("gorb_shadow", 40, 20, [ellipse(20, 10, 19, 9, INK, None, 0, ' opacity="0.22"'), ellipse(20, 10, 15, 7, INK, None, 0, ' opacity="0.18"')])
    del rng


def doodads():
    # the choice room's sign from (-107, -155)
    sign = [rect(100, 80, 14, 82, 3, WOOD, INK, LINE), rect(6, 8, 202, 86, 12, mix(WOOD, PAPER, 0.45), INK, LINE),
            rect(14, 16, 186, 70, 8, "none", WOOD, 3), text(107, 50, "Choose One!", 22, INK)]
    for i, x in enumerate((50, 107, 164)):
        sign.append(poly([(x - 14, 62), (x + 14, 62), (x, 78)], (RED, GOLD, SKY)[i], INK, 2.5))
    write("doodad/choose_one_sign", 214, 165, sign)
    # the pedestal's three cells: plain, hovered (gold rim and glow), used (dim, cracked)
    cells = []
    for i in range(3):
        x0 = 66 * i
        stone = (STEEL, STEEL, mix(STEEL, SLATE, 0.6))[i]
        if i == 1:
            cells.append(ellipse(x0 + 33, 24, 30, 16, GOLD, None, 0, ' opacity="0.45"'))
        cells += [path("M%d 104 L%d 88 L%d 40 L%d 28 L%d 28 L%d 40 L%d 88 L%d 104 Z" % (x0 + 6, x0 + 10, x0 + 18, x0 + 10, x0 + 56, x0 + 48, x0 + 56, x0 + 60),
                       stone, INK, LINE),
                  rect(x0 + 38, 40, 10, 48, 0, shade(stone), None),
                  rect(x0 + 6, 22, 54, 10, 4, GOLD if i == 1 else light(stone), INK, LINE),
                  path("M%d 92 H%d" % (x0 + 12, x0 + 54), "none", shade(stone), 3)]
        if i == 2:
            cells.append(path("M%d 44 l6 14 l-5 10 l7 16" % (x0 + 26), "none", INK, 2.5))
    write("doodad/pedestal", 198, 108, cells)
    # the torch from (-16, -170), its flame's particle at (2, -162) from the foot, so (18, 8)
    torch = [rect(12, 24, 10, 156, 4, WOOD, INK, LINE), rect(17, 26, 4, 150, 2, shade(WOOD), None),
             path("M4 14 L28 14 L24 30 L8 30 Z", SLATE, INK, LINE), rect(2, 8, 28, 8, 3, STEEL, INK, 2.5)]
    write("doodad/torch", 32, 182, torch)


def main():
    barrel()
    vases()
    haybale()
    cloud_platform()
    herbs()
    gorbrat()
    projectiles()
    status_marks()
    magic()
    doodads()


if __name__ == "__main__":
    main()
