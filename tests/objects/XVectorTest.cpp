/*
 * Checks that an XVector keeps its contents as it grows, fills a removed slot from the end, and
 * asserts on use outside its initialized lifetime or index range.
 */
#include "code/objects/XVector.h"

#include "support/AssertCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

namespace
{

class XVectorTest : public MemoryFixture
{
};

TEST_F(XVectorTest, GrowingKeepsTheContents)
{
    XVector<int> vector;
    vector.VectorInitialize(1024);
    for (int i = 0; i < 2048; i++)
        *vector.VectorAlloc() = i * 7;
    EXPECT_EQ(vector.mCapacity, 2048);
    ASSERT_EQ(vector.mCount, 2048);
    for (int i = 0; i < 2048; i++)
        ASSERT_EQ(vector[i], i * 7);
    vector.VectorDispose();
    EXPECT_EQ(vector.mpArray, nullptr);
    EXPECT_EQ(vector.mCapacity, 0);
    // Disposal leaves the count as it was, so mCount alone can't tell whether a vector still has
    // storage.
    EXPECT_EQ(vector.mCount, 2048);
}

TEST_F(XVectorTest, RemovingMovesTheLastIntoTheSlot)
{
    XVector<int> vector;
    vector.VectorInitialize(4);
    for (int i = 0; i < 4; i++)
        *vector.VectorAlloc() = i;
    // 0,1,2,3 becomes 0,3,2; removing index 2 then drops the last element itself, leaving 0,3.
    vector.VectorRemoveSwap(1);
    vector.VectorRemoveSwap(2);
    ASSERT_EQ(vector.mCount, 2);
    EXPECT_EQ(vector[0], 0);
    EXPECT_EQ(vector[1], 3);
    vector.VectorDispose();
}

TEST_F(XVectorTest, MisuseAsserts)
{
    XVector<int> vector;
    EXPECT_XASSERT(vector.VectorAlloc(), "mCapacity > 0");
    vector.VectorInitialize(2);
    EXPECT_XASSERT(vector.VectorInitialize(2), "mpArray == NULL");
    *vector.VectorAlloc() = 1;
    // The bound is the count, not the capacity: index 1 fails with one element in room for two.
    EXPECT_XASSERT(vector[1], "index < mCount");
    EXPECT_XASSERT(vector[-1], "index >= 0");
    vector.VectorDispose();
    EXPECT_XASSERT(vector.VectorDispose(), "mpArray != NULL");
}

}   // namespace
