/*
 * Checks how the quest map is drawn and clicked, both over the whole screen and as the small panel
 * at the bottom. Tests fill a map with places and connections, draw it through a sprite recorder
 * and compare the quads' textures, order and corners. Each picture gets a fixed size first, so the
 * expected rectangles can be worked out by hand. Place 0 is the town, which is never drawn as a
 * place, and a party standing there shows no icon. Glows are particles rather than map pictures,
 * so they are checked through the particle system instead.
 */
#include "code/AutoParticles.h"
#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Minimap.h"
#include "code/MinimapDraw.h"
#include "code/BoardServices.h"
#include "data/AssetCatalog.h"
#include "render/Particle.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"
#include "support/SpriteRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// A run type other than MINIMAP_TOWN_RUN_TYPE, which matters because a visited town is clickable
// only with the latter.
constexpr int QUEST_RUN_TYPE = 16;
// Half of the 1024 × 768 screen. Icons are pushed away from this point, so tests place things
// relative to it.
constexpr Vec2 SCREEN_CENTRE = {512.0f, 384.0f};

// Holds the address of a global texture handle rather than its value, so the table can be built
// before SetUp gives the handles their sized textures.
struct SizedHandle
{
    XAsset** ppHandle;
    int width;
    int height;
};

// Each picture the map draws, at a size of its own so that a quad tells which it is.
const SizedHandle kPictures[] = {
    {&gTex_map_bg_fullscreen, 1024, 768},
    {&gTex_map_fields_area_001, 1000, 700},
    {&gTex_map_connection, 30, 6},
    {&gTex_map_dot_grey, 20, 20},
    {&gTex_map_dot_yellow, 20, 20},
    {&gTex_map_dot_green, 20, 20},
    {&gTex_map_tent, 40, 30},
    {&gTex_map_place_town, 50, 40},
    {&gTex_map_place_mushroom, 36, 36},
    {&gTex_chest, 80, 60},
    {&gTex_map_place_healing_well, 30, 40},
    {&gTex_map_place_pillars, 44, 32},
    {&gTex_map_owl, 24, 24},
    {&gTex_map_player_icon, 24, 32},
    {&gTex_map_quest_exclamation, 12, 28},
    {&gTex_ui_check, 16, 16},
    {&gTex_ui_yellow_button_normal, 96, 90},
    {&gTex_ui_yellow_button_over, 96, 90},
    {&gTex_ui_yellow_button_shine, 96, 90},
    {&gTex_map_castle, 60, 80},   // stands for a boss portrait
};

// mMap is the map under test. It starts empty, and some helpers and tests reset it to draw another
// arrangement.
class MinimapDrawTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mSprites.Start();
        for (const SizedHandle& picture : kPictures)
            SpriteRecorder::SizedTexture(*picture.ppHandle, picture.width, picture.height);
        // Comes after the loop, so that the castle handle passed here already has its size of 60 ×
        // 80. Boss portraits then have known bounds.
        DoubleAnswer<XAsset*>("BossDefGetImage", gTex_map_castle);
        AutoParticlesInitForApp();
    }

    // The automatic particles are disposed of while the game fixture is still up, since they were
    // started on top of it.
    void TearDown() override
    {
        AutoParticlesDisposeForApp();
        GameFixture::TearDown();
        mSprites.Stop();
    }

    // Returns the new place's index, which is what connections and the party's location refer to.
    // The first place added gets index 0 and so takes the town's role in drawing.
    int Add(Vec2 position, int kind, int revealState, int runType = QUEST_RUN_TYPE)
    {
        MinimapLocation* pLocation = AllocLocation(&mMap);
        pLocation->position = position;
        pLocation->kind = kind;
        pLocation->revealState = revealState;
        pLocation->runType = runType;
        pLocation->level = 3;
        return mMap.numLocations - 1;
    }

    // The map's own pictures: the scratch tree holds no glow definition, so glows draw the failure
    // particle's image; where they glow is TheFullMapGlowsOnClickablePlacesOnly's business.
    std::vector<KitQuad> DrawFullscreen(int partyLocation)
    {
        std::vector<KitQuad> quads = mSprites.Draw([&] { Minimap2DrawFullscreen(&mMap, partyLocation); });
        std::erase_if(quads, [](const KitQuad& quad) {
            return strcmp(AssetGetPath(quad.mpTexture).CStr(), "sys/dummy_particle_image.texture") == 0;
        });
        return quads;
    }

    // Replaces the whole map. The town goes in first because the party is drawn at index 0 and
    // must not add an icon, so the given place becomes index 1. What is left after the field is
    // removed belongs to that place: its dot, then its icon and mark if it has them.
    std::vector<KitQuad> DrawLocationAlone(const MinimapLocation& location)
    {
        mMap = {};
        Add(Vec2{100.0f, 100.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED);
        mMap.locations[mMap.numLocations++] = location;
        std::vector<KitQuad> quads = mSprites.Draw([&] { Minimap2DrawMatrix(Identity(), &mMap, 0, false); });
        quads.erase(quads.begin());   // the field
        return quads;
    }

    // A translation by nothing, so map coordinates come out as screen coordinates and can be
    // compared directly.
    static Mat3 Identity()
    {
        Mat3 m;
        return *Mat3FromTranslation(&m, 0.0f, 0.0f);
    }

    // Texture paths without "res/" and ".texture", in drawing order.
    static std::vector<std::string> Names(const std::vector<KitQuad>& quads)
    {
        std::vector<std::string> names;
        for (const KitQuad& quad : quads)
        {
            std::string path = AssetGetPath(quad.mpTexture).CStr();
            // "res/" has 4 characters and ".texture" has 8. The 24 characters of
            // "res/map/dot_grey.texture" thus leave the 12 of "map/dot_grey".
            names.push_back(path.substr(4, path.size() - 4 - 8));
        }
        return names;
    }

    // Corners 0 and 3 are opposite ones, top left and bottom right for an upright quad. For a
    // turned quad, such as a slanted path, compare the points themselves.
    static RectF Bounds(const KitQuad& quad) { return RectFromPoints(quad.mPoints[0], quad.mPoints[3]); }

    // Lists where the active dot glows are, in the iterator's order. The walk starts from a null
    // pointer, and the iterator moves it on until there are no more systems.
    static std::vector<Vec2> DotParticles()
    {
        std::vector<Vec2> positions;
        ParticleSystem* pSystem = nullptr;
        while (ParticleIterateNextActive(&pSystem))
        {
            if (pSystem->mAsset == gPrt_particle_minimap_dot)
                positions.push_back(ParticleGetPosition(pSystem));
        }
        return positions;
    }

    SpriteRecorder mSprites;
    Minimap2 mMap = {};
};

// For runs of the same picture, such as the nine cells of each path.
std::vector<std::string> Repeat(const std::string& name, int times)
{
    return std::vector<std::string>((size_t)times, name);
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A place's square reaches 16 to each side of its position, edges included: the town at (100, 100)
// is hit at (116, 84) but not at x = 116.01. Places 1 and 4 overlap on purpose, as (305, 105) lies
// in both squares and (320, 120) is past the first one's edge at 316.
TEST_F(MinimapDrawTest, HitTestsTakeTheFirstClickablePlaceWhoseSquareHoldsThePoint)
{
    Add(Vec2{100.0f, 100.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED, MINIMAP_TOWN_RUN_TYPE);
    Add(Vec2{300.0f, 100.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_SEEN);
    Add(Vec2{500.0f, 100.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_VISITED);
    Add(Vec2{700.0f, 100.0f}, MINIMAP_KIND_CHEST, MINIMAP_REVEAL_HIDDEN);
    Add(Vec2{310.0f, 110.0f}, MINIMAP_KIND_PEDESTALS, MINIMAP_REVEAL_SEEN);
    struct Case
    {
        const char* label;
        Vec2 point;
        int expected;   // -1: nothing hit
    } cases[] = {
        {"a fixed map's visited town", {100.0f, 100.0f}, 0},
        {"the corner of the town's square", {116.0f, 84.0f}, 0},
        {"just beyond its edge", {116.01f, 100.0f}, -1},
        {"a seen place at the edge", {300.0f, 84.0f}, 1},
        {"two squares: the lower index", {305.0f, 105.0f}, 1},
        {"only the later place's square", {320.0f, 120.0f}, 4},
        {"a visited path place", {500.0f, 100.0f}, -1},
        {"a hidden place", {700.0f, 100.0f}, -1},
        {"open ground", {400.0f, 400.0f}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Set anew for each case, so that a miss is seen to leave -1 in it rather than the index
        // of an earlier hit.
        int index = -1;
        EXPECT_EQ(Minimap2HitTest(&mMap, c.point, &index), c.expected >= 0);
        EXPECT_EQ(index, c.expected);
    }
    // A generated town carries its quest's run type: visited, it is no longer picked.
    mMap.locations[0].runType = QUEST_RUN_TYPE;
    int index = -1;
    EXPECT_FALSE(Minimap2HitTest(&mMap, Vec2{100.0f, 100.0f}, &index));
}

// Each of the three places is one that cannot be clicked in normal play: a visited town with a
// quest's run type, a visited path place and a hidden boss. The pause flag is read from the board,
// so one has to exist.
TEST_F(MinimapDrawTest, WhileTheRunIsPausedEveryPlaceIsClickable)
{
    Add(Vec2{100.0f, 100.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED);
    Add(Vec2{300.0f, 100.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_VISITED);
    Add(Vec2{500.0f, 100.0f}, MINIMAP_KIND_BOSS, MINIMAP_REVEAL_HIDDEN);
    Board* pBoard = MakeBoard();
    for (bool paused : {false, true})
    {
        SCOPED_TRACE(paused ? "paused" : "running");
        pBoard->mPaused = paused;
        for (int i = 0; i < mMap.numLocations; i++)
        {
            int index = -1;
            EXPECT_EQ(MinimapLocationIsClickable(&mMap.locations[i]), paused);
            EXPECT_EQ(Minimap2HitTest(&mMap, mMap.locations[i].position, &index), paused);
        }
    }
}

// The two boss rows differ only in their state and get different dots, while a visited chest and a
// visited boss share one.
TEST_F(MinimapDrawTest, DotsFollowTheRevealStateWhateverTheKind)
{
    struct Case
    {
        int kind;
        int revealState;
        XAsset* expected;
    } cases[] = {
        {MINIMAP_KIND_PATH, MINIMAP_REVEAL_HIDDEN, gTex_map_dot_grey},
        {MINIMAP_KIND_BOSS, MINIMAP_REVEAL_SEEN, gTex_map_dot_yellow},
        {MINIMAP_KIND_CHEST, MINIMAP_REVEAL_VISITED, gTex_map_dot_green},
        {MINIMAP_KIND_BOSS, MINIMAP_REVEAL_VISITED, gTex_map_dot_green},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", state " << c.revealState);
        EXPECT_EQ(GetEncounterButtonImage(c.kind, c.revealState), c.expected);
    }
    // The three reveal states have a dot each; a state of 3 has none and asserts.
    EXPECT_XASSERT(GetEncounterButtonImage(MINIMAP_KIND_PATH, 3), "");
}

TEST_F(MinimapDrawTest, IconsAndTheirScalesComeFromTheKind)
{
    struct Case
    {
        int kind;
        XAsset* expected;
        float scale;
    } cases[] = {
        {MINIMAP_KIND_BOSS, gTex_map_castle, 0.5f},
        {MINIMAP_KIND_TENT, gTex_map_tent, 1.0f},
        {MINIMAP_KIND_PATH, nullptr, 1.0f},
        {MINIMAP_KIND_PATH_CHOICE, nullptr, 1.0f},
        {MINIMAP_KIND_TOWN, gTex_map_place_town, 1.0f},
        {MINIMAP_KIND_MUSHROOM, gTex_map_place_mushroom, 1.0f},
        {MINIMAP_KIND_CHEST, gTex_chest, 0.25f},
        {MINIMAP_KIND_HEALING_WELL, gTex_map_place_healing_well, 1.0f},
        {MINIMAP_KIND_PEDESTALS, gTex_map_place_pillars, 1.0f},
        {MINIMAP_KIND_NONE, gTex_map_owl, 1.0f},
        {7, gTex_map_owl, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        MinimapLocation location = {};
        location.kind = c.kind;
        location.bossType = 33;
        location.bossVariant = 2;
        // Starts at 0, which no case expects, so the scale is seen to be written even when there
        // is no icon, as for a path place.
        float scale = 0.0f;
        EXPECT_EQ(MinimapLocationIcon(&location, &scale), c.expected);
        EXPECT_EQ(scale, c.scale);
    }
    // Of the eleven cases only the boss asks for a portrait, and it passes on the place's own type
    // and variant.
    const std::vector<DoubleCall>& calls = DoubleCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mArguments, "33, 2");
}

// Places are added in the order they are expected to be drawn, each with its dot, then its icon,
// then a boss's mark. The party comes last so that it lies on top.
TEST_F(MinimapDrawTest, TheFullMapDrawsBackgroundPathsPlacesAndPartyButNeverTheTown)
{
    int town = Add(Vec2{200.0f, 600.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED);
    int path = Add(Vec2{400.0f, 600.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_SEEN);
    int chest = Add(Vec2{600.0f, 400.0f}, MINIMAP_KIND_CHEST, MINIMAP_REVEAL_HIDDEN);
    int boss = Add(Vec2{800.0f, 300.0f}, MINIMAP_KIND_BOSS, MINIMAP_REVEAL_HIDDEN);
    int pillars = Add(Vec2{450.0f, 350.0f}, MINIMAP_KIND_PEDESTALS, MINIMAP_REVEAL_VISITED);
    MakeConnection(&mMap, town, path);
    MakeConnection(&mMap, path, chest);
    MakeConnection(&mMap, chest, boss);
    MakeConnection(&mMap, path, pillars);
    // Four connections are made but only three are drawn, 3 × 9 = 27 cells: the one that starts at
    // the town is left out with it. All paths come before the first dot, so the dots cover them.
    EXPECT_EQ(Names(DrawFullscreen(path)),
              Joined({{"map/bg_fullscreen", "map/fields_area_001"}, Repeat("map/connection", 27),
                      {"map/dot_yellow", "map/dot_grey", "chest", "map/dot_grey", "map/castle",
                       "map/quest_exclamation", "map/dot_green", "map/place_pillars", "map/player_icon"}}));
    // Without a party, no party icon.
    EXPECT_EQ(Names(DrawFullscreen(0)).back(), "map/place_pillars");
}

TEST_F(MinimapDrawTest, PicturesStandWhereThePlacesAre)
{
    int town = Add(Vec2{100.0f, 100.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED);
    int path = Add(Vec2{300.0f, 200.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_SEEN);
    (void)town;
    std::vector<KitQuad> quads = DrawFullscreen(path);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(Bounds(quads[0]), RectSet(0.0f, 0.0f, 1024.0f, 768.0f));   // the screen's backdrop
    // The field is 1000 × 700 on a 1024 × 768 screen, which leaves 12 at the left and right and 34
    // above and below.
    EXPECT_EQ(Bounds(quads[1]), RectSet(12.0f, 34.0f, 1012.0f, 734.0f));   // the field, centred
    EXPECT_EQ(Bounds(quads[2]), RectSet(290.0f, 190.0f, 310.0f, 210.0f));  // the dot, centred
    // The party icon is 24 × 32. It is centred on x = 300, and its bottom edge, not its middle, is
    // at the place's y of 200.
    EXPECT_EQ(Bounds(quads[3]), RectSet(288.0f, 168.0f, 312.0f, 200.0f));  // the party stands on it
}

// Each icon's centre moves from the place, plus its offset, along the line away from the screen's
// centre by half the icon's drawn diagonal. For the tent to the right that gives 512 + 200 + 25 =
// 737, and half the width to each side makes 717 to 757.
TEST_F(MinimapDrawTest, IconsLeanAwayFromTheScreenCentreByHalfTheirDiagonal)
{
    struct Case
    {
        const char* label;
        int kind;
        Vec2 position;
        Vec2 iconOffset;
        RectF expected;   // the icon's quad
    } cases[] = {
        // 40 × 30: a diagonal of 50, so its centre moves 25 further out.
        {"right of the centre", MINIMAP_KIND_TENT, SCREEN_CENTRE + Vec2{200.0f, 0.0f}, {},
         RectSet(717.0f, 369.0f, 757.0f, 399.0f)},
        {"above it", MINIMAP_KIND_TENT, SCREEN_CENTRE - Vec2{0.0f, 200.0f}, {},
         RectSet(492.0f, 144.0f, 532.0f, 174.0f)},
        {"with its offset", MINIMAP_KIND_TENT, SCREEN_CENTRE + Vec2{200.0f, 0.0f}, {20.0f, 0.0f},
         RectSet(737.0f, 369.0f, 777.0f, 399.0f)},
        // 80 × 60 at a quarter: 20 × 15, a diagonal of 25.
        {"a chest at a quarter", MINIMAP_KIND_CHEST, SCREEN_CENTRE - Vec2{100.0f, 0.0f}, {},
         RectSet(389.5f, 376.5f, 409.5f, 391.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        MinimapLocation location = {};
        location.kind = c.kind;
        location.position = c.position;
        location.iconOffset = c.iconOffset;
        std::vector<KitQuad> quads = DrawLocationAlone(location);
        ASSERT_EQ(quads.size(), 2u);
        // Neither the push nor the offset applies to the dot, which marks the place itself.
        EXPECT_EQ(Bounds(quads[0]), RectFromCenterSize(c.position, Vec2{20.0f, 20.0f}));   // the dot stays
        EXPECT_EQ(Bounds(quads[1]), c.expected);
    }
}

TEST_F(MinimapDrawTest, BossPlacesShowTheirPortraitAndAMarkAboveIt)
{
    MinimapLocation location = {};
    location.kind = MINIMAP_KIND_BOSS;
    location.position = SCREEN_CENTRE + Vec2{0.0f, 100.0f};
    location.iconOffset = Vec2{0.0f, 10.0f};
    // The portrait is 60 × 80 at a half: 30 × 40, a diagonal of 50, pushed down by 25.
    const Vec2 anchor = location.position + location.iconOffset;
    // In numbers, the anchor is (512, 494) and the portrait's centre (512, 519), so it covers y
    // 499 to 539 whatever the reveal state.
    const RectF portrait = RectFromCenterSize(anchor + Vec2{0.0f, 25.0f}, Vec2{30.0f, 40.0f});
    for (int state : {MINIMAP_REVEAL_HIDDEN, MINIMAP_REVEAL_SEEN, MINIMAP_REVEAL_VISITED})
    {
        SCOPED_TRACE(testing::Message() << "state " << state);
        location.revealState = state;
        std::vector<KitQuad> quads = DrawLocationAlone(location);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(quads[1].mpTexture, gTex_map_castle);
        EXPECT_EQ(Bounds(quads[1]), portrait);
        bool visited = state == MINIMAP_REVEAL_VISITED;
        EXPECT_EQ(quads[2].mpTexture, visited ? gTex_ui_check : gTex_map_quest_exclamation);
        // Standing on the point 30 above the anchor.
        Vec2 size = visited ? Vec2{16.0f, 16.0f} : Vec2{12.0f, 28.0f};
        // Both marks have their bottom edge at 494 - 30 = 464. The exclamation mark, 28 high,
        // starts at 436 and the check, 16 high, at 448.
        EXPECT_EQ(Bounds(quads[2]), RectSetXYWH(anchor.x - size.x / 2.0f, anchor.y - 30.0f - size.y, size.x, size.y));
    }
    // No portrait, no icon: the dot and the mark only.
    DoubleAnswer<XAsset*>("BossDefGetImage", nullptr);
    EXPECT_EQ(Names(DrawLocationAlone(location)), (std::vector<std::string>{"map/dot_green", "ui/check"}));
}

// The strip leaves 25 free at each end, so 200 between two places gives 150 of path. Its picture
// is cut three by three like a nine-slice image, and the whole strip turns with the direction of
// the connection.
TEST_F(MinimapDrawTest, PathsAreNineCellStripsStoppingShortOfBothDots)
{
    struct Case
    {
        const char* label;
        Vec2 from;
        Vec2 to;
        Vec2 firstCorner;   // of the first cell, top left
        Vec2 lastCorner;    // of the last cell, bottom right
    } cases[] = {
        // 200 apart: a strip 150 long from 25 along, 6 high below the line.
        {"left to right", {100.0f, 300.0f}, {300.0f, 300.0f}, {125.0f, 300.0f}, {275.0f, 306.0f}},
        // Turned a quarter: its height lies to the left of the downward path.
        {"downwards", {100.0f, 300.0f}, {100.0f, 500.0f}, {100.0f, 325.0f}, {94.0f, 475.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mMap = {};
        // Takes index 0, so that neither end of the path is the undrawn town and the party at 0
        // adds no icon.
        Add(Vec2{0.0f, 0.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED);
        // The two Add calls may run in either order, since C++ does not fix the order of
        // arguments. Each returns its own index, so the connection still leads from c.from to
        // c.to.
        MakeConnection(&mMap, Add(c.from, MINIMAP_KIND_PATH, MINIMAP_REVEAL_HIDDEN),
                       Add(c.to, MINIMAP_KIND_PATH, MINIMAP_REVEAL_HIDDEN));
        std::vector<KitQuad> quads = mSprites.Draw([&] { Minimap2DrawMatrix(Identity(), &mMap, 0, false); });
        // One field, nine cells and two dots. The cells start at index 1, right after the field.
        ASSERT_EQ(quads.size(), 1u + 9u + 2u);
        const KitQuad* pCells = &quads[1];
        EXPECT_NEAR(pCells[0].mPoints[0].x, c.firstCorner.x, 1e-3f);
        EXPECT_NEAR(pCells[0].mPoints[0].y, c.firstCorner.y, 1e-3f);
        EXPECT_NEAR(pCells[8].mPoints[3].x, c.lastCorner.x, 1e-3f);
        EXPECT_NEAR(pCells[8].mPoints[3].y, c.lastCorner.y, 1e-3f);
        for (int i = 0; i < 9; i++)
        {
            SCOPED_TRACE(testing::Message() << "cell " << i);
            EXPECT_EQ(pCells[i].mpTexture, gTex_map_connection);
            // Cells go row by row, three to a row: cell 5 has column 2 and row 1, so its part of
            // the picture starts at (2/3, 1/3). Cells 0, 3 and 6 begin a row and have no left
            // neighbour to join, which is why the check further down skips them.
            Vec2 uv0 = {(float)(i % 3) / 3.0f, (float)(i / 3) / 3.0f};
            EXPECT_NEAR(pCells[i].mUVs[0].x, uv0.x, 1e-6f);
            EXPECT_NEAR(pCells[i].mUVs[0].y, uv0.y, 1e-6f);
            EXPECT_NEAR(pCells[i].mUVs[3].x, uv0.x + 1.0f / 3.0f, 1e-6f);
            EXPECT_NEAR(pCells[i].mUVs[3].y, uv0.y + 1.0f / 3.0f, 1e-6f);
            // Each cell starts where the one before it ended.
            if (i % 3 != 0)
            {
                EXPECT_NEAR(pCells[i].mPoints[0].x, pCells[i - 1].mPoints[1].x, 1e-3f);
                EXPECT_NEAR(pCells[i].mPoints[0].y, pCells[i - 1].mPoints[1].y, 1e-3f);
            }
        }
    }
}

// Only the seen path place and the seen chest qualify. The visited path place and the hidden boss
// are drawn but cannot be clicked, so they have no glow.
TEST_F(MinimapDrawTest, TheFullMapGlowsOnClickablePlacesOnly)
{
    Add(Vec2{100.0f, 100.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED, MINIMAP_TOWN_RUN_TYPE);
    Add(Vec2{300.0f, 200.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_SEEN);
    Add(Vec2{500.0f, 200.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_VISITED);
    Add(Vec2{700.0f, 200.0f}, MINIMAP_KIND_BOSS, MINIMAP_REVEAL_HIDDEN);
    Add(Vec2{600.0f, 500.0f}, MINIMAP_KIND_CHEST, MINIMAP_REVEAL_SEEN);
    DrawFullscreen(0);
    // The town is clickable but not drawn.
    EXPECT_EQ(DotParticles(), (std::vector<Vec2>{{300.0f, 200.0f}, {600.0f, 500.0f}}));
    for (int i = 0; i < mMap.numLocations; i++)
    {
        SCOPED_TRACE(testing::Message() << "place " << i);
        bool glows = i == 1 || i == 4;
        // Each glow is looked up by a key made from a pointer to its place in mMap, so the check
        // uses the same entries that were drawn.
        EXPECT_EQ(AutoParticleFind(AutoParticleKey(&mMap.locations[i])) != nullptr, glows);
    }
    // The glow goes once a frame passes without the full map.
    AutoParticlesEndFrame(GameGetTicks() + 1);
    AutoParticlesUpdate(GameGetTicks() + 1);
    EXPECT_EQ(AutoParticleFind(AutoParticleKey(&mMap.locations[1])), nullptr);
}

TEST_F(MinimapDrawTest, ThePanelIsATenthOfTheMapAtTheBottomOfTheScreen)
{
    // The field is 1000 × 700; the screen less 26 all round is (26, 26)-(998, 742).
    EXPECT_EQ(MinimapPanelRect(), RectSet(462.0f, 672.0f, 562.0f, 742.0f));
}

TEST_F(MinimapDrawTest, TheSmallMapDrawsItsFrameThenTheMapAtATenthWithoutGlows)
{
    Add(Vec2{100.0f, 100.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED);
    int path = Add(Vec2{300.0f, 200.0f}, MINIMAP_KIND_PATH, MINIMAP_REVEAL_SEEN);
    Board* pBoard = MakeBoard();
    std::vector<KitQuad> quads = mSprites.Draw([&] { DrawSmallMinimap(&mMap, path); });
    EXPECT_EQ(Names(quads), (std::vector<std::string>{"ui/yellow_button_normal", "ui/yellow_button_shine",
                                                      "map/fields_area_001", "map/dot_yellow", "map/player_icon"}));
    ASSERT_EQ(quads.size(), 5u);
    // The frame's picture is 96 × 90 around the panel's centre at (512, 707), so it is slightly
    // narrower than the panel but taller.
    EXPECT_EQ(Bounds(quads[0]), RectSet(464.0f, 662.0f, 560.0f, 752.0f));   // centred on the panel
    // Map point p lands at the panel's corner less (16, 9) plus p / 10.
    const Vec2 origin = {446.0f, 663.0f};
    // The map is scaled by a tenth, which floats cannot hold exactly, so corners are compared with
    // a small tolerance.
    auto expectNear = [](RectF a, RectF b) {
        EXPECT_NEAR(a.x0, b.x0, 1e-3f);
        EXPECT_NEAR(a.y0, b.y0, 1e-3f);
        EXPECT_NEAR(a.x1, b.x1, 1e-3f);
        EXPECT_NEAR(a.y1, b.y1, 1e-3f);
    };
    expectNear(Bounds(quads[2]), RectOffset(RectSet(1.2f, 3.4f, 101.2f, 73.4f), origin));
    // The dot covers 290 to 310 by 190 to 210 on the map. A tenth of that is 29 to 31 by 19 to 21,
    // and with the origin added it lands at x 475 to 477 and y 682 to 684.
    expectNear(Bounds(quads[3]), RectOffset(RectSet(29.0f, 19.0f, 31.0f, 21.0f), origin));
    EXPECT_TRUE(DotParticles().empty());

    // The frame blinks with the game time. Both mouse cases use time 0, when the blink shows the
    // normal frame, so the lit frame there is due to the hover alone.
    struct Case
    {
        const char* label;
        int hoverKind;
        int gameTimeMs;
        XAsset* frame;
    } cases[] = {
        {"first half of the blink", HOVER_NONE, 500, gTex_ui_yellow_button_normal},
        {"second half", HOVER_NONE, 510, gTex_ui_yellow_button_over},
        {"late in the second half", HOVER_NONE, 990, gTex_ui_yellow_button_over},
        {"under the mouse", HOVER_SMALL_MINIMAP, 0, gTex_ui_yellow_button_over},
        {"the mouse elsewhere", HOVER_OBJECT, 0, gTex_ui_yellow_button_normal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        pBoard->mHover.kind = c.hoverKind;
        mGameData.mGameTimeMs = c.gameTimeMs;
        // The frame is the first quad drawn, under the shine and the map.
        EXPECT_EQ(mSprites.Draw([&] { DrawSmallMinimap(&mMap, path); })[0].mpTexture, c.frame);
    }
}

// Among the four states tried, only the end room shows the small map; the full map is a state of
// its own, so the two are not shown together.
TEST_F(MinimapDrawTest, TheSmallMapShowsInTheEndRoomUnlessTheFullMapIs)
{
    Board* pBoard = MakeBoard();
    for (int state : {BOARD_STATE_COMBAT, BOARD_STATE_FULL_MAP, BOARD_STATE_END_ROOM, BOARD_STATE_TOWN})
    {
        pBoard->mState = state;
        EXPECT_EQ(pBoard->IsSmallMapShown(), state == BOARD_STATE_END_ROOM) << "state " << state;
    }
}

// With one place the only valid party location is 0, so 1 is the first index out of range. The
// call runs inside the recorder because it is a drawing call.
TEST_F(MinimapDrawTest, APartyBeyondThePlacesAsserts)
{
    Add(Vec2{100.0f, 100.0f}, MINIMAP_KIND_TOWN, MINIMAP_REVEAL_VISITED);
    mSprites.Draw(
        [&] { EXPECT_XASSERT(Minimap2DrawMatrix(Identity(), &mMap, 1, false), "partyLocation < map->numLocations"); });
}

}  // namespace
