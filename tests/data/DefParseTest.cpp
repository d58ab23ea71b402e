/*
 * Checks the tree of named items behind text definitions: lookup, editing in place, deep copying,
 * moving items and release. DescribeParseTree flattens a tree to one line, name=value for a value
 * and name[...] for a sub-tree, so order and nesting are compared together. SetUp gives each test
 * an empty tree, and TearDown destroys it with whatever still hangs in it. An item taken out of a
 * tree belongs to the test until it is destroyed or appended elsewhere.
 */
#include "data/DefParse.h"

#include "DataFixture.h"
#include "TextDefFixture.h"
#include "math/Vector.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class DefParseTest : public DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // The tree is made after the base fixture is up and destroyed before it goes down, so it
        // lives wholly inside that lifetime.
        mpTree = DefParseTreeNew();
    }

    void TearDown() override
    {
        DefParseTreeDestroy(mpTree);
        DataFixture::TearDown();
    }

    DefParseTree* mpTree = nullptr;
};

TEST_F(DefParseTest, FindsItemsByNameWithoutCase)
{
    DefParseTreeSetItemString(mpTree, "Speed", "3");
    DefParseTreeSetItemString(mpTree, "name", "box");
    EXPECT_EQ(DefParseTreeFindItem(mpTree, "SPEED")->value, "3");
    EXPECT_EQ(DefParseTreeGetItemValue(mpTree, "NAME"), "box");
    // A prefix does not match; only the whole name does.
    EXPECT_EQ(DefParseTreeFindItem(mpTree, "Spee"), nullptr);
    EXPECT_EQ(DefParseTreeGetItemValue(mpTree, "missing"), "");
    EXPECT_EQ(DefParseTreeFindItem(nullptr, "Speed"), nullptr);
    EXPECT_EQ(DefParseTreeGetItemValue(nullptr, "Speed"), "");
}

// Editing keeps the place of the first item of a name and empties it before it takes the new value.
TEST_F(DefParseTest, FindOrAddEmptiesAndRenamesTheFirstItemOfTheName)
{
    DefParseTreeAddItem(mpTree, "p")->value = "1";
    DefParseTreeAddSubTree(mpTree, "P");
    DefParseTreeAddItem(mpTree, "q")->value = "2";
    // Both "p" and "P" match here, and the first one is changed: its value "1" is dropped for an
    // empty sub-tree, while the second item stays as it was.
    DefParseTreeSetItemSubTree(mpTree, "p");
    EXPECT_EQ(DescribeParseTree(mpTree), "p[] P[] q=2");
    DefParseTreeSetItemString(mpTree, "P", "new");
    EXPECT_EQ(DescribeParseTree(mpTree), "P=new P[] q=2") << "the sub-tree was destroyed, the name respelled";
    DefParseTreeSetItemVec3(mpTree, "pos", Vec3{1.5f, -2.0f, 0.1f});
    DefParseTreeSetVersion(mpTree, 3);
    // The version is an ordinary item named _version, so setting it twice replaces 3 by 4 and adds
    // no second item.
    DefParseTreeSetVersion(mpTree, 4);
    EXPECT_EQ(DescribeParseTree(mpTree), "P=new P[] q=2 pos=1.5 -2 0.1 _version=4");
}

TEST_F(DefParseTest, FindsTheSubTreeHoldingAValue)
{
    for (const char* name : {"start", "Exit", "shop"})
        DefParseTreeSetItemString(DefParseTreeAddSubTree(mpTree, "marker"), "name", name);
    DefParseTreeSetItemString(DefParseTreeAddSubTree(mpTree, "light"), "name", "exit");
    DefParseTree* pExit = DefParseTreeFindSubTreeWithValue(mpTree, "Marker", "NAME", "exit");
    ASSERT_NE(pExit, nullptr);
    EXPECT_EQ(DefParseTreeGetItemValue(pExit, "name"), "Exit");
    // Three markers were added in the order start, Exit, shop, so the match must be the second
    // item. The light named "exit" must not count, since its item name differs.
    EXPECT_EQ(pExit, mpTree->itemList.mpHead->mpNext->mValue->pSubTree);
    EXPECT_EQ(DefParseTreeFindSubTreeWithValue(mpTree, "marker", "name", "door"), nullptr);
    EXPECT_EQ(DefParseTreeFindSubTreeWithValue(nullptr, "marker", "name", "exit"), nullptr);
}

TEST_F(DefParseTest, DuplicateIsDeepAndIndependent)
{
    DefParseItem* pList = DefParseTreeSetItemSubTree(mpTree, "list");
    DefParseItem* pKey = DefParseTreeAddItem(pList->pSubTree, "key");
    pKey->value = "7";
    pKey->openInline = 1;
    pKey->closeInline = 1;
    DefField field = {};
    pKey->pField = &field;
    DefParseTree* pCopy = DefParseTreeDuplicate(mpTree);
    // The original key goes from 7 to 8 after copying; the copy still showing 7 proves that the
    // nested level was duplicated too.
    DefParseTreeSetItemString(mpTree->itemList.GetHead()->pSubTree, "key", "8");
    EXPECT_EQ(DescribeParseTree(pCopy), "list[key=7]");
    const DefParseItem* pCopyKey = pCopy->itemList.GetHead()->pSubTree->itemList.GetHead();
    EXPECT_NE(pCopyKey, pKey);
    EXPECT_EQ(pCopyKey->pField, &field);
    EXPECT_EQ(pCopyKey->openInline, 1);
    EXPECT_EQ(pCopyKey->closeInline, 1);
    DefParseTreeDestroy(pCopy);
}

TEST_F(DefParseTest, ItemsMoveBetweenTrees)
{
    DefParseTreeAddItem(mpTree, "a")->value = "1";
    DefParseTreeAddSubTree(mpTree, "b");
    // Removal unlinks the item and hands it over with its sub-tree intact, which is why it can be
    // appended to another tree below.
    DefParseItem* pItem = DefParseTreeRemoveItem(mpTree, "B");
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(DefParseTreeRemoveItem(mpTree, "b"), nullptr);
    DefParseTree* pOther = DefParseTreeNew();
    DefParseTreeAppendItem(pOther, pItem);
    EXPECT_EQ(DescribeParseTree(mpTree), "a=1");
    EXPECT_EQ(DescribeParseTree(pOther), "b[]");
    DefParseTreeDestroy(pOther);
    DefParseItemDestroy(DefParseTreeRemoveItem(mpTree, "a"));
    EXPECT_EQ(mpTree->itemList.GetCount(), 0);
}

TEST_F(DefParseTest, FreeingAssertsThatNothingHangsBelow)
{
    DefParseTree* pSubTree = DefParseTreeAddSubTree(mpTree, "b");
    DefParseItem* pItem = mpTree->itemList.GetHead();
    // Free releases a single record and insists that it is empty, unlike Destroy, which takes the
    // contents along. The string must match the asserted expression exactly.
    EXPECT_XASSERT(DefParseTreeFree(mpTree), "pParseTree->itemList.GetCount() == 0");
    EXPECT_XASSERT(DefParseItemFree(pItem), "pParseItem->pSubTree == NULL");
    EXPECT_NE(pSubTree, nullptr);
}

// The pools report what was never given back, as every engine pool does.
TEST_F(DefParseTest, ThePoolsReportLeakedRecords)
{
    mpTree = nullptr;   // left out, with one more
    DefParseTreeNew();
    DebugOutputCapture capture;
    // The report goes to the debug output, so the capture has to exist before the pools are
    // disposed of.
    DefParseDisposeForApp();
    EXPECT_NE(capture.Text().find("Memory Leaks Detected In XTypedAllocator"), std::string::npos);
    DefParseInitForApp();
}

} // namespace
