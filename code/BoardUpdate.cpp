/*
 * Decides what each update of the board does, and runs the bag indicator. Board::Update gives the
 * update to the first open screen or dialog, else to the paused map, else to the running game,
 * which turns its speed into calls of Step. Step moves the game on by one unit, from interactions
 * and state through objects and physics to camera and cursor. Removed and newly created objects
 * are dealt with at the end of Update, after the loops over objects. UpdateBagIndicator chooses
 * the bag's state from the gorbs in flight, and two draw methods show it.
 */
#include "Board.h"

#include "GameApp.h"
#include "GameAssets.h"
#include "KidButtons.h"
#include "Music.h"
#include "RunLayout.h"
#include "objects/GameObject.h"
#include "objects/InteractionOld.h"
#include "objects/Physics.h"
#include "screens/AdventureCompleteScreen.h"
#include "screens/CheatDialog.h"
#include "screens/EntranceScreen.h"
#include "screens/GameDialog.h"
#include "screens/GameOverScreen.h"
#include "screens/InventoryScreen.h"
#include "screens/PickLeagueScreen.h"
#include "screens/Player.h"
#include "screens/QuestsScreen.h"
#include "screens/WorldScreen.h"
#include "app/Interaction.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "render/Attachment.h"
#include "math/XCurve.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "sound/Sound.h"

#include <algorithm>

constexpr int BOARD_STEP_PERCENT = 100;     // mStepAccumulator per Board step
constexpr int CURSOR_ARROW = 1;
constexpr int CURSOR_HAND = 2;
constexpr int BAG_HIDDEN = 0;
constexpr int BAG_OPEN = 1;
constexpr int BAG_CLOSED = 2;
constexpr int BAG_OPEN_BEFORE_STEPS = 50;   // the bag opens for an item this close to arriving
// Stands for "nothing in flight". It must stay above BAG_OPEN_BEFORE_STEPS, or the bag would open
// with no item coming.
constexpr int BAG_NO_ITEM_TIMER = 10000;
constexpr int BAG_BOUNCE_STEPS = 10;
constexpr float BAG_BOUNCE_HEIGHT = 3.0f;
constexpr int CONFETTI_LINGERING_MAX = 50;  // past this many puffs the oldest starts to fade
constexpr int CONFETTI_FADE_STEPS = 30;
constexpr int BAG_BOUNCE_CURVE = 9;
constexpr Vec2 BAG_DRAW_OFFSET = {20.0f, 0.0f};

// ---- Who gets the step ----

static void sHandleDialogResult(Board* pBoard)
{
    // The run-finished dialog leads to the title whatever the answer. The main menu dialog ends
    // the run only when accepted, and any other answer takes the game up again. Other dialogs need
    // nothing here and are simply closed by the caller.
    GameDialog* pDialog = pBoard->mGameDialog;
    if (pDialog->mId == GAME_DIALOG_RUN_FINISHED)
        gGameApp->requestedMode = GAME_MODE_TITLE;
    else if (pDialog->mId == GAME_DIALOG_MAIN_MENU)
    {
        if (pDialog->mResult == GAME_DIALOG_RESULT_ACCEPTED)
        {
            pBoard->EndRun(RUN_RESULT_QUIT);
            gGameApp->requestedMode = GAME_MODE_TITLE;
            return;
        }
        // Undoes the two pauses of sOpenMainMenu. The low-health sound was stopped there, not
        // paused, so it is not brought back here.
        pBoard->ChanneledSoundsResume();
        MusicResume();
    }
}

static void sUpdateDialog(Board* pBoard)
{
    GameDialog* pDialog = pBoard->mGameDialog;
    pDialog->GameDialogUpdate();
    if (!pDialog->GameDialogHasResult())
        return;
    // Handled before the close, while the dialog still has its id and result.
    sHandleDialogResult(pBoard);
    pDialog->GameDialogClose();
}

// The screens and dialogs that hold the Board's step while open, in their order.
static bool sUpdateOpenScreen(Board* pBoard)
{
    // The chain updates only the first visible one, so a screen listed earlier holds back those
    // after it.
    if (pBoard->mQuestsScreen->mVisible)
        QuestsScreenUpdate(*pBoard->mQuestsScreen);
    else if (pBoard->mInventoryScreen->mVisible)
        pBoard->mInventoryScreen->Update();
    else if (pBoard->mWorldScreen->mVisible)
        pBoard->mWorldScreen->Update();
    else if (pBoard->mPickLeagueScreen->mVisible)
        PickLeagueScreenUpdate(*pBoard->mPickLeagueScreen);
    else if (pBoard->mGameOverScreen->mVisible)
        GameOverScreenUpdate(*pBoard->mGameOverScreen);
    else if (pBoard->mEntranceScreen->mVisible)
        pBoard->mEntranceScreen->EntranceScreenUpdate();
    else if (pBoard->mGameDialog->mVisible)
        sUpdateDialog(pBoard);
    else if (pBoard->mCheatDialog->mVisible)
        pBoard->mCheatDialog->CheatDialogUpdate();
    else
        return false;
    // The board's own hover is not refreshed while a screen is open, so it is cleared; otherwise
    // an old target would stay marked.
    pBoard->mHover.kind = HOVER_NONE;
    return true;
}

static Vec2 sMousePosition()
{
    // Off the screen while the window does not tell.
    Vec2 mouse = {-1.0f, -1.0f};
    XGetMousePosition(&mouse);
    return mouse;
}

static void sUpdatePaused(Board* pBoard)
{
    pBoard->UpdateHover(sMousePosition(), &pBoard->mHover);
    UIButton* const mapButtons[] = {&pBoard->mCloseButton, &pBoard->mEndAdventureButton};
    // False leaves the buttons live; sQuietButtonsUnderDialogs passes true to silence them.
    UIButtonsUpdate(mapButtons, 2, false);
    if (pBoard->mCloseButton.mClicked)
    {
        // Both flags have to go, since either one alone keeps Update in this branch.
        pBoard->mPaused = false;
        pBoard->mShowFullMap = false;
    }
    if (pBoard->mEndAdventureButton.mClicked)
    {
        // The flags are cleared before the run ends, so the pause does not carry over into what
        // follows.
        pBoard->mPaused = false;
        pBoard->mShowFullMap = false;
        pBoard->EndRun(RUN_RESULT_LEFT);
    }
    // Step also does this, but no steps run while paused.
    pBoard->UpdateCursor();
}

static void sOpenMainMenu(Board* pBoard)
{
    MusicPause();
    pBoard->ChanneledSoundsPause();
    pBoard->StopLowHealthSound();
    pBoard->mGameDialog->GameDialogShow(GAME_DIALOG_MAIN_MENU, "Main Menu",
                                        "Go to the main menu? Your character will be saved.", "Yes", "No", 2);
}

static void sUpdateRunning(Board* pBoard)
{
    UIButton* const menu[] = {&pBoard->mMenuButton};
    UIButtonsUpdate(menu, 1, false);
    if (pBoard->mMenuButton.mClicked)
        sOpenMainMenu(pBoard);
    // The accumulator keeps its remainder, so any speed averages out exactly.
    pBoard->mStepAccumulator += pBoard->mSpeed;
    // At speed 150 the first update runs one step and keeps 50; the second reaches 200 and runs
    // two, making three steps in two updates. A speed below 100 skips some updates, and 0 runs no
    // steps.
    while (pBoard->mStepAccumulator >= BOARD_STEP_PERCENT)
    {
        pBoard->Step();
        pBoard->mStepAccumulator -= BOARD_STEP_PERCENT;
    }
}

// The Board's buttons under a dialog are neither hovered nor pressed, from the step that brings it up.
static void sQuietButtonsUnderDialogs(Board* pBoard)
{
    if (!pBoard->IsDialogShown())
        return;
    UIButton* const buttons[] = {&pBoard->mMenuButton, &pBoard->mCloseButton, &pBoard->mEndAdventureButton};
    UIButtonsUpdate(buttons, 3, true);
}

static void sCountDownPositive(int32_t* pTimer)
{
    if (*pTimer > 0)
        (*pTimer)--;
}

void Board::Update()
{
    // These two count updates, not steps, so they keep their pace at any game speed and also run
    // while the board is paused.
    sCountDownPositive(&mPennyPopTimer);
    sCountDownPositive(&mCandyPopTimer);
    // The results screen runs over whatever holds the step.
    if (mAdventureCompleteScreen->mVisible)
        mAdventureCompleteScreen->AdventureCompleteScreenUpdate();
    // Comes before the check for open screens, so a dialog shown here already holds the board in
    // this update.
    GameAppTellSaveFailure(mGameDialog);
    if (!sUpdateOpenScreen(this))
    {
        if (mPaused || mShowFullMap)
            sUpdatePaused(this);
        else
            sUpdateRunning(this);
    }
    // Runs after the screens and steps, so it also catches a dialog opened during this update.
    sQuietButtonsUnderDialogs(this);
    // Freeing waits until here because the loops in Step still hold pointers into the object list.
    // Objects queued for creation join after that.
    FreeRemovedObjects();
    ProcessCreatedQueue();
}

// ---- One Board step ----

static void sUpdateBoardOwnedEffects()
{
    // A null pointer starts the iteration, and the call moves it on until none is left.
    ParticleSystem* pSystem = nullptr;
    while (ParticleIterateNextActive(&pSystem))
    {
        // Effects with another owner mode are left out, as this loop moves only the board's own.
        if (pSystem->mOwnerMode == PARTICLE_OWNER_BOARD)
            ParticleUpdate(pSystem);
    }
    FlanimInstance* pFlanim = nullptr;
    while (FlanimIterateNextActive(&pFlanim))
    {
        if (pFlanim->mOwnerMode == FLANIM_OWNER_BOARD)
            FlanimUpdate(pFlanim);
    }
}

// Hit puffs linger on their carriers; a long fight would pile them up, so past the limit the
// oldest still showing fades, one per step.
static void sLimitConfetti(Board* pBoard)
{
    int lingering = 0;
    GameObject* pOldest = nullptr;
    ParticleSystem* pOldestPuff = nullptr;
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        if (pObject->mObjectType != GO_DECORATION || pObject->mSubtype != DECORATION_EFFECT_CARRIER)
            continue;
        ParticleSystem* pPuff = AttachmentFindParticleByAsset(&pObject->mAttachments[0], gPrt_particle_confetti_circle_up);
        // The downward puff is looked for only when there is no upward one, so a carrier counts
        // once at most.
        if (pPuff == nullptr)
            pPuff = AttachmentFindParticleByAsset(&pObject->mAttachments[0], gPrt_particle_confetti_circle_down);
        // A puff already fading is not counted, so the next step picks a new one instead of
        // starting the same fade again.
        if (pPuff == nullptr || pPuff->mFadeLength != 0)
            continue;
        lingering++;
        // Equal ages keep the one found first.
        if (pOldest == nullptr || pObject->mObjectAge > pOldest->mObjectAge)
        {
            pOldest = pObject;
            pOldestPuff = pPuff;
        }
    }
    // Being over the limit means at least one puff was found, so the pointer is set. With 53
    // lingering, three steps start three fades and bring the count to 50.
    if (lingering > CONFETTI_LINGERING_MAX)
        ParticleFadeOut(pOldestPuff, CONFETTI_FADE_STEPS);
}

void Board::Step()
{
    // The run type indexes the player's step counters, so a value outside the table is not
    // counted.
    if (mRunType >= 0 && mRunType < NUM_RUN_TYPES)
        gPlayer->mRunSteps[mRunType]++;
    mStepCount++;
    InteractionsUpdate();
    InteractionsOldUpdate();
    // The hover is worked out before the states and objects move, so it refers to what the last
    // step left on screen.
    UpdateHover(sMousePosition(), &mHover);
    CombatStateUpdate();
    UpdateState();
    sUpdateBoardOwnedEffects();
    GameObject* pObject = nullptr;
    // Objects update after the board's state, so they already see a state that changed in this
    // step.
    while (IterateNextObject(&pObject))
        pObject->GameObjectUpdate();
    sLimitConfetti(this);
    // Physics follows the updates of all objects and the camera follows physics, so the view is
    // built from this step's positions.
    PhysicsStep();
    UpdateCamera();
    UpdateCursor();
}

// ---- Cursor, sounds and run kinds ----

static bool sHoverIsClickable(Board* pBoard)
{
    const HoverTarget& hover = pBoard->mHover;
    switch (hover.kind)
    {
    case HOVER_OBJECT:
        // An object hover can have a null object, which counts as not clickable.
        return hover.object != nullptr && hover.object->IsClickable();
    case HOVER_CONTINUE:
    case HOVER_CENTRE_BUTTON:
    case HOVER_MINIMAP_LOCATION:
    case HOVER_MOVE_BUTTON:
        return true;
    case HOVER_KID_ACTION:
        // The index is the number of the kid's button, and a button that cannot be used now keeps
        // the arrow.
        return CanUseKidActionButton(hover.index);
    default:
        return false;
    }
}

void Board::UpdateCursor()
{
    // The three buttons keep their own hover flags outside mHover, so they are checked separately.
    bool overButton = mMenuButton.mHover || mEndAdventureButton.mHover || mCloseButton.mHover;
    XSetCursor(sHoverIsClickable(this) || overButton ? CURSOR_HAND : CURSOR_ARROW);
}

void Board::ChanneledSoundsPause()
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (pObject->mChannelingSound == DATAID_NULL)
            continue;
        // The call gets the object's stored request, which ChanneledSoundsResume later plays from.
        // Clearing the handle afterwards is what the assertion there relies on.
        SoundInstancePause(pObject->mChannelingSound, &pObject->mChannelingSoundRequest);
        pObject->mChannelingSound = DATAID_NULL;
    }
}

// Each stored request restarts its channel once and is then forgotten, so a channel that ends
// later does not come back at the next resume.
void Board::ChanneledSoundsResume()
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        // No sound in the request means that nothing was paused for this object.
        if (pObject->mChannelingSoundRequest.mSound == nullptr)
            continue;
        XASSERT_CHECK(pObject->mChannelingSound == DATAID_NULL, "aGameObject->mChannelingSound == 0", "");
        pObject->mChannelingSound = SoundPlayWithParams(pObject->mChannelingSoundRequest);
        pObject->mChannelingSoundRequest = SoundParams{};
    }
}

void Board::StopLowHealthSound()
{
    SoundStop(gSnd_sound_new_player_lowhealth_start);
}

bool Board::CurrentRunIsARepeater()
{
    return RunIsEndless(mRunType);
}

bool Board::RunShowsRunFinishedDialog()
{
    // Endless runs of every kind count here, along with the two quick run types.
    return mRunType == RUN_TYPE_QUICK || mRunType == RUN_TYPE_QUICK_ENDLESS || CurrentRunIsARepeater();
}

// Board details for the developer's 'i' key; none are listed.
void Board::AppendDebugInfo(XString*) {}

// ---- The bag indicator ----

void Board::UpdateBagIndicator()
{
    sCountDownPositive(&mBagBounceTimer);
    bool anyFlying = false;
    int soonest = BAG_NO_ITEM_TIMER;
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (!pObject->IsGorbFlyingToHud())
            continue;
        anyFlying = true;
        // The state timer of a flying gorb is read as the steps left until it arrives, and the
        // nearest one decides.
        soonest = std::min(soonest, (int)pObject->mStateTimer);
    }
    // At most one change is made per call: a gorb 20 steps away first brings up the closed bag,
    // and the next step opens it. An open bag stays open while another gorb is in flight, even a
    // distant one. Nothing here hides the bag again.
    if (mBagState == BAG_HIDDEN && anyFlying)
        mBagState = BAG_CLOSED;
    else if (mBagState == BAG_OPEN && !anyFlying)
        mBagState = BAG_CLOSED;
    else if (mBagState == BAG_CLOSED && soonest < BAG_OPEN_BEFORE_STEPS)
        mBagState = BAG_OPEN;
}

static float sBagBounce(const Board* pBoard)
{
    // The range is given from 10 down to 0 because the timer counts down.
    return XCurveEvalFloat(BAG_BOUNCE_STEPS, 0, pBoard->mBagBounceTimer, 0.0f, BAG_BOUNCE_HEIGHT, BAG_BOUNCE_CURVE);
}

// Keeps the addresses of the texture variables, not their values. They are read at each draw, so a
// texture set after the static tables were built is still found. Full and empty bags have pictures
// of their own and therefore offsets of their own.
struct BagPicture
{
    XAsset** ppFull;
    Vec2 mFullOffset;
    XAsset** ppEmpty;
    Vec2 mEmptyOffset;
};

static void sDrawBagPicture(Board* pBoard, const BagPicture& picture, float bounce)
{
    bool full = pBoard->CountNewBagItems() > 0;
    Vec2 offset = full ? picture.mFullOffset : picture.mEmptyOffset;
    // The bounce moves the bag only up and down. A full closed bag sits at the bag position plus
    // (20, 30 + bounce).
    Vec2 at = gBagPosition + offset + Vec2{BAG_DRAW_OFFSET.x, bounce};
    SpriteDraw(full ? *picture.ppFull : *picture.ppEmpty, at.x, at.y);
}

void Board::DrawBag()
{
    static const BagPicture kClosed = {&gTex_ui_bag_full_closed, {0.0f, 30.0f}, &gTex_ui_bag_empty_closed, {11.0f, 42.0f}};
    static const BagPicture kFlap = {&gTex_ui_bag_full_flap, {17.0f, 13.0f}, &gTex_ui_bag_empty_flap, {25.0f, 9.0f}};
    // The open bag is drawn in two parts: only its flap here, and the rest in DrawBagOpen, so the
    // caller can draw something between them. A hidden bag draws nothing.
    if (mBagState == BAG_CLOSED)
        sDrawBagPicture(this, kClosed, sBagBounce(this));
    else if (mBagState == BAG_OPEN)
        sDrawBagPicture(this, kFlap, sBagBounce(this));
}

void Board::DrawBagOpen()
{
    static const BagPicture kOpen = {&gTex_ui_bag_full_open, {0.0f, 52.0f}, &gTex_ui_bag_empty_open, {10.0f, 53.0f}};
    if (mBagState == BAG_OPEN)
        sDrawBagPicture(this, kOpen, sBagBounce(this));
}
