"""The monsters that are not built on the humanoid rig: the turtle, the punching bag, the bat, the
oozes and their poison cloud, the swalligator and the star boss. Each is a small left-facing rig
(laid out facing right, see beasts) with its drawings and its action table; feet (or the ground
under a flyer) on the origin."""
import math

from monster.beasts import INK, SHADE, STROKE, Bone, LeftRig, eyes, keyed, lids, mix, num, shade


def smooth(u):
    u = min(max(u, 0.0), 1.0)
    return u * u * (3 - 2 * u)


def wave(u, cycles=1.0, phase=0.0):
    return math.sin(2 * math.pi * cycles * u + phase)


def by_layer(rig, out):
    """Drawings by role -> by layer, the role being the part's image name."""
    return {p.layer: out[p.image] for p in rig.parts if p.image in out}


# ---- Turtle ---------------------------------------------------------------------------------
# Standing on two stubby legs under a high shell; it pulls head and limbs in to hide.

class Turtle:
    LOOK = dict(skin="#7fb069", shell="#3f7f4f", rim="#f2c94c", belly="#f4efe6")
    rig = LeftRig([
        Bone("arm_l_upper", "arm_l_upper", (16, 28), (8, 5), parent="shell", at=(22, -40), joint="arm_b", scale="out"),
        Bone("leg_l_lower", "leg_l_lower", (18, 24), (9, 3), parent="shell", at=(-18, -4), joint="leg_b", scale="out"),
        Bone("shell", "shell", (100, 76), (50, 64), at=(0, -18), joint="lean"),
        Bone("head", "head", (48, 42), (8, 30), parent="shell", at=(38, -44), joint="head", scale="out"),
        Bone("eyelids turtle_eyelids", "turtle_eyelids", (48, 42), (8, 30), parent="head", scale="out"),
        Bone("leg_r_lower", "leg_r_lower", (18, 24), (9, 3), parent="shell", at=(14, -4), joint="leg_f", scale="out"),
        Bone("arm_r_upper", "arm_r_upper", (16, 28), (8, 5), parent="shell", at=(34, -36), joint="arm_f", scale="out"),
    ])

    @classmethod
    def drawings(cls):
        L, D = cls.LOOK, shade(cls.LOOK)
        shell = ('<path d="M4 62 Q4 8 50 6 Q96 8 96 62 Z" fill="%s" %s/>' % (L["shell"], STROKE)
                 + '<path d="M26 60 L30 30 L50 18 L70 30 L74 60 M30 30 L10 40 M70 30 L90 40 M50 18 L50 8" fill="none" stroke="%s" stroke-width="2.2"/>' % INK
                 + '<path d="M12 50 Q14 20 40 12" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="4" stroke-linecap="round"/>'
                 + '<path d="M2 60 L98 60 Q98 72 86 72 L14 72 Q2 72 2 60 Z" fill="%s" %s/>' % (L["rim"], STROKE)
                 + '<path d="M70 14 Q94 24 96 60 L84 60 Q82 30 66 18 Z" %s/>' % SHADE)
        head = ('<path d="M2 36 Q0 14 20 8 Q42 4 46 22 Q46 36 30 38 Z" fill="%s" %s/>' % (L["skin"], STROKE)
                + eyes(26, 20, 10, r=3.6)
                + '<path d="M30 30 Q38 33 44 28" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK)
        limb = lambda look: ('<path d="M3 4 Q3 1 8 1 Q13 1 13 4 L14 20 Q14 26 8 26 Q2 26 2 20 Z" fill="%s" %s/>' % (look["skin"], STROKE))
        leg = lambda look: ('<path d="M3 2 L15 2 L16 18 Q16 23 9 23 L3 23 Q1 23 2 18 Z" fill="%s" %s/>' % (look["skin"], STROKE)
                            + '<path d="M4 21 L16 21" stroke="%s" stroke-width="1.6"/>' % INK)
        return by_layer(cls.rig, {"shell": shell, "head": head, "turtle_eyelids": lids(26, 20, 10, L["skin"], r=3.6),
                                  "arm_l_upper": limb(D), "arm_r_upper": limb(L), "leg_l_lower": leg(D), "leg_r_lower": leg(L)})

    REST = dict(lean=0.0, head=0.0, arm_b=-0.3, arm_f=-0.5, leg_b=0.0, leg_f=0.0, out=1.0, y=0.0, x=0.0)

    @classmethod
    def pose(cls, **over):
        p = dict(cls.REST, **over)
        # Hidden, the shell settles onto the ground.
        p["y"] = p.get("y", 0.0) + 14 * (1 - p["out"])
        return p

    @classmethod
    def action_table(cls):
        P = cls.pose
        idle = lambda u: P(lean=0.03 * wave(u), head=0.06 * wave(u, 1, 0.8), arm_f=-0.5 + 0.08 * wave(u), y=-1.0 * (1 - math.cos(2 * math.pi * u)))
        bite = [(0.0, dict(cls.REST)), (0.35, dict(head=-0.3, lean=-0.12, x=-4.0, arm_f=-0.2)),
                (0.5, dict(head=0.25, lean=0.25, x=12.0, arm_f=-1.4, leg_b=0.3)), (0.7, dict(head=0.1, lean=0.1, x=6.0)), (1.0, dict(cls.REST))]
        return [
            ("idle", 32, idle, {}),
            ("basic_attack", 18, lambda u: P(**keyed(bite)(u)), {"contact": 0.5}),
            ("hide_down", 10, lambda u: P(out=1 - smooth(u), lean=0.1 * math.sin(math.pi * u)), {}),
            ("hide_idle", 24, lambda u: P(out=0.0, lean=0.02 * wave(u)), {}),
            ("hide_up", 10, lambda u: P(out=smooth(u), lean=-0.1 * math.sin(math.pi * u)), {}),
        ]


# ---- Punching bag ---------------------------------------------------------------------------
# A weighted bag on a round base that rocks back and swings into its attacker.

class PunchingBag:
    rig = LeftRig([
        Bone("punching_bag_base", "punching_bag_base", (72, 22), (36, 18), at=(0, -4)),
        Bone("punching_bag", "punching_bag", (58, 100), (29, 96), at=(0, -12), joint="lean"),
    ])

    @classmethod
    def drawings(cls):
        base = ('<ellipse cx="36" cy="12" rx="33" ry="9" fill="#5c6670" %s/>' % STROKE
                + '<path d="M6 12 Q36 22 66 12" fill="none" stroke="%s" stroke-width="2"/>' % INK)
        bag = ('<path d="M12 16 Q12 4 29 4 Q46 4 46 16 L52 82 Q52 98 29 98 Q6 98 6 82 Z" fill="#c9493f" %s/>' % STROKE
               + '<path d="M6 40 L52 40 M7 60 L51 60" stroke="%s" stroke-width="2.2"/>' % INK
               + '<circle cx="29" cy="68" r="12" fill="#f4efe6" %s/><circle cx="29" cy="68" r="5" fill="#c9493f" stroke="%s" stroke-width="2"/>' % (STROKE, INK)
               + '<path d="M14 18 Q18 8 28 7" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="3" stroke-linecap="round"/>'
               + '<path d="M40 10 Q48 40 50 90 L42 94 Q42 40 36 8 Z" %s/>' % SHADE
               + eyes(22, 26, 13, r=3.4))
        return by_layer(cls.rig, {"punching_bag_base": base, "punching_bag": bag})

    @classmethod
    def action_table(cls):
        hit = [(0.0, dict(lean=0.0)), (0.35, dict(lean=-0.4)), (0.5, dict(lean=0.55)), (0.7, dict(lean=-0.15)), (0.85, dict(lean=0.06)), (1.0, dict(lean=0.0))]
        return [("idle", 32, lambda u: dict(lean=0.05 * wave(u)), {}),
                ("basic_attack", 20, keyed(hit), {"contact": 0.5})]


# ---- Bat ------------------------------------------------------------------------------------
# A round bat flying about 40 above its locator; its outline layer is the fire and ice bats' glow.

class Bat:
    BODY = (44, 40)
    rig = LeftRig([
        Bone("bat_wing1_r", "bat_wing1_r", (48, 34), (44, 20), parent="bat_body", at=(-12, -20), joint="wing_b", scale="wing_s", k=1.3),
        Bone("bat_body", "bat_body", BODY, (22, 38), at=(0, -6), joint="tilt", k=1.3),
        Bone("eyelids bat_eye_lids", "bat_eye_lids", BODY, (22, 38), parent="bat_body", k=1.3),
        Bone("bat_wing1_l", "bat_wing1_l", (48, 34), (4, 20), parent="bat_body", at=(10, -20), joint="wing_f", scale="wing_s", k=1.3),
        Bone("bat old/bat_outline", "bat_outline", BODY, (22, 38), parent="bat_body", k=1.3),
    ])
    BODY_PATH = "M6 22 Q4 6 12 4 L14 12 Q22 8 30 12 L32 4 Q40 6 38 22 Q38 36 22 37 Q6 36 6 22 Z"

    @classmethod
    def drawings(cls):
        body = ('<path d="%s" fill="#5a4a3f" %s/>' % (cls.BODY_PATH, STROKE)
                + '<path d="M10 28 Q8 16 14 12 Q12 22 16 32 Z" fill="#ffffff" fill-opacity="0.18"/>'
                + eyes(22, 20, 9, r=3.4)
                + '<path d="M24 29 L26 33 L28 29 Z" fill="#f4efe6" stroke="%s" stroke-width="1.2"/>' % INK)
        wing = lambda fill: ('<path d="M2 20 Q10 2 30 4 Q40 6 46 2 Q44 14 38 16 Q34 24 26 22 Q20 32 12 28 Q8 32 2 20 Z" fill="%s" %s/>' % (fill, STROKE)
                             + '<path d="M4 20 L30 6 M8 22 L36 14 M10 26 L24 20" fill="none" stroke="%s" stroke-width="1.4"/>' % INK)
        outline = '<path d="%s" fill="none" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>' % cls.BODY_PATH
        return by_layer(cls.rig, {"bat_body": body, "bat_eye_lids": lids(22, 20, 9, "#5a4a3f", r=3.4),
                                  "bat_wing1_l": wing("#8b5fbf"),
                                  "bat_wing1_r": '<g transform="translate(48 0) scale(-1 1)">%s</g>' % wing(mix("#8b5fbf", INK, 0.28)),
                                  "bat_outline": outline})

    @classmethod
    def flap(cls, u, cycles, depth, bob):
        w = wave(u, cycles)
        return dict(wing_f=-0.9 * depth * w - 0.2, wing_b=0.9 * depth * w + 0.3, wing_s=(1.0, 1.0 - 0.25 * depth * (1 + w) / 2),
                    tilt=0.05 * w, y=-bob * wave(u, cycles, 0.6) - 18)

    @classmethod
    def action_table(cls):
        return [("idle", 24, lambda u: cls.flap(u, 2, 0.6, 3.0), {}),
                ("flap", 12, lambda u: cls.flap(u, 2, 1.0, 5.0), {})]


# ---- Oozes ----------------------------------------------------------------------------------
# One blob at five sizes: the oozling (level 0) to the whole ooze (level 4); attacks stretch it
# forward, a morph swells it from the size below, the puddle is what is left after a split.

class Ooze:
    SIZE = (120, 96)
    LEVELS = {0: 0.42, 1: 0.55, 2: 0.7, 3: 0.85, 4: 1.0}

    def __init__(self, prefix, colour):
        self.prefix, self.colour = prefix, colour
        self.rig = LeftRig([
            Bone("%s-layer0-1" % prefix, "%s-layer0-1" % prefix, self.SIZE, (60, 94), at=(0, 0), joint="lean", scale="blob"),
            Bone("%s-eye-f-ball" % prefix, "%s-eye-f-ball" % prefix, (40, 22), (20, 11), parent="%s-layer0-1" % prefix, at=(16, -56), scale="eyes"),
            Bone("eyelids %s-eye-lids" % prefix, "%s-eye-lids" % prefix, (40, 22), (20, 11), parent="%s-layer0-1" % prefix, at=(16, -56), scale="eyes"),
        ])

    def drawings(self):
        c = self.colour
        body = ('<path d="M6 90 Q2 60 18 34 Q34 6 62 6 Q92 8 106 36 Q118 62 114 90 Q60 98 6 90 Z" fill="%s" fill-opacity="0.92" %s/>' % (c, STROKE)
                + '<path d="M20 40 Q32 16 54 12" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>'
                + '<circle cx="26" cy="56" r="4" fill="#ffffff" fill-opacity="0.5"/>'
                + '<path d="M96 40 Q112 64 110 88 L92 90 Q100 64 88 40 Z" %s/>' % SHADE
                + '<path d="M62 74 Q76 82 90 72" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % INK)
        eye_pair = eyes(12, 12, 16, r=5, look=2.0)
        return by_layer(self.rig, {"%s-layer0-1" % self.prefix: body, "%s-eye-f-ball" % self.prefix: eye_pair,
                                   "%s-eye-lids" % self.prefix: lids(12, 12, 16, c, r=5)})

    def blob(self, level, sx=1.0, sy=1.0, lean=0.0, x=0.0, y=0.0):
        s = self.LEVELS[level]
        return dict(blob=(s * sx, s * sy), eyes=(s, s) if sy > 0.3 else (0.0, 0.0), lean=lean, x=x, y=y)

    def action_table(self):
        B = self.blob
        table = [
            ("lvl0_idle", 24, lambda u: B(0, 1 + 0.06 * wave(u), 1 - 0.06 * wave(u)), {}),
            ("lvl0_jump", 16, lambda u: B(0, 1 - 0.2 * math.sin(math.pi * u), 1 + 0.25 * math.sin(math.pi * u), y=-40 * math.sin(math.pi * u)), {}),
        ]
        for level in (1, 2, 3, 4):
            table.append(("lvl%d_idle" % level, 32, lambda u, l=level: B(l, 1 + 0.05 * wave(u), 1 - 0.05 * wave(u), lean=0.02 * wave(u, 1, 0.5)), {}))
        for level in (1, 2, 3, 4):
            lunge = [(0.0, dict(sx=1.0, sy=1.0, lean=0.0, x=0.0)), (0.3, dict(sx=1.15, sy=0.8, lean=-0.1, x=-4.0)),
                     (0.5, dict(sx=1.25, sy=0.9, lean=0.3, x=16.0)), (0.75, dict(sx=0.95, sy=1.08, lean=0.05, x=4.0)),
                     (1.0, dict(sx=1.0, sy=1.0, lean=0.0, x=0.0))]
            table.append(("lvl%d_attack" % level, 18, lambda u, l=level, k=lunge: B(l, **keyed(k)(u)), {"contact": 0.5}))
        for level in (1, 2, 3, 4):
            below, here = self.LEVELS[level - 1], self.LEVELS[level]

            def morph(u, l=level, below=below, here=here):
                grow = (below + (here - below) * smooth(u)) / here
                squash = 0.1 * math.sin(3 * math.pi * u) * (1 - u)
                return B(l, grow * (1 + squash), grow * (1 - squash))
            table.append(("lvl%d_morph" % level, 16, morph, {}))
        table.append(("puddle", 24, lambda u: B(4, 1.25 + 0.03 * wave(u), 0.22), {}))
        return table


class Cloud:
    """The poison cloud: five puffs swelling and fading over one play, poisoning at its height."""
    rig = LeftRig([Bone("cloud%03d" % (i + 1), "cloud%03d" % (i + 1), (64, 64), (32, 32), at=(dx, -30 + dy), scale="puff%d" % i)
                   for i, (dx, dy) in enumerate(((-40, 6), (40, 6), (-18, -14), (20, -18), (0, 4)))])

    @classmethod
    def drawings(cls):
        out = {}
        for i in range(5):
            tone = mix("#7fb069", "#8b5fbf", 0.2 * i)
            out["cloud%03d" % (i + 1)] = ('<circle cx="32" cy="32" r="28" fill="%s" fill-opacity="0.75" stroke="%s" stroke-opacity="0.6" stroke-width="3"/>' % (tone, INK)
                                          + '<circle cx="22" cy="22" r="8" fill="#ffffff" fill-opacity="0.35"/>')
        return by_layer(cls.rig, out)

    @classmethod
    def action_table(cls):
        def pose(u):
            p = {}
            for i in range(5):
                t = min(max((u - 0.06 * i) / 0.7, 0.0), 1.0)
                s = 1.3 * smooth(t) * (1 - smooth((u - 0.75) / 0.25))
                p["puff%d" % i] = s
            return p
        return [("idle", 36, pose, {"contact": 0.45})]


# ---- Swalligator ----------------------------------------------------------------------------
# A fat swamp gator on its hind legs; a swallowed knight swells its belly (the fat torso).

class Swalligator:
    LOOK = dict(skin="#3f7f4f", belly="#f2c94c", mouth="#c9493f")
    rig = LeftRig([
        Bone("swalligator-tail01", "swalligator-tail01", (70, 30), (6, 10), parent="swalligator-torso", at=(-30, -14), joint="tail"),
        Bone("swalligator-leg-b-top", "swalligator-leg-b-top", (24, 36), (12, 4), parent="swalligator-torso", at=(-12, -8), joint="hb"),
        Bone("swalligator-arm-f-top", "swalligator-arm-f-top", (16, 30), (8, 4), parent="swalligator-torso", at=(6, -58), joint="ab"),
        Bone("swalligator-torso", "swalligator-torso", (80, 84), (40, 78), at=(-20, -30), joint="lean"),
        Bone("swalligator-head-bottom-b", "swalligator-head-bottom-b", (76, 22), (8, 6), parent="swalligator-torso", at=(4, -62), joint="jaw"),
        Bone("swalligator-head-top-f", "swalligator-head-top-f", (90, 44), (12, 36), parent="swalligator-torso", at=(2, -64), joint="head"),
        Bone("eyelids swalligator-eye-lid", "swalligator-eye-lid", (90, 44), (12, 36), parent="swalligator-head-top-f"),
        Bone("swalligator-leg-f-top", "swalligator-leg-f-top", (24, 36), (12, 4), parent="swalligator-torso", at=(12, -8), joint="hf"),
        Bone("swalligator-arm-f-bottom", "swalligator-arm-f-bottom", (16, 30), (8, 4), parent="swalligator-torso", at=(20, -54), joint="af"),
    ])

    @classmethod
    def torso(cls, fat):
        L = cls.LOOK
        w = 36 if fat else 28
        return ('<path d="M%s 78 Q%s 30 40 6 Q%s 30 %s 78 Z" fill="%s" %s/>' % (num(40 - w - 6), num(40 - w - 8), num(40 + w + 8), num(40 + w + 6), L["skin"], STROKE)
                + '<ellipse cx="%s" cy="52" rx="%s" ry="%s" fill="%s" %s/>' % (num(44 + (4 if fat else 0)), num(w - 6 if fat else w - 12), num(26 if fat else 22), L["belly"], STROKE)
                + '<path d="M%s 44 L%s 44 M%s 54 L%s 54 M%s 64 L%s 64" stroke="%s" stroke-width="1.6" stroke-opacity="0.6"/>' % (
                    num(30), num(58), num(28), num(60 + (6 if fat else 0)), num(32), num(58), INK)
                + '<path d="M14 70 Q16 30 36 12" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="4" stroke-linecap="round"/>')

    @classmethod
    def drawings(cls):
        L, D = cls.LOOK, shade(cls.LOOK)
        tail = ('<path d="M66 10 Q40 2 4 4 Q0 10 4 16 Q40 22 66 18 Z" fill="%s" %s/>' % (D["skin"], STROKE)
                + '<path d="M14 4 L18 0 L22 4 M30 3 L34 -1 L38 3 M46 4 L50 0 L54 5" fill="%s" stroke="%s" stroke-width="1.6"/>' % (D["skin"], INK))
        upper = ('<path d="M4 30 Q2 8 20 4 Q50 2 74 12 Q88 18 88 28 Q60 34 30 36 L8 36 Z" fill="%s" %s/>' % (L["skin"], STROKE)
                 + eyes(30, 10, 12, white="#f2c94c", r=4.5)
                 + '<path d="M74 14 L78 12 M64 10 L66 8" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK
                 + ''.join('<path d="M%d 31 L%d 37 L%d 31 Z" fill="#ffffff" stroke="%s" stroke-width="1.2"/>' % (x, x + 3, x + 6, INK) for x in range(34, 82, 10)))
        lower = ('<path d="M4 4 L72 4 Q74 16 60 18 L10 18 Q4 16 4 4 Z" fill="%s" %s/>' % (L["skin"], STROKE)
                 + '<path d="M8 6 L68 6 Q66 12 56 12 L12 12 Z" fill="%s"/>' % L["mouth"])
        leg = lambda look: ('<path d="M4 4 Q4 0 12 0 Q20 0 20 4 L22 28 Q22 34 12 34 Q2 34 2 28 Z" fill="%s" %s/>' % (look["skin"], STROKE)
                            + '<path d="M2 32 L22 32 L24 35 L0 35 Z" fill="%s" %s/>' % (look["skin"], STROKE))
        arm = lambda look: ('<path d="M4 4 Q8 0 12 4 L13 22 Q14 28 8 28 Q2 28 3 22 Z" fill="%s" %s/>' % (look["skin"], STROKE))
        return by_layer(cls.rig, {
            "swalligator-tail01": tail, "swalligator-torso": cls.torso(False), "swalligator-head-top-f": upper,
            "swalligator-eye-lid": lids(30, 10, 12, L["skin"], r=4.5), "swalligator-head-bottom-b": lower,
            "swalligator-leg-b-top": leg(D), "swalligator-leg-f-top": leg(L), "swalligator-arm-f-top": arm(D), "swalligator-arm-f-bottom": arm(L)})

    REST = dict(lean=0.0, head=0.0, jaw=0.15, tail=0.1, hb=0.1, hf=-0.1, ab=-0.4, af=-0.6, x=0.0, y=0.0)

    @classmethod
    def action_table(cls):
        R = cls.REST
        idle = lambda u: dict(R, lean=0.03 * wave(u), head=0.05 * wave(u, 1, 0.6), jaw=0.15 + 0.05 * wave(u, 1, 0.3), tail=0.1 + 0.08 * wave(u, 1, 1.2))
        walk = lambda u: dict(R, hf=-0.1 + 0.4 * wave(u), hb=0.1 - 0.4 * wave(u), y=-3 * abs(wave(u)), lean=0.04 * wave(u, 2),
                              tail=0.1 + 0.15 * wave(u), af=-0.6 + 0.3 * wave(u), ab=-0.4 - 0.3 * wave(u))
        bite = [(0.0, R), (0.35, dict(head=-0.35, jaw=0.7, lean=-0.1, x=-4.0)), (0.5, dict(head=0.1, jaw=0.0, lean=0.22, x=6.0)),
                (0.7, dict(head=0.0, jaw=0.1, lean=0.1, x=6.0)), (1.0, R)]
        gulp = [(0.0, R), (0.3, dict(head=-0.6, jaw=1.1, lean=-0.15, x=-6.0)), (0.5, dict(head=0.15, jaw=0.9, lean=0.3, x=16.0)),
                (0.6, dict(head=0.0, jaw=0.0, lean=0.25, x=14.0)), (0.8, dict(head=-0.2, lean=-0.05, x=6.0)), (1.0, R)]
        death = [(0.0, R), (0.3, dict(lean=-0.4, head=-0.4, jaw=0.6, x=-6.0)), (0.7, dict(lean=-1.3, head=-0.3, jaw=0.8, x=-30.0, y=14.0, hf=-1.0, hb=-0.8)),
                 (1.0, dict(lean=-1.45, head=-0.2, jaw=0.7, x=-34.0, y=20.0, hf=-1.2, hb=-1.0, tail=0.5))]
        table = []
        for suffix in ("", "_full"):
            table.append(("idle" + suffix, 32, idle, {}))
            table.append(("walk" + suffix, 16, walk, {}))
            table.append(("basic_attack" + suffix, 18, keyed(bite), {"contact": 0.5}))
        table.append(("special_attack", 24, keyed(gulp), {"contact": 0.55}))
        table.append(("death", 24, keyed(death), {}))
        return table


# ---- Star boss ------------------------------------------------------------------------------

class Star:
    rig = LeftRig([
        Bone("star_wubbet_base", "star_wubbet_base", (160, 156), (80, 84), at=(0, -120), joint="spin", scale="puff"),
        Bone("star_wubbet_eye", "star_wubbet_eye", (56, 40), (28, 20), parent="star_wubbet_base", at=(8, -4), joint="look", scale="glow"),
        Bone("eyelids star_wubbet_eye_closed", "star_wubbet_eye_closed", (56, 40), (28, 20), parent="star_wubbet_base", at=(8, -4), joint="look"),
    ])

    @staticmethod
    def star_path(cx, cy, r1, r2):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = r1 if i % 2 == 0 else r2
            pts.append("%s %s" % (num(cx + r * math.cos(a)), num(cy + r * math.sin(a))))
        return "M" + " L".join(pts) + " Z"

    @classmethod
    def drawings(cls):
        body = ('<path d="%s" fill="#f2c94c" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (cls.star_path(80, 84, 76, 36), INK)
                + '<path d="%s" fill="#e98a3c" fill-opacity="0.55"/>' % cls.star_path(86, 92, 40, 20)
                + '<path d="M52 60 Q62 40 80 30" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>'
                + '<path d="M66 110 Q80 120 96 108" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK)
        eye = ('<ellipse cx="28" cy="20" rx="24" ry="16" fill="#ffffff" %s/>' % STROKE
               + '<circle cx="22" cy="21" r="9" fill="#c9493f" stroke="%s" stroke-width="2"/><circle cx="21" cy="21" r="4" fill="%s"/>' % (INK, INK)
               + '<circle cx="18" cy="17" r="2.5" fill="#ffffff"/>')
        closed = ('<ellipse cx="28" cy="20" rx="25" ry="17" fill="#f2c94c"/>'
                  + '<path d="M6 20 Q28 30 50 20" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK)
        return by_layer(cls.rig, {"star_wubbet_base": body, "star_wubbet_eye": eye, "star_wubbet_eye_closed": closed})

    @classmethod
    def action_table(cls):
        idle = lambda u: dict(spin=0.06 * wave(u), y=-6 * wave(u, 1, 0.5), puff=1.0 + 0.02 * wave(u, 2), look=0.0, glow=1.0)
        laser = lambda u: dict(spin=-0.05 * math.sin(math.pi * u), y=-4 * math.sin(math.pi * u), puff=1.0, look=0.12 * math.sin(2 * math.pi * u),
                               glow=1.0 + 0.25 * math.sin(math.pi * min(1.0, max(0.0, (u - 0.2) / 0.6))))
        dots = lambda u: dict(spin=0.2 * math.sin(2 * math.pi * u), y=-10 * math.sin(math.pi * u), puff=1.0 + 0.06 * abs(wave(u, 3)), look=0.0, glow=1.0)
        move = lambda u: dict(spin=-0.25 * math.sin(math.pi * u), y=-16 * math.sin(math.pi * u), x=0.0, puff=1.0, look=0.0, glow=1.0)
        both = lambda u: dict(dots(u), glow=laser(u)["glow"])
        return [
            ("idle", 32, idle, {}),
            ("laser_attack", 36, laser, {"start_laser": 0.25, "stop_laser": 0.8}),
            ("dots_attack", 36, dots, [("spawn_dot", 0.3), ("spawn_dot", 0.5), ("spawn_dot", 0.7)]),
            ("laser_dots_attack", 40, both, [("start_laser", 0.2), ("spawn_dot", 0.4), ("spawn_dot", 0.6), ("stop_laser", 0.8)]),
            ("move", 24, move, {}),
        ]
