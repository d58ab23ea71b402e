#!/usr/bin/env python3
"""Writes the SVGs of the item icons (64 x 64, drawn where the items lie, in the hub and on the
kid buttons), the scrolls, the kid buttons' special icons and the quests' row icons. Magic
outlines and glows are white copies of their item's silhouette at its size and place, widened by
a few pixels, so the quality tint colours them."""
import os
import sys

sys.dont_write_bytecode = True  # keep the art folder free of compiled caches
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgkit import *  # noqa: E402,F401,F403

ICON = 64
# The shop draws an entry's icon 5 above its tile's middle and the price across the icon's lower
# middle from the icon's row 58: what the shop sells (the heart container, the diamond, the herb
# bag and the tokens) ends by row 51, its shadow 3 lower still clear of the price.
SHOP_BOTTOM = 51
TOKEN_R = 20
TOKEN_Y = SHOP_BOTTOM - 1.5 - TOKEN_R   # the disc's outline, 3 wide, ends on SHOP_BOTTOM


def icon(rel, body, size=ICON):
    write(rel, size, size, body)


def outline_of(rel, body, size=ICON, spread=4):
    """A white ring around the silhouette of body, for the quality tint; same size and place. It is
    drawn over the item, so it covers only the item's own outline and what lies beyond it."""
    shapes = "".join(silhouette(b) for b in body)
    mask = ('<defs><mask id="ring"><rect width="%d" height="%d" fill="#ffffff"/>\n'
            '<g fill="#000000" stroke="#000000" stroke-width="%d" stroke-linejoin="round">\n%s</g></mask></defs>\n'
            % (size, size, max(0, LINE - 2), shapes))
    halo = ('<g mask="url(#ring)" fill="#ffffff" stroke="#ffffff" stroke-width="%d" stroke-linejoin="round">\n%s</g>\n'
            % (LINE + 2 * spread, shapes))
    write(rel, size, size, [mask, halo])


def silhouette(element):
    # Drop the element's own paint so the surrounding group's white paint applies.
    for attr in ("fill", "stroke", "stroke-width", "stroke-opacity", "opacity", "fill-opacity"):
        element = _strip(element, attr)
    return element


def _strip(element, attr):
    key = ' %s="' % attr
    while key in element:
        start = element.index(key)
        end = element.index('"', start + len(key)) + 1
        element = element[:start] + element[end:]
    return element


def coin(cx, cy, r, face, rim):
    return [circle(cx, cy, r, face, INK, 3), circle(cx, cy, r * 0.62, "none", rim, 3),
            path("M%s %s q%s %s %s %s" % (num(cx - r * 0.55), num(cy - r * 0.35), num(r * 0.25), num(-r * 0.4),
                                          num(r * 0.7), num(-r * 0.45)), "none", WHITE, 2.5, ' stroke-opacity="0.8"')]


def potion(fill, label=None):
    body = [rect(26, 6, 12, 10, 3, WOOD, INK, 3), path("M24 16 H40 V24 Q54 30 54 44 Q54 58 32 58 Q10 58 10 44 Q10 30 24 24 Z",
                                                          "#e9eef2", INK, 3),
            path("M14 40 Q32 34 50 40 Q52 56 32 55 Q12 56 14 40 Z", fill, None), shine(16, 30, 8, 10)]
    if label:
        body.append(label)
    return body


def token(fill, mark):
    """A disc with its mark, drawn for a disc of 26 about (32, 32) and brought to the disc's size."""
    return [circle(32, TOKEN_Y, TOKEN_R, fill, INK, 3), circle(32, TOKEN_Y, TOKEN_R - 5, "none", WHITE, 2, ' stroke-opacity="0.45"'),
            group([mark], "translate(32 %s) scale(%s) translate(-32 -32)" % (num(TOKEN_Y), num(TOKEN_R / 26.0)))]


def chest(body_fill, band):
    return [rect(8, 26, 48, 30, 4, body_fill, INK, 3), path("M8 28 Q8 10 32 10 Q56 10 56 28 Z", body_fill, INK, 3),
            rect(8, 26, 48, 6, 0, band, INK, 2.5), rect(27, 28, 10, 12, 2, GOLD, INK, 2.5)]


def box(locks):
    body = [rect(8, 14, 48, 44, 5, VIOLET, INK, 3), rect(8, 14, 48, 10, 4, "#a783d1", INK, 3),
            rect(28, 14, 8, 44, 0, GOLD, INK, 2.5)]
    for i in range(locks):
        body += [rect(20 + 14 * i, 30, 12, 12, 2, STEEL, INK, 2.5), path("M%d 30 v-5 a4 4 0 0 1 8 0 v5" % (22 + 14 * i), "none", INK, 2.5)]
    return body


def items():
    icon("candy", [path("M14 32 L4 24 L6 40 Z", PINK, INK, 3), path("M50 32 L60 24 L58 40 Z", PINK, INK, 3),
                   ellipse(32, 32, 20, 14, RED, INK, 3), path("M22 22 Q32 32 24 44 M34 19 Q42 30 36 45", "none", PAPER, 3)])
    icon("coin_gold", coin(32, 32, 24, GOLD, ORANGE))
    icon("gorb/penny", coin(32, 32, 22, ORANGE, "#b5652a"))
    gem = [(17, 19), (26, 8), (38, 8), (47, 19), (32, SHOP_BOTTOM - 1.5)]
    icon("diamond", [poly(gem, SKY, INK, 3), poly([gem[0], gem[3], gem[4]], DEEP, None), poly([(26, 8), (32, 19), (38, 8)], "#a9dbef", None),
                     poly(gem, "none", INK, 3)])
    icon("fireberry", [circle(32, 38, 18, ORANGE, INK, 3), path("M26 26 Q32 14 38 26 Q32 22 26 26 Z", RED, INK, 2.5),
                       path("M32 20 Q34 10 42 8", "none", FOREST, 3), shine(21, 32, 7, 8)])
    icon("mana_blueberry", [circle(32, 38, 17, SKY, INK, 3), path("M32 22 Q34 12 44 10", "none", FOREST, 3),
                            path("M26 24 l6 4 l6 -4", "none", DEEP, 2.5), shine(22, 32, 7, 8)])
    icon("mana_blueberry_3x", [circle(20, 42, 13, SKY, INK, 3), circle(44, 42, 13, SKY, INK, 3), circle(32, 24, 13, "#6fb9d8", INK, 3),
                               path("M32 12 Q34 6 42 4", "none", FOREST, 3)])
    icon("heart_token", token(PAPER, path(heart_d(32, 32, 15), RED, INK, 3)))
    icon("heart_full_token", token(GOLD, path(heart_d(32, 32, 15), RED, INK, 3)))
    # A heart's tip lies 0.95 of its size below its centre.
    icon("heart_container", [path(heart_d(32, SHOP_BOTTOM - 1.5 - 0.95 * 21, 21), PINK, INK, 3),
                             path(heart_d(32, SHOP_BOTTOM - 1.5 - 0.95 * 21 + 1, 13), RED, INK, 2.5)])
    icon("heart_container_double", [path(heart_d(24, 30, 17), PINK, INK, 3), path(heart_d(40, 36, 17), RED, INK, 3)])
    icon("slash_charge_token", token(PAPER, path("M18 46 L44 16 L48 20 L22 50 Z", STEEL, INK, 3)))
    icon("slash_charge_full_token", token(GOLD, path("M18 46 L44 16 L48 20 L22 50 Z", STEEL, INK, 3)))
    shield = "M32 14 L46 19 V30 Q46 44 32 50 Q18 44 18 30 V19 Z"
    icon("shield_charge_token", token(PAPER, path(shield, SKY, INK, 3)))
    icon("shield_charge_full_token", token(GOLD, path(shield, SKY, INK, 3)))
    icon("poison_potion", potion(LEAF, path("M26 44 h12 M32 38 v12", "none", FOREST, 3)))
    icon("healing_potion", potion(RED, path(heart_d(32, 45, 6), PINK, None)))
    icon("mana_potion", potion(SKY))
    icon("recipie_healing_potion", [rect(10, 8, 44, 50, 4, PAPER, INK, 3), path("M16 18 H48 M16 26 H40 M16 34 H44", "none", STEEL, 3),
                                    path(heart_d(38, 46, 8), RED, INK, 2.5)])
    icon("gorb_gold_bag", [path("M16 30 Q10 58 32 58 Q54 58 48 30 Z", WOOD, INK, 3), path("M22 30 Q32 18 42 30", WOOD, INK, 3),
                           circle(32, 44, 8, GOLD, INK, 2.5), path("M20 28 H44", "none", EARTH, 4)])
    icon("chest_gold", chest(GOLD, ORANGE))
    icon("herb_bag", [path("M16 26 Q10 {b} 32 {b} Q54 {b} 48 26 Z".format(b=num(SHOP_BOTTOM - 1.5)), LEAF, INK, 3), path("M26 26 Q22 10 32 6 Q42 10 38 26", FOREST, INK, 3),
                      path("M20 24 H44", "none", FOREST, 4)])
    icon("gorb_ring", [ellipse(32, 38, 17, 14, "none", INK, 10), ellipse(32, 38, 17, 14, "none", GOLD, 5),
                       poly([(24, 20), (32, 10), (40, 20), (32, 28)], RED, INK, 3)])
    icon("gorb_ring2", [ellipse(32, 38, 17, 14, "none", INK, 10), ellipse(32, 38, 17, 14, "none", STEEL, 5),
                        poly([(24, 20), (32, 10), (40, 20), (32, 28)], VIOLET, INK, 3)])
    icon("gorb_candy_egg", [ellipse(32, 34, 20, 25, PAPER, INK, 3), path("M13 30 l8 6 l8 -6 l6 6 l6 -6 l8 6", "none", PINK, 3),
                            circle(26, 46, 3, SKY, None), circle(40, 20, 3, GOLD, None)])
    icon("gorb_box", box(0))
    icon("gorb_box_locked", box(1))
    icon("gorb_box_locked_2", box(2))
    icon("gorb_box_open", [rect(8, 24, 48, 34, 5, VIOLET, INK, 3), path("M8 24 L14 6 H58 L56 24 Z", "#a783d1", INK, 3),
                           poly(star_points(32, 28, 10, 4), GOLD, INK, 2.5), rect(28, 34, 8, 24, 0, GOLD, INK, 2.5)])
    icon("ui/map_tent", [poly([(6, 54), (32, 10), (58, 54)], RED, INK, 3), poly([(26, 54), (32, 30), (38, 54)], EARTH, INK, 2.5),
                         path("M32 10 V4 l8 3 l-8 3", GOLD, INK, 2)])
    icon("map/blue_key", [circle(20, 32, 12, SKY, INK, 3), circle(20, 32, 5, PAPER, INK, 2), rect(30, 29, 28, 7, 2, SKY, INK, 3),
                          rect(48, 34, 5, 8, 1, SKY, INK, 2.5)])


def weapons():
    glove = [path("M14 26 Q14 12 30 12 H40 Q52 12 52 28 V40 Q52 52 38 52 H26 Q14 52 14 40 Z", RED, INK, 3),
             path("M14 32 Q24 30 26 38", "none", INK, 3), rect(20, 50, 26, 8, 3, PAPER, INK, 3)]
    icon("gorb_dagger", glove)
    outline_of("gorb_dagger_magic_outline", glove)
    ankh = [path("M32 6 Q18 6 20 22 Q22 30 28 32 H14 V40 H28 V58 H36 V40 H50 V32 H36 Q42 30 44 22 Q46 6 32 6 Z M32 13 Q38 13 37 21 "
                 "Q36 27 32 27 Q28 27 27 21 Q26 13 32 13 Z", GOLD, INK, 3, ' fill-rule="evenodd"')]
    icon("gorb_ankh", ankh)
    outline_of("gorb_ankh_magic_outline", ankh)
    icon("gorb_bow", [path("M20 6 Q52 32 20 58", "none", INK, 9), path("M20 6 Q52 32 20 58", "none", WOOD, 5),
                      path("M20 6 V58", "none", PAPER, 2), path("M10 32 H50 l-5 -4 M50 32 l-5 4", "none", INK, 2.5)])
    vest = [path("M18 10 L26 8 Q32 16 38 8 L46 10 L56 22 L50 28 V56 H14 V28 L8 22 Z", SKY, INK, 3),
            path("M32 18 V56", "none", DEEP, 3), rect(20, 30, 8, 8, 2, PAPER, INK, 2)]
    icon("gorb/gorb_armor_catchervest", vest)
    outline_of("gorb/gorb_armor_catchervest_glow", vest)
    coat = [path("M20 8 L32 14 L44 8 L56 20 L50 28 V58 H14 V28 L8 20 Z", PAPER, INK, 3),
            path("M32 14 V58 M24 12 L32 30 L40 12", "none", STEEL, 3), rect(36, 36, 8, 10, 2, VIOLET, INK, 2)]
    icon("gorb/gorb_armor_labcoat", coat)
    outline_of("gorb/gorb_armor_labcoat_glow", coat)


def scrolls():
    def scroll(rel, mark):
        body = [rect(12, 12, 40, 42, 3, PAPER, INK, 3), ellipse(32, 12, 22, 5, "#e2d6c3", INK, 3),
                ellipse(32, 54, 22, 5, "#e2d6c3", INK, 3)]
        icon(rel, body + mark)
    scroll("ui/scroll_back", [path("M20 24 H44 M20 32 H40 M20 40 H44", "none", STEEL, 3)])
    scroll("ui/scroll_fireball", [circle(32, 34, 9, ORANGE, INK, 2.5), path("M24 30 Q20 22 28 20 M40 30 Q44 22 36 20", "none", RED, 3)])
    scroll("ui/scroll_charge", [poly([(22, 26), (34, 34), (22, 42)], ORANGE, INK, 2.5), poly([(32, 26), (44, 34), (32, 42)], ORANGE, INK, 2.5)])
    scroll("ui/scroll_heal", [rect(28, 22, 8, 24, 2, LEAF, INK, 2), rect(20, 30, 24, 8, 2, LEAF, INK, 2)])
    scroll("ui/scroll_sleeping", [path("M22 24 H34 L22 36 H34 M36 34 H44 L36 42 H44", "none", DEEP, 3)])
    scroll("ui/scroll_conjure_gold", coin(32, 34, 10, GOLD, ORANGE))
    scroll("ui/scroll_life_steal", [path(heart_d(32, 34, 10), RED, INK, 2.5), path("M40 24 l6 -6", "none", VIOLET, 3)])


def special_icons():
    icon("ui/hammer_icon", [rect(29, 24, 7, 34, 3, WOOD, INK, 3), rect(12, 10, 40, 20, 4, STEEL, INK, 3),
                            rect(16, 13, 12, 5, 2, WHITE, None, 0, ' opacity="0.5"')], 56)
    # Centred on a kid button's face, these pictures begin about where its label's letters end:
    # what they show starts 8 rows down, clear of the letters.
    icon("ui/shield_icon", [path("M28 8 L48 13 V28 Q48 45 28 52 Q8 45 8 28 V13 Z", SKY, INK, 3),
                            path("M28 14 V46 M14 24 H42", "none", DEEP, 3)], 56)
    icon("ui/slash_icon", [path("M8 46 Q28 40 48 12", "none", INK, 9), path("M8 46 Q28 40 48 12", "none", PAPER, 5),
                           path("M14 52 Q34 46 52 22", "none", STEEL, 3)], 56)


def mission_icons():
    def badge(rel, mark):
        icon(rel, [circle(24, 24, 21, PAPER, INK, 3)] + mark, 48)
    badge("ui/mission_icon_skeleton", [circle(24, 21, 11, WHITE, INK, 2.5), circle(20, 21, 3, INK, None), circle(28, 21, 3, INK, None),
                                       rect(18, 30, 12, 6, 1, WHITE, INK, 2)])
    badge("ui/mission_icon_ogre", [circle(24, 25, 13, LEAF, INK, 2.5), circle(19, 22, 2.5, INK, None), circle(29, 22, 2.5, INK, None),
                                   path("M17 31 H31 M20 31 v-3 M28 31 v-3", "none", INK, 2)])
    badge("ui/mission_icon_wizard", [poly([(12, 30), (24, 6), (36, 30)], VIOLET, INK, 2.5), rect(10, 28, 28, 6, 3, VIOLET, INK, 2.5),
                                     poly(star_points(24, 20, 4, 1.8), GOLD, None)])
    badge("ui/mission_icon_bat", [path("M8 22 Q16 14 20 22 Q24 16 28 22 Q32 14 40 22 Q34 30 28 28 Q24 34 20 28 Q14 30 8 22 Z",
                                       SLATE, INK, 2.5)])
    badge("ui/mission_icon_heart", [path(heart_d(24, 24, 12), RED, INK, 2.5)])
    badge("ui/mission_icon_candy", [ellipse(24, 24, 11, 8, RED, INK, 2.5), path("M13 24 L6 19 V29 Z M35 24 L42 19 V29 Z", PINK, INK, 2)])
    badge("ui/mission_icon_diamond", [poly([(13, 20), (19, 12), (29, 12), (35, 20), (24, 38)], SKY, INK, 2.5)])


def main():
    items()
    weapons()
    scrolls()
    special_icons()
    mission_icons()


if __name__ == "__main__":
    main()
