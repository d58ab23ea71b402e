// Dropped items on a real Board: launches and landings, waiting and blinking, collecting and the
// flights to the HUD, power-ups shared among the knights, banking into a real player record, the
// item box, pick rectangles, and thrown candy tumbling on real rigid bodies.
#include "ItemKit.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/RoomInstance.h"
#include "code/RunLayout.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/ObjectDraw.h"
#include "code/objects/Physics.h"
#include "code/objects/RigidBody.h"
#include "code/screens/Player.h"
#include "data/AssetCatalog.h"
#include "math/Random.h"
#include "code/BoardGrid.h"
#include "code/screens/InventoryActions.h"
#include "sound/Sound.h"

#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{

// Picked so that derived screen points are easy to tell apart: mana flights end at this point plus
// {50, 10}, so {53, 717}, and the gain text stands at {93, 710}.
constexpr Vec2 MANA_BANK = {3.0f, 707.0f};

class ItemPickupsTest : public ItemKit
{
protected:
    // The base SetUp runs first, then the values are pinned: a diamond is worth 10 candy and super
    // mana berries 3 mana, while other kinds count 1. The run totals checked below rest on these
    // numbers.
    void SetUp() override
    {
        ItemKit::SetUp();
        DoubleAnswer<Vec2>("Board::GetManaBankPos", MANA_BANK);
        DoubleAnswerWith<int, const GorbItem*>("GorbGetCandyValue", [](const GorbItem* pItem) {
            return pItem->mGorbType == GORB_DIAMOND ? 10 : 1;
        });
        DoubleAnswerWith<int, const GorbItem*>("GorbGetManaValue", [](const GorbItem* pItem) {
            return pItem->mGorbType == GORB_SUPER_MANA_BERRIES ? 3 : 1;
        });
    }

    // Creates an item at rest in the kit's room without launching it, with no pick rectangle or
    // state set here. Callers that need either go through Launched or Waiting, or link the item to
    // a box.
    GameObject* Item(int itemType, CombatPlace place)
    {
        GameObject* pItem = gBoard->CreateObject(GO_GORB, itemType, 0);
        pItem->mItem.mGorbType = itemType;
        pItem->mPosition = CombatPlaceToWorld(place);
        pItem->mRoomInstanceId = mRoomId;
        return pItem;
    }

    GameObject* Launched(int itemType)
    {
        GameObject* pItem = Item(itemType, Cell(2, 1));
        // The height of 40 lifts the start above the given ground point; up is negative y, so the
        // flight begins at y - 40.
        pItem->GorbLaunch(pItem->mPosition, 40.0f, mRoomId);
        return pItem;
    }

    // Lying on the ground, as a landed item does.
    GameObject* Waiting(int itemType, int timer = GORB_WAIT_STEPS)
    {
        GameObject* pItem = Item(itemType, Cell(2, 1));
        // GorbLaunch is skipped here, so the pick rectangle, state and timer are filled in by
        // hand. A small timer puts the item close to its expiry: with 1, the next Step removes it.
        pItem->GorbSetPickRect();
        pItem->mState = GORB_STATE_WAITING;
        pItem->mStateTimer = timer;
        return pItem;
    }

    // Walks the live sound instances and returns the pitch of each that plays the given asset.
    // Callers forget earlier sounds first, or pitches from a previous row could show up in the
    // result.
    std::vector<float> PitchesOf(XAsset* pSound)
    {
        std::vector<float> pitches;
        SoundInstance* pInstance = nullptr;
        while (IterateNext(&SoundGetAppData()->mInstances, &pInstance))
        {
            if (pInstance->mSound == pSound)
                pitches.push_back(pInstance->mPitch);
        }
        return pitches;
    }

    // Tells whether a sound path is among those recorded since the last ForgetSounds, whatever
    // else was played.
    bool Played(const std::string& path)
    {
        std::vector<std::string> sounds = SoundsPlayed();
        return std::find(sounds.begin(), sounds.end(), path) != sounds.end();
    }

    // Projects a Board point with the Board's current matrix and drops the depth. The result
    // depends on the camera, so a point must be projected again after the camera moves.
    Vec2 ScreenOf(Vec3 position)
    {
        Vec3 screen;
        Mat4TransformPoint(&screen, gBoard->GetWorldToScreenMatrix(), position);
        return Vec2{screen.x, screen.y};
    }

    // The Board point at the depth that shows at the screen point.
    Vec3 BoardAt(Vec2 screen, float z)
    {
        // Inverts the projection for a known depth. Screen x is m11*x + m12*y + m13*z + m14, and y
        // likewise, so the depth and offset terms are moved to the left and the remaining two
        // equations are solved by Cramer's rule. The determinant must not be zero.
        Mat4 m = gBoard->GetWorldToScreenMatrix();
        float bx = screen.x - m.m13 * z - m.m14;
        float by = screen.y - m.m23 * z - m.m24;
        float det = m.m11 * m.m22 - m.m12 * m.m21;
        return Vec3{(bx * m.m22 - by * m.m12) / det, (by * m.m11 - bx * m.m21) / det, z};
    }

    // The party walks on: the next room is current and the camera shows it.
    void MoveOnToTheNextRoom()
    {
        RoomInstance* pNext = DataArrayAlloc(&gBoard->mRoomInstances);
        pNext->mKind = ROOM_KIND_ENCOUNTER;
        pNext->mPosition = Vec3I{1, 0, 0};
        gBoard->mCurrentRoomID = DataArrayGetId(pNext);
        // The camera shifts by one room width to match the new room's position of {1, 0, 0}.
        // Changing the current room alone would leave the old room in view, and the tests that use
        // this need both.
        gBoard->mCamera.x -= RoomGetWorldSize().x;
    }
};

// ---- Launch, landing, waiting ----

TEST_F(ItemPickupsTest, ALaunchLandsAtTimerTenWithItsKindsSoundThenWaitsAndGoes)
{
    struct Row
    {
        const char* label;
        int itemType;
        std::string sound;
    };
    const Row rows[] = {
        {"penny", GORB_PENNY, "res/sound_new/coin_land.sound"},
        {"diamond", GORB_DIAMOND, "res/sound_new/gorb_diamond_land.sound"},
        {"gear", GORB_BAT, "res/sound_new/gorb_land.sound"},
        {"mana", GORB_MANA_BERRIES, "res/sound_new/gorb_land.sound"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        ForgetSounds();
        GameObject* pItem = Launched(row.itemType);
        // The length of a launch varies between 50 and 65 steps, so the later step counts are
        // worked out from it rather than fixed.
        int duration = pItem->mMoveDuration;
        EXPECT_GE(duration, 50);
        EXPECT_LE(duration, 65);
        EXPECT_EQ(pItem->mStateTimer, duration);
        EXPECT_EQ(pItem->mState, GORB_STATE_LAUNCHED);
        // Stops one step short of the landing sound. With a duration of 50, 39 steps leave the
        // timer at 11, the next brings it to 10 and plays the sound, and ten more end the flight.
        Step(duration - 11);
        EXPECT_FALSE(Played(row.sound));
        Step();
        EXPECT_EQ(pItem->mStateTimer, 10);
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{row.sound});
        Step(10);
        EXPECT_EQ(pItem->mState, GORB_STATE_WAITING);
        EXPECT_EQ(pItem->mStateTimer, GORB_WAIT_STEPS);
        EXPECT_EQ(pItem->mPosition, pItem->mStateEndPos);
        // The wait has its own full timer. One step before its end the item must still be there;
        // the step after removes and frees it, so pItem must not be read past that point.
        Step(GORB_WAIT_STEPS - 1);
        EXPECT_FALSE(pItem->mRemove);
        Step();
        EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
    }
    // All four kinds expired above, and none of them is GORB_CANDY, so no miss may have been
    // reported.
    EXPECT_EQ(DoubleCount("MissionOnCandyMissed"), 0);
}

TEST_F(ItemPickupsTest, ALaunchArcsUpFromAboveItsSourceAndLandsAheadOfIt)
{
    GameObject* pItem = Launched(GORB_BAT);
    Vec3 ground = CombatPlaceToWorld(Cell(2, 1));
    // The start is 40 above the ground point and 2 further along z, as y is negative upwards.
    EXPECT_EQ(pItem->mStateStartPos, (ground + Vec3{0.0f, -40.0f, 2.0f}));
    Vec3 landing = pItem->mStateEndPos - ground;
    // The landing offset is random within these bounds, so ranges are checked; the height is
    // exact, since an item has to come down on its source's ground level.
    EXPECT_GE(landing.x, 50.0f);
    EXPECT_LT(landing.x, 150.0f);
    EXPECT_LE(landing.z, -5.0f);
    EXPECT_GT(landing.z, -40.0f);
    EXPECT_EQ(landing.y, 0.0f);
    // The highest point is the smallest y, hence std::min. Starting from 0, the ground level, it
    // can only record points above the ground.
    float highest = 0.0f;
    for (int step = 0; step < pItem->mMoveDuration; step++)
    {
        Step();
        highest = std::min(highest, pItem->mPosition.y - ground.y);
    }
    // The arc's hump tops out at its height above the straight line from start to landing.
    EXPECT_LT(highest, -200.0f);
    // The straight line never rises above its start at -40, and a hump of at most 230 on top of it
    // gives the limit of -270.
    EXPECT_GT(highest, -40.0f - 230.0f);
}

// The defeat state silences the landing but does not stop it: the item still finishes its flight
// and starts waiting.
TEST_F(ItemPickupsTest, NoLandingSoundOnceThePartyIsBeaten)
{
    gBoard->mState = BOARD_STATE_DEFEAT;
    GameObject* pItem = Launched(GORB_PENNY);
    Step(pItem->mMoveDuration);
    EXPECT_EQ(pItem->mState, GORB_STATE_WAITING);
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(ItemPickupsTest, OnlyAnExpiredCandyCountsAsMissed)
{
    struct Row
    {
        const char* label;
        int itemType;
        int missed;
    };
    const Row rows[] = {{"candy", GORB_CANDY, 1}, {"penny", GORB_PENNY, 0}, {"gear", GORB_BAT, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // The recorder's count runs on across rows, so each row is judged by the difference.
        int before = DoubleCount("MissionOnCandyMissed");
        // A timer of 1 makes the very next Step the item's last.
        Waiting(row.itemType, 1);
        Step();
        EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
        EXPECT_EQ(DoubleCount("MissionOnCandyMissed") - before, row.missed);
    }
}

// Blinking follows the timer modulo 25 once it is in the last 150 steps: remainders 0 to 9 hide
// the item, 10 to 24 show it. So 134 (remainder 9) is hidden and 135 (remainder 10) is drawn. At
// 151 the remainder is 1, which would hide the item if blinking had already begun.
TEST_F(ItemPickupsTest, AWaitingItemBlinksOutInItsLastSteps)
{
    struct Row
    {
        const char* label;
        int timer;
        bool drawn;
    };
    const Row rows[] = {
        {"151, before the blinking", 151, true}, {"149, 24 into its period", 149, true},
        {"125, its period's start", 125, false},  {"134, 9 into it", 134, false},
        {"135, 10 into it", 135, true},          {"9", 9, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // Starts one above the wanted value because the Step below counts it down once before the
        // draw.
        GameObject* pItem = Waiting(GORB_PENNY, row.timer + 1);
        Step();
        ASSERT_EQ(pItem->mStateTimer, row.timer);
        int before = DoubleCount("DrawGorbItemTransformColor");
        // Drawing is judged by whether the item's draw call is made at all, so a hidden item adds
        // nothing to the count.
        pItem->GameObjectDraw(0);
        EXPECT_EQ(DoubleCount("DrawGorbItemTransformColor") - before, row.drawn ? 1 : 0);
        pItem->mRemove = 1;
        Step();
    }
}

TEST_F(ItemPickupsTest, ThePickupLessonKeepsItemsUntilTheFirstCollectEndsIt)
{
    gBoard->mTutorialStep = TUTORIAL_STEP_PICKUP;
    GameObject* pCandy = Waiting(GORB_CANDY, 20);
    GameObject* pPenny = Waiting(GORB_PENNY, 20);
    // Far more steps than the 20 on the timers. Both items would be gone without the lesson
    // holding them.
    Step(GORB_WAIT_STEPS);
    EXPECT_EQ(ObjectsOfType(GO_GORB).size(), 2u);
    int before = DoubleCount("DrawGorbItemTransformColor");
    pPenny->GameObjectDraw(0);
    EXPECT_EQ(DoubleCount("DrawGorbItemTransformColor") - before, 1) << "no blinking during the lesson";
    // One collect ends the lesson for the whole Board: the step goes to 0 and the hint is marked
    // done on the player, so it is kept beyond this Board.
    pPenny->GorbCollect();
    EXPECT_EQ(gBoard->mTutorialStep, 0);
    EXPECT_EQ(gPlayer->mFirstDropHintDone, 1);
    // A single step is enough to remove the candy, which shows that its timer ran down during the
    // lesson and that only the removal was held back. pCandy is freed here and must not be read
    // afterwards.
    Step();
    EXPECT_EQ(ObjectsOfType(GO_GORB), std::vector<GameObject*>{pPenny}) << "the lesson over, the candy expires";
    EXPECT_EQ(DoubleCount("MissionOnCandyMissed"), 1);
    (void)pCandy;
}

// ---- Collecting ----

TEST_F(ItemPickupsTest, QuickCoinPickupsRiseTwoSemitonesEachUpToTen)
{
    // The Board drops the pitch when its timer runs out, so the mana pickup starts again at 0.
    auto dropPitch = [] {
        // This test never steps the Board, so the timer cannot run out by itself. Both fields are
        // cleared by hand, as the pitch would otherwise stay at 10 for the next pickup.
        gBoard->mPickupComboTimer = 0;
        gBoard->mPickupCombo = 0.0f;
    };
    struct Row
    {
        const char* label;
        int itemType;
        std::function<void()> before;
        XAsset* pSound;
        float pitch;
    };
    // The rows are one running sequence and their order matters. Each coin-like pickup plays at
    // the current pitch and then raises it by 2, up to 10, so the sixth and seventh sound alike.
    // The fireberry plays its own sound but carries on the same climb, at 2 after the mana's 0,
    // while gear ignores it and stays at 0.
    const Row rows[] = {
        {"first", GORB_PENNY, nullptr, gSnd_sound_new_gorb_coin_pickup, 0.0f},
        {"second", GORB_CANDY, nullptr, gSnd_sound_new_gorb_coin_pickup, 2.0f},
        {"third", GORB_DIAMOND, nullptr, gSnd_sound_new_gorb_coin_pickup, 4.0f},
        {"fourth", GORB_PENNY, nullptr, gSnd_sound_new_gorb_coin_pickup, 6.0f},
        {"fifth", GORB_PENNY, nullptr, gSnd_sound_new_gorb_coin_pickup, 8.0f},
        {"sixth", GORB_PENNY, nullptr, gSnd_sound_new_gorb_coin_pickup, 10.0f},
        {"seventh, at the top", GORB_PENNY, nullptr, gSnd_sound_new_gorb_coin_pickup, 10.0f},
        {"after the timer", GORB_MANA_BERRIES, dropPitch, gSnd_sound_new_gorb_coin_pickup, 0.0f},
        {"fireberry", GORB_DRAGON_POWER_UPGRADE, nullptr, gSnd_sound_new_gorb_fireberry_pickup, 2.0f},
        {"gear plays plainly", GORB_BAT, nullptr, gSnd_sound_new_gorb_pickup_item, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        if (row.before)
            row.before();
        // Without this, PitchesOf would also return the pitches of earlier rows that used the same
        // sound.
        ForgetSounds();
        Waiting(row.itemType)->GorbCollect();
        EXPECT_EQ(PitchesOf(row.pSound), std::vector<float>{row.pitch});
        // Holds for gear as well, although its own sound takes no part in the climb.
        EXPECT_EQ(gBoard->mPickupComboTimer, 75);
    }
}

TEST_F(ItemPickupsTest, AFlightsLengthSetsItsSteps)
{
    struct Row
    {
        float distance;
        int steps;
    };
    // The steps grow evenly from 25 at a distance of 50 to 45 at 800 and are clamped outside that
    // range. Halfway, 425 gives 25 + 20 * 375 / 750 = 35, while 10 and 1000 get the end values.
    const Row rows[] = {{10.0f, 25}, {50.0f, 25}, {425.0f, 35}, {800.0f, 45}, {1000.0f, 45}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.distance);
        GameObject* pItem = Waiting(GORB_PENNY);
        Vec2 screen = ScreenOf(pItem->mPosition);
        // The target is put straight below the item's own screen point, so the flight is exactly
        // row.distance long wherever the camera stands.
        DoubleAnswer<Vec2>("Board::GetBagFlyTarget", screen + Vec2{0.0f, row.distance});
        pItem->GorbCollect();
        EXPECT_EQ(pItem->mState, GORB_STATE_TO_SCORE);
        EXPECT_EQ(pItem->mMoveDuration, row.steps);
        EXPECT_EQ(pItem->mStateTimer, row.steps);
        EXPECT_EQ(pItem->mDrawLayer, GORB_FLIGHT_LAYER);
        EXPECT_TRUE(pItem->mIsInScreenSpace);
        // The item changes from Board to screen coordinates at the collect. It must keep its
        // visible place in doing so, or it would jump at the start of the flight.
        EXPECT_NEAR(pItem->mPosition.x, screen.x, 1e-3f);
        EXPECT_NEAR(pItem->mPosition.y, screen.y, 1e-3f);
    }
}

TEST_F(ItemPickupsTest, CollectedItemsFlyToTheirHudPointsAndBankThere)
{
    struct Row
    {
        const char* label;
        int itemType;
        Vec2 end;
        std::string sound;
        // Candy, pennies and gear count as flying to the HUD; mana, herbs and kid cards do not.
        // IsGorbFlyingToScore is the wider test and holds for all six rows.
        bool toHud;
        std::vector<std::string> popups;     // on arrival
    };
    // The penny's text ends in the two UTF-8 bytes of the cent sign. Candy, herb, kid card and
    // gear arrive without a text, and the mana text shows the 3 set in SetUp.
    const Row rows[] = {
        {"candy", GORB_CANDY, ITEM_KIT_BAG_TARGET, "res/sound_new/gorb_coin_pickup.sound", true, {}},
        {"penny", GORB_PENNY, ITEM_KIT_BAG_TARGET, "res/sound_new/gorb_coin_pickup.sound", true, {"+1\xc2\xa2"}},
        {"mana", GORB_SUPER_MANA_BERRIES, MANA_BANK + Vec2{50.0f, 10.0f}, "res/sound_new/gorb_coin_pickup.sound",
         false, {"+3"}},
        {"herb", GORB_SWEETBLOOM, ITEM_KIT_BAG_TARGET, "res/sound_new/gorb_pickup_item.sound", false, {}},
        {"kid card", GORB_DAGGER_KID, ITEM_KIT_BAG_TARGET, "res/sound_new/gorb_pickup_item.sound", false, {}},
        {"gear", GORB_HAMMER, ITEM_KIT_BAG_TARGET, "res/sound_new/gorb_pickup_item.sound", true, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        ForgetSounds();
        GameObject* pItem = Waiting(row.itemType);
        pItem->GorbCollect();
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{row.sound});
        EXPECT_EQ(pItem->mStateEndPos.x, row.end.x);
        EXPECT_EQ(pItem->mStateEndPos.y, row.end.y);
        EXPECT_EQ(pItem->IsGorbFlyingToHud(), row.toHud);
        EXPECT_TRUE(pItem->IsGorbFlyingToScore());
        // Stops one step before arrival: nothing may be removed early, and the next Step both
        // banks the item and frees it.
        Step(pItem->mMoveDuration - 1);
        EXPECT_FALSE(pItem->mRemove);
        Step();
        EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
        EXPECT_EQ(Popups(), row.popups);
        // Popups lists the texts still on the Board, so this row's must be marked for removal or
        // they would be counted with the next row's.
        for (GameObject* pText : ObjectsOfType(GO_FLOATING_TEXT))
            pText->mRemove = 1;
    }
    // The totals build up over the rows: one candy, one penny and 3 mana. Each other item has gone
    // to the first slot of its own kind: herb, waiting or bag.
    EXPECT_EQ(gBoard->mRunCandy, 1);
    EXPECT_EQ(gBoard->mRunPennies, 1);
    EXPECT_EQ(gBoard->mMana, 3);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_FIRST].mGorbType, GORB_SWEETBLOOM);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType, GORB_DAGGER_KID);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_BAG_FIRST].mGorbType, GORB_HAMMER);
}

TEST_F(ItemPickupsTest, ManaGainsAddUpInOneText)
{
    GorbShowManaGain(1);
    // The first text must still be showing when the second gain comes, so that 1 and 3 merge into
    // "+4" instead of making a second text. The merged text also gets its full 120 steps again.
    Step(30);
    GorbShowManaGain(3);
    std::vector<GameObject*> texts = ObjectsOfType(GO_FLOATING_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::string(texts[0]->mText.CStr()), "+4");
    EXPECT_EQ(texts[0]->mStateTimer, 120);
    EXPECT_EQ(texts[0]->mPosition, (Vec3{93.0f, 710.0f, 0.0f}));
    EXPECT_TRUE(texts[0]->mIsInScreenSpace);
}

TEST_F(ItemPickupsTest, ATappedItemBurstsIntoConfettiAndAShineRing)
{
    GameObject* pItem = Waiting(GORB_BAT);
    pItem->GorbPickupEffect();
    EXPECT_EQ(ParticlesOf(gPrt_particle_confetti_gorb_pickup).size(), 1u);
    std::vector<GameObject*> shines = ObjectsOfType(GO_DECORATION);
    ASSERT_EQ(shines.size(), 1u);
    EXPECT_TRUE(shines[0]->mIsInScreenSpace);
    // The ring is centred 26 above the item's ground point. The lift is made in Board space before
    // projecting, so it scales with the zoom.
    Vec2 lifted = ScreenOf(pItem->mPosition + Vec3{0.0f, -26.0f, 0.0f});
    EXPECT_NEAR(shines[0]->mPosition.x, lifted.x, 1e-3f);
    EXPECT_NEAR(shines[0]->mPosition.y, lifted.y, 1e-3f);
}

// ---- Power-ups ----

TEST_F(ItemPickupsTest, AHeartTokenSendsACopyToEveryKnightNotSwallowed)
{
    struct Row
    {
        const char* label;
        bool swallowSecond;
        size_t copies;
    };
    const Row rows[] = {{"two knights", false, 2}, {"one swallowed", true, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        GameObject* pFirst = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 0), 3);
        GameObject* pSecond = MakeKnight(GO_KNIGHT_DAGGER, Cell(0, 2), 3);
        // A swallowed knight stays on the Board but gets no copy, so the second row expects one
        // copy instead of two.
        if (row.swallowSecond)
            BuffApply(pSecond, BUFF_SWALLOWED, -1);
        GameObject* pHeart = Waiting(GORB_HEALING_HEARTS);
        pHeart->GorbCollect();
        EXPECT_TRUE(pHeart->mRemove);
        std::vector<GameObject*> copies;
        for (GameObject* pItem : ObjectsOfType(GO_GORB))
        {
            // The collected heart is only marked for removal and stays listed until the next Step,
            // so it is left out by hand.
            if (pItem != pHeart)
                copies.push_back(pItem);
        }
        ASSERT_EQ(copies.size(), row.copies);
        EXPECT_EQ(copies[0]->mTargetId, GameObjectGetId(pFirst));
        EXPECT_EQ(copies[0]->mState, GORB_STATE_TO_KNIGHT);
        EXPECT_TRUE(gBoard->IsHeartFlyingToScore());
        // Both knights and the copies are cleared before the next row, which places new knights in
        // the same cells. The Step below does the freeing.
        pFirst->mRemove = pSecond->mRemove = 1;
        for (GameObject* pCopy : copies)
            pCopy->mRemove = 1;
        Step();
    }
}

TEST_F(ItemPickupsTest, HeartCopiesHealTheirKnightsAndADeadKnightsCopyBanksNothing)
{
    GameObject* pHurt = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 0), 3);
    GameObject* pDoomed = MakeKnight(GO_KNIGHT_DAGGER, Cell(0, 2), 3);
    // Low health leaves room to heal, so the gain is not hidden by the knight's maximum.
    pHurt->mHealth = pDoomed->mHealth = 10;
    Waiting(GORB_HEALING_HEARTS)->GorbCollect();
    Step(3);
    GameObject* pDoomedCopy = nullptr;
    for (GameObject* pItem : ObjectsOfType(GO_GORB))
    {
        if (pItem->mTargetId == GameObjectGetId(pDoomed))
            pDoomedCopy = pItem;
    }
    ASSERT_NE(pDoomedCopy, nullptr);
    // The end point is taken just before the knight goes. With its target gone, the copy must keep
    // flying to this last known point.
    Vec3 lastEnd = pDoomedCopy->mStateEndPos;
    pDoomed->mRemove = 1;
    // This Step frees the knight, so pDoomed is not valid from here on, while its copy is still in
    // flight.
    Step();
    EXPECT_EQ(pDoomedCopy->mStateEndPos, lastEnd);
    Step(200);
    EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
    // Exactly one heart's worth: the copy of the removed knight ends its flight without passing
    // its healing to the other one.
    EXPECT_EQ(pHurt->mHealth, 10 + HEALTH_PER_HEART);
}

TEST_F(ItemPickupsTest, AFullHeartRefillsAndPowerUpsFindTheirKnights)
{
    GameObject* pSword = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 0), 3);
    GameObject* pShield = MakeKnight(GO_KNIGHT_SHIELD, Cell(0, 1), 3);
    GameObject* pHealer = MakeKnight(GO_KNIGHT_HEAL, Cell(0, 2), 3);
    struct Row
    {
        const char* label;
        int itemType;
        GameObject* pOnlyTarget;
    };
    // Each power-up fits just one of the three knights, so a rule that is too wide or too narrow
    // fails on one of the other two.
    const Row rows[] = {
        {"weapon power-ups", GORB_WEAPON_POWERUPS, pSword},
        {"shield charges", GORB_FULL_SHIELD_CHARGES, pShield},
        {"fireberry", GORB_DRAGON_POWER_UPGRADE, pHealer},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        GameObject* pItem = Waiting(row.itemType);
        for (GameObject* pKnight : {pSword, pShield, pHealer})
            EXPECT_EQ(PowerupAppliesToTarget(pKnight, pItem), pKnight == row.pOnlyTarget);
        pItem->GorbCollect();
        // Longer than the flight to a knight, so whatever the collect sent out has arrived and is
        // gone before the next row.
        Step(200);
        EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
    }
    // From 1, a full heart must bring the knight up to its total, which a single heart's fixed
    // amount need not reach.
    pSword->mHealth = 1;
    Waiting(GORB_FULL_HEART)->GorbCollect();
    Step(200);
    EXPECT_EQ(pSword->mHealth, pSword->mHealthTotal);
}

// ---- Banking into the player ----

TEST_F(ItemPickupsTest, BankingPutsEachKindWhereItBelongs)
{
    GameObject* pBat = Waiting(GORB_BAT);
    pBat->mItem.mQuality = 4;
    pBat->GorbCollect();
    // Gear takes its slot at the tap, not on arrival. The slot is thus filled while the item is
    // still in the air, and a second piece collected meanwhile cannot be given the same one.
    EXPECT_EQ(pBat->mItemSlot, PLAYER_SLOT_BAG_FIRST);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_BAG_FIRST].mQuality, 4) << "copied in at the collect";
    // Two of one herb share a slot as a stack of 2, and the next kind opens the slot after it. All
    // are collected before any lands, so the stacking has to hold for flights under way together.
    Waiting(GORB_TOADSHROOM)->GorbCollect();
    Waiting(GORB_TOADSHROOM)->GorbCollect();
    Waiting(GORB_SWEETBLOOM)->GorbCollect();
    Waiting(GORB_DIAMOND)->GorbCollect();
    Step(100);
    EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_FIRST].mGorbType, GORB_TOADSHROOM);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_FIRST].mStackSize, 2);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_FIRST + 1].mGorbType, GORB_SWEETBLOOM);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_FIRST + 1].mStackSize, 1);
    // One diamond at the value of 10 set in SetUp.
    EXPECT_EQ(gBoard->mRunCandy, 10);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_BAG_FIRST].mGorbType, GORB_BAT);
}

TEST_F(ItemPickupsTest, AKidCardJoinsThroughTheWaitingSlotWithItsGear)
{
    // The zone's item level sets the level of the gear a new knight comes with: the 7 returns as
    // the last argument of the recorded call below.
    gBoard->mRunLayout.zoneGorb.mItemLevel = 7;
    Waiting(GORB_HAMMER_KID)->GorbCollect();
    Step(100);
    const GorbItem& waiting = gPlayer->mSlots[PLAYER_SLOT_WAITING];
    EXPECT_EQ(waiting.mGorbType, GORB_HAMMER_KID);
    EXPECT_TRUE(waiting.mIsNew);
    EXPECT_TRUE(waiting.mFoundThisRun);
    EXPECT_EQ(DoubleCallTexts("PlayerGiveDefaultGearForKnight"),
              std::vector<std::string>{"PlayerGiveDefaultGearForKnight(3, 7)"});
    // A second card meets the taken slot: it goes to the backpack.
    Waiting(GORB_HEALER_KID)->GorbCollect();
    Step(100);
    // The waiting slot holds a single card. The first card must stay there untouched while the
    // second goes to the first bag slot.
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_BAG_FIRST].mGorbType, GORB_HEALER_KID);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType, GORB_HAMMER_KID);
    // A card of a knight the player has banks nothing.
    DoubleAnswer<bool>("PlayerHasKnightType", true);
    Waiting(GORB_BAT_KID)->GorbCollect();
    Step(100);
    // The second bag slot is the one a third card would have taken, so its being empty shows that
    // nothing was banked.
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_BAG_FIRST + 1].mGorbType, GORB_NONE);
    // Two calls, for the hammer and healer cards. The healer's gear is given although its card
    // went to the backpack, and the refused card gives none.
    EXPECT_EQ(DoubleCount("PlayerGiveDefaultGearForKnight"), 2);
}

// Items a save leaves no room for are refused at the tap and stay where they lie.
TEST_F(ItemPickupsTest, AnItemWithNoRoomIsRefusedAtTheTapAndStays)
{
    struct Row
    {
        const char* label;
        int itemType;
        std::function<void()> fill;
    };
    auto fillBag = [] {
        for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
            gPlayer->mSlots[slot].mGorbType = GORB_BAT;
    };
    // Each row closes every way in. A kid card needs both the waiting slot taken and a full bag,
    // since it falls back to the backpack; a herb needs each herb slot to hold another kind, as it
    // would join a stack of its own.
    const Row rows[] = {
        {"gear, full backpack", GORB_SHIELD, fillBag},
        {"kid card, waiting slot taken and full backpack", GORB_SHIELD_KID,
         [fillBag] {
             fillBag();
             gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType = GORB_DAGGER_KID;
         }},
        {"herb, every herb slot holding the other herb", GORB_SWEETBLOOM,
         [] {
             for (int slot = PLAYER_SLOT_HERB_FIRST; slot <= PLAYER_SLOT_HERB_LAST; slot++)
                 gPlayer->mSlots[slot].mGorbType = GORB_TOADSHROOM;
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        *gPlayer = Player();
        // Filled after the player is reset, so that no row inherits slots from the one before. The
        // copy taken next is the state a refusal has to preserve.
        row.fill();
        Player before = *gPlayer;
        GameObject* pItem = Waiting(row.itemType);
        Vec3 lying = pItem->mPosition;
        // The effect is called before the collect and must refuse by itself; otherwise confetti
        // would burst over an item that stays on the ground.
        pItem->GorbPickupEffect();
        pItem->GorbCollect();
        EXPECT_EQ(pItem->mState, GORB_STATE_WAITING);
        EXPECT_EQ(pItem->mPosition, lying);
        EXPECT_FALSE(pItem->mIsInScreenSpace);
        EXPECT_TRUE(ParticlesOf(gPrt_particle_confetti_gorb_pickup).empty());
        Step();
        EXPECT_FALSE(pItem->mRemove);
        // Compares the whole record, so a change to any field shows, not just to the slots filled
        // above.
        EXPECT_EQ(memcmp(&before, gPlayer, sizeof(Player)), 0);
        // The refused item is still lying there and has to be cleared by hand before the next row.
        pItem->mRemove = 1;
        Step();
    }
}

TEST_F(ItemPickupsTest, TheTwelfthHerbSlotIsUsed)
{
    // The loop stops before the last slot and leaves it as the only free one. A search that ended
    // one slot early would find no room for the new herb.
    for (int slot = PLAYER_SLOT_HERB_FIRST; slot < PLAYER_SLOT_HERB_LAST; slot++)
        gPlayer->mSlots[slot].mGorbType = GORB_TOADSHROOM;
    EXPECT_TRUE(PlayerGainHerb(GORB_SWEETBLOOM));
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_LAST].mGorbType, GORB_SWEETBLOOM);
    EXPECT_TRUE(PlayerGainHerb(GORB_SWEETBLOOM));
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_LAST].mStackSize, 2);
    EXPECT_TRUE(PlayerGainHerb(GORB_TOADSHROOM));
    // The filled slots were given a type but no stack size, so the first toadshroom gained raises
    // the first slot from 0 to 1.
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_FIRST].mStackSize, 1);
}

TEST_F(ItemPickupsTest, HerbsNeedTheBoughtHerbBag)
{
    struct Row
    {
        const char* label;
        bool stocked;
        int timesBought;
        bool canGather;
    };
    // The bag must be both in the shop and bought: a null shop item and a count of 0 each mean
    // that herbs cannot be gathered.
    const Row rows[] = {{"never stocked", false, 0, false}, {"not bought", true, 0, false}, {"bought", true, 1, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        ShopItem bag = {GORB_HERB_BAG, 0, 0, 0, 0, row.timesBought};
        // The double hands out a pointer to this pass's local bag, so the check has to be made
        // before the pass ends.
        DoubleAnswer<ShopItem*>("GetShopItemForGorbType", row.stocked ? &bag : nullptr);
        EXPECT_EQ(PlayerCanGatherHerbs(), row.canGather);
    }
}

// ---- The item box ----

TEST_F(ItemPickupsTest, TheBoxOpensOnItsThirdTapAndPopsItsItemUp)
{
    GameObject* pBox = gBoard->CreateObject(GO_GORB_BOX, 0, 0);
    pBox->mPosition = CombatPlaceToWorld(Cell(2, 1));
    pBox->mRoomInstanceId = mRoomId;
    GameObject* pItem = Item(GORB_PENNY, Cell(2, 1));
    // Box and item refer to each other by id. Both links must be set, as opening or collecting the
    // box clears them on both sides.
    pItem->mHeldInBoxId = GameObjectGetId(pBox);
    pBox->mBoxItemId = GameObjectGetId(pItem);
    EXPECT_EQ(pBox->mPickRect, (RectF{-60.0f, -80.0f, 60.0f, 12.0f}));
    const int stageTapWait[] = {80, 80, 80};
    for (int stage = 0; stage < 3; stage++)
    {
        SCOPED_TRACE(stage);
        ForgetSounds();
        // Read right before the tap, because the timer is compared by how much the tap adds and a
        // Step in between could change it.
        int tapWait = gBoard->mTapTimer;
        EXPECT_EQ(pBox->mBoxStage, stage);
        pBox->GorbBoxClick();
        EXPECT_EQ(gBoard->mTapTimer - tapWait, stageTapWait[stage]);
        // The first two taps only move the box on by a stage. The third, at stage 2, opens it and
        // starts the item popping.
        EXPECT_EQ(pItem->mState == GORB_STATE_POPPING, stage == 2);
        Step();
    }
    EXPECT_EQ(pBox->mBoxStage, GORB_BOX_STAGE_OPEN);
    EXPECT_EQ(pItem->mHeldInBoxId, DATAID_NULL);
    EXPECT_EQ(pBox->mBoxItemId, DATAID_NULL);
    // The pop-up starts from a point fixed to the box, 10 to the left and 40 up, and rises another
    // 80 from there.
    EXPECT_EQ(pItem->mStateStartPos, (pBox->mPosition + Vec3{-10.0f, -40.0f, 0.0f}));
    pBox->GorbBoxClick();
    EXPECT_EQ(pBox->mBoxStage, GORB_BOX_STAGE_OPEN) << "an open box takes no taps";
    EXPECT_EQ(pItem->mStateEndPos, (pItem->mStateStartPos + Vec3{0.0f, -80.0f, 0.0f}));
    // The pop-up is collected at its top, and the open box goes, both 50 steps after the tap.
    Step(48);
    // Step 49 after the opening tap: one in the loop's last pass and 48 here. Both are still
    // there, and the next Step is the 50th.
    EXPECT_EQ(ObjectsOfType(GO_GORB_BOX).size(), 1u);
    EXPECT_EQ(pItem->mState, GORB_STATE_POPPING);
    Step();
    EXPECT_TRUE(ObjectsOfType(GO_GORB_BOX).empty());
    // The item collects itself at the top of its rise without another tap and goes on as a normal
    // flight.
    EXPECT_EQ(pItem->mState, GORB_STATE_TO_SCORE);
}

TEST_F(ItemPickupsTest, CollectingABoxCollectsWhatItHolds)
{
    GameObject* pBox = gBoard->CreateObject(GO_GORB_BOX, 0, 0);
    pBox->mPosition = CombatPlaceToWorld(Cell(2, 1));
    GameObject* pItem = Item(GORB_PENNY, Cell(2, 1));
    pItem->mHeldInBoxId = GameObjectGetId(pBox);
    pBox->mBoxItemId = GameObjectGetId(pItem);
    // Collecting works on a closed box too: the stages are skipped, the box is marked for removal
    // and its item is sent off in its place. The item's link is cleared so that it no longer
    // counts as held.
    pBox->GorbCollect();
    EXPECT_TRUE(pBox->mRemove);
    EXPECT_EQ(pItem->mState, GORB_STATE_TO_SCORE);
    EXPECT_EQ(pItem->mHeldInBoxId, DATAID_NULL);
}

TEST_F(ItemPickupsTest, BoxStagesDrawTheirPictures)
{
    StartDrawing();
    // Indexed by mBoxStage, so the order is that of the taps, with the open picture last.
    XAsset* const stages[] = {gTex_gorb_box_locked_2, gTex_gorb_box_locked, gTex_gorb_box, gTex_gorb_box_open};
    for (XAsset* pStage : stages)
        SizedTexture(pStage, 160, 120);
    GameObject* pBox = gBoard->CreateObject(GO_GORB_BOX, 0, 0);
    pBox->mPosition = CombatPlaceToWorld(Cell(2, 1));
    Step();
    for (int stage = 0; stage < 4; stage++)
    {
        SCOPED_TRACE(stage);
        pBox->mBoxStage = stage;
        std::vector<KitQuad> quads = Draw([pBox] { pBox->GameObjectDraw(0); });
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].mpTexture, stages[stage]);
        // With a picture of 160 by 120, -80 centres it on the box's point and -110 leaves its
        // lowest 10 below that point. The offset is added in screen space, after the projection.
        Vec2 topLeft = ScreenOf(pBox->mPosition) + Vec2{-80.0f, -110.0f};
        EXPECT_NEAR(quads[0].mPoints[0].x, topLeft.x, 0.01f);
        EXPECT_NEAR(quads[0].mPoints[0].y, topLeft.y, 0.01f);
    }
}

// ---- Pick rectangles ----

TEST_F(ItemPickupsTest, PickRectanglesByKindGrowForEasyTaps)
{
    struct Row
    {
        const char* label;
        int objectType;
        int itemType;
        RectF picked;
    };
    // These are the grown rectangles, not the stored ones. The box's stored {-60, -80, 60, 12}
    // grows by 20 on each side to {-80, -100, 80, 32}.
    const Row rows[] = {
        {"candy", GO_GORB, GORB_CANDY, {-45, -45, 45, 45}},
        {"penny", GO_GORB, GORB_PENNY, {-45, -45, 45, 45}},
        {"bat", GO_GORB, GORB_BAT, {-35, -98, 35, 22}},
        {"bow", GO_GORB, GORB_BOW, {-35, -98, 35, 22}},
        {"hammer", GO_GORB, GORB_HAMMER, {-35, -110, 50, 22}},
        {"gloves", GO_GORB, GORB_BOXING_GLOVES, {-35, -70, 35, 22}},
        {"shield", GO_GORB, GORB_SHIELD, {-46, -80, 46, 22}},
        {"other", GO_GORB, GORB_SPORT_ARMOR, {-40, -72, 40, 20}},
        {"box", GO_GORB_BOX, 0, {-80, -100, 80, 32}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        GameObject* pObject = gBoard->CreateObject(row.objectType, row.itemType, 0);
        pObject->mItem.mGorbType = row.itemType;
        pObject->GorbSetPickRect();
        RectF picked;
        pObject->GetPickRect(&picked);
        EXPECT_EQ(picked, row.picked);
    }
    GameObject* pKnight = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 0), 3);
    RectF knight;
    pKnight->GetPickRect(&knight);
    // Knights grow by a larger margin of 30, measured against their own stored rectangle so that
    // its size does not matter here.
    EXPECT_EQ(knight, RectGrow(pKnight->mPickRect, 30.0f));
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    // Given a real rectangle on purpose: the empty result then comes from the object's type and
    // not from a missing rectangle.
    pOrc->mPickRect = RectF{-10, -10, 10, 10};
    RectF orc;
    pOrc->GetPickRect(&orc);
    EXPECT_EQ(orc, RectF{}) << "other types are picked by their bounds alone";
}

// ---- Thrown candy ----

TEST_F(ItemPickupsTest, ThrownCandyComesToRestOnTheGround)
{
    for (uint32_t seed = 1; seed <= 8; seed++)
    {
        SCOPED_TRACE(seed);
        // Each fixed seed gives a different throw that can be repeated, so a failure can be
        // replayed from the seed in its trace.
        RandomSeed(&gRandom, seed);
        GameObject* pCandy = Launched(GORB_CANDY);
        // One step with physics comes before the candy's body is looked up.
        StepWithPhysics(1);
        const RigidBody* pBody = RigidBodyFromId(pCandy->mRigidBodyId);
        ASSERT_NE(pBody, nullptr);
        StepWithPhysics(600);
        Vec3 rest = pCandy->mPosition;
        // Negative y is up, so at rest the candy's centre lies between 0 and 20 above the ground:
        // neither sunk in nor left hanging.
        EXPECT_LT(rest.y, 0.0f) << "above the ground";
        EXPECT_GT(rest.y, -20.0f) << "down on it";
        EXPECT_GE(rest.z, -1500.0f);
        EXPECT_LE(rest.z, -600.0f);
        // Resting, a body keeps only the pull of its last substep, straight down.
        EXPECT_LT(std::fabs(pBody->mLinearVelocity.x), 0.05f);
        EXPECT_LT(std::fabs(pBody->mLinearVelocity.z), 0.05f);
        EXPECT_LT(std::fabs(pBody->mAngularVelocity.z), 0.05f);
        // A second, shorter run after the candy has settled catches slow sinking or sliding that
        // the velocity limits above would let through.
        StepWithPhysics(300);
        EXPECT_LT(Len(pCandy->mPosition - rest), 0.5f) << "no sinking, no drift";
        // Other items change to waiting when they land and then expire. A thrown candy keeps its
        // launched state even after some 900 steps and so has no such end.
        EXPECT_EQ(pCandy->mState, GORB_STATE_LAUNCHED) << "a thrown candy waits until it is tapped";
        // The id is copied first, because the Step below frees the candy that holds it. The id of
        // a freed body must then resolve to null.
        DataId body = pCandy->mRigidBodyId;
        pCandy->mRemove = 1;
        Step();
        EXPECT_EQ(RigidBodyFromId(body), nullptr) << "the body goes with its candy";
    }
}

// Where a candy may lie in the room the party stands in: a whole item inside the window's sides,
// and its grown pick rectangle (45 either way at zoom 1) off the arrow on, which spans x 920..1024
// and y 340..420. Only the x moves.
TEST_F(ItemPickupsTest, AnItemIsKeptInReachInsideTheWindowAndOffTheArrow)
{
    // Only the candy's room and pick rectangle matter here; the points to test are passed in
    // separately.
    GameObject* pCandy = Waiting(GORB_CANDY);
    struct Case
    {
        const char* label;
        Vec2 screen;
        float keptX;
    } cases[] = {
        {"inside the window", {500.0f, 600.0f}, 500.0f},
        {"beyond the left side", {-200.0f, 600.0f}, 60.0f},
        {"beyond the right side, below the arrow", {1200.0f, 600.0f}, 964.0f},
        {"on the arrow", {960.0f, 380.0f}, 875.0f},
        {"above the arrow, reaching into it", {960.0f, 300.0f}, 875.0f},
        {"above the arrow, clear of it", {960.0f, 290.0f}, 960.0f},
        {"below the arrow, clear of it", {960.0f, 470.0f}, 960.0f},
        {"left of the arrow", {870.0f, 380.0f}, 870.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The screen point is turned into a Board point at a fixed depth, so the kept point can be
        // projected back and compared in screen x.
        Vec3 at = BoardAt(c.screen, -900.0f);
        Vec3 kept = GorbKeepInReach(pCandy, at);
        EXPECT_NEAR(ScreenOf(kept).x, c.keptX, 0.01f);
        EXPECT_EQ(kept.y, at.y);
        EXPECT_EQ(kept.z, at.z);
    }
    // An item of a room the party has left keeps its point, wherever the camera is.
    Vec3 behind = BoardAt(Vec2{-200.0f, 600.0f}, -900.0f);
    // The same screen point was moved to 60 in the second case above. Now that the candy's room is
    // no longer the current one, it has to come back unchanged.
    MoveOnToTheNextRoom();
    EXPECT_EQ(GorbKeepInReach(pCandy, behind), behind);
}

// A thrown candy at rest stays where it lies in its room when the party walks on: the camera
// moving to the next room does not drag it along to that view's left side.
TEST_F(ItemPickupsTest, ACandyLeftInARoomStaysThereWhenTheCameraMovesOn)
{
    GameObject* pCandy = Launched(GORB_CANDY);
    StepWithPhysics(600);
    Vec3 rest = pCandy->mPosition;
    // Makes sure that the candy lies clear of the left limit beforehand, so a later move can only
    // come from the change of room.
    ASSERT_GT(ScreenOf(rest).x, 60.0f);
    MoveOnToTheNextRoom();
    // If the candy were still kept inside the window, it would now be pulled back into view, which
    // the distance check below would show.
    ASSERT_LT(ScreenOf(rest).x, 0.0f) << "the room left behind is out of view";
    StepWithPhysics(100);
    EXPECT_LT(Len(pCandy->mPosition - rest), 0.5f);
    EXPECT_EQ(pCandy->mRoomInstanceId, mRoomId);
}

TEST_F(ItemPickupsTest, BoardAndPhysicsSpacesScaleBothWays)
{
    Vec3 board = {120.0f, -40.0f, -900.0f};
    // Board x and y are divided by 10 and z by 50: 120 becomes 12, -40 becomes -4 and -900 becomes
    // -18.
    EXPECT_EQ(GorbBoardToPhysics(board), (Vec3{12.0f, -4.0f, -18.0f}));
    Vec3 back = GorbPhysicsToBoard(GorbBoardToPhysics(board));
    EXPECT_NEAR(back.x, board.x, 1e-3f);
    EXPECT_NEAR(back.y, board.y, 1e-3f);
    // The depth is multiplied by 50 on the way back, and its rounding error with it, so the
    // tolerance is wider than for x and y.
    EXPECT_NEAR(back.z, board.z, 1e-2f);
}

TEST_F(ItemPickupsTest, TheCandysQuadTurnsWithItsBody)
{
    StartDrawing();
    SizedTexture(gTex_candy, 40, 20);
    GameObject* pCandy = Launched(GORB_CANDY);
    // Gives the candy time to have its body and to be in the air, where the turn set below can be
    // read straight from the quad.
    StepWithPhysics(12);
    RigidBody* pBody = RigidBodyFromId(pCandy->mRigidBodyId);
    ASSERT_NE(pBody, nullptr);
    const float angles[] = {0.0f, 0.5f, -1.2f};
    for (float angle : angles)
    {
        SCOPED_TRACE(angle);
        Mat3 turn;
        Mat3FromAxisAngle(&turn, Vec3{0.0f, 0.0f, 1.0f}, angle);
        Vec3 origin;
        Mat3 rotation;
        // The current origin is read so that only the rotation is replaced. It also serves as the
        // expected centre further down.
        RigidBodyGetTransform(pBody, &origin, &rotation);
        RigidBodySetTransform(pBody, origin, turn);
        std::vector<KitQuad> quads = Draw([pCandy] { pCandy->GameObjectDraw(0); });
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].mpTexture, gTex_candy);
        // Points 0 and 1 span the quad's top edge, so its direction is the picture's turn and its
        // length the drawn width.
        Vec2 top = quads[0].mPoints[1] - quads[0].mPoints[0];
        // The body's own x axis after the turn. Its angle must match the top edge; both are taken
        // with atan2, so negative turns such as -1.2 keep their sign.
        Vec3 axis = MulMat3Vec3(turn, Vec3{1.0f, 0.0f, 0.0f});
        EXPECT_NEAR(std::atan2(top.y, top.x), std::atan2(axis.y, axis.x), 1e-3f);
        // The body has moved on since the candy last followed it; the quad shows the body.
        Vec3 at = GorbPhysicsToBoard(origin);
        Vec2 expected = ScreenOf(at);
        // The length on screen of one Board unit at the candy's place is the scale there, so the
        // picture's 40 units of width must show as 40 times that.
        float zoom = Len(ScreenOf(at + Vec3{1.0f, 0.0f, 0.0f}) - expected);
        EXPECT_NEAR(Len(top), 40.0f * zoom, 1e-2f);
        // Points 0 and 3 are opposite corners, so their mean is the centre however the quad is
        // turned.
        Vec2 centre = (quads[0].mPoints[0] + quads[0].mPoints[3]) * 0.5f;
        EXPECT_NEAR(centre.x, expected.x, 1e-2f);
        EXPECT_NEAR(centre.y, expected.y, 1e-2f);
    }
}

} // namespace
