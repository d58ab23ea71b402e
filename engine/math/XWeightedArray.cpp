/*
 * Draws one entry from a list with a chance proportional to its weight, by matching a random
 * number below the total weight against a running sum. The list's pick methods end in that same
 * draw and differ in how they cast the item and in whether the entry is then taken out. Removal
 * fills the gap with the last entry, so entries do not keep their order.
 */
#include "XWeightedArray.h"

#include "Rand.h"
#include "core/XAssert.h"

#include <climits>

XWeightedItem* XWeightedArrayPick(XWeightedItem* pItems, int count)
{
    // Summed wide so that large weights cannot overflow unnoticed.
    int64_t totalWeight = 0;
    for (int i = 0; i < count; i++)
        totalWeight += pItems[i].mWeight;
    XASSERT(totalWeight > 0);
    XASSERT(totalWeight <= INT_MAX);
    int64_t r = RandInt((int)totalWeight);
    // The running sum ends at the total, which is above r, so the last entry needs no test.
    int64_t runningSum = 0;
    // Weights 2, 0, 3 total 5: r of 0 or 1 takes the first entry and 2 to 4 the third. The second
    // adds nothing to the sum, so no r falls to it.
    for (int i = 0; i < count - 1; i++)
    {
        runningSum += pItems[i].mWeight;
        if (r < runningSum)
            return &pItems[i];
    }
    return &pItems[count - 1];
}

static intptr_t sXAutoWeightedArrayPickAndRemove(XAutoWeightedArray* pArray)
{
    XWeightedItem* pChosen = XWeightedArrayPick(pArray->mItems, pArray->mItemCount);
    // Read before the last entry overwrites this slot. When the chosen entry is itself the last,
    // it is copied onto itself and just the count drops.
    intptr_t item = pChosen->mItem;
    pArray->mItemCount--;
    *pChosen = pArray->mItems[pArray->mItemCount];
    return item;
}

XAutoWeightedArray::XAutoWeightedArray() : mItemCount(0) {}

void XAutoWeightedArray::AddItem(void* pItem, int weight)
{
    XASSERT(mItemCount < AUTO_WEIGHTED_ARRAY_MAX_ITEMS);
    mItems[mItemCount++] = XWeightedItem{(intptr_t)pItem, weight};
}

void XAutoWeightedArray::AddIntItem(int item, int weight)
{
    XASSERT(mItemCount < AUTO_WEIGHTED_ARRAY_MAX_ITEMS);
    mItems[mItemCount++] = XWeightedItem{item, weight};
}

void* XAutoWeightedArray::PickItem()
{
    return (void*)XWeightedArrayPick(mItems, mItemCount)->mItem;
}

int XAutoWeightedArray::PickIntItem()
{
    return (int)XWeightedArrayPick(mItems, mItemCount)->mItem;
}

void* XAutoWeightedArray::PickAndRemoveItem()
{
    return (void*)sXAutoWeightedArrayPickAndRemove(this);
}

int XAutoWeightedArray::PickAndRemoveIntItem()
{
    return (int)sXAutoWeightedArrayPickAndRemove(this);
}
