// Particle tests: the renderer over the recording back end in a scratch asset tree in compiling
// mode, a game's particle pool, and gRandom from a fixed seed. Effects are written as text files
// under res/fx/ and load through the catalog; what systems draw is read back as quads.
#pragma once

#include "RenderFixture.h"

#include "app/GameState.h"
#include "data/ParticleSchema.h"
#include "render/Particle.h"

#include <map>
#include <string>
#include <vector>

// One quad as the batcher received it, with its texture and whether it was drawn additively.
struct ParticleQuad
{
    DrawnQuad mQuad;
    XAsset* mpTexture;
    bool mAdditive;
};

class ParticleFixture : public RenderFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // res/fx/<name>.particle holding one emitter element per body, in order ("<name>1.particle"
    // and so on when the name was used before).
    XAsset* NewParticle(const char* name, const std::vector<std::string>& emitters);
    ParticleSystem* Create(XAsset* pParticle, Vec2 position = Vec2{0.0f, 0.0f});
    void Step(ParticleSystem* pSystem, int steps = 1);
    // res/fx/<name>.png of the test picture at that size, and its texture.
    XAsset* NewImage(const char* name, int width, int height);
    // The quads of one sprite span in which the system draws under the parent.
    std::vector<ParticleQuad> DrawQuads(ParticleSystem* pSystem, const Mat4& parent = MAT4_IDENTITY);

    GameData mGameData = {};

private:
    std::map<std::string, int> mNameUses;
};

// Text of one attribute: a track of keys {min, max, t} (Linear), with extra track items
// ("<wobbleFactor>1</wobbleFactor>"), or one constant key, or a plain value.
std::string ParticleTrack(const char* attribute, const std::vector<ParamRange>& keys, const std::string& extra = "");
std::string ParticleTrack(const char* attribute, float value);
std::string ParticleValue(const char* attribute, const std::string& value);

// The instances directly below one, in list order (newest first), and those of one definition.
std::vector<ParticleEmitter*> ParticleChildren(const XList<ParticleEmitter>& list);
std::vector<ParticleEmitter*> ParticleChildrenOf(const XList<ParticleEmitter>& list, int emitterIndex);
Vec3 ParticlePosition(const ParticleEmitter* pEmitter);
