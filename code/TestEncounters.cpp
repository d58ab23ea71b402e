/*
 * Holds a constant table of ready-made encounters and runs no code. A plain fight lists its
 * monsters by slot and keeps ROOM_CONTENT_NONE. A boss row leaves every slot empty and gives the
 * boss's object type in the parameter, the last column. Slots a row doesn't list are
 * zero-initialised and so empty; a written 0 is needed only to skip a slot, as in the Orc Witch
 * row, which fills slots 0 and 3.
 */
#include "TestEncounters.h"

#include "objects/GameObject.h"

// Background numbers for the third column. This one is used by a single row, which pairs it with
// three plain skeletons.
constexpr int32_t FIELD = 2;
constexpr int32_t CASTLE = 14;
// Used by every row but the last two. The array's size comes from TEST_ENCOUNTER_COUNT, 32, which
// matches the rows below: one row more without raising it doesn't compile, and one row less leaves
// a zeroed entry with a null name at the end.
constexpr int32_t TEST = 16;

// Data only, so the run library's double carries it too. The names are what the developer pick
// list shows.
const FixedEncounter gTestEncounters[TEST_ENCOUNTER_COUNT] = {
    {"Bat Guy", 0, TEST, {GO_BAT_GUY}, ROOM_CONTENT_NONE, 0},
    {"Leaf Monster", 0, TEST, {GO_LEAF_MONSTER}, ROOM_CONTENT_NONE, 0},
    {"Ogre", 0, TEST, {GO_OGRE}, ROOM_CONTENT_NONE, 0},
    {"Ooze", 0, TEST, {GO_OOZE}, ROOM_CONTENT_NONE, 0},
    {"Ooze Poison", 0, TEST, {GO_OOZE_POISON}, ROOM_CONTENT_NONE, 0},
    {"Orc", 0, TEST, {GO_ORC}, ROOM_CONTENT_NONE, 0},
    {"Orc (6)", 0, TEST, {GO_ORC, GO_ORC, GO_ORC, GO_ORC, GO_ORC, GO_ORC}, ROOM_CONTENT_NONE, 0},
    {"Orc Armor", 0, TEST, {GO_ORC_ARMOR}, ROOM_CONTENT_NONE, 0},
    {"Orc Spear", 0, TEST, {GO_ORC_SPEAR}, ROOM_CONTENT_NONE, 0},
    {"Orc (3) + Orc Spear", 0, TEST, {GO_ORC, GO_ORC, GO_ORC, GO_ORC_SPEAR}, ROOM_CONTENT_NONE, 0},
    {"Orc Axe", 0, TEST, {GO_ORC_AXE}, ROOM_CONTENT_NONE, 0},
    {"Orc Armor", 0, TEST, {GO_ORC_ARMOR}, ROOM_CONTENT_NONE, 0},
    {"Orc Wizard", 0, TEST, {GO_ORC, GO_ORC, GO_ORC, GO_ORC_WIZARD}, ROOM_CONTENT_NONE, 0},
    {"Orc Witch", 0, TEST, {GO_SKELETON, 0, 0, GO_ORC_WITCH}, ROOM_CONTENT_NONE, 0},
    {"Punching Bag", 0, TEST, {GO_PUNCHING_BAG}, ROOM_CONTENT_NONE, 0},
    {"Turtle", 0, TEST, {GO_SKELETON, GO_TURTLE, GO_TURTLE, GO_TURTLE, GO_SKELETON, GO_SKELETON}, ROOM_CONTENT_NONE,
     0},
    {"Skeleton", 0, TEST, {GO_SKELETON}, ROOM_CONTENT_NONE, 0},
    {"Skeleton (3)", 0, TEST, {GO_SKELETON, GO_SKELETON, GO_SKELETON}, ROOM_CONTENT_NONE, 0},
    {"Skeleton Archer", 0, TEST, {GO_SKELETON_SHIELD, GO_SKELETON_SHIELD, GO_SKELETON_SHIELD, GO_SKELETON_ARCHER},
     ROOM_CONTENT_NONE, 0},
    {"Skeleton Archer (3)", 0, TEST, {GO_SKELETON, 0, 0, GO_SKELETON_ARCHER, GO_SKELETON_ARCHER, GO_SKELETON_ARCHER},
     ROOM_CONTENT_NONE, 0},
    {"Skeleton Shield (6)", 0, TEST,
     {GO_SKELETON_SHIELD, GO_SKELETON_SHIELD, GO_SKELETON_SHIELD, GO_SKELETON_SHIELD, GO_SKELETON_SHIELD,
      GO_SKELETON_SHIELD},
     ROOM_CONTENT_NONE, 0},
    {"Skeleton King", 0, TEST, {GO_SKELETON_KING}, ROOM_CONTENT_NONE, 0},
    {"Swalligator", 0, TEST, {GO_SWALLIGATOR}, ROOM_CONTENT_NONE, 0},
    {"Boss Orge", 0, TEST, {}, ROOM_CONTENT_BOSS, GO_OGRE},
    {"Boss Skeleton Shield", 0, TEST, {}, ROOM_CONTENT_BOSS, GO_SKELETON_SHIELD},
    {"Boss Skeleton King", 0, TEST, {}, ROOM_CONTENT_BOSS, GO_SKELETON_KING},
    {"Boss Orc Witch", 0, TEST, {}, ROOM_CONTENT_BOSS, GO_ORC_WITCH},
    {"Boss Scarecrow", 0, TEST, {}, ROOM_CONTENT_BOSS, GO_SCARECROW},
    {"Bat Guy With Chest", 0, TEST, {GO_BAT_GUY}, ROOM_CONTENT_BAT_GUY_CHEST, 0},
    {"Pedestal", 0, TEST, {}, ROOM_CONTENT_TWO_PEDESTALS, 0},
    {"Background Field", 0, FIELD, {GO_SKELETON, GO_SKELETON, GO_SKELETON}, ROOM_CONTENT_NONE, 0},
    {"Background Castle", 0, CASTLE, {GO_SKELETON, GO_SKELETON, GO_SKELETON}, ROOM_CONTENT_NONE, 0},
};
