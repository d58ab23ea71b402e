/*
 * Checks what one board update does: it may hand the update to an open screen, answer a dialog or
 * button, or turn it into run steps according to the speed. Input reaches the board in two ways
 * here: clicks are posted and take effect during the next Steps, while characters go straight to
 * HandleInput so that its answer can be read. Calls to the screens and dialogs are recorded by
 * doubles, so tests set visibility and results by hand and read many of the effects from the call
 * log.
 */
#include "RunFixture.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameSettings.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/CheatDialog.h"
#include "code/screens/EntranceScreen.h"
#include "code/screens/GameDialog.h"
#include "code/screens/GameOverScreen.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"
#include "code/screens/QuestsScreen.h"
#include "code/screens/WorldScreen.h"
#include "app/Input.h"
#include "render/Attachment.h"
#include "render/Particle.h"
#include "sound/Sound.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

class BoardUpdateTest : public RunFixture
{
protected:
    // Posts a press and a release at the button's centre, for example (972, 22) for the menu
    // button at (922, 2) sized 100 by 40. Nothing reacts until the board is next stepped.
    void Click(const UIButton& button)
    {
        Vec2 at = button.mPos + button.mDims * 0.5f;
        for (int type : {INPUT_LBUTTON_DOWN, INPUT_LBUTTON_UP})
        {
            InputData event = {};
            event.mType = type;
            event.mPos = at;
            InputPost(&event);
        }
    }

    static InputData Char(int key)
    {
        InputData event = {};
        event.mType = INPUT_CHAR;
        event.mKey = key;
        return event;
    }
};

TEST_F(BoardUpdateTest, TheSpeedGivesItsShareOfStepsAndKeepsTheRemainder)
{
    struct Case
    {
        int speed;
        int updates;
        int steps;
        int remainder;
    } cases[] = {{100, 1000, 1000, 0}, {150, 1000, 1500, 0}, {150, 1001, 1501, 50}, {50, 7, 3, 50}, {200, 3, 6, 0}};
    // Each update adds the speed to the accumulator, and every 100 in it pays for one step: 1001
    // updates at 150 make 150150, so 1501 steps with 50 left over; 7 at 50 make 350, so 3 steps
    // and 50.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.updates << " updates");
        mpBoard->mStepCount = 0;
        mpBoard->mStepAccumulator = 0;
        mpBoard->mSpeed = c.speed;
        Steps(c.updates);
        EXPECT_EQ(mpBoard->mStepCount, c.steps);
        EXPECT_EQ(mpBoard->mStepAccumulator, c.remainder);
    }
    EXPECT_EQ(mpPlayer->mRunSteps[0], 1000 + 1500 + 1501 + 3 + 6) << "counted for the run type";
}

// Each screen holds the step against the ones after it; objects are still freed and new ones
// still get their first update.
TEST_F(BoardUpdateTest, TheFirstOpenScreenTakesTheStep)
{
    Board* b = mpBoard;
    // Listed in the order the board asks the screens, so the position in the table is the
    // precedence under test.
    struct Case
    {
        const char* call;
        std::function<void(bool)> show;
    } screens[] = {
        {"QuestsScreenUpdate", [b](bool on) { b->mQuestsScreen->mVisible = on; }},
        {"InventoryScreen::Update", [b](bool on) { b->mInventoryScreen->mVisible = on; }},
        {"WorldScreen::Update", [b](bool on) { b->mWorldScreen->mVisible = on; }},
        {"PickLeagueScreenUpdate", [b](bool on) { b->mPickLeagueScreen->mVisible = on; }},
        {"GameOverScreenUpdate", [b](bool on) { b->mGameOverScreen->mVisible = on; }},
        {"EntranceScreen::EntranceScreenUpdate", [b](bool on) { b->mEntranceScreen->mVisible = on; }},
        {"GameDialog::GameDialogUpdate", [b](bool on) { b->mGameDialog->mVisible = on; }},
        {"CheatDialog::CheatDialogUpdate", [b](bool on) { b->mCheatDialog->mVisible = on; }},
    };
    for (size_t i = 0; i < std::size(screens); i++)
    {
        SCOPED_TRACE(screens[i].call);
        DoubleReset();
        // This screen and the ones after it are open, the earlier ones having been hidden at the
        // end of their passes. The first pass has eight open and expects just the quests screen to
        // update.
        for (size_t j = i; j < std::size(screens); j++)
            screens[j].show(true);
        GameObject* pGone = AddMonster(GO_ORC);
        pGone->mRemove = 1;
        GameObject* pNew = mpBoard->CreateObjectOfType(GO_BARREL);
        // Set so that clearing it shows: an update taken by a screen leaves no hover behind.
        mpBoard->mHover.kind = HOVER_OBJECT;
        Steps(1);
        EXPECT_EQ(DoubleCount(screens[i].call), 1);
        for (size_t j = i + 1; j < std::size(screens); j++)
            EXPECT_EQ(DoubleCount(screens[j].call), 0) << screens[j].call;
        EXPECT_EQ(mpBoard->mStepCount, 0);
        EXPECT_EQ(mpBoard->mHover.kind, HOVER_NONE);
        EXPECT_EQ(mpBoard->mGameObjects.mUsedCount, 1) << "the flagged object is freed";
        EXPECT_EQ(pNew->mObjectAge, 1) << "the new object had its first update";
        screens[i].show(false);
        mpBoard->ClearAllObjects();
    }
}

// Under either dialog, the game's or the developer's cheat dialog, which alone takes input, the
// Board's buttons let go of the hover and press they had when it came up, and a click on "Menu"
// brings up no "Main Menu".
TEST_F(BoardUpdateTest, UnderEitherDialogTheBoardsButtonsAreNeitherHoveredNorPressed)
{
    Board* b = mpBoard;
    struct Case
    {
        const char* label;
        std::function<void(bool)> show;
    } dialogs[] = {
        {"the game dialog", [b](bool on) { b->mGameDialog->mVisible = on; }},
        {"the cheat dialog", [b](bool on) { b->mCheatDialog->mVisible = on; }},
    };
    UIButton* const buttons[] = {&b->mMenuButton, &b->mCloseButton, &b->mEndAdventureButton};
    for (const Case& c : dialogs)
    {
        SCOPED_TRACE(c.label);
        DoubleReset();
        // Puts the buttons in the state they would have if the mouse was down on them when the
        // dialog came up.
        for (UIButton* pButton : buttons)
            pButton->mHover = pButton->mPressed = true;
        c.show(true);
        Click(b->mMenuButton);
        Steps(1);
        for (UIButton* pButton : buttons)
        {
            SCOPED_TRACE(pButton->mLabel.CStr());
            EXPECT_FALSE(pButton->mHover);
            EXPECT_FALSE(pButton->mPressed);
            EXPECT_FALSE(pButton->mClicked);
        }
        EXPECT_EQ(DoubleCount("GameDialog::GameDialogShow"), 0);
        c.show(false);
        // Drops any part of the click still queued, so it cannot reach the board in the next pass.
        InputClear();
    }
}

TEST_F(BoardUpdateTest, TheResultsScreenRunsBesideTheRun)
{
    // Unlike the screens that take the step for themselves, this one does not hold it: two updates
    // reach the screen and the run also counts two steps.
    mpBoard->mAdventureCompleteScreen->mVisible = 1;
    Steps(2);
    EXPECT_EQ(DoubleCount("AdventureCompleteScreen::AdventureCompleteScreenUpdate"), 2);
    EXPECT_EQ(mpBoard->mStepCount, 2);
}

TEST_F(BoardUpdateTest, EndAdventureUnpausesAndLeavesTheRunInOneCall)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER, ROOM_CONTENT_NONE, 10);
    // The paused run shows the quest's map, and the hover looks for places on it.
    mpPlayer->mLastRunQuestIndex = 0;
    mpPlayer->mWorldQuests[0].questState = QS_OPEN;
    mpBoard->mState = BOARD_STATE_COMBAT;
    mpBoard->mPaused = true;
    Steps(3);
    EXPECT_EQ(mpBoard->mStepCount, 0) << "paused";
    Click(mpBoard->mEndAdventureButton);
    // One update both lifts the pause and ends the run, and the step count stays 0: no run step
    // slips in between.
    Steps(1);
    EXPECT_FALSE(mpBoard->mPaused);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_LEFT);
    EXPECT_EQ(mpBoard->mStepCount, 0);
}

TEST_F(BoardUpdateTest, TheMenuButtonAsksBeforeLeaving)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER, ROOM_CONTENT_NONE, 14);
    mpBoard->mState = BOARD_STATE_COMBAT;
    // Candy of the run, which quitting must pay into the player's own count; the last check finds
    // the 7 there.
    mpBoard->mRunCandy = 7;
    Click(mpBoard->mMenuButton);
    Steps(1);
    EXPECT_EQ(DoubleCallTexts("GameDialog::GameDialogShow"),
              std::vector<std::string>{"GameDialog::GameDialogShow(" + DoubleArgText(mpBoard->mGameDialog) +
                                       ", 6, \"Main Menu\", \"Go to the main menu? Your character will be saved.\", "
                                       "\"Yes\", \"No\", 2)"});
    // No comes before yes because yes ends the run, which the no case needs to find still running.
    struct Case
    {
        const char* label;
        int result;
        int requested;
        int runResult;
    } answers[] = {
        {"no", GAME_DIALOG_RESULT_CANCELLED, GAME_MODE_NONE, RUN_RESULT_RUNNING},
        {"yes", GAME_DIALOG_RESULT_ACCEPTED, GAME_MODE_TITLE, RUN_RESULT_QUIT},
    };
    // With a result reported, the board reads the dialog's id and result on its next update, so
    // each case just fills in those fields.
    DoubleAnswer("GameDialog::GameDialogHasResult", true);
    for (const Case& c : answers)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mGameDialog->mVisible = true;
        mpBoard->mGameDialog->mId = GAME_DIALOG_MAIN_MENU;
        mpBoard->mGameDialog->mResult = c.result;
        Steps(1);
        EXPECT_EQ(mGameApp.requestedMode, c.requested);
        EXPECT_EQ(mpBoard->mRunResult, c.runResult);
        EXPECT_EQ(DoubleCount("GameDialog::GameDialogClose"), 1);
        mpBoard->mGameDialog->mVisible = false;
        DoubleReset();
        DoubleAnswer("GameDialog::GameDialogHasResult", true);
    }
    EXPECT_EQ(mpPlayer->mCandy, 7);
}

TEST_F(BoardUpdateTest, TheRunFinishedDialogGoesBackToTheTitle)
{
    DoubleAnswer("GameDialog::GameDialogHasResult", true);
    mpBoard->mGameDialog->mVisible = true;
    mpBoard->mGameDialog->mId = GAME_DIALOG_RUN_FINISHED;
    // Even a cancelled result leads to the title, unlike the main menu dialog, where cancelling
    // keeps the run going.
    mpBoard->mGameDialog->mResult = GAME_DIALOG_RESULT_CANCELLED;
    Steps(1);
    EXPECT_EQ(mGameApp.requestedMode, GAME_MODE_TITLE);
}

TEST_F(BoardUpdateTest, InputGoesToMuteThenScreensThenTheMouseThenTheDeveloper)
{
    // The mute key changes gGameSettings, so the settings must be loaded before it and are freed
    // at the end.
    GameSettingsLoad();
    DoubleAnswer("Board::LeftMouseDown", true);
    bool muted = gGameSettings->MuteMusic;
    EXPECT_TRUE(mpBoard->HandleInput(Char('M')));
    EXPECT_NE(gGameSettings->MuteMusic, muted);
    mpBoard->mInventoryScreen->mVisible = 1;
    // While the inventory is open, a key other than mute gets the screen's own answer, passed on
    // as it is; here that is false.
    DoubleAnswer("InventoryScreen::HandleInput", false);
    EXPECT_TRUE(mpBoard->HandleInput(Char('M'))) << "also while a screen is open";
    EXPECT_EQ(gGameSettings->MuteMusic, muted);
    EXPECT_FALSE(mpBoard->HandleInput(Char('g'))) << "the screen's answer";
    EXPECT_FALSE(mpBoard->mKnightsCannotDie);
    mpBoard->mInventoryScreen->mVisible = 0;
    EXPECT_FALSE(mpBoard->HandleInput(Char('g'))) << "no developer flag";
    mGameApp.debug = true;
    EXPECT_TRUE(mpBoard->HandleInput(Char('g')));
    EXPECT_TRUE(mpBoard->mKnightsCannotDie);
    EXPECT_TRUE(mpBoard->HandleInput(Char('x'))) << "every key is kept with the flag on";
    InputData key = {};
    key.mType = INPUT_KEY_DOWN;
    EXPECT_TRUE(mpBoard->HandleInput(key));
    GameSettingsFree();
}

TEST_F(BoardUpdateTest, DeveloperKeysAreCaseSensitive)
{
    mGameApp.debug = true;
    struct Case
    {
        int key;
        int drawMode;
    } drawModes[] = {{'z', 1}, {'z', 0}, {'Z', 2}, {'y', 3}, {'y', 0}};
    // The keys build on one another: z switches mode 1 on and off, Z sets 2, and y goes from there
    // to 3 and then back to 0.
    for (const Case& c : drawModes)
    {
        mpBoard->HandleInput(Char(c.key));
        EXPECT_EQ(mpBoard->mDebugDrawMode, c.drawMode) << (char)c.key;
    }
    GameObject* pKnight = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    mpBoard->HandleInput(Char('q'));
    EXPECT_EQ(pKnight->mFlipped, 1);
    mpBoard->HandleInput(Char('c'));
    EXPECT_EQ(mpBoard->mMana, 10000);
    // What m does depends on the run type: 14 pauses, 1 opens the cheat dialog and 4 does nothing.
    // The pause from the first press stays set, so a later press that toggled it would show.
    mpBoard->mRunType = 14;
    mpBoard->HandleInput(Char('m'));
    EXPECT_TRUE(mpBoard->mPaused);
    mpBoard->mRunType = 1;
    mpBoard->HandleInput(Char('m'));
    EXPECT_EQ(DoubleCount("CheatDialog::CheatDialogOpen"), 1);
    mpBoard->mRunType = 4;
    mpBoard->HandleInput(Char('m'));
    EXPECT_TRUE(mpBoard->mPaused) << "nothing in a repeating run";
    DoubleAnswer("IsTargetable", true);
    mpBoard->HandleInput(Char('d'));
    EXPECT_EQ(DoubleCallTexts("GameObject::TakeDamage"),
              std::vector<std::string>{"GameObject::TakeDamage(" + DoubleArgText(pKnight) + ", null, 1, 24, 1040, 0)"});
    pKnight->mHealthTotal = 72;
    pKnight->mArmorTotal = 2;
    mpBoard->HandleInput(Char('h'));
    // The last recorded call is taken, so earlier ones do not matter. The key fills health and
    // armour to their totals, 72 and 2.
    EXPECT_EQ(DoubleCallTexts("GameObject::SetHealth").back(), "GameObject::SetHealth(" + DoubleArgText(pKnight) + ", 72)");
    EXPECT_EQ(DoubleCallTexts("GameObject::SetArmor").back(), "GameObject::SetArmor(" + DoubleArgText(pKnight) + ", 2)");
}

// The clearing key sends the party on only from the fight it clears: pressed again while the
// party walks out, or on a choice room's map, it leaves the room and the run as they are.
TEST_F(BoardUpdateTest, TheClearingKeySendsThePartyOnOnlyFromAFight)
{
    mGameApp.debug = true;
    AssertCapture asserts;
    // Arrived in a choice room, the party waits on the map for a place to be picked.
    uint32_t choice = EnterOneRoom(ROOM_KIND_CHOICE);
    // Adds a copy of the room so that there is somewhere to go; without it, staying put would
    // prove nothing.
    mpBoard->mRunLayout.rooms[mpBoard->mRunLayout.numRooms++] = mpBoard->mRunLayout.rooms[0];
    mpBoard->mState = BOARD_STATE_FULL_MAP;
    mpBoard->mShowFullMap = true;
    mpBoard->HandleInput(Char('k'));
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_FULL_MAP);
    EXPECT_TRUE(mpBoard->mShowFullMap);
    EXPECT_EQ(mpBoard->mRoomsPassed, 0);
    EXPECT_EQ(mpBoard->mCurrentRoomID, choice);

    // A place picked, the map closes and the party fights in the next room.
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    mpBoard->mRunLayout.rooms[mpBoard->mRunLayout.numRooms++] = mpBoard->mRunLayout.rooms[0];
    mpBoard->mState = BOARD_STATE_COMBAT;
    mpBoard->mShowFullMap = false;
    mpBoard->HandleInput(Char('k'));
    ASSERT_EQ(mpBoard->mState, BOARD_STATE_WALK_OUT);
    EXPECT_EQ(mpBoard->mRoomsPassed, 1);
    // The current room changes as soon as the party leaves, so a second press that moved on would
    // change it again.
    uint32_t next = mpBoard->mCurrentRoomID;
    EXPECT_EQ(mpBoard->mQueuedRoomInstanceIDToSpawn, next) << "the next room spawns once the party is there";
    mpBoard->HandleInput(Char('k'));
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_WALK_OUT);
    EXPECT_EQ(mpBoard->mRoomsPassed, 1);
    EXPECT_EQ(mpBoard->mCurrentRoomID, next);
}

TEST_F(BoardUpdateTest, TheQuestKeyGivesTheShieldKnightOnce)
{
    mGameApp.debug = true;
    mpPlayer->mLastRunQuestIndex = 1;
    // Fills the player's slot and returns it, because the key goes on to mark the created item as
    // new and the checks below read it from the slot.
    DoubleAnswerWith<GorbItem*, int, int>("GorbCreateInSlot", [this](int type, int slot) {
        mpPlayer->mSlots[slot].mGorbType = type;
        return &mpPlayer->mSlots[slot];
    });
    mpBoard->HandleInput(Char('t'));
    EXPECT_EQ(mpPlayer->mIntroDone, 1);
    EXPECT_EQ(mpPlayer->mWorldQuests[1].questState, QS_COMPLETED);
    EXPECT_EQ(mpPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType, GORB_SHIELD_KID);
    EXPECT_EQ(mpPlayer->mSlots[PLAYER_SLOT_WAITING].mIsNew, 1);
    EXPECT_EQ(DoubleCallTexts("PlayerGiveDefaultGearForKnight"),
              std::vector<std::string>{"PlayerGiveDefaultGearForKnight(5, 1)"});
}

// A resume used to restart every channel that had ever been paused, also one that ended since.
TEST_F(BoardUpdateTest, PausedChannelsComeBackOnce)
{
    PlayedSounds sounds;
    sounds.Start();
    XAsset* pChannel = gSnd_sound_new_player_lowhealth_start;
    GameObject* pCaster = AddMonster(GO_ORC_WITCH);
    // The caster has a request but no live channel, so resuming starts the sound and stores its
    // instance id.
    pCaster->mChannelingSoundRequest.mSound = pChannel;
    pCaster->mChannelingSoundRequest.mPlayedSound = pChannel;
    mpBoard->ChanneledSoundsResume();
    EXPECT_EQ(sounds.Count(pChannel), 1);
    EXPECT_NE(pCaster->mChannelingSound, DATAID_NULL);
    // The channel ends.
    SoundInstanceStop(pCaster->mChannelingSound);
    // The id is cleared along with the sound, so the caster again has no live channel; the count
    // staying at 1 shows that the request was used up by the first resume.
    pCaster->mChannelingSound = DATAID_NULL;
    mpBoard->ChanneledSoundsResume();
    EXPECT_EQ(sounds.Count(pChannel), 1);
    EXPECT_EQ(pCaster->mChannelingSound, DATAID_NULL);
    sounds.Stop();
    pCaster->mChannelingSound = 12345;
    mpBoard->ChanneledSoundsPause();
    EXPECT_EQ(pCaster->mChannelingSound, DATAID_NULL);
    pCaster->mChannelingSoundRequest.mSound = gSnd_sound_new_player_lowhealth_start;
    // A pending request next to a recorded channel breaks the rule Resume asserts: a caster may
    // have no channel of its own when its request is played.
    pCaster->mChannelingSound = 12345;
    EXPECT_XASSERT(mpBoard->ChanneledSoundsResume(), "aGameObject->mChannelingSound == 0");
}

TEST_F(BoardUpdateTest, TheBagOpensForItemsAboutToArrive)
{
    GameObject* pItem = mpBoard->CreateObjectOfType(GO_GORB);
    pItem->mObjectAge = 1;
    bool flying = false;
    DoubleAnswerWith<bool, const GameObject*>("GameObject::IsGorbFlyingToHud",
                                              [&flying](const GameObject*) { return flying; });
    // Run in order, since the state carries over: nothing flying gives 0 at first but 2 after the
    // bag was open. The edge lies at a timer of 50: 50 still gives 2, 49 gives 1.
    struct Case
    {
        const char* label;
        bool flying;
        int timer;
        int bag;
    } steps[] = {
        {"nothing flies", false, 0, 0},   {"an item sets off", true, 80, 2}, {"still far", true, 50, 2},
        {"about to arrive", true, 49, 1}, {"arrived", false, 0, 2},
    };
    for (const Case& c : steps)
    {
        SCOPED_TRACE(c.label);
        flying = c.flying;
        pItem->mStateTimer = c.timer;
        mpBoard->UpdateBagIndicator();
        EXPECT_EQ(mpBoard->mBagState, c.bag);
    }
    mpBoard->mBagBounceTimer = 2;
    mpBoard->UpdateBagIndicator();
    EXPECT_EQ(mpBoard->mBagBounceTimer, 1);
}

// Past fifty lingering hit puffs the oldest still showing fades, one per step; puffs of other
// effects and carriers of another kind are not counted.
TEST_F(BoardUpdateTest, PastFiftyLingeringPuffsTheOldestFadesOnePerStep)
{
    // Makes an object carrying one particle effect in its first attachment and returns the
    // particle system, or null if the effect could not be attached.
    auto carrier = [this](int subtype, int age, XAsset* pEffect) {
        GameObject* pCarrier = mpBoard->CreateObjectOfType(GO_DECORATION);
        pCarrier->mSubtype = subtype;
        pCarrier->mObjectAge = age;
        Attachment* pAttachment = AttachmentAttachParticle(&pCarrier->mAttachments[0], pEffect, 0.0f, 0.0f);
        return pAttachment == nullptr ? nullptr : ParticleTryToGet(pAttachment->mParticleId);
    };
    // At age 5000 these two are older than any puff, so if either were counted it would be the
    // first to fade.
    ParticleSystem* pOtherEffect = carrier(DECORATION_EFFECT_CARRIER, 5000, gPrt_particle_confetti_death);
    ParticleSystem* pOtherCarrier = carrier(DECORATION_EFFECT_CARRIER + 1, 5000, gPrt_particle_confetti_circle_up);
    ASSERT_NE(pOtherEffect, nullptr);
    ASSERT_NE(pOtherCarrier, nullptr);
    std::vector<ParticleSystem*> puffs;   // youngest first, so the oldest are found last
    for (int i = 0; i < 52; i++)
    {
        // Ages run from 100 to 151 and the two effects alternate, so both must count as puffs for
        // the total to reach 52.
        puffs.push_back(carrier(DECORATION_EFFECT_CARRIER, 100 + i,
                                i % 2 ? gPrt_particle_confetti_circle_down : gPrt_particle_confetti_circle_up));
        ASSERT_NE(puffs.back(), nullptr);
    }
    auto fading = [&puffs]() {
        std::vector<int> which;
        for (int i = 0; i < (int)puffs.size(); i++)
        {
            // A nonzero fade length marks a fading puff, which no longer counts as lingering; that
            // is why the total falls by one per step.
            if (puffs[i]->mFadeLength != 0)
                which.push_back(i);
        }
        return which;
    };
    Steps(1);
    EXPECT_EQ(fading(), std::vector<int>({51})) << "52 lingering: the oldest fades";
    EXPECT_EQ(puffs[51]->mFadeLength, 30);
    Steps(1);
    EXPECT_EQ(fading(), std::vector<int>({50, 51})) << "51 lingering: the next oldest";
    Steps(1);
    EXPECT_EQ(fading(), std::vector<int>({50, 51})) << "50 lingering are kept";
    EXPECT_EQ(pOtherEffect->mFadeLength, 0);
    EXPECT_EQ(pOtherCarrier->mFadeLength, 0);
}

} // namespace
