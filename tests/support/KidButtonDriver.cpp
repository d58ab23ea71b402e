/*
 * Picks, locates and logs a kid's button: Choose returns the first usable slot in mPreference,
 * PointOf gives the centre of its rectangle, and Record keeps what CountPresses later counts.
 */
#include "KidButtonDriver.h"

#include "code/Board.h"
#include "code/KidButtons.h"
#include "code/objects/GameObject.h"
#include "math/Rect.h"

#include <algorithm>

int KidButtonDriver::Choose() const
{
    if (gBoard == nullptr || gBoard->mState != BOARD_STATE_COMBAT || KidGet() == nullptr)
        return -1;
    for (int slot : mPreference)
    {
        if (CanUseKidActionButton(slot))
            return slot;
    }
    return -1;
}

Vec2 KidButtonDriver::PointOf(int slot)
{
    RectF rect = GetKidActionSlotRect(slot);
    return Vec2{(rect.x0 + rect.x1) * 0.5f, (rect.y0 + rect.y1) * 0.5f};
}

void KidButtonDriver::Record(int slot)
{
    // Call before the press, while the kid's charge and type are still those of this turn; KidGet
    // must not return null here.
    const GameObject* pKid = KidGet();
    bool charge = slot == KID_SLOT_ATTACK && KidCanCharge(pKid);
    mPresses.push_back(KidButtonPress{slot, charge, pKid->mObjectType});
}

int KidButtonDriver::CountPresses(int slot, bool charge) const
{
    // With charge false, swings and charges both count.
    return (int)std::count_if(mPresses.begin(), mPresses.end(), [slot, charge](const KidButtonPress& press) {
        return press.mSlot == slot && (!charge || press.mCharge);
    });
}

static_assert(KID_SLOT_ATTACK == KID_ACTION_ATTACK - 1 && KID_SLOT_SPECIAL == KID_ACTION_SPECIAL - 1 &&
              KID_SLOT_PASS == KID_ACTION_PASS - 1);
