/*
 * Holds the fixed tables of map places and bosses, and answers questions about the player's quest
 * records. A quest record stores only a place id and a boss type; these functions turn the ids
 * into names, pictures and text by searching the tables from the top, so the first matching row
 * wins. Quest searches run over gPlayer->mWorldQuests and skip records in state QS_NONE. The
 * pointers they return lead into that array, so writing through one changes the player. Apart from
 * PlayerUnlockMapPlaces, nothing here changes state itself.
 */
#include "WorldQuest.h"

#include "Player.h"

#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "core/XAssert.h"

#include <iterator>

// Row order is what MapPlaceGetByIndex exposes, and the world screen walks it to create quests,
// draw and test the mouse. Ids are separate from row numbers: Lake is row 3 but id 7. The row
// count must match MAP_PLACE_COUNT, since a short table would leave a zeroed row with a null name.
static const MapPlace sMapPlaces[MAP_PLACE_COUNT] = {
    {PLAYER_MAP_PLACE_FIELDS, MAP_PLACE_PAGE_WORLD, MAP_PLACE_KIND_QUEST, MAP_PLACE_MARKER_FIELDS, nullptr, 850.0f,
     540.0f, "Fields"},
    {MAP_PLACE_WOODS, MAP_PLACE_PAGE_WORLD, MAP_PLACE_KIND_QUEST, 5, nullptr, 170.0f, 550.0f, "Woods"},
    {MAP_PLACE_CAVES, MAP_PLACE_PAGE_WORLD, MAP_PLACE_KIND_QUEST, MAP_PLACE_MARKER_CAVES, nullptr, 900.0f, 130.0f,
     "Caves"},
    {MAP_PLACE_LAKE, MAP_PLACE_PAGE_WORLD, MAP_PLACE_KIND_QUEST, 6, nullptr, 200.0f, 170.0f, "Lake"},
    {MAP_PLACE_TOWER, MAP_PLACE_PAGE_WORLD, MAP_PLACE_KIND_QUEST, MAP_PLACE_MARKER_CASTLE, nullptr, 530.0f, 340.0f,
     "BOSS\rTOWER"},
};

// A first quest's boss is one of the four easy ones; afterwards the batmaster is three in ten.
static const int32_t sFirstQuestBosses[] = {GO_BAT_GUY, GO_SKELETON_SHIELD, GO_ORC_AXE, GO_ORC_WITCH};
// Picked by a uniform index, so repeating an entry is how its odds are raised: GO_BAT_GUY fills 3
// of 10 slots and the other seven types one each.
static const int32_t sQuestBosses[] = {GO_BAT_GUY, GO_SKELETON_SHIELD, GO_ORC_AXE, GO_ORC_WITCH, GO_BAT_GUY,
                                       GO_BAT_GUY, GO_SKELETON_KING, GO_ORC_WIZARD, GO_BUNNY, GO_OGRE};

// Each macro expands to a braced list for one of the BossDef line arrays. Entries not given become
// null, and that null ends the list for readers.
#define BOSS_SLIME_ABILITIES {"- Reforms from Ooze droplets", "- Droplets explode into poisonous clouds"}
#define BOSS_OGRE_QUOTE {"\"Ogres aren't known for their creativity, particularly with names\""}
#define BOSS_BUNNY_ABILITIES {"- Vicious Bunny", "- Eats a carrot to heal"}
#define BOSS_BUNNY_QUOTE {"AAAARRRRRGGGGGHHHH!", "- Aaaarrrrrggggghhhh"}

// Row order matters: GO_BAT_GUY has three rows, and a search by type returns the first, NIGHTDOOM.
// Portraits are stored as the address of the asset pointer, so the table can be built before the
// images are loaded and the current pointer is read on each call.
static const BossDef sBossDefs[] = {
    {GO_SKELETON_SHIELD, &gTex_bossimage_skeleton_shield, "MEGABONES", "THE SHIELD SKELETON", {"- Has a Shield"},
     {"My Shield protects me from sticks and swords and heartbreak", "- The Shield Skeleton"}, 0},
    {GO_STAR_WUBBET, &gTex_monster_star_wubbet_star_wubbet, "STARBLO", "THE FALLEN",
     {"- Laser Eyebeam", "- Little white dots that will mess you up"},
     {"Starblo was never meant to see the light of day", "- The Night Sky"}, 0},
    {GO_BAT_GUY, &gTex_bossimage_batmaster_with_bat, "NIGHTDOOM", "THE BATMASTER",
     {"- Pet Bat", "- Gets Angry when Bat Dies"}, {"This Bat is my only Friend", "- The Batmaster"}, 0},
    {GO_ORC_AXE, &gTex_bossimage_axe_orc, "PERCIVAL", "THE LUMBERJACK", {"- Powerful overhead attack"},
     {"I chop.  No...  iChop!", "Much better.", "- The Axe Orc"}, 0},
    {GO_ORC_WITCH, &gTex_bossimage_orc_witch, "WHISPER", "THE NECROMANCER",
     {"- Summons Skeletons", "- Has a pointy hat"},
     {"Necromancer is a pejorative term.", "I prefer Undead Evangelist.", "- The Necromancer"}, 0},
    {GO_SKELETON_KING, &gTex_bossimage_skelking, "LEO", "THE SKELETON KING", {"- Commands Army of Skeletons"},
     {"Immortality was my goal in life,", "and in death my achievement", "- The Skeleton King"}, 0},
    {GO_BAT_GUY, &gTex_bossimage_batmaster_with_firebat, "BURNDOOM", "THE CHEMIST",
     {"- Pet Fire Bat", "- Gets Angry when Bat Dies"},
     {"4CH3NO2 + 3O2 + BAT ->", "  4CO2 + 6H2O + 2N2 + FIREBAT", "- Burndoom"}, 43},
    {GO_BAT_GUY, &gTex_bossimage_batmaster_with_icebat, "CHILLDOOM", "THE EXPECTED",
     {"- Pet Ice Bat", "- Gets Angry when Bat Dies"},
     {"\"I wear three jackets but I'm still always cold\"", "- Chilldoom"}, 42},
    {GO_ORC_WIZARD, &gTex_bossimage_wizard, "KURO", "THE ARCHETYPAL MAGE", {"- Channels a giant fireball"},
     {"\"I swear I've seen that guy somewhere before\"", "- Everyone"}, 0},
    {GO_BUNNY, &gTex_bossimage_bunny, "AAAARRRRRGGGGGHHHH", "OF CAERBANNOG", BOSS_BUNNY_ABILITIES, BOSS_BUNNY_QUOTE, 0},
    {GO_SCARECROW, &gTex_bossimage_bunny, "ROSS", "THE SCARECROW", BOSS_BUNNY_ABILITIES, BOSS_BUNNY_QUOTE, 0},
    {GO_OGRE, &gTex_bossimage_ogre, "OGRE", "THE OGRE", {"- Powerful stunning attack"}, BOSS_OGRE_QUOTE, 0},
    {GO_SWALLIGATOR, &gTex_bossimage_ogre, "GULP", "THE SWALLIGATOR", {"- Consumes Kids"},
     {"\"Swalligators' stomachs can expand to fit any size prey\""}, 0},
    {GO_OOZE, &gTex_bossimage_ogre, "GLURP-FLURP", "THE OOZE", {"- Reforms from Ooze droplets"}, BOSS_OGRE_QUOTE, 0},
    {GO_OOZE_POISON, &gTex_bossimage_ogre, "PUSSBOGGLE", "THE POISONOUS OOZE", BOSS_SLIME_ABILITIES, BOSS_OGRE_QUOTE,
     0},
    {GO_ORC_ARMOR, &gTex_bossimage_ogre, "SCALES", "THE ARMORED ORC", BOSS_SLIME_ABILITIES, BOSS_OGRE_QUOTE, 0},
    {GO_PUNCHING_BAG, &gTex_bossimage_ogre, "SCALES", "THE ARMORED ORC", BOSS_SLIME_ABILITIES, BOSS_OGRE_QUOTE, 0},
    {GO_TURTLE, &gTex_bossimage_ogre, "SCALES", "THE ARMORED ORC", BOSS_SLIME_ABILITIES, BOSS_OGRE_QUOTE, 0},
};

#undef BOSS_SLIME_ABILITIES
#undef BOSS_OGRE_QUOTE
#undef BOSS_BUNNY_ABILITIES
#undef BOSS_BUNNY_QUOTE

// Takes a row number, not a place id; use GetMapPlace for an id.
const MapPlace* MapPlaceGetByIndex(int index)
{
    XASSERT(index >= 0 && index < MAP_PLACE_COUNT);
    return &sMapPlaces[index];
}

// The quiet lookup, for ids that may lie outside the table, such as 0 for no selection or the
// place of a quest the map does not offer.
const MapPlace* FindMapPlace(int id)
{
    for (const MapPlace& place : sMapPlaces)
    {
        if (place.mId == id)
            return &place;
    }
    return nullptr;
}

// For callers that already know the id is in the table and use the result without a null check.
const MapPlace* GetMapPlace(int id)
{
    const MapPlace* pPlace = FindMapPlace(id);
    XASSERT(pPlace != nullptr);
    return pPlace;
}

// Sets the three flags together, which lets WorldScreen::RefreshQuests test Caves alone. Fields
// and the Tower are absent because the world screen has its own rules for them.
void PlayerUnlockMapPlaces()
{
    gPlayer->mMapPlaceUnlocked[MAP_PLACE_WOODS] = 1;
    gPlayer->mMapPlaceUnlocked[MAP_PLACE_CAVES] = 1;
    gPlayer->mMapPlaceUnlocked[MAP_PLACE_LAKE] = 1;
}

// Hands out a pointer to a static table, so the caller must not free it. The count is 4 for a
// first quest and 10 otherwise, and serves directly as the range of a random index.
int WorldQuestGetBossChoices(bool firstQuest, const int32_t** ppTypes)
{
    *ppTypes = firstQuest ? sFirstQuestBosses : sQuestBosses;
    return firstQuest ? (int)std::size(sFirstQuestBosses) : (int)std::size(sQuestBosses);
}

// The one search behind all the boss functions; they differ only in how they treat null.
static const BossDef* sBossDefFind(int bossType)
{
    for (const BossDef& def : sBossDefs)
    {
        if (def.mMonsterType == bossType)
            return &def;
    }
    return nullptr;
}

bool BossDefExists(int bossType) { return sBossDefFind(bossType) != nullptr; }

// The variant parameter is unnamed because the search goes by type alone.
const BossDef* BossDefGet(int bossType, int)
{
    const BossDef* pDef = sBossDefFind(bossType);
    XASSERT(pDef != nullptr);
    return pDef;
}

XString BossDefGetName(int bossType, int variant) { return BossDefGet(bossType, variant)->mName; }
XString BossDefGetTitle(int bossType, int variant) { return BossDefGet(bossType, variant)->mTitle; }

// Tolerates an unknown type by returning null. WorldQuestGetBossImage goes through BossDefGet
// instead and expects the type to exist.
XAsset* BossDefGetImage(int bossType, int)
{
    const BossDef* pDef = sBossDefFind(bossType);
    return pDef ? *pDef->mpPortrait : nullptr;
}

// Returns the first active quest at the place, completed ones included. WorldScreen adds a quest
// only where this finds none, which keeps it to one per place.
WorldQuest* WorldQuestAtMapPlace(int placeId)
{
    for (WorldQuest& quest : gPlayer->mWorldQuests)
    {
        if (quest.questState != QS_NONE && quest.mMapPlace == placeId)
            return &quest;
    }
    return nullptr;
}

// Compares the stored mIndex rather than using the index as a subscript, so an index outside the
// array simply finds nothing. The state check keeps a cleared record from matching.
WorldQuest* WorldQuestGetByIndex(int index)
{
    for (WorldQuest& quest : gPlayer->mWorldQuests)
    {
        if (quest.questState != QS_NONE && quest.mIndex == index)
            return &quest;
    }
    return nullptr;
}

// Completed quests count as well, since their state is not QS_NONE either. PickQuestReward uses
// this to avoid offering the same kid twice.
bool WorldQuestOffersReward(int rewardType)
{
    for (const WorldQuest& quest : gPlayer->mWorldQuests)
    {
        if (quest.questState != QS_NONE && quest.mRewardType == rewardType)
            return true;
    }
    return false;
}

int WorldQuestGetRunType(const WorldQuest* pQuest) { return pQuest->mRunType; }

XAsset* WorldQuestGetBossImage(const WorldQuest* pQuest)
{
    return *BossDefGet(pQuest->mBossType, pQuest->mBossVariant)->mpPortrait;
}

XString WorldQuestGetBossName(const WorldQuest* pQuest) { return BossDefGetName(pQuest->mBossType, pQuest->mBossVariant); }

XString WorldQuestGetBossTitle(const WorldQuest* pQuest)
{
    return BossDefGetTitle(pQuest->mBossType, pQuest->mBossVariant);
}

// Counts lines up to the first null, or to BOSS_DEF_MAX_LINES when all 16 are filled, so a full
// list needs no terminator. The GO_ORC_AXE quote gives 3.
static const char* const* sBossDefLines(const char* const* pLines, int* pCount)
{
    int count = 0;
    while (count < BOSS_DEF_MAX_LINES && pLines[count] != nullptr)
        count++;
    *pCount = count;
    return pLines;
}

// The returned array belongs to the static boss table; only the first *pCount entries are lines to
// show.
const char* const* WorldQuestGetBossAbilities(const WorldQuest* pQuest, int* pCount)
{
    return sBossDefLines(BossDefGet(pQuest->mBossType, pQuest->mBossVariant)->mAbilities, pCount);
}

const char* const* WorldQuestGetBossQuote(const WorldQuest* pQuest, int* pCount)
{
    return sBossDefLines(BossDefGet(pQuest->mBossType, pQuest->mBossVariant)->mQuote, pCount);
}

// Higher quest levels give lower numbers: level 1 gives 2, levels 2 to 4 give 1, and 5 upwards
// gives 0. GenerateQuest has to set mLevel before asking.
int WorldQuestGetMinimapDifficulty(const WorldQuest* pQuest)
{
    if (pQuest->mLevel <= 1)
        return 2;
    return pQuest->mLevel <= 4 ? 1 : 0;
}
