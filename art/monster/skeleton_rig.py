"""The skeletons: one bony rig for the four kinds, told apart by what the action shows (the sword,
the bow, the shield on the near arm, the king's crown and gold sword). Feet on the origin, about
96 units tall, facing the knights."""
import math

from monster.beasts import INK, PAPER, SHADE, STROKE, Humanoid, bone_limb, keyed, lids, num, shade

K = 0.82
BONE = PAPER
LOOK = dict(bone=BONE, dark=shade(dict(bone=BONE))["bone"], rust="#9aa3ad", gold="#f2c94c")

NAMES = {
    "head": ("skel_head_upper", "skel_head_upper"), "jaw": ("skel_head_lower", "skel_head_lower"),
    "eyelids": ("eyelids skel_eyelids", "skel_eyelids"), "torso": ("skel_torso", "skel_torso"),
    "waist": ("skel_waist", "skel_waist"),
    "arm_upper_f": ("skel_arm_r_upper", "skel_arm_r_upper"), "arm_lower_f": ("skel_arm_r_lower_f", "skel_arm_r_lower_f"),
    "hand_f": ("skel_hand_r", "skel_hand_r"),
    "arm_upper_b": ("skel_arm_l_upper", "skel_arm_l_upper"), "arm_lower_b": ("skel_arm_r_lower_b", "skel_arm_r_lower_b"),
    "hand_b": ("skel_hand_l", "skel_hand_l"),
    "leg_upper_f": ("skel_leg_r_upper", "skel_leg_r_upper"), "leg_lower_f": ("skel_leg_r_lower_f", "skel_leg_r_lower_f"),
    "foot_f": ("skel_foot_r", "skel_foot_r"),
    "leg_upper_b": ("skel_leg_l_upper", "skel_leg_l_upper"), "leg_lower_b": ("skel_leg_l_lower_b", "skel_leg_l_lower_b"),
    "foot_b": ("skel_foot_l", "skel_foot_l"),
    "sword": ("sword skel_weapon_top", "skel_weapon_top"),
    "kingsword": ("sword skelking_sword", "skelking_sword"),
    "bow": ("bow skel_bow_handle", "skel_bow_handle"),
    "shield": ("shield skel/MCs/skel_shield", "skel_shield"),
    "crown": ("crown skelking_crown", "skelking_crown"),
}
SWORD = ((16, 64), (8, 52))
BOW = ((24, 76), (8, 38))
SHIELD = ((52, 60), (26, 30))
CROWN = ((40, 26), (20, 24))
PROPS = [
    ("sword", SWORD[0], SWORD[1], "hand_b", (0, 5), "blade", "mid"),
    ("kingsword", SWORD[0], SWORD[1], "hand_b", (0, 5), "blade", "mid"),
    ("crown", CROWN[0], CROWN[1], "head", (4, -46), None, "mid"),
    ("bow", BOW[0], BOW[1], "hand_f", (0, 5), "bowangle", "front"),
    ("shield", SHIELD[0], SHIELD[1], "hand_f", (2, 2), None, "front"),
]
JAW = ((40, 16), (8, 3), (-12, -14))

BODY = Humanoid(NAMES, K, PROPS, jaw=JAW)
rig = BODY.rig


def drawings():
    bone, dark = LOOK["bone"], LOOK["dark"]
    skull = ('<path d="M10 38 Q6 6 34 6 Q58 6 58 32 Q58 44 50 46 L20 46 Q12 46 10 38 Z" fill="%s" %s/>' % (bone, STROKE)
             + '<path d="M12 36 Q10 14 24 9 Q16 20 18 40 Z" %s/>' % SHADE
             + '<ellipse cx="38" cy="30" rx="6" ry="7" fill="%s"/><ellipse cx="51" cy="30" rx="5" ry="7" fill="%s"/>' % (INK, INK)
             + '<circle cx="39" cy="31" r="2" fill="#f2c94c"/><circle cx="51.5" cy="31" r="1.8" fill="#f2c94c"/>'
             + '<path d="M45 37 L43 42 L47 42 Z" fill="%s"/>' % INK
             + '<path d="M22 46 L50 46 M28 42 L28 46 M34 42 L34 46 M40 42 L40 46" stroke="%s" stroke-width="1.6"/>' % INK)
    jaw = ('<path d="M3 3 L36 3 Q38 12 30 14 L8 14 Q3 12 3 3 Z" fill="%s" %s/>' % (bone, STROKE)
           + '<path d="M12 3 L12 7 M18 3 L18 7 M24 3 L24 7 M30 3 L30 7" stroke="%s" stroke-width="1.6"/>' % INK)
    ribs = ('<path d="M16 2 L20 2 L20 34 L16 34 Z" fill="%s" %s/>' % (bone, STROKE)
            + "".join('<path d="M18 %d Q%d %d %d %d M18 %d Q%d %d %d %d" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
                      '<path d="M18 %d Q%d %d %d %d M18 %d Q%d %d %d %d" fill="none" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>'
                      % (y, 4, y, 6, y + 7, y, 32, y, 30, y + 7, INK, y, 4, y, 6, y + 7, y, 32, y, 30, y + 7, bone) for y in (8, 16, 24)))
    pelvis = '<path d="M6 2 L30 2 Q32 12 24 14 L18 10 L12 14 Q4 12 6 2 Z" fill="%s" %s/>' % (bone, STROKE)
    hand = '<path d="M3 3 L11 3 L12 10 L9 13 L5 13 L2 10 Z" fill="%s" %s/>' % (bone, STROKE)
    foot = '<path d="M3 2 L12 2 Q22 4 22 10 L3 10 Z" fill="%s" %s/>' % (bone, STROKE)
    out = {
        "head": skull, "jaw": jaw, "eyelids": lids(38, 30, 13, bone, r=5.5), "torso": ribs, "waist": pelvis,
        "sword": sword(LOOK["rust"]), "kingsword": sword(LOOK["gold"]), "bow": bow(), "shield": shield("skel_shield"),
        "crown": crown(),
    }
    for side, tone in (("f", bone), ("b", dark)):
        out.update({
            "arm_upper_" + side: bone_limb(12, 20, 3, 16, tone, 6), "arm_lower_" + side: bone_limb(11, 18, 2, 14, tone, 5.5),
            "hand_" + side: hand if side == "f" else hand.replace(bone, dark),
            "leg_upper_" + side: bone_limb(14, 22, 2, 18, tone, 7), "leg_lower_" + side: bone_limb(14, 20, 1, 16, tone, 7),
            "foot_" + side: foot if side == "f" else foot.replace(bone, dark),
        })
    return {NAMES[role][0]: markup for role, markup in out.items()}


def sword(metal):
    return ('<path d="M8 2 L12 8 L11 46 L5 46 L4 8 Z" fill="%s" %s/>' % (metal, STROKE)
            + '<path d="M6 10 L6.5 42" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.6"/>'
            + '<path d="M1 46 L15 46 L15 50 L1 50 Z" fill="#8c6a4a" %s/>' % STROKE
            + '<path d="M6 50 L10 50 L10 60 L6 60 Z" fill="#5a4a3f" %s/>' % STROKE)


def bow():
    return ('<path d="M10 3 Q26 38 10 73" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % INK
            + '<path d="M10 3 Q26 38 10 73" fill="none" stroke="#8c6a4a" stroke-width="3.5" stroke-linecap="round"/>'
            + '<path d="M10 3 L6 38 L10 73" fill="none" stroke="%s" stroke-width="1.2"/>' % PAPER
            + '<path d="M14 32 L19 32 L19 44 L14 44 Z" fill="#5a4a3f" %s/>' % STROKE)


SHIELD_SMALL = "M26 14 Q38 14 42 22 L42 34 Q40 44 26 48 Q12 44 10 34 L10 22 Q14 14 26 14 Z"
SHIELD_BIG = "M26 3 Q44 4 49 12 L49 32 Q46 50 26 57 Q6 50 3 32 L3 12 Q8 4 26 3 Z"


def shield(kind):
    """The buckler, the big shield (same canvas, filling it) and the big one battered."""
    if kind == "skel_shield":
        return ('<path d="%s" fill="#8c6a4a" %s/>' % (SHIELD_SMALL, STROKE)
                + '<circle cx="26" cy="31" r="5" fill="#9aa3ad" %s/>' % STROKE
                + '<path d="M14 24 Q18 17 26 16" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="2.5" stroke-linecap="round"/>')
    body = ('<path d="%s" fill="#5c6670" %s/>' % (SHIELD_BIG, STROKE)
            + '<path d="M26 9 Q40 10 43 15 L43 31 Q41 45 26 51 Q11 45 9 31 L9 15 Q12 10 26 9 Z" fill="#8c6a4a" stroke="%s" stroke-width="2"/>' % INK
            + '<path d="M26 12 L26 48 M12 26 L40 26" stroke="#9aa3ad" stroke-width="4"/>'
            + '<circle cx="26" cy="26" r="5" fill="#9aa3ad" %s/>' % STROKE
            + '<path d="M10 14 Q16 7 26 6" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="2.5" stroke-linecap="round"/>')
    if kind == "skel_shield_big":
        return body
    cracks = ('<path d="M34 6 L30 18 L36 24 L31 36" fill="none" stroke="%s" stroke-width="2.2" stroke-linejoin="round"/>' % INK
              + '<path d="M8 34 L16 36 L18 44" fill="none" stroke="%s" stroke-width="2.2"/>' % INK
              + '<path d="M44 8 L49 8 L49 18 Z" fill="#404040" fill-opacity="0"/>')
    chipped = '<path d="M49 12 L49 20 L43 16 Z" fill="%s" stroke="%s" stroke-width="1.5"/>' % (INK, INK)
    return body + cracks + chipped


def crown():
    return ('<path d="M3 23 L3 8 L11 14 L20 3 L29 14 L37 8 L37 23 Z" fill="#f2c94c" %s/>' % STROKE
            + '<circle cx="20" cy="17" r="3" fill="#c9493f" stroke="%s" stroke-width="1.5"/>' % INK
            + '<path d="M6 20 L34 20" stroke="#e98a3c" stroke-width="2"/>')


# ---- Actions --------------------------------------------------------------------------------

HOLDS = {
    "": dict(sb=0.1, eb=-1.5, blade=1.5, sf=-0.15, ef=-0.4),
    "bow": dict(sf=-1.45, ef=-0.05, wf=0.0, bowangle=1.5, sb=-1.2, eb=-0.4),
    "shield": dict(sf=-0.7, ef=-1.0, wf=0.5, sb=0.1, eb=-1.5, blade=1.5),
    "king": dict(sb=0.05, eb=-1.7, blade=1.6, sf=-0.3, ef=-0.5, head=-0.05),
}
SHOWN = {"": ("sword",), "bow": ("bow",), "shield": ("sword", "shield"), "king": ("kingsword", "crown")}


def stand(kind, t, extra=0.0):
    h = HOLDS[kind]
    p = dict(h, lean=0.04 * math.sin(t), head=h.get("head", 0.0) + 0.05 * math.sin(t + 0.7), jaw=0.06 * (1 - math.cos(t)),
             kf=0.14 + 0.05 * (1 - math.cos(t)), kb=0.08 + 0.05 * (1 - math.cos(t)), hf=-0.12 - 0.025 * (1 - math.cos(t)))
    p["sf"] = h["sf"] + 0.05 * math.sin(t)
    return p


def attack_keys(kind):
    ready = HOLDS[kind]
    if kind == "bow":
        return [(0.0, ready), (0.4, dict(sb=-1.45, eb=-1.9, lean=-0.1, head=-0.05)),
                (0.55, dict(sb=-1.45, eb=-1.95, lean=-0.12)), (0.6, dict(sb=-1.2, eb=-0.3, lean=0.05)), (1.0, ready)]
    if kind == "shield":
        return [(0.0, ready), (0.3, dict(sf=-0.3, ef=-1.3, x=-3.0, lean=-0.1)),
                (0.5, dict(sf=-1.5, ef=-0.3, x=8.0, lean=0.25, hf=-0.4, kf=0.3, hb=0.3, jaw=0.3)), (0.7, dict(sf=-1.2, ef=-0.6, x=4.0)), (1.0, ready)]
    return [(0.0, ready), (0.35, dict(sb=-3.1, eb=-0.6, blade=1.8, lean=-0.15, jaw=0.25)),
            (0.5, dict(sb=-1.2, eb=-0.2, blade=3.0, lean=0.25, x=7.0, hf=-0.4, kf=0.35, hb=0.35, jaw=0.4)),
            (0.7, dict(sb=-0.9, eb=-0.2, blade=3.0, lean=0.2)), (1.0, ready)]


def action_table():
    """(name, frames, pose of u, events) in frame order."""
    fin = BODY.finish
    table = []
    for kind, idle in (("", "idle"), ("bow", "idle_bow"), ("shield", "idle_shield_block"), ("king", "idle_king")):
        shown = SHOWN[kind]
        table.append((idle, 32, lambda u, kind=kind, shown=shown: fin(stand(kind, 2 * math.pi * u), shown), {}))
    for kind, name, count in (("", "basic_attack", 18), ("bow", "basic_attack_bow", 22), ("shield", "basic_attack_shield_block", 16),
                              ("king", "basic_attack_king", 18)):
        keys = attack_keys(kind)
        contact = 0.6 if kind == "bow" else 0.5
        table.append((name, count, lambda u, keys=keys, shown=SHOWN[kind]: fin(between_keys(keys, u), shown), {"contact": contact}))
    charge = [(0.0, HOLDS[""]), (0.2, dict(sb=-2.6, eb=-0.8, blade=1.9, lean=0.3, x=10.0, hf=-0.6, kf=0.6, hb=0.5)),
              (0.5, dict(sb=-1.0, eb=-0.2, blade=3.0, lean=0.35, x=26.0, hf=-0.6, kf=0.4, hb=0.5, jaw=0.4)),
              (0.75, dict(sb=-0.9, blade=3.0, lean=0.2, x=12.0)), (1.0, HOLDS[""])]
    table.insert(5, ("charge_attack", 20, lambda u: fin(between_keys(charge, u), SHOWN[""]), {"contact": 0.5}))
    summon = [(0.0, HOLDS["king"]), (0.35, dict(sb=-2.8, eb=-0.2, blade=3.0, sf=-2.6, ef=-0.2, lean=-0.15, head=-0.25, jaw=0.5, lift=3.0)),
              (0.65, dict(sb=-2.9, eb=-0.1, blade=3.1, sf=-2.7, ef=-0.1, lean=-0.18, head=-0.3, jaw=0.5, lift=4.0)), (1.0, HOLDS["king"])]
    table.append(("summon", 24, lambda u: fin(between_keys(summon, u), SHOWN["king"]), {"contact": 0.5}))
    for name, lean, head in (("hit", -0.25, -0.3), ("hit2", -0.15, 0.3), ("hit3", -0.35, -0.1)):
        keys = [(0.0, HOLDS[""]), (0.25, dict(lean=lean, head=head, x=-5.0, jaw=0.35, sf=0.4, sb=0.6)), (1.0, HOLDS[""])]
        table.append((name, 12, lambda u, keys=keys: fin(between_keys(keys, u), SHOWN[""]), {}))
    return table


def between_keys(keys, u):
    return keyed(keys)(u)
