// Structure and animation tests: the renderer over the recording back end with the game's
// structure and animation pools, and structure and animation assets built in memory.
#pragma once

#include "RenderFixture.h"

#include "math/RigidTransform.h"
#include "render/Structure.h"

#include <array>
#include <string>
#include <vector>

struct TestSubMesh
{
    std::string name;
    std::vector<Vec3> positions;
    std::vector<uint16_t> indices;
    // Per vertex: four bone bytes and four weight bytes; empty for an unskinned sub-mesh.
    std::vector<std::array<uint8_t, 8>> skin = {};
    XAsset* pMaterial = nullptr;
    int vertexFormat = -1;                  // -1: 5 when skinned, else 4; a format's other bytes stay zero
};

struct TestBone
{
    std::string name;
    int parent;
    Vec3 translation;
};

struct TestStructureSpec
{
    std::vector<TestSubMesh> subMeshes;
    std::vector<TestBone> bones;
    XAsset* pAnimation = nullptr;           // the default animation
    float height = 4.0f;
    float radius = 2.0f;
    float scale = 1.0f;
};

class StructureFixture : public RenderFixture
{
protected:
    void SetUp() override;
    void StartModules() override;
    void StopModules() override;

    XAsset* NewStructure(const char* path, const TestStructureSpec& spec);
    // Keys frame-major over the bone names; the first frame is at index 0.
    XAsset* NewAnimation(const char* path, float framesPerSecond, int frameCount,
                         const std::vector<std::string>& boneNames, const std::vector<BoneTransform>& keys);
    DefStructure* Def(XAsset* pStructure);

    XAsset* mpDefaultMaterial = nullptr;     // sys/defaultstructure.material, one opaque pass
};

BoneTransform TestBoneAt(Vec3 translation, Quat rotation = Quat{0, 0, 0, 1});
bool TestNear(Vec3 a, Vec3 b, float tolerance = 0.0001f);
