"""The bat guy: a caped bat keeper on the humanoid rig, a hood with bat ears, a whistle of a finger
and an angry face for the angry actions. Feet on the origin, about 120 units tall (drawn at 1)."""
import math

from monster.beasts import INK, SHADE, STROKE, Humanoid, eyes, keyed, lids, limb, shade

K = 1.0
LOOK = dict(skin="#f4d6b8", cape="#8b5fbf", suit="#2a1f33", trim="#f2c94c", boots="#5a4a3f")

NAMES = {
    "head": ("batguy_head_upper1", "batguy_head_upper1"), "eyelids": ("eyelids batguy_eye_lids1", "batguy_eye_lids1"),
    "angry": ("angry batguy_brow_l", "batguy_brow_l"),
    "torso": ("batguy_torso_upper", "batguy_torso_upper"), "waist": ("batguy_torso_lower", "batguy_torso_lower"),
    "arm_upper_f": ("batguy_arm1_r_upper", "batguy_arm1_r_upper"), "arm_lower_f": ("batguy_arm1_r_lower", "batguy_arm1_r_lower"),
    "hand_f": ("batguy_hand1_r", "batguy_hand1_r"),
    "arm_upper_b": ("batguy_arm1_l_upper", "batguy_arm1_l_upper"), "arm_lower_b": ("batguy_arm1_l_lower", "batguy_arm1_l_lower"),
    "hand_b": ("batguy_hand1_l", "batguy_hand1_l"),
    "leg_upper_f": ("batguy_leg1_r_upper", "batguy_leg1_r_upper"), "leg_lower_f": ("batguy_leg1_r_lower", "batguy_leg1_r_lower"),
    "foot_f": ("batguy_foot_r", "batguy_foot_r"),
    "leg_upper_b": ("batguy_leg1_l_upper", "batguy_leg1_l_upper"), "leg_lower_b": ("batguy_leg1_l_lower", "batguy_leg1_l_lower"),
    "foot_b": ("batguy_foot_l", "batguy_foot_l"),
    "cape": ("batguy_cape", "batguy_cape"),
}
CAPE = ((60, 64), (30, 5))
PROPS = [
    ("cape", CAPE[0], CAPE[1], "torso", (-6, -30), "cape", "back"),
    ("angry", (64, 64), (30, 58), "head", (0, 0), None, "mid"),
]

BODY = Humanoid(NAMES, K, PROPS)
rig = BODY.rig


def drawings():
    look = LOOK
    hood = ('<path d="M8 50 Q2 20 16 10 L12 -2 L24 8 Q32 4 40 8 L52 -2 L48 12 Q62 24 56 50 Z" fill="%s" %s/>' % (look["suit"], STROKE)
            + '<path d="M18 48 Q16 24 34 20 Q50 22 50 48 Z" fill="%s" %s/>' % (look["skin"], STROKE)
            + '<path d="M12 46 Q8 26 16 14 Q16 34 20 48 Z" fill="#ffffff" fill-opacity="0.12"/>'
            + eyes(30, 34, 11, r=3.8)
            + '<path d="M32 44 Q36 46 41 43" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK)
    angry = ('<path d="M24 27 L35 31 M38 31 L48 26" stroke="%s" stroke-width="3.2" stroke-linecap="round"/>' % INK
             + '<path d="M31 45 Q36 41 42 45" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>' % INK)
    torso = ('<path d="M6 8 Q18 1 30 8 L31 34 L5 34 Z" fill="%s" %s/>' % (look["suit"], STROKE)
             + '<path d="M12 14 Q18 10 24 14 Q22 20 18 22 Q14 20 12 14 Z" fill="%s"/>' % look["trim"]
             + '<path d="M11 6 Q18 11 25 6" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % look["cape"])
    waist = ('<path d="M5 1 L31 1 L33 14 L3 14 Z" fill="%s" %s/>' % (look["suit"], STROKE)
             + '<path d="M4 5 L32 5" stroke="%s" stroke-width="2.5"/>' % look["trim"])
    cape = ('<g transform="scale(1 0.76)"><path d="M20 4 L40 4 Q56 40 58 80 L46 74 L38 82 L30 74 L22 82 L14 74 L2 80 Q6 40 20 4 Z" fill="%s" %s/>' % (look["cape"], STROKE)
            + '<path d="M20 8 Q10 40 8 76 L2 80 Q6 40 20 4 Z" %s/></g>' % SHADE)
    out = {"head": hood, "angry": angry, "eyelids": lids(30, 34, 11, look["skin"], r=3.8), "torso": torso, "waist": waist, "cape": cape}
    for side, back in (("f", False), ("b", True)):
        tone = shade(look) if back else look
        out.update({
            "arm_upper_" + side: limb(12, 20, 3, 16, tone["suit"], 6), "arm_lower_" + side: limb(11, 18, 2, 14, tone["suit"], 5.5),
            "hand_" + side: '<circle cx="7" cy="8" r="5" fill="%s" %s/>' % (tone["skin"], STROKE),
            "leg_upper_" + side: limb(14, 22, 2, 18, tone["suit"], 7), "leg_lower_" + side: limb(14, 20, 1, 16, tone["suit"], 7),
            "foot_" + side: '<path d="M2 2 L14 2 Q22 3 22 10 L2 10 Z" fill="%s" %s/>' % (tone["boots"], STROKE),
        })
    return {NAMES[role][0]: markup for role, markup in out.items()}


HOLD = dict(sf=-0.3, ef=-0.6, sb=0.2, eb=-0.5, cape=0.05)


def stand(t, angry=False):
    p = dict(HOLD, lean=0.04 * math.sin(t), head=0.05 * math.sin(t + 0.7), cape=0.06 + 0.04 * math.sin(t),
             kf=0.14 + 0.05 * (1 - math.cos(t)), kb=0.08 + 0.05 * (1 - math.cos(t)), hf=-0.12 - 0.025 * (1 - math.cos(t)))
    if angry:
        p.update(lean=0.12 + 0.03 * math.sin(2 * t), sf=-0.9, ef=-1.6, sb=-0.6, eb=-1.5, head=0.08 + 0.06 * math.sin(2 * t))
    return p


def action_table():
    fin = BODY.finish
    calm, mad = ("cape",), ("cape", "angry")
    send = [(0.0, HOLD), (0.35, dict(sf=-2.8, ef=-0.4, lean=-0.12, cape=0.2)),
            (0.5, dict(sf=-1.4, ef=-0.1, lean=0.2, x=5.0, hf=-0.35, kf=0.3, hb=0.3, cape=-0.1)), (1.0, HOLD)]
    fast = [(0.0, stand(0.0, True)), (0.3, dict(sf=-2.9, ef=-0.3, sb=-2.6, eb=-0.3, lean=-0.1)),
            (0.45, dict(sf=-1.2, ef=-0.1, sb=-1.3, eb=-0.1, lean=0.3, x=8.0, hf=-0.4, kf=0.35, hb=0.35)), (1.0, stand(0.0, True))]
    stomp = [(0.0, HOLD), (0.2, dict(lift=8.0, sf=-2.4, sb=-2.4, ef=-0.2, eb=-0.2, lean=-0.1)),
             (0.4, dict(lift=0.0, sf=-0.9, ef=-1.6, sb=-0.6, eb=-1.5, lean=0.18, head=0.15)),
             (0.6, dict(lift=6.0, lean=0.1)), (0.8, dict(lift=0.0)), (1.0, stand(0.0, True))]
    return [
        ("idle", 32, lambda u: fin(stand(2 * math.pi * u), calm), {}),
        ("basic_attack", 18, lambda u: fin(keyed(send)(u), calm), {"contact": 0.5}),
        ("fast_attack", 14, lambda u: fin(keyed(fast)(u), mad), {"contact": 0.45}),
        ("angry", 24, lambda u: fin(keyed(stomp)(u), mad), {}),
        ("angry_idle", 24, lambda u: fin(stand(2 * math.pi * u, True), mad), {}),
    ]
