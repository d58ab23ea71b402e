/*
 * Checks how particle attributes get from a definition into the values an emitter reads.
 * NewParticle supplies a small effect, Create starts a system from it, and a Step launches the
 * children; the Emitter functions are then asked for defaults, for values combined with the
 * launcher's, and for random picks made from seed and tag. Some tests set mSeed, mTime or gRandom
 * by hand just before the reads that depend on them. The last test parses effect files with
 * regular expressions and compares the result with the loaded attribute maps.
 */
#include "ParticleFixture.h"

#include "render/ParameterTrack.h"
#include "render/ParticleDef.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Random.h"
#include "math/Rand.h"
#include "math/XCurve.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
// libstdc++ 12's regex trips GCC's maybe-uninitialized check inside its own automaton under the
// sanitizers (a false positive in the library's code, not in ours).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <sstream>

namespace
{

// A file of the repository: TEST_DATA_DIR is <root>/tests/render/data.
std::string RepositoryPath(const std::string& relativePath)
{
    // Each parent_path drops one part, data, render and tests in turn, leaving the root. A slash
    // at the end of TEST_DATA_DIR would use up one of the three calls.
    return (std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path() / relativePath).string();
}

// Binary mode keeps line endings as stored. A file that can't be opened gives an empty string
// instead of an error, so callers have to check for it.
std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ParticleDefTest : public ParticleFixture
{
protected:
    // A launcher (definition 0) with one particle of each later definition, all living long.
    ParticleSystem* Family(const std::string& launcher, const std::vector<std::string>& children)
    {
        // SpawnMin 1 makes the single Step launch one particle of each child definition. A
        // duration of 1000 moves the life time by only 0.001 a step, so tracks are read close to
        // time 0.
        std::vector<std::string> emitters = {launcher + ParticleTrack("SpawnMin", 1.0f) +
                                             ParticleTrack("ParticleDuration", 1000.0f)};
        for (const std::string& child : children)
            emitters.push_back(ParticleValue("Indent", "1") + ParticleTrack("ParticleDuration", 1000.0f) + child);
        ParticleSystem* pSystem = Create(NewParticle("family", emitters));
        Step(pSystem);
        return pSystem;
    }

    ParticleEmitter* Launcher(ParticleSystem* pSystem) { return &pSystem->mEmitterList.GetHead(); }

    // Needs a system that has been stepped, as children exist only after a launch. The index is
    // that of the definition, so Family's first child is 1. A wrong count is recorded as a
    // failure, and null comes back only when there is no such child.
    ParticleEmitter* Child(ParticleSystem* pSystem, int emitterIndex)
    {
        std::vector<ParticleEmitter*> children = ParticleChildrenOf(Launcher(pSystem)->mChildren, emitterIndex);
        EXPECT_EQ(children.size(), 1u) << "definition " << emitterIndex;
        return children.empty() ? nullptr : children[0];
    }
};

TEST_F(ParticleDefTest, AbsentAttributesReadTheirDefaults)
{
    ParticleSystem* pSystem = Create(NewParticle("bare", {""}));
    const ParticleEmitter* pEmitter = Launcher(pSystem);
    struct Case
    {
        int mTag;
        float mValue;
    } cases[] = {
        {PARTICLE_ATTRIB_PARTICLE_DURATION, 100.0f}, {PARTICLE_ATTRIB_LIGHTNESS, 0.5f}, {PARTICLE_ATTRIB_RED, 1.0f},
        {PARTICLE_ATTRIB_GREEN, 1.0f},  {PARTICLE_ATTRIB_BLUE, 1.0f},        {PARTICLE_ATTRIB_ALPHA, 1.0f},
        {PARTICLE_ATTRIB_SCALE, 1.0f},  {PARTICLE_ATTRIB_SPACE_SCALE_Z, 1.0f}, {PARTICLE_ATTRIB_IMAGE_ROWS, 1.0f},
        {PARTICLE_ATTRIB_SPAWN_RATE, 0.0f}, {PARTICLE_ATTRIB_WOBBLE_X, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EmitterEvalTrack(pEmitter, c.mTag), c.mValue) << c.mTag;
        float value;
        // EmitterEvalTrack fills in the default while the IfSet form reports false, which is how a
        // caller tells an absent attribute from one written with the default value.
        EXPECT_FALSE(EmitterEvalTrackIfSet(pEmitter, c.mTag, &value)) << c.mTag;
    }
    EXPECT_TRUE(EmitterGetBool(pEmitter, PARTICLE_ATTRIB_ON_GROUND_STOP_SPIN));
    EXPECT_FALSE(EmitterGetBool(pEmitter, PARTICLE_ATTRIB_LOOPS));
    EXPECT_EQ(EmitterGetInt(pEmitter, PARTICLE_ATTRIB_INDENT), 0);
    EXPECT_EQ(EmitterGetImage(pEmitter), nullptr);
    EXPECT_FLOAT_EQ(pEmitter->mStep, 0.01f);
}

TEST_F(ParticleDefTest, ProductsMultiplyDownTheLaunchersWhileTracksInherit)
{
    ParticleSystem* pSystem = Family(ParticleTrack("Red", 0.5f) + ParticleTrack("SpinSpeed", 10.0f),
                                     {"",
                                      ParticleTrack("Red", 0.5f) + ParticleTrack("SpinSpeed", 5.0f),
                                      ParticleTrack("Red", {ParamRange{0.5f, 0.5f, 0.0f, 1}}, "<inherit>0</inherit>") +
                                          ParticleTrack("SpinSpeed", {ParamRange{5, 5, 0, 1}}, "<inherit>0</inherit>")});
    // The launcher has Red 0.5 and SpinSpeed 10. Child 1 sets neither and takes both; child 2 gets
    // 0.5 × 0.5 = 0.25 and 10 + 5 = 15; child 3 turns inheriting off and keeps its own 0.5 and 5.
    struct Case
    {
        int mEmitterIndex;
        float mRed;
        float mSpinSum;
    } cases[] = {{1, 0.5f, 10.0f}, {2, 0.25f, 15.0f}, {3, 0.5f, 5.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mEmitterIndex);
        const ParticleEmitter* pChild = Child(pSystem, c.mEmitterIndex);
        float value = 0.0f;
        ASSERT_TRUE(EmitterEvalProduct(pChild, PARTICLE_ATTRIB_RED, &value));
        EXPECT_FLOAT_EQ(value, c.mRed);
        ASSERT_TRUE(EmitterEvalSum(pChild, PARTICLE_ATTRIB_SPIN_SPEED, &value));
        EXPECT_FLOAT_EQ(value, c.mSpinSum);
        EXPECT_FLOAT_EQ(EmitterEvalInheritedSum(pChild, PARTICLE_ATTRIB_SPIN_SPEED), c.mSpinSum);
        // False means that neither the particle nor its launcher sets the attribute; the OrTrack
        // form falls back to the attribute's default instead, 0.5 for lightness.
        EXPECT_FALSE(EmitterEvalProduct(pChild, PARTICLE_ATTRIB_GREEN, &value)) << "nobody sets it";
        EXPECT_FALSE(EmitterEvalSum(pChild, PARTICLE_ATTRIB_SPIN_POSITION, &value));
        EXPECT_EQ(EmitterEvalProductOrTrack(pChild, PARTICLE_ATTRIB_LIGHTNESS), 0.5f);
    }
    // The launcher's own Red track does not help here, as there is nothing above it to inherit
    // from. Child 1 inherits although it has no Red track, so inheriting is the rule until a track
    // says otherwise.
    EXPECT_FALSE(EmitterTrackInherits(Launcher(pSystem), PARTICLE_ATTRIB_RED)) << "no launcher";
    EXPECT_TRUE(EmitterTrackInherits(Child(pSystem, 1), PARTICLE_ATTRIB_RED));
    EXPECT_FALSE(EmitterTrackInherits(Child(pSystem, 3), PARTICLE_ATTRIB_RED));
}

// Launch values come from the launcher's track at its life time, with a draw from gRandom only
// when the launcher sets the attribute.
TEST_F(ParticleDefTest, ParentTracksDrawFromTheGameGeneratorOnlyWhenSet)
{
    ParticleSystem* pSystem = Family(ParticleTrack("LaunchSpeed", {ParamRange{10.0f, 20.0f, 0.0f, 1}}), {""});
    ParticleEmitter* pChild = Child(pSystem, 1);
    float value = 0.0f;
    // Comparing the whole generator state byte by byte shows that neither refused read drew a
    // number; a stray draw would shift the random values that come after it.
    Random before = gRandom;
    EXPECT_FALSE(EmitterEvalParentTrackIfSet(pChild, PARTICLE_ATTRIB_LAUNCH_RADIUS, &value));
    EXPECT_FALSE(EmitterEvalParentTrackIfSet(Launcher(pSystem), PARTICLE_ATTRIB_LAUNCH_SPEED, &value));
    EXPECT_EQ(memcmp(&before, &gRandom, sizeof(Random)), 0) << "nothing drawn";
    float expected = 10.0f + 10.0f * RandFloat01();
    // Putting the saved state back lets the evaluation draw the same number that the expected
    // value was made from.
    gRandom = before;
    ASSERT_TRUE(EmitterEvalParentTrackIfSet(pChild, PARTICLE_ATTRIB_LAUNCH_SPEED, &value));
    EXPECT_FLOAT_EQ(value, expected);
}

// With wobbleFactor 0 a range key gives one number for a particle's whole life, a different one
// for another particle; with 1 the number changes with the life time.
TEST_F(ParticleDefTest, WobbleFactorZeroIsConstantPerParticle)
{
    ParticleSystem* pSystem = Create(NewParticle(
        "wobble", {ParticleTrack("Scale", {ParamRange{0.0f, 100.0f, 0.0f, 1}}) +
                   ParticleTrack("Alpha", {ParamRange{0.0f, 1.0f, 0.0f, 1}}, "<wobbleFactor>1</wobbleFactor>")}));
    ParticleEmitter* pEmitter = Launcher(pSystem);
    std::set<float> perSeed;
    for (int32_t seed : {1, 2, 3, 1000, 77777, 123456789, 0x7FFFFFFE})
    {
        // Seed and time are written directly instead of stepping the system. With a single key the
        // time can't change the range, so differences over the life come from the random input
        // alone.
        pEmitter->mSeed = seed;
        std::set<float> overLife;
        std::set<float> wobbling;
        for (float time : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f})
        {
            pEmitter->mTime = time;
            overLife.insert(EmitterEvalTrack(pEmitter, PARTICLE_ATTRIB_SCALE));
            wobbling.insert(EmitterEvalTrack(pEmitter, PARTICLE_ATTRIB_ALPHA));
        }
        EXPECT_EQ(overLife.size(), 1u) << seed;
        EXPECT_EQ(wobbling.size(), 5u) << seed;
        perSeed.insert(*overLife.begin());
    }
    EXPECT_EQ(perSeed.size(), 7u);
}

// The keys tag × (seed + tag) wrap in 32 bits (the sanitizer stops on an int overflow); the
// values were computed apart from the engine.
TEST_F(ParticleDefTest, RandomKeysWrapInUnsignedArithmetic)
{
    // For seed 0 and tag 1 the key is 1 × (0 + 1) = 1. Its hash 0x12D60BF6 keeps 0x560BF6 in the
    // low 23 bits, and 5639158 / 8388608 is the 0.67224 expected. Seed 0x7FFFFFFE with tag 68
    // passes the int limit at the addition, and the product wraps to key 4488.
    struct Case
    {
        int32_t mSeed;
        int mTag;
        float mValue;
    } cases[] = {
        {0x7FFFFFFE, 68, 0.086203575f}, {2000000000, 41, 0.143735051f}, {0, 1, 0.672240019f}, {12345, 59, 0.736159563f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParticleRandomForTag(c.mSeed, c.mTag, 0.0f, 0.7f), c.mValue) << c.mSeed;
        // The third argument is the wobble factor and the fourth the time, so with factor 0 both
        // times give the same number.
        EXPECT_EQ(ParticleRandomForTag(c.mSeed, c.mTag, 0.0f, 0.0f), c.mValue);
    }
    uint32_t key = 68u * (0x7FFFFFFEu + 68u);
    EXPECT_EQ(ParticleRandomWobbled(key, 0.5f, 0.7f),
              Lerp(ParticleRandomAt(key, 0.0f), ParticleRandomAt(key, 0.7f), 0.5f));
}

TEST_F(ParticleDefTest, TheFailureParticleIsOneSpinningPlaceholder)
{
    Particle* pParticle = ParticleGetDef(AssetCatalogGetFailureAsset(ASSET_TYPE_PARTICLE));
    ASSERT_EQ(pParticle->mEmitterCount, 1);
    const AttribMap* pMap = &pParticle->emitter[0].mEmitterAttribs;
    XAsset* pImage = AttribMapGetAssetPtr(&gParticleAttribTable, pMap, PARTICLE_ATTRIB_IMAGE);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(AssetGetPath(pImage), XString("sys/dummy_particle_image.texture"));
    struct Case
    {
        int mTag;
        float mValue;
    } cases[] = {{PARTICLE_ATTRIB_SPAWN_MIN, 5.0f}, {PARTICLE_ATTRIB_SPIN_SPEED, 100.0f}};
    for (const Case& c : cases)
    {
        const DefScalarTrack* pTrack =
            (const DefScalarTrack*)AttribMapGetDef(&gParticleAttribTable, pMap, gpDefScalarTrackDefMap, c.mTag);
        ASSERT_EQ(pTrack->pCount, 1);
        EXPECT_EQ(pTrack->p[0].min, c.mValue);
        EXPECT_EQ(pTrack->p[0].max, c.mValue);
        EXPECT_EQ(pTrack->p[0].t, 0.0f);
    }
    EXPECT_EQ(pMap->tagValueCount, 3);

    DebugOutputCapture capture;
    // A path without a file is logged and still answers with a definition that has one emitter, so
    // the caller does not get null.
    Particle* pMissing = ParticleGetDef(AssetPtrFromPath("res/fx/missing.particle", ASSET_TYPE_PARTICLE));
    EXPECT_NE(capture.Text().find("Can't load asset: 'res/fx/missing.particle'"), std::string::npos);
    ASSERT_EQ(pMissing->mEmitterCount, 1);
}

// Numbers a file may hold for a curve or a distribution, named or not, are refused each with its
// line and read as the defaults, Linear and Uniform; names stay.
TEST_F(ParticleDefTest, NumbersForCurvesAndDistributionsReadAsLinearAndUniform)
{
    XAsset* pAsset = NewParticle(
        "codes", {ParticleTrack("Scale", {ParamRange{0, 0, 0, 1}, ParamRange{10, 10, 1, 8}}, "<distribution>2</distribution>") +
                  ParticleTrack("Alpha", {ParamRange{1, 1, 0, 99}}) + ParticleTrack("Red", {ParamRange{0, 1, 0, 3}})});
    // The capture has to be in place before Create, because the messages appear while the
    // definition is loaded.
    DebugOutputCapture capture;
    ParticleSystem* pSystem = Create(pAsset);
    for (const char* refused : {"'curve': 8\n", "'distribution': 2\n", "'curve': 99\n"})
        EXPECT_NE(capture.Text().find(std::string("res/fx/codes.particle(2): DefParse: failed to read ") + refused),
                  std::string::npos)
            << capture.Text();
    ParticleEmitter* pEmitter = Launcher(pSystem);
    const DefScalarTrack* pScale = EmitterGetTrack(pEmitter, PARTICLE_ATTRIB_SCALE);
    EXPECT_EQ(pScale->distribution, TRACK_DISTRIBUTION_UNIFORM);
    EXPECT_EQ(pScale->p[1].curve, XCURVE_LINEAR);
    EXPECT_EQ(EmitterGetTrack(pEmitter, PARTICLE_ATTRIB_RED)->p[0].curve, XCURVE_EASE_OUT) << "valid codes stay";
    pEmitter->mTime = 0.5f;
    EXPECT_FLOAT_EQ(EmitterEvalTrack(pEmitter, PARTICLE_ATTRIB_SCALE), 5.0f);
}

// A stored track without keys has no value of its own: it reads the attribute's default.
TEST_F(ParticleDefTest, ATrackWithoutKeysReadsTheDefault)
{
    ParticleSystem* pSystem = Create(NewParticle(
        "empty", {ParticleTrack("Scale", {}, "<wobbleFactor>1</wobbleFactor>") + ParticleTrack("ParticleDuration", {}, "<inherit>1</inherit>")}));
    const ParticleEmitter* pEmitter = Launcher(pSystem);
    float value = 0.0f;
    // Set means that the track is stored, with keys or without. EvalScalarTrack asserts on an
    // empty track, so the emitter functions have to catch that case first and answer the default.
    ASSERT_TRUE(EmitterEvalTrackIfSet(pEmitter, PARTICLE_ATTRIB_SCALE, &value)) << "still set";
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(EmitterEvalTrack(pEmitter, PARTICLE_ATTRIB_PARTICLE_DURATION), 100.0f);
    EXPECT_FLOAT_EQ(pEmitter->mStep, 0.01f);
}

// What a shipped file says, read apart from the definition system: per emitter, each attribute
// element in order with its text, or the keys of a track.
struct WrittenAttribute
{
    std::string mName;
    std::string mText;                       // a plain value
    std::vector<ParamRange> mKeys;           // a track's (min, max, t)
    std::string mTrackItems;                 // a track's other items, as written
};

std::string ElementText(const std::string& text, const std::string& name)
{
    // The first element of that name whose text holds no further element.
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    // After each opening tag the next '<' must begin the matching closing tag, otherwise the
    // search goes on one character later. Missing and empty elements both give an empty string,
    // which the checks of a track's items read as the default.
    for (size_t start = text.find(open); start != std::string::npos; start = text.find(open, start + 1))
    {
        size_t first = start + open.size();
        size_t end = text.find('<', first);
        if (end != std::string::npos && text.compare(end, close.size(), close) == 0)
            return text.substr(first, end - first);
    }
    return "";
}

std::vector<std::vector<WrittenAttribute>> ReadWrittenEffect(const std::string& text)
{
    std::vector<std::vector<WrittenAttribute>> emitters;
    // [\s\S] is used because a dot does not match line breaks, and the lazy *? ends at the first
    // closing tag. In the attribute pattern \1 demands the same name, so a track's inner elements
    // stay inside its text.
    std::regex emitterPattern("<emitter>([\\s\\S]*?)</emitter>");
    std::regex attributePattern("<(\\w+)>([\\s\\S]*?)</\\1>");
    std::regex keyPattern("<p>([\\s\\S]*?)</p>");
    for (std::sregex_iterator e(text.begin(), text.end(), emitterPattern), end; e != end; ++e)
    {
        std::vector<WrittenAttribute>& attributes = emitters.emplace_back();
        // The iterators point into the string they search, so body and inner must be named copies
        // that outlive the loops over them.
        std::string body = (*e)[1].str();
        for (std::sregex_iterator a(body.begin(), body.end(), attributePattern); a != end; ++a)
        {
            WrittenAttribute& attribute = attributes.emplace_back();
            attribute.mName = (*a)[1].str();
            std::string inner = (*a)[2].str();
            if (inner.find('<') == std::string::npos)
                attribute.mText = inner;
            attribute.mTrackItems = inner;
            for (std::sregex_iterator k(inner.begin(), inner.end(), keyPattern); k != end; ++k)
            {
                std::string key = (*k)[1].str();
                // std::stof throws on an empty string, so a key without min, max or t ends the
                // test with an exception. The curve is left at 0 and is not compared later.
                attribute.mKeys.push_back(ParamRange{std::stof(ElementText(key, "min")), std::stof(ElementText(key, "max")),
                                                     std::stof(ElementText(key, "t")), 0});
            }
        }
    }
    return emitters;
}

// Returns void because the ASSERT macros leave the function with a plain return. Loaded and
// written attributes are paired by position, so the loader has to keep file order; the count check
// comes first to keep the index in range.
void ExpectLoadedAsWritten(const AttribMap* pMap, const std::vector<WrittenAttribute>& written)
{
    ASSERT_EQ(pMap->tagValueCount, (int)written.size());
    for (int i = 0; i < pMap->tagValueCount; i++)
    {
        const WrittenAttribute& attribute = written[i];
        SCOPED_TRACE(attribute.mName);
        int tag = pMap->tagValues[i].tag;
        EXPECT_STREQ(AttribTagGetName(&gParticleAttribTable, tag), attribute.mName.c_str());
        // The tag's type decides which member of value may be read: pBlock for tracks, then pAsset
        // for the image, pText for the name and i for the rest.
        const DefMap* pType = AttribTagGetDefMap(&gParticleAttribTable, tag);
        if (pType == gpDefScalarTrackDefMap)
        {
            const DefScalarTrack* pTrack = (const DefScalarTrack*)pMap->tagValues[i].value.pBlock;
            ASSERT_EQ(pTrack->pCount, (int)attribute.mKeys.size());
            for (int k = 0; k < pTrack->pCount; k++)
            {
                EXPECT_EQ(pTrack->p[k].min, attribute.mKeys[k].min) << k;
                EXPECT_EQ(pTrack->p[k].max, attribute.mKeys[k].max) << k;
                EXPECT_EQ(pTrack->p[k].t, attribute.mKeys[k].t) << k;
            }
            const std::string& items = attribute.mTrackItems;
            std::string wobble = ElementText(items, "wobbleFactor");
            // Each item may be absent, and the empty text then stands for wobble 0, inherit on,
            // hold off and distribution Uniform. Low is the one distribution name told apart here.
            EXPECT_EQ(pTrack->wobbleFactor, wobble.empty() ? 0.0f : std::stof(wobble));
            EXPECT_EQ(pTrack->inherit, ElementText(items, "inherit") != "0");
            EXPECT_EQ(pTrack->playOnceAndHold, ElementText(items, "playOnceAndHold") == "1");
            EXPECT_EQ(pTrack->distribution, ElementText(items, "distribution") == "Low" ? TRACK_DISTRIBUTION_LOW
                                                                                         : TRACK_DISTRIBUTION_UNIFORM);
        }
        else if (tag == PARTICLE_ATTRIB_IMAGE)
        {
            // A bare name takes the image type's extension; the writer spells it out.
            std::string image = attribute.mText;
            if (image.find('.') == std::string::npos)
                image += ".texture";
            EXPECT_EQ(AssetGetPath(pMap->tagValues[i].value.pAsset), XString(("res/particle/" + image).c_str()));
        }
        else if (tag == PARTICLE_ATTRIB_NAME)
            EXPECT_STREQ(pMap->tagValues[i].value.pText, attribute.mText.c_str());
        else
            EXPECT_EQ(pMap->tagValues[i].value.i, std::stoi(attribute.mText));
    }
}

TEST_F(ParticleDefTest, ShippedEffectsLoadWithTheAttributesTheyWereWrittenWith)
{
    for (const char* name : {"torch", "confetti", "impact", "firefly", "minimap_dot"})
    {
        SCOPED_TRACE(name);
        std::string file = std::string("res/particle/") + name + ".particle";
        std::string text = ReadTextFile(RepositoryPath(file));
        ASSERT_FALSE(text.empty());
        // The effect is written for the fixture under the same relative path it has in the
        // repository, so the loader reads the very text parsed below. The emptiness check above
        // stops a wrong path before a blank file is written.
        WriteFile(file, text);
        DebugOutputCapture capture;
        Particle* pParticle = ParticleGetDef(AssetPtrFromPath(file.c_str(), ASSET_TYPE_PARTICLE));
        EXPECT_EQ(capture.Text().find("Can't"), std::string::npos) << capture.Text();
        std::vector<std::vector<WrittenAttribute>> written = ReadWrittenEffect(text);
        ASSERT_EQ(pParticle->mEmitterCount, (int)written.size());
        for (int i = 0; i < pParticle->mEmitterCount; i++)
            ExpectLoadedAsWritten(&pParticle->emitter[i].mEmitterAttribs, written[i]);
    }
}

} // namespace
