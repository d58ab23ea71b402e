"""The orcs: one stocky green rig for the five kinds, told apart by what the action shows (the
club, the armour, the great axe, the spear, the witch's hat and staff). Feet on the origin, about
104 units tall, facing the knights."""
import math

from monster.beasts import INK, SHADE, STROKE, Humanoid, eyes, keyed, lids, limb, shade

K = 0.92
LOOK = dict(skin="#7fb069", vest="#8c6a4a", pants="#5a4a3f", boots="#5a4a3f", tusk="#f4efe6")

NAMES = {
    "head": ("head_upper", "head_upper"), "jaw": ("head_lower", "head_lower"), "eyelids": ("eyelids eye_lids", "eye_lids"),
    "torso": ("torso", "torso"), "waist": ("waist", "waist"),
    "arm_upper_f": ("arm_r_upper", "arm_r_upper"), "arm_lower_f": ("arm_r_lower", "arm_r_lower"),
    "hand_f": ("hand_r_(glove_open)", "hand_r_(glove_open)"),
    "arm_upper_b": ("arm_l_upper", "arm_l_upper"), "arm_lower_b": ("arm_l_lower", "arm_l_lower"),
    "hand_b": ("hand_l_(glove_fist)", "hand_l_(glove_fist)"),
    "leg_upper_f": ("leg_r_upper", "leg_r_upper"), "leg_lower_f": ("leg_r_lower", "leg_r_lower"), "foot_f": ("foot_r", "foot_r"),
    "leg_upper_b": ("leg_l_upper", "leg_l_upper"), "leg_lower_b": ("leg_l_lower", "leg_l_lower"), "foot_b": ("foot_l", "foot_l"),
    "club": ("weapon orc_club", "orc_club"),
    "axe": ("weapon axe_orc2_swing", "axe_orc2_swing"),
    "spear": ("weapon spear_full", "spear_full"),
    "staff": ("weapon witch_staff", "witch_staff"),
    "armour": ("armour orc_armour", "orc_armour"),
    "hat": ("hat witch_hat", "witch_hat"),
}
CLUB = ((22, 60), (11, 50))
AXE = ((48, 84), (14, 70))
SPEAR = ((16, 110), (8, 62))
STAFF = ((20, 96), (10, 60))
ARMOUR = ((40, 40), (20, 36))
HAT = ((60, 48), (28, 44))
PROPS = [
    ("club", CLUB[0], CLUB[1], "hand_b", (0, 5), "weapon", "mid"),
    ("axe", AXE[0], AXE[1], "hand_b", (0, 5), "weapon", "mid"),
    ("staff", STAFF[0], STAFF[1], "hand_b", (0, 5), "weapon", "mid"),
    ("armour", ARMOUR[0], ARMOUR[1], "torso", (0, 2), None, "mid"),
    ("hat", HAT[0], HAT[1], "head", (2, -34), None, "mid"),
    ("spear", SPEAR[0], SPEAR[1], "hand_f", (0, 5), "weapon_f", "front"),
]
JAW = ((44, 18), (8, 4), (-10, -12))
TORSO = ((44, 38), (22, 35))

BODY = Humanoid(NAMES, K, PROPS, jaw=JAW, torso=TORSO)
rig = BODY.rig


def drawings():
    look = LOOK
    skin = look["skin"]
    head = ('<path d="M12 44 Q4 30 10 16 Q18 4 34 5 Q54 6 58 24 Q60 38 52 44 Z" fill="%s" %s/>' % (skin, STROKE)
            + '<path d="M12 42 Q6 28 14 14 Q14 30 22 44 Z" %s/>' % SHADE
            + '<path d="M8 22 L0 14 L12 18 Z" fill="%s" %s/>' % (skin, STROKE)
            + eyes(38, 28, 12, r=4)
            + '<path d="M33 20 L44 23 M48 23 L57 20" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK
            + '<path d="M46 32 Q50 36 47 39" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK)
    jaw = ('<path d="M3 4 L40 4 Q42 14 32 16 L10 16 Q3 14 3 4 Z" fill="%s" %s/>' % (skin, STROKE)
           + '<path d="M14 5 L16 -4 L19 5 Z M32 5 L34 -4 L37 5 Z" fill="%s" %s/>' % (look["tusk"], STROKE))
    torso = ('<path d="M6 10 Q22 0 38 10 L40 36 L4 36 Z" fill="%s" %s/>' % (skin, STROKE)
             + '<path d="M8 14 L22 20 L36 14 L36 34 L8 34 Z" fill="%s" %s/>' % (look["vest"], STROKE)
             + '<path d="M8 14 L12 34 L8 34 Z" %s/>' % SHADE)
    waist = ('<path d="M5 1 L31 1 L33 14 L3 14 Z" fill="%s" %s/>' % (look["pants"], STROKE)
             + '<path d="M4 5 L32 5" stroke="#8c6a4a" stroke-width="3"/><rect x="15" y="2" width="6" height="6" fill="#f2c94c" stroke="%s" stroke-width="1.5"/>' % INK)
    fist = '<circle cx="7" cy="8" r="6" fill="%s" %s/>'
    foot = '<path d="M2 2 L14 2 Q23 3 23 11 L2 11 Z" fill="%s" %s/>'
    out = {"head": head, "jaw": jaw, "eyelids": lids(38, 28, 12, skin, r=4), "torso": torso, "waist": waist,
           "club": club(), "axe": axe(), "spear": spear(), "staff": staff(), "armour": armour(), "hat": hat()}
    for side, back in (("f", False), ("b", True)):
        tone = shade(look) if back else look
        out.update({
            "arm_upper_" + side: limb(12, 20, 3, 16, tone["skin"], 6), "arm_lower_" + side: limb(11, 18, 2, 14, tone["skin"], 5.5),
            "hand_" + side: fist % (tone["skin"], STROKE),
            "leg_upper_" + side: limb(14, 22, 2, 18, tone["pants"], 7), "leg_lower_" + side: limb(14, 20, 1, 16, tone["pants"], 7),
            "foot_" + side: foot % (tone["boots"], STROKE),
        })
    return {NAMES[role][0]: markup for role, markup in out.items()}


def club():
    return ('<path d="M8 48 L8 24 Q2 10 6 4 Q11 0 16 4 Q20 10 14 24 L14 48 Z" fill="#8c6a4a" %s/>' % STROKE
            + '<path d="M9 8 L9 20" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2.5" stroke-linecap="round"/>'
            + '<path d="M5 14 L2 12 M17 12 L20 10 M16 20 L19 20" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK
            + '<path d="M8 48 L14 48 L14 58 L8 58 Z" fill="#5a4a3f" %s/>' % STROKE)


def axe():
    return ('<path d="M11 8 L17 8 L17 82 L11 82 Z" fill="#8c6a4a" %s/>' % STROKE
            + '<path d="M17 6 Q42 2 46 22 Q40 34 17 30 Z" fill="#9aa3ad" %s/>' % STROKE
            + '<path d="M11 8 Q-2 12 2 22 Q6 26 11 26 Z" fill="#9aa3ad" %s/>' % STROKE
            + '<path d="M22 10 Q36 8 40 18" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2.5" stroke-linecap="round"/>'
            + '<path d="M17 28 Q36 32 44 22 L46 22 Q40 34 17 30 Z" %s/>' % SHADE)


def spear():
    return ('<path d="M6 24 L10 24 L10 108 L6 108 Z" fill="#8c6a4a" %s/>' % STROKE
            + '<path d="M8 2 L14 18 L10 26 L6 26 L2 18 Z" fill="#9aa3ad" %s/>' % STROKE
            + '<path d="M7 8 L6 18" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.6"/>'
            + '<path d="M5 30 L11 30 M5 34 L11 34" stroke="#c9493f" stroke-width="2.5"/>')


def staff():
    return ('<path d="M8 20 L12 20 L12 94 L8 94 Z" fill="#5a4a3f" %s/>' % STROKE
            + '<circle cx="10" cy="11" r="8" fill="#8b5fbf" %s/>' % STROKE
            + '<circle cx="7.5" cy="8.5" r="2.5" fill="#ffffff" fill-opacity="0.7"/>')


def armour():
    return ('<path d="M4 8 Q20 0 36 8 L36 34 L4 34 Z" fill="#9aa3ad" %s/>' % STROKE
            + '<path d="M4 20 L36 20" stroke="%s" stroke-width="2"/>' % INK
            + '<path d="M8 10 Q14 6 20 6" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2.5" stroke-linecap="round"/>'
            + '<path d="M28 8 L36 8 L36 34 L30 34 Z" %s/>' % SHADE
            + '<circle cx="10" cy="27" r="1.8" fill="%s"/><circle cx="30" cy="27" r="1.8" fill="%s"/>' % (INK, INK))


def hat():
    return ('<path d="M2 42 Q28 34 58 42 Q56 46 30 46 Q4 46 2 42 Z" fill="#2f5d8a" %s/>' % STROKE
            + '<path d="M12 40 Q18 20 30 4 Q36 20 46 40 Z" fill="#2f5d8a" %s/>' % STROKE
            + '<path d="M14 38 Q28 34 44 38" fill="none" stroke="#f2c94c" stroke-width="3"/>'
            + '<path d="M16 36 Q22 20 29 8" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2.5" stroke-linecap="round"/>')


# ---- Actions --------------------------------------------------------------------------------

HOLDS = {
    "orc": dict(sb=0.0, eb=-1.4, weapon=1.45, sf=-0.25, ef=-0.5),
    "axe": dict(sb=0.15, eb=-0.6, weapon=3.35, sf=-0.3, ef=-0.6, lean=0.05),
    "spear": dict(sf=-0.6, ef=-1.2, weapon_f=2.3, sb=0.2, eb=-0.4),
    "witch": dict(sb=-0.1, eb=-1.2, weapon=1.35, sf=-0.3, ef=-0.5),
}
SHOWN = {"orc": ("club",), "axe": ("axe",), "spear": ("spear",), "witch": ("staff", "hat"), "bare": ()}


def stand(kind, t):
    h = HOLDS[kind]
    p = dict(h, lean=h.get("lean", 0.0) + 0.04 * math.sin(t), head=0.05 * math.sin(t + 0.7), jaw=0.05 * (1 - math.cos(t)),
             kf=0.16 + 0.06 * (1 - math.cos(t)), kb=0.1 + 0.06 * (1 - math.cos(t)), hf=-0.14 - 0.03 * (1 - math.cos(t)))
    p["sf"] = h["sf"] + 0.05 * math.sin(t)
    return p


def swing(kind):
    ready = HOLDS[kind]
    return [(0.0, ready), (0.35, dict(sb=-3.1, eb=-0.6, weapon=1.7, lean=-0.15, jaw=0.3)),
            (0.5, dict(sb=-1.1, eb=-0.2, weapon=3.0, lean=0.25, x=7.0, hf=-0.4, kf=0.35, hb=0.35, jaw=0.4)),
            (0.7, dict(sb=-0.9, eb=-0.2, weapon=3.0, lean=0.2)), (1.0, ready)]


def action_table():
    fin = BODY.finish
    h = HOLDS
    table = []

    def add(name, count, keys_or_fn, shown, events=None):
        pose_of = keys_or_fn if callable(keys_or_fn) else keyed(keys_or_fn)
        table.append((name, count, lambda u: fin(pose_of(u), shown), events or {}))

    add("idle_orc", 32, lambda u: stand("orc", 2 * math.pi * u), SHOWN["orc"])
    add("basic_attack_orc", 18, swing("orc"), SHOWN["orc"], {"contact": 0.5})
    add("idle_axe_orc", 32, lambda u: stand("axe", 2 * math.pi * u), SHOWN["axe"])
    raised = dict(sb=-3.0, eb=-0.7, weapon=1.6, lean=-0.18, head=-0.1, kf=0.3, hf=-0.25)
    add("attack_cycle_axe_orc", 24, lambda u: dict(raised, sb=-3.0 + 0.08 * math.sin(2 * math.pi * u),
                                                   lean=-0.18 + 0.03 * math.sin(2 * math.pi * u)), SHOWN["axe"])
    add("attack_impact_axe_orc", 20, [(0.0, raised), (0.3, dict(sb=-0.9, eb=-0.1, weapon=3.05, lean=0.45, x=10.0, hf=-0.6, kf=0.6, hb=0.5, jaw=0.4)),
                                      (0.7, dict(sb=-0.9, eb=-0.1, weapon=3.05, lean=0.4, x=10.0)), (1.0, h["axe"])],
        SHOWN["axe"], {"contact": 0.3})
    add("idle_spear_orc", 32, lambda u: stand("spear", 2 * math.pi * u), SHOWN["spear"])
    throw = [(0.0, h["spear"]), (0.4, dict(sf=-3.0, ef=-1.3, weapon_f=3.6, lean=-0.2, x=-3.0)),
             (0.55, dict(sf=-1.8, ef=-0.2, weapon_f=3.4, lean=0.25, x=6.0, hf=-0.4, kf=0.35, hb=0.35, jaw=0.3)),
             (0.75, dict(sf=-1.2, ef=-0.3, lean=0.15)), (1.0, dict(h["spear"]))]
    # The spear leaves the hand at the throw: shown until then.
    add("basic_attack_spear_orc", 22, lambda u: dict(keyed(throw)(u), **({} if u <= 0.55 else {"hide_spear": True})), SHOWN["spear"],
        {"contact": 0.55})
    add("idle_witch_orc", 32, lambda u: stand("witch", 2 * math.pi * u), SHOWN["witch"])
    cast = [(0.0, h["witch"]), (0.35, dict(sb=-2.9, eb=-0.3, weapon=2.9, sf=-2.4, ef=-0.4, lean=-0.15, head=-0.2, jaw=0.4, lift=3.0)),
            (0.65, dict(sb=-3.0, eb=-0.2, weapon=3.0, sf=-2.6, ef=-0.3, lean=-0.18, head=-0.25, jaw=0.45, lift=4.0)), (1.0, h["witch"])]
    add("cast_witch_orc", 24, cast, SHOWN["witch"], {"contact": 0.5})
    add("basic_attack_witch_orc", 18, swing("witch"), SHOWN["witch"], {"contact": 0.5})
    return [(name, count, _hide_thrown(fn), events) for name, count, fn, events in table]


def _hide_thrown(pose_of):
    def pose(u):
        p = pose_of(u)
        if p.pop("hide_spear", False):
            p["show_spear"] = 0.0
        return p
    return pose
