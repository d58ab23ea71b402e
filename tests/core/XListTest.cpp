/*
 * Checks the doubly linked XList through its methods and its bare node pointers. Several cases
 * build a short list, change it and pass it to ExpectList, which holds both walking directions and
 * the count against one expected vector. Two cases remove nodes during a walk, which works because
 * the cursor leaves a node before it goes or is set back to a neighbour. The last case disposes of
 * the allocators while the list still holds nodes, so its destructor runs after them.
 */
#include "core/XList.h"

#include "support/AssertCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Fresh allocators per test; a container that keeps anything fails the leak check.
class XListTest : public MemoryFixture
{
};

// Reads the list both ways, so a broken back link shows as a difference.
std::vector<int> Forward(const XList<int>& list)
{
    std::vector<int> values;
    for (XListNode<int>* pNode = list.mpHead; pNode != nullptr; pNode = pNode->mpNext)
        values.push_back(pNode->mValue);
    return values;
}

// Inserting each value at the front undoes the tail-to-head order, so the result compares with the
// same vector as Forward.
std::vector<int> Backward(const XList<int>& list)
{
    std::vector<int> values;
    for (XListNode<int>* pNode = list.mpTail; pNode != nullptr; pNode = pNode->mpPrev)
        values.insert(values.begin(), pNode->mValue);
    return values;
}

void ExpectList(const XList<int>& list, const std::vector<int>& expected)
{
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), expected);
    EXPECT_EQ(list.GetCount(), (int)expected.size());
    EXPECT_EQ(list.IsEmpty(), expected.empty());
}

TEST_F(XListTest, AddAtBothEndsAndInsertBefore)
{
    XList<int> list;
    list.AddTail(2);
    list.AddHead(1);
    // AddTail and AddHead without a value return a reference to the new element, which the
    // assignment fills.
    list.AddTail() = 4;
    list.AddHead() = 0;
    ExpectList(list, {0, 1, 2, 4});
    EXPECT_EQ(list.GetHead(), 0);
    EXPECT_EQ(list.GetTail(), 4);

    XListNode<int>* pInserted = list.InsertBefore(list.Find(4), 3);
    EXPECT_EQ(pInserted->mValue, 3);
    // A null position means the end of the list, so 5 becomes the new tail.
    list.InsertBefore(nullptr, 5);
    list.InsertBefore(list.mpHead, -1);
    ExpectList(list, {-1, 0, 1, 2, 3, 4, 5});
}

TEST_F(XListTest, RemoveAtReturnsTheFollowingNode)
{
    XList<int> list;
    for (int i = 0; i < 4; i++)
        list.AddTail(i);
    XListNode<int>* pNext = list.RemoveAt(list.Find(1));
    EXPECT_EQ(pNext->mValue, 2);
    EXPECT_EQ(list.RemoveAt(list.mpTail), nullptr);
    ExpectList(list, {0, 2});
    // Node 2 follows the head; after this removal it is head and tail at once.
    EXPECT_EQ(list.RemoveAt(list.mpHead)->mValue, 2);
    ExpectList(list, {2});
}

TEST_F(XListTest, RemoveHeadAndTailGiveTheValuesBack)
{
    XList<std::string> list;
    list.AddTail("first");
    list.AddTail("middle");
    list.AddTail("last");
    EXPECT_EQ(list.RemoveHead(), "first");
    EXPECT_EQ(list.RemoveTail(), "last");
    // This takes the last node, so both end pointers must become null, not just the tail.
    EXPECT_EQ(list.RemoveTail(), "middle");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.mpHead, nullptr);
    EXPECT_EQ(list.mpTail, nullptr);
}

TEST_F(XListTest, EmptyListAssertsWhereAnElementIsNeeded)
{
    XList<int> list;
    EXPECT_XASSERT(list.GetHead(), "mpHead != NULL");
    EXPECT_XASSERT(list.GetTail(), "mpTail != NULL");
    EXPECT_XASSERT(list.RemoveHead(), "mpHead != NULL");
    EXPECT_XASSERT(list.RemoveTail(), "mpTail != NULL");
    XListNode<int>* pIter = list.GetHeadIter();
    EXPECT_EQ(pIter, nullptr);
    EXPECT_XASSERT(list.GetNextIter(&pIter), "iter != NULL");
}

TEST_F(XListTest, WalkThatRemovesEveryElementVisitsEachOnce)
{
    XList<int> list;
    for (int i = 0; i < 5; i++)
        list.AddTail(i);
    std::vector<int> seen;
    XListNode<int>* pIter = list.GetHeadIter();
    while (pIter != nullptr)
    {
        XListNode<int>* pCurrent = pIter;
        // GetNextIter returns the value and moves pIter on first; the removal below then frees a
        // node the walk has already left.
        seen.push_back(list.GetNextIter(&pIter));
        list.RemoveAt(pCurrent);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    ExpectList(list, {});
}

TEST_F(XListTest, WalkRemovingSomeElementsKeepsTheRestLinked)
{
    XList<int> list;
    for (int i = 0; i < 6; i++)
        list.AddTail(i);
    XListNode<int>* pCursor = nullptr;
    while (list.IterateNext(&pCursor))
    {
        if (pCursor->mValue % 2 == 0)
        {
            XListNode<int>* pNext = list.RemoveAt(pCursor);
            // The cursor steps back so that the next IterateNext lands on the follower. Removing 2
            // from 1, 2, 3 gives pNext 3 and cursor 1, and the walk goes on to 3. Removing the
            // head 0 gives a null cursor, which starts again at the new head 1.
            pCursor = pNext != nullptr ? pNext->mpPrev : list.mpTail;
        }
    }
    ExpectList(list, {1, 3, 5});
}

TEST_F(XListTest, FindGivesTheFirstMatchFromTheHead)
{
    XList<int> list;
    for (int value : {5, 7, 5})
        list.AddTail(value);
    // Both 5s have the same value, so the node pointers are compared to tell the first from the
    // last.
    EXPECT_EQ(list.Find(5), list.mpHead);
    EXPECT_EQ(list.Find(7), list.mpHead->mpNext);
    EXPECT_EQ(list.Find(9), nullptr);
}

// Owned resources of every element are released (the leak check watches).
TEST_F(XListTest, RemoveAllAndTheDestructorDestroyElements)
{
    XList<std::string> list;
    for (int i = 0; i < 3; i++)
        list.AddTail(std::string(64, (char)('a' + i)));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    list.AddHead(std::string(64, 'z'));
    EXPECT_EQ(list.GetCount(), 1);
}

// Static lists are destroyed after the allocator is gone; their nodes went with it.
TEST_F(XListTest, ListOutlivingTheAllocatorLeavesItsNodesAlone)
{
    XList<int> list;
    list.AddTail(1);
    list.AddTail(2);
    MemoryDisposeAll();
    EXPECT_TRUE(XAllocIsDisposed());
}

}   // namespace
