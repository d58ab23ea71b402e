// Shipped animations as the game compiles them: the repository's named res/ folders copied into the
// fixture's tree, its sources started and the game's flanim records up.
#pragma once

#include "support/AssetFixture.h"

#include "app/GameState.h"

#include <initializer_list>
#include <vector>

struct Flanim;

class ShippedFlanimFixture : public AssetFixture
{
protected:
    explicit ShippedFlanimFixture(std::initializer_list<const char*> folders) : mFolders(folders) {}
    void SetUp() override;
    void TearDown() override;

    GameData mGameData = {};

private:
    std::vector<const char*> mFolders;
};

// The first layer whose name begins with the prefix; -1 when none does.
int FlanimLayerWithPrefix(const Flanim* pDef, const char* prefix);
// Every layer shows on the action's last frame the image and corners (within 0.02) of its first,
// so the action loops without a jump.
void ExpectActionEndsWhereItStarts(const Flanim* pDef, const char* action);
