// The fields and the woods in their parallax layers, drawn through the sprite batch and the
// OpenGL back end as the Board draws its objects, read back from the window and saved as shots.
// The shipped pictures, woods animation and effects are used where they exist; a missing one is
// stood in for by a flat fixture picture (or the small definitions of tests/game/data/parallax),
// so the layers always fill.
#include "GraphicsDisplay.h"

#include "code/Board.h"
#include "code/BoardDraw.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Parallax.h"
#include "code/RoomInstance.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "render/Sprite.h"
#include "support/Shots.h"

#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr int SETTLE_STEPS = 120;           // the wind's confetti is under way

struct StandIn
{
    const char* path;       // the picture's PNG under res/
    int width;
    int height;
    ColorRgbaI color;
};

const StandIn kFieldsStandIns[] = {
    {"res/backgrounds/fields/sky.png", 1024, 400, {140, 190, 235, 255}},
    {"res/backgrounds/fields/behind_clouds.png", 900, 120, {235, 240, 250, 255}},
    {"res/backgrounds/fields/back_hills.png", 900, 220, {110, 160, 90, 255}},
    {"res/backgrounds/fields/front_clouds.png", 700, 90, {250, 250, 255, 220}},
    {"res/backgrounds/fields/road.png", 1024, 420, {190, 160, 110, 255}},
    {"res/backgrounds/fields/front_bush_1.png", 420, 200, {60, 120, 50, 255}},
    {"res/backgrounds/fields/front_bush_2.png", 400, 180, {70, 130, 60, 255}},
    {"res/backgrounds/fields/front_bush_3.png", 440, 210, {50, 110, 45, 255}},
    {"res/backgrounds/fields/front_bush_4.png", 380, 190, {65, 125, 55, 255}},
};

const StandIn kWoodsStandIns[] = {
    {"res/backgrounds/woods/road.png", 1024, 400, {110, 85, 60, 255}},
};

class ParallaxDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        mRoot = TEST_DATA_DIR "/../../..";
        CopyShipped("res/backgrounds/fields");
        CopyShipped("res/backgrounds/woods");
        CopyShipped("res/particle");
        for (const StandIn& standIn : kFieldsStandIns)
            Provide(standIn);
        for (const StandIn& standIn : kWoodsStandIns)
            Provide(standIn);
        fs::path fixtures = mRoot / "tests/game/data/parallax";
        for (const char* name : {"particle/confetti_wind.particle", "particle/cloud_shadows.particle"})
        {
            if (!fs::exists(mTree.Path() / "res" / name))
                fs::copy_file(fixtures / name, mTree.Path() / "res" / name);
        }
        if (!fs::exists(mTree.Path() / "res/backgrounds/woods/woods.anim.xml"))
        {
            fs::copy_file(fixtures / "backgrounds/woods/woods.anim.xml", mTree.Path() / "res/backgrounds/woods/woods.anim.xml");
            WriteImage(mTree.Path() / "res/backgrounds/woods/deco.png", StandIn{"", 8, 8, {40, 90, 40, 255}});
        }
        ASSERT_TRUE(StartShell(true));
        GameAssetsBind();
        GameInitialize(nullptr);
        mGameApp.screenSize = Vec2{(float)mApp.mWidth, (float)mApp.mHeight};
        gGameApp = &mGameApp;
        gPlayer = mpPlayer = GameNew<Player>();
        mpPlayer->Init();
        mpBoard = GameNew<Board>();
        mpBoard->Init();
        mpBoard->mDepthFactor = 0.5f;
        mpBoard->mState = BOARD_STATE_WALK_ON;
        ParallaxClear();
    }

    void TearDown() override
    {
        if (gGameApp != nullptr)
        {
            GameDelete(mpBoard);
            GameDelete(mpPlayer);
            gPlayer = nullptr;
            gGameApp = nullptr;
            GameDispose();
        }
        GraphicsDisplay::TearDown();
    }

    void CopyShipped(const char* folder)
    {
        fs::create_directories(mTree.Path() / folder);
        if (fs::exists(mRoot / folder))
            fs::copy(mRoot / folder, mTree.Path() / folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
    }

    void Provide(const StandIn& standIn)
    {
        fs::path target = mTree.Path() / standIn.path;
        if (!fs::exists(target))
            WriteImage(target, standIn);
    }

    // Written by libpng itself, before the program's allocators exist.
    static void WriteImage(const fs::path& file, const StandIn& standIn)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = (png_uint_32)standIn.width;
        image.height = (png_uint_32)standIn.height;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rgba;
        for (int i = 0; i < standIn.width * standIn.height; i++)
            rgba.insert(rgba.end(), {standIn.color.r, standIn.color.g, standIn.color.b, standIn.color.a});
        ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) << file;
    }

    // The room at the start of a run, its layers built and the scene stepped until it settles.
    void EnterFirstRoom(int background)
    {
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        pRoom->mBackground = background;
        mpBoard->mCurrentRoomID = DataArrayGetId(pRoom);
        mpBoard->mCamera = mpBoard->GetRoomCamera(mpBoard->mCurrentRoomID);
        ParallaxInitForRoom(mpBoard->mCurrentRoomID);
        for (int i = 0; i < SETTLE_STEPS; i++)
        {
            ParallaxUpdateWind();
            GameObject* pObject = nullptr;
            while (mpBoard->IterateNextObject(&pObject))
                pObject->GameObjectUpdate();
        }
    }

    // The Board's objects in its draw order, and nothing else of the run.
    WindowImage DrawLayers(const char* shot)
    {
        WindowImage window = GraphicsDisplay::Frame(BLACK, [&] {
            std::vector<BoardDrawItem> items(MAX_OBJECTS_TO_DRAW);
            int count = BoardBuildDrawList(items.data());
            BoardSortDrawList(items.data(), count);
            for (int i = 0; i < count; i++)
            {
                if (items[i].kind == BOARD_DRAW_OBJECT)
                    ((GameObject*)items[i].record)->GameObjectDraw(items[i].pass);
            }
        });
        TestSavePixels(shot, window.rgb, window.width, window.height);
        return window;
    }

    static double BlackShare(const WindowImage& window, int y0, int y1)
    {
        int black = 0;
        for (int y = y0; y < y1; y++)
        {
            for (int x = 0; x < window.width; x++)
                black += window.At(x, y)[0] < 4 && window.At(x, y)[1] < 4 && window.At(x, y)[2] < 4;
        }
        return (double)black / (double)(window.width * (y1 - y0));
    }

    static int ChangedPixels(const WindowImage& a, const WindowImage& b, int y0, int y1)
    {
        int changed = 0;
        for (int y = y0; y < y1; y++)
        {
            for (int x = 0; x < a.width; x++)
                changed += std::abs(a.At(x, y)[0] - b.At(x, y)[0]) + std::abs(a.At(x, y)[1] - b.At(x, y)[1]) > 30;
        }
        return changed;
    }

    fs::path mRoot;
    GameApp mGameApp = {};
    Player* mpPlayer = nullptr;
    Board* mpBoard = nullptr;
};

// The sky fills the top without a gap, the road the bottom; when the camera moves on, the top
// rows (sky and far clouds) hardly change while the ground rows move.
TEST_F(ParallaxDisplay, TheFieldsFillTheScreenAndScrollAtTheirSpeeds)
{
    EnterFirstRoom(2);
    WindowImage still = DrawLayers("parallax_fields");
    ASSERT_EQ(still.width, 1024);
    EXPECT_LT(BlackShare(still, 0, 200), 0.01) << "the sky and the clouds cover the top";
    EXPECT_LT(BlackShare(still, 700, 768), 0.01) << "the road and the bushes cover the bottom";
    mpBoard->mCamera.x -= 200.0f;
    WindowImage moved = DrawLayers("parallax_fields_moved");
    int farChanged = ChangedPixels(still, moved, 0, 60);
    int nearChanged = ChangedPixels(still, moved, 700, 768);
    EXPECT_LT(farChanged, nearChanged);
}

TEST_F(ParallaxDisplay, TheWoodsShowTheirRoadAndDecorations)
{
    EnterFirstRoom(16);
    WindowImage window = DrawLayers("parallax_woods");
    ASSERT_EQ(window.width, 1024);
    EXPECT_LT(BlackShare(window, 720, 768), 0.01) << "the road covers the bottom";
    EXPECT_LT(BlackShare(window, 0, 160), 0.99) << "branches hang from the top";
    EXPECT_LT(BlackShare(window, 0, 720), 0.99) << "decorations stand along the ground";
}

} // namespace
