// Treasure tests: a Board and a profile whose shop, team and herb bag the screens' and objects'
// doubles answer from, and gRandom started from a fixed seed.
#pragma once

#include "code/Board.h"
#include "code/Gorb.h"

#include "support/GameFixture.h"

#include <cstdint>
#include <set>

class GorbFixture : public GameFixture
{
protected:
    void SetUp() override;

    // A shop record of the type, bought that many times (the first record of a type counts).
    void AddShopItem(int type, int timesBought);
    // The gear types some kid of the team or the bench can use; every gear type at the start.
    void SetUsableGear(std::set<int> types);
    void SetHerbBagBought(bool bought);
    GameObject* AddKnight(int objectType);
    // Puts the item into the knight type's slot of that kind with the given affixes.
    GorbItem* Equip(int knightType, int kind, int itemType, std::initializer_list<int32_t> affixes);

    Board* mpBoard = nullptr;
    std::set<int> mUsableGear;
};

// The random generator's state as a count of draws is not kept, so tests compare the next word.
uint32_t GorbPeekNextRandom();
