"""The five knights (kids with a weapon each): one skeleton, one drawing style, and per class its
colours, its weapon, its part names and its actions.

Everything is in flanim units (the game draws knights at 1.25): feet on the origin, facing right,
about 118 tall. Part drawings are SVG markup in each part's own canvas; knights.anim.py writes the
animation export of a class and drawings.py the part, card, icon and title drawings."""
import math

from cutout import Part, Rig, between, compose, export, num, shape_layer

FPS = 24
INK = "#2a1f33"
PAPER = "#f4efe6"
SKIN = "#f4d6b8"
WHITE = "#ffffff"
STROKE = 'stroke="%s" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"' % INK
# One shadow tone: the ink laid over a fill at this strength.
SHADE = 'fill="%s" fill-opacity="0.22"' % INK

# Looks, told apart by colour and weapon; back limbs take the same drawing with a shade over it.
LOOKS = {
    "sword": dict(shirt="#c9493f", trim="#f4efe6", pants="#2f5d8a", shoes="#5a4a3f", hair="#8c6a4a", hat="cap", hat_colour="#c9493f", skin=SKIN, gloves="#c9493f"),
    "dagger": dict(shirt="#e98a3c", trim="#f2c94c", pants="#5c6670", shoes="#c9493f", hair="#f2c94c", hat="spikes", hat_colour="#f2c94c", skin=SKIN, gloves="#c9493f"),
    "hammer": dict(shirt="#3f7f4f", trim="#7fb069", pants="#5a4a3f", shoes="#8c6a4a", hair="#5a4a3f", hat="cowl", hat_colour="#7fb069", skin=SKIN, gloves="#c9493f"),
    "heal": dict(shirt="#8b5fbf", trim="#f2c94c", pants="#8b5fbf", shoes="#f4efe6", hair="#d97fa6", hat="bun", hat_colour="#d97fa6", skin=SKIN, gloves="#c9493f"),
    "shield": dict(shirt="#4fa3c7", trim="#9aa3ad", pants="#2f5d8a", shoes="#5c6670", hair="#2a1f33", hat="helmet", hat_colour="#9aa3ad", skin=SKIN, gloves="#c9493f"),
    "kid": dict(shirt="#f2c94c", trim="#f4efe6", pants="#7fb069", shoes="#c9493f", hair="#e98a3c", hat="tuft", hat_colour="#e98a3c", skin=SKIN, gloves="#c9493f"),
}

# Part names by class, where the game's table has a name that fits; the rest are new names.
NAMES = {
    "sword": dict(head="hero1_head1", hair="hero1_hair1_front", eyelids="hero1_eyelids1", torso="hero1_armor_torso1",
                  waist="hero1_armor_waist1", arm_upper_f="hero1_arm1_upper_left", arm_lower_f="hero1_arm1_lower_left",
                  hand_f="hero1_hand1_left", arm_upper_b="hero1_arm1_upper_right", arm_lower_b="hero1_arm1_lower_right",
                  hand_b="hero1_hand1_right", leg_upper_f="hero1_armor_leg_upper1_left", leg_lower_f="hero1_leg_lower1_left",
                  foot_f="hero1_armor_foot_left_f", leg_upper_b="hero1_armor_leg_upper1_right",
                  leg_lower_b="hero1_leg_lower1_right", foot_b="hero1_armor_foot_right_f", weapon="hero1_weapon1_bat1"),
    "dagger": dict(head="hero4_head_1", hair="hero4_hair_c_f", eyelids="hero4_eye_lids", torso="hero4_torso_upper",
                   waist="hero4_torso_lower", arm_upper_f="hero4_arm_l_upper", arm_lower_f="hero4_arm_l_lower",
                   hand_f="hero4_glove_l", arm_upper_b="hero4_arm_r_upper", arm_lower_b="hero4_arm_r_lower",
                   hand_b="hero4_glove_r", leg_upper_f="hero4_leg1_l_upper", leg_lower_f="hero4_leg1_l_lower",
                   foot_f="hero4_foot1_l_front", leg_upper_b="hero4_leg_r_upper", leg_lower_b="hero4_leg_r_lower",
                   foot_b="hero4_foot_r_front"),
    "hammer": dict(head="hero3_head", hair="hero3_hair0", eyelids="hero3_eye_lids", torso="hero3_body_f",
                   waist="hero3_body_b", arm_upper_f="hero3_arm_l_upper", arm_lower_f="hero3_arm_l_lower",
                   hand_f="hero3_hand_l", arm_upper_b="hero3_arm_r_upper", arm_lower_b="hero3_arm_r_lower",
                   hand_b="hero3_hand_r", leg_upper_f="hero3_leg_l_upper", leg_lower_f="hero3_leg_l_lower",
                   foot_f="hero3_foot_l_1", leg_upper_b="hero3_leg_r_upper", leg_lower_b="hero3_leg_r_lower",
                   foot_b="hero3_foot_r_1", weapon="hero3_hammer"),
    "heal": dict(head="heal_head", hair="heal_hair", eyelids="heal_eyelids", torso="heal_torso", waist="heal_waist",
                 arm_upper_f="heal_arm_upper_f", arm_lower_f="heal_arm_lower_f", hand_f="heal_hand_f",
                 arm_upper_b="heal_arm_upper_b", arm_lower_b="heal_arm_lower_b", hand_b="heal_hand_b",
                 leg_upper_f="heal_leg_upper_f", leg_lower_f="heal_leg_lower_f", foot_f="heal_foot_f",
                 leg_upper_b="heal_leg_upper_b", leg_lower_b="heal_leg_lower_b", foot_b="heal_foot_b", weapon="heal_ankh"),
    "shield": dict(head="hero2_head1", hair="hero2_helmet1", eyelids="hero2_eyelids1", torso="hero2_armor_torso1",
                   waist="hero2_armor_waist1", arm_upper_f="hero2_arm1_upper_left", arm_lower_f="hero2_arm1_lower_left",
                   hand_f="hero2_hand1_left", arm_upper_b="hero2_arm1_upper_right", arm_lower_b="hero2_arm1_lower_right",
                   hand_b="hero2_hand1_right", leg_upper_f="hero2_armor_leg_upper1_left",
                   leg_lower_f="hero2_armor_leg_lower1_left", foot_f="hero2_armor_foot_left_f",
                   leg_upper_b="hero2_armor_leg_upper1_right", leg_lower_b="hero2_armor_leg_lower1_right",
                   foot_b="hero2_armor_foot_right_f", weapon="hero2_weapon1_shield1", cover="hero2_cover1"),
}
# The kid who leads them is only drawn whole (the title), so its parts need no files.
NAMES["kid"] = {role: "kid_" + role for role in NAMES["heal"]}

# Layer-name prefixes the game groups by (the weapon glows, the shield's cover over friends).
WEAPON_PREFIX = {"sword": "sword", "dagger": "weapon", "hammer": "hammer", "heal": "weapon", "shield": "shield"}

# Canvas sizes and pivots; the child joints sit at the offsets named in the skeleton below.
HEAD = ((64, 64), (30, 58))
TORSO = ((36, 36), (18, 33))
WAIST = ((36, 16), (18, 4))
ARM_UPPER = ((12, 20), (6, 5))
ARM_LOWER = ((11, 18), (5.5, 4))
HAND = ((14, 14), (7, 4))
GLOVE = ((18, 18), (9, 5))
LEG_UPPER = ((14, 22), (7, 4))
LEG_LOWER = ((14, 20), (7, 3))
FOOT = ((24, 12), (8, 3))
WEAPONS = {
    "sword": ((20, 80), (10, 66)),
    "hammer": ((44, 72), (22, 62)),
    "heal": ((24, 48), (12, 40)),
    "shield": ((44, 52), (22, 28)),
}
COVER = ((96, 120), (48, 60))
HIP_HEIGHT = 38


def slot(cls, role):
    """Layer name of a role: body parts by image name, weapons and eyelids under the prefixes the game reads."""
    name = NAMES[cls][role]
    if role == "weapon":
        return "%s %s" % (WEAPON_PREFIX[cls], name)
    if role == "hand_f" and cls == "dagger":
        return "weapon " + name
    if role == "hand_b" and cls == "dagger":
        return "offhand " + name
    if role == "eyelids":
        return "eyelids " + name
    if role == "cover":
        return "special effect " + name
    return name


def rig(cls):
    """The shared skeleton: the waist is the root at hip height, limbs hang from it and the torso."""
    n = lambda role: slot(cls, role)
    hand = GLOVE if cls == "dagger" else HAND
    parts = [
        Part(n("arm_upper_b"), NAMES[cls]["arm_upper_b"], *ARM_UPPER, parent=n("torso"), at=(-3, -24), joint="sb"),
        Part(n("arm_lower_b"), NAMES[cls]["arm_lower_b"], *ARM_LOWER, parent=n("arm_upper_b"), at=(0, 11), joint="eb"),
        Part(n("hand_b"), NAMES[cls]["hand_b"], *hand, parent=n("arm_lower_b"), at=(0, 10), joint="wb"),
        Part(n("leg_upper_b"), NAMES[cls]["leg_upper_b"], *LEG_UPPER, parent=n("waist"), at=(-4, 4), joint="hb"),
        Part(n("leg_lower_b"), NAMES[cls]["leg_lower_b"], *LEG_LOWER, parent=n("leg_upper_b"), at=(0, 14), joint="kb"),
        Part(n("foot_b"), NAMES[cls]["foot_b"], *FOOT, parent=n("leg_lower_b"), at=(0, 12), joint="ab"),
        Part(n("leg_upper_f"), NAMES[cls]["leg_upper_f"], *LEG_UPPER, parent=n("waist"), at=(4, 4), joint="hf"),
        Part(n("leg_lower_f"), NAMES[cls]["leg_lower_f"], *LEG_LOWER, parent=n("leg_upper_f"), at=(0, 14), joint="kf"),
        Part(n("foot_f"), NAMES[cls]["foot_f"], *FOOT, parent=n("leg_lower_f"), at=(0, 12), joint="af"),
        Part(n("waist"), NAMES[cls]["waist"], *WAIST, at=(0, -HIP_HEIGHT)),
        Part(n("torso"), NAMES[cls]["torso"], *TORSO, parent=n("waist"), joint="lean"),
        Part(n("head"), NAMES[cls]["head"], *HEAD, parent=n("torso"), at=(0, -28), joint="head"),
        Part(n("hair"), NAMES[cls]["hair"], *HEAD, parent=n("head")),
        Part(n("eyelids"), NAMES[cls]["eyelids"], *HEAD, parent=n("head")),
    ]
    if cls in WEAPONS:
        # The weapon hangs from the front hand's grip, drawn behind the front arm.
        parts.append(Part(n("weapon"), NAMES[cls]["weapon"], *WEAPONS[cls], parent=n("hand_f"), at=(0, 5), joint="weapon"))
    parts += [
        Part(n("arm_upper_f"), NAMES[cls]["arm_upper_f"], *ARM_UPPER, parent=n("torso"), at=(3, -24), joint="sf"),
        Part(n("arm_lower_f"), NAMES[cls]["arm_lower_f"], *ARM_LOWER, parent=n("arm_upper_f"), at=(0, 11), joint="ef"),
        Part(n("hand_f"), NAMES[cls]["hand_f"], *hand, parent=n("arm_lower_f"), at=(0, 10), joint="wf"),
    ]
    if cls == "shield":
        parts.append(Part(n("cover"), NAMES[cls]["cover"], *COVER, parent=n("waist"), at=(4, -22), scale="cover"))
    return Rig(parts)


# ---- drawings -------------------------------------------------------------------------------

def mix(colour, other, t):
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def shade_of(look, back):
    """The look itself, or its far-side tone: every colour a step toward the ink."""
    if not back:
        return look
    return {k: mix(v, INK, 0.28) if v.startswith("#") else v for k, v in look.items()}


def limb(w, h, top, bottom, fill, pivot_x):
    """A rounded limb from y top to y bottom, a little narrower at the bottom, with its shade on the back."""
    r1, r2 = w / 2 - 1.5, w / 2 - 2.5
    x = pivot_x
    path = "M%s %s L%s %s A%s %s 0 0 0 %s %s L%s %s A%s %s 0 0 0 %s %s Z" % (
        num(x - r1), num(top), num(x - r2), num(bottom), num(r2), num(r2), num(x + r2), num(bottom),
        num(x + r1), num(top), num(r1), num(r1), num(x - r1), num(top))
    shade = '<path d="M%s %s L%s %s L%s %s L%s %s Z" %s/>' % (
        num(x - r1 + 1), num(top), num(x - r2 + 1), num(bottom), num(x - r2 + 4), num(bottom), num(x - r1 + 4), num(top), SHADE)
    return '<path d="%s" fill="%s" %s/>%s<path d="%s" fill="none" %s/>' % (path, fill, STROKE, shade, path, STROKE)


def head(look):
    eye = '<ellipse cx="%s" cy="31" rx="4.2" ry="5.2" fill="#ffffff" stroke="%s" stroke-width="1.6"/><circle cx="%s" cy="32" r="2.3" fill="%s"/>'
    return ('<ellipse cx="24" cy="36" rx="5" ry="6" fill="%s" %s/>' % (SKIN, STROKE)
            + '<circle cx="32" cy="32" r="23" fill="%s" %s/>' % (SKIN, STROKE)
            + '<path d="M14 40 Q20 52 34 55 Q22 54 14 44 Z" %s/>' % SHADE
            + '<circle cx="52" cy="42" r="3.5" fill="#d97fa6" fill-opacity="0.6"/>'
            + eye % (40, INK, 41.5, INK) + eye % (51, INK, 52.5, INK)
            + '<path d="M43 45 Q48 49 53 44" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>' % INK)


def eyelids(look):
    lid = ('<ellipse cx="%s" cy="31" rx="4.6" ry="5.6" fill="%s"/>'
           '<path d="M%s 32 Q%s 35 %s 32" fill="none" stroke="%s" stroke-width="1.8" stroke-linecap="round"/>')
    return lid % (40, SKIN, 36, 40, 44, INK) + lid % (51, SKIN, 47, 51, 55, INK)


def hair(look):
    c, h = look["hat_colour"], look["hat"]
    if h == "cap":
        return ('<path d="M9 30 Q10 6 32 7 Q52 7 55 24 L66 27 Q66 31 56 31 L10 32 Z" fill="%s" %s/>' % (c, STROKE)
                + '<path d="M12 28 Q14 12 26 10 Q18 18 18 29 Z" fill="#ffffff" fill-opacity="0.35"/>'
                + '<path d="M9 31 Q8 40 12 44 L15 33 Z" fill="%s" %s/>' % (look["hair"], STROKE))
    if h == "spikes":
        return ('<path d="M8 38 L6 24 L14 22 L12 10 L22 14 L26 2 L34 11 L42 3 L45 14 L55 11 L52 22 L58 26 L46 26 Q30 20 16 30 L14 40 Z" fill="%s" %s/>' % (c, STROKE)
                + '<path d="M14 22 L22 14 L26 20 Z" fill="#ffffff" fill-opacity="0.4"/>')
    if h == "cowl":
        return ('<path d="M6 44 Q2 8 32 6 Q58 6 60 26 L54 26 Q50 14 32 14 Q14 16 14 34 L16 50 Z" fill="%s" %s/>' % (c, STROKE)
                + '<path d="M10 40 Q8 16 26 10" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="3" stroke-linecap="round"/>'
                + '<path d="M16 24 Q26 14 40 16 L36 22 Q26 20 20 28 Z" fill="%s" %s/>' % (look["hair"], STROKE))
    if h == "bun":
        return ('<circle cx="14" cy="14" r="9" fill="%s" %s/>' % (c, STROKE)
                + '<path d="M9 36 Q6 8 32 8 Q54 8 56 26 Q44 18 36 22 Q26 16 16 26 L14 40 Z" fill="%s" %s/>' % (c, STROKE)
                + '<path d="M16 18 Q24 12 34 12" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>')
    if h == "helmet":
        return ('<path d="M7 36 Q6 6 32 5 Q58 6 57 30 L48 30 Q46 20 32 20 L24 20 L22 38 Z" fill="%s" %s/>' % (c, STROKE)
                + '<path d="M28 5 Q30 0 36 2 L34 20 L29 20 Z" fill="#c9493f" %s/>' % STROKE
                + '<path d="M12 30 Q12 12 26 9" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3" stroke-linecap="round"/>'
                + '<circle cx="14" cy="33" r="2" fill="%s"/>' % INK)
    return ('<path d="M9 34 Q8 8 32 8 Q52 8 56 24 Q46 16 34 20 L36 10 Q26 18 18 22 L14 38 Z" fill="%s" %s/>' % (c, STROKE)
            + '<path d="M14 20 Q20 12 30 12" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="3" stroke-linecap="round"/>')


def torso(look, cls):
    body = '<path d="M6 8 Q18 1 30 8 L31 32 L5 32 Z" fill="%s" %s/>' % (look["shirt"], STROKE)
    shade = '<path d="M7 10 L9 31 L5 31 Z" %s/><path d="M24 9 L29 8 L30 31 L25 31 Z" %s/>' % (SHADE, SHADE)
    extra = ""
    if cls == "sword":
        extra = '<text x="18" y="26" font-family="DejaVu Sans" font-weight="bold" font-size="14" text-anchor="middle" fill="%s">1</text>' % look["trim"]
    elif cls == "dagger":
        extra = '<path d="M6 18 L30 18" stroke="%s" stroke-width="4"/>' % look["trim"]
    elif cls == "hammer":
        extra = '<path d="M8 28 L28 28 L28 20 L8 20 Z" fill="%s" %s/>' % (look["trim"], STROKE)
    elif cls == "heal":
        extra = '<path d="M18 12 L18 26 M12 18 L24 18" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % look["trim"]
    elif cls == "shield":
        extra = '<path d="M9 10 Q18 6 27 10 L26 24 Q18 30 10 24 Z" fill="%s" %s/>' % (look["trim"], STROKE)
    collar = '<path d="M11 6 Q18 11 25 6" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % look["trim"]
    return body + shade + extra + collar


def waist(look):
    return ('<path d="M5 1 L31 1 L33 13 L3 13 Z" fill="%s" %s/>' % (look["pants"], STROKE)
            + '<path d="M4 5 L32 5" stroke="%s" stroke-width="2.5"/>' % INK)


def hand(look):
    return '<circle cx="7" cy="8" r="5" fill="%s" %s/>' % (look["skin"], STROKE)


def glove(look):
    return ('<path d="M3 7 Q3 2 9 2 Q16 2 16 9 Q16 16 9 16 Q3 16 3 11 Z" fill="%s" %s/>' % (look["gloves"], STROKE)
            + '<path d="M5 5 Q8 3 11 4" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2" stroke-linecap="round"/>'
            + '<path d="M4 12 Q9 14 15 11" fill="none" stroke="%s" stroke-width="1.6"/>' % INK)


def foot(look):
    return ('<path d="M2 2 L14 2 Q22 3 22 10 L2 10 Z" fill="%s" %s/>' % (look["shoes"], STROKE)
            + '<path d="M4 4 L11 4" stroke="#ffffff" stroke-opacity="0.4" stroke-width="2" stroke-linecap="round"/>')


def bat(outline=False):
    path = "M6 4 Q10 1 14 4 L13.5 48 L11.5 68 L12.5 72 L7.5 72 L8.5 68 L6.5 48 Z"
    if outline:
        return '<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (path, WHITE)
    return ('<path d="%s" fill="#8c6a4a" %s/>' % (path, STROKE)
            + '<path d="M8 8 L8.5 44" stroke="#ffffff" stroke-opacity="0.4" stroke-width="2" stroke-linecap="round"/>'
            + '<path d="M8.2 58 L11.8 58 M8.4 62 L11.6 62" stroke="%s" stroke-width="1.5"/>' % INK)


def hammer(outline=False):
    head = "M4 6 Q4 3 8 3 L36 3 Q40 3 40 6 L40 24 Q40 27 36 27 L8 27 Q4 27 4 24 Z"
    handle = "M19 27 L25 27 L25 68 L19 68 Z"
    if outline:
        return '<path d="%s %s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (head, handle, WHITE)
    return ('<path d="%s" fill="#8c6a4a" %s/>' % (handle, STROKE)
            + '<path d="%s" fill="#9aa3ad" %s/>' % (head, STROKE)
            + '<path d="M6 20 L38 20 L38 24 L6 24 Z" %s/>' % SHADE
            + '<path d="M8 7 L24 7" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3" stroke-linecap="round"/>'
            + '<path d="M14 3 L14 27 M30 3 L30 27" stroke="%s" stroke-width="2"/>' % INK)


def ankh(outline=False):
    path = "M12 3 Q20 3 20 12 Q20 18 14.5 22 L21 22 L21 27 L14.5 27 L14.5 46 L9.5 46 L9.5 27 L3 27 L3 22 L9.5 22 Q4 18 4 12 Q4 3 12 3 Z M12 8 Q9 8 9 12.5 Q9 17 12 19 Q15 17 15 12.5 Q15 8 12 8 Z"
    if outline:
        return '<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (path, WHITE)
    return ('<path d="%s" fill="#f2c94c" fill-rule="evenodd" %s/>' % (path, STROKE)
            + '<path d="M6 11 Q7 6 11 5" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2" stroke-linecap="round"/>')


SHIELD_PATH = "M4 6 Q22 0 40 6 L40 24 Q40 42 22 50 Q4 42 4 24 Z"


def shield(outline=False):
    if outline:
        return '<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (SHIELD_PATH, WHITE)
    return ('<path d="%s" fill="#2f5d8a" %s/>' % (SHIELD_PATH, STROKE)
            + '<path d="M9 9 Q22 5 35 9 L35 24 Q35 37 22 44 Q9 37 9 24 Z" fill="none" stroke="#f2c94c" stroke-width="3"/>'
            + '<path d="M22 12 L22 38 M13 21 L31 21" stroke="#f4efe6" stroke-width="4" stroke-linecap="round"/>'
            + '<path d="M22 50 Q40 42 40 24 L40 12 L34 14 Q34 38 22 46 Z" %s/>' % SHADE)


def shield_glow():
    """The cover: the shield's shape as a pale blue light, brighter at its rim (no fill gradient)."""
    return ('<g transform="translate(4 9)">'
            + '<path d="%s" fill="#4fa3c7" fill-opacity="0.35" stroke="#4fa3c7" stroke-opacity="0.45" stroke-width="10" stroke-linejoin="round"/>' % SHIELD_PATH
            + '<path d="%s" fill="none" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>' % SHIELD_PATH
            + '</g>')


GLOW_SIZE = (52, 68)


def weapon_drawing(cls):
    return {"sword": bat, "hammer": hammer, "heal": ankh, "shield": shield}[cls]()


def drawings(cls):
    """Inner SVG markup of each layer of the class's rig, by layer name."""
    look = LOOKS[cls]
    n = lambda role: slot(cls, role)
    out = {
        n("head"): head(look), n("hair"): hair(look), n("eyelids"): eyelids(look), n("torso"): torso(look, cls),
        n("waist"): waist(look),
    }

    for side, back in (("f", False), ("b", True)):
        tone = shade_of(look, back)
        parts = {
            "arm_upper_" + side: limb(12, 20, 3, 16, tone["shirt"], 6),
            "arm_lower_" + side: limb(11, 18, 2, 14, tone["skin"], 5.5),
            "hand_" + side: glove(tone) if cls == "dagger" else hand(tone),
            "leg_upper_" + side: limb(14, 22, 2, 18, tone["pants"], 7),
            "leg_lower_" + side: limb(14, 20, 1, 16, tone["skin"] if cls in ("dagger", "sword", "kid") else tone["pants"], 7),
            "foot_" + side: foot(tone),
        }
        for role, markup in parts.items():
            out[n(role)] = markup
    if cls in WEAPONS:
        out[n("weapon")] = weapon_drawing(cls)
    if cls == "shield":
        out[n("cover")] = cover()
    return out


def cover():
    """The cover drawn over friends while the shield is up: a bubble of light with a white rim."""
    return ('<ellipse cx="48" cy="60" rx="44" ry="56" fill="#4fa3c7" fill-opacity="0.25" stroke="#4fa3c7" stroke-opacity="0.5" stroke-width="6"/>'
            + '<ellipse cx="48" cy="60" rx="44" ry="56" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="2"/>'
            + '<path d="M20 30 Q30 14 48 10" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="4" stroke-linecap="round"/>')
