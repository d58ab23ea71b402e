/*
 * Checks how keyed animations pose a structure's bones, from loading to skinned vertices. The
 * fixture builds a small structure that names an animation, creates an instance of it and hands
 * back its StructureAnim; the tests then advance time with StructureUpdateAll and read the bone
 * transforms. Sampling, interpolation, composition and skinning are also called directly with
 * values worked out by hand.
 */
#include "StructureFixture.h"

#include "data/AnimSchema.h"
#include "data/AssetCatalog.h"
#include "data/StructureSchema.h"
#include "math/Mat4.h"
#include "math/Scalar.h"
#include "render/Anim.h"

#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

constexpr float kPi = 3.14159265f;

// A quaternion holds the sine and cosine of half the angle, so a turn by 0.2 has z = sin(0.1).
Quat AboutZ(float angle)
{
    return Quat{0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
}

class AnimTest : public StructureFixture
{
protected:
    // Two bones: "Root" at the origin and "Tip" 2 up, its child.
    XAsset* NewTwoBoneStructure(const char* path, XAsset* pAnimation, bool tipFirst = false)
    {
        TestStructureSpec spec;
        spec.subMeshes.push_back(TestSubMesh{"strip", {{0, 0, 0}, {0, 4, 0}, {1, 4, 0}}, {0, 1, 2}, {}, nullptr});
        spec.bones = {{"Root", -1, {0, 0, 0}}, {"Tip", 0, {0, 2, 0}}};
        // In this order both bones are roots, so the tip's final transform is its local pose
        // alone.
        if (tipFirst)
            spec.bones = {{"Tip", -1, {0, 2, 0}}, {"Root", -1, {0, 0, 0}}};
        spec.pAnimation = pAnimation;
        return NewStructure(path, spec);
    }

    // Each call overwrites mId, so after two calls only the later structure can be reached through
    // it; the earlier one's returned pointer is used instead.
    StructureAnim* AnimOf(XAsset* pStructure)
    {
        mId = StructureCreate(pStructure, WorldPlace{0, QUAT_IDENTITY, {0, 0, 0}});
        return StructureGet(mId)->pStructureAnim;
    }

    StructureID mId = 0;
};

// Thirty frames at 30 a second make a cycle of one second, and 50 steps of 10 ms are half of it.
// The position runs from the first key to the last, so 0.5 falls at 0.5 * 29 = 14.5.
TEST_F(AnimTest, ThirtyFramesAtThirtyASecondAreHalfwayAfterFiftySteps)
{
    std::vector<BoneTransform> keys;
    for (int f = 0; f < 30; f++)
    {
        // Keys are laid out frame by frame, and within a frame in the order of the animation's
        // bone names.
        keys.push_back(TestBoneAt({0, 0, 0}));
        keys.push_back(TestBoneAt({(float)f, 2, 0}));
    }
    XAsset* pAnimation = NewAnimation("res/count.anim", 30.0f, 30, {"Root", "Tip"}, keys);
    StructureAnim* pAnim = AnimOf(NewTwoBoneStructure("res/strip.structure", pAnimation));
    ASSERT_NE(pAnim, nullptr);
    EXPECT_TRUE(StructureTestFlag(StructureGet(mId), STRUCTURE_FLAG_SKINNED));
    const AnimSet* pSet = pAnim->animSets.GetHead();
    // The rate is in cycles a second: 30 frames a second over 30 frames.
    EXPECT_FLOAT_EQ(pSet->rate, 1.0f);
    for (int step = 0; step < 50; step++)
        StructureUpdateAll(10);
    EXPECT_NEAR(pSet->time, 0.5f, 0.0001f);
    // Frame 14.5 of keys 0..29.
    EXPECT_NEAR(pAnim->pBoneTransforms[1].t.x, 14.5f, 0.001f);
    EXPECT_NEAR(pAnim->pBoneTransforms[1].t.y, 2.0f, 0.0001f);
    // The skin matrix undoes the bind pose: a vertex at the tip's bind place moves by 14.5 in x.
    Vec3 moved;
    Mat43TransformPoint(&moved, pAnim->pBoneMatrices[1], Vec3{0, 2, 0});
    EXPECT_TRUE(TestNear(moved, Vec3{14.5f, 2, 0}, 0.001f));
}

TEST_F(AnimTest, SamplingHoldsTheEndsAndWraps)
{
    std::vector<BoneTransform> keys = {TestBoneAt({0, 0, 0}), TestBoneAt({5, 0, 0}), TestBoneAt({7, 0, 0})};
    XAsset* pAsset = NewAnimation("res/three.anim", 30.0f, 3, {"Tip"}, keys);
    const DefAnimImportData* pData = ((Animation*)AssetGetPtr(pAsset))->pAnimImportData;
    struct Case
    {
        const char* label;
        float t;
        float x;
    };
    // With three keys the time is scaled by 2: 0.25 gives 0.5, halfway from 0 to 5, so 2.5. At 1
    // there is no next key, and the last is held.
    const Case cases[] = {
        {"start", 0.0f, 0.0f}, {"between keys 0 and 1", 0.25f, 2.5f}, {"key 1", 0.5f, 5.0f},
        {"exactly 1 samples the last key", 1.0f, 7.0f}, {"below 0 holds the first", -0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        BoneTransform out;
        AnimGetCurrentBonePositionAtTime(pData, c.t, 0, &out);
        EXPECT_NEAR(out.t.x, c.x, 0.0001f);
    }

    XAsset* pOne = NewAnimation("res/one.anim", 30.0f, 1, {"Tip"}, {TestBoneAt({3, 0, 0})});
    const DefAnimImportData* pOneData = ((Animation*)AssetGetPtr(pOne))->pAnimImportData;
    // A single key leaves no interval to interpolate in, so each time gives exactly that key.
    for (float t : {0.0f, 0.4f, 1.0f})
    {
        BoneTransform out;
        AnimGetCurrentBonePositionAtTime(pOneData, t, 0, &out);
        EXPECT_EQ(out.t.x, 3.0f) << t;
    }
}

TEST_F(AnimTest, OppositeHemispheresInterpolateAlongTheShortArc)
{
    Quat a = AboutZ(0.1f);
    Quat b = AboutZ(0.3f);
    // The negated quaternion is the same rotation, but blending its raw components with a's would
    // take the long way round.
    Quat bNegated = {-b.x, -b.y, -b.z, -b.w};
    BoneTransform out;
    BoneTransformInterpolate(&out, TestBoneAt({0, 0, 0}, a), TestBoneAt({0, 0, 0}, bNegated), 0.5f);
    // The blend need not have unit length, so it is normalised before the comparison. Halfway
    // between 0.1 and 0.3 is 0.2, whose half angle is 0.1.
    Quat mid = Norm(out.r);
    EXPECT_NEAR(mid.z, std::sin(0.1f), 0.0001f);
    EXPECT_NEAR(mid.w, std::cos(0.1f), 0.0001f);
}

TEST_F(AnimTest, BonesNoAnimationNamesTakeTheIdentityAndUnknownNamesAddNothing)
{
    XAsset* pAnimation = NewAnimation("res/other.anim", 30.0f, 1, {"Elsewhere"}, {TestBoneAt({9, 9, 9})});
    StructureAnim* pAnim = AnimOf(NewTwoBoneStructure("res/strip.structure", pAnimation));
    ASSERT_NE(pAnim, nullptr);
    StructureUpdateAll(10);
    // The tip's local pose is the identity, not its bind pose: it sits at its parent's origin.
    EXPECT_TRUE(TestNear(pAnim->pBoneTransforms[1].t, Vec3{0, 0, 0}));
    EXPECT_EQ(pAnim->pBoneTransforms[1].r.w, 1.0f);
}

// The parent scales the child's offset, then turns it, then moves it: {1, 0, 0} becomes {2, 0, 0},
// then {0, 2, 0}, then {10, 2, 0}. The two quarter turns add up to a half turn.
TEST_F(AnimTest, ChildrenComposeOntoTheirParents)
{
    BoneTransform parent = TestBoneAt({10, 0, 0}, AboutZ(kPi / 2));
    parent.s = Vec3{2, 2, 2};
    BoneTransform child = TestBoneAt({1, 0, 0}, AboutZ(kPi / 2));
    BoneTransform out;
    BoneTransformCompose(&out, child, parent);
    EXPECT_TRUE(TestNear(out.t, Vec3{10, 2, 0}));
    Quat expected = AboutZ(kPi);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::fabs(Dot(out.r, expected)), 1.0f, 0.0001f);
    EXPECT_TRUE(TestNear(out.s, Vec3{2, 2, 2}));
}

// Two structures whose bones come in different orders share one animation: each poses its own
// "Tip", whichever comes first.
TEST_F(AnimTest, TwoBoneOrdersSharingAnAnimationEachPoseRight)
{
    XAsset* pAnimation = NewAnimation("res/lift.anim", 30.0f, 1, {"Root", "Tip"},
                                      {TestBoneAt({0, 0, 0}), TestBoneAt({0, 5, 0})});
    StructureAnim* pFirst = AnimOf(NewTwoBoneStructure("res/a.structure", pAnimation));
    StructureAnim* pSecond = AnimOf(NewTwoBoneStructure("res/b.structure", pAnimation, true));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    StructureUpdateAll(10);
    EXPECT_TRUE(TestNear(pFirst->pBoneTransforms[1].t, Vec3{0, 5, 0}));
    // Tracks are bound by bone name for each structure. Bound by position, this structure's "Root"
    // would get the lift of 5 instead.
    EXPECT_TRUE(TestNear(pSecond->pBoneTransforms[0].t, Vec3{0, 5, 0}));
    EXPECT_TRUE(TestNear(pSecond->pBoneTransforms[1].t, Vec3{0, 0, 0}));
}

TEST_F(AnimTest, KeysThatCannotPlayAreRefusedAtLoad)
{
    struct Case
    {
        const char* label;
        float fps;
        int frames;
        int keys;
    };
    // The first row has 3 keys where 2 frames of 2 bones need 4. The rate rows have the right 2
    // keys, so the rate is the sole reason to refuse them.
    const Case cases[] = {
        {"keys not frames x bones", 30.0f, 2, 3},
        {"no frame", 30.0f, 0, 0},
        {"rate 0", 0.0f, 1, 2},
        {"negative rate", -30.0f, 1, 2},
        {"an endless rate", std::numeric_limits<float>::infinity(), 1, 2},
        {"a rate that is no number", std::numeric_limits<float>::quiet_NaN(), 1, 2},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The keys are away from the origin, so a refused animation that played after all would
        // show in the tip's position.
        std::vector<BoneTransform> keys((size_t)c.keys, TestBoneAt({1, 1, 1}));
        std::string path = "res/bad" + std::to_string(n++) + ".anim";
        XAsset* pAnimation = NewAnimation(path.c_str(), c.fps, c.frames, {"Root", "Tip"}, keys);
        DebugOutputCapture output;
        AnimLoad(path.c_str(), AssetGetPtr(pAnimation));
        EXPECT_NE(output.Text().find("Animation refused"), std::string::npos) << output.Text();
        StructureAnim* pAnim = AnimOf(NewTwoBoneStructure(("res/s" + std::to_string(n) + ".structure").c_str(),
                                                         pAnimation));
        // The structure still gets its StructureAnim; only the list of sets is empty, and its
        // bones take the identity.
        ASSERT_NE(pAnim, nullptr);
        EXPECT_TRUE(pAnim->animSets.IsEmpty());
        StructureUpdateAll(10);
        EXPECT_TRUE(TestNear(pAnim->pBoneTransforms[1].t, Vec3{0, 0, 0}));
    }
}

TEST_F(AnimTest, PlayingAgainFreesTheSetsBefore)
{
    XAsset* pAnimation = NewAnimation("res/lift.anim", 30.0f, 1, {"Tip"}, {TestBoneAt({0, 5, 0})});
    StructureAnim* pAnim = AnimOf(NewTwoBoneStructure("res/a.structure", pAnimation));
    ASSERT_NE(pAnim, nullptr);
    StructureUpdateAll(10);
    // Creating the structure already started one set, and each call replaces the one before, so
    // the count stays 1.
    for (int i = 0; i < 3; i++)
        StructureAnimPlay(pAnim, pAnimation);
    EXPECT_EQ(pAnim->animSets.GetCount(), 1);
    StructureUpdateAll(10);
    // The fixture's dispose reports any set or binding left behind as a leak.
}

// The play position drops whole cycles at once: a step of millions of cycles ends at once.
TEST_F(AnimTest, AFastRateWrapsWithinOneCycle)
{
    // The rate is about 1.5e38 cycles a second, so one step covers some 1.5e36. Taking off one
    // cycle at a time would never end, since a float that large does not change when 1 is
    // subtracted.
    XAsset* pAnimation = NewAnimation("res/fast.anim", 3.0e38f, 2, {"Tip"}, {TestBoneAt({0, 0, 0}), TestBoneAt({1, 0, 0})});
    StructureAnim* pAnim = AnimOf(NewTwoBoneStructure("res/a.structure", pAnimation));
    ASSERT_NE(pAnim, nullptr);
    StructureUpdateAll(10);
    float time = pAnim->animSets.GetHead()->time;
    EXPECT_GE(time, 0.0f);
    EXPECT_LE(time, 1.0f);
}

// The structure names an animation, but there are no bones for it to move, so it is neither
// animated nor skinned.
TEST_F(AnimTest, AStructureWithoutBonesGetsNoAnimation)
{
    XAsset* pAnimation = NewAnimation("res/lift.anim", 30.0f, 1, {"Tip"}, {TestBoneAt({0, 5, 0})});
    TestStructureSpec spec;
    spec.subMeshes.push_back(TestSubMesh{"box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, nullptr});
    spec.pAnimation = pAnimation;
    StructureID id = StructureCreate(NewStructure("res/box.structure", spec), WorldPlace{});
    EXPECT_FALSE(StructureIsAnimated(StructureGet(id)));
    EXPECT_FALSE(StructureTestFlag(StructureGet(id), STRUCTURE_FLAG_SKINNED));
}

TEST(SkinVertexPosition, SumsTheWeightedBoneMatrices)
{
    Mat43 bones[2] = {};
    bones[0] = Mat43{1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0};   // moves 10 along x
    bones[1] = Mat43{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};   // a quarter turn about z
    struct Case
    {
        const char* label;
        // Four bone indices, then the weights that go with them, where 255 in total is full
        // weight.
        uint8_t skin[8];
        Vec3 expected;
    };
    // The point {1, 2, 3} goes to {11, 2, 3} by bone 0 and to {-2, 1, 3} by bone 1; the mixed row
    // weighs these by 127 and 128. With no weight the sum is zero, not the unskinned position.
    const Case cases[] = {
        {"all on bone 0", {0, 1, 0, 0, 255, 0, 0, 0}, {11, 2, 3}},
        {"all on bone 1", {1, 0, 0, 0, 255, 0, 0, 0}, {-2, 1, 3}},
        {"half each", {0, 1, 0, 0, 127, 128, 0, 0},
         {(11.0f * 127 - 2.0f * 128) / 255, (2.0f * 127 + 1.0f * 128) / 255, 3}},
        {"no weight", {1, 1, 1, 1, 0, 0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        uint8_t vertex[44] = {};
        Vec3 p = {1, 2, 3};
        memcpy(vertex, &p, 12);
        // The position is read from the start of the 44-byte vertex and the skin bytes from offset
        // 36, its last eight.
        memcpy(vertex + 36, c.skin, 8);
        EXPECT_TRUE(TestNear(SkinVertexPosition(vertex, bones), c.expected));
    }
}

} // namespace
