#include "code/objects/GameObject.h"

#include "core/DataArray.h"

#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

class GameObjectTest : public MemoryFixture
{
};

// The pool constructs over a zeroed record and destroys before the 0xFD fill; a text left behind
// would fail the leak check.
TEST_F(GameObjectTest, PoolRecordsStartAsNewObjectsAndReleaseTheirText)
{
    DataArray<GameObject> objects;
    DataArrayInitialize(&objects, 1024, "GameObjects");
    GameObject* pObject = DataArrayAlloc(&objects);
    pObject->mText = "+12 candy";
    pObject->mObjectAge = 5;
    DataArrayFree(&objects, pObject);

    GameObject* pReused = DataArrayAlloc(&objects);
    EXPECT_EQ(pReused, pObject);
    EXPECT_EQ(pReused->mObjectType, 0);
    EXPECT_EQ(pReused->mState, 0);
    EXPECT_EQ(pReused->mStateTimer, 0);
    EXPECT_FALSE(pReused->mRemove);
    EXPECT_EQ(pReused->mDrawLayer, 130000);
    EXPECT_EQ(pReused->mObjectAge, 0);
    EXPECT_TRUE(pReused->mText.IsEmpty());
    pReused->mText = "kept until the pool goes";
    DataArrayDispose(&objects);
}

}   // namespace
