// A flanim definition a test gives an asset while it runs: named actions on frame ranges at
// 30 fps and one layer, in place of the content's file. The asset's own definition comes back
// when the fixture goes.
#pragma once

#include "data/FlanimSchema.h"

#include <vector>

struct XAsset;

class FlanimFixture
{
public:
    FlanimFixture(XAsset* pAsset, std::vector<DefFlanimAction> actions, int frameCount);
    ~FlanimFixture();
    FlanimFixture(const FlanimFixture&) = delete;
    FlanimFixture& operator=(const FlanimFixture&) = delete;

private:
    XAsset* mpAsset;
    Flanim mSaved;
    std::vector<DefFlanimAction> mActions;
    DefFlanimLayer mLayer = {"body", {0, 0, 0, 0}};
};
