/*
 * Brews a potion in the player's slots at once and plays a scene that has no say in the result.
 * PotionRecipieBrewButtonClicked looks the recipe up in a fixed table, finds a slot for the
 * potion, starts a BrewPotionInteraction, then takes the herbs and adds the potion. That
 * interaction is a step machine: it launches an ItemsFlyInteraction over its own entries for each
 * leg and pauses between legs, while InvBrewsDraw paints the entries where the flights have moved
 * them. Running scenes are found through the handles in gInvScreen->mBrews, so the hub must exist
 * first.
 */
#include "InventoryBrew.h"

#include "InventoryActions.h"
#include "InventoryScreen.h"
#include "Player.h"

#include "code/BoardServices.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/GorbPower.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/XCurve.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <initializer_list>

// The comparison is strict: a class that grows to exactly MAX_INTERACTION_SIZE already stops the
// build.
static_assert(sizeof(ItemsFlyInteraction) < MAX_INTERACTION_SIZE, "a flight fits the interaction pool");
static_assert(sizeof(BrewPotionInteraction) < MAX_INTERACTION_SIZE, "a brew fits the interaction pool");

static const Vec2 BREW_SPREAD_POINT = {767.0f, 134.0f};   // above the cauldron
static const Vec2 BREW_CAULDRON_POINT = {767.0f, 259.0f};
static const float BREW_SPREAD_STEP = 15.0f;
static const int BREW_SPREAD_WAIT = 70;
static const int BREW_SHORT_WAIT = 30;
// Herbs going in and the potion coming out show only above the cauldron's rim.
static const RectF BREW_CLIP_RECT = {0.0f, 0.0f, 1024.0f, 222.0f};

// A list that fills all BREW_MAX_INGREDIENTS places has no terminator, so readers must test the
// index as well as the value.
struct Recipe
{
    int mRecipeType;
    int mResultType;
    int mIngredients[BREW_MAX_INGREDIENTS];     // zero-terminated
};

static const Recipe kRecipes[] = {
    {GORB_RECIPE_HEALING_POTION, GORB_HEALING_POTION, {GORB_SWEETBLOOM, GORB_TOADSHROOM}},
};

// Writes only the first count entries of the array; the rest stay uninitialised, so callers must
// loop to the returned count. The healing recipe gives 2.
int RecipieGetIngredients(int recipeType, int ingredients[BREW_MAX_INGREDIENTS], int* pResultType)
{
    *pResultType = GORB_NONE;
    for (const Recipe& recipe : kRecipes)
    {
        if (recipe.mRecipeType != recipeType)
            continue;
        int count = 0;
        // The index is tested first, so a full list is not read past its end.
        while (count < BREW_MAX_INGREDIENTS && recipe.mIngredients[count] != GORB_NONE)
        {
            ingredients[count] = recipe.mIngredients[count];
            count++;
        }
        *pResultType = recipe.mResultType;
        return count;
    }
    return 0;
}

// The stack test matters because brewing lowers a stack to 0 but leaves the type in the slot: such
// a slot still names the herb but has none to give.
static int sHerbSlotWith(int type)
{
    for (int slot = PLAYER_SLOT_HERB_FIRST; slot <= PLAYER_SLOT_HERB_LAST; slot++)
    {
        const GorbItem& herb = gPlayer->mSlots[slot];
        if (herb.mGorbType == type && herb.mStackSize > 0)
            return slot;
    }
    return GORBSLOT_NONE;
}

// Tests each herb for a stack above 0, not for a quantity, so a recipe in the table must name a
// herb no more than once.
bool RecipieCanBrew(int recipeType)
{
    int ingredients[BREW_MAX_INGREDIENTS];
    int result;
    int count = RecipieGetIngredients(recipeType, ingredients, &result);
    for (int i = 0; i < count; i++)
    {
        if (sHerbSlotWith(ingredients[i]) == GORBSLOT_NONE)
            return false;
    }
    // Something that is no recipe has no herb to miss and would pass the loop; the count turns it
    // away.
    return count > 0;
}

// ---- Stacks ----

static int sSlotHolding(int type)
{
    // Searches all character slots by type alone, so a stack that has run down to 0 is found too
    // and gets refilled.
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        if (gPlayer->mSlots[slot].mGorbType == type)
            return slot;
    }
    return GORBSLOT_NONE;
}

// Any other type in the slot is overwritten, so the caller must pass an empty slot or one that
// already holds this type.
static void sAddToSlot(int slot, int type, int count)
{
    GorbItem* pItem = &gPlayer->mSlots[slot];
    if (pItem->mGorbType == type)
        pItem->mStackSize += count;
    else
    {
        GorbItemInit(type, GORB_QUALITY_PLAIN, 0, nullptr, pItem);
        pItem->mStackSize = count;
    }
    gInvScreen->RefreshItemView(slot);
}

// A stack already held wins even when it lies outside first..last; the range only limits where a
// new stack may start. A herb used down to 0 goes back to 1 in its old slot.
int InvAddStacked(int type, int count, int first, int last)
{
    int slot = sSlotHolding(type);
    for (int s = first; s <= last && slot == GORBSLOT_NONE; s++)
    {
        if (gPlayer->mSlots[s].mGorbType == GORB_NONE)
            slot = s;
    }
    if (slot != GORBSLOT_NONE)
        sAddToSlot(slot, type, count);
    return slot;
}

void InvOpenHerbBag()
{
    // Only an edited file fills every recipe or herb slot: what has no place is not given.
    if (InvAddStacked(GORB_RECIPE_HEALING_POTION, 1, PLAYER_SLOT_RECIPE_FIRST, PLAYER_SLOT_RECIPE_LAST) == GORBSLOT_NONE)
        XLogPrintf("Inventory: no free recipe slot for the herb bag's recipe\n");
    // Each herb is placed on its own, so one that finds no slot does not hold back the other.
    for (int herb : {GORB_SWEETBLOOM, GORB_TOADSHROOM})
    {
        if (InvAddStacked(herb, 1, PLAYER_SLOT_HERB_FIRST, PLAYER_SLOT_HERB_LAST) == GORBSLOT_NONE)
            XLogPrintf("Inventory: no free herb slot for the herb bag's herb %d\n", herb);
    }
}

// ---- The animation ----

static Vec2 sTabCentre()
{
    RectF tab = GetTabRect(TAB_BACKPACK);
    return Vec2{(tab.x0 + tab.x1) / 2, (tab.y0 + tab.y1) / 2};
}

// Entries are put at their start here, so a draw before the first update does not show them at a
// stale place.
ItemsFlyInteraction::ItemsFlyInteraction(BrewFlyEntry* pEntries, int count, int duration)
    : mpEntries(pEntries), mCount(count), mDuration(duration)
{
    mInteractionType = ITEMS_FLY_INTERACTION_ID;
    for (int i = 0; i < count; i++)
        pEntries[i].mPos = pEntries[i].mFrom;
}

static void sItemsFlyUpdate(Interaction* pInteraction)
{
    ItemsFlyInteraction* pSelf = (ItemsFlyInteraction*)pInteraction;
    int elapsed = GameGetTicks() - pSelf->mCreateTime;
    // Clamped so that a late update still ends exactly on mTo: with a duration of 70, an elapsed
    // time of 73 counts as 70.
    elapsed = elapsed > pSelf->mDuration ? pSelf->mDuration : elapsed;
    for (int i = 0; i < pSelf->mCount; i++)
    {
        BrewFlyEntry& entry = pSelf->mpEntries[i];
        entry.mPos = XCurveEvalVec2(0, pSelf->mDuration, elapsed, entry.mFrom, entry.mTo, XCURVE_EASE_IN_OUT);
    }
    if (elapsed >= pSelf->mDuration)
        pSelf->Kill();
}

static CRegisterInteraction sRegisterItemsFly(ITEMS_FLY_INTERACTION_ID, sItemsFlyUpdate, nullptr,
                                              sizeof(ItemsFlyInteraction), "ItemsFlyInteraction");

// Must run while the herbs are still in their slots: it asserts that the recipe can brew and takes
// each flight's start from the herb's view.
BrewPotionInteraction::BrewPotionInteraction(int recipeType) : mFly(0)
{
    mInteractionType = BREW_POTION_INTERACTION_ID;
    int ingredients[BREW_MAX_INGREDIENTS];
    int result;
    mIngredientCount = RecipieGetIngredients(recipeType, ingredients, &result);
    bool hasItems = RecipieCanBrew(recipeType);
    XASSERT(hasItems && "hasItems");
    for (int i = 0; i < mIngredientCount; i++)
    {
        BrewFlyEntry& entry = mIngredients[i];
        entry.mGorbType = ingredients[i];
        int slot = sHerbSlotWith(ingredients[i]);
        entry.mFrom = slot == GORBSLOT_NONE ? BREW_SPREAD_POINT : gInvScreen->GetItemInSlot(slot)->mPos;
        entry.mPos = entry.mFrom;
        // Centres the row on the spread point. Two herbs get offsets of -7.5 and +7.5, so they
        // stop at x 759.5 and 774.5; a single herb gets 0.
        float offset = ((float)i - (float)(mIngredientCount - 1) / 2.0f) * BREW_SPREAD_STEP;
        entry.mTo = BREW_SPREAD_POINT + Vec2{offset, 0.0f};
    }
    mResult.mGorbType = result;
    // The potion rests in the cauldron until sFlyResult gives it a leg to fly.
    mResult.mFrom = mResult.mPos = mResult.mTo = BREW_CAULDRON_POINT;
}

static void sFlyThenStep(BrewPotionInteraction* pBrew, BrewFlyEntry* pEntries, int count)
{
    Interaction* pFly = new ItemsFlyInteraction(pEntries, count, BREW_FLY_FRAMES);
    // Kept as a handle, not a pointer, because the flight kills itself when it lands.
    pBrew->mFly = pFly->GetHandle();
    pBrew->WaitForInteraction(pBrew->mFly);
}

static void sFlyResult(BrewPotionInteraction* pBrew, Vec2 from, Vec2 to)
{
    pBrew->mResult.mFrom = from;
    pBrew->mResult.mTo = to;
    sFlyThenStep(pBrew, &pBrew->mResult, 1);
}

// Flights start at steps 0, 2, 4 and 6 and pauses at 1, 3 and 5. Inserting a step means
// renumbering sBrewDraw's ranges too.
static void sBrewUpdate(Interaction* pInteraction)
{
    BrewPotionInteraction* pSelf = (BrewPotionInteraction*)pInteraction;
    switch (pSelf->mStep)
    {
    case 0:
        return sFlyThenStep(pSelf, pSelf->mIngredients, pSelf->mIngredientCount);
    case 1:
        return pSelf->Delay(BREW_SPREAD_WAIT);
    case 2:
        // The next leg starts where the last one ended, and all herbs now share one target.
        for (int i = 0; i < pSelf->mIngredientCount; i++)
        {
            pSelf->mIngredients[i].mFrom = pSelf->mIngredients[i].mTo;
            pSelf->mIngredients[i].mTo = BREW_CAULDRON_POINT;
        }
        return sFlyThenStep(pSelf, pSelf->mIngredients, pSelf->mIngredientCount);
    case 3:
    case 5:
        return pSelf->Delay(BREW_SHORT_WAIT);
    case 4:
        return sFlyResult(pSelf, BREW_CAULDRON_POINT, BREW_SPREAD_POINT);
    case 6:
        return sFlyResult(pSelf, BREW_SPREAD_POINT, sTabCentre());
    default:
        pSelf->Kill();
    }
}

// The flight points into this record: it must not outlive it.
static void sBrewCleanup(Interaction* pInteraction)
{
    BrewPotionInteraction* pSelf = (BrewPotionInteraction*)pInteraction;
    // mFly is not cleared between legs, so this handle may name a flight that has already landed.
    InteractionKill(pSelf->mFly);
    pSelf->mFly = 0;
}

static CRegisterInteraction sRegisterBrew(BREW_POTION_INTERACTION_ID, sBrewUpdate, sBrewCleanup,
                                          sizeof(BrewPotionInteraction), "BrewPotionInteraction");

// A killed interaction can still be reached by its handle until it is deleted; the mark makes it
// count as ended.
static bool sIsRunning(InteractionHandle handle)
{
    Interaction* pInteraction = InteractionGet(handle);
    return pInteraction != nullptr && !pInteraction->mMarkedForDelete;
}

// Takes over the first handle whose scene has ended. When all are busy no scene is shown, and the
// brew itself still goes through.
static void sStartAnimation(int recipeType)
{
    for (InteractionHandle& handle : gInvScreen->mBrews)
    {
        if (!sIsRunning(handle))
        {
            handle = (new BrewPotionInteraction(recipeType))->GetHandle();
            return;
        }
    }
}

// Ends the scenes only: their potions were already added when the button was clicked.
void InvBrewsEnd()
{
    for (InteractionHandle& handle : gInvScreen->mBrews)
    {
        InteractionKill(handle);
        handle = 0;
    }
}

// ---- Brewing ----

// Where the potion goes: onto its stack, else the potion slot, else the backpack.
static int sResultSlot(int type)
{
    int slot = sSlotHolding(type);
    if (slot == GORBSLOT_NONE)
        slot = gPlayer->mSlots[INV_POTION_SLOT].mGorbType == GORB_NONE ? INV_POTION_SLOT : InvFreeBackpackSlot();
    return slot;
}

void PotionRecipieBrewButtonClicked()
{
    InventoryScreen* pHub = gInvScreen;
    XASSERT(pHub->mSelectedInventorySlot != GORBSLOT_NONE && "gInvScreen->mSelectedInventorySlot != GORBSLOT_NONE");
    const InventoryItem* pSelected = pHub->GetItemInSlot(pHub->mSelectedInventorySlot);
    XASSERT(pHub->ItemExists(pSelected) && "aSelectedItem");
    int recipeType = pSelected->mGorbItem->mGorbType;
    if (!RecipieCanBrew(recipeType))
        return;
    int ingredients[BREW_MAX_INGREDIENTS];
    int resultType;
    int count = RecipieGetIngredients(recipeType, ingredients, &resultType);
    int resultSlot = sResultSlot(resultType);
    // Herbs are used only when the potion has a place.
    if (resultSlot == GORBSLOT_NONE)
    {
        XLogPrintf("Inventory: no place for a brewed potion\n");
        return;
    }
    // Must come before the herbs are taken: once the last of a herb is gone, the constructor's
    // check would fail and the flight would have no slot to start from.
    sStartAnimation(recipeType);
    for (int i = 0; i < count; i++)
        gPlayer->mSlots[sHerbSlotWith(ingredients[i])].mStackSize--;
    sAddToSlot(resultSlot, resultType, 1);
    // The potion may have opened a new stack in the backpack, which can change the page count.
    pHub->CountBackpackPages();
}

// ---- Drawing ----

static void sDrawEntry(const BrewFlyEntry& entry, bool clipped)
{
    // Drawn from a temporary item, since the herb's own stack may already be used up.
    GorbItem item = {};
    item.mGorbType = entry.mGorbType;
    item.mQuality = GORB_QUALITY_PLAIN;
    item.mStackSize = 1;
    if (!clipped)
    {
        Transform2D placement;
        placement.position = entry.mPos;
        return DrawGorbItemTransformColor(&item, MAT3_IDENTITY, placement, gSpriteColorDefault);
    }
    XAsset* pImage = GetGorbImageForType(entry.mGorbType).mImage;
    if (pImage == nullptr)
        return;
    // The clipped draw takes a top left corner, so half the image size is taken off to centre it
    // on mPos.
    Vec2 half = TextureGetSize(pImage) * 0.5f;
    SpriteClip clip = {BREW_CLIP_RECT, SPRITE_CLIP_LEFT | SPRITE_CLIP_RIGHT | SPRITE_CLIP_TOP | SPRITE_CLIP_BOTTOM};
    SpriteDrawClipped(pImage, entry.mPos.x - half.x, entry.mPos.y - half.y, clip);
}

static void sBrewDraw(const BrewPotionInteraction* pBrew)
{
    int step = pBrew->mStep;
    // Steps 2 and 4 cross the rim and are clipped: the centre moves between y 134 and 259, and
    // nothing shows below 222. At step 3 nothing is drawn, as the herbs are inside the cauldron.
    if (step <= 2)
    {
        for (int i = 0; i < pBrew->mIngredientCount; i++)
            sDrawEntry(pBrew->mIngredients[i], step == 2);
    }
    else if (step >= 4 && step <= 6)
        sDrawEntry(pBrew->mResult, step == 4);
}

void InvBrewsDraw()
{
    // Counting down leaves the scene with the lowest index on top.
    for (int i = INV_MAX_BREWS - 1; i >= 0; i--)
    {
        InteractionHandle handle = gInvScreen->mBrews[i];
        if (sIsRunning(handle))
            sBrewDraw((const BrewPotionInteraction*)InteractionGet(handle));
    }
}
