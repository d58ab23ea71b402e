/*
 * Answers ray queries against placed structures and collects the debug line segments. A cast walks
 * the structure pool, filters by world, exclude list and callback, then tests each remaining
 * structure's oriented box and, on request, its triangles in the current pose, keeping the
 * smallest distance. Import data is reached through a small locking holder, so geometry that
 * failed the load checks gives neither hits nor debug shapes. The debug half shares one static
 * line buffer: StructureDebugDrawAll refills it from the current world, and the getter and the
 * overlay pass read what it left there, so the fill has to run first.
 */
#include "StructurePick.h"

#include "Anim.h"
#include "Camera.h"
#include "Material.h"
#include "Renderer.h"
#include "Sprite.h"
#include "VertexFormat.h"

#include "app/GameState.h"
#include "core/XAssert.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/StructureSchema.h"
#include "math/Intersect.h"
#include "math/Mat4.h"

#include <cstring>

// The same value as STRUCTURE_SKINNED_FORMAT in StructureRender.cpp, whose load check validates
// the bone bytes of just this format. Change the two together, or skinning here would read bone
// indices that were never range checked.
constexpr int STRUCTURE_PICK_SKINNED_FORMAT = 5;   // "Pos,Norm,Col,Tex,Bone"

// ---- Vertices ----

static const Mat43* sSkinMatrices(const Structure* pStructure, const DefSubMesh& subMesh)
{
    const StructureAnim* pAnim = pStructure->pStructureAnim;
    // Null tells the vertex reader to take the stored position as it is. That covers rigid
    // formats, and also a skinned format on a structure without an animation, which is then tested
    // in its bind pose.
    if (subMesh.vertexFormat != STRUCTURE_PICK_SKINNED_FORMAT || pAnim == nullptr)
        return nullptr;
    return pAnim->pBoneMatrices;
}

static Vec3 sVertexModelPosition(const DefSubMesh& subMesh, int stride, int index, const Mat43* pSkin)
{
    // The index is widened before the multiplication, so the byte offset is computed in size_t and
    // not in int.
    const uint8_t* pVertex = subMesh.pVertexArray + (size_t)index * stride;
    if (pSkin != nullptr)
        return SkinVertexPosition(pVertex, pSkin);
    // The position leads the vertex, so it is read from offset 0. memcpy is used because a byte
    // array promises no alignment for a Vec3.
    Vec3 point;
    memcpy(&point, pVertex, sizeof(point));
    return point;
}

Vec3 StructureGetVertexWorldPosition(const Structure* pStructure, const DefSubMesh& subMesh, int index)
{
    // The caller must pass an index below the sub-mesh's vertexCount, since the index goes
    // straight into the address. Skinning, if it applies, happens in model space, and the
    // structure's own transform comes after it.
    Vec3 point = sVertexModelPosition(subMesh, VertexFormatGetSize(subMesh.vertexFormat), index,
                                      sSkinMatrices(pStructure, subMesh));
    Vec3 pointWorldSpace;
    RigidTransformPoint(&pointWorldSpace, StructureGetRigidTransform(pStructure), point);
    return pointWorldSpace;
}

// ---- One structure ----

// The import data only while it passed the structure module's load checks; the definition stays
// locked while the lookup lives.
class StructurePickData
{
public:
    // mLock fills mpDef through its address, so mpDef has to be declared before mLock: members are
    // initialised in declaration order, and a later mpDef would be reset to null after the lock
    // had set it. mpData comes last because it is read from the locked definition.
    explicit StructurePickData(const Structure* pStructure)
        : mLock(pStructure->assetStructure, ASSET_TYPE_STRUCTURE, (void**)&mpDef)
    {
        mpData = mpDef != nullptr ? StructureGetImportData(pStructure->assetStructure, mpDef) : nullptr;
    }
    const DefStructureImportData* Get() const { return mpData; }

private:
    DefStructure* mpDef = nullptr;
    DefAutoLock mLock;
    const DefStructureImportData* mpData;
};

bool StructureIntersectRayBounds(const Structure* pStructure, const Ray& ray, float* pT)
{
    StructurePickData data(pStructure);
    const DefStructureImportData* pData = data.Get();
    if (pData == nullptr)
        return false;
    OrientedBox box;
    // The box is the import's meshBounds turned and moved with the structure. It does not follow
    // the animation, so a pose changes the triangles but not this test.
    OrientedBoxFromRigidTransform(&box, StructureGetRigidTransform(pStructure), pData->meshBounds);
    return OrientedBoxIntersectRay(box, ray, pT);
}

// A vertex in world space: from the sub-mesh's placed vertices when it has them, else placed now.
struct StructurePickVertices
{
    const DefSubMesh& subMesh;
    int stride;
    // Null when the vertices need no skinning; otherwise the matrices belong to the structure's
    // animation and are only borrowed for the test.
    const Mat43* pSkin;
    RigidTransform transform;
    // Points into the caller's stack array, so this struct must not outlive the function that
    // filled it.
    const Vec3* pPlaced;                     // the first placedCount vertices, or null
    int placedCount;

    Vec3 At(int index) const
    {
        // With placedCount at 0 this branch is never taken and the vertex is computed. The fill
        // loop in sStructurePolygonDoesIntersectRay depends on that, because it calls At while the
        // array is still being written.
        if (index < placedCount)
            return pPlaced[index];
        Vec3 world;
        RigidTransformPoint(&world, transform, sVertexModelPosition(subMesh, stride, index, pSkin));
        return world;
    }
};

// Triangles share their corners: a small sub-mesh has each vertex skinned and placed once per
// test rather than once per corner, with the same arithmetic.
constexpr int STRUCTURE_PICK_PLACED_VERTICES = 1024;

// The triangle's plane facing the ray's origin. The normal is divided by its length rather than
// multiplied by the reciprocal, so a level triangle's is exactly (0, 1, 0) or (0, -1, 0) and
// its height is its corners' exactly.
static Plane sFacingPlane(const Ray& ray, const Vec3 triangle[3])
{
    Vec3 normal = Cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
    float length = Len(normal);
    normal = normal / Vec3{length, length, length};
    // The winding decides which way the cross product points, so the sign is settled against the
    // ray. For example, a normal of (0, 1, 0) met by a ray going up gives a dot product of 1 and
    // becomes (0, -1, 0), facing back down to the origin.
    if (Dot(normal, ray.direction) > 0.0f)
        normal = -normal;
    return PlaneFromPointNormal(triangle[0], normal);
}

// Finds the nearest hit triangle of one sub-mesh, writing the distance and plane only when it
// returns true. A sub-mesh without indices has no triangles here and is never hit.
static bool sStructurePolygonDoesIntersectRay(const Structure* pStructure, const DefSubMesh& subMesh, const Ray& ray,
                                              float* pT, Plane* pPlane)
{
    XASSERT(subMesh.indexCount % 3 == 0);
    int stride = subMesh.indexCount > 0 ? VertexFormatGetSize(subMesh.vertexFormat) : 0;
    StructurePickVertices vertices = {subMesh, stride, sSkinMatrices(pStructure, subMesh),
                                      StructureGetRigidTransform(pStructure), nullptr, 0};
    Vec3 placed[STRUCTURE_PICK_PLACED_VERTICES];
    // Placing up front needs the vertices to fit the stack array and their bytes to lie inside the
    // vertex block. A cube with 24 vertices and 36 indices is placed 24 times instead of 36. With
    // 1025 vertices the array is left alone and each corner is computed when asked for.
    if (subMesh.indexCount > 0 && subMesh.vertexCount <= STRUCTURE_PICK_PLACED_VERTICES &&
        subMesh.vertexCount * stride <= subMesh.vertexByteCount)
    {
        for (int v = 0; v < subMesh.vertexCount; v++)
            placed[v] = vertices.At(v);
        // Set only after the loop has filled the array. Setting placedCount earlier would make At
        // return entries not yet written.
        vertices.pPlaced = placed;
        vertices.placedCount = subMesh.vertexCount;
    }
    bool hit = false;
    for (int i = 0; i + 2 < subMesh.indexCount; i += 3)
    {
        Vec3 triangle[3];
        // Indices are stored as signed 16-bit values but mean unsigned ones: vertex 40000 is
        // stored as -25536, and the cast turns it back into 40000.
        for (int k = 0; k < 3; k++)
            triangle[k] = vertices.At((uint16_t)subMesh.pIndexArray[i + k]);
        float newDistance;
        // The strict comparison keeps the first of two triangles at equal distance, and the hit
        // flag guards *pT, which holds nothing meaningful until the first hit.
        if (IntersectRayTriangleDist(ray, triangle[0], triangle[1], triangle[2], &newDistance) &&
            (!hit || newDistance < *pT))
        {
            *pT = newDistance;
            *pPlane = sFacingPlane(ray, triangle);
            hit = true;
        }
    }
    return hit;
}

static bool sIntersectRayPolygons(const Structure* pStructure, const Ray& ray, float* pT, Plane* pPlane)
{
    // The holder stays in scope for the whole loop, so the definition remains locked while its
    // sub-meshes are read.
    StructurePickData data(pStructure);
    const DefStructureImportData* pData = data.Get();
    if (pData == nullptr)
        return false;
    bool hit = false;
    for (int i = 0; i < pData->subMeshCount; i++)
    {
        float distance;
        Plane plane;
        // Each sub-mesh reports its own nearest triangle, and the nearest of those wins. Locals
        // take the result so that a farther sub-mesh cannot overwrite a nearer one.
        if (sStructurePolygonDoesIntersectRay(pStructure, pData->pSubMeshArray[i], ray, &distance, &plane) &&
            (!hit || distance < *pT))
        {
            *pT = distance;
            *pPlane = plane;
            hit = true;
        }
    }
    return hit;
}

bool StructureIntersectRayPolygons(const Structure* pStructure, const Ray& ray, float* pT)
{
    // Only the distance is wanted here. Unlike StructureIntersectRay, this entry point does no box
    // test first.
    Plane plane;
    return sIntersectRayPolygons(pStructure, ray, pT, &plane);
}

// Without the polygons the plane's normal is zero: the bounds tell no face.
static bool sIntersectRay(const Structure* pStructure, const Ray& ray, bool testPolygons, float* pT, Plane* pPlane)
{
    *pPlane = Plane{{0, 0, 0}, 0};
    // The box is the cheap rejection, and its distance is the final answer when polygons are not
    // asked for. When they are, a triangle hit replaces that distance, and a ray that meets the
    // box but no triangle counts as a miss.
    if (!StructureIntersectRayBounds(pStructure, ray, pT))
        return false;
    return !testPolygons || sIntersectRayPolygons(pStructure, ray, pT, pPlane);
}

bool StructureIntersectRay(const Structure* pStructure, const Ray& ray, bool testPolygons, float* pT)
{
    Plane plane;
    return sIntersectRay(pStructure, ray, testPolygons, pT, &plane);
}

// ---- The cast ----

bool StructureRayCast(int32_t idWorld, const Ray& ray, StructureRayQuery* pQuery)
{
    DataArray<Structure>* pPool = StructureGetDataArray();
    bool hit = false;
    float best = 0.0f;
    Plane bestPlane = {{0, 0, 0}, 0};
    StructureID idBest = STRUCTUREID_NULL;
    DataId iter = DataArrayFirstId(pPool);
    while (iter != DATAID_NULL)
    {
        // The call also moves iter to the next item, which is why the continue statements below
        // cannot stall the loop.
        const Structure* pStructure = DataArrayNextItemById(pPool, &iter);
        if (pStructure->place.idWorld != idWorld)
            continue;
        StructureID idStructure = StructureGetId(pStructure);
        // The cheap rejections come before the geometry. The filter runs before the ray test, so
        // it is also asked about structures the ray does not touch.
        if (pQuery->pExcludeList != nullptr && pQuery->pExcludeList->Find(idStructure) != nullptr)
            continue;
        if (pQuery->pfnFilter != nullptr && !pQuery->pfnFilter(pQuery, idStructure))
            continue;
        float distance;
        Plane plane;
        if (sIntersectRay(pStructure, ray, pQuery->testPolygons, &distance, &plane) && (!hit || distance < best))
        {
            hit = true;
            best = distance;
            bestPlane = plane;
            idBest = idStructure;
        }
    }
    // Leaving before the assignments below keeps the outputs of an earlier cast intact on a miss.
    if (!hit)
        return false;
    // The distance counts in lengths of ray.direction: from (0, 10, 0) along (0, -1, 0), a best of
    // 4 gives the point (0, 6, 0).
    pQuery->hitPoint = ray.origin + ray.direction * best;
    pQuery->hitPlane = bestPlane;
    pQuery->idHit = idBest;
    return true;
}

// ---- The debug pass ----

struct StructureDebugLines
{
    int count;
    StructureDebugLine lines[STRUCTURE_DEBUG_MAX_LINES];
};

static StructureDebugLines sDebugLines;   // refilled by each StructureDebugDrawAll

static const ColorRgbaI kDebugBoundsColor = {255, 255, 0, 255};
static const ColorRgbaI kDebugBoneColor = {0, 255, 255, 255};
static const ColorRgbaI kDebugHardPointColor = {255, 0, 255, 255};
constexpr float DEBUG_HARD_POINT_AXIS = 0.25f;   // world units of each hard point's axis lines

// Segments with an end behind the near plane are left out rather than wrapped around.
static void sDebugLine(Vec3 a, Vec3 b, ColorRgbaI color)
{
    const Camera& camera = *CameraGet();
    Vec3 forward = CameraGetForward(camera);
    // Depth is measured along the camera's forward axis. One end nearer than the near plane is
    // enough to drop the segment, because it is not clipped.
    if (Dot(a - camera.transform.translation, forward) < camera.nearPlane ||
        Dot(b - camera.transform.translation, forward) < camera.nearPlane)
        return;
    // Once the buffer is full, further segments are dropped. At 12 lines a box, 4096 entries hold
    // 341 complete boxes.
    if (sDebugLines.count >= STRUCTURE_DEBUG_MAX_LINES)
        return;
    StructureDebugLine& line = sDebugLines.lines[sDebugLines.count++];
    RendererWorldToScreen(camera, a, &line.p0);
    RendererWorldToScreen(camera, b, &line.p1);
    line.color = color;
}

// Corners numbered as BBoxCorners: bit 0 x, bit 1 y, bit 2 z.
static void sDebugBox(const Vec3 corners[BBOX_CORNER_COUNT], ColorRgbaI color)
{
    for (int k = 0; k < BBOX_CORNER_COUNT; k++)
    {
        for (int bit = 1; bit < BBOX_CORNER_COUNT; bit <<= 1)
        {
            // Joining a corner only to those with one more bit set draws each edge once: corner 0
            // goes to 1, 2 and 4, corner 5 only to 7, and corner 7 to none.
            if ((k & bit) == 0)
                sDebugLine(corners[k], corners[k | bit], color);
        }
    }
}

static bool sDrawnInSkyLayer(const Structure* pStructure)
{
    // Without bound states there is no layer to read, so the structure counts as not being in the
    // sky. Otherwise the first pass of the first sub-mesh decides for the whole structure.
    if (!pStructure->materialsBound || pStructure->submeshDataCount == 0)
        return false;
    const MaterialEffect& effect = pStructure->pSubmeshDataArray[0];
    if (effect.passCount == 0)
        return false;
    int layer = effect.pStates[0].renderLayer;
    return layer == RENDER_LAYER_SKYBOX || layer == RENDER_LAYER_SKYBOX2;
}

static void sStructureDebugDrawOne(const Structure* pStructure, const DefStructureImportData& data)
{
    RigidTransform transform = StructureGetRigidTransform(pStructure);
    Vec3 corners[BBOX_CORNER_COUNT];
    if (GameTestDebugFlag(GAME_DEBUG_STRUCTURES))
    {
        OrientedBox box;
        OrientedBoxFromRigidTransform(&box, transform, data.meshBounds);
        OrientedBoxCorners(box, corners);
        sDebugBox(corners, kDebugBoundsColor);
    }
    const StructureAnim* pAnim = pStructure->pStructureAnim;
    if (GameTestDebugFlag(GAME_DEBUG_STRUCTURES_2) && pAnim != nullptr)
    {
        // The loop indexes the import's bones and the animation's transforms with the same number,
        // so the counts have to agree.
        XASSERT(data.boneCount == pAnim->boneCount);
        for (int b = 0; b < data.boneCount; b++)
        {
            Mat4 bone;
            Mat4FromBoneTransform(&bone, pAnim->pBoneTransforms[b]);
            BBoxCorners(data.pBoneArray[b].boneBounds, corners);
            // Each corner goes from the bone's space to model space and then to world space,
            // overwriting the array in place. BBoxCorners refills it for the next bone.
            for (Vec3& corner : corners)
            {
                Vec3 model;
                Mat4TransformPoint(&model, bone, corner);
                RigidTransformPoint(&corner, transform, model);
            }
            sDebugBox(corners, kDebugBoneColor);
        }
    }
    if (GameTestDebugFlag(GAME_DEBUG_STRUCTURES_3))
    {
        StructureID id = StructureGetId(pStructure);
        for (int i = 0; i < data.hardPointCount; i++)
        {
            WorldPlace place;
            StructureGetHardPointPlace(id, data.pHardPointArray[i].hardpointNameHash, &place);
            const float k = DEBUG_HARD_POINT_AXIS;
            const Vec3 axes[3] = {{k, 0, 0}, {0, k, 0}, {0, 0, k}};
            for (const Vec3& axis : axes)
            {
                // The axis is turned by the hard point's rotation only, then added to its
                // position, so the three lines show its orientation at a fixed length.
                Vec3 turned;
                QuatRotateVec3(&turned, place.rotation, axis);
                sDebugLine(place.position, place.position + turned, kDebugHardPointColor);
            }
        }
    }
}

void StructureDebugDrawAll()
{
    // Emptied before the flag test, so switching the flags off also clears the lines of the
    // previous fill.
    sDebugLines.count = 0;
    if (!GameTestDebugFlag(GAME_DEBUG_STRUCTURES | GAME_DEBUG_STRUCTURES_2 | GAME_DEBUG_STRUCTURES_3))
        return;
    DataArray<Structure>* pPool = StructureGetDataArray();
    DataId iter = DataArrayFirstId(pPool);
    while (iter != DATAID_NULL)
    {
        const Structure* pStructure = DataArrayNextItemById(pPool, &iter);
        if (pStructure->place.idWorld != (int32_t)GameGetCurrentWorld() || sDrawnInSkyLayer(pStructure))
            continue;
        // Locks the definition for this iteration, which covers the drawing call that reads from
        // it.
        StructurePickData data(pStructure);
        if (data.Get() != nullptr)
            sStructureDebugDrawOne(pStructure, *data.Get());
    }
}

int StructureDebugGetLines(const StructureDebugLine** ppLines)
{
    *ppLines = sDebugLines.lines;
    // The pointer handed out is the static buffer itself, so its contents change with the next
    // StructureDebugDrawAll.
    return sDebugLines.count;
}

void StructureDebugDrawLines()
{
    // Tested again because the flags may have been cleared since the buffer was filled.
    if (!GameTestDebugFlag(GAME_DEBUG_STRUCTURES | GAME_DEBUG_STRUCTURES_2 | GAME_DEBUG_STRUCTURES_3))
        return;
    for (int i = 0; i < sDebugLines.count; i++)
    {
        const StructureDebugLine& line = sDebugLines.lines[i];
        SpriteDrawLine(line.p0, line.p1, Vec2{0.0f, 0.0f}, line.color);
    }
}
