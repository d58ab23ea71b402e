// One representative effect (a looping launcher holding its particles at a fixed count; each
// particle falls under gravity, spins, and fades, shrinks and cools along three- and two-key
// tracks, drawn additively) at 10,000 particles (one system at its live limit) and 100,000 (ten
// systems):
//   Particles10k/ParticleUpdate_vs_SoaUpdate: one simulation step of our systems, against a plain
//     structure-of-arrays loop doing the same motion with each particle's random inputs and the
//     tracks' keys taken once beforehand.
//   Particles10kDraw/ParticleUpdateDraw_vs_SoaUpdateDraw: the step and the drawing into the sprite
//     batch over a back end that draws nothing, against the loop also evaluating the colour and
//     size tracks and writing each quad's four vertices into an array.
// The same at 100k. Before timing, both sides take the same particles one step and must land
// within a thousandth of a pixel of each other and draw the same number of quads. Items are
// particles, so the report's rate is particles per second.
#include "RenderBenchShell.h"

#include "BenchFamily.h"

#include "app/GameState.h"
#include "math/Random.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/GraphicsInterface.h"
#include "render/Particle.h"
#include "render/ParticleDef.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

constexpr int PARTICLES_PER_SYSTEM = 10000;
constexpr int MAX_KEYS = 4;

// Keys as min, max and t; curves as XCurveEvalNormal codes.
const char kEffect[] =
    "<Particle>"
    "<emitter><Loops>1</Loops>"
    "<SpawnMin><p><min>10000</min><max>10000</max><t>0</t></p></SpawnMin>"
    "<LaunchSpeed><p><min>50</min><max>250</max><t>0</t></p></LaunchSpeed>"
    "<LaunchRadius><p><min>0</min><max>20</max><t>0</t></p></LaunchRadius></emitter>"
    "<emitter><Indent>1</Indent><Image>spark</Image><Loops>1</Loops><Additive>1</Additive>"
    "<ParticleDuration><p><min>80</min><max>120</max><t>0</t></p></ParticleDuration>"
    "<AccelerationY><p><min>1.5</min><max>1.5</max><t>0</t></p></AccelerationY>"
    "<SpinSpeed><p><min>-180</min><max>180</max><t>0</t></p></SpinSpeed>"
    "<Alpha><p><min>0</min><max>0</max><t>0</t></p><p><min>0.8</min><max>1</max><t>0.2</t><curve>EaseOut</curve></p>"
    "<p><min>0</min><max>0</max><t>1</t><curve>EaseIn</curve></p></Alpha>"
    "<Scale><p><min>0.8</min><max>1.2</max><t>0</t></p><p><min>0.2</min><max>0.4</max><t>1</t></p></Scale>"
    "<Green><p><min>1</min><max>1</max><t>0</t></p><p><min>0.3</min><max>0.3</max><t>1</t></p></Green>"
    "<Blue><p><min>0.6</min><max>0.6</max><t>0</t></p><p><min>0.1</min><max>0.1</max><t>1</t></p></Blue>"
    "</emitter></Particle>\n";

// Counts the quads it is handed; keeps its buffers in memory.
class CountingNullGraphics : public GraphicsInterface
{
public:
    GraphicsHandle CreateVertexBuffer(const void*, int size, int, bool) override { return NewBuffer(size); }
    GraphicsHandle CreateIndexBuffer(const void*, int size, bool) override { return NewBuffer(size); }
    bool IsVertexBufferValid(GraphicsHandle buffer) override { return buffer - 1 < mBuffers.size(); }
    bool IsIndexBufferValid(GraphicsHandle buffer) override { return buffer - 1 < mBuffers.size(); }
    void* LockVertexBuffer(GraphicsHandle buffer) override { return mBuffers[buffer - 1].data(); }
    void* LockIndexBuffer(GraphicsHandle buffer) override { return mBuffers[buffer - 1].data(); }
    void UnlockVertexBuffer(GraphicsHandle, int) override {}
    void UnlockIndexBuffer(GraphicsHandle) override {}
    GraphicsHandle CreateShaderBuffer(XAsset*, int) override { return 1; }
    bool GraphicsMaterialSetup(const MaterialSetupParams*) override { return true; }
    void DrawPrimitive(int, GraphicsHandle, GraphicsHandle, int, int primitiveCount, int) override
    {
        mQuads += primitiveCount / 2;
    }

    int mQuads = 0;

private:
    GraphicsHandle NewBuffer(int size)
    {
        mBuffers.emplace_back((size_t)size, 0);
        return (GraphicsHandle)mBuffers.size();
    }
    std::vector<std::vector<uint8_t>> mBuffers;
};

CountingNullGraphics gNullGraphics;

XAsset* gpEffect = nullptr;   // while the family runs

// The data system and the asset sources in a scratch tree holding the engine's sys/ content, the
// renderer over the null back end, and a game's particle pool.
bool StartEffect()
{
    static GameData sGameData;
    std::filesystem::path source = GORB_SOURCE_DIR;
    RenderBenchDataStart();
    gGraphicsInterface = &gNullGraphics;
    RendererInitForApp();
    std::filesystem::create_directories("res/bench");
    std::filesystem::copy_file(source / "res/particle/firefly.png", "res/bench/spark.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream("res/bench/effect.particle") << kEffect;
    sGameData = GameData{};
    gpGameData = &sGameData;
    ParticleInitForGame();
    gpEffect = ParticleAssetFromName("res/bench/effect");
    return true;
}

void StopEffect()
{
    gpEffect = nullptr;
    ParticleDisposeForGame();
    gpGameData = nullptr;
    RendererDisposeForApp();
    // Assets made on the null back end release their buffers through it.
    RenderBenchDataStop();
    gGraphicsInterface = nullptr;
}

const BenchFamily kEffectFamily = {StartEffect, StopEffect};

// Systems at their count, a few steps in.
std::vector<ParticleSystem*> OurSystems(int count)
{
    BenchFamilyEnter(kEffectFamily);
    XAsset* pEffect = gpEffect;
    RandomSeed(&gRandom, 11);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < count; i++)
    {
        systems.push_back(ParticleCreateAtVec2(pEffect, Vec2{100.0f + 80.0f * (float)i, 300.0f}));
        for (int step = 0; step < 10; step++)
            ParticleUpdate(systems.back());
    }
    return systems;
}

void DestroySystems(const std::vector<ParticleSystem*>& systems)
{
    for (ParticleSystem* pSystem : systems)
        ParticleDestroy(pSystem);
}

void DrawOurs(const std::vector<ParticleSystem*>& systems)
{
    SpriteDrawBegin();
    for (ParticleSystem* pSystem : systems)
        ParticleDraw(pSystem);
    SpriteDrawEnd();
}

// ---- The baseline ----

struct SoaTrack
{
    int mCount = 0;
    float mMin[MAX_KEYS], mMax[MAX_KEYS], mT[MAX_KEYS];
    int mCurve[MAX_KEYS];
};

// Uniform distribution: the random input picks the same place in every key's range.
inline float SoaEval(const SoaTrack& track, float time, float x)
{
    int i = 0;
    while (i < track.mCount && track.mT[i] < time)
        i++;
    if (i == 0 || i == track.mCount)
    {
        int k = i == 0 ? 0 : track.mCount - 1;
        return Lerp(track.mMin[k], track.mMax[k], x);
    }
    float from = Lerp(track.mMin[i - 1], track.mMax[i - 1], x);
    float to = Lerp(track.mMin[i], track.mMax[i], x);
    return XCurveEvalNormal((time - track.mT[i - 1]) / (track.mT[i] - track.mT[i - 1]), from, to, track.mCurve[i]);
}

struct SoaVertex
{
    float x, y, u, v;
    uint32_t normal, added;
};

// Tracks the effect reads per particle, in one order for keys and random inputs.
enum SoaTag
{
    SOA_SPIN,
    SOA_ALPHA,
    SOA_SCALE,
    SOA_GREEN,
    SOA_BLUE,
    SOA_TAGS
};
const int kSoaTags[SOA_TAGS] = {PARTICLE_ATTRIB_SPIN_SPEED, PARTICLE_ATTRIB_ALPHA, PARTICLE_ATTRIB_SCALE,
                                PARTICLE_ATTRIB_GREEN, PARTICLE_ATTRIB_BLUE};

struct SoaParticles
{
    std::vector<float> mX, mY, mVelocityX, mVelocityY, mSpin, mTime, mStep;
    std::vector<float> mRandom[SOA_TAGS];
    std::vector<Vec2> mOrigin;                     // each particle's system placement
    SoaTrack mTracks[SOA_TAGS];
    float mGravity = 0.0f;
    Vec2 mHalfSize = {0.0f, 0.0f};
    std::vector<SoaVertex> mVertices;
};

SoaTrack SoaTrackFrom(const DefScalarTrack* pTrack)
{
    SoaTrack track;
    track.mCount = MinInt(pTrack->pCount, MAX_KEYS);
    for (int i = 0; i < track.mCount; i++)
    {
        track.mMin[i] = pTrack->p[i].min;
        track.mMax[i] = pTrack->p[i].max;
        track.mT[i] = pTrack->p[i].t;
        track.mCurve[i] = pTrack->p[i].curve;
    }
    return track;
}

// The same particles as ours, each random input and key read once.
SoaParticles SoaFrom(const std::vector<ParticleSystem*>& systems)
{
    SoaParticles soa;
    for (ParticleSystem* pSystem : systems)
    {
        const ParticleEmitter& launcher = pSystem->mEmitterList.GetHead();
        for (const XList<ParticleEmitter>::Node* pNode = launcher.mChildren.mpHead; pNode; pNode = pNode->mpNext)
        {
            const ParticleEmitter* p = &pNode->mValue;
            soa.mX.push_back(p->mMatrix.m14);
            soa.mY.push_back(p->mMatrix.m24);
            soa.mVelocityX.push_back(p->mVelocity.x);
            soa.mVelocityY.push_back(p->mVelocity.y);
            soa.mSpin.push_back(p->mSpin);
            soa.mTime.push_back(p->mTime);
            soa.mStep.push_back(p->mStep);
            soa.mOrigin.push_back(ParticleGetPosition(pSystem));
            for (int tag = 0; tag < SOA_TAGS; tag++)
                soa.mRandom[tag].push_back(EmitterRandomForTag(p, kSoaTags[tag], 0.0f, 0.0f));
            if (soa.mTracks[0].mCount == 0)
            {
                for (int tag = 0; tag < SOA_TAGS; tag++)
                    soa.mTracks[tag] = SoaTrackFrom(EmitterGetTrack(p, kSoaTags[tag]));
                soa.mGravity = EmitterEvalTrack(p, PARTICLE_ATTRIB_ACCELERATION_Y);
                soa.mHalfSize = TextureGetSize(EmitterGetImage(p)) * 0.5f;
            }
        }
    }
    soa.mVertices.resize(soa.mX.size() * 4);
    return soa;
}

void SoaUpdate(SoaParticles* pSoa)
{
    const float degToRadStep = DegToRad(1.0f) * 0.01f;
    size_t count = pSoa->mX.size();
    for (size_t i = 0; i < count; i++)
    {
        float time = pSoa->mTime[i] + pSoa->mStep[i];
        pSoa->mTime[i] = time >= 1.0f ? time - 1.0f : time;
        pSoa->mVelocityY[i] += pSoa->mGravity * 0.01f;
        pSoa->mSpin[i] += SoaEval(pSoa->mTracks[SOA_SPIN], pSoa->mTime[i], pSoa->mRandom[SOA_SPIN][i]) * degToRadStep;
        pSoa->mX[i] += pSoa->mVelocityX[i];
        pSoa->mY[i] += pSoa->mVelocityY[i];
    }
}

void SoaDraw(SoaParticles* pSoa)
{
    size_t count = pSoa->mX.size();
    for (size_t i = 0; i < count; i++)
    {
        float time = pSoa->mTime[i];
        uint32_t alpha = ColorByteFromFloat(SoaEval(pSoa->mTracks[SOA_ALPHA], time, pSoa->mRandom[SOA_ALPHA][i]));
        uint32_t green = ColorByteFromFloat(SoaEval(pSoa->mTracks[SOA_GREEN], time, pSoa->mRandom[SOA_GREEN][i]));
        uint32_t blue = ColorByteFromFloat(SoaEval(pSoa->mTracks[SOA_BLUE], time, pSoa->mRandom[SOA_BLUE][i]));
        float scale = SoaEval(pSoa->mTracks[SOA_SCALE], time, pSoa->mRandom[SOA_SCALE][i]);
        float c = std::cos(pSoa->mSpin[i]) * scale, s = std::sin(pSoa->mSpin[i]) * scale;
        Vec2 centre = pSoa->mOrigin[i] + Vec2{pSoa->mX[i], pSoa->mY[i]};
        uint32_t normal = alpha << 24, added = 0xFF000000u | 255u << 16 | green << 8 | blue;
        static const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};
        SoaVertex* pOut = &pSoa->mVertices[i * 4];
        for (int k = 0; k < 4; k++)
        {
            float x = corners[k][0] * pSoa->mHalfSize.x, y = corners[k][1] * pSoa->mHalfSize.y;
            pOut[k] = SoaVertex{centre.x + c * x - s * y, centre.y + s * x + c * y, corners[k][2], corners[k][3],
                                normal, added};
        }
    }
}

// ---- Checked equal, then timed ----

// Both take the same particles one step (and draw them): the same places and quad counts.
bool SameWork(const std::vector<ParticleSystem*>& systems, SoaParticles* pSoa)
{
    for (ParticleSystem* pSystem : systems)
        ParticleUpdate(pSystem);
    gNullGraphics.mQuads = 0;
    DrawOurs(systems);
    SoaUpdate(pSoa);
    size_t i = 0;
    for (ParticleSystem* pSystem : systems)
    {
        const ParticleEmitter& launcher = pSystem->mEmitterList.GetHead();
        for (const XList<ParticleEmitter>::Node* pNode = launcher.mChildren.mpHead; pNode; pNode = pNode->mpNext, i++)
        {
            if (i >= pSoa->mX.size() || std::fabs(pNode->mValue.mMatrix.m14 - pSoa->mX[i]) > 1e-3f ||
                std::fabs(pNode->mValue.mMatrix.m24 - pSoa->mY[i]) > 1e-3f)
                return false;
        }
    }
    return i == pSoa->mX.size() && (size_t)gNullGraphics.mQuads == i;
}

template <int SYSTEMS, bool DRAW>
void Ours(benchmark::State& state)
{
    std::vector<ParticleSystem*> systems = OurSystems(SYSTEMS);
    SoaParticles soa = SoaFrom(systems);
    if (!SameWork(systems, &soa))
        state.SkipWithError("the two sides differ");
    for (auto _ : state)
    {
        for (ParticleSystem* pSystem : systems)
            ParticleUpdate(pSystem);
        if (DRAW)
            DrawOurs(systems);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)soa.mX.size());
    DestroySystems(systems);
}

template <int SYSTEMS, bool DRAW>
void Soa(benchmark::State& state)
{
    std::vector<ParticleSystem*> systems = OurSystems(SYSTEMS);
    SoaParticles soa = SoaFrom(systems);
    if (!SameWork(systems, &soa))
        state.SkipWithError("the two sides differ");
    DestroySystems(systems);
    for (auto _ : state)
    {
        SoaUpdate(&soa);
        if (DRAW)
            SoaDraw(&soa);
        benchmark::DoNotOptimize(soa.mVertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)soa.mX.size());
}

BENCHMARK_TEMPLATE(Ours, 1, false)->Name("Particles10k/ParticleUpdate_vs_SoaUpdate");
BENCHMARK_TEMPLATE(Soa, 1, false)->Name("Particles10k/SoaUpdate");
BENCHMARK_TEMPLATE(Ours, 1, true)->Name("Particles10kDraw/ParticleUpdateDraw_vs_SoaUpdateDraw");
BENCHMARK_TEMPLATE(Soa, 1, true)->Name("Particles10kDraw/SoaUpdateDraw");
BENCHMARK_TEMPLATE(Ours, 10, false)->Name("Particles100k/ParticleUpdate_vs_SoaUpdate");
BENCHMARK_TEMPLATE(Soa, 10, false)->Name("Particles100k/SoaUpdate");
BENCHMARK_TEMPLATE(Ours, 10, true)->Name("Particles100kDraw/ParticleUpdateDraw_vs_SoaUpdateDraw");
BENCHMARK_TEMPLATE(Soa, 10, true)->Name("Particles100kDraw/SoaUpdateDraw");

} // namespace
