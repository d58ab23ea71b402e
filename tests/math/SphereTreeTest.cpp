/*
 * Exercises the sphere tree through its whole life: leaves are added to a pending list, linked
 * into a binary tree by SphereTreeUpdate, queried, moved, removed and disposed. Several tests pin
 * the exact shape of the tree, because the order of query results and the depth follow from it.
 * User data are ints numbered in the order of adding, so a query result can be read as a list of
 * add positions. Nodes come from a pool shared by the trees, and the fixture checks after each
 * test that none are left.
 */
#include "math/SphereTree.h"

#include "core/XAssert.h"
#include "math/Intersect.h"
#include "math/Quat.h"
#include "math/Random.h"
#include "render/Camera.h"

#include "MathExpect.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// Fresh node pool per test; the pool's leak report at dispose fails the test.
class SphereTreeTest : public MemoryFixture
{
protected:
    // The pool must exist before a tree is set up, and the memory fixture before both.
    void SetUp() override
    {
        MemoryFixture::SetUp();
        SphereTreeInitForApp();
        SphereTreeInit(&mTree);
    }
    // Reverse order of SetUp. The tree goes first so that its nodes are back in the pool when the
    // count is read, and the capture surrounds just the pool's disposal, so text in it comes from
    // there.
    void TearDown() override
    {
        SphereTreeDispose(&mTree);
        EXPECT_EQ(SphereTreeGetNodeCount(), 0);
        DebugOutputCapture capture;
        SphereTreeDisposeForApp();
        EXPECT_EQ(capture.Text(), "");
        MemoryFixture::TearDown();
    }

    SphereTreeNode* Add(float x, float r = 1.0f) { return Add(Vec3{x, 0, 0}, r); }
    SphereTreeNode* Add(Vec3 center, float r)
    {
        // The value equals the number of earlier Add calls in this test. It also counts leaves
        // that were removed since, so numbers are not reused.
        mUserData.push_back((int)mUserData.size());
        return SphereTreeAddSphere(&mTree, Sphere{r, center}, &mUserData.back());
    }
    static int Value(const void* pUserData) { return *(const int*)pUserData; }
    // The cast is needed because child1 does double duty: in an inner node it is the second child,
    // in a leaf it is the user data pointer.
    static SphereTreeNode* Child1(const SphereTreeNode* pNode) { return (SphereTreeNode*)pNode->child1; }

    // The user values of what a query found, in the order found.
    template <typename Query>
    std::vector<int> Found(Query query, int capacity = 64)
    {
        // The capacity is both the array size and the limit handed to the query, so a test can
        // provoke a full array by passing a small one.
        std::vector<void*> results(capacity);
        int count = query(results.data(), capacity);
        std::vector<int> values;
        for (int i = 0; i < count; i++)
            values.push_back(Value(results[i]));
        return values;
    }
    std::vector<int> RayHits(Ray ray, int capacity = 64)
    {
        return Found([&](void** ppResults, int n) { return SphereTreeIntersectRay(&mTree, ray, ppResults, n); },
                     capacity);
    }
    std::vector<int> SphereHits(Sphere sphere)
    {
        return Found([&](void** ppResults, int n) { return SphereTreeIntersectSphere(&mTree, sphere, ppResults, n); });
    }

    // A vector that outgrows its reserve moves its elements, which would leave the leaves with
    // dangling pointers. A test may therefore add at most 4096 leaves.
    SphereTreeTest() { mUserData.reserve(4096); }   // the leaves point into it

    SphereTree mTree;
    std::vector<int> mUserData;
};

const Ray ALONG_X = {{-100, 0, 0}, {1, 0, 0}};

int gResumedAsserts = 0;
// Returning from the hook lets the asserting call run on, so a test can check what it does after
// the report. The tests reset the counter before installing the hook and take the hook out again
// right after the call.
void CountAndResume(const char*, const char*, const char*, int, const char*)
{
    gResumedAsserts++;
}
const Sphere EVERYWHERE = {1e6f, {0, 0, 0}};

TEST_F(SphereTreeTest, OneLeafIsTheRootAndASecondMakesAnInnerRootWithAMargin)
{
    SphereTreeNode* pFirst = Add(0, 1);
    EXPECT_EQ(mTree.pNodeRoot, nullptr);
    SphereTreeUpdate(&mTree);
    EXPECT_EQ(mTree.pNodeRoot, pFirst);
    EXPECT_EQ(pFirst->parent, nullptr);

    // The newcomer becomes child0 and the leaf it joins moves to child1. Later tests rely on this
    // order.
    SphereTreeNode* pSecond = Add(4, 1);
    SphereTreeUpdate(&mTree);
    SphereTreeNode* pRoot = mTree.pNodeRoot;
    ASSERT_NE(pRoot, pFirst);
    EXPECT_EQ(pRoot->child0, pSecond);
    EXPECT_EQ(Child1(pRoot), pFirst);
    EXPECT_EQ(pFirst->parent, pRoot);
    EXPECT_EQ(pSecond->parent, pRoot);
    // The leaves span x from -1 to 5, an exact sphere of radius 3 around x = 2. The inner node is
    // stored with 3.3, which leaves room for small moves.
    EXPECT_TRUE(Near(pRoot->sphere, Sphere{3.3f, {2, 0, 0}}));
    EXPECT_EQ(SphereTreeGetNodeCount(), 3);
}

TEST_F(SphereTreeTest, WaitingLeavesAreLinkedNewestFirstAndOnlyThenFound)
{
    SphereTreeNode* pA = Add(0);
    SphereTreeNode* pB = Add(10);
    SphereTreeNode* pC = Add(20);
    EXPECT_EQ(mTree.pPending, pC);
    EXPECT_TRUE(RayHits(ALONG_X).empty());

    SphereTreeUpdate(&mTree);
    EXPECT_EQ(mTree.pPending, nullptr);
    // C came first and stayed the root until B joined it; A then paired with B, its nearer leaf.
    SphereTreeNode* pRoot = mTree.pNodeRoot;
    EXPECT_EQ(Child1(pRoot), pC);
    ASSERT_EQ(pRoot->child0, pA->parent);
    EXPECT_EQ(pA->parent->child0, pA);
    EXPECT_EQ(Child1(pA->parent), pB);
    // The query visits child1 before child0: first C under the root, then B and A in the pair,
    // hence 2, 1, 0.
    EXPECT_EQ(RayHits(ALONG_X), (std::vector<int>{2, 1, 0}));
}

TEST_F(SphereTreeTest, ALeafAsNearToBothChildrenDescendsIntoChild1)
{
    // The leaves at 1 and -1 are both 1 away from the newcomer at 0. The leaf at 1 was there first
    // and so sits in child1, where the tie sends the newcomer.
    SphereTreeNode* pRight = Add(1);
    SphereTreeUpdate(&mTree);
    Add(-1);
    SphereTreeUpdate(&mTree);
    SphereTreeNode* pMiddle = Add(0);
    SphereTreeUpdate(&mTree);
    EXPECT_EQ(pMiddle->parent, pRight->parent);
    EXPECT_EQ(Child1(mTree.pNodeRoot), pMiddle->parent);
}

TEST_F(SphereTreeTest, QueriesOfAnEmptyTreeAndTheWholeLine)
{
    EXPECT_TRUE(RayHits(ALONG_X).empty());
    EXPECT_TRUE(SphereHits(EVERYWHERE).empty());

    Add(-50);
    SphereTreeUpdate(&mTree);
    // The ray starts past the sphere and points away from it: the line still meets it.
    EXPECT_EQ(RayHits(Ray{{0, 0, 0}, {1, 0, 0}}), (std::vector<int>{0}));
    EXPECT_TRUE(RayHits(Ray{{0, 5, 0}, {1, 0, 0}}).empty());
    // The centres are 2 apart, exactly the sum of the radii. At -47.9 the distance is 2.1 and the
    // spheres miss each other.
    EXPECT_EQ(SphereHits(Sphere{1, {-48, 0, 0}}), (std::vector<int>{0}));   // touching
    EXPECT_TRUE(SphereHits(Sphere{1, {-47.9f, 0, 0}}).empty());
}

TEST_F(SphereTreeTest, AFullResultArrayStopsAtTheFirstFoundFromTheChild1Side)
{
    Add(0);
    SphereTreeUpdate(&mTree);
    Add(10);
    SphereTreeUpdate(&mTree);
    Add(20);
    SphereTreeUpdate(&mTree);
    std::vector<int> all = RayHits(ALONG_X);
    ASSERT_EQ(all.size(), 3u);
    // The child1 of the root is the leaf added first, so the child1 read from it is its user data
    // and not a node.
    EXPECT_EQ(all[0], Value(Child1(mTree.pNodeRoot)->child1));
    // A smaller capacity must give a prefix of the full result, and with capacity 0 the query
    // reports nothing.
    EXPECT_EQ(RayHits(ALONG_X, 1), (std::vector<int>{all[0]}));
    EXPECT_EQ(RayHits(ALONG_X, 2), (std::vector<int>{all[0], all[1]}));
    EXPECT_TRUE(RayHits(ALONG_X, 0).empty());
}

TEST_F(SphereTreeTest, QueriesFindWhatALinearScanFinds)
{
    Random random;
    // A fixed seed repeats the same scene and the same queries on each run.
    RandomSeed(&random, 4242);
    std::vector<Sphere> spheres;
    for (int i = 0; i < 300; i++)
    {
        Vec3 center = RandomVec3InBox(&random, BBox{{-50, -50, -50}, {50, 50, 50}});
        spheres.push_back(Sphere{RandomFloatRange(&random, 0.1f, 4), center});
        Add(center, spheres.back().r);
        // Updating now and then links leaves in batches of up to seven, among nodes that are
        // already in place. The last five, 295 to 299, wait for the update after the loop.
        if (i % 7 == 0)
            SphereTreeUpdate(&mTree);
    }
    SphereTreeUpdate(&mTree);

    Camera camera = {1.0f, 0.75f, 1.0f, 40.0f, {1.0f, QUAT_IDENTITY, {0, 0, -20}}, false, 0.0f};
    Frustum frustum = FrustumFromCamera(camera);
    for (int q = 0; q < 20; q++)
    {
        SCOPED_TRACE(q);
        Vec3 origin = RandomVec3InBox(&random, BBox{{-60, -60, -60}, {60, 60, 60}});
        // The direction points from the origin to somewhere within 9 units per axis of the scene's
        // centre, so the rays cross the crowded region instead of mostly missing it.
        Ray ray = {origin, Norm(Vec3{0, 0, 0} - origin + RandomVec3InBox(&random, BBox{{-9, -9, -9}, {9, 9, 9}}))};
        Sphere probe = {RandomFloatRange(&random, 1, 20), RandomVec3InBox(&random, BBox{{-50, -50, -50}, {50, 50, 50}})};
        std::vector<int> rayExpected, sphereExpected, frustumExpected;
        // The reference applies the plain intersection functions to each sphere. It yields
        // ascending indices, which match the user values because Add ran once per sphere.
        for (int i = 0; i < (int)spheres.size(); i++)
        {
            if (IntersectRaySphere(ray, spheres[i]))
                rayExpected.push_back(i);
            if (IntersectSphereSphere(probe, spheres[i]))
                sphereExpected.push_back(i);
            if (FrustumIntersectsSphere(frustum, spheres[i]))
                frustumExpected.push_back(i);
        }
        // Room for 400 exceeds the 300 spheres, so nothing can be cut off. SphereHits keeps its
        // default of 64, which the probe's hits have to stay below.
        std::vector<int> rayFound = RayHits(ray, 400);
        std::vector<int> sphereFound = SphereHits(probe);
        std::vector<int> frustumFound = Found(
            [&](void** ppResults, int n) { return SphereTreeIntersectFrustum(&mTree, frustum, ppResults, n); }, 400);
        // The tree reports in traversal order, so the results are sorted before they are compared
        // with the ascending reference.
        std::sort(rayFound.begin(), rayFound.end());
        std::sort(sphereFound.begin(), sphereFound.end());
        std::sort(frustumFound.begin(), frustumFound.end());
        EXPECT_EQ(rayFound, rayExpected);
        EXPECT_EQ(sphereFound, sphereExpected);
        EXPECT_EQ(frustumFound, frustumExpected);
    }
}

TEST_F(SphereTreeTest, RemovingLiftsTheSiblingAndReleasesTheParent)
{
    SphereTreeNode* pOnly = Add(0);
    SphereTreeUpdate(&mTree);
    SphereTreeRemoveSphere(&mTree, pOnly);
    EXPECT_EQ(mTree.pNodeRoot, nullptr);
    EXPECT_EQ(SphereTreeGetNodeCount(), 0);

    // The removed leaf used up value 0, so A, B and C carry 1, 2 and 3.
    SphereTreeNode* pA = Add(0);
    SphereTreeUpdate(&mTree);
    SphereTreeNode* pB = Add(10);
    SphereTreeUpdate(&mTree);
    SphereTreeNode* pC = Add(11);
    SphereTreeUpdate(&mTree);
    ASSERT_EQ(SphereTreeGetNodeCount(), 5);
    // C at 11 is nearer to B at 10 than to A at 0, so B and C share an inner node below the root.
    // That makes three leaves and two inner nodes.
    SphereTreeNode* pPair = pC->parent;
    ASSERT_EQ(pPair->parent, mTree.pNodeRoot);

    SphereTreeRemoveSphere(&mTree, pB);             // C takes its parent's place under the root
    EXPECT_EQ(SphereTreeGetNodeCount(), 3);
    EXPECT_EQ(pC->parent, mTree.pNodeRoot);
    EXPECT_EQ(RayHits(ALONG_X), (std::vector<int>{1, 3}));

    SphereTreeRemoveSphere(&mTree, pC);             // A, alone, becomes the root
    EXPECT_EQ(mTree.pNodeRoot, pA);
    EXPECT_EQ(pA->parent, nullptr);
    EXPECT_EQ(SphereTreeGetNodeCount(), 1);
}

TEST_F(SphereTreeTest, RemovingAWaitingLeafKeepsTheRestOfTheQueue)
{
    Add(0);
    // With the newest leaf at the head, the list runs 10, 5, 0, so the removed leaf has a
    // neighbour on both sides that must be joined.
    SphereTreeNode* pMiddle = Add(5);
    Add(10);
    SphereTreeRemoveSphere(&mTree, pMiddle);
    EXPECT_EQ(SphereTreeGetNodeCount(), 2);
    SphereTreeUpdate(&mTree);
    std::vector<int> found = RayHits(ALONG_X);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{0, 2}));
}

TEST_F(SphereTreeTest, RemovingALeafOfAnotherTreeAssertsAndKeepsIt)
{
    SphereTree other;
    SphereTreeInit(&other);
    SphereTreeNode* pForeign = SphereTreeAddSphere(&other, Sphere{1, {0, 0, 0}}, nullptr);
    SphereTreeUpdate(&other);
    EXPECT_XASSERT(SphereTreeRemoveSphere(&mTree, pForeign), "");
    gResumedAsserts = 0;
    XAssertSetHook(CountAndResume);
    // Past the report the call must change nothing: the foreign leaf is still the root of its own
    // tree. The node count of 1 covers both trees, since they draw on the same pool.
    SphereTreeRemoveSphere(&mTree, pForeign);
    XAssertSetHook(nullptr);
    EXPECT_EQ(gResumedAsserts, 1);
    EXPECT_EQ(other.pNodeRoot, pForeign);
    EXPECT_EQ(SphereTreeGetNodeCount(), 1);
    // The fixture disposes just its own tree, so this one has to be emptied here or the node count
    // in TearDown would not be 0.
    SphereTreeDispose(&other);
}

TEST_F(SphereTreeTest, MovingALeafOutOfItsParentSendsItBackToWait)
{
    SphereTreeNode* pA = Add(0);
    SphereTreeUpdate(&mTree);
    SphereTreeNode* pB = Add(4);
    SphereTreeUpdate(&mTree);
    SphereTreeNode* pRoot = mTree.pNodeRoot;

    // The parent covers x from -1.3 to 5.3 thanks to its margin. A leaf moved to 0.5 spans -0.5 to
    // 1.5 and stays linked, with no pending work.
    SphereTreeUpdateSphere(&mTree, pA, Sphere{1, {0.5f, 0, 0}});
    EXPECT_EQ(pA->parent, pRoot);
    EXPECT_EQ(mTree.pPending, nullptr);
    EXPECT_EQ(pA->sphere.center.x, 0.5f);

    // At x = 30 the leaf leaves its parent's sphere. It is unlinked, its sibling B is lifted to
    // the root, and queries miss A until the next update links it again.
    SphereTreeUpdateSphere(&mTree, pA, Sphere{1, {30, 0, 0}});
    EXPECT_EQ(mTree.pNodeRoot, pB);
    EXPECT_EQ(mTree.pPending, pA);
    EXPECT_EQ(SphereHits(Sphere{1, {30, 0, 0}}), (std::vector<int>{}));
    SphereTreeUpdate(&mTree);
    EXPECT_EQ(SphereHits(Sphere{1, {30, 0, 0}}), (std::vector<int>{0}));

    // A waiting or lone leaf just takes its new sphere.
    SphereTreeNode* pWaiting = Add(100);
    SphereTreeUpdateSphere(&mTree, pWaiting, Sphere{2, {-100, 0, 0}});
    EXPECT_EQ(mTree.pPending, pWaiting);
    EXPECT_EQ(pWaiting->sphere.r, 2.0f);

    EXPECT_XASSERT(SphereTreeUpdateSphere(&mTree, pB, Sphere{-1, {0, 0, 0}}), "s.r >= 0");
    EXPECT_XASSERT(Add(0, -1), "sphere.r >= 0");
}

TEST_F(SphereTreeTest, DisposeReleasesLinkedAndWaitingNodes)
{
    for (int i = 0; i < 10; i++)
        Add((float)i);
    SphereTreeUpdate(&mTree);
    Add(50);
    Add(60);
    // Ten linked leaves need nine inner nodes, which makes 19, and the two waiting leaves bring it
    // to 21.
    ASSERT_EQ(SphereTreeGetNodeCount(), 21);
    // TearDown disposes the same tree once more, so disposing must also work on a tree that is
    // already empty.
    SphereTreeDispose(&mTree);
    EXPECT_EQ(SphereTreeGetNodeCount(), 0);
    EXPECT_EQ(mTree.pNodeRoot, nullptr);
    EXPECT_EQ(mTree.pPending, nullptr);
}

// Objects spawned at one point, linked one at a time: every tie descends into child1, so the tree
// is a chain as deep as it is wide, and a query keeps one leaf per level on its stack.
TEST_F(SphereTreeTest, ATreeDeeperThanTheQueryStackAssertsBeforeOverflowingAndStillDisposes)
{
    // Each new leaf lies one level deeper than the one before, so the last is at depth leafCount -
    // 1, which is MAX_OPEN_DEPTH + 199. The count must also stay within the 4096 reserved user
    // values.
    const int leafCount = MAX_OPEN_DEPTH + 200;
    SphereTreeNode* pLast = nullptr;
    for (int i = 0; i < leafCount; i++)
    {
        pLast = Add(0.0f, 0.1f);
        SphereTreeUpdate(&mTree);
    }
    int depth = 0;
    for (const SphereTreeNode* pNode = pLast; pNode->parent != nullptr; pNode = pNode->parent)
        depth++;
    ASSERT_GT(depth, MAX_OPEN_DEPTH);

    std::vector<void*> results(leafCount);
    EXPECT_XASSERT(SphereTreeIntersectRay(&mTree, ALONG_X, results.data(), leafCount), "stackHasRoom");
    // Resumed past the report, as under a debugger: the subtree that does not fit is left out and
    // nothing is written beyond the stack.
    gResumedAsserts = 0;
    XAssertSetHook(CountAndResume);
    // The array has room for all leaves, so a result below leafCount comes from the dropped
    // subtree and not from a full array.
    int found = SphereTreeIntersectRay(&mTree, ALONG_X, results.data(), leafCount);
    XAssertSetHook(nullptr);
    EXPECT_EQ(gResumedAsserts, 1);
    EXPECT_GT(found, MAX_OPEN_DEPTH / 2);
    EXPECT_LT(found, leafCount);

    // The query that ran short leaves the tree whole: a binary tree with n leaves has n - 1 inner
    // nodes.
    EXPECT_EQ(SphereTreeGetNodeCount(), 2 * leafCount - 1);
    SphereTreeDispose(&mTree);
    EXPECT_EQ(SphereTreeGetNodeCount(), 0);
}

} // namespace
