// Object drawing's arithmetic on a real Board: the frames of an object, its ground and draw
// offset, attachments' frames, sort keys and passes, the health bar's layout, and the object
// animation layer's bookkeeping.
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/HealthBar.h"
#include "code/objects/ObjectAnim.h"
#include "code/objects/ObjectDraw.h"
#include "math/Mat3.h"
#include "math/Mat4.h"

#include "support/AssertCapture.h"
#include "support/ObjectKit.h"

#include <gtest/gtest.h>

namespace
{

// Checks the numbers behind object drawing without drawing anything. An object's position, scale,
// flip and offsets give its world frame; the board's projection turns that into the screen frame,
// from which the 2D matrix, the ground frame and the health bar's frame are checked in turn.
// Expected frames are built by hand with Placed and compared element by element. Calls made on the
// wrong kind of object are expected to assert. The last tests drive the action queue by calling
// ObjAnimUpdate directly.
class ObjectDrawTest : public ObjectKit
{
protected:
    static Mat4 Placed(Vec3 position, Vec3 scale)
    {
        Mat4 m;
        // The builder returns a pointer to the local m, so it is dereferenced here to hand back a
        // copy rather than an address that dies with the function.
        return *Mat4FromPosQuatScale(&m, position, QUAT_IDENTITY, scale);
    }
    static void ExpectMatrix(const Mat4& actual, const Mat4& expected)
    {
        // Walks the matrix as a flat array from m11, which needs its sixteen floats to lie one
        // after another in memory.
        const float* a = &actual.m11;
        const float* e = &expected.m11;
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(a[i], e[i], 1e-3f) << "element " << i;
    }
    static void ExpectMatrix(const Mat3& actual, const Mat3& expected)
    {
        const float* a = &actual.m11;
        const float* e = &expected.m11;
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(a[i], e[i], 1e-3f) << "element " << i;
    }
};

TEST_F(ObjectDrawTest, TheWorldFrameMirrorsAFlippedObject)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    pOrc->mPosition = Vec3{500.0f, -10.0f, -900.0f};
    pOrc->mScale = 2.0f;
    Mat4 world;
    pOrc->GetObjectToWorldMatrix4(&world);
    ExpectMatrix(world, Placed(Vec3{500.0f, -10.0f, -900.0f}, Vec3{2.0f, 2.0f, 2.0f}));
    pOrc->mFlipped = 1;
    pOrc->mOffsetAnim = Vec3{3.0f, 0.0f, 0.0f};
    pOrc->mBumpOffset = Vec3{10.0f, 0.0f, 1.0f};
    pOrc->GetObjectToWorldMatrix4(&world);
    // Both offsets are added unmirrored: x is 500 + 3 + 10 = 513 and z is -900 + 1 = -899. The
    // flip only turns the x scale negative.
    ExpectMatrix(world, Placed(Vec3{513.0f, -10.0f, -899.0f}, Vec3{-2.0f, 2.0f, 2.0f}));
}

// A backstabbing knight stands 100 left of its backstab cell and faces the other way.
TEST_F(ObjectDrawTest, ABackstabbingKnightStandsBehindItsCellMirrored)
{
    GameObject* pKnight = MakeKnight(GO_KNIGHT_DAGGER, Cell(0, 1), 3);
    pKnight->mBackstabbing = 1;
    pKnight->mBackstabPlace = Cell(3, 2);
    // Measured from the backstab cell, not from the knight's own cell at (0, 1), which plays no
    // part in the frame while mBackstabbing is set.
    Vec3 stand = CombatPlaceToWorld(Cell(3, 2)) + Vec3{-100.0f, 0.0f, 0.0f};
    Mat4 world;
    pKnight->GetObjectToWorldMatrix4(&world);
    ExpectMatrix(world, Placed(stand, Vec3{-1.0f, 1.0f, 1.0f}));
    pKnight->mFlipped = 1;
    pKnight->GetObjectToWorldMatrix4(&world);
    // Backstabbing mirrors once and mFlipped mirrors again, so the two cancel out and the x scale
    // is positive.
    ExpectMatrix(world, Placed(stand, Vec3{1.0f, 1.0f, 1.0f}));
    // The ground point follows the stand as well, so what is laid on the ground stays under the
    // drawn knight.
    EXPECT_EQ(GameObjectGetGroundPos(pKnight), (Vec3{stand.x, 0.0f, stand.z}));
}

TEST_F(ObjectDrawTest, TheScreenFrameIsTheWorldFrameOnTheBoardsProjection)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(2, 1), 3);
    Mat4 world;
    pOrc->GetObjectToWorldMatrix4(&world);
    Mat4 expected;
    // The projection goes on the left: a point is first taken from object to world and then to the
    // screen.
    Mat4Multiply(&expected, gBoard->GetWorldToScreenMatrix(), world);
    Mat4 toScreen;
    pOrc->GetObjectToScreenMatrix4(&toScreen);
    ExpectMatrix(toScreen, expected);
    Mat3 toScreen2D;
    pOrc->GetObjectToScreenMatrix(&toScreen2D);
    Mat3 expected2D;
    Mat3FromMat4(&expected2D, expected);
    ExpectMatrix(toScreen2D, expected2D);
    // Screen-space objects are placed on the screen as they are.
    GameObject* pHud = Spawn(GO_FLOATING_TEXT, Cell(1, 1));
    pHud->mIsInScreenSpace = 1;
    pHud->mPosition = Vec3{870.0f, 609.0f, 0.0f};
    pHud->mFlipped = 1;
    pHud->GetObjectToScreenMatrix4(&toScreen);
    // The board's projection is left out, but the flip still mirrors the object.
    ExpectMatrix(toScreen, Placed(Vec3{870.0f, 609.0f, 0.0f}, Vec3{-1.0f, 1.0f, 1.0f}));
    // A screen-space object has no place in the world, so asking for its world frame asserts
    // instead of returning a wrong matrix.
    EXPECT_XASSERT(pHud->GetObjectToWorldMatrix4(&world), "!mIsInScreenSpace");
}

TEST_F(ObjectDrawTest, ParallaxImagesHaveTheirOwnFrameOnly)
{
    GameObject* pImage = Spawn(GO_PARALLAX, Cell(1, 1));
    pImage->mPosition = Vec3{40.0f, 300.0f, 0.0f};
    pImage->mScale = 0.5f;
    Mat4 layer;
    pImage->GetObjectToParallaxLayerMatrix4(&layer);
    ExpectMatrix(layer, Placed(Vec3{40.0f, 300.0f, 0.0f}, Vec3{0.5f, 0.5f, 0.5f}));
    Mat4 m;
    // A parallax image belongs to its layer: both the screen and the world frame assert for it,
    // and the layer frame asserts for an object of another type.
    EXPECT_XASSERT(pImage->GetObjectToScreenMatrix4(&m), "");
    EXPECT_XASSERT(pImage->GetObjectToWorldMatrix4(&m), "mObjectType != GO_PARALLAX");
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    EXPECT_XASSERT(pOrc->GetObjectToParallaxLayerMatrix4(&m), "mObjectType == GO_PARALLAX");
}

TEST_F(ObjectDrawTest, TheGroundIsTheRoomsFloorUnderTheObject)
{
    GameObject* pBat = MakeMonster(GO_BAT2, Cell(1, 1), 1);
    // Negative y is up, so the bat hovers 220 above the floor. The ground point drops that height
    // to 0 but keeps the sideways bump.
    pBat->mPosition.y = -220.0f;
    pBat->mBumpOffset = Vec3{5.0f, 0.0f, 0.0f};
    Vec3 ground = GameObjectGetGroundPos(pBat);
    EXPECT_EQ(ground, (Vec3{pBat->mPosition.x + 5.0f, 0.0f, pBat->mPosition.z}));
    Mat3 groundFrame = GameObjectGetGroundMatrix(pBat);
    Mat4 expected;
    // The ground frame is the ground point at unit scale, taken through the board's projection.
    Mat4Multiply(&expected, gBoard->GetWorldToScreenMatrix(), Placed(ground, Vec3{1.0f, 1.0f, 1.0f}));
    Mat3 expected2D;
    ExpectMatrix(groundFrame, *Mat3FromMat4(&expected2D, expected));
}

TEST_F(ObjectDrawTest, TheDrawOffsetIsTheHitShakeOnScreenExceptWhenFrozen)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    EXPECT_EQ(GameObjectGetDrawOffset(pOrc), (Vec2{0.0f, 0.0f}));
    pOrc->mHitDirection = Vec3{1.0f, 0.0f, 0.0f};
    pOrc->mHitShakeTime = 10;
    EXPECT_EQ(pOrc->GetHitShakeOffset(), (Vec3{-10.0f, 0.0f, 0.0f}));
    // A blow along +x with 10 steps of shake left moves the body 10 the other way; the shake
    // shrinks with the time left.
    EXPECT_EQ(GameObjectGetDrawOffset(pOrc), (Vec2{-10.0f, 0.0f}));
    pOrc->mHitDirection = Vec3{0.0f, 0.0f, 1.0f};   // depth moves up the screen by half
    EXPECT_EQ(GameObjectGetDrawOffset(pOrc), (Vec2{0.0f, 5.0f}));
    BuffApply(pOrc, BUFF_FROZEN, 1);
    // mHitShakeTime is still 10 here: being frozen hides the shake rather than ending it.
    EXPECT_EQ(pOrc->GetHitShakeOffset(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(pOrc->GetZeroOffset(), (Vec3{0.0f, 0.0f, 0.0f}));
}

TEST_F(ObjectDrawTest, AttachmentsFollowTheirSlotsFrame)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    Mat4 world;
    pOrc->GetObjectToWorldMatrix4(&world);
    // Slots 0 and 1 ride on the object's world frame and slot 2 gets the identity. Slot 3 is out
    // of range and asserts.
    ExpectMatrix(GameObjectGetAttachmentMatrix(pOrc, 0), world);
    ExpectMatrix(GameObjectGetAttachmentMatrix(pOrc, 1), world);
    ExpectMatrix(GameObjectGetAttachmentMatrix(pOrc, 2), MAT4_IDENTITY);
    EXPECT_XASSERT(GameObjectGetAttachmentMatrix(pOrc, 3), "");
    pOrc->mIsInScreenSpace = 1;
    // The world frame would assert for a screen-space object, so slot 0 falls back to the
    // identity.
    ExpectMatrix(GameObjectGetAttachmentMatrix(pOrc, 0), MAT4_IDENTITY);
}

TEST_F(ObjectDrawTest, SortKeysDrawNearerObjectsLater)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    pOrc->mPosition.z = -903.7f;
    // The key grows as z falls, so nearer objects draw later. The fraction is cut off: 903.7
    // counts as 903.
    EXPECT_EQ(pOrc->GetSortKey(), 130000 + 903);
    // Shadow keys start 20000 lower, which puts this shadow under the bodies, and they run the
    // other way, with nearer shadows drawn earlier.
    EXPECT_EQ(pOrc->GetShadowSortKey(), 110000 - 903);
    GameObject* pArrow = Spawn(GO_PROJECTILE, Cell(1, 1));
    pArrow->mPosition.z = -903.7f;
    // At the same depth the projectile gets 904 against the orc's 903, so it draws over the orc.
    EXPECT_EQ(pArrow->GetSortKey(), 130000 + 904);
    GameObject* pCarrier = Spawn(GO_DECORATION, Cell(1, 1), DECORATION_EFFECT_CARRIER);
    // An effect carrier gets the flat base key, while the decoration of subtype 37 below has its
    // depth taken off.
    EXPECT_EQ(pCarrier->GetShadowSortKey(), 110000);
    GameObject* pSign = Spawn(GO_DECORATION, Cell(1, 1), 37);
    pSign->mPosition.z = -900.0f;
    EXPECT_EQ(pSign->GetShadowSortKey(), 110000 - 900);
}

TEST_F(ObjectDrawTest, WhoHasAShadowPass)
{
    const std::pair<int, bool> cases[] = {
        {GO_KNIGHT_HEAL, true},     {GO_RESERVED_6, true},  {GO_BAT2, true},          {GO_GORB, true},
        {GO_GORB_BOX, true},        {GO_CANDY_EGG, true},   {GO_PROJECTILE_ARC, true},
        {GO_SCARECROW, true},       {GO_HAYBALE, true},     {GO_SWALLIGATOR, true},   {GO_OOZLING, true},
        {GO_ORC_WIZARD, true},      {GO_FLOATING_TEXT, false}, {GO_BARREL, false},    {GO_WARNING_ICON, false},
        {GO_OOZE, false},           {GO_OOZLING_POISON, false}, {GO_VASE, false},     {GO_GORB_RAT, false},
        {GO_NOVA, false},           {GO_DECORATION, false},
    };
    for (auto [type, pass] : cases)
        EXPECT_EQ(gBoard->CreateObjectOfType(type)->HasShadowPass(), pass) << type;
    // The subtype can overrule the type: a plain decoration has no shadow pass in the table above,
    // but an effect carrier has one.
    EXPECT_TRUE(gBoard->CreateObject(GO_DECORATION, DECORATION_EFFECT_CARRIER, 0)->HasShadowPass());
    EXPECT_TRUE(gBoard->CreateObject(GO_CLUTTER, 25, 0)->HasShadowPass());
}

// One slot's expected top left in the bar's own frame, given how many slots the bar has in total.
struct HeartCase
{
    int mSlots;
    int mIndex;
    Vec2 mPos;
};

TEST_F(ObjectDrawTest, HeartSlotsAreLaidOutInRows)
{
    // Rows are 12 apart and a single row sits at y -13. In a bar of 128, index 127 is row 7,
    // column 8 of rows of 17 slots 4 apart: x is -34 + 8 * 4 = -2 and y is -25 + 7 * 12 = 59.
    const HeartCase cases[] = {
        {1, 0, {-5.0f, -13.0f}},    {6, 5, {22.0f, -13.0f}},     {7, 6, {-35.0f + 60.0f, -13.0f}},
        {28, 27, {-28.0f + 54.0f, -13.0f}},
        {30, 0, {-37.0f, -25.0f}},  {30, 14, {33.0f, -25.0f}},   {30, 15, {-37.0f, -13.0f}},
        {57, 19, {-28.0f, -25.0f}}, {85, 22, {-33.0f, -37.0f}},
        {128, 0, {-34.0f, -25.0f}}, {128, 16, {30.0f, -25.0f}},  {128, 127, {-2.0f, 59.0f}},
    };
    for (const HeartCase& c : cases)
        EXPECT_EQ(HealthBarHeartPos(c.mSlots, c.mIndex), c.mPos) << c.mSlots << " slots, index " << c.mIndex;
}

struct FrameCase
{
    int mHealth;
    int mArmor;
    std::vector<int> mFrames;   // hearts of 2 and armour of 2
};

TEST_F(ObjectDrawTest, HeartsFillByEighthsAndArmourIsWhole)
{
    // A heart holds 24 health, so an eighth is 3. Eighths round down, but a heart with anything
    // left shows at least one: 47 fills the first heart and leaves 23, which shows 7, while 2
    // shows 1 instead of 0. An armour slot shows 8 or 0.
    const FrameCase cases[] = {
        {48, 2, {8, 8, 8, 8}}, {2, 0, {1, 0, 0, 0}}, {6, 1, {2, 0, 8, 0}}, {30, 0, {8, 2, 0, 0}},
        {24, 0, {8, 0, 0, 0}}, {0, 0, {0, 0, 0, 0}}, {47, 2, {8, 7, 8, 8}},
    };
    for (const FrameCase& c : cases)
    {
        GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 2);
        pOrc->mHealth = c.mHealth;
        pOrc->mArmor = c.mArmor;
        pOrc->mArmorTotal = 2;
        std::vector<int> frames;
        for (int i = 0; i < 4; i++)
            frames.push_back(HealthBarHeartFrame(pOrc, i));
        EXPECT_EQ(frames, c.mFrames) << "health " << c.mHealth;
    }
}

TEST_F(ObjectDrawTest, TheBarKeepsItsSizeOverItsTypesAnchor)
{
    GameObject* pSkeleton = MakeMonster(GO_SKELETON, Cell(1, 1), 2);
    Mat3 screen;
    pSkeleton->GetObjectToScreenMatrix(&screen);
    Mat3 bar = GameObjectGetHealthBarMatrix(pSkeleton);
    // The anchor is given in the bar's units, so it is multiplied by the bar's scale of 1.25
    // before it goes through the object's frame.
    Vec2 anchor = Mat3TransformPoint2D(screen, Vec2{0.0f, -123.0f * 1.25f});
    EXPECT_EQ(Mat3TransformPoint2D(bar, Vec2{0.0f, 0.0f}), anchor);
    EXPECT_FLOAT_EQ(bar.m11, 1.25f);
    pSkeleton->mScale = 1.3f;
    bar = GameObjectGetHealthBarMatrix(pSkeleton);
    // The object has grown to 1.3, yet the bar keeps its scale; only its place may follow the
    // object.
    EXPECT_FLOAT_EQ(bar.m11, 1.25f);
    EXPECT_FLOAT_EQ(bar.m22, 1.25f);

    struct AnchorCase
    {
        int mType;
        float mScale;
        Vec2 mAnchor;
    };
    const AnchorCase anchors[] = {
        {GO_SCARECROW, 1.0f, {0.0f, -175.0f}}, {GO_BARREL, 1.0f, {0.0f, -115.0f}}, {GO_BAT2, 1.0f, {0.0f, -50.0f}},
        {GO_SKELETON_KING, 1.3f, {0.0f, -128.0f * 1.3f}}, {GO_TURTLE, 1.0f, {0.0f, -110.0f}},
        {GO_OGRE, 1.0f, {40.0f, -128.0f}}, {GO_KNIGHT_SWORD, 1.0f, {0.0f, -128.0f}},
    };
    for (const AnchorCase& c : anchors)
    {
        GameObject* pObject = MakeMonster(c.mType, Cell(2, 1), 2);
        // Set before the frame is read, because the frame already contains the object's scale.
        pObject->mScale = c.mScale;
        Mat3 objectScreen;
        pObject->GetObjectToScreenMatrix(&objectScreen);
        Vec2 expected = Mat3TransformPoint2D(objectScreen, c.mAnchor * 1.25f);
        Vec2 actual = Mat3TransformPoint2D(GameObjectGetHealthBarMatrix(pObject), Vec2{0.0f, 0.0f});
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << c.mType;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << c.mType;
    }
    // A spear orc holds its spear from the start; the bar drops back once it is thrown.
    GameObject* pSpearOrc = MakeMonster(GO_ORC_SPEAR, Cell(3, 1), 2);
    Mat3 spearScreen;
    pSpearOrc->GetObjectToScreenMatrix(&spearScreen);
    EXPECT_EQ(Mat3TransformPoint2D(GameObjectGetHealthBarMatrix(pSpearOrc), Vec2{0.0f, 0.0f}),
              Mat3TransformPoint2D(spearScreen, Vec2{0.0f, -139.0f * 1.25f}));
    // Only this flag changes, so the frame read above still holds. The anchor goes from -139 to
    // -128, which at 1.25 brings the bar 13.75 lower.
    pSpearOrc->mHasSpear = 0;
    EXPECT_EQ(Mat3TransformPoint2D(GameObjectGetHealthBarMatrix(pSpearOrc), Vec2{0.0f, 0.0f}),
              Mat3TransformPoint2D(spearScreen, Vec2{0.0f, -128.0f * 1.25f}));
}

// Without its body flanim (the pool was full) an object's actions end at once, in order.
TEST_F(ObjectDrawTest, QueuedActionsPlayOneAfterAnother)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    ObjAnimSetIdle(pOrc, "idle_orc", 1.0f);
    ObjAnimPlay(pOrc, "basic_attack", 1.0f);
    ObjAnimQueue(pOrc, "hit", 1.0f);
    ObjAnimQueue(pOrc, "hit2", 1.0f);
    // Queued actions count as unfinished work, so the object is not done until the queue is empty
    // as well.
    EXPECT_FALSE(ObjAnimIsDone(pOrc));
    ObjAnimUpdate(pOrc);
    EXPECT_EQ(pOrc->mActionAnimName, nullptr);
    // Each update takes one entry off the queue, so the count goes from two to one here and to
    // none after the next update.
    EXPECT_EQ(pOrc->mNumQueuedAnims, 1);
    ObjAnimUpdate(pOrc);
    EXPECT_EQ(pOrc->mNumQueuedAnims, 0);
    EXPECT_TRUE(ObjAnimIsDone(pOrc));
    ObjAnimQueue(pOrc, "a", 1.0f);
    ObjAnimQueue(pOrc, "b", 1.0f);
    ObjAnimQueue(pOrc, "c", 1.0f);
    ObjAnimQueue(pOrc, "d", 1.0f);
    // No update runs in between, so the four actions above fill the queue. A fifth asserts instead
    // of overwriting or dropping an entry.
    EXPECT_XASSERT(ObjAnimQueue(pOrc, "e", 1.0f), "obj.mNumQueuedAnims < MAX_ANIM_QUEUE_SIZE");
}

TEST_F(ObjectDrawTest, ANewIdleWaitsForTheActionThatPlays)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(1, 1), 3);
    ObjAnimSetIdle(pOrc, "idle_orc", 1.0f);
    ObjAnimPlay(pOrc, "basic_attack", 1.0f);
    ObjAnimSetIdle(pOrc, "idle_axe_orc", 1.0f);
    // Setting an idle only records it while an action plays; the action is cut short by
    // ObjAnimStop, not by the new idle.
    EXPECT_STREQ(pOrc->mActionAnimName, "basic_attack");
    EXPECT_STREQ(pOrc->mIdleAnimName, "idle_axe_orc");
    ObjAnimStop(pOrc);
    EXPECT_EQ(pOrc->mActionAnimName, nullptr);
    // A dying object keeps its last action.
    ObjAnimPlay(pOrc, "death", 1.0f);
    pOrc->mState = GOSTATE_DEATH;
    // In another state this update would clear the action, since without a body flanim it ends at
    // once. GOSTATE_DEATH holds it, so the body does not go back to its idle.
    ObjAnimUpdate(pOrc);
    EXPECT_STREQ(pOrc->mActionAnimName, "death");
    EXPECT_XASSERT(ObjAnimBlendToIdle(pOrc, nullptr, 1.0f, 0), "action != NULL");
}

}   // namespace
