// The shipped particle effects as the game plays them: each loads with its pictures, the
// fire-and-forget ones end by themselves within a few seconds, the held ones keep showing for as
// long as their holder lives, the camera shakes move only their first emitter and settle, the wind's
// confetti hang under its single top emitter in the colours the game gives, and the effects that
// take the game's picture draw nothing else.
#include "ParticleFixture.h"

#include "support/DebugOutputCapture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AttribMap.h"
#include "data/ParticleSchema.h"
#include "render/Particle.h"
#include "render/ParticleDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kRepository =
    std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

// Played once: each must end by itself.
const char* const ONCE[] = {
    "res/particle/barrel_breaking.particle",      "res/particle/candy_death.particle",
    "res/particle/confetti_circle_down.particle", "res/particle/confetti_circle_up.particle",
    "res/particle/confetti_death.particle",       "res/particle/confetti_gorb_pickup.particle",
    "res/particle/hammer_smash_overlay.particle", "res/particle/hammer_smash_underlay.particle",
    "res/particle/heal.particle",                 "res/particle/life_steal.particle",
    "res/particle/lost_armor_square.particle",    "res/particle/lost_health_square.particle",
    "res/particle/pedestal_poof.particle",        "res/particle/pickup.particle",
    "res/particle/retsore_armor_square.particle", "res/particle/screen_shake.particle",
    "res/particle/screen_shake_slash.particle",   "res/particle/shatter.particle",
    "res/particle/shine_ring.particle",           "res/particle/confetti.particle",
    "res/particle/impact.particle",               "res/arrow_into_shield.particle",
    "res/shield_drop.particle",                   "res/spear_into_shield.particle",
    "res/monster/star_wubbet/eye_laser.particle",
};

// Held while their holder is in a state, or for as long as a layer, a marker or a projectile lives.
const char* const HELD[] = {
    "res/particle/poweredup.particle",      "res/particle/fireball_spawn.particle",
    "res/particle/tap reticle.particle",    "res/particle/torch.particle",
    "res/particle/leaf_attack.particle",    "res/particle/minimap_dot.particle",
    "res/particle/confetti_wind.particle",  "res/particle/cloud_shadows.particle",
    "res/particle/firefly.particle",        "res/monster/star_wubbet/eye_dot.particle",
    "res/world/particle_open2.particle",    "res/world/particle_open3.particle",
};

constexpr int STEPS_PER_SECOND = 100;
constexpr int ONCE_LIMIT = 6 * STEPS_PER_SECOND;   // "a few seconds"
constexpr int HELD_SPAN = 10 * STEPS_PER_SECOND;

class EffectContent : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        Copy("res/particle");
        Copy("res/monster/star_wubbet", ".particle");
        Copy("res/world", "particle_open");
        for (const char* file : {"res/arrow.png", "res/spear.png", "res/spear_poisoned.png", "res/arrow_into_shield.particle",
                                 "res/shield_drop.particle", "res/spear_into_shield.particle"})
            std::filesystem::copy_file(kRepository / file, TreePath(file));
    }

    // The files of a shipped folder whose names hold the text.
    void Copy(const char* folder, const char* holding = "")
    {
        std::filesystem::create_directories(TreePath(folder));
        for (const auto& entry : std::filesystem::directory_iterator(kRepository / folder))
            if (entry.is_regular_file() && entry.path().filename().string().find(holding) != std::string::npos)
                std::filesystem::copy_file(entry.path(), TreePath(std::string(folder) + "/" + entry.path().filename().string()));
    }

    XAsset* Effect(const char* path) { return AssetPtrFromPath(path, ASSET_TYPE_PARTICLE); }

    // The first emitter's position: what moves the camera for a shake.
    static Vec3 FirstEmitterPosition(ParticleSystem* pSystem)
    {
        std::vector<ParticleEmitter*> top = ParticleChildren(pSystem->mEmitterList);
        return top.empty() ? Vec3{0.0f, 0.0f, 0.0f} : ParticlePosition(top[0]);
    }
};

// The parallax's confetti colours, as the game gives them to the wind.
const ParticleColor kWindColors[] = {
    ParticleColorFromRgb(224, 194, 11, 100), ParticleColorFromRgb(40, 72, 188, 100),
    ParticleColorFromRgb(85, 201, 12, 10), ParticleColorFromRgb(210, 55, 118, 10)};

} // namespace

// Every effect loads without a message (its pictures are found) and draws something while it runs,
// except the camera shakes, which draw nothing at all.
TEST_F(EffectContent, EveryEffectLoadsAndShows)
{
    std::vector<const char*> all(std::begin(ONCE), std::end(ONCE));
    all.insert(all.end(), std::begin(HELD), std::end(HELD));
    for (const char* path : all)
    {
        SCOPED_TRACE(path);
        DebugOutputCapture capture;
        ParticleSystem* pSystem = Create(Effect(path));
        ASSERT_NE(pSystem, nullptr);
        bool shake = std::string(path).find("screen_shake") != std::string::npos;
        size_t most = 0;
        for (int step = 0; step < 40 && !pSystem->mDone; step++)
        {
            Step(pSystem);
            most = std::max(most, DrawQuads(pSystem).size());
        }
        EXPECT_EQ(capture.Text().find("Can't"), std::string::npos) << capture.Text();
        if (shake)
        {
            EXPECT_EQ(most, 0u);
        }
        else
        {
            EXPECT_GT(most, 0u);
        }
        ParticleDestroy(pSystem);
    }
}

// Fire-and-forget effects end by themselves within a few seconds; held ones still run and show
// after ten seconds.
TEST_F(EffectContent, OneShotsEndAndHeldEffectsLast)
{
    for (const char* path : ONCE)
    {
        SCOPED_TRACE(path);
        ParticleSystem* pSystem = Create(Effect(path));
        ASSERT_NE(pSystem, nullptr);
        int steps = 0;
        while (!pSystem->mDone && steps < ONCE_LIMIT)
        {
            Step(pSystem);
            steps++;
        }
        EXPECT_TRUE(pSystem->mDone) << "still running after " << steps << " steps";
        ParticleDestroy(pSystem);
    }
    for (const char* path : HELD)
    {
        SCOPED_TRACE(path);
        ParticleSystem* pSystem = Create(Effect(path));
        ASSERT_NE(pSystem, nullptr);
        Step(pSystem, HELD_SPAN);
        EXPECT_FALSE(pSystem->mDone);
        EXPECT_GT(DrawQuads(pSystem).size(), 0u);
        ParticleDestroy(pSystem);
    }
}

// A shake is a short wobble of its first emitter that dies down: it swings both ways by a few
// pixels and is back at rest when the effect ends.
TEST_F(EffectContent, ShakesWobbleAndSettle)
{
    for (const char* path : {"res/particle/screen_shake.particle", "res/particle/screen_shake_slash.particle"})
    {
        SCOPED_TRACE(path);
        ParticleSystem* pSystem = Create(Effect(path));
        float left = 0.0f, right = 0.0f;
        Vec3 last = {};
        while (!pSystem->mDone)
        {
            last = FirstEmitterPosition(pSystem);
            left = std::min(left, last.x);
            right = std::max(right, last.x);
            Step(pSystem);
        }
        EXPECT_GE(right, 4.0f);
        EXPECT_LE(left, -4.0f);
        EXPECT_LT(std::fabs(last.x) + std::fabs(last.y), 1.0f) << "it ends at rest";
        ParticleDestroy(pSystem);
    }
}

// The wind has exactly one top emitter (the parallax moves its children by hand), keeps it while
// it runs, and its confetti take the colours the game gives it; so do the confetti of a death.
TEST_F(EffectContent, WindKeepsOneEmitterAndTheGamesColours)
{
    Particle* pDef = ParticleGetDef(Effect("res/particle/confetti_wind.particle"));
    int top = 0;
    for (int i = 0; i < pDef->mEmitterCount; i++)
        top += AttribMapGetInt(&gParticleAttribTable, &pDef->emitter[i].mEmitterAttribs, PARTICLE_ATTRIB_INDENT) == 0;
    EXPECT_EQ(top, 1);

    for (const char* path : {"res/particle/confetti_wind.particle", "res/particle/confetti_death.particle"})
    {
        SCOPED_TRACE(path);
        ParticleSystem* pSystem = Create(Effect(path));
        ParticleSetColorArray(pSystem, kWindColors, 4);
        Step(pSystem, 30);
        EXPECT_EQ(pSystem->mEmitterList.GetCount(), 1);
        std::vector<ParticleQuad> quads = DrawQuads(pSystem);
        ASSERT_GT(quads.size(), 5u);
        for (const ParticleQuad& q : quads)
        {
            ColorRgbaI c = q.mQuad.colors[0].mColorNormal;
            // Faded pieces, and the shadows of grounded ones (black at a quarter alpha), are passed over.
            if (c.a < 70)
                continue;
            // The nearest of the four colours, compared as plain bytes; the default lightness track
            // (0.5) keeps each colour's own lightness.
            int best = 1 << 30;
            for (const ParticleColor& want : kWindColors)
            {
                ColorRgba rgb = ParticleColorFromHsl(want.mHue, want.mSaturation, want.mLightness * 0.5f);
                int d = std::abs(c.r - (int)std::lround(rgb.r * 255)) + std::abs(c.g - (int)std::lround(rgb.g * 255)) +
                        std::abs(c.b - (int)std::lround(rgb.b * 255));
                best = std::min(best, d);
            }
            EXPECT_LE(best, 60) << (int)c.r << " " << (int)c.g << " " << (int)c.b;
        }
        ParticleDestroy(pSystem);
    }
    ParticleSystem* pWind = Create(Effect("res/particle/confetti_wind.particle"));
    ParticleSetColorArray(pWind, kWindColors, 4);
    Step(pWind, 2000);
    EXPECT_EQ(pWind->mEmitterList.GetCount(), 1) << "still one emitter after twenty seconds";
    EXPECT_GT(ParticleChildren(ParticleChildren(pWind->mEmitterList)[0]->mChildren).size(), 5u);
    ParticleDestroy(pWind);
}

// The spear and the dropped shield draw only the picture the game puts on them.
TEST_F(EffectContent, StuckAndDroppedThingsTakeTheGamesPicture)
{
    XAsset* pOther = AssetPtrFromPath("res/spear_poisoned.texture", ASSET_TYPE_TEXTURE);
    for (const char* path : {"res/shield_drop.particle", "res/spear_into_shield.particle"})
    {
        SCOPED_TRACE(path);
        ParticleSystem* pSystem = Create(Effect(path));
        pSystem->mImageOverride = pOther;
        Step(pSystem, 5);
        std::vector<ParticleQuad> quads = DrawQuads(pSystem);
        ASSERT_FALSE(quads.empty());
        for (const ParticleQuad& q : quads)
            EXPECT_EQ(q.mpTexture, pOther);
        ParticleDestroy(pSystem);
    }
}
