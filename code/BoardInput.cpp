/*
 * Routes each input event on the Board. The music mute key comes first, then the open screen or
 * dialog that ranks highest in a fixed order, then the Board's own left button handlers, and last,
 * only with the developer flag on, a table that maps characters to test actions. Those actions
 * change the Board, the knights or the player record directly, and several share the same way of
 * walking the knights, starting an iterator from null. The result of HandleInput says whether the
 * event was used up.
 */
#include "Board.h"

#include "GameApp.h"
#include "GameAssets.h"
#include "GameSettings.h"
#include "Gorb.h"
#include "Minimap.h"
#include "objects/Buffs.h"
#include "objects/EffectObjects.h"
#include "objects/ItemPickups.h"
#include "objects/Knights.h"
#include "objects/ObjectCombat.h"
#include "objects/Treasure.h"
#include "screens/AdventureCompleteScreen.h"
#include "screens/CheatDialog.h"
#include "screens/EntranceScreen.h"
#include "screens/GameDialog.h"
#include "screens/GameOverScreen.h"
#include "screens/InventoryScreen.h"
#include "screens/PickLeagueScreen.h"
#include "screens/Player.h"
#include "screens/QuestsScreen.h"
#include "screens/WorldQuest.h"
#include "screens/WorldScreen.h"
#include "app/Input.h"
#include "core/XLog.h"

// Capital M; the lower case letter is a separate developer key further down.
constexpr int KEY_MUTE_MUSIC = 'M';
constexpr int DEBUG_HIT_DAMAGE = 24;
constexpr int DEBUG_HIT_FLAGS = 0x410;
constexpr float DEBUG_HIT_FACTOR = 1.0f;
constexpr int DEBUG_FREEZE_TURNS = 2;
constexpr int DEBUG_ADD_MANA = 10000;
constexpr int DEBUG_QUEST_KNIGHT_TYPE = 5;  // the shield knight, whose card the quest key gives
constexpr int DEBUG_QUEST_GEAR_LEVEL = 1;

// The open screen or dialog that takes the event, in input order; false when none is open.
static bool sOpenScreenHandleInput(Board* pBoard, const InputData& event, bool* pConsumed)
{
    // Only the first visible entry gets the event: with the game dialog and the inventory both
    // visible, the inventory sees nothing. The handler's answer goes into pConsumed and the return
    // value says only that something was open, so an event the open screen ignores still does not
    // fall through to the Board.
    if (pBoard->mGameDialog->mVisible)
        *pConsumed = pBoard->mGameDialog->GameDialogHandleInput(event);
    else if (pBoard->mCheatDialog->mVisible)
        *pConsumed = pBoard->mCheatDialog->CheatDialogHandleInput(event);
    else if (pBoard->mQuestsScreen->mVisible)
        *pConsumed = QuestsScreenHandleInput(*pBoard->mQuestsScreen, event);
    else if (pBoard->mInventoryScreen->mVisible)
        *pConsumed = pBoard->mInventoryScreen->HandleInput(event);
    else if (pBoard->mWorldScreen->mVisible)
        *pConsumed = pBoard->mWorldScreen->HandleInput(event);
    else if (pBoard->mPickLeagueScreen->mVisible)
        *pConsumed = PickLeagueScreenHandleInput(*pBoard->mPickLeagueScreen, event);
    else if (pBoard->mGameOverScreen->mVisible)
        *pConsumed = GameOverScreenHandleInput(*pBoard->mGameOverScreen, event);
    else if (pBoard->mAdventureCompleteScreen->mVisible)
        *pConsumed = pBoard->mAdventureCompleteScreen->AdventureCompleteScreenHandleInput(event);
    else if (pBoard->mEntranceScreen->mVisible)
        *pConsumed = pBoard->mEntranceScreen->EntranceScreenHandleInput(event);
    else
        return false;
    return true;
}

// ---- Developer keys ----

static void sToggleDebugDrawMode(Board* pBoard, int mode)
{
    // Asking for the mode already on turns it off, and another mode replaces it at once: from 1,
    // mode 3 gives 3, and mode 3 again gives 0.
    pBoard->mDebugDrawMode = pBoard->mDebugDrawMode == mode ? 0 : mode;
}

static GameObject* sFirstKnight()
{
    GameObject* pKnight = nullptr;
    // One step from null yields the first knight; false means the party has none.
    return IterateNextKnight(&pKnight) ? pKnight : nullptr;
}

static void sEachKnight(void (*pAct)(GameObject* pKnight))
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
        pAct(pKnight);
}

static void sKeyHitKnight(Board*)
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        // The return ends the loop, so one knight at most is hit, the first that can be targeted,
        // and a damage id is drawn only for that hit.
        if (IsTargetable(pKnight))
            return pKnight->TakeDamage(nullptr, DEBUG_HIT_FACTOR, DEBUG_HIT_DAMAGE, DEBUG_HIT_FLAGS, NextDamageId());
    }
}

// The run's quest counts as done and the shield knight joins, then the run is won.
static void sKeyCompleteQuest(Board* pBoard)
{
    gPlayer->mIntroDone = 1;
    int questIndex = gPlayer->mLastRunQuestIndex;
    // An index outside the quest array leaves the quests alone, but the run is still won below.
    if (questIndex >= 0 && questIndex < MAX_WORLD_QUESTS)
        gPlayer->mWorldQuests[questIndex].questState = QS_COMPLETED;
    // The card is given only if the party lacks this knight and the waiting slot is empty, so a
    // card already waiting there is not replaced.
    if (!PlayerHasKnightType(DEBUG_QUEST_KNIGHT_TYPE) &&
        gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType == GORB_NONE)
    {
        GorbItem* pCard = GorbCreateInSlot(GORB_SHIELD_KID, PLAYER_SLOT_WAITING);
        if (pCard != nullptr)
        {
            pCard->mIsNew = 1;
            pCard->mFoundThisRun = 1;
        }
        PlayerGiveDefaultGearForKnight(DEBUG_QUEST_KNIGHT_TYPE, DEBUG_QUEST_GEAR_LEVEL);
    }
    // Last, because ending the run can lead straight on to the results and the town. With no run
    // under way it does nothing, yet the changes above remain.
    pBoard->EndRun(RUN_RESULT_COMPLETED);
}

static void sKeyRegenerateMap(Board*)
{
    WorldQuest* pQuest = GetActiveQuest();
    // Writes into the quest's own map, using the run type, level, boss and reward the quest
    // already has. The map keeps its address, by which MarkMapLocationDone finds the quest again.
    Minimap2Generate(&pQuest->mMinimap, pQuest->mRunType, WorldQuestGetMinimapDifficulty(pQuest), pQuest->mLevel,
                     pQuest->mBossType, pQuest->mRewardType);
}

static void sKeyCheatOrPause(Board* pBoard)
{
    if (pBoard->CurrentRunIsARepeater())
        return;
    // Once the cheat dialog is visible it takes the input itself, so this key does not reach the
    // table again until it closes.
    if (pBoard->mRunType == RUN_TYPE_QUICK || pBoard->mRunType == RUN_TYPE_QUICK_ENDLESS)
        pBoard->mCheatDialog->CheatDialogOpen();
    else
        pBoard->mPaused = !pBoard->mPaused;
}

static void sKeyPrintInfo(Board* pBoard)
{
    XString text;
    pBoard->AppendDebugInfo(&text);
    XDebugPrintf("%s", text.CStr());
}

static void sKeySpillCandy(Board* pBoard)
{
    // The egg and the candy both start from a knight, so without one nothing is created.
    GameObject* pKnight = sFirstKnight();
    if (pKnight == nullptr)
        return;
    CandyEggSpawnFromObject(pKnight);
    GameObject* pCandy = pBoard->CreateObject(GO_GORB, GORB_CANDY, 0);
    GorbItemInitOfType(GORB_CANDY, &pCandy->mItem);
    GorbLaunchFromObject(pCandy, pKnight);
}

static void sKeyPushKnightsBack(Board* pBoard)
{
    if (pBoard->mState != BOARD_STATE_COMBAT)
        return;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        if (IsTargetable(pKnight))
            DefaultKnightPushBack(pKnight);
    }
}

static void sKeyFreezeMonsters(Board* pBoard)
{
    if (pBoard->mState != BOARD_STATE_COMBAT)
        return;
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        if (pObject->IsLiveMonster() && IsTargetable(pObject))
            BuffApply(pObject, BUFF_FROZEN, DEBUG_FREEZE_TURNS);
    }
}

// Clears the room at once: everything dies, the treasure is taken and the turn moves on. The full
// map stands for the room behind it, which waits, as the choice map waits for a place.
static void sKeyKillAll(Board* pBoard)
{
    if (pBoard->IsFullMapShown())
        return;
    // AdvanceRoom does not raise the layout index while this step is 1, so it is cleared before
    // the party is sent on.
    pBoard->mTutorialStep = 0;
    // The boss chest has its own ending, which collects the items and ends the run, so the kill
    // and turn steps below are skipped.
    if (pBoard->mState == BOARD_STATE_BOSS_CHEST)
        return pBoard->EndRunAfterBossChest();
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
        pObject->Kill();
    // After the kills, so that anything the deaths leave behind can be collected too.
    pBoard->CollectAllGorb();
    // Only a fight has turns to hand on: elsewhere (walking, the map, an end room) the turn
    // order would clear a room nobody fights and send the party on a second time.
    if (pBoard->mState == BOARD_STATE_COMBAT)
        pBoard->NextTurn();
    // Tested afresh rather than as an else, since NextTurn may just have cleared the room. A room
    // that was already cleared comes straight here.
    if (pBoard->mState == BOARD_STATE_CLEARED)
        pBoard->AdvanceRoom();
}

// One row of the key table. mAct is a plain function pointer, so a lambda used here can capture
// nothing and must take what it needs from pBoard.
struct DeveloperKey
{
    int mKey;
    void (*mAct)(Board* pBoard);
};

// Upper and lower case are different keys. The search stops at the first match, so a second row
// for the same key would not run.
static const DeveloperKey kDeveloperKeys[] = {
    {'z', [](Board* pBoard) { sToggleDebugDrawMode(pBoard, 1); }},
    {'Z', [](Board* pBoard) { sToggleDebugDrawMode(pBoard, 2); }},
    {'y', [](Board* pBoard) { sToggleDebugDrawMode(pBoard, 3); }},
    {'c', [](Board* pBoard) { pBoard->AddMana(DEBUG_ADD_MANA); }},
    {'d', sKeyHitKnight},
    {'q', [](Board*) { sEachKnight([](GameObject* pKnight) { pKnight->mFlipped = !pKnight->mFlipped; }); }},
    {'t', sKeyCompleteQuest},
    {'r', sKeyRegenerateMap},
    {'m', sKeyCheatOrPause},
    {'i', sKeyPrintInfo},
    {'n', sKeySpillCandy},
    {'s', [](Board* pBoard) { pBoard->StartScreenShake(gPrt_particle_screen_shake); }},
    {'g', [](Board* pBoard) { pBoard->mKnightsCannotDie = !pBoard->mKnightsCannotDie; }},
    {'f', sKeyPushKnightsBack},
    {'F', sKeyFreezeMonsters},
    {'H', [](Board*) { sEachKnight([](GameObject* pKnight) { pKnight->PlayHealEffect(); }); }},
    {'k', sKeyKillAll},
    {'h', [](Board*) {
         sEachKnight([](GameObject* pKnight) {
             // Each knight is filled to its own totals.
             pKnight->SetHealth(pKnight->mHealthTotal);
             pKnight->SetArmor(pKnight->mArmorTotal);
         });
     }},
};

static void sDeveloperKey(Board* pBoard, int key)
{
    for (const DeveloperKey& row : kDeveloperKeys)
    {
        if (row.mKey == key)
            return row.mAct(pBoard);
    }
}

// ---- Routing ----

bool Board::HandleInput(const InputData& event)
{
    // Ahead of the open screens, so it works while one is up, and a typed capital M does not reach
    // that screen.
    if (event.mType == INPUT_CHAR && event.mKey == KEY_MUTE_MUSIC)
    {
        gGameSettings->MuteMusic = !gGameSettings->MuteMusic;
        GameSettingsApplyAndSave();
        return true;
    }
    bool consumed = false;
    if (sOpenScreenHandleInput(this, event, &consumed))
        return consumed;
    if (event.mType == INPUT_LBUTTON_DOWN)
        return LeftMouseDown(event);
    if (event.mType == INPUT_LBUTTON_UP)
        return LeftMouseUp(event);
    // Without the flag, anything but the left button is reported as unused.
    if (!gGameApp->debug)
        return false;
    // With the developer flag on, the Board keeps every event that reaches it.
    if (event.mType == INPUT_CHAR)
        sDeveloperKey(this, event.mKey);
    return true;
}
