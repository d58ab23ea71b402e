/*
 * Checks adding, moving and deleting elements in arrays that a definition owns as a pointer and a
 * count, both found through a field of its def map. The fixture makes one record per test and
 * deletes it afterwards, so texts left in the arrays are freed there. Fill and Texts put letters
 * in and read the order back, which lets the cases be written as plain lists. One array has
 * structs that own a text, the other has bare strings, some owned and some shared with the
 * default.
 */
#include "data/DefinitionVariableArray.h"

#include "DataFixture.h"
#include "core/XMemory.h"
#include "data/DefMap.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct ArrayItem
{
    int32_t mNumber;
    const char* mText;
};

// The arrays come after another field, so their offsets are not zero and a mistake in using the
// field offset would show.
struct ArrayRecord
{
    int32_t mBefore;
    ArrayItem* pItems;
    int32_t mItemCount;
    const char** pNames;
    int32_t mNameCount;
};

const char* const NAME_DEFAULT = "unnamed";

// DEF_ARRAY has no argument for a default, so it is set on a copy of the field, which still works
// as a constant initializer.
constexpr DefField WithDefaultText(DefField field, const char* text)
{
    field.defaultValue.pText = text;
    return field;
}

DefField sArrayItemFields[] = {
    DEF_INT(ArrayItem, mNumber, 42),
    DEF_STRING(ArrayItem, mText, "blank"),
};
DefMap sArrayItemDefMap = DefMapMake("ArrayItem", sizeof(ArrayItem), sArrayItemFields);
DefMap* gpArrayItemDefMap = RegisterDefMapBeforeMain(&sArrayItemDefMap);

// Items() and Names() pick entries 1 and 2 by index, so a field inserted before them changes what
// the tests work on.
DefField sArrayRecordFields[] = {
    DEF_INT(ArrayRecord, mBefore, 0),
    DEF_ARRAY(ArrayRecord, pItems, mItemCount, "ArrayItem"),
    WithDefaultText(DEF_ARRAY(ArrayRecord, pNames, mNameCount, "string"), NAME_DEFAULT),
};
DefMap sArrayRecordDefMap = DefMapMake("ArrayRecord", sizeof(ArrayRecord), sArrayRecordFields);
DefMap* gpArrayRecordDefMap = RegisterDefMapBeforeMain(&sArrayRecordDefMap);

class DefinitionVariableArrayTest : public DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        mpRecord = (ArrayRecord*)DefinitionNew(gpArrayRecordDefMap);
    }

    // The record goes first, while the base fixture is still up; deleted later, it would count as
    // a leak.
    void TearDown() override
    {
        DefinitionDelete(mpRecord, gpArrayRecordDefMap);
        DataFixture::TearDown();
    }

    static const DefField* Items() { return &gpArrayRecordDefMap->pFields[1]; }
    static const DefField* Names() { return &gpArrayRecordDefMap->pFields[2]; }

    // Items whose texts are their own copies of the letters given.
    void Fill(const std::vector<std::string>& texts)
    {
        // Element i is added at position i, which appends only if the array was empty at the
        // start. Tests that loop over cases therefore empty it after each one.
        for (size_t i = 0; i < texts.size(); i++)
        {
            DefinitionVariableArrayAddItem(mpRecord, Items(), (int)i);
            mpRecord->pItems[i].mNumber = (int32_t)i;
            // Replaces the shared default "blank" with a text that the element owns and that has
            // to be freed with it.
            DefDeepCopyString(&mpRecord->pItems[i].mText, texts[i].c_str());
        }
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < mpRecord->mItemCount; i++)
            texts.push_back(mpRecord->pItems[i].mText);
        return texts;
    }

    ArrayRecord* mpRecord = nullptr;
};

TEST_F(DefinitionVariableArrayTest, AddedElementsTakeTheirDefaultsWhereTheyAreInserted)
{
    struct AddCase
    {
        const char* label;
        std::vector<std::string> before;
        int position;
        std::vector<std::string> after;
    };
    // Inserting at 1 into a, b moves b to index 2 and leaves the new element between them. A
    // position equal to the count is allowed and appends.
    const AddCase cases[] = {
        {"into an empty array", {}, 0, {"blank"}},
        {"at the count appends", {"a", "b"}, 2, {"a", "b", "blank"}},
        {"at the front", {"a", "b"}, 0, {"blank", "a", "b"}},
        {"between two", {"a", "b"}, 1, {"a", "blank", "b"}},
    };
    for (const AddCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        Fill(c.before);
        DefinitionVariableArrayAddItem(mpRecord, Items(), c.position);
        ASSERT_EQ(mpRecord->mItemCount, (int32_t)c.after.size());
        EXPECT_EQ(Texts(), c.after);
        EXPECT_EQ(mpRecord->pItems[c.position].mNumber, 42);
        EXPECT_STREQ(mpRecord->pItems[c.position].mText, "blank");
        while (mpRecord->mItemCount > 0)
            DefinitionVariableArrayDeleteItem(mpRecord, Items(), 0);
    }
    // The array is empty here, so 1 is one past the last position allowed.
    EXPECT_XASSERT(DefinitionVariableArrayAddItem(mpRecord, Items(), 1), "position <= *pcount");
    EXPECT_EQ(mpRecord->mItemCount, 0);
}

TEST_F(DefinitionVariableArrayTest, MovingShiftsTheElementsBetween)
{
    struct MoveCase
    {
        int from;
        int to;
        std::vector<std::string> after;
    };
    // The second number is the final index of the element. Moving 0 to 2 takes out a, shifts b and
    // c down by one and puts a at index 2.
    const MoveCase cases[] = {
        {0, 2, {"b", "c", "a"}},
        {2, 0, {"c", "a", "b"}},
        {0, 1, {"b", "a", "c"}},
        {2, 1, {"a", "c", "b"}},
    };
    for (const MoveCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Fill({"a", "b", "c"});
        ArrayItem* pBlock = mpRecord->pItems;
        DefinitionVariableArrayMoveItem(mpRecord, Items(), c.from, c.to);
        EXPECT_EQ(Texts(), c.after);
        EXPECT_EQ(mpRecord->pItems, pBlock) << "moved in place";
        for (int i = 0; i < 3; i++)
            DefinitionVariableArrayDeleteItem(mpRecord, Items(), 0);
    }
    Fill({"a", "b"});
    // Moving an element onto itself is refused, and so is position 2 in an array of two: unlike
    // adding, moving can't go to the count.
    EXPECT_XASSERT(DefinitionVariableArrayMoveItem(mpRecord, Items(), 1, 1), "newPosition != currentPosition");
    EXPECT_XASSERT(DefinitionVariableArrayMoveItem(mpRecord, Items(), 0, 2), "newPosition < count");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b"}));
}

// The fixture fails on a leak: a deleted element's text must be freed, the others' kept.
TEST_F(DefinitionVariableArrayTest, DeletingFreesTheElementAndMarksTheVacatedSlot)
{
    Fill({"a", "b", "c"});
    ArrayItem* pBlock = mpRecord->pItems;
    DefinitionVariableArrayDeleteItem(mpRecord, Items(), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(mpRecord->pItems, pBlock) << "the block keeps its size";
    // After the delete, c sits at index 1 and the old slot 2 is outside the count. Its bytes are
    // overwritten with 0xFD, so the stale text pointer there can't pass for a valid one.
    const uint8_t* pVacated = (const uint8_t*)&pBlock[2];
    for (size_t i = 0; i < sizeof(ArrayItem); i++)
        EXPECT_EQ(pVacated[i], 0xFD) << "byte " << i;

    // Deletes c and then a. Only when the last element goes is the block itself released and the
    // pointer set to null.
    DefinitionVariableArrayDeleteItem(mpRecord, Items(), 1);
    DefinitionVariableArrayDeleteItem(mpRecord, Items(), 0);
    EXPECT_EQ(mpRecord->pItems, nullptr) << "the only element gone";
    EXPECT_EQ(mpRecord->mItemCount, 0);
    EXPECT_XASSERT(DefinitionVariableArrayDeleteItem(mpRecord, Items(), 0), "position < *pcount");
}

TEST_F(DefinitionVariableArrayTest, StringElementsAreOwnedAndFreed)
{
    DefinitionVariableArrayInitToSize(mpRecord, Names(), 3);
    ASSERT_EQ(mpRecord->mNameCount, 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(mpRecord->pNames[i], NAME_DEFAULT) << "the default is shared, not copied";
    // Now 0 and 2 are owned and 1 is shared. Deleting index 0 leaves default, third; moving 1 to 0
    // gives third, default.
    DefDeepCopyString(&mpRecord->pNames[0], "first");
    DefDeepCopyString(&mpRecord->pNames[2], "third");
    DefinitionVariableArrayDeleteItem(mpRecord, Names(), 0);
    DefinitionVariableArrayMoveItem(mpRecord, Names(), 1, 0);
    EXPECT_STREQ(mpRecord->pNames[0], "third");
    EXPECT_EQ(mpRecord->pNames[1], NAME_DEFAULT);
    // Sizing is for empty arrays: the refused call leaves both elements in place, to be freed in
    // TearDown.
    EXPECT_XASSERT(DefinitionVariableArrayInitToSize(mpRecord, Names(), 2), "0 == *pcount");
    EXPECT_EQ(mpRecord->mNameCount, 2);

    // A size of zero is allowed and allocates nothing.
    DefinitionVariableArrayInitToSize(mpRecord, Items(), 0);
    EXPECT_EQ(mpRecord->pItems, nullptr);
    EXPECT_EQ(mpRecord->mItemCount, 0);
}

} // namespace
