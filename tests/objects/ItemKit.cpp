/*
 * Sets up the Board and player for item tests by answering the fly target and the bag search with
 * doubles, and clears scoring flights before the base kit tears the Board down.
 */
#include "ItemKit.h"

#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/Gorb.h"
#include "code/objects/GameObject.h"
#include "code/objects/Physics.h"
#include "code/screens/Player.h"

void ItemKit::SetUp()
{
    ObjectKit::SetUp();
    DoubleAnswer<Vec2>("Board::GetBagFlyTarget", ITEM_KIT_BAG_TARGET);
    // The search reads gPlayer at each call, so a test may fill slots after SetUp.
    DoubleAnswerWith<int>("FindEmptyBackpackSlot", [] {
        for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
        {
            if (gPlayer->mSlots[slot].mGorbType == GORB_NONE)
                return slot;
        }
        return -1;
    });
}

// The Board's end would bank flights still under way; the kit's Board just drops them.
void ItemKit::TearDown()
{
    for (GameObject* pItem : ObjectsOfType(GO_GORB))
    {
        if (pItem->IsGorbFlyingToScore())
            pItem->mRemove = 1;
    }
    // mRemove only marks an object; this call frees it.
    gBoard->FreeRemovedObjects();
    ObjectKit::TearDown();
}

void ItemKit::StepWithPhysics(int steps)
{
    for (int i = 0; i < steps; i++)
    {
        Step();
        PhysicsStep();
    }
}
