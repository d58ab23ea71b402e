/*
 * Runs the world map, where the player picks a place, then a location on that quest's minimap, and
 * so starts a run. Open refreshes the quests in gPlayer and may preselect the last one; Update and
 * HandleInput then turn the mouse into a hover or click through the shared HitTest. While
 * mSelectedQuestPlace is nonzero the minimap covers the map and takes the hits; zero means the map
 * itself is in use. Starting a run closes the screen, ages all quests and hands control to gBoard.
 */
#include "WorldScreen.h"

#include "GameDialog.h"
#include "InventoryScreen.h"
#include "Player.h"
#include "ScreenKeys.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GorbPower.h"
#include "code/MinimapDraw.h"
#include "code/Music.h"
#include "code/objects/GameObject.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "math/Rand.h"
#include "render/Alignment.h"
#include "render/Font.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "render/TextWrap.h"

#include <cstdio>
#include <cstring>

static const Vec2 WORLD_PAGE_OFFSET = {297.0f, 278.0f};   // places of a group page inside its popup
static const int WORLD_ALIGN_TOP_CENTRE = 2;
static const int WORLD_ALIGN_BOTTOM_CENTRE = 8;
static const float WORLD_PLACE_HIT_RADIUS = 100.0f;
// Compared with the player's mHighestQuestLevel, not with the player's own level.
static const int WORLD_TOWER_OPEN_LEVEL = 6;
static const int WORLD_LEVEL_KEPT_LOW = 9;      // quests of levels 9 and 10 are never replaced
// When no level up to this one is free, GetNextQuestLevel returns one more, 9.
static const int WORLD_HIGHEST_OFFERED_LEVEL = 8;
static const int WORLD_RUN_TYPE_WOODS = 15;
static const int WORLD_RUN_TYPE_OTHER = 14;
static const ColorRgbaI WORLD_TITLE_COLOR = {182, 11, 11, 255};
static const ColorRgbaI WORLD_PLACE_NAME_COLOR = {255, 180, 0, 255};
static const ColorRgbaI WORLD_PLACE_NAME_HOVER_COLOR = {218, 15, 15, 255};
static const ColorRgbaI WORLD_LEVEL_COLOR = {225, 225, 225, 255};
static const ColorRgbaI WORLD_PICK_COLOR = {251, 201, 29, 255};
static const ColorRgbaI WORLD_WHITE = {255, 255, 255, 255};
static const SpriteColor WORLD_HOVER_TINT = {{255, 255, 255, 255}, {0, 0, 0, 64}};

WorldScreen::WorldScreen() {}

WorldScreen::~WorldScreen() {}

// The buttons are set up once here; which of them show is decided again in each Update.
void WorldScreen::Init()
{
    GameButtonSetup(&mBackHomeButton, GAME_BUTTON_STYLE_GREY_PLAIN, "BACK\rHOME", 432.0f, 686.0f, 160.0f, 80.0f);
    GameButtonSetup(&mCloseButton, GAME_BUTTON_STYLE_GREY_PLAIN, "CLOSE", 432.0f, 686.0f, 160.0f, 80.0f);
    GameButtonSetup(&mHomeButton, GAME_BUTTON_STYLE_GREY_PLAIN, "HOME", 50.0f, 686.0f, 150.0f, 60.0f);
    GameButtonSetup(&mMapButton, GAME_BUTTON_STYLE_GREY_PLAIN, "MAP", 824.0f, 686.0f, 150.0f, 60.0f);
    mBackHomeButton.mHidden = true;
    mCloseButton.mHidden = true;
}

void WorldScreen::Open()
{
    // Everything from an earlier visit is cleared first. The page and mUnlockAll must be set
    // before RefreshQuests, because both decide which places count as visible.
    mVisible = 1;
    mFrame = 0;
    mHover = {};
    mShowCursorMarker = 0;
    mUnlockAll = 0;
    mPage = MAP_PLACE_PAGE_WORLD;
    // A profile's last quest may lie where no place of the map offers it (the first quest does):
    // its map has no place to start from, so the whole world shows instead.
    const WorldQuest* pLast = WorldQuestGetByIndex(gPlayer->mLastRunQuestIndex);
    bool onTheMap = pLast && pLast->questState != QS_COMPLETED && FindMapPlace(pLast->mMapPlace) != nullptr;
    // Preselecting the place makes the map open straight on that quest's minimap. The refresh
    // below leaves the quest alone: starting it set its age to 0, and an open quest of age 0 is
    // not stale.
    mSelectedQuestPlace = onTheMap ? pLast->mMapPlace : 0;
    // Cleared before the refresh, which sets the flags for quests it makes. The other way round,
    // no new quest would blink.
    memset(mNewQuest, 0, sizeof(mNewQuest));
    RefreshQuests();
    MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_FADE);
}

// Turns a stored id into a live system, or null if the id is unset or the system is gone. Ids are
// kept instead of pointers because particles can be cleared by others.
static ParticleSystem* sWorldPlaceParticle(DataId id) { return id != DATAID_NULL ? ParticleTryToGet(id) : nullptr; }

// Callers close the map before they start a run or open the hub. The pause set by the developer
// key is lifted here, so it cannot carry over into the run.
void WorldScreen::Close()
{
    mVisible = 0;
    gBoard->mPaused = false;
    for (DataId& id : mPlaceParticles)
    {
        if (ParticleSystem* pSystem = sWorldPlaceParticle(id))
            ParticleDestroy(pSystem);
        // Clearing the id even when the system was already gone leaves no stale handle for the
        // next opening.
        id = DATAID_NULL;
    }
}

void WorldScreen::SetPage(int page) { mPage = page; }

// Visible means drawn and given a quest, which is weaker than open. The Tower shows from the start
// although it cannot be entered yet. The table lookup comes first, so only ids from the table are
// used to index mMapPlaceUnlocked.
bool WorldScreen::IsMapPlaceVisible(int page, int id) const
{
    const MapPlace* pPlace = FindMapPlace(id);
    if (id == 0 || pPlace == nullptr || pPlace->mPage != page)
        return false;
    if (mUnlockAll)
        return true;
    return gPlayer->mMapPlaceUnlocked[id] || pPlace->mKind == MAP_PLACE_KIND_HOME || id == PLAYER_MAP_PLACE_FIELDS ||
           id == MAP_PLACE_TOWER;
}

// Open means it can be entered. The difference from visible is the Tower, which needs a highest
// quest level of at least 6, its own unlock flag, or mUnlockAll.
bool WorldScreen::IsMapPlaceOpen(int id) const
{
    if (!IsMapPlaceVisible(mPage, id))
        return false;
    const MapPlace* pPlace = GetMapPlace(id);
    if (mUnlockAll || pPlace->mKind == MAP_PLACE_KIND_HOME || pPlace->mKind == MAP_PLACE_KIND_GROUP)
        return true;
    return gPlayer->mMapPlaceUnlocked[id] || id == PLAYER_MAP_PLACE_FIELDS ||
           (id == MAP_PLACE_TOWER && gPlayer->mHighestQuestLevel >= WORLD_TOWER_OPEN_LEVEL);
}

// ---- Quests ----

void WorldScreen::GenerateQuest(WorldQuest* pQuest, int placeId)
{
    // Saved before mLevel is overwritten. A record whose previous quest was level 1 draws its next
    // boss from the four easy ones.
    int previousLevel = pQuest->mLevel;
    pQuest->questState = QS_OPEN;
    pQuest->mRunType = placeId == MAP_PLACE_WOODS ? WORLD_RUN_TYPE_WOODS : WORLD_RUN_TYPE_OTHER;
    pQuest->mMapPlace = placeId;
    pQuest->mAge = 0;
    pQuest->mBossVariant = 0;
    // The map makers add to the map they are given: each quest starts from an empty one.
    memset((void*)&pQuest->mMinimap, 0, sizeof(pQuest->mMinimap));
    // The Tower is fixed: level, boss and reward are not rolled, and its map comes from a
    // different maker, so the ordinary steps below are skipped.
    if (placeId == MAP_PLACE_TOWER)
    {
        pQuest->mLevel = WORLD_QUEST_TOWER_LEVEL;
        pQuest->mKind = WORLD_QUEST_KIND_TOWER;
        pQuest->mBossType = GO_SCARECROW;
        pQuest->mRewardType = GORB_GOLDEN_CHEST;
        Minimap2MakeSingleBossMap(&pQuest->mMinimap, pQuest->mLevel, pQuest->mBossType, pQuest->mRewardType);
        return;
    }
    const int32_t* pBosses = nullptr;
    int bossCount = WorldQuestGetBossChoices(previousLevel == 1, &pBosses);
    pQuest->mBossType = pBosses[RandInt(bossCount)];
    // The level comes before the reward and the map, since both depend on it. Until this
    // assignment the record still carries its old level and is already marked open, so that old
    // level counts as taken in the search.
    pQuest->mLevel = GetNextQuestLevel();
    pQuest->mKind = WORLD_QUEST_KIND_ORDINARY;
    // The record's old reward still counts as offered during this call, so a kid it held is not
    // drawn again.
    pQuest->mRewardType = PickQuestReward(pQuest->mLevel);
    Minimap2Generate(&pQuest->mMinimap, pQuest->mRunType, WorldQuestGetMinimapDifficulty(pQuest), pQuest->mLevel,
                     pQuest->mBossType, pQuest->mRewardType);
}

// Reuses the record in place: mIndex and the map place stay, so a mLastRunQuestIndex that pointed
// here still does. The range check guards the mNewQuest subscript.
void WorldScreen::RegenerateQuest(WorldQuest* pQuest)
{
    GenerateQuest(pQuest, pQuest->mMapPlace);
    if (pQuest->mMapPlace >= 0 && pQuest->mMapPlace < WORLD_PLACE_IDS)
        mNewQuest[pQuest->mMapPlace] = 1;
}

// Takes the first unused record and gives it its slot number as mIndex. There must be a free one;
// the assertion states that.
void WorldScreen::AddQuestAtMapPlace(const MapPlace* pPlace)
{
    WorldQuest* pFree = nullptr;
    for (int i = 0; i < MAX_WORLD_QUESTS && pFree == nullptr; i++)
    {
        if (gPlayer->mWorldQuests[i].questState == QS_NONE)
        {
            pFree = &gPlayer->mWorldQuests[i];
            pFree->mIndex = i;
        }
    }
    XASSERT(pFree != nullptr);
    GenerateQuest(pFree, pPlace->mId);
    // First quests in the Woods and the Tower appear without blinking. RegenerateQuest makes no
    // such exception.
    if (pPlace->mId != MAP_PLACE_WOODS && pPlace->mId != MAP_PLACE_TOWER)
        mNewQuest[pPlace->mId] = 1;
}

// Decides whether a finished or outgrown quest gives way to a new one. Take a completed level 4
// quest with the highest level also 4: starting one other quest makes its age 1 and it stays, and
// a second start makes it 2 and it is replaced. An open quest goes only if its level is below the
// highest and another run has been started since.
static bool sWorldQuestIsStale(const WorldQuest* pQuest)
{
    int highest = gPlayer->mHighestQuestLevel;
    if (pQuest->mLevel == WORLD_LEVEL_KEPT_LOW || pQuest->mLevel == WORLD_QUEST_TOWER_LEVEL)
        return false;
    if (pQuest->questState == QS_COMPLETED)
        return pQuest->mLevel < highest || pQuest->mAge > 1;
    return pQuest->questState == QS_OPEN && pQuest->mLevel < highest && pQuest->mAge > 0;
}

void WorldScreen::RefreshQuests()
{
    // Caves stands for all three places, as they are unlocked together. This must precede the loop
    // so the newly visible places get quests in the same pass.
    if (gPlayer->mHighestQuestLevel > 0 && !gPlayer->mMapPlaceUnlocked[MAP_PLACE_CAVES])
        PlayerUnlockMapPlaces();
    for (int i = 0; i < MAP_PLACE_COUNT; i++)
    {
        const MapPlace* pPlace = MapPlaceGetByIndex(i);
        if (!IsMapPlaceVisible(mPage, pPlace->mId))
            continue;
        WorldQuest* pQuest = WorldQuestAtMapPlace(pPlace->mId);
        if (pQuest == nullptr)
            AddQuestAtMapPlace(pPlace);
        else if (sWorldQuestIsStale(pQuest))
            RegenerateQuest(pQuest);
    }
}

// Unlike RefreshQuests this replaces even fresh quests, but adds none where a place has no quest
// yet.
void WorldScreen::RegenerateAllQuests()
{
    for (int i = 0; i < MAP_PLACE_COUNT; i++)
    {
        const MapPlace* pPlace = MapPlaceGetByIndex(i);
        WorldQuest* pQuest = IsMapPlaceVisible(mPage, pPlace->mId) ? WorldQuestAtMapPlace(pPlace->mId) : nullptr;
        if (pQuest != nullptr)
            RegenerateQuest(pQuest);
    }
}

// Finds the lowest level, from the player's highest (at least 1), that no visible quest offers.
// With a highest level of 3 and quests at 3 and 4 it returns 5. This spreads the places over
// different levels.
int WorldScreen::GetNextQuestLevel() const
{
    int first = gPlayer->mHighestQuestLevel > 1 ? gPlayer->mHighestQuestLevel : 1;
    for (int level = first; level <= WORLD_HIGHEST_OFFERED_LEVEL; level++)
    {
        bool offered = false;
        for (int i = 0; i < MAP_PLACE_COUNT && !offered; i++)
        {
            int id = MapPlaceGetByIndex(i)->mId;
            const WorldQuest* pQuest = IsMapPlaceVisible(MAP_PLACE_PAGE_WORLD, id) ? WorldQuestAtMapPlace(id) : nullptr;
            offered = pQuest != nullptr && pQuest->mLevel == level;
        }
        if (!offered)
            return level;
    }
    return WORLD_HIGHEST_OFFERED_LEVEL + 1;
}

int WorldScreen::PickQuestReward(int level) const
{
    // The array size and the subtraction for numHad both rely on KNIGHTTYPE_SWORD being 1, so that
    // the loop runs KNIGHTTYPE_SHIELD times.
    int missing[KNIGHTTYPE_SHIELD];
    int numMissing = 0;
    for (int knightType = KNIGHTTYPE_SWORD; knightType <= KNIGHTTYPE_SHIELD; knightType++)
    {
        int card = KnightTypeToKidGorbType(knightType);
        if (!PlayerHasKnightType(knightType) && !WorldQuestOffersReward(card))
            missing[numMissing++] = card;
    }
    // Counts kids the player has plus those some quest already offers.
    int numHad = KNIGHTTYPE_SHIELD - numMissing;
    // A level 1 quest gives a missing kid if there is one. If none is missing, it falls through to
    // the general choice below.
    if (level == 1 && numMissing > 0)
        return missing[RandInt(numMissing)];
    if (level == 2)
        return GORB_HEART_CONTAINER;
    int choices[3];
    int numChoices = 0;
    // Builds a list in which each entry is equally likely. The kid entry needs fewer kids than
    // half the level, rounded down: with 2 had, level 5 gives 2 < 2 and no kid, while level 6
    // gives 2 < 3 and adds one. Candy is always in the list, so the random range is never empty.
    if (level >= gPlayer->mHeartContainers)
        choices[numChoices++] = GORB_HEART_CONTAINER;
    if (numHad < level / 2 && numMissing > 0)
        choices[numChoices++] = GORB_BAT_KID;   // stands for a missing kid, drawn below
    choices[numChoices++] = GORB_BAG_OF_CANDY;
    int choice = choices[RandInt(numChoices)];
    // The kid is drawn only now, so having many missing kids does not raise the odds of getting
    // one.
    return choice == GORB_BAT_KID ? missing[RandInt(numMissing)] : choice;
}

// ---- Starting a run ----

static void sWorldShowNotYet()
{
    gBoard->mGameDialog->GameDialogShow(GAME_DIALOG_INFO, "Not Yet!", "You aren't high enough level to go there.",
                                        "Ok", "", 1);
}

// Age counts the runs started since this quest was last started. All records are raised first and
// the chosen one then set back to 0; in the reverse order it would end at 1. The stored index also
// lets Open return to this quest.
static void sWorldAgeQuests(WorldQuest* pQuest)
{
    gPlayer->mLastRunQuestIndex = pQuest->mIndex;
    for (WorldQuest& quest : gPlayer->mWorldQuests)
        quest.mAge++;
    pQuest->mAge = 0;
}

// Does not close the map itself; the caller has to. In skip mode the location is ignored and the
// run is started from the quest alone.
void StartAdventureAtQuestLocation(WorldQuest* pQuest, int locationIndex)
{
    sWorldAgeQuests(pQuest);
    if (gBoard->mSkipToGorbRun)
        gBoard->StartSkipToGorbRun(pQuest);
    else
        gBoard->StartRunAtMapLocation(locationIndex);
}

// Starts the quest's whole run type without a minimap location, and so checks for itself that the
// place is open.
void WorldScreen::StartAdventureAtMapPlace(const MapPlace* pPlace)
{
    if (!IsMapPlaceOpen(pPlace->mId))
    {
        sWorldShowNotYet();
        return;
    }
    WorldQuest* pQuest = WorldQuestAtMapPlace(pPlace->mId);
    XASSERT(pQuest != nullptr && "aQuest");
    Close();
    sWorldAgeQuests(pQuest);
    if (gBoard->mSkipToGorbRun)
        gBoard->StartSkipToGorbRun(pQuest);
    else
        gBoard->StartRunOfType(pQuest->mRunType);
}

// There is no open check here: the location comes from the minimap of a place that was already
// selected.
void WorldScreen::StartAdventureAtRunInMapPlace(const MapPlace* pPlace, int locationIndex)
{
    WorldQuest* pQuest = WorldQuestAtMapPlace(pPlace->mId);
    XASSERT(pQuest != nullptr && "aQuest");
    Close();
    StartAdventureAtQuestLocation(pQuest, locationIndex);
}

// ---- Picking ----

void WorldScreen::SelectMapPlace(int id)
{
    // The selected place switches the screen to its minimap. A closed place leaves the selection
    // unchanged and shows the message instead.
    if (IsMapPlaceOpen(id))
        mSelectedQuestPlace = id;
    else
        sWorldShowNotYet();
}

static Vec2 sWorldPlacePoint(const MapPlace* pPlace)
{
    Vec2 point = {pPlace->mX, pPlace->mY};
    // Places on a group page store positions relative to the popup, so they need its offset to
    // become screen coordinates.
    if (pPlace->mPage != MAP_PLACE_PAGE_WORLD)
        point = point + WORLD_PAGE_OFFSET;
    return point;
}

WorldHover WorldScreen::HitTest(Vec2 point) const
{
    // With a minimap up, only its locations can be hit. A miss returns no hover rather than
    // falling through to the places hidden beneath.
    if (mSelectedQuestPlace != 0)
    {
        const WorldQuest* pQuest = WorldQuestAtMapPlace(mSelectedQuestPlace);
        int location = 0;
        if (pQuest != nullptr && Minimap2HitTest(&pQuest->mMinimap, point, &location))
            return {WORLD_HOVER_LOCATION, location};
        return {};
    }
    for (int i = 0; i < MAP_PLACE_COUNT; i++)
    {
        const MapPlace* pPlace = MapPlaceGetByIndex(i);
        // Closed places are skipped, except the Tower: it stays clickable so that the click can
        // explain that the level is too low.
        if (!IsMapPlaceOpen(pPlace->mId) && pPlace->mId != MAP_PLACE_TOWER)
            continue;
        Vec2 d = point - sWorldPlacePoint(pPlace);
        // Compares squares to avoid a root; the edge counts as a hit. An offset of 60 by 80 gives
        // 3600 + 6400 = 10000, just inside. Where circles overlap, the earlier table row wins.
        if (d.x * d.x + d.y * d.y <= WORLD_PLACE_HIT_RADIUS * WORLD_PLACE_HIT_RADIUS)
            return {WORLD_HOVER_PLACE, pPlace->mId};
    }
    return {};
}

static void sWorldGoHome(WorldScreen* pScreen)
{
    pScreen->Close();
    gBoard->mInventoryScreen->Open();
}

void WorldScreen::ClickAt(Vec2 point)
{
    WorldHover hit = HitTest(point);
    if (hit.mKind == WORLD_HOVER_LOCATION)
    {
        // A location hit occurs only while a quest place is selected, so the place lookup has an
        // id to find.
        StartAdventureAtRunInMapPlace(GetMapPlace(mSelectedQuestPlace), hit.mValue);
        return;
    }
    if (hit.mKind != WORLD_HOVER_PLACE)
        return;
    const MapPlace* pPlace = GetMapPlace(hit.mValue);
    // A home place leads to the hub from the world page, but from a group page only back to the
    // world page. A group's own id serves as the number of the page it opens.
    if (pPlace->mKind == MAP_PLACE_KIND_HOME && mPage == MAP_PLACE_PAGE_WORLD)
        sWorldGoHome(this);
    else if (pPlace->mKind == MAP_PLACE_KIND_HOME)
        SetPage(MAP_PLACE_PAGE_WORLD);
    else if (pPlace->mKind == MAP_PLACE_KIND_GROUP)
        SetPage(pPlace->mId);
    else
        SelectMapPlace(pPlace->mId);
}

// ---- Per step ----

// The Board's step does not run while the map is shown, so the map steps its own glows; one
// cleared elsewhere is made anew.
void WorldScreen::UpdatePlaceParticles()
{
    for (int i = 0; i < MAP_PLACE_COUNT; i++)
    {
        const MapPlace* pPlace = MapPlaceGetByIndex(i);
        DataId& id = mPlaceParticles[pPlace->mId];
        ParticleSystem* pSystem = sWorldPlaceParticle(id);
        bool open = IsMapPlaceOpen(pPlace->mId);
        // Glows of places that closed or whose effect has finished are destroyed first; for an
        // open place the next block then makes a new one at once.
        if (pSystem != nullptr && (!open || pSystem->mDone))
        {
            ParticleDestroy(pSystem);
            pSystem = nullptr;
        }
        if (open && pSystem == nullptr)
        {
            bool caves = pPlace->mMarkerKind == MAP_PLACE_MARKER_CAVES;
            // Lifts the glow to suit the marker: Fields at y 540 gets its glow at 524, Caves at
            // 130 gets it at 120.
            float raise = caves ? 10.0f : pPlace->mMarkerKind == MAP_PLACE_MARKER_FIELDS ? 16.0f : 0.0f;
            Vec2 at = sWorldPlacePoint(pPlace) - Vec2{0.0f, raise};
            pSystem = ParticleCreateAtVec2(caves ? gPrt_world_particle_open3 : gPrt_world_particle_open2, at);
        }
        else if (pSystem != nullptr)
            ParticleUpdate(pSystem);
        // Written back in every case, so a destroyed or vanished system leaves DATAID_NULL behind.
        id = pSystem ? ParticleGetId(pSystem) : DATAID_NULL;
    }
}

// Under the Board's dialog, which alone takes input, nothing of the map is hovered or pressed; the
// buttons show what they will show once it is gone (the map may open under it).
void WorldScreen::Update()
{
    UIButton* const buttons[] = {&mBackHomeButton, &mCloseButton, &mHomeButton, &mMapButton};
    mBackHomeButton.mHidden = true;
    mCloseButton.mHidden = true;
    // Hidden flags are set before either UIButtonsUpdate call, so the buttons are judged by this
    // step's state. The map button shows only while there is a minimap to leave.
    mMapButton.mHidden = mSelectedQuestPlace == 0;
    if (gBoard->mGameDialog->GameDialogTakeStep())
    {
        UIButtonsUpdate(buttons, 4, true);
        mHover = WorldHover{};
        return;
    }
    mFrame++;
    UpdatePlaceParticles();
    Vec2 mouse;
    // Without a mouse position nothing is hovered, so a highlight from the previous step does not
    // linger.
    mHover = XGetMousePosition(&mouse) ? HitTest(mouse) : WorldHover{};
    UIButtonsUpdate(buttons, 4, false);
    bool overButton = false;
    for (UIButton* pButton : buttons)
        overButton = overButton || pButton->mHover;
    if (mHomeButton.mClicked || mBackHomeButton.mClicked)
        sWorldGoHome(this);
    else if (mCloseButton.mClicked || mMapButton.mClicked)
        mSelectedQuestPlace = 0;
    XSetCursor(overButton || mHover.mKind != WORLD_HOVER_NONE ? XCURSOR_HAND : XCURSOR_ARROW);
}

// Returns true when the event was used. A left press that hits neither a place nor a location is
// passed on, and the buttons are polled in Update instead.
bool WorldScreen::HandleInput(const InputData& event)
{
    if (gBoard->mGameDialog->mVisible)
        return gBoard->mGameDialog->GameDialogHandleInput(event);
    if (ScreenIsGoChar(event))
    {
        sWorldGoHome(this);
        return true;
    }
    if (event.mType == INPUT_LBUTTON_DOWN)
    {
        if (HitTest(event.mPos).mKind == WORLD_HOVER_NONE)
            return false;
        ClickAt(event.mPos);
        return true;
    }
    if (event.mType != INPUT_CHAR || !gGameApp->debug)
        return false;
    return HandleDeveloperKey(event.mKey);
}

// Reached only in debug mode. Keys not listed are reported as unused.
bool WorldScreen::HandleDeveloperKey(int key)
{
    switch (key)
    {
    case 'm':
        gBoard->mPaused = !gBoard->mPaused;
        return true;
    case 'c':
        // The unlock comes before the refresh so that Woods, Caves and Lake have quests.
        // mUnlockAll then also opens the Tower, whatever level has been reached, until the map is
        // next opened.
        PlayerUnlockMapPlaces();
        RefreshQuests();
        mUnlockAll = 1;
        return true;
    case '9':
        // With 9 as the highest level, quests made by the refresh get level 9, apart from the
        // Tower's. Fresh open quests of age 0 are left as they are.
        gPlayer->mHighestQuestLevel = 9;
        PlayerUnlockMapPlaces();
        RefreshQuests();
        return true;
    case 'o':
        mShowCursorMarker = !mShowCursorMarker;
        return true;
    case 'r':
        RegenerateAllQuests();
        return true;
    default:
        return false;
    }
}

// ---- Drawing ----

void WorldScreen::DrawQuestMarker(const MapPlace* pPlace, Vec2 point, bool hovered)
{
    // The blink below skips the whole marker, level text included, for the first 10 steps of every
    // 25.
    const WorldQuest* pQuest = WorldQuestAtMapPlace(pPlace->mId);
    if (pQuest == nullptr)
        return;
    // A new quest blinks for its first 2.2 seconds.
    if (mNewQuest[pPlace->mId] && mFrame < WORLD_NEW_QUEST_BLINK_STEPS && mFrame % 25 < 10)
        return;
    // The marker sits down and to the right of the place. The Tower's shift almost cancels the
    // sideways part, 43 - 44 = -1, and the wider batmaster picture moves further out.
    Vec2 m = point + Vec2{43.0f, 40.0f};
    if (pPlace->mId == MAP_PLACE_TOWER)
        m = m + Vec2{-44.0f, -3.0f};
    else if (pQuest->mBossType == GO_BAT_GUY)
        m = m + Vec2{20.0f, 12.0f};
    SpriteColor tint = hovered ? WORLD_HOVER_TINT : gSpriteColorDefault;
    // A completed quest shows a gravestone in place of its boss. An unfinished level 10 quest
    // shows no picture at all, just the level text.
    if (pQuest->questState == QS_COMPLETED)
        SpriteDrawColor(gTex_world_gravestone, m.x - 19.0f, m.y - 48.0f, tint);
    else if (pQuest->mLevel < WORLD_QUEST_TOWER_LEVEL)
    {
        RectF box = {m.x - 30.0f, m.y - 62.0f, m.x + 35.0f, m.y + 13.0f};
        SpriteDrawAlignedColorScaled(WorldQuestGetBossImage(pQuest), box, WORLD_ALIGN_BOTTOM_CENTRE, tint, 0.5f);
    }
    char text[32];
    snprintf(text, sizeof(text), "Level %d", pQuest->mLevel);
    DrawString(text, m.x, m.y, gFnt_font_manatee12, hovered ? WORLD_WHITE : WORLD_LEVEL_COLOR, WORLD_ALIGN_TOP_CENTRE);
    // The sign marks the quest of the last run while it is still unfinished, the same one Open
    // tries to preselect.
    if (pQuest->mIndex == gPlayer->mLastRunQuestIndex && pQuest->questState != QS_COMPLETED)
        SpriteDraw(gTex_world_new_adventure_sign, m.x - 165.0f, m.y - 52.0f);
}

// The glow is drawn first, so the icon, name and quest marker lie on top of it. The offset moves
// only what is drawn here, since the glow was created at its final position.
void WorldScreen::DrawPlace(const MapPlace* pPlace, Vec2 offset)
{
    Vec2 p = Vec2{pPlace->mX, pPlace->mY} + offset;
    if (ParticleSystem* pSystem = sWorldPlaceParticle(mPlaceParticles[pPlace->mId]))
        ParticleDraw(pSystem);
    bool hovered = mHover.mKind == WORLD_HOVER_PLACE && mHover.mValue == pPlace->mId;
    SpriteColor tint = hovered ? WORLD_HOVER_TINT : gSpriteColorDefault;
    int marker = pPlace->mMarkerKind;
    if (marker == MAP_PLACE_MARKER_CASTLE)
        SpriteDrawColorScaled(gTex_world_map_icons_castle_dark, p.x - 50.0f, p.y - 95.0f, tint, 0.75f, 0.75f);
    else if (marker == 0 || marker == 2 || marker > MAP_PLACE_MARKER_CASTLE)
        SpriteDrawColor(gTex_world_dot_checked, p.x - 16.0f, p.y - 16.0f, tint);
    if (marker != 2)
    {
        RectF square = {p.x - 100.0f, p.y - 120.0f, p.x + 100.0f, p.y + 80.0f};
        DrawStringWrapped(pPlace->mName, square, gFnt_font_manatee22,
                          hovered ? WORLD_PLACE_NAME_HOVER_COLOR : WORLD_PLACE_NAME_COLOR, TA_CENTER);
    }
    DrawQuestMarker(pPlace, p, hovered);
}

// The world page is always drawn, even when another page is current, because a group page is a
// popup on top of it. The selected quest's minimap goes over all of that, and the home and map
// buttons come last so they stay visible.
void WorldScreen::Draw()
{
    SpriteDraw(gTex_world_background, 0.0f, 0.0f);
    for (int i = 0; i < MAP_PLACE_COUNT; i++)
    {
        const MapPlace* pPlace = MapPlaceGetByIndex(i);
        if (IsMapPlaceVisible(MAP_PLACE_PAGE_WORLD, pPlace->mId))
            DrawPlace(pPlace, Vec2{0.0f, 0.0f});
    }
    DrawString("CHOOSE YOUR ADVENTURE:", 512.0f, 20.0f, gFnt_font_manatee36, WORLD_TITLE_COLOR, WORLD_ALIGN_TOP_CENTRE);
    mBackHomeButton.Draw();
    if (mPage != MAP_PLACE_PAGE_WORLD)
        DrawGroupPage();
    if (mShowCursorMarker)
    {
        Vec2 mouse;
        if (XGetMousePosition(&mouse))
            SpriteDraw(gTex_reticle, mouse.x - 38.0f, mouse.y - 40.0f);
    }
    // Looked up afresh on each draw, so a selection whose quest no longer exists draws no minimap.
    if (const WorldQuest* pQuest = mSelectedQuestPlace ? WorldQuestAtMapPlace(mSelectedQuestPlace) : nullptr)
    {
        Minimap2DrawFullscreen(&pQuest->mMinimap, 0);
        mCloseButton.Draw();
    }
    mHomeButton.Draw();
    mMapButton.Draw();
}

// The current page number is the id of the group place that opened it, which gives the heading and
// the optional overlay. The overlay is drawn before the places so it does not hide them.
void WorldScreen::DrawGroupPage()
{
    SpriteDraw(gTex_world_popup_back, 141.0f, 108.0f);
    const MapPlace* pGroup = FindMapPlace(mPage);
    if (pGroup != nullptr)
        DrawString(pGroup->mName, 512.0f, 135.0f, gFnt_font_manatee36, WORLD_WHITE, WORLD_ALIGN_TOP_CENTRE);
    DrawString("PICK WHERE TO EXPLORE:", 512.0f, 230.0f, gFnt_font_manatee18, WORLD_PICK_COLOR, WORLD_ALIGN_TOP_CENTRE);
    if (pGroup != nullptr && pGroup->mpOverlayImage != nullptr)
        SpriteDraw(*pGroup->mpOverlayImage, WORLD_PAGE_OFFSET.x, WORLD_PAGE_OFFSET.y);
    for (int i = 0; i < MAP_PLACE_COUNT; i++)
    {
        const MapPlace* pPlace = MapPlaceGetByIndex(i);
        if (IsMapPlaceVisible(mPage, pPlace->mId))
            DrawPlace(pPlace, WORLD_PAGE_OFFSET);
    }
    mCloseButton.Draw();
}
