// The title screen drawn with the shipped content through the OpenGL back end, saved as
// shots/title.png and read back: the start button's label, the version at the bottom left, and
// every asset the screen binds whose source the repository holds taken from that source, not the
// failure asset.
#include "GraphicsDisplay.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/screens/Player.h"
#include "code/screens/TitleScreen.h"
#include "data/AssetCatalog.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/Shots.h"

#include <string>

namespace
{

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};

// Whether the repository holds a source for the asset: an image or a font definition.
bool HasSource(const std::filesystem::path& root, const std::string& path)
{
    std::string base = path.substr(0, path.rfind('.'));
    return std::filesystem::exists(root / (base + ".png")) || std::filesystem::exists(root / (base + ".font.xml"));
}

// Pixels in the rectangle whose three channels all lie within the bounds.
int CountPixels(const WindowImage& window, RectI rect, int low, int high)
{
    int count = 0;
    for (int y = rect.t; y < rect.b; y++)
    {
        for (int x = rect.l; x < rect.r; x++)
        {
            const uint8_t* p = window.At(x, y);
            count += p[0] >= low && p[0] <= high && p[1] >= low && p[1] <= high && p[2] >= low && p[2] <= high;
        }
    }
    return count;
}

class TitleShot : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        mRoot = TEST_DATA_DIR "/../../..";
        // Everything the title may draw that is shipped: fonts, the dialog's and the title's images.
        for (const char* folder : {"res/font", "res/dialog"})
        {
            if (!std::filesystem::is_directory(mRoot / folder))
                continue;
            std::filesystem::create_directories(mTree.Path() / folder);
            for (const auto& entry : std::filesystem::directory_iterator(mRoot / folder))
                std::filesystem::copy_file(entry.path(), mTree.Path() / folder / entry.path().filename());
        }
        for (const auto& entry : std::filesystem::directory_iterator(mRoot / "res"))
        {
            std::string name = entry.path().filename().string();
            if (name.rfind("titlescreen.", 0) == 0 || name.rfind("credits.", 0) == 0)
                std::filesystem::copy_file(entry.path(), mTree.Path() / "res" / name);
        }
        for (const char* name : {"debugfont.font.xml", "debugfont-0.png"})
            std::filesystem::copy_file(mRoot / "sys" / name, mTree.Path() / "sys" / name);
        mApp.mVersion = "Build 5 (2/19/2015) Debug";
        ASSERT_TRUE(StartShell(true));
        GameAssetsBind();
        mGameApp.screenSize = Vec2{1024.0f, 768.0f};
        gGameApp = &mGameApp;
        mpPlayer = GameNew<Player>();
        mpPlayer->Init();
    }

    void TearDown() override
    {
        GameDelete(mpScreen);
        GameDelete(mpPlayer);
        gPlayer = nullptr;
        gGameApp = nullptr;
        TitleScreenDisposeForApp();
        GraphicsDisplay::TearDown();
    }

    // A new title screen, its credits shown or not, drawn one frame over black, saved and read back.
    WindowImage Shoot(const char* shot, bool credits)
    {
        mpScreen = GameNew<TitleScreen>();
        mpScreen->Init();
        mpScreen->mCreditsShown = credits;
        WindowImage window = Frame(BLACK, [this] { mpScreen->Draw(); });
        TestSavePixels(shot, window.rgb, window.width, window.height);
        return window;
    }

    std::filesystem::path mRoot;
    GameApp mGameApp = {};
    Player* mpPlayer = nullptr;
    TitleScreen* mpScreen = nullptr;
};

TEST_F(TitleShot, TheTitleShowsItsStartButtonAndVersionFromTheShippedContent)
{
    WindowImage window = Shoot("title", false);
    ASSERT_EQ(window.width, 1024);

    // "Start Adventure" in black on the start button; the version in white at the bottom left.
    EXPECT_STREQ(mpScreen->mStartButton.mLabel.CStr(), "Start Adventure");
    EXPECT_GT(CountPixels(window, RectI{400, 360, 620, 440}, 0, 40), 100);
    EXPECT_GT(CountPixels(window, RectI{8, 745, 260, 762}, 230, 255), 40);
    EXPECT_EQ(CountPixels(window, RectI{270, 745, 400, 762}, 230, 255), 0);
    // The link's host name fits its button on one line.
    EXPECT_LT(FontGetStringWidth(mpScreen->mLinkButton.mLabelFont, TITLE_HOME_PAGE_LABEL), 160.0f);
    EXPECT_GT(CountPixels(window, RectI{422, 740, 602, 760}, 200, 255), 20);

    XAsset* const drawn[] = {gTex_titlescreen,          gTex_dialog_gold_button,        gFnt_font_manatee12,
                             gFnt_font_manatee12nooutline, gFnt_font_manatee18nooutline, gFnt_font_franklin16};
    for (XAsset* pAsset : drawn)
    {
        std::string path = AssetGetPath(pAsset).CStr();
        SCOPED_TRACE(path);
        if (!HasSource(mRoot, path))
            continue;
        EXPECT_TRUE(AssetIsLoaded(pAsset));
        EXPECT_NE(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
    }
}

TEST_F(TitleShot, TheCreditsShowTheirLinesOnAPanelOverTheDimmedTitle)
{
    WindowImage window = Shoot("title_credits", true);
    ASSERT_EQ(window.width, 1024);

    // The panel, its corner at (291, 300), lies whole on the screen: paper that dimming cannot make,
    // with dark lines of text across its body.
    Vec2 size = TextureGetSize(gTex_credits);
    EXPECT_LE(291.0f + size.x, 1024.0f);
    EXPECT_LE(300.0f + size.y, 768.0f);
    EXPECT_GT(size.y, 200.0f) << "room for the credits' lines";
    RectI body = {291 + 20, 300 + 80, 291 + (int)size.x - 20, 300 + (int)size.y - 20};
    EXPECT_GT(CountPixels(window, body, 225, 255), (body.r - body.l) * (body.b - body.t) / 2) << "the paper";
    int lines = 0;
    for (int y = body.t; y < body.b; y += 4)
        lines += CountPixels(window, RectI{body.l, y, body.r, y + 4}, 0, 70) > 20;
    EXPECT_GE(lines, 10) << "bands of dark letters down the panel";
    EXPECT_TRUE(AssetIsLoaded(gTex_credits));
    EXPECT_NE(gTex_credits->assetLocation, ASSET_LOCATION_FAILURE);
}

} // namespace
