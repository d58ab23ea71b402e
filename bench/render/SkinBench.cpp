// Skinning N vertices of four influences over M bones: SkinVertexPosition against Cal3D's
// CalPhysique::calculateVertices on the same positions, weights and bone transforms (ours take
// Cal3D's computed bone matrices, so both sides do the same arithmetic), the results checked equal
// first. Without Cal3D the program holds no cases of this file.
#include "render/Anim.h"

#include "math/Mat4.h"

#include <benchmark/benchmark.h>

#if GORB_HAVE_CAL3D
#include <cal3d/cal3d.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Bytes per vertex as MakeSkinData fills them: three position floats at 0, four bone indices at 36
// and four weights at 40. Bytes 12 to 35 stay zero.
constexpr int SKIN_VERTEX_SIZE = 44;

// The same skinning input in both forms. pModel is built on pCoreModel's object, so it is declared
// after it and therefore destroyed first.
struct SkinData
{
    std::unique_ptr<CalCoreModel> pCoreModel;
    std::unique_ptr<CalModel> pModel;
    std::vector<uint8_t> vertices;           // ours: 44-byte skinned vertices
    std::vector<Mat43> boneMatrices;
    int vertexCount = 0;
};

// Bones posed at random (rotation and translation, no parents), vertices with four distinct
// bones whose byte weights sum to 255; Cal3D gets the same weights as floats.
std::unique_ptr<SkinData> MakeSkinData(int vertexCount, int boneCount)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto data = std::make_unique<SkinData>();
    data->vertexCount = vertexCount;
    data->pCoreModel = std::make_unique<CalCoreModel>("skin");
    CalCoreSkeleton* pSkeleton = new CalCoreSkeleton();
    data->pCoreModel->setCoreSkeleton(pSkeleton);
    for (int b = 0; b < boneCount; b++)
    {
        CalCoreBone* pBone = new CalCoreBone("bone" + std::to_string(b));
        pBone->setParentId(-1);
        // Adding 2 keeps w between 1 and 3, so the length is at least 1 and the division below
        // cannot hit zero.
        CalQuaternion rotation(unit(random), unit(random), unit(random), unit(random) + 2.0f);
        float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                 rotation.w * rotation.w);
        rotation = CalQuaternion(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
        pBone->setRotation(rotation);
        pBone->setTranslation(CalVector(unit(random), unit(random), unit(random)));
        // An identity bone-space transform leaves each bone's skinning transform equal to its pose
        // alone.
        pBone->setRotationBoneSpace(CalQuaternion(0, 0, 0, 1));
        pBone->setTranslationBoneSpace(CalVector(0, 0, 0));
        pSkeleton->addCoreBone(pBone);
    }
    pSkeleton->calculateState();
    CalCoreMesh* pMesh = new CalCoreMesh();
    CalCoreSubmesh* pSubmesh = new CalCoreSubmesh();
    pSubmesh->reserve(vertexCount, 0, 0, 0);
    data->vertices.assign((size_t)vertexCount * SKIN_VERTEX_SIZE, 0);
    for (int v = 0; v < vertexCount; v++)
    {
        float p[3] = {unit(random) * 5.0f, unit(random) * 5.0f, unit(random) * 5.0f};
        uint8_t* pVertex = &data->vertices[(size_t)v * SKIN_VERTEX_SIZE];
        memcpy(pVertex, p, sizeof(p));
        const uint8_t weights[4] = {128, 64, 48, 15};
        CalCoreSubmesh::Vertex vertex;
        vertex.position = CalVector(p[0], p[1], p[2]);
        vertex.normal = CalVector(0, 0, 1);
        vertex.collapseId = -1;
        vertex.faceCollapseCount = 0;
        for (int k = 0; k < 4; k++)
        {
            // Spreads the four influences over the bones. With 32 bones the step is 9, so vertex 0
            // takes 0, 9, 18, 27 and vertex 1 takes 7, 16, 25, 2. With 2 bones the step is 1 and
            // vertex 0 takes 0, 1, 0, 1. The index is stored in one byte, so boneCount must not
            // exceed 256.
            int bone = (int)((v * 7 + k * (boneCount / 4 + 1)) % boneCount);
            pVertex[36 + k] = (uint8_t)bone;
            pVertex[40 + k] = weights[k];
            CalCoreSubmesh::Influence influence;
            influence.boneId = bone;
            influence.weight = (float)weights[k] / 255.0f;
            vertex.vectorInfluence.push_back(influence);
        }
        pSubmesh->setVertex(v, vertex);
    }
    pMesh->addCoreSubmesh(pSubmesh);
    data->pCoreModel->addCoreMesh(pMesh);
    data->pModel = std::make_unique<CalModel>(data->pCoreModel.get());
    data->pModel->attachMesh(0);
    // Has to run before the loop below, which copies the matrices and translations computed here.
    data->pModel->getSkeleton()->calculateState();
    // Ours take the matrices Cal3D computed: v' = M v + t.
    for (CalBone* pBone : data->pModel->getSkeleton()->getVectorBone())
    {
        const CalMatrix& m = pBone->getTransformMatrix();
        const CalVector& t = pBone->getTranslationBoneSpace();
        // Row by row, each axis's translation last: x' = dxdx·x + dxdy·y + dxdz·z + t.x. Matrices
        // are appended in the skeleton's bone order, because the vertices' bone bytes index this
        // array.
        data->boneMatrices.push_back(Mat43{m.dxdx, m.dxdy, m.dxdz, t.x, m.dydx, m.dydy, m.dydz, t.y, m.dzdx, m.dzdy,
                                           m.dzdz, t.z});
    }
    return data;
}

CalSubmesh* Submesh(SkinData& data)
{
    return data.pModel->getMesh(0)->getSubmesh(0);
}

// Writes x, y, z per vertex without gaps, so pOut needs room for 3 × vertexCount floats.
// SameResults compares this output float by float with Cal3D's.
void SkinOurs(const SkinData& data, float* pOut)
{
    for (int v = 0; v < data.vertexCount; v++)
    {
        Vec3 p = SkinVertexPosition(&data.vertices[(size_t)v * SKIN_VERTEX_SIZE], data.boneMatrices.data());
        pOut[3 * v] = p.x;
        pOut[3 * v + 1] = p.y;
        pOut[3 * v + 2] = p.z;
    }
}

bool SameResults(SkinData& data)
{
    std::vector<float> ours((size_t)data.vertexCount * 3), theirs((size_t)data.vertexCount * 3);
    SkinOurs(data, ours.data());
    data.pModel->getPhysique()->calculateVertices(Submesh(data), theirs.data());
    for (size_t i = 0; i < ours.size(); i++)
    {
        // The tolerance grows with the value, 0.001 at 0 and 0.006 at 5, since the byte and float
        // weights may round differently.
        if (std::fabs(ours[i] - theirs[i]) > 0.001f * (1.0f + std::fabs(theirs[i])))
            return false;
    }
    return true;
}

// Builds and checks its data before the timed loop, so neither is measured. The fixed seed gives
// the Cal3D case identical input for the same arguments.
void SkinVerticesOurs(benchmark::State& state)
{
    std::unique_ptr<SkinData> data = MakeSkinData((int)state.range(0), (int)state.range(1));
    if (!SameResults(*data))
    {
        state.SkipWithError("results differ from Cal3D's");
        return;
    }
    std::vector<float> out((size_t)data->vertexCount * 3);
    for (auto _ : state)
    {
        SkinOurs(*data, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Counts vertices, so the reported rate is vertices per second and compares across sizes.
    state.SetItemsProcessed(state.iterations() * data->vertexCount);
}

void SkinVerticesCal3D(benchmark::State& state)
{
    std::unique_ptr<SkinData> data = MakeSkinData((int)state.range(0), (int)state.range(1));
    if (!SameResults(*data))
    {
        state.SkipWithError("results differ from ours");
        return;
    }
    std::vector<float> out((size_t)data->vertexCount * 3);
    // Looked up once here, so the loop times only the skinning call.
    CalSubmesh* pSubmesh = Submesh(*data);
    for (auto _ : state)
    {
        data->pModel->getPhysique()->calculateVertices(pSubmesh, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * data->vertexCount);
}

// Nine cases, three vertex counts by three bone counts; the order matters, as range(0) is read as
// vertices and range(1) as bones.
void SkinArguments(benchmark::internal::Benchmark* pBench)
{
    for (int vertices : {1024, 16384, 65536})
    {
        for (int bones : {2, 32, 128})
            pBench->Args({vertices, bones});
    }
}

} // namespace

// Both sides apply the same argument list, so every case of ours has a Cal3D case of equal size.
BENCHMARK(SkinVerticesOurs)->Name("SkinVertices/SkinVertexPosition_vs_CalPhysique")->Apply(SkinArguments);
BENCHMARK(SkinVerticesCal3D)->Name("SkinVertices/CalPhysique")->Apply(SkinArguments);

#endif
