#include "SphereTree.h"

#include "Intersect.h"

#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XTypedAllocator.h"

#include <new>

// Inner spheres are made this much larger than their children's union, so small moves of a leaf
// stay inside its parent and need no relinking.
constexpr float SPHERE_TREE_INNER_MARGIN = 1.1f;

struct SphereTreeAppData
{
    XTypedAllocator<SphereTreeNode> mNodePool;
};

static SphereTreeAppData* gpSphereTreeAppData = nullptr;

void SphereTreeInitForApp()
{
    XASSERT(gpSphereTreeAppData == NULL);
    gpSphereTreeAppData = new (XAllocZero(sizeof(SphereTreeAppData))) SphereTreeAppData();
    gpSphereTreeAppData->mNodePool.Initialize(SPHERE_TREE_POOL_GROW_COUNT);
}

void SphereTreeDisposeForApp()
{
    XASSERT(gpSphereTreeAppData);
    gpSphereTreeAppData->mNodePool.Dispose();
    gpSphereTreeAppData->~SphereTreeAppData();
    XAllocFree(gpSphereTreeAppData, sizeof(SphereTreeAppData));
    gpSphereTreeAppData = nullptr;
}

int SphereTreeGetNodeCount()
{
    return gpSphereTreeAppData->mNodePool.GetLiveCount();
}

// A waiting leaf's child0 is its queue link, so this holds only for nodes in a tree.
static bool sIsLeaf(const SphereTreeNode* pNode)
{
    return pNode->child0 == nullptr;
}

static SphereTreeNode* sChild1(const SphereTreeNode* pNode)
{
    return (SphereTreeNode*)pNode->child1;
}

static void sNodeRelease(SphereTreeNode* pNode)
{
    gpSphereTreeAppData->mNodePool.Free(pNode);
}

// An inner node over two nodes, with its margin; the caller links it to its parent.
static SphereTreeNode* sNodeCreate(SphereTreeNode* child0, SphereTreeNode* child1)
{
    XASSERT(child0);
    XASSERT(child1);
    SphereTreeNode* pNode = gpSphereTreeAppData->mNodePool.Alloc();
    pNode->sphere = SphereUnion(child0->sphere, child1->sphere);
    pNode->sphere.r *= SPHERE_TREE_INNER_MARGIN;
    pNode->parent = nullptr;
    pNode->child0 = child0;
    pNode->child1 = child1;
    child0->parent = pNode;
    child1->parent = pNode;
    return pNode;
}

static void sReplaceChild(SphereTreeNode* pParent, SphereTreeNode* pOld, SphereTreeNode* pNew)
{
    if (pParent->child0 == pOld)
        pParent->child0 = pNew;
    else
        pParent->child1 = pNew;
}

// Grows spheres upwards until one already holds its children.
static void sInflate(SphereTreeNode* pNode)
{
    for (; pNode != nullptr; pNode = pNode->parent)
    {
        XASSERT_CHECK(!sIsLeaf(pNode), "node->nodeType != LEAF_NODE", "");
        const Sphere& s0 = pNode->child0->sphere;
        const Sphere& s1 = sChild1(pNode)->sphere;
        if (SphereContainsSphere(pNode->sphere, s0) && SphereContainsSphere(pNode->sphere, s1))
            return;
        pNode->sphere = SphereUnion(s0, s1);
    }
}

// The leaf reached by stepping to the child with the nearer centre, child1 on a tie.
static SphereTreeNode* sFindNearestNode(const SphereTree* pTree, Vec3 center)
{
    XASSERT(pTree->pNodeRoot != NULL);
    SphereTreeNode* pNode = pTree->pNodeRoot;
    while (!sIsLeaf(pNode))
    {
        SphereTreeNode* pChild1 = sChild1(pNode);
        bool nearer0 = SqrDist(pNode->child0->sphere.center, center) < SqrDist(pChild1->sphere.center, center);
        pNode = nearer0 ? pNode->child0 : pChild1;
    }
    return pNode;
}

// Pairs the leaf with its nearest leaf under a new inner node in that leaf's place.
static void sInsertNode(SphereTree* pTree, SphereTreeNode* pLeaf)
{
    SphereTreeNode* nodeSibling = sFindNearestNode(pTree, pLeaf->sphere.center);
    XASSERT(nodeSibling != NULL);
    XASSERT(nodeSibling->parent != NULL);
    SphereTreeNode* pParent = nodeSibling->parent;
    SphereTreeNode* pNode = sNodeCreate(pLeaf, nodeSibling);
    sReplaceChild(pParent, nodeSibling, pNode);
    pNode->parent = pParent;
    sInflate(pParent);
}

static void sLink(SphereTree* pTree, SphereTreeNode* pLeaf)
{
    if (pTree->pNodeRoot == nullptr)
    {
        pLeaf->parent = nullptr;
        pTree->pNodeRoot = pLeaf;
    }
    else if (sIsLeaf(pTree->pNodeRoot))
        pTree->pNodeRoot = sNodeCreate(pLeaf, pTree->pNodeRoot);
    else
        sInsertNode(pTree, pLeaf);
}

// Takes a linked leaf other than the root out of the tree: its sibling takes its parent's place
// and the parent is released. The ancestors keep their spheres.
static void sUnlink(SphereTree* pTree, SphereTreeNode* pLeaf)
{
    SphereTreeNode* pParent = pLeaf->parent;
    SphereTreeNode* pSibling = pParent->child0 == pLeaf ? sChild1(pParent) : pParent->child0;
    SphereTreeNode* pGrandparent = pParent->parent;
    if (pGrandparent == nullptr)
        pTree->pNodeRoot = pSibling;
    else
        sReplaceChild(pGrandparent, pParent, pSibling);
    pSibling->parent = pGrandparent;
    pLeaf->parent = nullptr;
    sNodeRelease(pParent);
}

static void sEnqueue(SphereTree* pTree, SphereTreeNode* pLeaf)
{
    pLeaf->parent = nullptr;
    pLeaf->child0 = pTree->pPending;
    pTree->pPending = pLeaf;
}

// False when the leaf does not wait in this tree's queue.
static bool sUnqueue(SphereTree* pTree, SphereTreeNode* pLeaf)
{
    SphereTreeNode** ppLink = &pTree->pPending;
    while (*ppLink != nullptr && *ppLink != pLeaf)
        ppLink = &(*ppLink)->child0;
    if (*ppLink == nullptr)
        return false;
    *ppLink = pLeaf->child0;
    return true;
}

// The nodes' parent links, unused once a subtree goes, chain those still to release, so a tree
// of any depth goes without recursion or extra memory.
static void sReleaseSubtree(SphereTreeNode* pRoot)
{
    pRoot->parent = nullptr;
    SphereTreeNode* pStack = pRoot;
    while (pStack != nullptr)
    {
        SphereTreeNode* pNode = pStack;
        pStack = pNode->parent;
        if (!sIsLeaf(pNode))
        {
            SphereTreeNode* pChild1 = sChild1(pNode);
            pNode->child0->parent = pStack;
            pChild1->parent = pNode->child0;
            pStack = pChild1;
        }
        sNodeRelease(pNode);
    }
}

void SphereTreeInit(SphereTree* pTree)
{
    pTree->pNodeRoot = nullptr;
    pTree->pPending = nullptr;
}

void SphereTreeDispose(SphereTree* pTree)
{
    if (pTree->pNodeRoot != nullptr)
        sReleaseSubtree(pTree->pNodeRoot);
    while (pTree->pPending != nullptr)
    {
        SphereTreeNode* pLeaf = pTree->pPending;
        pTree->pPending = pLeaf->child0;
        sNodeRelease(pLeaf);
    }
    pTree->pNodeRoot = nullptr;
}

SphereTreeNode* SphereTreeAddSphere(SphereTree* pTree, const Sphere& sphere, void* pUserData)
{
    XASSERT(sphere.r >= 0);
    SphereTreeNode* pLeaf = gpSphereTreeAppData->mNodePool.Alloc();
    pLeaf->sphere = sphere;
    pLeaf->child1 = pUserData;
    sEnqueue(pTree, pLeaf);
    return pLeaf;
}

void SphereTreeUpdate(SphereTree* pTree)
{
    while (pTree->pPending != nullptr)
    {
        SphereTreeNode* pLeaf = pTree->pPending;
        pTree->pPending = pLeaf->child0;
        pLeaf->child0 = nullptr;
        sLink(pTree, pLeaf);
    }
}

void SphereTreeRemoveSphere(SphereTree* pTree, SphereTreeNode* pLeaf)
{
    if (pLeaf == pTree->pNodeRoot)
        pTree->pNodeRoot = nullptr;
    else if (pLeaf->parent != nullptr)
        sUnlink(pTree, pLeaf);
    else if (!sUnqueue(pTree, pLeaf))
    {
        // Not this tree's: releasing it could pull it from under another tree.
        XASSERTFAIL("unattached");
        return;
    }
    sNodeRelease(pLeaf);
}

void SphereTreeUpdateSphere(SphereTree* pTree, SphereTreeNode* pLeaf, const Sphere& s)
{
    XASSERT(s.r >= 0);
    pLeaf->sphere = s;
    if (pLeaf->parent == nullptr || SphereContainsSphere(pLeaf->parent->sphere, s))
        return;
    sUnlink(pTree, pLeaf);
    sEnqueue(pTree, pLeaf);
}

// Depth first with child1's side first. The stack is checked before each push: a tree built in a
// degenerate order can be deeper than it holds, and then the subtree that does not fit is left out.
template <typename Hits>
static int sQuery(const SphereTree* pTree, void** ppResults, int capacity, Hits hits)
{
    if (pTree->pNodeRoot == nullptr)
        return 0;
    const SphereTreeNode* open[MAX_OPEN_DEPTH];
    int numOpen = 0;
    int count = 0;
    open[numOpen++] = pTree->pNodeRoot;
    while (numOpen > 0 && count < capacity)
    {
        const SphereTreeNode* pNode = open[--numOpen];
        if (!hits(pNode->sphere))
            continue;
        if (sIsLeaf(pNode))
        {
            ppResults[count++] = pNode->child1;
            continue;
        }
        bool stackHasRoom = numOpen + 2 <= MAX_OPEN_DEPTH;
        XASSERTMSG(stackHasRoom, "numOpen < MAX_OPEN_DEPTH: sphere tree too deep to query");
        if (!stackHasRoom)
            continue;
        open[numOpen++] = pNode->child0;
        open[numOpen++] = sChild1(pNode);
    }
    return count;
}

int SphereTreeIntersectRay(const SphereTree* pTree, const Ray& ray, void** ppResults, int capacity)
{
    return sQuery(pTree, ppResults, capacity, [&ray](const Sphere& s) { return IntersectRaySphere(ray, s); });
}

int SphereTreeIntersectSphere(const SphereTree* pTree, const Sphere& sphere, void** ppResults, int capacity)
{
    return sQuery(pTree, ppResults, capacity,
                  [&sphere](const Sphere& s) { return IntersectSphereSphere(sphere, s); });
}

int SphereTreeIntersectFrustum(const SphereTree* pTree, const Frustum& frustum, void** ppResults, int capacity)
{
    return sQuery(pTree, ppResults, capacity,
                  [&frustum](const Sphere& s) { return FrustumIntersectsSphere(frustum, s); });
}
