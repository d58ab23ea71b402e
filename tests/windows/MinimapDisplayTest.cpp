// The quest map drawn with the shipped pictures through the sprite batch and the OpenGL back end,
// full screen and as the Board's small panel, read back from the window and saved as shots.
#include "GameDisplay.h"

#include "code/AutoParticles.h"
#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Gorb.h"
#include "code/Minimap.h"
#include "code/MinimapDraw.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "app/GameState.h"
#include "math/Random.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/Shots.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr uint32_t MAP_SEED = 7;
constexpr int QUEST_RUN_TYPE = 16;

struct Picture
{
    // Points at the global handle, not at the asset, because the table is filled before
    // GameAssetsBind has set the handles; the size test reads through it later.
    XAsset** ppHandle;
    const char* file;       // under res/
    int width;
    int height;
};

// What the map draws, with the sizes their drawings declare.
const Picture kPictures[] = {
    {&gTex_map_bg_fullscreen, "map/bg_fullscreen.png", 1024, 768},
    {&gTex_map_fields_area_001, "map/fields_area_001.png", 1024, 768},
    {&gTex_map_connection, "map/connection.png", 24, 6},
    {&gTex_map_dot_grey, "map/dot_grey.png", 24, 24},
    {&gTex_map_dot_yellow, "map/dot_yellow.png", 24, 24},
    {&gTex_map_dot_green, "map/dot_green.png", 24, 24},
    {&gTex_map_tent, "map/tent.png", 48, 40},
    {&gTex_map_place_town, "map/place_town.png", 64, 56},
    {&gTex_map_place_mushroom, "map/place_mushroom.png", 44, 44},
    {&gTex_map_place_healing_well, "map/place_healing_well.png", 48, 48},
    {&gTex_map_place_pillars, "map/place_pillars.png", 52, 44},
    {&gTex_map_owl, "map/owl.png", 40, 40},
    {&gTex_map_player_icon, "map/player_icon.png", 36, 44},
    {&gTex_map_quest_exclamation, "map/quest_exclamation.png", 16, 36},
    {&gTex_chest, "chest.png", 128, 100},
    {&gTex_ui_check, "ui/check.png", 36, 32},
    {&gTex_ui_yellow_button_normal, "ui/yellow_button_normal.png", 96, 90},
    {&gTex_ui_yellow_button_over, "ui/yellow_button_over.png", 96, 90},
    {&gTex_ui_yellow_button_shine, "ui/yellow_button_shine.png", 96, 90},
};

// SetUp readies a scratch copy of the pictures, the game state, a player and a seeded map; the
// drawing tests put that map into a frame and compare single pixels of the image read back.
// kPictures serves twice, as the list of files to copy and as the sizes to expect.
class MinimapDisplay : public GameDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::path root = TEST_DATA_DIR "/../../../res";
        std::vector<std::string> files = {"particle/minimap_dot.particle", "particle/torch_flare.png"};
        for (const Picture& picture : kPictures)
            files.push_back(picture.file);
        for (const std::string& file : files)
        {
            // The listed files lie in folders such as map and ui, which copy_file does not create.
            // It throws when a shipped file is absent, so the test fails here rather than in a
            // pixel check.
            std::filesystem::create_directories((mTree.Path() / "res" / file).parent_path());
            std::filesystem::copy_file(root / file, mTree.Path() / "res" / file);
        }
        ASSERT_TRUE(StartShell(true));
        GameAssetsBind();
        StartGameState();
        gPlayer = mpPlayer = GameNew<Player>();
        AutoParticlesInitForApp();
        // A seeded map of the largest size, the party on its first path place.
        RandomSeed(&gRandom, MAP_SEED);
        Minimap2Generate(&mMap, QUEST_RUN_TYPE, 0, 5, GO_OGRE, GORB_GOLDEN_CHEST);
        MinimapVisitLocation(&mMap, mParty);
    }

    void TearDown() override
    {
        // TearDown also runs after a skip or a failed start, when there may be no game state to
        // take down. Otherwise the objects go before StopGameState, and gPlayer is cleared so that
        // it does not keep a deleted player.
        if (gGameApp != nullptr)
        {
            AutoParticlesDisposeForApp();
            GameDelete(gBoard);
            GameDelete(mpPlayer);
            gPlayer = nullptr;
        }
        StopGameState();
        GraphicsDisplay::TearDown();
    }

    template <typename Draw>
    WindowImage Frame(Draw draw)
    {
        // This Frame hides the base's, so the base's has to be named; the clear colour is fixed to
        // black.
        return GraphicsDisplay::Frame(BLACK, draw);
    }

    static ColorRgbaI At(const WindowImage& image, Vec2 point)
    {
        // Fractions are cut off: (100.7, 59.2) reads pixel (100, 59). Only r, g and b are read
        // from the image, so alpha is filled in as 255.
        const uint8_t* p = image.At((int)point.x, (int)point.y);
        return ColorRgbaI{p[0], p[1], p[2], 255};
    }

    static void ExpectColor(const WindowImage& image, Vec2 point, ColorRgbaI expected)
    {
        ColorRgbaI got = At(image, point);
        SCOPED_TRACE(testing::Message() << "at (" << point.x << ", " << point.y << ")");
        // A channel may be off by 12, which still keeps the expected colours apart: gold and
        // orange, only 9 apart in red, differ by 63 in green.
        EXPECT_NEAR(got.r, expected.r, 12);
        EXPECT_NEAR(got.g, expected.g, 12);
        EXPECT_NEAR(got.b, expected.b, 12);
    }

    Player* mpPlayer = nullptr;
    Minimap2 mMap = {};
    const int mParty = 2;   // the first path place
};

// A point inside a dot's fill, clear of its highlight and its shadow.
Vec2 DotFill(Vec2 position)
{
    // Rows count from the top, so the point lies right of and above the centre: (300, 200) gives
    // (304, 197).
    return position + Vec2{4.0f, -3.0f};
}

constexpr ColorRgbaI GOLD = {0xf2, 0xc9, 0x4c, 255};
constexpr ColorRgbaI LEAF = {0x7f, 0xb0, 0x69, 255};
constexpr ColorRgbaI ORANGE = {0xe9, 0x8a, 0x3c, 255};
constexpr ColorRgbaI STEEL = {0x9a, 0xa3, 0xad, 255};

TEST_F(MinimapDisplay, ShippedPicturesLoadAtTheSizesTheyWereDrawnAt)
{
    for (const Picture& picture : kPictures)
    {
        SCOPED_TRACE(picture.file);
        EXPECT_EQ(TextureGetSize(*picture.ppHandle), (Vec2{(float)picture.width, (float)picture.height}));
    }
}

TEST_F(MinimapDisplay, TheFullMapShowsEachPlaceByItsRevealState)
{
    WindowImage window = Frame([&] { Minimap2DrawFullscreen(&mMap, mParty); });
    TestSavePixels("minimap_fullscreen", window.rgb, window.width, window.height);
    // The places' positions are used as pixel coordinates below, which relies on this width.
    ASSERT_EQ(window.width, 1024);
    // Place 0 is the town, checked on its own after the loop.
    for (int i = 1; i < mMap.numLocations; i++)
    {
        const MinimapLocation& place = mMap.locations[i];
        SCOPED_TRACE(testing::Message() << "place " << i << " of kind " << place.kind);
        if (i == mParty)
            continue;   // under the party's banner
        if (place.kind == MINIMAP_KIND_BOSS)
            continue;   // under the boss portrait, a failure picture until the portraits ship
        // Any state other than seen or visited expects the grey dot.
        ColorRgbaI dot = place.revealState == MINIMAP_REVEAL_SEEN      ? GOLD
                         : place.revealState == MINIMAP_REVEAL_VISITED ? LEAF
                                                                       : STEEL;
        ExpectColor(window, DotFill(place.position), dot);
    }
    // The town is not drawn: where it stands, the map is its field.
    WindowImage field = Frame([&] {
        // The field is a picture, not one colour, so the expected values come from a second frame
        // with just the background and the field. The three points are the town's centre, the spot
        // where a dot's fill would be and one on the other side.
        SpriteDrawAligned(gTex_map_bg_fullscreen, RectSet(0.0f, 0.0f, 1024.0f, 768.0f), 5);
        SpriteDrawAligned(gTex_map_fields_area_001, RectSet(0.0f, 0.0f, 1024.0f, 768.0f), 5);
    });
    for (Vec2 offset : {Vec2{0.0f, 0.0f}, Vec2{4.0f, -3.0f}, Vec2{-6.0f, 5.0f}})
        ExpectColor(window, mMap.locations[0].position + offset, At(field, mMap.locations[0].position + offset));
}

TEST_F(MinimapDisplay, TheSmallMapShowsInItsPanel)
{
    GameNew<Board>()->Init();
    WindowImage window = Frame([&] { DrawSmallMinimap(&mMap, mParty); });
    TestSavePixels("minimap_panel", window.rgb, window.width, window.height);
    // y grows downwards, so y1 is the panel's lower edge: the first point lies 2 pixels inside it,
    // the second 20 pixels above the upper edge.
    RectF panel = MinimapPanelRect();
    // The frame's lower rim shows below the map; nothing is drawn above the frame.
    ExpectColor(window, Vec2{RectCenter(panel).x, panel.y1 - 2.0f}, ORANGE);
    ExpectColor(window, Vec2{RectCenter(panel).x, panel.y0 - 20.0f}, BLACK);
}

}  // namespace
