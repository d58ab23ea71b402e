// The recording doubles that stand in for the game's other libraries in these tests.
#include "code/objects/ObjectCombat.h"
#include "code/objects/Physics.h"
#include "code/screens/GameDialog.h"
#include "code/screens/TestJumps.h"

#include "support/DoubleRecorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Both hooks reset the recorder, so recorded calls and prepared answers neither come in from an
// earlier test nor go on to a later one.
class DoubleRecorderTest : public testing::Test
{
protected:
    void SetUp() override { DoubleReset(); }
    void TearDown() override { DoubleReset(); }
};

TEST_F(DoubleRecorderTest, CallsAreRecordedInOrderWithTheirArguments)
{
    JumpToTest(9);
    PhysicsInit(Vec3{0, 98, 0}, Vec3{0, 0, 1});
    GameDialog dialog;
    dialog.GameDialogShow(6, "Main Menu", "Go?", "Yes", "No", 2);
    // The address differs from run to run, so the expected text is built from it. The same text
    // must appear in the constructor's record and in the method's.
    std::string pointer = DoubleArgText(&dialog);
    EXPECT_EQ(DoubleCallTexts(), (std::vector<std::string>{
                                     "JumpToTest(9)",
                                     "PhysicsInit((0, 98, 0), (0, 0, 1))",
                                     "GameDialog::GameDialog(" + pointer + ")",
                                     "GameDialog::GameDialogShow(" + pointer +
                                         ", 6, \"Main Menu\", \"Go?\", \"Yes\", \"No\", 2)",
                                 }));
    EXPECT_EQ(DoubleCount("JumpToTest"), 1);
    EXPECT_EQ(DoubleCount("JumpToRunType"), 0);
}

TEST_F(DoubleRecorderTest, AnswersAreZeroValuesOrFunctionsOfTheArguments)
{
    // A made-up address: the test only passes it on and compares it, and no object exists there.
    GameObject* pObject = reinterpret_cast<GameObject*>(0x1000);
    EXPECT_FALSE(IsTargetable(pObject));
    EXPECT_EQ(NextDamageId(), 0);
    DoubleAnswer("NextDamageId", 41);
    EXPECT_EQ(NextDamageId(), 41);
    DoubleAnswerWith<bool, const GameObject*>("IsTargetable", [&](const GameObject* p) { return p == pObject; });
    EXPECT_TRUE(IsTargetable(pObject));
    EXPECT_FALSE(IsTargetable(nullptr));
    int jumps = 0;
    DoubleAnswerWith<void, int>("JumpToTest", [&](int scenario) { jumps += scenario; });
    JumpToTest(3);
    JumpToTest(4);
    EXPECT_EQ(jumps, 7);
    DoubleReset();
    EXPECT_EQ(NextDamageId(), 0);
    // The one call is the NextDamageId just above, so the reset has emptied the call list as well
    // as dropped the answer 41.
    EXPECT_EQ(DoubleCalls().size(), 1u);
}

// An answer of the wrong type is a mistake of the test, never a silent zero.
TEST_F(DoubleRecorderTest, MistypedAnswerFailsTheTest)
{
    DoubleAnswer("NextDamageId", 2.5f);
    EXPECT_NONFATAL_FAILURE(NextDamageId(), "NextDamageId");
    // The callable takes a plain GameObject* where the function has const GameObject*. That
    // difference alone makes the types unequal, and the failure text must name the type that was
    // wanted.
    DoubleAnswerWith<bool, GameObject*>("IsTargetable", [](GameObject*) { return true; });
    EXPECT_NONFATAL_FAILURE(IsTargetable(nullptr), "std::function<bool (GameObject const*)>");
}

}   // namespace
