/*
 * Checks weighted random picking, both from plain arrays and from the fixed-capacity
 * XAutoWeightedArray. The fixture's mOracle repeats the draws of the generator that the picks use,
 * so a test can predict which entry comes out. This works only while one oracle call is made for
 * each pick, in the same order.
 */
#include "math/XWeightedArray.h"

#include "RandomOracle.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

static_assert(sizeof(XWeightedItem::mItem) == sizeof(void*), "an item holds a whole pointer");

class XWeightedArray : public GRandomOracleTest<31337>
{
};

TEST_F(XWeightedArray, PickFollowsTheRunningSum)
{
    XWeightedItem items[] = {{10, 3}, {20, 1}};
    for (int i = 0; i < 200; i++)
    {
        XWeightedItem* pPicked = XWeightedArrayPick(items, 2);
        // The draw is taken modulo the total weight of 4: 0, 1 and 2 fall in the first item's
        // share, 3 in the second's.
        ASSERT_EQ(pPicked, mOracle() % 4 < 3 ? &items[0] : &items[1]);
    }
}

TEST_F(XWeightedArray, ZeroWeightsAreNeverPicked)
{
    XWeightedItem items[] = {{1, 0}, {2, 5}, {3, 0}};
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(XWeightedArrayPick(items, 3), &items[1]);
    // Callers exclude an entry from later picks by zeroing its weight.
    XWeightedItem spots[] = {{1, 2}, {2, 2}, {3, 0}};
    XWeightedItem* pFirst = XWeightedArrayPick(spots, 3);
    // With the first pick zeroed, the other entry of weight 2 is the only one left, whatever the
    // draw.
    pFirst->mWeight = 0;
    XWeightedItem* pSecond = XWeightedArrayPick(spots, 3);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_NE(pSecond, &spots[2]);
}

TEST_F(XWeightedArray, PickAssertions)
{
    XWeightedItem zero[] = {{1, 0}, {2, 0}};
    EXPECT_XASSERT(XWeightedArrayPick(zero, 2), "totalWeight > 0");
    EXPECT_XASSERT(XWeightedArrayPick(zero, 0), "totalWeight > 0");
    // The sum no longer wraps into a small or negative total.
    XWeightedItem huge[] = {{1, INT_MAX}, {2, INT_MAX}, {3, 2}};
    EXPECT_XASSERT(XWeightedArrayPick(huge, 3), "totalWeight <= INT_MAX");
}

TEST_F(XWeightedArray, AutoArrayIntItems)
{
    XAutoWeightedArray array;
    EXPECT_EQ(array.mItemCount, 0);
    array.AddIntItem(100, 1);
    array.AddIntItem(200, 0);
    array.AddIntItem(300, 2);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(array.PickIntItem(), mOracle() % 3 < 1 ? 100 : 300);
    EXPECT_EQ(array.mItemCount, 3);

    XAutoWeightedArray three;
    for (int item : {100, 200, 300})
        three.AddIntItem(item, 1);
    for (int round = 0; round < 10; round++)
    {
        // Removal changes the array, so each round works on a fresh copy.
        XAutoWeightedArray copy = three;
        int chosen = (int)(mOracle() % 3);
        EXPECT_EQ(copy.PickAndRemoveIntItem(), three.mItems[chosen].mItem);
        // The last entry took the chosen one's place.
        ASSERT_EQ(copy.mItemCount, 2);
        intptr_t expected[3] = {100, 200, 300};
        // If 100 is chosen, the array becomes 300, 200. If the last entry is chosen, the first two
        // stay as they were.
        expected[chosen] = 300;
        EXPECT_EQ(copy.mItems[0].mItem, expected[0]);
        EXPECT_EQ(copy.mItems[1].mItem, expected[1]);
    }

    XAutoWeightedArray single;
    single.AddIntItem(-7, 4);
    EXPECT_EQ(single.PickAndRemoveIntItem(), -7);
    EXPECT_EQ(single.mItemCount, 0);
}

TEST_F(XWeightedArray, AutoArrayPointerItemsKeepAllTheirBits)
{
    int a = 0, b = 0;
    XAutoWeightedArray array;
    array.AddItem(&a, 1);
    array.AddItem(&b, 1);
    void* pPicked = array.PickItem();
    EXPECT_EQ(pPicked, mOracle() % 2 == 0 ? (void*)&a : (void*)&b);
    void* pRemoved = array.PickAndRemoveItem();
    EXPECT_EQ(pRemoved, mOracle() % 2 == 0 ? (void*)&a : (void*)&b);
    // One item is left, so the result is certain and the oracle is not needed.
    EXPECT_EQ(array.PickAndRemoveItem(), pRemoved == &a ? (void*)&b : (void*)&a);
}

TEST_F(XWeightedArray, AutoArrayCapacity)
{
    XAutoWeightedArray ints, pointers;
    for (int i = 0; i < AUTO_WEIGHTED_ARRAY_MAX_ITEMS; i++)
    {
        ints.AddIntItem(i, 1);
        // The same pointer may be added repeatedly, as the array does not look for duplicates.
        pointers.AddItem(&ints, 1);
    }
    EXPECT_EQ(ints.mItemCount, 128);
    EXPECT_XASSERT(ints.AddIntItem(128, 1), "mItemCount < AUTO_WEIGHTED_ARRAY_MAX_ITEMS");
    EXPECT_XASSERT(pointers.AddItem(&ints, 1), "mItemCount < AUTO_WEIGHTED_ARRAY_MAX_ITEMS");
}

} // namespace
