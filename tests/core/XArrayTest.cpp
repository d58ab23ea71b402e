/*
 * Checks an array whose capacity is fixed when it is constructed: it asserts instead of growing.
 * Elements live in storage from the shared allocator, and dropped ones are destroyed and their
 * bytes filled with 0xFD. What a reused slot reads depends on the call: SetSize zeroes it, while
 * Alloc leaves the fill for plain types.
 */
#include "core/XArray.h"

#include "support/AssertCapture.h"
#include "support/MemoryFixture.h"
#include "support/RecordProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

// Fresh allocators per test; a container that keeps anything fails the leak check.
class XArrayTest : public MemoryFixture
{
};

TEST_F(XArrayTest, AppendStopsAtTheReservation)
{
    XArray<int> array(4);
    for (int i = 0; i < 4; i++)
        array.Append(i * 10);
    EXPECT_EQ(array.GetSize(), 4);
    EXPECT_EQ(array[3], 30);
    EXPECT_XASSERT(array.Append(40), "mSize < mSizeReserved");
    EXPECT_XASSERT(array.Alloc(), "mSize < mSizeReserved");
    EXPECT_EQ(array.GetSize(), 4);
}

TEST_F(XArrayTest, SetSizeFillsDroppedElementsAndZeroesRegrownOnes)
{
    XArray<int> array(4);
    array.SetSize(3);
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(array[i], 0);
        array[i] = i + 1;
    }
    array.SetSize(1);
    EXPECT_EQ(array[0], 1);
    // Elements 1 and 2 are now past the size, so they are read through mpData; the index operator
    // would assert.
    EXPECT_TRUE(AllBytesAre(&array.mpData[1], 2 * sizeof(int), 0xFD));
    array.SetSize(3);
    EXPECT_EQ(array[1], 0);
    EXPECT_EQ(array[2], 0);
}

TEST_F(XArrayTest, SetSizeOutsideTheReservationAsserts)
{
    XArray<int> array(4);
    EXPECT_XASSERT(array.SetSize(5), "size_arg >= 0 && size_arg <= mSizeReserved");
    EXPECT_XASSERT(array.SetSize(-1), "size_arg >= 0 && size_arg <= mSizeReserved");
    array.SetSize(4);
    EXPECT_EQ(array.GetSize(), 4);
}

TEST_F(XArrayTest, AllocAfterClearReadsTheFill)
{
    XArray<uint32_t> array(2);
    EXPECT_EQ(array.Alloc(), 0u);
    array.Clear();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetSizeReserved(), 2);
    // The first Alloc read zero because the storage was fresh. Callers reusing a cleared array
    // must write the element themselves.
    EXPECT_EQ(array.Alloc(), 0xFDFDFDFDu);
}

TEST_F(XArrayTest, IndexOutsideTheUsedElementsAsserts)
{
    XArray<int> array(4);
    array.Append(1);
    array.Append(2);
    const XArray<int>& constArray = array;
    // 2 and 3 lie inside the reservation of four but past the two used elements: the bound is the
    // size, not the capacity.
    for (int index : {-1, 2, 3})
    {
        SCOPED_TRACE(index);
        EXPECT_XASSERT(array[index], "index >= 0 && index < mSize");
        EXPECT_XASSERT(constArray.GetAt(index), "index >= 0 && index < mSize");
    }
}

// Owned resources of elements are released by Clear, SetSize and the destructor (the leak check watches).
TEST_F(XArrayTest, ElementsAreDestroyedWhenDropped)
{
    XArray<std::string> array(3);
    // 64 characters are too long for the usual in-place string buffer, so each element owns memory
    // that a skipped destructor would leak.
    array.Append(std::string(64, 'a'));
    array.Append(std::string(64, 'b'));
    array.SetSize(1);
    array.Clear();
    array.Append(std::string(64, 'c'));
    // This slot held a destroyed string. Assigning to it is valid only because Alloc constructs a
    // new object there first.
    array.Alloc() = std::string(64, 'd');
    EXPECT_EQ(array[1], std::string(64, 'd'));
}

TEST_F(XArrayTest, EmptyArrayTakesItsCapacityFromANewOne)
{
    XArray<int> array;
    EXPECT_EQ(array.GetSizeReserved(), 0);
    EXPECT_XASSERT(array.Append(1), "mSize < mSizeReserved");
    // Assignment is how an empty array gains capacity, and the storage must outlive the temporary.
    array = XArray<int>(2);
    array.Append(1);
    array.Append(2);
    EXPECT_EQ(array.GetSizeReserved(), 2);
    EXPECT_EQ(array[1], 2);
}

// Static arrays are destroyed after the allocator is gone; their storage went with it.
TEST_F(XArrayTest, ArrayOutlivingTheAllocatorLeavesItsStorageAlone)
{
    XArray<int> array(4);
    array.Append(1);
    MemoryDisposeAll();
    EXPECT_TRUE(XAllocIsDisposed());
}

}   // namespace
