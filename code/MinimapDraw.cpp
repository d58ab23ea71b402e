/*
 * Turns a quest map into pictures and clicks into location indices. Minimap2DrawMatrix paints back
 * to front, and both the full-screen map and the small panel go through it with their own matrix.
 * Places stay in map coordinates until the sprite calls apply that matrix, so sums such as the
 * icon's lean come out alike at either size. The hit test and the glow share one rule for what is
 * clickable. No state is kept here, but gBoard and the tick count are read.
 */
#include "MinimapDraw.h"

#include "AutoParticles.h"
#include "Board.h"
#include "BoardGrid.h"
#include "BoardServices.h"
#include "GameAssets.h"
#include "Minimap.h"
#include "screens/WorldQuest.h"
#include "core/XAssert.h"
#include "render/Alignment.h"
#include "render/Sprite.h"
#include "render/Texture.h"

constexpr int ALIGN_BOTTOM_CENTER = 8;
constexpr float CONNECTION_INSET = 25.0f;           // the strip stops short of each dot
constexpr float CONNECTION_HEIGHT = 6.0f;
constexpr int CONNECTION_CELLS = 3;                 // a side of the strip's cell grid
constexpr float BOSS_MARK_RISE = 30.0f;
constexpr float BOSS_PORTRAIT_SCALE = 0.5f;
constexpr float PANEL_SCALE = 0.1f;
constexpr float PANEL_MARGIN = 26.0f;
constexpr Vec2 PANEL_MAP_SHIFT = {16.0f, 9.0f};
constexpr int PANEL_BLINK_PERIOD = 100;             // ticks
constexpr int PANEL_BLINK_LIT = 50;

// ---- Picking ----

bool MinimapLocationIsClickable(const MinimapLocation* pLocation)
{
    // The world screen may show a map before any Board exists: nothing is paused then.
    if (gBoard != nullptr && gBoard->mPaused)
        return true;
    if (pLocation->revealState == MINIMAP_REVEAL_SEEN)
        return true;
    return pLocation->revealState == MINIMAP_REVEAL_VISITED && pLocation->runType == MINIMAP_TOWN_RUN_TYPE;
}

// Walks the list from index 0, so the town can be hit too although it is not drawn. On a miss
// pLocationIndex is left untouched: use it only when the result is true.
bool Minimap2HitTest(const Minimap2* pMap, Vec2 point, int* pLocationIndex)
{
    for (int i = 0; i < pMap->numLocations; i++)
    {
        const MinimapLocation* pLocation = &pMap->locations[i];
        // The square reaches 16 pixels each way: a place at (100, 200) covers x 84 to 116 and y
        // 184 to 216.
        RectF square = RectFromCenterSize(pLocation->position, Vec2{MINIMAP_HIT_SIZE, MINIMAP_HIT_SIZE});
        if (MinimapLocationIsClickable(pLocation) && RectContains(square, point))
        {
            *pLocationIndex = i;
            return true;
        }
    }
    return false;
}

// ---- Pictures ----

XAsset* GetEncounterButtonImage(int, int revealState)
{
    // Indexed by the reveal state, so the order here must match the values of the MINIMAP_REVEAL
    // constants; the range test below keeps the index inside the array.
    XAsset* const kDots[] = {gTex_map_dot_grey, gTex_map_dot_yellow, gTex_map_dot_green};
    if (revealState < MINIMAP_REVEAL_HIDDEN || revealState > MINIMAP_REVEAL_VISITED)
    {
        XASSERTFAIL("");
        return gTex_map_dot_grey;
    }
    return kDots[revealState];
}

// Holds the address of the texture global rather than its value, so the lookup reads the texture
// at the time of the call and not when the static table is set up.
struct MinimapIconRow
{
    int32_t kind;
    XAsset** ppTexture;
    float scale;
};

static const MinimapIconRow kMinimapIcons[] = {
    {MINIMAP_KIND_TENT, &gTex_map_tent, 1.0f},
    {MINIMAP_KIND_TOWN, &gTex_map_place_town, 1.0f},
    {MINIMAP_KIND_MUSHROOM, &gTex_map_place_mushroom, 1.0f},
    {MINIMAP_KIND_CHEST, &gTex_chest, 0.25f},
    {MINIMAP_KIND_HEALING_WELL, &gTex_map_place_healing_well, 1.0f},
    {MINIMAP_KIND_PEDESTALS, &gTex_map_place_pillars, 1.0f},
};

// Path kinds and the boss are settled before the table is searched. pScale is written on every
// route, also when the result is null.
XAsset* MinimapLocationIcon(const MinimapLocation* pLocation, float* pScale)
{
    *pScale = 1.0f;
    int kind = pLocation->kind;
    if (kind == MINIMAP_KIND_PATH || kind == MINIMAP_KIND_PATH_CHOICE)
        return nullptr;
    if (kind == MINIMAP_KIND_BOSS)
    {
        *pScale = BOSS_PORTRAIT_SCALE;
        return BossDefGetImage(pLocation->bossType, pLocation->bossVariant);
    }
    for (const MinimapIconRow& row : kMinimapIcons)
    {
        if (row.kind == kind)
        {
            *pScale = row.scale;
            return *row.ppTexture;
        }
    }
    return gTex_map_owl;
}

// ---- Drawing ----

// A texture standing on or centred on a point of the map.
static void sDrawAt(XAsset* pTexture, const Mat3& matrix, Vec2 point, int alignment)
{
    SpriteDrawParentedAligned(pTexture, matrix, RectF{point.x, point.y, point.x, point.y}, alignment);
}

// The strip's texture is cut in 3 × 3 so that stretching it keeps its ends.
static void sDrawConnection(const Mat3& matrix, const Minimap2* pMap, int a, int b)
{
    // Location 0, the town, is not drawn, so a path to it would end at nothing.
    if (a == 0 || b == 0)
        return;
    Vec2 from = pMap->locations[a].position;
    Vec2 to = pMap->locations[b].position;
    Vec2 direction = NormSafe(to - from);
    Mat3 frame;
    // The frame has its origin 25 pixels from a towards b and its x axis along the path, so the
    // strip below can be laid out flat.
    Mat3FromPosRotScale(&frame, from + direction * CONNECTION_INSET, Rotation2DFromDirection(direction),
                        Vec2{1.0f, 1.0f});
    Mat3 toScreen;
    Mat3Multiply(&toScreen, matrix, frame);
    RectF cells[CONNECTION_CELLS * CONNECTION_CELLS];
    RectF uvCells[CONNECTION_CELLS * CONNECTION_CELLS];
    // Both insets come off: dots 120 apart leave a strip of 70.
    float length = Len(to - from) - 2.0f * CONNECTION_INSET;
    int count = RectSlice(cells, RectSet(0.0f, 0.0f, length, CONNECTION_HEIGHT), CONNECTION_CELLS,
                          CONNECTION_CELLS, 0.0f, 0.0f);
    RectSlice(uvCells, RectSet(0.0f, 0.0f, 1.0f, 1.0f), CONNECTION_CELLS, CONNECTION_CELLS, 0.0f, 0.0f);
    for (int i = 0; i < count; i++)
    {
        Vec2 points[4];
        Vec2 uvs[4];
        // Corners are transformed one by one because the strip may run at any angle. cells[i] and
        // uvCells[i] belong together because both grids are cut alike.
        SpriteQuadFromRect(cells[i], points);
        for (Vec2& point : points)
            point = Mat3TransformPoint2D(toScreen, point);
        SpriteQuadFromRect(uvCells[i], uvs);
        SpriteDrawQuad(gTex_map_connection, points, uvs, gSpriteColorDefault, nullptr);
    }
}

// Icons lean away from the middle of the screen by half their diagonal, so they clear the dot.
static void sDrawIcon(const Mat3& matrix, XAsset* pIcon, float scale, Vec2 anchor)
{
    Vec2 size = TextureGetSize(pIcon) * scale;
    // Anchor and screen centre are both in full-map pixels, so the lean does not depend on the
    // matrix.
    Vec2 away = NormSafe(anchor - RectCenter(GetScreenRect()));
    // A 64 by 48 icon at scale 1 has a diagonal of 80, so its centre moves 40 pixels outwards.
    Vec2 centre = anchor + away * (Len(size) * 0.5f);
    RectF placed = RectAlign(RectF{centre.x, centre.y, centre.x, centre.y}, size, TA_CENTER);
    SpriteDrawParentedScaled(pIcon, matrix, placed.x0, placed.y0, scale, scale, gSpriteColorDefault);
}

// The dot goes first, then icon, mark and glow. The glow gets the raw map position and no matrix,
// so withParticles fits just the identity transform of the full-screen map.
static void sDrawLocation(const Mat3& matrix, const MinimapLocation* pLocation, bool withParticles)
{
    float scale = 1.0f;
    XAsset* pIcon = MinimapLocationIcon(pLocation, &scale);
    sDrawAt(GetEncounterButtonImage(pLocation->kind, pLocation->revealState), matrix, pLocation->position,
            TA_CENTER);
    Vec2 anchor = pLocation->position + pLocation->iconOffset;
    if (pIcon != nullptr)
        sDrawIcon(matrix, pIcon, scale, anchor);
    if (pLocation->kind == MINIMAP_KIND_BOSS)
    {
        XAsset* pMark = pLocation->revealState == MINIMAP_REVEAL_VISITED ? gTex_ui_check : gTex_map_quest_exclamation;
        sDrawAt(pMark, matrix, anchor - Vec2{0.0f, BOSS_MARK_RISE}, ALIGN_BOTTOM_CENTER);
    }
    if (withParticles && MinimapLocationIsClickable(pLocation))
        AutoParticleDraw(AutoParticleKey(pLocation), gPrt_particle_minimap_dot, pLocation->position, GameGetTicks());
}

void Minimap2DrawMatrix(const Mat3& matrix, const Minimap2* pMap, int partyLocation, bool withParticles)
{
    SpriteDrawParentedAligned(gTex_map_fields_area_001, matrix, GetScreenRect(), TA_CENTER);
    for (int i = 0; i < pMap->numConnections; i++)
        sDrawConnection(matrix, pMap, pMap->connections[i].a, pMap->connections[i].b);
    // The town is where the party sets out from, not a place to pick.
    for (int i = 1; i < pMap->numLocations; i++)
        sDrawLocation(matrix, &pMap->locations[i], withParticles);
    if (partyLocation != 0)
    {
        XASSERT_CHECK(partyLocation < pMap->numLocations, "partyLocation < map->numLocations", "");
        sDrawAt(gTex_map_player_icon, matrix, pMap->locations[partyLocation].position, ALIGN_BOTTOM_CENTER);
    }
}

void Minimap2DrawFullscreen(const Minimap2* pMap, int partyLocation)
{
    SpriteDrawAligned(gTex_map_bg_fullscreen, GetScreenRect(), TA_CENTER);
    Mat3 identity;
    // A translation by zero is the identity: map pixels are screen pixels here, which the glow
    // relies on.
    Mat3FromTranslation(&identity, 0.0f, 0.0f);
    Minimap2DrawMatrix(identity, pMap, partyLocation, true);
}

RectF MinimapPanelRect()
{
    Vec2 size = TextureGetSize(gTex_map_fields_area_001) * PANEL_SCALE;
    return RectAlign(RectGrow(GetScreenRect(), -PANEL_MARGIN), size, ALIGN_BOTTOM_CENTER);
}

// The frame blinks to draw the eye, and stays lit while the mouse is on it.
void DrawSmallMinimap(const Minimap2* pMap, int partyLocation)
{
    RectF panel = MinimapPanelRect();
    // With a period of 100 the remainders 51 to 99 are lit, 49 ticks, and 0 to 50 are not.
    bool lit = gBoard->mHover.kind == HOVER_SMALL_MINIMAP || GameGetTicks() % PANEL_BLINK_PERIOD > PANEL_BLINK_LIT;
    SpriteDrawAligned(lit ? gTex_ui_yellow_button_over : gTex_ui_yellow_button_normal, panel, TA_CENTER);
    SpriteDrawAligned(gTex_ui_yellow_button_shine, panel, TA_CENTER);
    // The map's origin lies 16 left of and 9 above the panel's corner; map point (400, 300) then
    // lands 40 right of and 30 below that origin.
    Vec2 corner = RectTopLeft(panel) - PANEL_MAP_SHIFT;
    Mat3 matrix;
    Mat3FromTranslationScale(&matrix, corner.x, corner.y, PANEL_SCALE, PANEL_SCALE);
    Minimap2DrawMatrix(matrix, pMap, partyLocation, false);
}

bool Board::IsSmallMapShown()
{
    return !IsFullMapShown() && mState == BOARD_STATE_END_ROOM;
}
