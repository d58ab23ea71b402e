/*
 * Runs interactions on a clock set by hand and compares the log of their updates and cleanups with
 * the expected order. The fixture starts the system at tick 100; each Tick clears the log, moves
 * the clock on by one and makes one pass over the instances. Killing an instance marks it and runs
 * its cleanup at once, while its memory goes in a later pass, so the tests look up handles after a
 * tick. The last two tests check registration limits and polyphony keys without the fixture.
 */
#include "app/Interaction.h"

#include "support/AssertCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

int gTicks = 0;
int TestTime()
{
    return gTicks;
}

// What the updates and cleanups saw, as "name:step" and "cleanup:name".
std::vector<std::string> gLog;

enum
{
    TYPE_SCRIPTED = 1,
    TYPE_REPLACEABLE = 2,
    TYPE_UNREGISTERED = 1023,
};

// Runs a script of actions keyed by its step.
class Scripted : public Interaction
{
public:
    Scripted(const char* name, void (*act)(Scripted*) = nullptr) : mName(name), mAct(act)
    {
        mInteractionType = TYPE_SCRIPTED;
    }
    const char* mName;   // no destructor runs on an interaction, so it holds nothing to free
    void (*mAct)(Scripted* pSelf);
};

// Logs before acting, so the entry shows the step the update began with even when the action
// changes it.
void ScriptedUpdate(Interaction* pInteraction)
{
    Scripted* pSelf = (Scripted*)pInteraction;
    gLog.push_back(std::string(pSelf->mName) + ":" + std::to_string(pSelf->mStep));
    if (pSelf->mAct != nullptr)
        pSelf->mAct(pSelf);
}

// Runs from the kill itself and not when the memory is freed, so its entry can appear in the
// middle of a pass.
void ScriptedCleanup(Interaction* pInteraction)
{
    gLog.push_back(std::string("cleanup:") + ((Scripted*)pInteraction)->mName);
}

CRegisterInteraction gRegisterScripted(TYPE_SCRIPTED, ScriptedUpdate, ScriptedCleanup, sizeof(Scripted), "Scripted");

// The first byte of its own fields says whether a newer instance may replace it.
class Replaceable : public Interaction
{
public:
    explicit Replaceable(bool keep) : mKeep(keep) { mInteractionType = TYPE_REPLACEABLE; }
    // Keep this the first field: one declared ahead of it would be read as the keep flag instead.
    bool mKeep;
};

void ReplaceableUpdate(Interaction*) {}
CRegisterInteraction gRegisterReplaceable(TYPE_REPLACEABLE, ReplaceableUpdate, nullptr, sizeof(Replaceable),
                                          "Replaceable");

class Interactions : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        gTicks = 100;
        gLog.clear();
        InteractionsInitialize(TestTime);
    }

    void TearDown() override
    {
        // Free what is left the way the game would: kill, then one pass.
        for (InteractionHandle handle : mMade)
            InteractionKill(handle);
        // The kills above only mark, so this pass is needed to free the instances. Handles a test
        // has already used up are stale, and killing them again does nothing.
        InteractionsUpdate();
        InteractionsDispose();
        MemoryFixture::TearDown();
    }

    InteractionHandle Make(Interaction* pInteraction)
    {
        mMade.push_back(pInteraction->GetHandle());
        return pInteraction->GetHandle();
    }

    // The clock moves before the pass, so the first Tick runs at 101. Entries logged between
    // ticks, such as the cleanup from a direct kill, are cleared and do not show in the result.
    std::vector<std::string> Tick()
    {
        gLog.clear();
        gTicks++;
        InteractionsUpdate();
        return gLog;
    }

    std::vector<InteractionHandle> mMade;
};

TEST_F(Interactions, NewInstanceStartsAtStepZeroWithItsCreationTime)
{
    Scripted* pNew = new Scripted("a");
    Make(pNew);
    EXPECT_EQ(pNew->mCreateTime, 100);
    EXPECT_EQ(pNew->mStep, 0);
    EXPECT_EQ(InteractionGet(pNew->GetHandle()), pNew);
    EXPECT_EQ(Tick(), std::vector<std::string>{"a:0"});
    pNew->SetStep(5);
    EXPECT_EQ(pNew->mStepStartTime, 101);
}

TEST_F(Interactions, DelayWakesOnTheTickItNames)
{
    // Delay(1, -1) at step 3 runs step 4 on the next tick.
    Scripted* pOne = new Scripted("one", [](Scripted* pSelf) {
        if (pSelf->mStep == 3)
            pSelf->Delay(1, -1);
    });
    pOne->SetStep(3);
    Make(pOne);
    EXPECT_EQ(Tick(), std::vector<std::string>{"one:3"});
    EXPECT_EQ(Tick(), std::vector<std::string>{"one:4"});

    // Delay(3, 7) skips two ticks and runs step 7 on the third.
    Scripted* pThree = new Scripted("three");
    Make(pThree);
    // Suspended so that the empty ticks below speak for "three" alone; it still stands at step 4
    // when resumed.
    pOne->Suspend();
    // The clock is at 102 here: 103 and 104 pass in silence and 105 runs step 7.
    pThree->Delay(3, 7);
    EXPECT_TRUE(Tick().empty());
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(Tick(), std::vector<std::string>{"three:7"});
    EXPECT_EQ(pThree->mStepStartTime, gTicks);

    pOne->Resume();
    EXPECT_EQ(Tick(), (std::vector<std::string>{"one:4", "three:7"}));
}

TEST_F(Interactions, DelayUntilCountsFromCreation)
{
    Scripted* pLate = new Scripted("late");
    Make(pLate);
    gTicks = 102;
    pLate->DelayUntil(5, 9);   // created at 100: wakes on tick 105
    // 102 is two ticks after creation, so 5 - 2 = 3 ticks remain and the wake falls on 105.
    EXPECT_EQ(pLate->mDelayTicks, 3);
    EXPECT_TRUE(Tick().empty());
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(Tick(), std::vector<std::string>{"late:9"});
}

TEST_F(Interactions, WaitEndsOnceTheAwaitedInteractionIsGone)
{
    // Made before the waiter, so a pass reaches it first and the waiter can find it gone in that
    // same pass.
    Scripted* pAwaited = new Scripted("awaited");
    InteractionHandle awaited = pAwaited->GetHandle();
    Scripted* pWaiter = new Scripted("waiter");
    Make(pWaiter);
    pWaiter->WaitForInteraction(awaited, 2);
    EXPECT_EQ(Tick(), std::vector<std::string>{"awaited:0"});

    InteractionKill(awaited);
    // The killed one is freed when the walk reaches it, then the waiter wakes in the same pass.
    EXPECT_EQ(Tick(), std::vector<std::string>{"waiter:2"});
    EXPECT_EQ(InteractionGet(awaited), nullptr);

    // A handle already stale wakes on the next pass at once.
    pWaiter->WaitForInteraction(awaited, -1);
    EXPECT_EQ(Tick(), std::vector<std::string>{"waiter:3"});
}

TEST_F(Interactions, KillTwiceCleansUpTwiceAndFreesOnce)
{
    Scripted* pVictim = new Scripted("victim");
    InteractionHandle victim = pVictim->GetHandle();
    pVictim->Kill();
    pVictim->Kill();
    // Both entries are there before any pass has run: Kill calls the cleanup even on an instance
    // already marked.
    EXPECT_EQ(gLog, (std::vector<std::string>{"cleanup:victim", "cleanup:victim"}));
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(InteractionGet(victim), nullptr);
    // A stale handle does nothing.
    InteractionKill(victim);
    InteractionKill(0);
    EXPECT_TRUE(Tick().empty());
}

TEST_F(Interactions, KilledEarlierInThePassIsSkippedAndMadeLaterIsRun)
{
    // Static so that the action can use it without a capture; a lambda with captures would not
    // convert to the plain function pointer mAct.
    static InteractionHandle sTarget = 0;
    Scripted* pKiller = new Scripted("killer", [](Scripted* pSelf) {
        if (pSelf->mStep == 0)
        {
            InteractionKill(sTarget);
            (void)new Scripted("spawned");
            pSelf->SetStep(1);
        }
    });
    Make(pKiller);
    Scripted* pTarget = new Scripted("target");
    sTarget = pTarget->GetHandle();
    // The target is marked and skipped, then freed when reached; the spawned one lies after the
    // walk and runs in the same pass.
    EXPECT_EQ(Tick(), (std::vector<std::string>{"killer:0", "cleanup:target", "spawned:0"}));
    EXPECT_EQ(InteractionGet(sTarget), nullptr);
    EXPECT_EQ(Tick(), (std::vector<std::string>{"killer:1", "spawned:0"}));
}

TEST_F(Interactions, RefuseNewKeepsTheRecordedInstance)
{
    Scripted* pFirst = new Scripted("first");
    Make(pFirst);
    Scripted* pSecond = new Scripted("second");
    Make(pSecond);
    Scripted* pThird = new Scripted("third");
    Make(pThird);
    Scripted* pOther = new Scripted("other value");
    Make(pOther);
    // Two instances may hold the value 7, and the third is refused and marked for deletion; the
    // value 8 is counted apart.
    EXPECT_TRUE(pFirst->PolyphonyRefuseNew(2, 7));
    EXPECT_TRUE(pSecond->PolyphonyRefuseNew(2, 7));
    EXPECT_FALSE(pThird->PolyphonyRefuseNew(2, 7));
    EXPECT_TRUE(pThird->mMarkedForDelete);
    EXPECT_TRUE(pOther->PolyphonyRefuseNew(2, 8));

    // Once the recorded one is gone a new one is allowed and recorded.
    pSecond->Kill();
    // The pass frees the killed second instance while the first lives on, so there is room for the
    // fourth but not for the fifth.
    Tick();
    Scripted* pFourth = new Scripted("fourth");
    Make(pFourth);
    EXPECT_TRUE(pFourth->PolyphonyRefuseNew(2, 7));
    Scripted* pFifth = new Scripted("fifth");
    Make(pFifth);
    EXPECT_FALSE(pFifth->PolyphonyRefuseNew(2, 7));
}

TEST_F(Interactions, ReplaceOldKillsTheRecordedUnlessItKeepsItself)
{
    Replaceable* pOld = new Replaceable(false);
    Make(pOld);
    Replaceable* pNew = new Replaceable(false);
    Make(pNew);
    EXPECT_TRUE(pOld->PolyphonyReplaceOld(1, 3));
    EXPECT_TRUE(pNew->PolyphonyReplaceOld(1, 3));
    EXPECT_TRUE(pOld->mMarkedForDelete);
    EXPECT_FALSE(pNew->mMarkedForDelete);

    pNew->mKeep = true;
    Replaceable* pRefused = new Replaceable(false);
    Make(pRefused);
    // Unlike PolyphonyRefuseNew, a refusal here leaves the caller unmarked, so the caller must end
    // itself; in this test TearDown does it.
    EXPECT_FALSE(pRefused->PolyphonyReplaceOld(1, 3));
    EXPECT_FALSE(pRefused->mMarkedForDelete);
    EXPECT_FALSE(pNew->mMarkedForDelete);
}

TEST_F(Interactions, RunningABrokenInstanceAsserts)
{
    Scripted* pUnset = new Scripted("unset");
    Make(pUnset);
    pUnset->mInteractionType = 0;
    EXPECT_XASSERT(InteractionsUpdate(), "i.mInteractionType != 0");
    pUnset->mInteractionType = TYPE_UNREGISTERED;
    EXPECT_XASSERT(InteractionsUpdate(), "gInteractions.pfnUpdates[i.mInteractionType] != NULL");
    // TearDown kills this instance and runs a pass, so it needs a registered type again.
    pUnset->mInteractionType = TYPE_SCRIPTED;
}

TEST(InteractionRegistry, RegistrationLimits)
{
    EXPECT_XASSERT(CRegisterInteraction(MAX_INTERACTION_TYPES, ScriptedUpdate, ScriptedCleanup, 16, "TooHigh"),
                   "id < MAX_INTERACTION_TYPES");
    EXPECT_XASSERT(CRegisterInteraction(3, ScriptedUpdate, ScriptedCleanup, MAX_INTERACTION_SIZE, "TooLarge"),
                   "size < MAX_INTERACTION_SIZE");
}

TEST(InteractionRegistry, PolyphonyKeyTakesTheValueAndAZeroTerminatedList)
{
    const int list[] = {4, 5, 0, 9};
    PolyphonyKey key;
    PolyphonyKeyMake(&key, 3, list);
    // The 3 comes first, then 4 and 5; the 0 ends the list, so the 9 behind it is not taken and
    // the rest is zero.
    EXPECT_EQ(std::vector<int>(key.mValues, key.mValues + 5), (std::vector<int>{3, 4, 5, 0, 0}));
    const int longList[] = {1, 2, 3, 4, 5};
    PolyphonyKeyMake(&key, 9, longList);
    // longList has no zero; copying stops after four entries because the key is full, and the 5 is
    // left out.
    EXPECT_EQ(std::vector<int>(key.mValues, key.mValues + 5), (std::vector<int>{9, 1, 2, 3, 4}));
}

} // namespace
