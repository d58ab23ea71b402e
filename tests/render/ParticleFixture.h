// Particle tests: a scratch asset tree in compiling mode, a game's particle pool, and gRandom
// from a fixed seed. Effects are written as text files under res/fx/ and load through the catalog.
#pragma once

#include "support/AssetFixture.h"

#include "app/GameState.h"
#include "data/ParticleSchema.h"
#include "render/Particle.h"

#include <map>
#include <string>
#include <vector>

class ParticleFixture : public AssetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // res/fx/<name>.particle holding one emitter element per body, in order ("<name>1.particle"
    // and so on when the name was used before).
    XAsset* NewParticle(const char* name, const std::vector<std::string>& emitters);
    ParticleSystem* Create(XAsset* pParticle, Vec2 position = Vec2{0.0f, 0.0f});
    void Step(ParticleSystem* pSystem, int steps = 1);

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
