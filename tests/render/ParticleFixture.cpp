/*
 * Writes particle effects as small text files, loads them through the asset catalog, runs them and
 * reads the result back for the tests. The text helpers build one attribute each; a test joins
 * them into emitter bodies, NewParticle wraps these in a file and returns the asset, Create starts
 * a system from it, and Step or DrawQuads works on that system. Everything runs on the fixture's
 * own game data, which SetUp installs in a global and TearDown takes away again.
 */
#include "ParticleFixture.h"

#include "core/EnumTable.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefMap.h"
#include "data/ParticleSchema.h"
#include "math/Random.h"
#include "render/Sprite.h"
#include "support/ImageFiles.h"

#include <cstring>
#include <filesystem>
#include <sstream>

void ParticleFixture::SetUp()
{
    RenderFixture::SetUp();
    gpGameData = &mGameData;
    ParticleInitForGame();
    // The seed is set again for each test, so random results do not depend on which tests ran
    // before.
    RandomSeed(&gRandom, 5489);
}

void ParticleFixture::TearDown()
{
    // The particle data is disposed of while gpGameData still points at mGameData; clearing the
    // pointer comes after it.
    ParticleDisposeForGame();
    gpGameData = nullptr;
    RenderFixture::TearDown();
}

XAsset* ParticleFixture::NewParticle(const char* name, const std::vector<std::string>& emitters)
{
    std::string text = "<Particle>\n";
    for (const std::string& emitter : emitters)
        text += "  <emitter>" + emitter + "</emitter>\n";
    text += "</Particle>\n";
    // A loaded asset keeps its definition, so a name written again gets a number.
    int uses = mNameUses[name]++;
    // The count is the number of earlier uses, so "loop" gives loop.particle the first time and
    // loop1.particle the second.
    std::string path = std::string("res/fx/") + name + (uses > 0 ? std::to_string(uses) : "") + ".particle";
    WriteFile(path, text);
    return AssetPtrFromPath(path.c_str(), ASSET_TYPE_PARTICLE);
}

ParticleSystem* ParticleFixture::Create(XAsset* pParticle, Vec2 position)
{
    ParticleSystem* pSystem = ParticleCreateAtVec2(pParticle, position);
    // This check does not stop the test, so a null system is still handed back to the caller.
    EXPECT_NE(pSystem, nullptr);
    return pSystem;
}

void ParticleFixture::Step(ParticleSystem* pSystem, int steps)
{
    for (int i = 0; i < steps; i++)
        ParticleUpdate(pSystem);
}

XAsset* ParticleFixture::NewImage(const char* name, int width, int height)
{
    std::string path = std::string("res/fx/") + name;
    std::filesystem::create_directories(TreePath("res/fx"));
    TestWriteBytes(TreePath(path + ".png"), TestPngFile(TEST_PNG_RGBA, width, height).bytes);
    // The picture is written as .png but asked for as .texture; the two paths share the same stem.
    return AssetPtrFromPath((path + ".texture").c_str(), ASSET_TYPE_TEXTURE);
}

std::vector<ParticleQuad> ParticleFixture::DrawQuads(ParticleSystem* pSystem, const Mat4& parent)
{
    // Earlier records are dropped so that the quads returned come from this span alone.
    mGraphics->mDraws.clear();
    SpriteDrawBegin();
    ParticleDrawMatrix(pSystem, parent);
    SpriteDrawEnd();
    std::vector<ParticleQuad> quads;
    for (const TestGraphics::DrawRecord& draw : mGraphics->mDraws)
    {
        const MaterialState& state = DrawState(draw);
        bool additive = false;
        // A material counts as additive as soon as it sets a destination blend state, whatever
        // value that state has.
        for (int i = 0; i < state.renderStateCount; i++)
            additive = additive || state.renderStates[i].tag == MATERIAL_ATTRIB_DEST_BLEND;
        for (const DrawnQuad& quad : Quads(draw))
            quads.push_back(ParticleQuad{quad, DrawTexture(draw), additive});
    }
    return quads;
}

// A curve by its name, as the file holds it; a code without one as its number, which the file's
// reading refuses.
static std::string sCurveText(int32_t curve)
{
    for (int i = 0; i < gpParamRangeDefMap->fieldCount; i++)
    {
        const DefField& field = gpParamRangeDefMap->pFields[i];
        if (strcmp(field.fieldName, "curve") != 0)
            continue;
        const EnumTableEntry* pRow = EnumTableFindValue(field.itemInfo.pEnumTable, curve);
        return pRow != nullptr ? std::string(pRow->mName) : std::to_string(curve);
    }
    return std::to_string(curve);
}

std::string ParticleTrack(const char* attribute, const std::vector<ParamRange>& keys, const std::string& extra)
{
    std::ostringstream text;
    // Nine significant digits are enough for a float to come back unchanged from its text.
    text.precision(9);
    text << "<" << attribute << ">";
    for (const ParamRange& key : keys)
    {
        text << "<p><min>" << key.min << "</min><max>" << key.max << "</max><t>" << key.t << "</t>";
        // Curve code 1 is left out, so such a key depends on the default of the file's reader.
        if (key.curve != 1)
            text << "<curve>" << sCurveText(key.curve) << "</curve>";
        text << "</p>";
    }
    text << extra << "</" << attribute << ">";
    return text.str();
}

std::string ParticleTrack(const char* attribute, float value)
{
    // One key with equal minimum and maximum leaves no range to pick from, so the value is the
    // same over the whole life.
    return ParticleTrack(attribute, {ParamRange{value, value, 0.0f, 1}});
}

std::string ParticleValue(const char* attribute, const std::string& value)
{
    return std::string("<") + attribute + ">" + value + "</" + attribute + ">";
}

std::vector<ParticleEmitter*> ParticleChildren(const XList<ParticleEmitter>& list)
{
    std::vector<ParticleEmitter*> children;
    // The pointers lead into the list's own nodes, so they serve only while those instances stay
    // in the list.
    for (XList<ParticleEmitter>::Node* pNode = list.mpHead; pNode != nullptr; pNode = pNode->mpNext)
        children.push_back(&pNode->mValue);
    return children;
}

std::vector<ParticleEmitter*> ParticleChildrenOf(const XList<ParticleEmitter>& list, int emitterIndex)
{
    std::vector<ParticleEmitter*> children;
    for (ParticleEmitter* pChild : ParticleChildren(list))
    {
        if (pChild->mEmitterIndex == emitterIndex)
            children.push_back(pChild);
    }
    return children;
}

Vec3 ParticlePosition(const ParticleEmitter* pEmitter)
{
    // The translation is the fourth column of the emitter's own matrix; EmitterGetWorldMatrix
    // gives the place in the world.
    return Vec3{pEmitter->mMatrix.m14, pEmitter->mMatrix.m24, pEmitter->mMatrix.m34};
}
