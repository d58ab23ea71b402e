// Particle systems drawn through the sprite batch and the OpenGL back end and read back from the
// window: a full-screen particle's exact colour, an additive particle's colour weighted by its
// image's alpha, and the shipped torch and confetti a few steps in (saved as shots).
#include "GraphicsDisplay.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Random.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "support/ImageFiles.h"
#include "support/Shots.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr ColorRgbaI NIGHT = {20, 24, 40, 255};

class ParticleDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::path root = TEST_DATA_DIR "/../../..";
        std::filesystem::create_directories(mTree.Path() / "res/particle");
        std::filesystem::create_directories(mTree.Path() / "res/fx");
        // The effects and their pictures; subfolders hold effects of their own.
        for (const auto& entry : std::filesystem::directory_iterator(root / "res/particle"))
        {
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), mTree.Path() / "res/particle" / entry.path().filename());
        }
        ASSERT_TRUE(StartShell(true));
        gpGameData = &mGameData;
        ParticleInitForGame();
        RandomSeed(&gRandom, 5489);
    }
    void TearDown() override
    {
        if (gpGameData != nullptr)
            ParticleDisposeForGame();
        gpGameData = nullptr;
        GraphicsDisplay::TearDown();
    }

    XAsset* Effect(const char* path, const std::string& emitter)
    {
        std::ofstream(mTree.Path() / path) << "<Particle><emitter>" << emitter << "</emitter></Particle>\n";
        return AssetPtrFromPath(path, ASSET_TYPE_PARTICLE);
    }

    WindowImage Frame(ColorRgbaI clear, ParticleSystem* pSystem)
    {
        return GraphicsDisplay::Frame(clear, [&] { ParticleDraw(pSystem); });
    }

    GameData mGameData = {};
};

int Distance(const uint8_t* pPixel, ColorRgbaI color)
{
    return std::max({std::abs(pPixel[0] - color.r), std::abs(pPixel[1] - color.g), std::abs(pPixel[2] - color.b)});
}

TEST_F(ParticleDisplay, AFullScreenParticleFillsTheScreenWithItsColour)
{
    XAsset* pFlash = Effect("res/fx/flash.particle", "<FullScreen>1</FullScreen><Red><p><min>0.2</min><max>0.2</max></p></Red>"
                                                     "<Green><p><min>0.6</min><max>0.6</max></p></Green>"
                                                     "<Blue><p><min>0.4</min><max>0.4</max></p></Blue>");
    WindowImage window = Frame(BLACK, ParticleCreateAtVec2(pFlash, Vec2{300.0f, 200.0f}));
    ASSERT_EQ(window.width, 1024);
    ASSERT_EQ(window.height, 768);
    const ColorRgbaI expected = {51, 153, 102, 255};
    int wrong = 0;
    for (int y = 0; y < window.height; y++)
        for (int x = 0; x < window.width; x++)
            wrong += Distance(window.At(x, y), expected) != 0;
    EXPECT_EQ(wrong, 0);
}

// Over black the sprite's own colour is dropped: what shows is the particle's colour times the
// image's alpha.
TEST_F(ParticleDisplay, AnAdditiveParticleOverBlackShowsItsColourWithinTheImagesAlpha)
{
    const int size = 16;
    TestImageFile image = TestPngFile(TEST_PNG_RGBA, size, size);
    TestWriteBytes((mTree.Path() / "res/fx/glow.png").string(), image.bytes);
    XAsset* pGlow = Effect("res/fx/glow.particle", "<Image>glow</Image><Additive>1</Additive>"
                                                   "<Red><p><min>1</min><max>1</max></p></Red>"
                                                   "<Green><p><min>0.5</min><max>0.5</max></p></Green>"
                                                   "<Blue><p><min>0.25</min><max>0.25</max></p></Blue>");
    // The image's centre on a pixel corner, so each texel covers one pixel.
    WindowImage window = Frame(BLACK, ParticleCreateAtVec2(pGlow, Vec2{208.0f, 108.0f}));
    ASSERT_EQ(window.width, 1024);
    const ColorRgbaI color = {255, 128, 64, 255};
    int checked = 0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
        {
            float alpha = (float)image.pixels[(size_t)(y * size + x)].a / 255.0f;
            ColorRgbaI expected = {(uint8_t)(color.r * alpha + 0.5f), (uint8_t)(color.g * alpha + 0.5f),
                                   (uint8_t)(color.b * alpha + 0.5f), 255};
            EXPECT_LE(Distance(window.At(200 + x, 100 + y), expected), 2) << x << ", " << y;
            checked++;
        }
    EXPECT_EQ(checked, size * size);
    EXPECT_EQ(Distance(window.At(199, 100), BLACK), 0) << "nothing outside the image";
    EXPECT_EQ(Distance(window.At(216, 115), BLACK), 0);
}

// The shipped effects a few steps in, kept for people to look at; each lights pixels around the
// place it was created and leaves the far corner alone.
TEST_F(ParticleDisplay, TheTorchAndConfettiAFewStepsIn)
{
    struct Case
    {
        const char* mEffect;
        int mSteps;
        const char* mShot;
    } cases[] = {{"res/particle/torch", 20, "particle_torch"}, {"res/particle/confetti", 25, "particle_confetti"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mEffect);
        ParticleSystem* pSystem = ParticleCreateAtVec2(ParticleAssetFromName(c.mEffect), Vec2{512.0f, 400.0f});
        ASSERT_NE(pSystem, nullptr);
        for (int i = 0; i < c.mSteps; i++)
            ParticleUpdate(pSystem);
        WindowImage window = Frame(NIGHT, pSystem);
        ASSERT_EQ(window.width, 1024);
        TestSavePixels(c.mShot, window.rgb, window.width, window.height);
        int lit = 0;
        for (int y = 250; y < 550; y++)
            for (int x = 362; x < 662; x++)
                lit += Distance(window.At(x, y), NIGHT) > 24;
        EXPECT_GT(lit, 100);
        EXPECT_EQ(Distance(window.At(5, 5), NIGHT), 0);
        ParticleDestroy(pSystem);
    }
}

} // namespace
