"""The monsters drawn whole: the ogre's four pictures, snakedeusa and her gaze, the bunny and its
carrot, the leaf monster, the arrow and the star's dot, the dead swalligator, and the bosses'
portraits. Pictures drawn from a draw offset put the monster's feet where that offset says; the
portraits fit 130 × 150, the figure standing above the bottom centre. All face left, like the rigs."""
import math
import os

from monster import bat_guy_rig, beasts, critters, orc_rig, skeleton_rig
from monster.beasts import INK, PAPER, SHADE, STROKE, Humanoid, eyes, limb, num, shade

# Where each picture's top-left corner is drawn from the monster's place (screen units).
OGRE_ORIGIN = (-162, -164)
OGRE_STRONG_LEFT, OGRE_WEAK_LEFT = 30, 10
SNAKEDEUSA_ORIGIN = (-63, -133)
GAZE_ORIGIN = (-225, -220)
BUNNY_ORIGIN = (-40, -137)
PORTRAIT = (130, 150)


def at_feet(origin, markup, left=0):
    """Markup drawn with its feet at the origin, placed in a picture drawn from the draw offset."""
    return '<g transform="translate(%s %s)">%s</g>' % (num(-origin[0] + left), num(-origin[1]), markup)


# ---- Ogre -----------------------------------------------------------------------------------
OGRE_LOOK = dict(skin="#8b5fbf", cloth="#8c6a4a", belt="#5a4a3f")
OGRE_NAMES = {role: ("ogre_" + role, "ogre_" + role) for role in (
    "head", "jaw", "eyelids", "torso", "waist", "arm_upper_f", "arm_lower_f", "hand_f", "arm_upper_b", "arm_lower_b", "hand_b",
    "leg_upper_f", "leg_lower_f", "foot_f", "leg_upper_b", "leg_lower_b", "foot_b", "club")}
OGRE = Humanoid(OGRE_NAMES, 1.3, [("club", (34, 96), (17, 84), "hand_b", (0, 5), "weapon", "mid")],
                jaw=((44, 18), (8, 4), (-10, -12)), torso=((48, 40), (24, 37)))


def ogre_drawings():
    L = OGRE_LOOK
    head = ('<path d="M10 46 Q2 30 10 16 Q20 6 34 7 Q54 8 58 26 Q60 40 52 46 Z" fill="%s" %s/>' % (L["skin"], STROKE)
            + '<path d="M12 44 Q6 28 14 16 Q14 32 22 46 Z" %s/>' % SHADE
            + eyes(38, 28, 11, white="#f2c94c", r=3.6)
            + '<path d="M32 21 L44 25 M47 25 L57 21" stroke="%s" stroke-width="3.4" stroke-linecap="round"/>' % INK
            + '<path d="M48 32 Q54 36 49 40" fill="%s" %s/>' % (L["skin"], STROKE))
    jaw = ('<path d="M3 4 L40 4 Q42 15 30 17 L10 17 Q3 15 3 4 Z" fill="%s" %s/>' % (L["skin"], STROKE)
           + '<path d="M12 5 L14 -3 L17 5 Z M30 5 L33 -3 L36 5 Z" fill="%s" %s/>' % (PAPER, STROKE))
    torso = ('<path d="M4 12 Q24 0 44 12 L46 38 Q24 42 2 38 Z" fill="%s" %s/>' % (L["skin"], STROKE)
             + '<path d="M10 24 Q24 34 38 24" fill="none" stroke="%s" stroke-width="2"/>' % INK
             + '<path d="M4 14 L10 38 L2 38 Z" %s/>' % SHADE)
    waist = ('<path d="M4 1 L32 1 L35 15 L1 15 Z" fill="%s" %s/>' % (L["cloth"], STROKE)
             + '<path d="M3 5 L33 5" stroke="%s" stroke-width="3.5"/>' % L["belt"])
    club = ('<path d="M14 92 L14 50 Q4 28 8 10 Q17 0 26 10 Q30 28 20 50 L20 92 Z" fill="#8c6a4a" %s/>' % STROKE
            + '<path d="M11 16 L11 36" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"/>'
            + ''.join('<path d="M%d %d l-4 -2 l4 -2 Z" fill="%s" %s/>' % (x, y, PAPER, STROKE) for x, y in ((8, 22), (8, 36)))
            + ''.join('<path d="M%d %d l4 -2 l-4 -2 Z" fill="%s" %s/>' % (x, y, PAPER, STROKE) for x, y in ((26, 18), (25, 32))))
    out = {"head": head, "jaw": jaw, "eyelids": "", "torso": torso, "waist": waist, "club": club}
    for side, back in (("f", False), ("b", True)):
        tone = shade(L) if back else L
        out.update({
            "arm_upper_" + side: limb(12, 20, 3, 16, tone["skin"], 6), "arm_lower_" + side: limb(11, 18, 2, 14, tone["skin"], 5.5),
            "hand_" + side: '<circle cx="7" cy="8" r="6" fill="%s" %s/>' % (tone["skin"], STROKE),
            "leg_upper_" + side: limb(14, 22, 2, 18, tone["skin"], 7), "leg_lower_" + side: limb(14, 20, 1, 16, tone["skin"], 7),
            "foot_" + side: '<path d="M2 2 L14 2 Q23 3 23 11 L2 11 Z" fill="%s" %s/>' % (tone["skin"], STROKE),
        })
    return {OGRE_NAMES[role][0]: markup for role, markup in out.items()}


OGRE_POSES = {
    "ogre_2": dict(sb=0.0, eb=-1.3, weapon=1.6, sf=-0.3, ef=-0.5, kf=0.2, kb=0.12),
    "ogre_2_hi_swing": dict(sb=-2.9, eb=-0.7, weapon=3.2, sf=-2.2, ef=-0.6, lean=-0.18, head=-0.12, jaw=0.2, kf=0.3, hf=-0.25),
    "ogre_2_swing": dict(sb=-0.7, eb=-0.1, weapon=2.25, sf=-0.5, ef=-0.2, lean=0.5, jaw=0.4, x=8.0, hf=-0.6, kf=0.6, hb=0.5),
    "ogre_2_weak_swing": dict(sb=-1.2, eb=-0.2, weapon=2.9, sf=-0.6, ef=-0.3, lean=0.25, jaw=0.2, x=4.0, hf=-0.35, kf=0.3, hb=0.3),
}
OGRE_SIZE = (330, 172)


def ogre(name):
    left = {"ogre_2_swing": OGRE_STRONG_LEFT, "ogre_2_weak_swing": OGRE_WEAK_LEFT}.get(name, 0)
    figure = beasts.compose(OGRE.rig, OGRE.finish(OGRE_POSES[name], ("club",)), ogre_drawings())
    # The ogre stands a little right of its place, its club toward the knights.
    return beasts.svg(OGRE_SIZE, at_feet(OGRE_ORIGIN, '<g transform="translate(40 0)">%s</g>' % figure, left))


# ---- Snakedeusa -----------------------------------------------------------------------------

def snakedeusa_figure(gazing):
    """A coiled serpent with a face and a crown of little snakes, about 130 tall; feet at the origin."""
    body = ('<path d="M-50 -4 Q-58 -30 -20 -34 Q30 -38 30 -14 Q30 0 -10 0 Z" fill="#3f7f4f" %s/>' % STROKE
            + '<path d="M-6 -30 Q-20 -60 -4 -84 Q8 -100 2 -108 L22 -104 Q30 -84 16 -62 Q8 -44 20 -30 Z" fill="#7fb069" %s/>' % STROKE
            + '<path d="M0 -40 L14 -40 M-2 -52 L12 -52 M2 -64 L16 -64" stroke="#f2c94c" stroke-width="3"/>'
            + '<path d="M22 -14 Q44 -12 50 -26 Q52 -34 44 -36" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % INK
            + '<path d="M22 -14 Q44 -12 50 -26 Q52 -34 44 -36" fill="none" stroke="#3f7f4f" stroke-width="5" stroke-linecap="round"/>')
    hair = ''.join('<path d="M%s %s q%s -14 %s -22" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
                   '<path d="M%s %s q%s -14 %s -22" fill="none" stroke="#3f7f4f" stroke-width="3.5" stroke-linecap="round"/>'
                   % (num(x), num(y), num(dx), num(dx * 2), INK, num(x), num(y), num(dx), num(dx * 2))
                   for x, y, dx in ((-12, -116, -6), (-2, -122, -2), (10, -122, 3), (20, -116, 6)))
    face = ('<circle cx="4" cy="-108" r="20" fill="#7fb069" %s/>' % STROKE
            + '<path d="M-12 -100 Q-10 -118 4 -124 Q-6 -110 -6 -96 Z" %s/>' % SHADE)
    if gazing:
        look = ('<ellipse cx="-6" cy="-110" rx="5" ry="6" fill="#f2c94c" %s/><ellipse cx="8" cy="-110" rx="5" ry="6" fill="#f2c94c" %s/>' % (STROKE, STROKE)
                + '<path d="M-6 -114 L-6 -106 M8 -114 L8 -106" stroke="%s" stroke-width="2"/>' % INK
                + '<path d="M-6 -97 Q2 -92 10 -97" fill="%s" stroke="%s" stroke-width="2"/>' % (INK, INK))
    else:
        look = (eyes(-6, -111, 14, white="#f2c94c", r=4.2, look=-1.5)
                + '<path d="M-4 -98 Q2 -95 8 -98" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK)
    return body + hair + face + look


def gaze_effect():
    """The gaze: a fan of pale light from her eyes toward the knights, fading out."""
    eye_x, eye_y = 225 - 4, 220 - 110
    rays = []
    for i, (spread, opacity) in enumerate(((60, 0.18), (38, 0.26), (18, 0.4))):
        rays.append('<path d="M%d %d L8 %d Q0 %d 8 %d Z" fill="#f2c94c" fill-opacity="%s"/>'
                    % (eye_x, eye_y, eye_y - spread, eye_y, eye_y + spread, num(opacity)))
    rays.append('<circle cx="%d" cy="%d" r="14" fill="#ffffff" fill-opacity="0.7"/>' % (eye_x, eye_y))
    return beasts.svg((240, 220), "".join(rays))


# ---- Bunny ----------------------------------------------------------------------------------

def bunny_figure(carrot=None):
    """A white rabbit with red eyes sitting up; carrot None, or how much of it is left (1 whole)."""
    body = ('<path d="M-14 -100 Q-22 -136 -12 -134 Q-4 -130 -6 -98 Z" fill="%s" %s/>' % (PAPER, STROKE)
            + '<path d="M2 -100 Q4 -136 14 -132 Q20 -126 8 -96 Z" fill="%s" %s/>' % (PAPER, STROKE)
            + '<path d="M-11 -104 Q-16 -126 -11 -128 M8 -102 Q10 -124 13 -126" stroke="#d97fa6" stroke-width="3" stroke-linecap="round" fill="none"/>'
            + '<path d="M-26 -2 Q-34 -50 0 -58 Q30 -52 26 -2 Z" fill="%s" %s/>' % (PAPER, STROKE)
            + '<path d="M14 -50 Q30 -36 24 -4 L16 -4 Q20 -34 10 -48 Z" %s/>' % SHADE
            + '<circle cx="28" cy="-16" r="7" fill="%s" %s/>' % (PAPER, STROKE)
            + '<circle cx="-2" cy="-76" r="24" fill="%s" %s/>' % (PAPER, STROKE)
            + eyes(-14, -80, 12, white="#c9493f", pupil=INK, r=3.6, look=-1.0)
            + '<path d="M-20 -68 L-16 -66 L-20 -64 Z" fill="#d97fa6"/>'
            + '<path d="M-20 -62 L-17 -56 L-13 -62" fill="%s" stroke="%s" stroke-width="1.5"/>' % (PAPER, INK)
            + '<ellipse cx="-10" cy="-2" rx="12" ry="5" fill="%s" %s/>' % (PAPER, STROKE))
    if carrot is None:
        return body
    length = 34 * carrot
    food = ('<path d="M-18 -40 L%s %s L-14 -32 Z" fill="#e98a3c" %s/>' % (num(-18 - length * 0.8), num(-40 + length * 0.55), STROKE)
            + ('<path d="M-16 -42 L-10 -54 M-14 -40 L-4 -50" stroke="#3f7f4f" stroke-width="3" stroke-linecap="round"/>' if carrot >= 1 else ""))
    paw = '<circle cx="-14" cy="-38" r="6" fill="%s" %s/>' % (PAPER, STROKE)
    return body + food + paw


# ---- Little pictures ------------------------------------------------------------------------

def arrow():
    """The skeleton's arrow, pointing left as it flies."""
    return beasts.svg((64, 14), '<path d="M14 7 L60 7" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % INK
                      + '<path d="M14 7 L60 7" stroke="#8c6a4a" stroke-width="2.5" stroke-linecap="round"/>'
                      + '<path d="M2 7 L16 1 L14 7 L16 13 Z" fill="#9aa3ad" %s/>' % STROKE
                      + '<path d="M50 7 L62 1 L58 7 L62 13 Z" fill="#f4efe6" %s/>' % STROKE)


def dot():
    return beasts.svg((32, 32), '<circle cx="16" cy="16" r="13" fill="#f2c94c" fill-opacity="0.45"/>'
                      + '<path d="%s" fill="#f2c94c" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (critters.Star.star_path(16, 17, 11, 5), INK)
                      + '<circle cx="13" cy="13" r="2.5" fill="#ffffff"/>')


LEAF_PATH = "M10 86 Q4 40 40 16 Q64 2 88 8 Q94 40 70 70 Q48 92 10 86 Z"


def leaf(eyes_only=False):
    """One pale leaf (the game tints it), or the eyes drawn over it."""
    if eyes_only:
        return beasts.svg((96, 96), eyes(40, 46, 18, r=6.5, look=-2.0)
                          + '<path d="M36 62 Q46 56 56 62" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % INK)
    return beasts.svg((96, 96), '<path d="%s" fill="#f4efe6" %s/>' % (LEAF_PATH, STROKE)
                      + '<path d="M10 86 Q44 54 84 12 M34 60 L30 40 M50 44 L62 50 M58 34 L56 22" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK
                      + '<path d="M14 80 Q12 44 40 22" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
                      + '<path d="M70 70 Q48 92 10 86 Q50 80 78 50 Z" %s/>' % SHADE)


def swalligator_dead():
    """The swalligator on its back, legs up, tongue out: the room keeps it once beaten."""
    rig = critters.Swalligator.rig
    pose = dict(critters.Swalligator.REST, lean=-1.45, head=-0.2, jaw=0.7, hf=-1.2, hb=-1.0, tail=0.5, y=20.0)
    figure = beasts.compose(rig, pose, critters.Swalligator.drawings())
    return beasts.svg((260, 130), '<g transform="translate(120 122)">%s</g>' % figure)


# ---- Portraits ------------------------------------------------------------------------------

# Drawn at half size on a world map's quest marker, whose "Level n" begins 11 pixels (22 of the
# picture's rows) above the picture's bottom: the figure and its shadow end by row 120, 4 pixels
# above the words, and the top 30 rows stay clear, where the map writes a place's name.
PORTRAIT_FEET = 118.0
PORTRAIT_STAND = PORTRAIT_FEET - 30.0


def portrait(markup, height, below=0.0):
    """The figure scaled to fit PORTRAIT_STAND from what it holds up to what hangs lowest, standing
    on the bottom centre over a soft shadow; height is the figure's own, from its feet up, and below
    how far what it holds reaches under its feet."""
    s = PORTRAIT_STAND / (height + below)
    feet = PORTRAIT_FEET - below * s
    return beasts.svg(PORTRAIT, '<ellipse cx="65" cy="%s" rx="34" ry="3" fill="%s" fill-opacity="0.25"/>' % (num(feet - 1), INK)
                      + '<g transform="translate(65 %s) scale(%s)">%s</g>' % (num(feet), num(s), markup))


def humanoid(module, action):
    table = {name: fn for name, _, fn, _ in module.action_table()}
    return beasts.compose(module.rig, table[action](0.0), module.drawings(),
                          skip={p.layer for p in module.rig.parts if "eyelid" in p.layer})


def bat_figure(wings):
    rig = critters.Bat.rig
    drawings = critters.Bat.drawings(wings)
    return beasts.compose(rig, critters.Bat.flap(0.1, 1, 1.0, 0.0), drawings, skip={p.layer for p in rig.parts if "eyelid" in p.layer or "outline" in p.layer})


def wizard_figure():
    """The wizard's own drawings, stacked as it stands: robe, head, hat."""
    art = os.path.join(beasts.ART, "monster", "wizard")

    def inner(name):
        text = open(os.path.join(art, name + ".svg")).read()
        return text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    place = lambda name, x, y, w, h: '<svg x="%s" y="%s" width="%d" height="%d" viewBox="0 0 %d %d" overflow="visible">%s</svg>' % (num(x), num(y), w, h, w, h, inner(name))
    return (place("wizard_hat_back", -40, -162, 80, 28) + place("wizard_body", -48, -112, 96, 112)
            + place("wizard_head", -32, -164, 64, 64) + place("wizard_hat", -36, -236, 72, 88))


def portraits():
    sk, orc, guy = skeleton_rig, orc_rig, bat_guy_rig
    fire, ice = ("#e98a3c", "#c9493f"), ("#4fa3c7", "#2f5d8a")

    def with_bat(wings):
        return humanoid(guy, "idle") + '<g transform="translate(-36 -40) scale(0.7)">%s</g>' % bat_figure(wings)

    pictures = {
        "bossimage_skeleton_shield": portrait(humanoid(sk, "idle_shield_block"), 104),
        "bossimage_skelking": portrait(humanoid(sk, "idle_king"), 118),
        "bossimage_axe_orc": portrait(humanoid(orc, "idle_axe_orc"), 118, 20),
        "bossimage_orc_witch": portrait(humanoid(orc, "idle_witch_orc"), 140),
        "bossimage_batmaster_with_bat": portrait(with_bat(None), 130),
        "bossimage_batmaster_with_firebat": portrait(with_bat(fire), 130),
        "bossimage_batmaster_with_icebat": portrait(with_bat(ice), 130),
        "bossimage_wizard": portrait(wizard_figure(), 236),
        "bossimage_bunny": portrait(bunny_figure(), 136),
        "bossimage_ogre": portrait('<g transform="translate(20 0)">%s</g>' % beasts.compose(OGRE.rig, OGRE.finish(OGRE_POSES["ogre_2"], ("club",)), ogre_drawings()), 160),
    }
    star = critters.Star
    pictures["monster/star_wubbet/star_wubbet"] = portrait(beasts.compose(star.rig, dict(spin=0.0, y=0.0, puff=1.0, look=0.0, glow=1.0), star.drawings(),
                                                                          skip={p.layer for p in star.rig.parts if "eyelid" in p.layer}), 200)
    return pictures


def pictures():
    """Every whole picture, by path under art/ without the extension."""
    out = {name: ogre(name) for name in OGRE_POSES}
    out.update({
        "monster/snakedeusa/snakedeusa_idle": beasts.svg((126, 136), at_feet(SNAKEDEUSA_ORIGIN, snakedeusa_figure(False))),
        "monster/snakedeusa/snakedeusa_swing": beasts.svg((126, 136), at_feet(SNAKEDEUSA_ORIGIN, snakedeusa_figure(True))),
        "monster/snakedeusa/gaze_effect": gaze_effect(),
        "monster/bunny/bunny": beasts.svg((80, 140), at_feet(BUNNY_ORIGIN, bunny_figure())),
        "monster/bunny/bunny_carrot": beasts.svg((80, 140), at_feet(BUNNY_ORIGIN, bunny_figure(1.0))),
        "monster/bunny/bunny_eat_001": beasts.svg((80, 140), at_feet(BUNNY_ORIGIN, bunny_figure(0.7))),
        "monster/bunny/bunny_eat_002": beasts.svg((80, 140), at_feet(BUNNY_ORIGIN, bunny_figure(0.4))),
        "monster/bunny/bunny_eat_003": beasts.svg((80, 140), at_feet(BUNNY_ORIGIN, bunny_figure(0.12))),
        "monster/leaf_monster/leaf_neutral": leaf(),
        "monster/leaf_monster/leaf_eyes_2": leaf(eyes_only=True),
        "monster/skeleton/skel_bow_arrow": arrow(),
        "monster/star_wubbet/dot_projectile": dot(),
        "monster/swalligator/swalligator_dead": swalligator_dead(),
    })
    out.update(portraits())
    return out
