// What particle systems hand the sprite batcher: each instance's quad (its corners, cell, colour,
// texture and blending) over the recording back end.
#include "ParticleFixture.h"

#include "render/ParticleDef.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/MathExpect.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

constexpr SpriteColor WHITE = {{255, 255, 255, 255}, {0, 0, 0, 0}};

class ParticleDrawTest : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        mpSpark = NewImage("spark", 8, 4);
    }

    // One emitter of the 8 × 4 spark with the given attributes, placed at the position.
    ParticleSystem* Spark(const std::string& attributes, Vec2 position = Vec2{0.0f, 0.0f})
    {
        return Create(NewParticle("spark", {ParticleValue("Image", "spark") + attributes}), position);
    }

    XAsset* mpSpark = nullptr;
};

void ExpectCorners(const DrawnQuad& quad, std::initializer_list<Vec2> corners)
{
    int i = 0;
    for (Vec2 corner : corners)
    {
        EXPECT_TRUE(Near(quad.points[i], corner, 1e-3f))
            << "corner " << i << ": " << quad.points[i].x << ", " << quad.points[i].y;
        i++;
    }
}

void ExpectColor(const ParticleQuad& quad, SpriteColor color)
{
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(quad.mQuad.colors[i] == color)
            << "corner " << i << ": normal " << (int)quad.mQuad.colors[i].mColorNormal.r << " "
            << (int)quad.mQuad.colors[i].mColorNormal.g << " " << (int)quad.mQuad.colors[i].mColorNormal.b << " "
            << (int)quad.mQuad.colors[i].mColorNormal.a << ", added " << (int)quad.mQuad.colors[i].mColorAdditive.r
            << " " << (int)quad.mQuad.colors[i].mColorAdditive.a;
}

// Scaled, then turned about its pivot (the image centre moved by -"ImageCenter"), then placed.
TEST_F(ParticleDrawTest, ASpriteIsSizedTurnedAboutItsPivotAndPlaced)
{
    ParticleSystem* pSystem = Spark(ParticleTrack("Scale", 2.0f) + ParticleTrack("SpinPosition", 90.0f) +
                                        ParticleTrack("ImageCenterX", 1.0f),
                                    Vec2{100.0f, 50.0f});
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 1u);
    // Half size (8, 4); turned a quarter, (x, y) goes to (-y, x); the pivot (-1, 0) lands at (0, -2).
    ExpectCorners(quads[0].mQuad, {{104, 40}, {104, 56}, {96, 40}, {96, 56}});
    ExpectColor(quads[0], WHITE);
    EXPECT_EQ(quads[0].mpTexture, mpSpark);
    EXPECT_FALSE(quads[0].mAdditive);
    EXPECT_TRUE(Near(quads[0].mQuad.uvs[3], Vec2{1, 1}, 1e-6f));

    Mat4 parent;
    Mat4FromTranslation(&parent, Vec3{-100.0f, 10.0f, 0.0f});
    quads = DrawQuads(pSystem, parent);
    ASSERT_EQ(quads.size(), 1u);
    ExpectCorners(quads[0].mQuad, {{4, 50}, {4, 66}, {-4, 50}, {-4, 66}});
}

// A launcher before its particles, newer particles before older ones; an instance without an
// image draws nothing.
TEST_F(ParticleDrawTest, LaunchersFirstThenNewestParticles)
{
    XAsset* pAsset = NewParticle("order", {ParticleValue("Image", "spark") + ParticleTrack("SpawnRate", 100.0f) +
                                               ParticleTrack("ParticleDuration", 1000.0f),
                                           ParticleValue("Indent", "1") + ParticleValue("Image", "spark") +
                                               ParticleTrack("VelocityX", 10.0f) + ParticleTrack("ParticleDuration", 1000.0f),
                                           ParticleValue("Indent", "1") + ParticleTrack("ParticleDuration", 1000.0f)});
    ParticleSystem* pSystem = Create(pAsset);
    Step(pSystem, 3);
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 4u);
    const float centres[] = {0.0f, 10.0f, 20.0f, 30.0f};
    for (size_t i = 0; i < quads.size(); i++)
        EXPECT_FLOAT_EQ((quads[i].mQuad.points[0].x + quads[i].mQuad.points[3].x) * 0.5f, centres[i]) << i;
}

// On the ground with "OnGroundStopSpin" the rotation holds; with "DropShadowOnGround" a black
// shadow of a quarter of the alpha goes first, one unit left and one down in the sprite's space.
TEST_F(ParticleDrawTest, GroundedParticlesKeepTheirTurnAndDropAShadow)
{
    ParticleSystem* pSystem = Spark(ParticleTrack("VelocityY", 5.0f) + ParticleTrack("GroundHeight", 10.0f) +
                                        ParticleTrack("SpinSpeed", 900.0f) + ParticleTrack("Alpha", 0.5f) +
                                        ParticleValue("DropShadowOnGround", "1") + ParticleTrack("ParticleDuration", 1000.0f),
                                    Vec2{20.0f, 0.0f});
    ParticleEmitter* pParticle = &pSystem->mEmitterList.GetHead();
    EXPECT_EQ(DrawQuads(pSystem).size(), 1u) << "no shadow in the air";
    Step(pSystem, 2);
    ASSERT_TRUE(pParticle->mOnGround);
    std::vector<ParticleQuad> grounded = DrawQuads(pSystem);
    ASSERT_EQ(grounded.size(), 2u);
    ExpectColor(grounded[0], SpriteColor{{0, 0, 0, 32}, {0, 0, 0, 0}});
    ExpectColor(grounded[1], SpriteColor{{255, 255, 255, 128}, {0, 0, 0, 0}});
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(Near(grounded[0].mQuad.points[i], grounded[1].mQuad.points[i] + Vec2{-1.0f, 1.0f}, 1e-3f)) << i;
    // Two steps of 9 degrees; the sprite stays turned by them.
    EXPECT_NEAR(pParticle->mSpin, DegToRad(18.0f), 1e-5f);
    Step(pSystem, 5);
    std::vector<ParticleQuad> later = DrawQuads(pSystem);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(memcmp(&later[1].mQuad, &grounded[1].mQuad, sizeof(DrawnQuad)), 0);

    pSystem->mGroundDrawMask = PARTICLE_GROUND_HIDE_GROUNDED;
    EXPECT_TRUE(DrawQuads(pSystem).empty());
    pSystem->mGroundDrawMask = PARTICLE_GROUND_HIDE_AIRBORNE;
    EXPECT_EQ(DrawQuads(pSystem).size(), 2u);
}

// A fade takes the alpha down linearly over its steps, unless the particle's definition has
// "FadesSpawning", which stops launches instead; the system's own alpha multiplies either.
TEST_F(ParticleDrawTest, FadesTakeTheAlphaDownLinearly)
{
    struct Case
    {
        const char* mLabel;
        const char* mFadesSpawning;
        int mSteps;
        float mSystemAlpha;
        uint8_t mAlpha;
    } cases[] = {
        {"before the fade's first step", "0", 0, 1.0f, 255}, {"half way", "0", 15, 1.0f, 128},
        {"one step left", "0", 29, 1.0f, 9},                  {"spawning fades", "1", 15, 1.0f, 255},
        {"system alpha", "1", 15, 0.5f, 128},                 {"both", "0", 15, 0.5f, 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ParticleSystem* pSystem = Spark(ParticleValue("Loops", "1") + ParticleValue("FadesSpawning", c.mFadesSpawning));
        pSystem->mAlpha = c.mSystemAlpha;
        ParticleFadeOut(pSystem, 30);
        Step(pSystem, c.mSteps);
        std::vector<ParticleQuad> quads = DrawQuads(pSystem);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].mQuad.colors[0].mColorNormal.a, c.mAlpha);
        ParticleDestroy(pSystem);
    }
}

// Colour factors, brightness, hues and the colour list; "Additive" puts the colour in the added
// part and keeps only the alpha in the multiplied one.
TEST_F(ParticleDrawTest, ColoursOfTheSprite)
{
    struct Case
    {
        const char* mLabel;
        std::string mAttributes;
        SpriteColor mColor;
    } cases[] = {
        {"factors", ParticleTrack("Red", 0.5f) + ParticleTrack("Green", 0.0f) + ParticleTrack("Alpha", 0.2f),
         {{128, 0, 255, 51}, {0, 0, 0, 0}}},
        {"brightness on the colour only", ParticleTrack("Brightness", 0.5f) + ParticleTrack("Alpha", 0.5f),
         {{128, 128, 128, 128}, {0, 0, 0, 0}}},
        {"brightness clamps", ParticleTrack("Brightness", 3.0f) + ParticleTrack("Blue", 0.1f),
         {{255, 255, 77, 255}, {0, 0, 0, 0}}},
        // Lightness 0.5 is byte 128: full value, a floor of 1 on the other channels.
        {"a hue", ParticleTrack("Hue", 0.0f) + ParticleTrack("Saturation", 1.0f), {{255, 1, 1, 255}, {0, 0, 0, 0}}},
        {"a hue wraps", ParticleTrack("Hue", 2.0f) + ParticleTrack("Saturation", 1.0f), {{255, 1, 1, 255}, {0, 0, 0, 0}}},
        {"no saturation", ParticleTrack("Hue", 0.3f) + ParticleTrack("Saturation", 0.0f),
         {{128, 128, 128, 255}, {0, 0, 0, 0}}},
        {"additive", ParticleTrack("Red", 0.5f) + ParticleTrack("Alpha", 0.5f) + ParticleValue("Additive", "1"),
         {{0, 0, 0, 128}, {128, 255, 255, 255}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ParticleSystem* pSystem = Spark(c.mAttributes);
        std::vector<ParticleQuad> quads = DrawQuads(pSystem);
        ASSERT_EQ(quads.size(), 1u);
        ExpectColor(quads[0], c.mColor);
        EXPECT_FALSE(quads[0].mAdditive) << "the colour combine, not the additive material";
        ParticleDestroy(pSystem);
    }
}

// A shorter list given while particles live clamps their entries to its last one.
TEST_F(ParticleDrawTest, AShorterColourListClampsTheEntries)
{
    // Grey levels: lightness 0, 1 and 2 times the default 0.5.
    static const ParticleColor greys[] = {{0.0f, 0.0f, 0.0f, 1}, {0.0f, 0.0f, 1.0f, 1}, {0.0f, 0.0f, 2.0f, 1}};
    const uint8_t levels[] = {0, 128, 255};
    XAsset* pAsset = NewParticle("greys", {ParticleTrack("SpawnMin", 30.0f) + ParticleTrack("ParticleDuration", 1000.0f),
                                           ParticleValue("Indent", "1") + ParticleValue("Image", "spark") +
                                               ParticleTrack("ParticleDuration", 1000.0f)});
    ParticleSystem* pSystem = ParticleCreateAtVec2(pAsset, Vec2{0.0f, 0.0f});
    ParticleSetColorArray(pSystem, greys, 3);
    Step(pSystem);
    std::vector<ParticleEmitter*> particles = ParticleChildren(pSystem->mEmitterList.GetHead().mChildren);
    ASSERT_EQ(particles.size(), 30u);
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 30u);
    bool sawLast = false;
    for (size_t i = 0; i < quads.size(); i++)
    {
        uint8_t level = levels[particles[i]->mColorIndex];
        ExpectColor(quads[i], SpriteColor{{level, level, level, 255}, {0, 0, 0, 0}});
        sawLast = sawLast || particles[i]->mColorIndex == 2;
    }
    ASSERT_TRUE(sawLast);

    ParticleSetColorArray(pSystem, greys, 2);
    quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 30u);
    for (size_t i = 0; i < quads.size(); i++)
    {
        uint8_t level = levels[particles[i]->mColorIndex == 2 ? 1 : particles[i]->mColorIndex];
        ExpectColor(quads[i], SpriteColor{{level, level, level, 255}, {0, 0, 0, 0}});
    }
}

// "FullScreen" fills the application's screen in the particle's colour and nothing more.
TEST_F(ParticleDrawTest, FullScreenFillsTheApplicationScreen)
{
    ParticleSystem* pSystem = Create(NewParticle(
        "flash", {ParticleValue("FullScreen", "1") + ParticleTrack("Green", 0.0f) + ParticleTrack("Alpha", 0.5f)}));
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 1u);
    ExpectCorners(quads[0].mQuad, {{0, 0}, {1024, 0}, {0, 768}, {1024, 768}});
    ExpectColor(quads[0], SpriteColor{{255, 0, 255, 128}, {0, 0, 0, 0}});
    EXPECT_EQ(quads[0].mpTexture, AssetPtrFromPath("sys/white_pixel.texture", ASSET_TYPE_TEXTURE));
}

// Strip cells, the image override, and the wrap box.
TEST_F(ParticleDrawTest, CellsOverridesAndWraps)
{
    ParticleSystem* pSystem = Spark(ParticleTrack("ImageCols", 4.0f) + ParticleTrack("ImageRows", 2.0f) +
                                        ParticleValue("StripAnimate", "1") + ParticleTrack("WrapBoxX", 50.0f) +
                                        ParticleTrack("WrapBoxY", 30.0f),
                                    Vec2{120.0f, -10.0f});
    Step(pSystem, 70);   // cell 5 of 8: column 1, row 1
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(Near(quads[0].mQuad.uvs[0], Vec2{0.25f, 0.5f}, 1e-6f));
    EXPECT_TRUE(Near(quads[0].mQuad.uvs[3], Vec2{0.5f, 1.0f}, 1e-6f));
    // A cell is 2 × 2 pixels; the centre wraps from (120, -10) to (20, 20).
    ExpectCorners(quads[0].mQuad, {{19, 19}, {21, 19}, {19, 21}, {21, 21}});

    XAsset* pOther = NewImage("other", 16, 16);
    pSystem->mImageOverride = pOther;
    quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].mpTexture, pOther);
    ExpectCorners(quads[0].mQuad, {{18, 16}, {22, 16}, {18, 24}, {22, 24}});
}

// Values a file may hold: grid sizes below 1 read as one cell, a wrap box of 0 does not wrap.
TEST_F(ParticleDrawTest, FileValuesThatWouldNotDraw)
{
    ParticleSystem* pSystem = Spark(ParticleTrack("ImageCols", 0.0f) + ParticleTrack("ImageRows", -3.0f) +
                                        ParticleValue("StripAnimate", "1") + ParticleTrack("WrapBoxX", 0.0f),
                                    Vec2{30.0f, 40.0f});
    Step(pSystem, 50);
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 1u);
    ExpectCorners(quads[0].mQuad, {{26, 38}, {34, 38}, {26, 42}, {34, 42}});
    EXPECT_TRUE(Near(quads[0].mQuad.uvs[0], Vec2{0, 0}, 1e-6f));
    EXPECT_TRUE(Near(quads[0].mQuad.uvs[3], Vec2{1, 1}, 1e-6f));
}

// Values beyond any sensible range: a preroll runs at most its cap, a rate stops at the live limit,
// grids and colours saturate, and an unbounded wobble rate stands the noise still.
TEST_F(ParticleDrawTest, ValuesBeyondAnyRangeStayBounded)
{
    ParticleSystem* pSystem = Spark(ParticleValue("Preroll", "2147483647") + ParticleTrack("ParticleDuration", 1.0e6f));
    EXPECT_NEAR(pSystem->mEmitterList.GetHead().mTime, PARTICLE_MAX_PREROLL * 1.0e-6f, 1e-7f);
    ParticleDestroy(pSystem);

    pSystem = Create(NewParticle("flood", {ParticleTrack("SpawnRate", 1.0e30f), ParticleValue("Indent", "1")}));
    Step(pSystem, 2);
    EXPECT_EQ(pSystem->mLiveCount, PARTICLE_MAX_LIVE_INSTANCES);
    ParticleDestroy(pSystem);

    // Limits at the bottom of the int range, less what is already there.
    struct Limits
    {
        const char* mLimit;
        int mLive;
    } limits[] = {{"SpawnMin", 3}, {"SpawnMax", 0}, {"SpawnMaxLaunched", 0}};
    for (const Limits& c : limits)
    {
        SCOPED_TRACE(c.mLimit);
        pSystem = Create(NewParticle("low", {ParticleTrack("SpawnRate", 100.0f) + ParticleTrack(c.mLimit, -1.0e30f) +
                                                 ParticleTrack("ParticleDuration", 1000.0f),
                                             ParticleValue("Indent", "1") + ParticleTrack("ParticleDuration", 1000.0f)}));
        Step(pSystem, 3);
        EXPECT_EQ(pSystem->mLiveCount, 1 + c.mLive);
        ParticleDestroy(pSystem);
    }

    pSystem = Spark(ParticleTrack("ImageRows", 1.0e30f) + ParticleTrack("ImageCols", 1.0e30f) +
                    ParticleValue("StripAnimate", "1") + ParticleTrack("WobbleRate", 1.0e30f) +
                    ParticleTrack("WobbleX", {ParamRange{-5, 5, 0, 1}}) + ParticleTrack("Red", 1.0e30f) +
                    ParticleTrack("Green", -1.0e30f) + ParticleTrack("Hue", 1.0e30f));
    Step(pSystem, 50);
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 1u);
    const float cell = 1.0f / PARTICLE_MAX_GRID;
    EXPECT_NEAR(quads[0].mQuad.uvs[3].x - quads[0].mQuad.uvs[0].x, cell, 1e-6f);
    EXPECT_NEAR(quads[0].mQuad.points[1].x - quads[0].mQuad.points[0].x, 8.0f * cell, 1e-4f);
    for (const Vec2& point : quads[0].mQuad.points)
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    EXPECT_EQ(quads[0].mQuad.colors[0].mColorNormal.g, 0);
}

// Flipping squeezes the axes by the sine and cosine of a phase that starts at a per-particle
// random place.
TEST_F(ParticleDrawTest, FlipSqueezesTheAxes)
{
    ParticleSystem* pSystem = Spark(ParticleTrack("FlipSpeed", 0.3f));
    ParticleEmitter* pParticle = &pSystem->mEmitterList.GetHead();
    Step(pSystem, 4);
    float a = EmitterRandomForTag(pParticle, 0, 0.0f, 0.0f) * TWO_PI;
    float b = EmitterRandomForTag(pParticle, 1, 0.0f, 0.0f) * TWO_PI;
    EXPECT_NEAR(pParticle->mFlip, 1.2f, 1e-5f);
    float f = std::sin(b + pParticle->mFlip) + a;
    std::vector<ParticleQuad> quads = DrawQuads(pSystem);
    ASSERT_EQ(quads.size(), 1u);
    ExpectCorners(quads[0].mQuad, {{-4 * std::sin(f), -2 * std::cos(f)},
                                   {4 * std::sin(f), -2 * std::cos(f)},
                                   {-4 * std::sin(f), 2 * std::cos(f)},
                                   {4 * std::sin(f), 2 * std::cos(f)}});
}

// Every random draw comes from the seed: the same seed gives the same quads.
TEST_F(ParticleDrawTest, TheSameSeedDrawsTheSameQuads)
{
    XAsset* pAsset = NewParticle(
        "burst", {ParticleTrack("SpawnRate", 400.0f) + ParticleTrack("LaunchSpeed", {ParamRange{100, 300, 0, 1}}) +
                      ParticleTrack("ParticleDuration", 1000.0f),
                  ParticleValue("Indent", "1") + ParticleValue("Image", "spark") + ParticleTrack("ParticleDuration", 30.0f) +
                      ParticleTrack("Hue", {ParamRange{0, 1, 0, 1}}) + ParticleTrack("Scale", {ParamRange{0.5f, 2, 0, 1}}) +
                      ParticleValue("RandomLaunchSpin", "1") +
                      ParticleTrack("Alpha", {ParamRange{1, 1, 0, 1}, ParamRange{0, 0.5f, 1, 1}}) +
                      ParticleTrack("WobbleRate", 50.0f) + ParticleTrack("WobbleX", {ParamRange{-5, 5, 0, 1}})});
    std::vector<ParticleQuad> runs[2];
    for (std::vector<ParticleQuad>& run : runs)
    {
        RandomSeed(&gRandom, 1234);
        ParticleSystem* pSystem = Create(pAsset);
        Step(pSystem, 20);
        run = DrawQuads(pSystem);
        ParticleDestroy(pSystem);
    }
    ASSERT_EQ(runs[0].size(), 80u);
    for (size_t i = 0; i < runs[0].size(); i++)
        EXPECT_EQ(memcmp(&runs[0][i].mQuad, &runs[1][i].mQuad, sizeof(DrawnQuad)), 0) << i;
    EXPECT_NE(memcmp(&runs[0][0].mQuad, &runs[0][1].mQuad, sizeof(DrawnQuad)), 0);
}

} // namespace
