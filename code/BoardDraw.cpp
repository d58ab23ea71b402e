/*
 * Draws a frame of the Board. Draw shows either one open full-screen screen or the board itself,
 * then lays the dialogs on top. For the board, BoardBuildDrawList collects object passes,
 * particles, flanims and fixed entries such as the backgrounds and the HUD into one array,
 * BoardSortDrawList orders it by key, and sDrawItem dispatches each entry; lower keys are drawn
 * first and so lie underneath. Background textures come from a table keyed by number, and a debug
 * view chosen by mDebugDrawMode is drawn over the result.
 */
#include "BoardDraw.h"

#include "Board.h"
#include "BoardGrid.h"
#include "GameAssets.h"
#include "Minimap.h"
#include "MinimapDraw.h"
#include "Parallax.h"
#include "code/objects/ObjectDraw.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/CheatDialog.h"
#include "code/screens/EntranceScreen.h"
#include "code/screens/GameDialog.h"
#include "code/screens/GameOverScreen.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/QuestsScreen.h"
#include "code/screens/WorldScreen.h"
#include "core/XAssert.h"
#include "core/XCursor.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "math/Random.h"
#include "math/XCurve.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Font.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>

constexpr int DEFEAT_FADE_STEPS = 150;
constexpr int WALK_HOME_SCROLL_STEPS = 300;
constexpr float WALK_HOME_SCROLL_WIDTH = 1024.0f;
constexpr Vec2 CONTINUE_ARROW_CENTRE = {960.0f, 370.0f};
constexpr Vec2 VACUUM_CURSOR_HOTSPOT = {55.0f, 33.0f};
constexpr int BACKGROUND_NONE = 0;
constexpr int BACKGROUND_WITH_OVERLAY = 5;
constexpr int BACKGROUND_PARALLAX_WOODS = 16;
constexpr int DEBUG_MODE_ROOM = 1;
constexpr int DEBUG_MODE_COUNTS = 2;
constexpr int DEBUG_MODE_LEVELS = 3;
constexpr int MAX_DEBUG_PARALLAX_LINES = 100;
constexpr int NUM_PARALLAX_IMAGES = 20;

// The row holds the address of the asset global, not its value, so a texture assigned after the
// table is built is still found at lookup.
struct BackgroundRow
{
    int32_t background;
    XAsset** ppTexture;
};

static const BackgroundRow kBackgrounds[] = {
    {2, &gTex_backgrounds_env_fields_scrolling},
    {3, &gTex_backgrounds_env_fields_scrolling_junction},
    {5, &gTex_backgrounds_entrance_field_orctent},
    {6, &gTex_backgrounds_env_fields_orctent_scrolling},
    {11, &gTex_backgrounds_cave_background_scroll},
    {13, &gTex_backgrounds_cave_background_boss},
    {14, &gTex_backgrounds_castle_background_new},
    {15, &gTex_backgrounds_castle_background_boss},
};

static int sLastUnknownBackground = -1;   // the last number reported, so a frame loop logs it once

XAsset* GetBackgroundTexture(int background)
{
    for (const BackgroundRow& row : kBackgrounds)
    {
        if (row.background == background)
            return *row.ppTexture;
    }
    // 16 scrolls in parallax layers and 17 is drawn apart: neither has a texture here.
    bool known = background == BACKGROUND_NONE || background == BACKGROUND_PARALLAX_WOODS ||
                 background == BACKGROUND_WALK_HOME;
    // A repeat of the last number is not logged: 7, 7, 9 gives two lines.
    if (!known && background != sLastUnknownBackground)
    {
        XDebugLogPrintf("GetBackgroundTexture: no background %d; drawing none", background);
        sLastUnknownBackground = background;
    }
    return nullptr;
}

XAsset* GetBackgroundOverlayTexture(int background)
{
    return background == BACKGROUND_WITH_OVERLAY ? gTex_backgrounds_entrance_field_orctent_overlay : nullptr;
}

// The same seed gives the same colour, so a debug grid cell keeps its tint from frame to frame.
// Each channel is the low byte of the next generator value.
SpriteColor ColorFromSeed(int seed)
{
    RandomLcg lcg = RandomLcgSeed((uint32_t)seed);
    int r = (int)(RandomLcgNext(&lcg) & 0xFF);
    int g = (int)(RandomLcgNext(&lcg) & 0xFF);
    int b = (int)(RandomLcgNext(&lcg) & 0xFF);
    return SpriteColorSet(r, g, b, 255);
}

// ---- The draw list ----

DrawPass* AllocDrawPass(DrawScheme* pScheme)
{
    // The count must be reset before the first call. The check comes before the increment, so a
    // full scheme is caught before a slot past the end is handed out.
    XASSERT_CHECK(pScheme->numPasses < MAX_PASSES, "drawScheme.numPasses < MAX_PASSES", "");
    return &pScheme->passes[pScheme->numPasses++];
}

// Gives one object an entry per pass, each with its own key, so a shadow can sort away from the
// body that casts it. Pass 0 is the body, 1 the shadow, and 2 a further pass for GO_NOVA; a nova
// with a shadow takes three slots.
void GameObjectBuildDrawScheme(const GameObject* pObject, DrawScheme* pScheme)
{
    pScheme->numPasses = 0;
    *AllocDrawPass(pScheme) = DrawPass{0, pObject->GetSortKey()};
    if (pObject->HasShadowPass())
        *AllocDrawPass(pScheme) = DrawPass{1, pObject->GetShadowSortKey()};
    if (pObject->mObjectType == GO_NOVA)
        *AllocDrawPass(pScheme) = DrawPass{2, pObject->GetShadowSortKey()};
}

static void sAppend(BoardDrawItem* pItems, int* pCount, BoardDrawItem item)
{
    XASSERT_CHECK(*pCount < MAX_OBJECTS_TO_DRAW, "aObjectArrayCount <= MAX_OBJECTS_TO_DRAW", "");
    pItems[(*pCount)++] = item;
}

// pItems must have room for MAX_OBJECTS_TO_DRAW entries. Four fixed entries are added even on an
// empty board, so one plain object with a shadow plus one board particle gives 2 + 1 + 4 = 7.
int BoardBuildDrawList(BoardDrawItem* pItems)
{
    int count = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        DrawScheme scheme;
        GameObjectBuildDrawScheme(pObject, &scheme);
        for (int i = 0; i < scheme.numPasses; i++)
            sAppend(pItems, &count, {BOARD_DRAW_OBJECT, pObject, scheme.passes[i].key, scheme.passes[i].pass});
    }
    ParticleSystem* pSystem = nullptr;
    while (ParticleIterateNextActive(&pSystem))
    {
        if (pSystem->mOwnerMode == PARTICLE_OWNER_BOARD)
            sAppend(pItems, &count, {BOARD_DRAW_PARTICLE, pSystem, pSystem->mSortKey, 0});
    }
    FlanimInstance* pFlanim = nullptr;
    while (FlanimIterateNextActive(&pFlanim))
    {
        if (pFlanim->mOwnerMode == FLANIM_OWNER_BOARD)
            sAppend(pItems, &count, {BOARD_DRAW_FLANIM, pFlanim, pFlanim->mSortKey, 0});
    }
    sAppend(pItems, &count, {BOARD_DRAW_BACKGROUNDS, nullptr, DRAW_KEY_BACKGROUNDS, 0});
    sAppend(pItems, &count, {BOARD_DRAW_HUD, nullptr, DRAW_KEY_HUD, 0});
    sAppend(pItems, &count, {BOARD_DRAW_BAG_OPEN, nullptr, DRAW_KEY_BAG_OPEN, 0});
    sAppend(pItems, &count, {BOARD_DRAW_HOOK, nullptr, DRAW_KEY_HOOK, 0});
    return count;
}

// At equal keys the record address decides, so different records do not swap places between frames
// while they stay where they are. std::less is used because plain < on unrelated pointers has no
// guaranteed order.
void BoardSortDrawList(BoardDrawItem* pItems, int count)
{
    std::sort(pItems, pItems + count, [](const BoardDrawItem& a, const BoardDrawItem& b) {
        if (a.key != b.key)
            return a.key < b.key;
        return std::less<const void*>()(a.record, b.record);
    });
}

static void sDrawItem(Board* pBoard, const BoardDrawItem& item, const Mat4& worldToScreen)
{
    // The kind tells what the untyped record points to, so the two must be set together in
    // BoardBuildDrawList. Fixed entries carry a null record and call back into the Board.
    switch (item.kind)
    {
    case BOARD_DRAW_OBJECT:
    {
        GameObject* pObject = (GameObject*)item.record;
        if (item.pass == 1)
            pObject->GameObjectDrawShadow();
        else
            pObject->GameObjectDraw(item.pass);
        break;
    }
    case BOARD_DRAW_PARTICLE:
        ParticleDrawMatrix((ParticleSystem*)item.record, worldToScreen);
        break;
    case BOARD_DRAW_FLANIM:
        FlanimDrawGroup((FlanimInstance*)item.record, 0, worldToScreen);
        break;
    case BOARD_DRAW_BACKGROUNDS:
        pBoard->DrawBackgrounds();
        break;
    case BOARD_DRAW_HUD:
        pBoard->DrawHud();
        break;
    case BOARD_DRAW_BAG_OPEN:
        pBoard->DrawBagOpen();
        break;
    default:
        break;
    }
}

// The list is rebuilt on the stack for each call, since it holds bare pointers to records that may
// be gone by the next frame.
void Board::DrawSortedObjects()
{
    BoardDrawItem items[MAX_OBJECTS_TO_DRAW];
    int count = BoardBuildDrawList(items);
    BoardSortDrawList(items, count);
    Mat4 worldToScreen = GetWorldToScreenMatrix();
    for (int i = 0; i < count; i++)
        sDrawItem(this, items[i], worldToScreen);
    // The fade follows the whole list and so darkens the HUD too. Alpha rises as the timer falls:
    // 0 at 150, about 127 at 75. A timer of 0 draws no fade.
    if (mDefeatTimer != 0)
    {
        int alpha = XCurveEvalInt(DEFEAT_FADE_STEPS, 0, mDefeatTimer, 0, 255, XCURVE_LINEAR);
        SpriteFillRect(RectSet(0.0f, 0.0f, mWidth, mHeight), ColorRgbaISet(0, 0, 0, alpha));
    }
}

// ---- The frame ----

// The full-screen screens, in the order the first open one wins.
static bool sDrawOpenScreen(Board* pBoard)
{
    if (pBoard->mQuestsScreen->mVisible)
        QuestsScreenDraw(*pBoard->mQuestsScreen);
    else if (pBoard->mInventoryScreen->mVisible)
        pBoard->mInventoryScreen->Draw();
    else if (pBoard->mWorldScreen->mVisible)
        pBoard->mWorldScreen->Draw();
    else if (pBoard->mPickLeagueScreen->mVisible)
        PickLeagueScreenDraw(*pBoard->mPickLeagueScreen);
    else if (pBoard->mGameOverScreen->mVisible)
        GameOverScreenDraw(*pBoard->mGameOverScreen);
    else
        return false;
    return true;
}

void Board::Draw()
{
    // The first call both tests and draws, so it has to stay first in the condition: behind the
    // entrance test it could be skipped. A visible entrance screen keeps the board away too.
    if (!sDrawOpenScreen(this) && !mEntranceScreen->mVisible)
    {
        SpriteFillRect(RectSet(0.0f, 0.0f, mWidth, mHeight), ColorRgbaISet(213, 168, 233, 0));
        DrawSortedObjects();
        DrawDebug();
        DrawVacuumCursor();
        mMenuButton.Draw();
    }
    // These come after either branch, so they lie over a full-screen screen as well as over the
    // board; the cheat dialog ends up on top.
    if (mAdventureCompleteScreen->mVisible)
        mAdventureCompleteScreen->AdventureCompleteScreenDraw();
    mGameDialog->GameDialogDraw();
    mCheatDialog->CheatDialogDraw();
}

// ---- Backgrounds ----

bool Board::UsesParallaxBackground()
{
    // States 5 and 6 look back at the room being left.
    bool leaving = mState == BOARD_STATE_WALK_OUT || mState == BOARD_STATE_WALK_OUT + 1;
    // sFollowParty asks this too for its camera clamp, so the choice of room here affects both the
    // drawing and the camera.
    uint32_t roomId = leaving ? mPreviousRoomID : mCurrentRoomID;
    if (roomId == ROOMINSTANCEID_NONE)
        return false;
    return ParallaxBackgroundHasLayers(GetRoomBackground(roomId));
}

static void sDrawRoomBackground(Board* pBoard, uint32_t roomId, const Mat3& worldToScreen)
{
    XAsset* pTexture = GetBackgroundTexture(pBoard->GetRoomBackground(roomId));
    if (pTexture == nullptr)
        return;
    // Centres the texture on the room's screen area: with a width of 1024 and a texture 1224 wide
    // the offset is -100, leaving 100 over on each side.
    Vec2 at = pBoard->GetRoomOrigin2D(roomId) + (Vec2{pBoard->mWidth, pBoard->mHeight} - TextureGetSize(pTexture)) * 0.5f;
    SpriteDrawParented(pTexture, worldToScreen, at.x, at.y, gSpriteColorDefault);
}

void Board::DrawBackgrounds()
{
    if (mCurrentRoomID == ROOMINSTANCEID_NONE || UsesParallaxBackground())
        return;
    if (GetRoomBackground(mCurrentRoomID) == BACKGROUND_WALK_HOME)
    {
        // In screen space: the camera does not move it.
        float x = XCurveEvalFloat(0, WALK_HOME_SCROLL_STEPS, mStepCount % WALK_HOME_SCROLL_STEPS, 0.0f,
                                  WALK_HOME_SCROLL_WIDTH, XCURVE_LINEAR);
        // Two copies 1024 apart make the scroll endless. At step 450 the remainder is 150, so x is
        // 512 and the second copy sits at -512; when x wraps from near 1024 to 0, the first copy
        // lands where the second was.
        SpriteDraw(gTex_gohome_background, x, 0.0f);
        SpriteDraw(gTex_gohome_background, x - WALK_HOME_SCROLL_WIDTH, 0.0f);
        return;
    }
    Mat3 worldToScreen = GetWorldToScreen2D();
    sDrawRoomBackground(this, mCurrentRoomID, worldToScreen);
    if (mPreviousRoomID != ROOMINSTANCEID_NONE)
        sDrawRoomBackground(this, mPreviousRoomID, worldToScreen);
}

// Runs from DrawHud rather than DrawBackgrounds, so the overlay covers whatever sorts before the
// HUD.
void Board::DrawBackgroundOverlays()
{
    if (mCurrentRoomID == ROOMINSTANCEID_NONE || UsesParallaxBackground())
        return;
    Mat3 worldToScreen = GetWorldToScreen2D();
    if (XAsset* pOverlay = GetBackgroundOverlayTexture(GetRoomBackground(mCurrentRoomID)))
    {
        Vec2 at = GetRoomOrigin2D(mCurrentRoomID);
        SpriteDrawParented(pOverlay, worldToScreen, at.x, at.y, gSpriteColorDefault);
    }
    if (mPreviousRoomID == ROOMINSTANCEID_NONE)
        return;
    if (XAsset* pOverlay = GetBackgroundOverlayTexture(GetRoomBackground(mPreviousRoomID)))
    {
        Vec3 origin = GetRoomWorldOrigin(mPreviousRoomID);
        SpriteDrawParented(pOverlay, worldToScreen, origin.x, origin.y, gSpriteColorDefault);
    }
}

// ---- The HUD ----

bool Board::IsFullMapShown()
{
    // The run-finished dialog holds back the map only in the full-map state; mShowFullMap and a
    // pause show it regardless.
    return (mState == BOARD_STATE_FULL_MAP && !RunShowsRunFinishedDialog()) || mShowFullMap || mPaused;
}

void Board::DrawHud()
{
    DrawBackgroundOverlays();
    // Reset before the HUD pieces, so an offset left by an earlier draw does not shift them.
    SpriteSetOffset(0.0f, 0.0f);
    DrawTopHud();
    DrawManaBank();
    DrawBag();
    DrawActionArea();
    DrawContinueArrow();
    if (IsFullMapShown())
    {
        Minimap2DrawFullscreen(GetCurrentMinimap2(), mMapLocationIndex);
        mCloseButton.Draw();
        mEndAdventureButton.Draw();
    }
    if (IsSmallMapShown())
        DrawSmallMinimap(GetCurrentMinimap2(), mMapLocationIndex);
}

void Board::DrawContinueArrow()
{
    if (mState != BOARD_STATE_CLEARED_CENTRE && mState != BOARD_STATE_CLEARED)
        return;
    SpriteColor color = mHover.kind == HOVER_CONTINUE ? SpriteColorSet(255, 37, 37, 255) : SpriteColorSet(212, 0, 0, 255);
    SpriteDrawRotatedColor(gTex_arrow_up, CONTINUE_ARROW_CENTRE.x, CONTINUE_ARROW_CENTRE.y, -(float)M_PI / 2.0f, 1.0f,
                           1.0f, color);
}

void Board::DrawVacuumCursor()
{
    Vec2 mouse;
    // A failed mouse query leaves no position to draw at. With the mouse at (200, 100) the sprite
    // goes to (145, 67), which puts its hotspot under the pointer.
    if (mVacuumTimer == 0 || !XGetMousePosition(&mouse))
        return;
    SpriteDraw(gTex_ui_vacuum, mouse.x - VACUUM_CURSOR_HOTSPOT.x, mouse.y - VACUUM_CURSOR_HOTSPOT.y);
}

// ---- The debug view ----

void DrawDebugGridCell(Vec3I place, const RoomInstance* pRoom)
{
    // Corners in strip order, not round the edge: the second and third lie diagonally opposite.
    // Half a unit each way from the centre makes neighbouring cells meet.
    static const Vec3 kCorners[4] = {{0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}};
    Mat4 worldToScreen = gBoard->GetWorldToScreenMatrix();
    Vec2 points[4];
    Vec2 uvs[4];
    Vec3 centre = {(float)place.x, (float)place.y, (float)place.z};
    for (int i = 0; i < 4; i++)
    {
        Vec3 world = RoomCombatCoordToWorld(centre + kCorners[i], pRoom);
        Vec3 screen;
        Mat4TransformPoint(&screen, worldToScreen, world);
        points[i] = Vec2{screen.x, screen.y};
        uvs[i] = Vec2{1.0f, 1.0f};
    }
    // Within one floor the seed differs for each cell the grid draws, as x stays far below the z
    // factor: (3, 0, 2) gives 3 + 240254 = 240257. Negative seeds wrap when cast to unsigned.
    SpriteColor color = ColorFromSeed(place.y * 127 + place.x + place.z * 120127);
    color.mColorNormal.a = 64;
    SpriteDrawQuad(gTex_sys_white_pixel, points, uvs, color, nullptr);
}

void Board::DrawDebugGrid(const RoomInstance* pRoom)
{
    if (mDebugDrawMode != DEBUG_MODE_ROOM)
        return;
    // 21 by 23 cells at height 0, so 483 quads a frame.
    for (int i = -10; i <= 10; i++)
    {
        for (int j = -10; j <= 12; j++)
            DrawDebugGridCell(Vec3I{i, 0, j}, pRoom);
    }
}

// Returns a reference into mRunLayout, so it must not be kept once the layout is replaced. The
// index is checked because a bad one would read outside the rooms.
static const RoomLayout& sLayoutRoomOf(const Board* pBoard, const RoomInstance* pRoom)
{
    XASSERT_CHECK(pRoom->mRoomLayoutIndex >= 0 && pRoom->mRoomLayoutIndex < pBoard->mRunLayout.numRooms,
                  "aRoomInstance->mRoomLayoutIndex >= 0 && aRoomInstance->mRoomLayoutIndex < mRunLayout.numRooms", "");
    return pBoard->mRunLayout.rooms[pRoom->mRoomLayoutIndex];
}

static void sDrawObjectOutlines(Board* pBoard)
{
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        // Objects with a stored width below 1 are skipped, coordinates included. For the others
        // red is the stored rectangle and blue the one GetPickRect returns, both drawn through the
        // same matrix so they can be compared.
        if (RectWidth(pObject->mPickRect) < 1.0f)
            continue;
        Mat3 toScreen;
        pObject->GetObjectToScreenMatrix(&toScreen);
        SpriteDrawRectOutlineMatrix(toScreen, pObject->mPickRect, ColorRgbaISet(255, 0, 0, 255));
        RectF pick;
        pObject->GetPickRect(&pick);
        if (RectWidth(pick) > 0.0f)
            SpriteDrawRectOutlineMatrix(toScreen, pick, ColorRgbaISet(0, 0, 255, 255));
        GameObjectDrawDebugCoords(pObject);
    }
}

static void sDrawDebugRoom(Board* pBoard)
{
    RoomInstance* pRoom = pBoard->GetRoomInstance(pBoard->mCurrentRoomID);
    pBoard->DrawDebugGrid(pRoom);
    const RoomLayout& layoutRoom = sLayoutRoomOf(pBoard, pRoom);
    char text[256];
    if (layoutRoom.name != nullptr && layoutRoom.name[0] != '\0')
    {
        XSnprintf(text, sizeof(text), "(%s), time: %d, whistle: %d", layoutRoom.name, pBoard->mCombatSteps,
                  pBoard->mWhistleCount);
        DrawString(text, 10.0f, 10.0f, gFnt_font_manatee18, ColorRgbaISet(255, 0, 0, 255), 1);
    }
    ColorRgbaI white = ColorRgbaISet(255, 255, 255, 255);
    XSnprintf(text, sizeof(text), "room monster level: %d", layoutRoom.level);
    DrawString(text, 10.0f, 60.0f, gFnt_font_manatee12, white, 1);
    XSnprintf(text, sizeof(text), "active room: (%d, %d, %d)", pRoom->mPosition.x, pRoom->mPosition.y, pRoom->mPosition.z);
    DrawString(text, 10.0f, 90.0f, gFnt_font_manatee12, white, 1);
    sDrawObjectOutlines(pBoard);
}

struct ParallaxUse
{
    // Kept with the count because sorting moves the rows away from their array positions.
    int32_t index;
    int32_t count;
};

static void sDrawDebugCounts(Board* pBoard)
{
    int objects = 0;
    int parallaxObjects = 0;
    ParallaxUse uses[NUM_PARALLAX_IMAGES] = {};
    for (int i = 0; i < NUM_PARALLAX_IMAGES; i++)
        uses[i].index = i;
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        objects++;
        if (pObject->mObjectType != GO_PARALLAX)
            continue;
        parallaxObjects++;
        // An index out of range still counts as a parallax object but has no row here, so the rows
        // can add up to less than the total.
        if (pObject->mParallaxImageIndex >= 0 && pObject->mParallaxImageIndex < NUM_PARALLAX_IMAGES)
            uses[pObject->mParallaxImageIndex].count++;
    }
    int particles = 0;
    ParticleSystem* pSystem = nullptr;
    while (ParticleIterateNextActive(&pSystem))
        particles++;
    char text[256];
    XSnprintf(text, sizeof(text), "attachments: %d particles: %d game objects %d parallax objects %d",
              AttachmentGetDataArray()->mUsedCount, particles, objects, parallaxObjects);
    ColorRgbaI white = ColorRgbaISet(255, 255, 255, 255);
    DrawString(text, 10.0f, 60.0f, gFnt_font_manatee12, white, 1);
    // Highest count first, equal counts in index order: counts 0, 3, 5, 3 list images 2, 1, 3.
    // Unused images sink to the end, which lets the loop stop at the first zero.
    std::stable_sort(uses, uses + NUM_PARALLAX_IMAGES,
                     [](const ParallaxUse& a, const ParallaxUse& b) { return a.count > b.count; });
    float y = 80.0f;
    for (int i = 0; i < NUM_PARALLAX_IMAGES && i < MAX_DEBUG_PARALLAX_LINES && uses[i].count > 0; i++, y += 16.0f)
    {
        const ParallaxImageData* pData = ParallaxGetImageDataByIndex(uses[i].index);
        XString path = pData != nullptr ? AssetGetPath(*pData->ppAsset) : XString("?");
        XSnprintf(text, sizeof(text), "parallax: %s %s count: %d", path.CStr(),
                  pData != nullptr ? pData->flanimLayerName : "", uses[i].count);
        DrawString(text, 10.0f, y, gFnt_font_manatee12, white, 1);
    }
}

static void sDrawDebugLevels(Board* pBoard)
{
    if (pBoard->mRunType == RUN_TYPE_TOWN)
        return;
    const Minimap2* pMap = GetCurrentMinimap2();
    // A location index past the end shows level 0 instead of reading outside the array.
    int questLevel = pBoard->mMapLocationIndex < pMap->numLocations ? pMap->locations[pBoard->mMapLocationIndex].level : 0;
    int roomLevel = sLayoutRoomOf(pBoard, pBoard->GetRoomInstance(pBoard->mCurrentRoomID)).level;
    char text[128];
    XSnprintf(text, sizeof(text), "quest level: %d, monster level: %d, item level: %d", questLevel, roomLevel,
              pBoard->mRunLayout.zoneGorb.mItemLevel);
    DrawString(text, 10.0f, 10.0f, gFnt_font_manatee12, ColorRgbaISet(255, 255, 255, 255), 1);
}

void Board::DrawDebug()
{
    // The room test must come first because the room and level views look the current room up. The
    // modes exclude each other, and a mode without a branch below draws nothing.
    if (mState == BOARD_STATE_TOWN || mDebugDrawMode == 0 || mCurrentRoomID == ROOMINSTANCEID_NONE)
        return;
    if (mDebugDrawMode == DEBUG_MODE_ROOM)
        sDrawDebugRoom(this);
    else if (mDebugDrawMode == DEBUG_MODE_COUNTS)
        sDrawDebugCounts(this);
    else if (mDebugDrawMode == DEBUG_MODE_LEVELS)
        sDrawDebugLevels(this);
}
