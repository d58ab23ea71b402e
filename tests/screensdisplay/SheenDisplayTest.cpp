// The sheen drawn through its shipped shader, material and mask by both back ends and read back
// from the window: the band brightens the sprite where it passes and nowhere else, and a sprite
// on an atlas page draws its own part of the page.
#include "GraphicsDisplay.h"

#include "code/GameAssets.h"
#include "code/screens/Sheen.h"
#include "data/TextureSchema.h"
#include "math/Mat3.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/Shots.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t RED = 0xFFC9493F;
constexpr int SIZE = 64;
constexpr int LEFT = 268;          // the sprite's columns on the screen, centred at x 300
constexpr int TOP = 268;
constexpr int ROW = TOP + SIZE / 2;

// The sheen's files in the tree; each test starts the shell on the back end it wants.
class SheenBackEnds : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::path root = TEST_DATA_DIR "/../../..";
        std::filesystem::create_directories(mTree.Path() / "res/effects");
        for (const char* name : {"sheen.hlsl", "sheen.material.xml", "sheen.png"})
            std::filesystem::copy_file(root / "res/effects" / name, mTree.Path() / "res/effects" / name);
    }

    void TearDown() override
    {
        SheenDisposeForApp();
        GraphicsDisplay::TearDown();
    }

    bool Start(bool openGL)
    {
        if (!StartShell(openGL))
            return false;
        // The game's handles name the sheen's material and mask in the shell's catalog.
        GameAssetsBind();
        SheenInitForApp();
        return true;
    }

    void Stop()
    {
        SheenDisposeForApp();
        StopShell();
    }

    // One frame over black with the sheen of the sprite at that step, scaled about its centre, as
    // the window shows it.
    WindowImage Frame(XAsset* pSprite, int step, const char* shot, float scale = 1.0f)
    {
        EXPECT_TRUE(BeginFrame(BLACK));
        SpriteDrawBegin();
        SheenSprite sheen = {};
        sheen.mSprite = pSprite;
        sheen.mMask = gTex_effects_sheen;
        sheen.mColor = gSpriteColorDefault;
        sheen.mPeriod = SHEEN_PERIOD;
        sheen.mSweepLength = SHEEN_SWEEP_LENGTH;
        sheen.mStep = step;
        Mat3FromTranslationScale(&sheen.mTransform, (float)(LEFT + SIZE / 2), (float)(TOP + SIZE / 2), scale,
                                 scale);
        SheenSpriteDraw(sheen);
        SpriteDrawEnd();
        EndFrame();
        if (shot != nullptr)
            TestSaveShot(shot);
        return ReadWindow();
    }

    // The brightest and the dimmest red channel along the sprite's middle row.
    static std::pair<int, int> RowRange(const WindowImage& window)
    {
        int brightest = 0, dimmest = 255;
        for (int x = LEFT + 1; x < LEFT + SIZE - 1; x++)
        {
            brightest = std::max(brightest, (int)window.At(x, ROW)[0]);
            dimmest = std::min(dimmest, (int)window.At(x, ROW)[0]);
        }
        return {brightest, dimmest};
    }
};

class SheenDisplay : public SheenBackEnds, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        SheenBackEnds::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(Start(GetParam()));
    }
};

TEST_P(SheenDisplay, TheBandBrightensTheSpriteOnlyWhereItPasses)
{
    XAsset* pGrey = MemoryTexture(SIZE, SIZE, std::vector<uint32_t>(SIZE * SIZE, GREY));
    // Mid-sweep the mask lies exactly over the sprite: its band in the middle, nothing at the sides.
    WindowImage window = Frame(pGrey, SHEEN_SWEEP_LENGTH / 2, GetParam() ? "sheen_mid_sweep" : nullptr);
    ASSERT_EQ(window.width, 1024);
    int band = window.At(LEFT + SIZE / 2, ROW)[0];
    int beside = window.At(LEFT + 3, ROW)[0];
    EXPECT_NEAR(beside, 128, 3);
    EXPECT_GT(band, beside + 80);
    EXPECT_EQ(window.At(LEFT + SIZE / 2, ROW)[0], window.At(LEFT + SIZE / 2, ROW)[2]) << "the light is white";

    // At the sweep's start and past its end the mask lies beside the sprite: clamped, it adds nothing.
    for (int step : {0, SHEEN_SWEEP_LENGTH, SHEEN_SWEEP_LENGTH + 1})
    {
        SCOPED_TRACE("step " + std::to_string(step));
        std::pair<int, int> range = RowRange(Frame(pGrey, step, nullptr));
        EXPECT_NEAR(range.first, 128, 3);
        EXPECT_NEAR(range.second, 128, 3);
    }
}

// The page holds red on its left half and the sprite, grey, on its right.
TEST_P(SheenDisplay, AnAtlasSpriteDrawsItsOwnPartOfThePage)
{
    std::vector<uint32_t> page(2 * SIZE * SIZE);
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < 2 * SIZE; x++)
            page[(size_t)y * 2 * SIZE + x] = x < SIZE ? RED : GREY;
    XAsset* pPage = MemoryTexture(2 * SIZE, SIZE, page);
    XAsset* pSprite = MemoryTexture(SIZE, SIZE, std::vector<uint32_t>(SIZE * SIZE, RED));
    DefTextureImportData* pOnPage = TextureGetDef(pSprite)->pTextureImportData;
    pOnPage->atlasTexture = pPage;
    pOnPage->atlasKey = 3;
    pOnPage->atlasOffset = Vec2I{SIZE, 0};
    TextureGetDef(pPage)->pTextureImportData->atlasKey = 3;

    WindowImage window = Frame(pSprite, SHEEN_SWEEP_LENGTH / 2, nullptr);
    EXPECT_NEAR(window.At(LEFT + 3, ROW)[0], 128, 3);
    EXPECT_NEAR(window.At(LEFT + 3, ROW)[1], 128, 3);
    EXPECT_GT(window.At(LEFT + SIZE / 2, ROW)[1], 200);
}

// Scaled, both textures are sampled between texels: a 4 × 4 sprite at 32 pixels a texel, the
// 64-texel mask over its 128 pixels mid-sweep. The two back ends sample as the material says and
// draw the same picture; no pixel centre falls on a texel's edge.
TEST_F(SheenBackEnds, BothDrawTheSameScaledSheen)
{
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++)
            texels.push_back(0xFF000000u | (40 + 60 * x) << 16 | (30 + 70 * y) << 8 | 200);
    WindowImage images[2];
    for (int i = 0; i < 2; i++)
    {
        ASSERT_TRUE(Start(i == 1));
        images[i] = Frame(MemoryTexture(4, 4, texels), SHEEN_SWEEP_LENGTH / 2, nullptr, 32.0f);
        Stop();
    }
    ASSERT_EQ(images[0].rgb.size(), images[1].rgb.size());
    int unlike = 0;
    for (size_t i = 0; i < images[0].rgb.size(); i++)
        unlike += std::abs((int)images[0].rgb[i] - (int)images[1].rgb[i]) > 1 ? 1 : 0;
    EXPECT_EQ(unlike, 0);
    EXPECT_GT(images[1].At(LEFT + SIZE / 2, ROW)[0], images[1].At(LEFT - 40, ROW)[0]) << "nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SheenDisplay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "Direct3D9"; });

} // namespace
