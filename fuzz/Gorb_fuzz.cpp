// A stored item (the 52 bytes of a save's item slot) through the check; an item that passes goes
// through every lookup the game makes on a stored item, none of which may assert or read out of
// bounds, and a kid card and a knight's affixes must come back as stored.
#include "FuzzSupport.h"

#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"

#include <cstring>

static Player* sFuzzPlayer()
{
    static Player* spPlayer = new Player();
    gPlayer = spPlayer;
    return spPlayer;
}

static void sFuzzTypeLookUps(const GorbItem& item)
{
    int type = item.mGorbType;
    (void)(GorbTypeIsHerb(type) + GorbTypeIsWeapon(type) + GorbTypeIsKid(type) + GorbTypeIsScroll(type) +
           GorbTypeIsPotion(type) + GorbTypeGoesInBackpack(type));
    if (!GorbTypeIsArmor(type))
        (void)GetEquipSlotForGorbType(type);
    if (type == GORB_CANDY || type == GORB_DIAMOND || type == GORB_BAG_OF_CANDY)
        (void)GorbGetCandyValue(&item);
    if (type == GORB_MANA_BERRIES || type == GORB_SUPER_MANA_BERRIES)
        (void)GorbGetManaValue(&item);
    int knightType = GorbTypeToKnightType(type);
    if (knightType != KNIGHTTYPE_NONE && KnightTypeToKidGorbType(knightType) != type)
        FuzzFail("a kid card does not map back to itself");
    if (item.mItemLevel > 0)
        (void)GorbExpectedPower(item.mItemLevel, type);
}

static void sFuzzAffixLookUps(const GorbItem& item)
{
    if (item.mQuality >= 4 && item.mQuality <= 9)
        (void)GorbQualityNumAffixes(item.mQuality);
    for (int i = 0; i < item.mNumAffixes; i++)
    {
        const GorbAffixDef* pDef = GorbAffixDefGet(item.mAffixes[i]);
        if (pDef == nullptr || pDef->mId != item.mAffixes[i])
            FuzzFail("an affix id finds another row");
        (void)ItemCanHaveAffix(item.mGorbType, item.mAffixes[i]);
    }
}

// As the sword knight's weapon, the item gives the knight its power and every affix it carries.
static void sFuzzKnightLookUps(const GorbItem& item)
{
    Player* pPlayer = sFuzzPlayer();
    GorbItem* pWeapon = KnightGetGorbItem(KNIGHTTYPE_SWORD, GORB_SLOT_KIND_WEAPON);
    *pWeapon = item;
    static GameObject sKnight;
    sKnight.mObjectType = GO_KNIGHT_SWORD;
    float power = KnightGetWeaponPower(KNIGHTTYPE_SWORD);
    if (item.mGorbType != GORB_NONE && power != (float)item.mPower)
        FuzzFail("the weapon's power is not the stored one");
    for (int i = 0; i < item.mNumAffixes; i++)
    {
        if (KnightHasAffix(&sKnight, item.mAffixes[i]) != (item.mGorbType != GORB_NONE))
            FuzzFail("a stored affix is not the knight's");
    }
    memset(pPlayer->mSlots, 0, sizeof(pPlayer->mSlots));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzText input(data, size);
    if (input.Size() != sizeof(GorbItem))
        return 0;
    GorbItem item;
    memcpy(&item, input.Text(), sizeof(item));
    if (GorbItemCheck(&item) != nullptr)
        return 0;
    sFuzzTypeLookUps(item);
    sFuzzAffixLookUps(item);
    sFuzzKnightLookUps(item);
    return 0;
}
