// The game's dialog drawn for real under the test display, with the repository's fonts and
// one-colour panel and button images, and read back from the window.
#include "FixtureImage.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/screens/GameDialog.h"
#include "Windows/WindowsApp.h"
#include "data/AssetCatalog.h"
#include "render/GraphicsInterface.h"
#include "render/Renderer.h"
#include "render/Sprite.h"

#include "support/ScratchFolder.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace
{

namespace fs = std::filesystem;

// The area has no data of its own: the repository is three levels above where it would be.
const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

constexpr ColorRgbaI SCREEN = {40, 160, 220, 255};
constexpr ColorRgbaI PANEL = {150, 30, 40, 255};
constexpr ColorRgbaI BUTTON = {120, 120, 120, 255};
constexpr ColorRgbaI BUTTON_OVER = {200, 200, 200, 255};

class GameDialogDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        mApp.mTitle = "Gorb Wubbet";
        fs::create_directories(mTree.Path() / "res");
        fs::copy(kRepository / "sys", mTree.Path() / "sys", fs::copy_options::recursive);
        fs::copy(kRepository / "res/font", mTree.Path() / "res/font", fs::copy_options::recursive);
        WriteImage("res/dialog/red_dialog_back.png", 60, 60, PANEL);
        WriteImage("res/dialog/grey_button.png", 30, 30, BUTTON);
        WriteImage("res/dialog/grey_button_over.png", 30, 30, BUTTON_OVER);
        mPreviousFolder = fs::current_path();
        fs::current_path(mTree.Path());
        // The catalog the handles made before main goes first; the game binds them anew, as its
        // start does.
        AssetCatalogDisposeForApp();
        ASSERT_TRUE(TestShellStart(&mApp, {"gorb"}) && gMainWindow != nullptr);
        GameAssetsBind();
        mGameApp.screenSize = Vec2{(float)mApp.mWidth, (float)mApp.mHeight};
        gGameApp = &mGameApp;
        mpDialog = GameNew<GameDialog>();
    }

    void TearDown() override
    {
        GameDelete(mpDialog);
        gGameApp = nullptr;
        TestShellStop();
        if (!mPreviousFolder.empty())
            fs::current_path(mPreviousFolder);
    }

    void WriteImage(const char* name, int width, int height, ColorRgbaI color)
    {
        ASSERT_TRUE(WriteFixtureImage(mTree.Path() / name, width, height, color)) << name;
    }

    // One frame over the screen colour with the dialog drawn, as the window shows it.
    void DrawFrame()
    {
        gpRendererAppData->clearColor = SCREEN;
        gpRendererAppData->clearTarget = true;
        ASSERT_TRUE(gGraphicsInterface->StartFrame() && gGraphicsInterface->BeginScene());
        gGraphicsInterface->SetViewport(RectI{0, 0, mApp.mWidth, mApp.mHeight});
        SpriteDrawBegin();
        mpDialog->GameDialogDraw();
        SpriteDrawEnd();
        gGraphicsInterface->EndScene();
        ASSERT_TRUE(TestReadWindow(&mRgb, &mWidth, &mHeight));
        ASSERT_EQ(mWidth, mApp.mWidth);
        ASSERT_EQ(mHeight, mApp.mHeight);
    }

    ColorRgbaI At(int x, int y) const
    {
        const uint8_t* p = &mRgb[((size_t)y * mWidth + x) * 3];
        return ColorRgbaI{p[0], p[1], p[2], 255};
    }

    // Pixels of the area for which expected(x, y) is true but that are not within one of the
    // colour, the first few reported.
    int CountNot(RectI area, ColorRgbaI color, const std::function<bool(int, int)>& expected) const
    {
        int wrong = 0;
        for (int y = area.t; y < area.b; y++)
            for (int x = area.l; x < area.r; x++)
            {
                ColorRgbaI c = At(x, y);
                bool near = abs(c.r - color.r) <= 1 && abs(c.g - color.g) <= 1 && abs(c.b - color.b) <= 1;
                if (expected(x, y) && !near && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << (int)c.r << ", " << (int)c.g << ", "
                                  << (int)c.b << "; want " << (int)color.r << ", " << (int)color.g << ", "
                                  << (int)color.b;
            }
        return wrong;
    }

    // The pixels of the area that pred holds for.
    int Count(RectI area, const std::function<bool(ColorRgbaI)>& pred) const
    {
        int count = 0;
        for (int y = area.t; y < area.b; y++)
            for (int x = area.l; x < area.r; x++)
                count += pred(At(x, y)) ? 1 : 0;
        return count;
    }

    RecordingApp mApp;
    ScratchFolder mTree{"dialog-display"};
    fs::path mPreviousFolder;
    GameApp mGameApp = {};
    GameDialog* mpDialog = nullptr;
    std::vector<uint8_t> mRgb;
    int mWidth = 0;
    int mHeight = 0;
};

RectI Whole(Vec2 pos, Vec2 size)
{
    return RectI{(int)pos.x, (int)pos.y, (int)(pos.x + size.x), (int)(pos.y + size.y)};
}

bool Inside(RectI r, int x, int y)
{
    return x >= r.l && x < r.r && y >= r.t && y < r.b;
}

// The screen dimmed everywhere but under the panel; the panel, its two buttons, title, body and
// labels where the layout puts them.
TEST_F(GameDialogDisplay, TwoButtonsOnThePanelOverTheDimmedScreen)
{
    mpDialog->GameDialogShow(GAME_DIALOG_RESET_PLAYER, "Reset Player", "Are you sure you want to reset the player?",
                             "Yes", "No", 2);
    DrawFrame();
    if (HasFatalFailure())
        return;
    TestSaveShot("dialog");

    const RectI screen = {0, 0, mWidth, mHeight};
    const RectI panel = Whole(mpDialog->mPos, mpDialog->mSize);
    const RectI yes = Whole(mpDialog->mButton1.mPos, mpDialog->mButton1.mDims);
    const RectI no = Whole(mpDialog->mButton2.mPos, mpDialog->mButton2.mDims);
    const RectF textRect = mpDialog->GameDialogGetTextRect();
    // Title and body lie between the panel's top border and the bottom of the body's rectangle.
    const RectI words = {panel.l + 4, panel.t + 4, panel.r - 4, (int)textRect.y1};
    ASSERT_TRUE(Inside(panel, yes.l, yes.t) && Inside(panel, no.r - 1, no.b - 1));
    ASSERT_LT(yes.r, no.l);

    // Black at alpha 92 over the screen's colour.
    auto dim = [](uint8_t c) { return (uint8_t)(c * (255 - 92) / 255); };
    const ColorRgbaI dimmed = {dim(SCREEN.r), dim(SCREEN.g), dim(SCREEN.b), 255};
    EXPECT_EQ(CountNot(screen, dimmed, [&](int x, int y) { return !Inside(panel, x, y); }), 0) << "the screen";
    EXPECT_EQ(CountNot(panel, PANEL,
                       [&](int x, int y) { return !Inside(yes, x, y) && !Inside(no, x, y) && !Inside(words, x, y); }),
              0)
        << "the panel around the buttons and the words";
    for (RectI button : {yes, no})
    {
        SCOPED_TRACE(testing::Message() << "the button at " << button.l << ", " << button.t);
        const RectI label = {button.l + 3, button.t + 3, button.r - 3, button.b - 3};
        EXPECT_EQ(CountNot(button, BUTTON, [&](int x, int y) { return !Inside(label, x, y); }), 0);
        // The label's red on the grey.
        EXPECT_GT(Count(label, [](ColorRgbaI c) { return c.r > 160 && c.g < 90 && c.b < 90; }), 20);
    }
    // The title's light grey above the body; the body's black below it.
    const RectI title = {words.l, words.t, words.r, (int)textRect.y0};
    const RectI body = {words.l, (int)textRect.y0, words.r, words.b};
    EXPECT_GT(Count(title, [](ColorRgbaI c) { return c.r > 170 && c.g > 170 && c.b > 170; }), 50);
    EXPECT_GT(Count(body, [](ColorRgbaI c) { return c.r < 40 && c.g < 40 && c.b < 40; }), 50);
}

} // namespace
