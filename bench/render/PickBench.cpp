// Casting rays into a world of 64 placed structures of 500 triangles each, 16 of them skinned
// (two bones, posed): StructureRayCast with the triangle test against the same brute-force work
// written over glm — each structure's turned box first, then every triangle's corners transformed
// (and skinned) per call and glm::intersectRayTriangle, the nearest hit kept. The hits are compared
// first.
#include "RenderBenchShell.h"

#include "BenchFamily.h"

#include "core/XMemory.h"
#include "data/AnimSchema.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/StructureSchema.h"
#include "math/Mat4.h"
#include "render/Anim.h"
#include "render/StructurePick.h"

#include <benchmark/benchmark.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/intersect.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

// Builds one field of structures twice, in the engine's pool and as plain glm arrays, and casts
// the same rays into both. StartPicking makes the sheet assets, places and poses the structures,
// copies each into a GlmStructure, then casts the rays once through both sides and keeps the
// verdict in PickData. Both benchmarks reach that shared data through Data(), give up if the
// verdict is false, and otherwise time only the casts. The copies hold the pose of the moment they
// are taken, so structures must be updated before the copying and left alone afterwards.
constexpr int PICK_STRUCTURES = 64;
constexpr int PICK_SKINNED_EVERY = 4;          // 16 of 64
constexpr int PICK_COLUMNS = 25;               // cells of the sheet: 25 × 10, two triangles each
constexpr int PICK_ROWS = 10;
constexpr int PICK_RAYS = 128;
constexpr int PICK_VERTEX_SIZE = 36;           // format 4
// The 36 bytes of the plain vertex, then four bone indices and four weights of one byte each.
constexpr int PICK_SKINNED_VERTEX_SIZE = 44;   // format 5

// ---- The world, as our structures ----

// A bumpy sheet 5 wide and 2 deep; skinned, its far half follows the second bone.
XAsset* NewSheet(const char* path, bool skinned, XAsset* pAnimation)
{
    DefHeader* pHeader = DefHeaderNew(gpStructureDefMap);
    DefStructure* pDef = (DefStructure*)pHeader->pDefinition;
    DefStructureImportData* pData = (DefStructureImportData*)DefinitionNew(gpDefStructureImportDataDefMap);
    pData->subMeshCount = 1;
    pData->pSubMeshArray = (DefSubMesh*)XMallocZeroOrNull((int)sizeof(DefSubMesh));
    pDef->subMeshStateCount = 1;
    pDef->pSubMeshStateArray = (DefSubMeshState*)XMallocZeroOrNull((int)sizeof(DefSubMeshState));
    DefinitionFillBlockWithDefaults(&pDef->pSubMeshStateArray[0], gpDefSubMeshStateDefMap);
    DefSubMesh& sheet = pData->pSubMeshArray[0];
    // Defaults go in before the fields are set, since filling afterwards would overwrite them.
    DefinitionFillBlockWithDefaults(&sheet, gpDefSubMeshDefMap);
    int stride = skinned ? PICK_SKINNED_VERTEX_SIZE : PICK_VERTEX_SIZE;
    sheet.vertexFormat = skinned ? 5 : 4;
    // Cells share their edge vertices, so there is one more vertex than cells each way: 26 × 11 =
    // 286, which fits the 16-bit indices.
    sheet.vertexCount = (PICK_COLUMNS + 1) * (PICK_ROWS + 1);
    sheet.vertexByteCount = sheet.vertexCount * stride;
    sheet.pVertexArray = (uint8_t*)XMallocZeroOrNull(sheet.vertexByteCount);
    // The box starts as the point at the origin, so its floor stays at y = 0 although the sheet
    // itself never dips below 0.1.
    pData->meshBounds = BBox{{0, 0, 0}, {0, 0, 0}};
    for (int r = 0; r <= PICK_ROWS; r++)
    {
        for (int c = 0; c <= PICK_COLUMNS; c++)
        {
            float x = 5.0f * (float)c / PICK_COLUMNS, z = 2.0f * (float)r / PICK_ROWS;
            Vec3 p = {x, 0.5f + 0.4f * std::sin(x * 2.0f) * std::cos(z * 3.0f), z};
            uint8_t* pVertex = sheet.pVertexArray + (size_t)(r * (PICK_COLUMNS + 1) + c) * stride;
            memcpy(pVertex, &p, sizeof(p));
            if (skinned)
            {
                // The two weights sum to exactly 255, the second growing with x: at x = 2.4 it is
                // 122 and the first 133, at x = 5 it is 255 and the first 0. Slots three and four
                // have weight 0.
                const uint8_t skin[8] = {0, 1, 0, 0, (uint8_t)(255 - (int)(x * 51.0f)), (uint8_t)(x * 51.0f), 0, 0};
                memcpy(pVertex + 36, skin, sizeof(skin));
            }
            BBoxAddPoint(&pData->meshBounds, p);
        }
    }
    sheet.indexCount = PICK_COLUMNS * PICK_ROWS * 6;
    sheet.pIndexArray = (int16_t*)XMallocZeroOrNull(sheet.indexCount * 2);
    int i = 0;
    for (int r = 0; r < PICK_ROWS; r++)
    {
        for (int c = 0; c < PICK_COLUMNS; c++)
        {
            int v = r * (PICK_COLUMNS + 1) + c;
            // Two triangles wound the same way. For the first cell, v = 0 gives 0, 1, 26 and 1,
            // 27, 26, the next row starting 26 vertices on.
            const int corners[6] = {v, v + 1, v + PICK_COLUMNS + 1, v + 1, v + PICK_COLUMNS + 2, v + PICK_COLUMNS + 1};
            for (int k : corners)
                sheet.pIndexArray[i++] = (int16_t)k;
        }
    }
    if (skinned)
    {
        pData->boneCount = 2;
        pData->pBoneArray = (DefStructureBone*)XMallocZeroOrNull(2 * (int)sizeof(DefStructureBone));
        const Vec3 places[2] = {{0, 0, 0}, {2.5f, 0, 0}};
        for (int b = 0; b < 2; b++)
        {
            DefStructureBone& bone = pData->pBoneArray[b];
            DefinitionFillBlockWithDefaults(&bone, gpDefStructureBoneDefMap);
            DefinitionSetHashedName(&bone.boneName, &bone.boneNameHash, b == 0 ? "root" : "tip");
            // The root gets -1 for no parent, and the tip gets 0, the root.
            bone.parentBoneIndex = b - 1;
            bone.boneTransform = BoneTransform{QUAT_IDENTITY, places[b], Vec3{1, 1, 1}};
            Mat4 basePose;
            Mat4FromBoneTransform(&basePose, bone.boneTransform);
            // The root is the identity, so the tip's transform is the same relative to its parent
            // or to the mesh, and inverting it alone gives the inverse base pose.
            Mat4Inverse(&bone.inverseBasePose, basePose);
        }
        pDef->assetAnimDefault = pAnimation;
    }
    pData->height = 1.0f;
    pData->radius = 3.0f;
    pDef->pStructureImportData = pData;
    pDef->scale = 1.0f;
    return AssetCatalogNewAsset(path, ASSET_TYPE_STRUCTURE, pHeader);
}

// One frame: the tip bone raised and turned up about z.
XAsset* NewBend()
{
    DefHeader* pHeader = DefHeaderNew(gpAnimationDefMap);
    Animation* pDef = (Animation*)pHeader->pDefinition;
    pDef->framesPerSecond = 30.0f;
    DefAnimImportData* pKeys = (DefAnimImportData*)DefinitionNew(gpDefAnimImportDataDefMap);
    pKeys->frameCount = 1;
    // The names must match the ones NewSheet gives its bones.
    pKeys->boneNameCount = 2;
    pKeys->pBoneNames = (DefAnimBoneName*)XMallocZeroOrNull(2 * (int)sizeof(DefAnimBoneName));
    DefinitionSetHashedName(&pKeys->pBoneNames[0].boneName, &pKeys->pBoneNames[0].boneNameHash, "root");
    DefinitionSetHashedName(&pKeys->pBoneNames[1].boneName, &pKeys->pBoneNames[1].boneNameHash, "tip");
    // One transform per bone per frame, here 2 × 1, in the order of the names.
    pKeys->boneTransformCount = 2;
    pKeys->pBoneTransforms = (BoneTransform*)XMallocZeroOrNull(2 * (int)sizeof(BoneTransform));
    pKeys->pBoneTransforms[0] = BoneTransform{QUAT_IDENTITY, {0, 0, 0}, {1, 1, 1}};
    // A quaternion holds half the angle, so 0.2 turns the tip by 0.4 radians, about 23 degrees.
    // Its base pose sits at y = 0, so 0.3 is the lift.
    pKeys->pBoneTransforms[1] = BoneTransform{Quat{0, 0, std::sin(0.2f), std::cos(0.2f)}, {2.5f, 0.3f, 0}, {1, 1, 1}};
    pDef->pAnimImportData = pKeys;
    return AssetCatalogNewAsset("res/bench/bend.anim", ASSET_TYPE_ANIM, pHeader);
}

// ---- The same world over glm ----

struct GlmStructure
{
    glm::quat rotation;
    glm::vec3 translation;
    float scale;
    glm::vec3 boxMin;
    glm::vec3 boxMax;
    std::vector<glm::vec3> positions;
    std::vector<uint16_t> indices;
    std::vector<glm::u8vec4> bones;       // empty unless skinned
    std::vector<glm::u8vec4> weights;
    // Filled only when the structure has an animation; GlmCorner reads them only when bones is not
    // empty.
    glm::mat4 boneMatrices[2];
    uint32_t id;
};

glm::vec3 Glm(Vec3 v)
{
    return glm::vec3(v.x, v.y, v.z);
}

// Copies out everything the glm cast needs, so GlmCast never touches the engine's data. The box is
// the unbent sheet's, for skinned structures too.
GlmStructure GlmFrom(const Structure& structure)
{
    const DefStructure* pDef = (const DefStructure*)AssetGetPtr(structure.assetStructure);
    const DefStructureImportData* pData = pDef->pStructureImportData;
    const DefSubMesh& sheet = pData->pSubMeshArray[0];
    GlmStructure out;
    const Quat& q = structure.place.rotation;
    // glm's constructor takes w first, while Quat stores it last.
    out.rotation = glm::quat(q.w, q.x, q.y, q.z);
    out.translation = Glm(structure.place.position);
    out.scale = structure.scale;
    out.boxMin = Glm(pData->meshBounds.p0);
    out.boxMax = Glm(pData->meshBounds.p1);
    int stride = sheet.vertexFormat == 5 ? PICK_SKINNED_VERTEX_SIZE : PICK_VERTEX_SIZE;
    for (int v = 0; v < sheet.vertexCount; v++)
    {
        const uint8_t* pVertex = sheet.pVertexArray + (size_t)v * stride;
        Vec3 p;
        memcpy(&p, pVertex, sizeof(p));
        out.positions.push_back(Glm(p));
        if (sheet.vertexFormat == 5)
        {
            out.bones.push_back(glm::u8vec4(pVertex[36], pVertex[37], pVertex[38], pVertex[39]));
            out.weights.push_back(glm::u8vec4(pVertex[40], pVertex[41], pVertex[42], pVertex[43]));
        }
    }
    out.indices.assign((const uint16_t*)sheet.pIndexArray, (const uint16_t*)sheet.pIndexArray + sheet.indexCount);
    for (int b = 0; structure.pStructureAnim != nullptr && b < 2; b++)
    {
        const Mat43& m = structure.pStructureAnim->pBoneMatrices[b];
        // glm's constructor fills columns, but the values are passed row by row, so the transpose
        // puts m14, m24 and m34 back into the translation column.
        out.boneMatrices[b] = glm::transpose(glm::mat4(m.m11, m.m12, m.m13, m.m14, m.m21, m.m22, m.m23, m.m24, m.m31,
                                                       m.m32, m.m33, m.m34, 0, 0, 0, 1));
    }
    out.id = StructureGetId(&structure);
    return out;
}

// The slab test from the box's minimum corner, in the box's frame.
bool GlmBoxHit(const GlmStructure& s, glm::vec3 origin, glm::vec3 direction, float* pT)
{
    // The box is moved so that this corner is the origin and its axes are the coordinate axes;
    // each slab then runs from 0 to size[k].
    glm::vec3 corner = s.translation + s.rotation * (s.boxMin * s.scale);
    glm::quat inverse = glm::conjugate(s.rotation);
    glm::vec3 o = inverse * (origin - corner);
    glm::vec3 d = inverse * direction;
    glm::vec3 size = (s.boxMax - s.boxMin) * s.scale;
    // Starting near at 0 rejects boxes wholly behind the ray and gives 0 for a ray starting
    // inside.
    float near = 0.0f, far = 1e30f;
    for (int k = 0; k < 3; k++)
    {
        // A ray parallel to a slab would divide by almost zero; it can only hit if it already lies
        // between the two planes.
        if (std::fabs(d[k]) < 1e-12f)
        {
            if (o[k] < 0.0f || o[k] > size[k])
                return false;
            continue;
        }
        // With o = -2, d = 0.5 and size 5 the planes are met at 4 and 14. A negative d swaps the
        // two, hence the min and max below.
        float t0 = -o[k] / d[k], t1 = (size[k] - o[k]) / d[k];
        near = std::max(near, std::min(t0, t1));
        far = std::min(far, std::max(t0, t1));
        if (near > far)
            return false;
    }
    *pT = near;
    return true;
}

// Skinning comes first, in the sheet's own space; then scale, rotation and translation take the
// point into the world, where the ray is.
glm::vec3 GlmCorner(const GlmStructure& s, int v)
{
    glm::vec3 p = s.positions[v];
    if (!s.bones.empty())
    {
        glm::vec3 sum(0.0f);
        for (int k = 0; k < 4; k++)
        {
            // Unused slots have weight 0 and are skipped, saving a matrix product.
            if (s.weights[v][k] != 0)
                sum += glm::vec3(s.boneMatrices[s.bones[v][k]] * glm::vec4(p, 1.0f)) * ((float)s.weights[v][k] / 255.0f);
        }
        p = sum;
    }
    return s.translation + s.rotation * (p * s.scale);
}

// The id and distance are written only on a hit and keep their old values on a miss. Distances
// compare across structures because the corners are in world space; on a tie the earlier structure
// stays.
bool GlmCast(const std::vector<GlmStructure>& world, glm::vec3 origin, glm::vec3 direction, uint32_t* pId, float* pT)
{
    bool hit = false;
    for (const GlmStructure& s : world)
    {
        float boxT;
        if (!GlmBoxHit(s, origin, direction, &boxT))
            continue;
        bool any = false;
        float nearest = 0.0f;
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3)
        {
            glm::vec2 bary;
            float t;
            // The test on t drops triangles behind the origin, and the strict comparison keeps the
            // first of equally near ones.
            if (glm::intersectRayTriangle(origin, direction, GlmCorner(s, s.indices[i]), GlmCorner(s, s.indices[i + 1]),
                                          GlmCorner(s, s.indices[i + 2]), bary, t) &&
                t >= 0.0f && (!any || t < nearest))
            {
                nearest = t;
                any = true;
            }
        }
        if (any && (!hit || nearest < *pT))
        {
            hit = true;
            *pT = nearest;
            *pId = s.id;
        }
    }
    return hit;
}

// ---- Both, on the same rays ----

struct PickData
{
    std::vector<Ray> rays;
    std::vector<GlmStructure> glmWorld;
    bool sameHits = false;
    int hits = 0;
};

std::unique_ptr<PickData> gpPickData;   // while the family runs

// The world placed and the rays cast by both sides, once per family run.
bool StartPicking()
{
    gpPickData = std::make_unique<PickData>();
    PickData* pData = gpPickData.get();
    RenderBenchDataStart();
    AnimInitForGame();
    StructureInitForGame();
    XAsset* pFlat = NewSheet("res/bench/sheet.structure", false, nullptr);
    XAsset* pBent = NewSheet("res/bench/bentsheet.structure", true, NewBend());
    // A fixed seed repeats the same world and rays on each run. Adding or reordering draws changes
    // everything drawn after them.
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < PICK_STRUCTURES; i++)
    {
        Quat turn;
        QuatFromAxisAngle(&turn, Vec3{0, 1, 0}, unit(random) * 6.28f);
        // A grid of eight by eight, 7 apart in x and 5 in z: structure 13 stands at x = 35, z = 5.
        Vec3 place = {(float)(i % 8) * 7.0f, unit(random), (float)(i / 8) * 5.0f};
        StructureID id = StructureCreate(i % PICK_SKINNED_EVERY == 0 ? pBent : pFlat, WorldPlace{0, turn, place});
        StructureGet(id)->scale = 0.8f + 0.6f * unit(random);
    }
    // Must come before the copying below, which reads the bone matrices.
    StructureUpdateAll(10);
    DataArray<Structure>* pPool = StructureGetDataArray();
    Structure* pCursor = nullptr;
    while (IterateNext(pPool, &pCursor))
        pData->glmWorld.push_back(GlmFrom(*pCursor));
    // Slanted rays from above onto the field: most cross several boxes.
    for (int i = 0; i < PICK_RAYS; i++)
    {
        // Structures stand at x from 0 to 49 and z from 0 to 35, so the targets cover the field
        // with a small margin.
        Vec3 target = {unit(random) * 52.0f - 1.0f, 0.0f, unit(random) * 38.0f - 1.0f};
        Vec3 origin = {target.x - 8.0f + 16.0f * unit(random), 12.0f, target.z - 15.0f};
        Vec3 d = target - origin;
        // A unit direction makes t a distance in world units.
        pData->rays.push_back(Ray{origin, d / Len(d)});
    }
    pData->sameHits = true;
    for (const Ray& ray : pData->rays)
    {
        StructureRayQuery query;
        query.testPolygons = true;
        bool ours = StructureRayCast(0, ray, &query);
        uint32_t id = 0;
        float t = 0.0f;
        bool theirs = GlmCast(pData->glmWorld, Glm(ray.origin), Glm(ray.direction), &id, &t);
        Vec3 point = ray.origin + ray.direction * t;
        // One disagreement keeps the flag false for the remaining rays. When both sides miss they
        // agree, and the id and point are not compared.
        pData->sameHits = pData->sameHits && ours == theirs &&
                          (!ours || (id == query.idHit && Len(point - query.hitPoint) < 0.001f));
        pData->hits += ours ? 1 : 0;
    }
    // A mismatch does not fail the start; it stays in sameHits, and each benchmark reports it as
    // an error.
    return true;
}

// The engine's parts go in the reverse of their starting order, structures before the animations
// they use, and the data last.
void StopPicking()
{
    gpPickData.reset();
    StructureDisposeForGame();
    AnimDisposeForGame();
    RenderBenchDataStop();
}

const BenchFamily kPickFamily = {StartPicking, StopPicking};

// The family must be entered before gpPickData is read, as it is null until StartPicking runs. The
// reference holds until StopPicking.
PickData& Data()
{
    BenchFamilyEnter(kPickFamily);
    return *gpPickData;
}

void PickOurs(benchmark::State& state)
{
    PickData& data = Data();
    if (!data.sameHits)
    {
        state.SkipWithError("hits differ from the glm cast's");
        return;
    }
    for (auto _ : state)
    {
        // One iteration casts all 128 rays, so the reported time is for the whole set, not for one
        // cast.
        for (const Ray& ray : data.rays)
        {
            // A fresh query for each ray, since the cast writes its hit into it.
            StructureRayQuery query;
            query.testPolygons = true;
            benchmark::DoNotOptimize(StructureRayCast(0, ray, &query));
        }
    }
    state.counters["hits"] = (double)data.hits;
}

void PickGlm(benchmark::State& state)
{
    PickData& data = Data();
    if (!data.sameHits)
    {
        state.SkipWithError("hits differ from StructureRayCast's");
        return;
    }
    for (auto _ : state)
    {
        for (const Ray& ray : data.rays)
        {
            // Left unset because GlmCast writes them only on a hit and nothing here reads them.
            uint32_t id;
            float t;
            benchmark::DoNotOptimize(GlmCast(data.glmWorld, Glm(ray.origin), Glm(ray.direction), &id, &t));
        }
    }
    // Hits in one pass over the rays, counted on the engine's side; the check has shown that the
    // glm cast hits on the same rays.
    state.counters["hits"] = (double)data.hits;
}

} // namespace

BENCHMARK(PickOurs)->Name("StructureRayCast/StructureRayCast_vs_GlmBruteForce");
BENCHMARK(PickGlm)->Name("StructureRayCast/GlmBruteForce");
