// Flanim 2-D animation.
#pragma once

#include <cstdint>

struct XAsset;

// Owner modes of an instance: who updates and draws it.
constexpr int32_t FLANIM_OWNER_CREATOR = 0;
constexpr int32_t FLANIM_OWNER_BOARD = 1;          // drawn in the Board's sorted list by mSortKey
constexpr int32_t FLANIM_OWNER_ATTACHMENT = 3;

// One playing instance of a flanim asset (the asset's definition is the schema's Flanim).
struct FlanimInstance
{
    XAsset* mAsset;
    bool mDone;                 // finished; destroyed at the end of the simulation step
    int32_t mSortKey;
    int32_t mOwnerMode;
};

void FlanimInitForGame();
void FlanimDisposeForGame();
void FlanimRemoveFinished();
void FlanimDestroy(FlanimInstance* pFlanim);
bool FlanimIterateNextActive(FlanimInstance** ppCursor);   // null starts; skips finished instances
