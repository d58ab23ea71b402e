"""Key poses of the knights' actions and the export of a class: the shared idle and walk, each
class's weapon hold, attacks and special. A pose names joint angles (radians; a limb hanging down
is 0, a negative angle turns it forward, toward +x) and the root's offsets; the feet are kept flat
and the lower foot on the ground unless a pose lifts the body ("lift")."""
import math

from cutout import between, export
from knight.knights import FPS, HIP_HEIGHT, rig

REST = dict(x=0.0, lift=0.0, lean=0.0, head=0.0, sf=-0.2, ef=-0.3, wf=0.0, sb=0.25, eb=-0.3, wb=0.0,
            hf=-0.1, kf=0.12, hb=0.12, kb=0.06, weapon=0.0, cover=0.0)

# How each class holds its weapon while standing and walking.
HOLD = {
    "sword": dict(sf=-0.35, ef=-1.75, wf=0.0, weapon=1.35),
    "dagger": dict(sf=-0.55, ef=-2.2, wf=0.3, sb=-0.25, eb=-2.1, wb=0.3),
    "hammer": dict(sf=-0.3, ef=-1.8, wf=0.0, weapon=1.25),
    "heal": dict(sf=-0.55, ef=-0.75, wf=0.0, weapon=1.3),
    "shield": dict(sf=-0.45, ef=-1.0, wf=0.0, weapon=1.45),
}


def leg_height(hip, knee):
    """Height of a leg from the hip joint to the sole, with the foot flat."""
    return 4 + 14 * math.cos(hip) + 12 * math.cos(hip + knee) + 8


def finish(pose):
    """Feet flat on the ground: each ankle undoes its leg's turn, and the root sits so the lower
    sole touches y 0 (less any lift)."""
    p = dict(REST, **pose)
    p["af"] = -(p["hf"] + p["kf"])
    p["ab"] = -(p["hb"] + p["kb"])
    p["y"] = HIP_HEIGHT - max(leg_height(p["hf"], p["kf"]), leg_height(p["hb"], p["kb"])) - p["lift"]
    return p


def idle(cls, u):
    t = 2 * math.pi * u
    hold = HOLD[cls]
    pose = dict(hold, lean=0.03 * math.sin(t), head=0.04 * math.sin(t + 0.8), kf=0.12 + 0.06 * (1 - math.cos(t)),
                kb=0.06 + 0.06 * (1 - math.cos(t)), hf=-0.1 - 0.03 * (1 - math.cos(t)))
    pose["sf"] = hold["sf"] + 0.05 * math.sin(t)
    pose["weapon"] = hold.get("weapon", 0.0) + 0.04 * math.sin(t + 0.5)
    if cls == "shield":
        pose["cover"] = 0.0
    return pose


def walk(cls, u):
    t = 2 * math.pi * u
    hold = HOLD[cls]
    swing = math.sin(t)
    pose = dict(hold, hf=0.45 * swing, hb=-0.45 * swing, kf=0.7 * max(0.0, -math.cos(t)) + 0.05,
                kb=0.7 * max(0.0, math.cos(t)) + 0.05, lean=0.08, head=-0.03)
    pose["sf"] = hold["sf"] + 0.12 * swing
    if "sb" not in hold:
        pose["sb"] = 0.2 - 0.45 * swing
    return pose


def keyed(keys):
    return lambda cls, u: between(keys, u)


def hold_key(cls, **over):
    return dict(HOLD[cls], **over)


# One-shot actions as key poses over u in [0, 1]; each ends on the hold, so a held last frame reads
# as standing ready. The contact event lands on the frame nearest its u.
def attacks(cls):
    h = HOLD[cls]
    ready = dict(h, lean=0.0, hf=-0.1, kf=0.12, hb=0.12, kb=0.06)
    if cls == "sword":
        swing = [(0.0, ready),
                 (0.35, dict(sf=-3.3, ef=-0.5, weapon=1.7, lean=-0.12, hf=-0.25, kf=0.3, hb=0.2)),
                 (0.5, dict(sf=-1.35, ef=-0.25, weapon=3.2, lean=0.18, hf=-0.45, kf=0.35, hb=0.35, x=6.0)),
                 (0.7, dict(sf=-0.6, ef=-0.2, weapon=3.0, lean=0.22)),
                 (1.0, ready)]
        spin = [(0.0, ready),
                (0.3, dict(sf=-3.5, ef=-0.7, weapon=1.9, lean=-0.2, hf=-0.3, kf=0.4, hb=0.3, lift=0.0)),
                (0.45, dict(sf=-1.6, ef=-0.1, weapon=3.1, lean=0.25, hf=-0.5, kf=0.3, hb=0.45, x=8.0, lift=6.0)),
                (0.6, dict(sf=-0.4, ef=-0.1, weapon=3.0, lean=0.3, x=8.0, lift=0.0)),
                (1.0, ready)]
        return dict(basic_attack=(18, swing, 0.5), special_attack=(20, spin, 0.45))
    if cls == "dagger":
        jab = [(0.0, ready),
               (0.3, dict(sf=-0.2, ef=-2.4, lean=-0.08)),
               (0.5, dict(sf=-1.5, ef=-0.1, wf=0.0, lean=0.22, x=6.0, hf=-0.35, kf=0.3, hb=0.3)),
               (0.7, dict(sf=-1.3, ef=-0.6, lean=0.15)),
               (1.0, ready)]
        cross = [(0.0, ready),
                 (0.25, dict(sb=0.1, eb=-2.4, lean=-0.1)),
                 (0.45, dict(sb=-1.55, eb=-0.05, wb=0.0, sf=-0.2, ef=-2.3, lean=0.3, x=8.0, hf=-0.4, kf=0.35, hb=0.35)),
                 (0.7, dict(sb=-1.2, eb=-0.8, lean=0.15)),
                 (1.0, ready)]
        return dict(basic_attack=(16, jab, 0.5), special_attack=(12, cross, 0.45))
    if cls == "hammer":
        bonk = [(0.0, ready),
                (0.35, dict(sf=-3.2, ef=-0.6, weapon=1.6, lean=-0.15, hf=-0.25, kf=0.3)),
                (0.55, dict(sf=-1.2, ef=-0.2, weapon=3.0, lean=0.25, x=6.0, hf=-0.45, kf=0.4, hb=0.35)),
                (0.75, dict(sf=-1.0, ef=-0.2, weapon=3.0, lean=0.2)),
                (1.0, ready)]
        raised = dict(sf=-3.1, ef=-0.5, weapon=3.4, lean=-0.18, hf=-0.3, kf=0.35, hb=0.25, kb=0.2)
        smash = [(0.0, raised),
                 (0.2, dict(sf=-3.4, ef=-0.7, weapon=3.3, lean=-0.25, lift=4.0)),
                 (0.45, dict(sf=-0.9, ef=-0.1, weapon=2.75, lean=0.45, x=10.0, hf=-0.6, kf=0.7, hb=0.5, kb=0.3, lift=0.0)),
                 (0.75, dict(sf=-0.9, ef=-0.1, weapon=2.75, lean=0.4)),
                 (1.0, ready)]
        return dict(basic_attack=(18, bonk, 0.55), special_attack=(20, smash, 0.45))
    if cls == "heal":
        bonk = [(0.0, ready),
                (0.35, dict(sf=-2.9, ef=-0.5, weapon=1.2, lean=-0.1)),
                (0.55, dict(sf=-1.3, ef=-0.2, weapon=2.6, lean=0.2, x=6.0, hf=-0.35, kf=0.3, hb=0.3)),
                (1.0, ready)]
        bless = [(0.0, ready),
                 (0.35, dict(sf=-2.9, ef=-0.15, weapon=3.0, sb=-2.6, eb=-0.3, lean=-0.1, head=-0.2, lift=4.0)),
                 (0.5, dict(sf=-3.0, ef=-0.1, weapon=3.05, sb=-2.7, eb=-0.2, lean=-0.12, head=-0.25, lift=6.0)),
                 (0.75, dict(sf=-2.9, ef=-0.15, weapon=3.0, lift=4.0)),
                 (1.0, ready)]
        return dict(basic_attack=(18, bonk, 0.55), special_attack=(24, bless, 0.5))
    bash = [(0.0, ready),
            (0.3, dict(sf=-0.2, ef=-1.2, lean=-0.1, x=-2.0)),
            (0.5, dict(sf=-1.3, ef=-0.5, weapon=1.8, lean=0.25, x=8.0, hf=-0.45, kf=0.35, hb=0.35)),
            (0.7, dict(sf=-1.2, ef=-0.6, lean=0.15, x=4.0)),
            (1.0, ready)]
    return dict(basic_attack=(16, bash, 0.5))


def shield_guard(u):
    """The shield held high with the cover up, breathing."""
    t = 2 * math.pi * u
    return dict(HOLD["shield"], sf=-1.5 + 0.04 * math.sin(t), ef=-1.1, weapon=2.55, lean=0.06, kf=0.3, hf=-0.25, hb=0.2,
                kb=0.2 + 0.04 * (1 - math.cos(t)), cover=1.0)


def action_table(cls):
    """(name, frame count, pose of u, contact u or None), in frame order."""
    table = [("idle", 32, idle, None), ("walk", 16, walk, None)]
    for name, (count, keys, contact) in attacks(cls).items():
        table.append((name, count, keyed(keys), contact))
    if cls == "hammer":
        def chargeup(c, u):
            shake = math.sin(2 * math.pi * 4 * u)
            return dict(attacks("hammer")["special_attack"][1][0][1], x=0.8 * shake, weapon=3.4 + 0.06 * shake)
        table.insert(3, ("chargeup", 16, chargeup, None))
    if cls == "shield":
        guard = shield_guard(0.0)
        ready = dict(HOLD["shield"], cover=0.0)
        table += [("special_start", 10, keyed([(0.0, ready), (0.6, dict(guard, cover=1.15)), (1.0, guard)]), None),
                  ("special_loop", 16, lambda c, u: shield_guard(u), None),
                  ("special_end", 10, keyed([(0.0, guard), (0.5, dict(guard, cover=0.0)), (1.0, ready)]), None)]
    return table


def layout(cls):
    """Actions [(name, first, last)], contact events [(name, frame)] and one finished pose per frame."""
    actions, events, poses = [], [], []
    for name, count, pose_of, contact in action_table(cls):
        first = len(poses)
        for i in range(count):
            poses.append(finish(pose_of(cls, i / (count - 1))))
        actions.append((name, first, first + count - 1))
        if contact is not None:
            events.append(("contact", first + round(contact * (count - 1))))
    return actions, events, poses


LOCATORS = ("base locator", "world locator", "shadow locator")


def write(cls):
    actions, events, poses = layout(cls)
    r = rig(cls)

    def images(part, frame):
        return part.image if frame == 0 else None

    locators = [(name, ["<p>0.00 0.00</p>"] + [""] * (len(poses) - 1)) for name in LOCATORS]
    return export(cls + "_knight", FPS, actions, events, r, poses, images, locators)
