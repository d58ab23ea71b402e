// Brewing on the inventory hub: a recipe and its herbs make a potion at once, and an animation of
// registered interactions shows the herbs flying into the cauldron and the potion flying out. The
// hub's update runs the interactions while it holds the Board's step.
#pragma once

#include "app/Interaction.h"
#include "math/Vector.h"

#include <cstdint>

constexpr int BREW_POTION_INTERACTION_ID = 10;
constexpr int ITEMS_FLY_INTERACTION_ID = 11;
constexpr int BREW_MAX_INGREDIENTS = 4;
constexpr int BREW_FLY_FRAMES = 70;
constexpr int INV_POTION_SLOT = 26;

// One item of the animation: the flight of an ItemsFlyInteraction moves mPos from mFrom to mTo.
struct BrewFlyEntry
{
    int32_t mGorbType;
    Vec2 mFrom;
    Vec2 mTo;
    Vec2 mPos;                  // where it is drawn
};

// Moves entries that another interaction owns; that owner kills it before its entries go.
class ItemsFlyInteraction : public Interaction
{
public:
    ItemsFlyInteraction(BrewFlyEntry* pEntries, int count, int duration);

    BrewFlyEntry* mpEntries;
    int32_t mCount;
    int32_t mDuration;          // game ticks
};

// Its step is the animation's state: 0 herbs out of their slots, 1 wait, 2 into the cauldron,
// 3 wait, 4 the potion out of it, 5 wait, 6 to the backpack tab, 7 done.
class BrewPotionInteraction : public Interaction
{
public:
    explicit BrewPotionInteraction(int recipeType);

    BrewFlyEntry mIngredients[BREW_MAX_INGREDIENTS];
    BrewFlyEntry mResult;
    int32_t mIngredientCount;
    InteractionHandle mFly;     // the flight running now; 0 none
};

// The herbs a recipe takes and the potion it makes; 0 (and no result) for anything that is no
// recipe of the potions building, which an edited file may hold in a recipe slot.
int RecipieGetIngredients(int recipeType, int ingredients[BREW_MAX_INGREDIENTS], int* pResultType);
// Every herb the recipe takes lies in a herb slot with a stack above 0.
bool RecipieCanBrew(int recipeType);
// BUY on the selected recipe: the herbs are used, the potion added, the animation started.
void PotionRecipieBrewButtonClicked();
// Adds to the stack of the type wherever it is held, else puts a new stack into the first free
// slot of first..last; the slot, or GORBSLOT_NONE when the range is full.
int InvAddStacked(int type, int count, int first, int last);
// A herb bag opens: its recipe into a recipe slot, one of each herb into the herb slots.
void InvOpenHerbBag();
void InvBrewsEnd();                 // every animation of the hub ends now
void InvBrewsDraw();                // from the last handle to the first
