// The effects drawn through the sprite batch on both graphics back ends and read back from the
// window: the projected shadow's shape, the pulsing border's two phases, the render targets made
// only when first needed, the flanim given back exactly as it was, and a glowing, shadowed knight
// saved as a shot.
#include "GraphicsDisplay.h"

#include "code/Effects.h"
#include "code/GameAssets.h"
#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "math/Mat4.h"
#include "render/Flanim.h"
#include "render/FlanimSample.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/Shots.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr ColorRgbaI GROUND = {150, 190, 120, 255};
constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr ColorRgbaI GLOW = {255, 230, 90, 255};
// Where the game puts an object inside the targets.
constexpr float TARGET_X = 80.0f;
constexpr float TARGET_Y = 220.0f;
const fs::path kRepository = fs::path(TEST_DATA_DIR) / "../../..";

class EffectsDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(mTree.Path() / "res/effects");
        fs::create_directories(mTree.Path() / "res/fx");
        for (const auto& entry : fs::directory_iterator(kRepository / "res/effects"))
        {
            std::string name = entry.path().filename().string();
            if (name.size() > 5 && (name.find(".hlsl") != std::string::npos || name.find(".material.xml") != std::string::npos))
                fs::copy_file(entry.path(), mTree.Path() / "res/effects" / name);
        }
        fs::copy(kRepository / "res/knight", mTree.Path() / "res/knight", fs::copy_options::recursive);
    }

    void TearDown() override
    {
        Stop();
        GraphicsDisplay::TearDown();
    }

    bool Start(bool openGL)
    {
        if (!StartShell(openGL))
            return false;
        GameAssetsBind();
        gpGameData = &mGameData;
        FlanimInitForGame();
        EffectsInitForApp();
        mStarted = true;
        return true;
    }

    void Stop()
    {
        if (!mStarted)
            return;
        EffectsDisposeForApp();
        FlanimDisposeForGame();
        gpGameData = nullptr;
        StopShell();
        mStarted = false;
    }

    // A plain white block of the size, its bottom centre at the flanim's origin.
    FlanimInstance* Block(int width, int height)
    {
        std::vector<uint32_t> white((size_t)width * height, 0xFFFFFFFFu);
        XAsset* pTexture = MemoryTexture(width, height, white);
        std::ofstream(mTree.Path() / "res/fx/block.anim.xml")
            << "<flanim><frcnt>1</frcnt><l><n>block</n><v><f><p>" << -width / 2 << " " << -height
            << "</p><s>1 1</s><i>block.texture</i></f></v></l></flanim>";
        XAsset* pAsset = AssetPtrFromPath("res/fx/block.flanim", ASSET_TYPE_FLANIM);
        FlanimGetDef(pAsset)->mImages[0] = pTexture;
        FlanimInstance* pFlanim = FlanimCreate(pAsset);
        EXPECT_NE(pFlanim, nullptr);
        return pFlanim;
    }

    FlanimInstance* Knight()
    {
        XAsset* pAsset = AssetPtrFromPath("res/knight/sword_knight/sword_knight.flanim", ASSET_TYPE_FLANIM);
        FlanimInstance* pKnight = FlanimCreate(pAsset);
        EXPECT_NE(pKnight, nullptr);
        FlanimSetLocator(pKnight, "world locator");
        FlanimPlayAction(pKnight, "idle", FLANIM_PLAY_LOOP, 1.0f);
        return pKnight;
    }

    static Mat3 At(float x, float y)
    {
        Mat3 m;
        return *Mat3FromTranslation(&m, x, y);
    }

    static int Difference(const uint8_t* p, ColorRgbaI c)
    {
        return std::max({std::abs(p[0] - c.r), std::abs(p[1] - c.g), std::abs(p[2] - c.b)});
    }

    GameData mGameData = {};
    bool mStarted = false;
};

// A 40 × 100 block standing at (500, 600): its shadow keeps the width, lies at half height and
// leans by the angle, so its top row is shifted by half the height times the sine.
TEST_F(EffectsDisplay, TheShadowLiesAtHalfHeightLeaningByTheAngle)
{
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "Direct3D 9");
        ASSERT_TRUE(Start(openGL));
        FlanimInstance* pBlock = Block(40, 100);
        for (float angle : {0.0f, 0.6f})
        {
            SCOPED_TRACE(angle);
            WindowImage window = Frame(GROUND, [&] {
                ProjectedShadowDraw(pBlock, 0, At(500.0f, 600.0f), 0.0f, angle, TARGET_X, TARGET_Y,
                                    SpriteColorSet(0, 0, 0, 255));
            });
            ASSERT_EQ(window.width, 1024);
            // Rows of the dark shape: its top, and the centre of its bottom and top rows.
            int top = 10000;
            int bottom = -1;
            double bottomCentre = 0.0;
            double topCentre = 0.0;
            for (int y = 450; y < 650; y++)
            {
                int count = 0;
                double sum = 0.0;
                for (int x = 400; x < 620; x++)
                {
                    if (Difference(window.At(x, y), BLACK) < 40)
                    {
                        count++;
                        sum += x + 0.5;
                    }
                }
                if (count < 10)
                    continue;
                top = std::min(top, y);
                if (y > bottom)
                {
                    bottom = y;
                    bottomCentre = sum / count;
                }
                if (y == top)
                    topCentre = sum / count;
                EXPECT_NEAR(count, 40, 3) << "row " << y;
            }
            float height = 100.0f * 0.5f * cosf(angle);
            EXPECT_NEAR(bottom, 599, 2);
            EXPECT_NEAR(bottom - top + 1, height, 3);
            EXPECT_NEAR(bottomCentre, 500.0, 2.0);
            EXPECT_NEAR(topCentre - bottomCentre, 100.0 * 0.5 * sin(angle), 3.0);
        }
        Stop();
    }
}

// Drawn at the phase and at half a unit on, each flushed with its own parameter: the phase p
// and p + 0.5 show the same two rings; another phase shows others.
TEST_F(EffectsDisplay, TheBorderDrawsAtThePhaseThenHalfAUnitOn)
{
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "Direct3D 9");
        ASSERT_TRUE(Start(openGL));
        FlanimInstance* pBlock = Block(60, 120);
        SpriteColor glow = {GLOW, ColorRgbaI{0, 0, 0, 0}};
        auto border = [&](float phase) {
            return Frame(BLACK, [&] { EffectsPulseBorder(pBlock, 0, At(500.0f, 500.0f), TARGET_X, TARGET_Y, phase, glow); });
        };
        WindowImage a = border(0.1f);
        EXPECT_FLOAT_EQ(gpRendererAppData->shaderParam, 0.6f) << "left at the second phase";
        WindowImage b = border(0.6f);
        WindowImage c = border(0.35f);
        int lit = 0;
        int differentB = 0;
        int differentC = 0;
        int insideLit = 0;
        for (int y = 350; y < 560; y++)
        {
            for (int x = 400; x < 600; x++)
            {
                bool on = Difference(a.At(x, y), BLACK) > 30;
                lit += on;
                differentB += Difference(a.At(x, y), ColorRgbaI{b.At(x, y)[0], b.At(x, y)[1], b.At(x, y)[2], 255}) > 24;
                differentC += Difference(a.At(x, y), ColorRgbaI{c.At(x, y)[0], c.At(x, y)[1], c.At(x, y)[2], 255}) > 24;
                // The block itself, well inside its edges, stays clear.
                insideLit += on && x > 476 && x < 524 && y > 386 && y < 494;
            }
        }
        EXPECT_GT(lit, 1500) << "a glow around the block";
        EXPECT_EQ(insideLit, 0);
        EXPECT_LT(differentB, lit / 50);
        EXPECT_GT(differentC, lit / 10);
        // Its colour is the border's.
        const uint8_t* pRing = nullptr;
        for (int x = 531; x < 560 && pRing == nullptr; x++)
        {
            if (Difference(a.At(x, 440), BLACK) > 60)
                pRing = a.At(x, 440);
        }
        ASSERT_NE(pRing, nullptr) << "lit right of the block";
        EXPECT_GT(pRing[0], pRing[2] + 30);
        EXPECT_GT(pRing[1], pRing[2] + 20);
        Stop();
    }
}

TEST_F(EffectsDisplay, TargetsAreMadeOnFirstUseOnly)
{
    ASSERT_TRUE(Start(true));
    FlanimInstance* pBlock = Block(20, 20);
    EXPECT_EQ(EffectsGetSDFTarget(), nullptr);
    EXPECT_EQ(EffectsGetScratchTarget(), nullptr);
    EXPECT_EQ(EffectsGetShadowTarget(), nullptr);
    Frame(BLACK, [&] {
        ProjectedShadowDraw(pBlock, 0, At(100.0f, 100.0f), 0.0f, 0.3f, TARGET_X, TARGET_Y, gSpriteColorDefault);
    });
    XAsset* pShadow = EffectsGetShadowTarget();
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(EffectsGetSDFTarget(), nullptr) << "a shadow needs no field";
    Frame(BLACK, [&] {
        EffectsPulseBorder(pBlock, 0, At(100.0f, 100.0f), TARGET_X, TARGET_Y, 0.2f, gSpriteColorDefault);
        ProjectedShadowDraw(pBlock, 0, At(100.0f, 100.0f), 0.0f, 0.3f, TARGET_X, TARGET_Y, gSpriteColorDefault);
    });
    XAsset* pField = EffectsGetSDFTarget();
    ASSERT_NE(pField, nullptr);
    ASSERT_NE(EffectsGetScratchTarget(), nullptr);
    EXPECT_EQ(TextureGetSize(pField).x, 128.0f);
    EXPECT_EQ(TextureGetSize(pShadow).x, 256.0f);
    Frame(BLACK, [&] { EffectsPulseBorder(pBlock, 0, At(100.0f, 100.0f), TARGET_X, TARGET_Y, 0.2f, gSpriteColorDefault); });
    EXPECT_EQ(EffectsGetSDFTarget(), pField) << "kept";
    EXPECT_EQ(EffectsGetShadowTarget(), pShadow);
}

// A flanim placed at a fraction of a pixel: adding the target offset and taking it off again
// would move it a little every frame; the effects give its matrix back bit for bit.
TEST_F(EffectsDisplay, TheFlanimComesBackExactlyAsItWas)
{
    ASSERT_TRUE(Start(true));
    FlanimInstance* pBlock = Block(20, 30);
    pBlock->mMatrix.m14 = 0.3f;
    pBlock->mMatrix.m24 = -7.77f;
    volatile float drifted = pBlock->mMatrix.m14;
    for (int i = 0; i < 50; i++)
    {
        drifted = drifted + TARGET_X;
        drifted = drifted - TARGET_X;
    }
    ASSERT_NE(drifted, pBlock->mMatrix.m14) << "the offsets chosen show the drift";
    XAsset* pOwnMaterial = gMat_effects_sheen;
    pBlock->mpMaterial = pOwnMaterial;
    Mat4 before = pBlock->mMatrix;
    Frame(BLACK, [&] {
        for (int i = 0; i < 50; i++)
        {
            EffectsPulseBorder(pBlock, 0, At(300.0f, 300.0f), TARGET_X, TARGET_Y, 0.0f, gSpriteColorDefault);
            ProjectedShadowDraw(pBlock, 0, At(300.0f, 300.0f), 0.0f, 0.2f, TARGET_X, TARGET_Y, gSpriteColorDefault);
        }
    });
    EXPECT_EQ(memcmp(&before, &pBlock->mMatrix, sizeof(Mat4)), 0);
    EXPECT_EQ(pBlock->mpMaterial, pOwnMaterial);
}

// The sword knight standing on the ground with its projected shadow, its body and its pulsing
// border, as the game draws a highlighted knight.
TEST_F(EffectsDisplay, AGlowingShadowedKnight)
{
    ASSERT_TRUE(Start(true));
    FlanimInstance* pKnight = Knight();
    Mat3 feet = At(512.0f, 560.0f);
    Mat4 body;
    Mat4FromMat3(&body, feet);
    SpriteColor glow = {GLOW, ColorRgbaI{0, 0, 0, 0}};
    WindowImage window = Frame(GROUND, [&] {
        ProjectedShadowDraw(pKnight, 0, feet, 0.0f, 0.7f, TARGET_X, TARGET_Y, SpriteColorSet(0, 0, 0, 110));
        FlanimDrawGroup(pKnight, 0, body);
        EffectsPulseBorder(pKnight, 0, feet, TARGET_X, TARGET_Y, 0.25f, glow);
    });
    ASSERT_EQ(window.width, 1024);
    TestSavePixels("effects", window.rgb, window.width, window.height);
    RectF bounds;
    FlanimGetBoundsAtFrame(pKnight->mAsset, nullptr, pKnight->mStartFrame, &bounds);
    int shadow = 0;
    int glowing = 0;
    for (int y = 300; y < 620; y++)
    {
        for (int x = 300; x < 724; x++)
        {
            const uint8_t* p = window.At(x, y);
            // Darkened ground: the shadow's hue, lower.
            shadow += p[1] < GROUND.g - 30 && p[1] > 40 && p[0] < GROUND.r && std::abs(p[1] - p[0]) < 60 + 10;
            // Brighter than the ground towards the glow's yellow.
            glowing += p[0] > GROUND.r + 40 && p[1] > GROUND.g + 20 && p[2] < p[0];
        }
    }
    EXPECT_GT(shadow, 500);
    EXPECT_GT(glowing, 300);
}

} // namespace
