// What objects draw, through the sprite batch into the recording back end: the health bar's
// slots and icons, the status overlays, the shadow pass and the missile, each quad with its
// texture, texture cell, place and colour.
#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/HealthBar.h"
#include "code/objects/ObjectDraw.h"
#include "math/Mat3.h"

#include "support/ObjectKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Draws single objects through the sprite batch and checks each recorded quad. SetUp gives the
// textures known sizes, since a quad's corners follow from its texture's size; Corners then works
// out where a rectangle should land under an object's screen, ground or bar frame, and
// ExpectQuadAt compares the two. Quads are indexed in drawing order, so the checks also fix what
// lies over what. Frames come from the same functions that ObjectDrawTest checks, so here only the
// offsets within them are in question.
constexpr float CELL = 10.0f;   // the test strips' cells are 10 × 10 pixels

// The quad a texture rectangle of that size makes at that top left under the frame.
std::vector<Vec2> Corners(const Mat3& frame, Vec2 topLeft, Vec2 size)
{
    std::vector<Vec2> corners;
    // Top left, top right, bottom left, bottom right: ExpectQuadAt compares by index, so this must
    // stay the order in which the recorder stores a quad's points.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{size.x, 0}, Vec2{0, size.y}, size})
        corners.push_back(Mat3TransformPoint2D(frame, topLeft + corner));
    return corners;
}

class ObjectDrawingTest : public ObjectKit
{
protected:
    void SetUp() override
    {
        // The kit's own setup runs first, because the drawing setup and the textures build on it.
        ObjectKit::SetUp();
        StartDrawing();
        // Nine cells hold heart frames 0 to 8, from empty to full in eighths. The armour strip has
        // ten, so the two need different cell counts when read back.
        SizedTexture(gTex_health_bar_hearts2, 9 * (int)CELL, (int)CELL);
        SizedTexture(gTex_health_bar_hearts_poisoned, 9 * (int)CELL, (int)CELL);
        SizedTexture(gTex_health_bar_armor, 10 * (int)CELL, (int)CELL);
        SizedTexture(gTex_ui_resource_bar_back, 80, 16);
        SizedTexture(gTex_ui_buff_armor_decreased, 20, 20);
        SizedTexture(gTex_gorb_shadow, 40, 20);
        SizedTexture(gTex_ui_unit_selection_circle, 152, 74);
        for (XAsset* pIcon : {gTex_stun_overlay, gTex_onfire, gTex_onshock, gTex_onchill, gTex_zzz})
            SizedTexture(pIcon, 30, 30);
        SizedTexture(gTex_knight_shield_knight_hero2_weapon1_shield1_glow, 30, 60);
        SizedTexture(gTex_missile, 64, 32);
        SizedTexture(gTex_fireball_overlay, 110, 200);
    }

    static void ExpectQuadAt(const KitQuad& quad, const std::vector<Vec2>& corners)
    {
        for (int i = 0; i < 4; i++)
        {
            EXPECT_NEAR(quad.mPoints[i].x, corners[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(quad.mPoints[i].y, corners[i].y, 1e-3f) << "corner " << i;
        }
    }
    // The cell of a strip the quad shows, from its texture coordinates.
    static int CellOf(const KitQuad& quad, int cells)
    {
        // The left edge's texture coordinate times the cell count gives the cell. Adding a half
        // rounds to the nearest, so 7.9999 reads as cell 8 and not 7.
        return (int)(quad.mUVs[0].x * (float)cells + 0.5f);
    }
    // White with nothing added means that the sprite is drawn in its texture's own colours,
    // without a tint or flash.
    static bool IsWhite(const KitQuad& quad)
    {
        return ColorRgbaIEqual(quad.mColor.mColorNormal, ColorRgbaI{255, 255, 255, 255}) &&
               ColorRgbaIEqual(quad.mColor.mColorAdditive, ColorRgbaI{0, 0, 0, 0});
    }
    GameObject* Orc(int hearts) { return MakeMonster(GO_ORC, Cell(1, 1), hearts); }
};

// One bar to draw: the hearts and armour slots it has, what is left in them, and the strip cell
// expected in each slot.
struct BarCase
{
    const char* mName;
    int mHearts;
    int mHealth;
    int mArmorTotal;
    int mArmor;
    std::vector<int> mCells;   // of each slot, health first
};

TEST_F(ObjectDrawingTest, EachSlotOfTheBarShowsItsCell)
{
    const BarCase cases[] = {
        {"one slot at health 2: an eighth", 1, 2, 0, 0, {1}},
        {"one slot at health 6", 1, 6, 0, 0, {2}},
        {"three slots, one and a quarter hearts", 3, 30, 0, 0, {8, 2, 0}},
        {"armour after the hearts", 2, 48, 2, 1, {8, 8, 8, 0}},
        {"empty", 2, 0, 1, 0, {0, 0, 0}},
    };
    for (const BarCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        GameObject* pOrc = Orc(c.mHearts);
        pOrc->mHealth = c.mHealth;
        pOrc->mArmorTotal = c.mArmorTotal;
        pOrc->mArmor = c.mArmor;
        std::vector<KitQuad> quads = Draw([&] { pOrc->HealthBarDraw(); });
        // One quad more than there are slots: the bar's back is drawn first, underneath them.
        ASSERT_EQ(quads.size(), c.mCells.size() + 1);
        Mat3 bar = GameObjectGetHealthBarMatrix(pOrc);
        EXPECT_EQ(quads[0].mpTexture, gTex_ui_resource_bar_back);
        ExpectQuadAt(quads[0], Corners(bar, Vec2{-40.0f, -16.0f}, Vec2{80.0f, 16.0f}));
        int slots = (int)c.mCells.size();
        for (int i = 0; i < slots; i++)
        {
            SCOPED_TRACE(testing::Message() << "slot " << i);
            const KitQuad& slot = quads[1 + i];
            // Hearts take the first slots and armour follows in the same row, so slots are placed
            // by their index in the whole bar.
            bool heart = i < c.mHearts;
            EXPECT_EQ(slot.mpTexture, heart ? gTex_health_bar_hearts2 : gTex_health_bar_armor);
            // The two strips differ in length, so the cell must be read back with the count of the
            // strip in use. Health 30 fills one heart with 24 and leaves 6, two eighths, for the
            // next: cells 8, 2, 0.
            EXPECT_EQ(CellOf(slot, heart ? HEART_STRIP_FRAMES : ARMOR_STRIP_FRAMES), c.mCells[i]);
            ExpectQuadAt(slot, Corners(bar, HealthBarHeartPos(slots, i), Vec2{CELL, CELL}));
            EXPECT_TRUE(IsWhite(slot));
        }
        // The next case puts its orc on the same cell, so this one has to go first.
        gBoard->ClearAllObjects();
    }
}

// Thirty slots make two rows of fifteen, 5 apart; 128 make eight rows of 17, 4 apart, the rows
// below the second running down past the origin's block.
TEST_F(ObjectDrawingTest, LongBarsWrapIntoRows)
{
    for (int hearts : {30, 128})
    {
        GameObject* pBoss = MakeMonster(GO_SCARECROW, Cell(2, 1), hearts);
        std::vector<KitQuad> quads = Draw([&] { pBoss->HealthBarDraw(); });
        ASSERT_EQ(quads.size(), (size_t)hearts + 1);
        Mat3 bar = GameObjectGetHealthBarMatrix(pBoss);
        // The first slot, its neighbour, the slot that opens the second row of the thirty-slot
        // bar, and the last one.
        for (int i : {0, 1, 15, hearts - 1})
            ExpectQuadAt(quads[1 + i], Corners(bar, HealthBarHeartPos(hearts, i), Vec2{CELL, CELL}));
        gBoard->ClearAllObjects();
    }
    EXPECT_EQ(HealthBarHeartPos(30, 1) - HealthBarHeartPos(30, 0), (Vec2{5.0f, 0.0f}));
    EXPECT_EQ(HealthBarHeartPos(128, 17) - HealthBarHeartPos(128, 0), (Vec2{0.0f, 12.0f}));
}

TEST_F(ObjectDrawingTest, PoisonedHeartsAndBuffIconsBesideTheBar)
{
    GameObject* pOrc = Orc(2);
    BuffApply(pOrc, BUFF_POISON, 2);
    BuffApply(pOrc, BUFF_WEAKEN, 2);
    std::vector<KitQuad> quads = Draw([&] { pOrc->HealthBarDraw(); });
    // The back, two hearts and one icon. Poison shows by changing the hearts' texture and draws no
    // icon, yet it still takes up the first icon place.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[1].mpTexture, gTex_health_bar_hearts_poisoned);
    EXPECT_EQ(quads[2].mpTexture, gTex_health_bar_hearts_poisoned);
    // The weakening icon is the second buff: 28 further right, at 0.8 of its size.
    const KitQuad& icon = quads[3];
    EXPECT_EQ(icon.mpTexture, gTex_ui_buff_armor_decreased);
    Mat3 bar = GameObjectGetHealthBarMatrix(pOrc);
    // Icons start 45 right of the first heart and stand 28 apart. The 20 pixel icon at 0.8 is 16
    // wide, so its top left lies 8 before the centre.
    Vec2 centre = HealthBarHeartPos(2, 0) + Vec2{45.0f + 28.0f, -11.0f};
    ExpectQuadAt(icon, Corners(bar, centre - Vec2{8.0f, 8.0f}, Vec2{16.0f, 16.0f}));
    pOrc->mState = GOSTATE_DEATH;
    // A dying object loses its whole bar, back included, and so does one still being summoned
    // below.
    EXPECT_TRUE(Draw([&] { pOrc->HealthBarDraw(); }).empty());
    pOrc->mState = GOSTATE_SUMMONED;
    EXPECT_TRUE(Draw([&] { pOrc->HealthBarDraw(); }).empty());
}

TEST_F(ObjectDrawingTest, StatusOverlaysShakeWithTheBody)
{
    GameObject* pOrc = Orc(2);
    pOrc->mHitDirection = Vec3{1.0f, 0.0f, 0.0f};
    pOrc->mHitShakeTime = 4;
    BuffApply(pOrc, BUFF_STUNNED, 1);
    BuffApply(pOrc, BUFF_BURN, 2);
    pOrc->mShieldCovers = 1;
    Vec2 a = GameObjectGetDrawOffset(pOrc);
    // An assert, because the places expected below are built on this offset.
    ASSERT_EQ(a, (Vec2{-4.0f, 0.0f}));
    // The three numbers move different things: 5 and 8 shift the fire and the shield's cover,
    // while -113 is the height that the stun stars hang from.
    std::vector<KitQuad> quads = Draw([&] { GameObjectDrawStatusOverlays(pOrc, 5.0f, -113.0f, 8.0f); });
    ASSERT_EQ(quads.size(), 3u);
    Mat3 frame;
    pOrc->GetObjectToScreenMatrix(&frame);
    EXPECT_EQ(quads[0].mpTexture, gTex_stun_overlay);
    // Only the height counts here: the 5 and 8 do not move the stars.
    ExpectQuadAt(quads[0], Corners(frame, a + Vec2{-42.0f, -113.0f - 52.0f}, Vec2{30.0f, 30.0f}));
    EXPECT_EQ(quads[1].mpTexture, gTex_onfire);
    ExpectQuadAt(quads[1], Corners(frame, a + Vec2{-30.0f + 5.0f, -40.0f + 8.0f}, Vec2{30.0f, 30.0f}));
    EXPECT_TRUE(IsWhite(quads[0]));
    EXPECT_TRUE(IsWhite(quads[1]));
    // Without a shield knight holding its shield, the cover is the glow, at three quarters.
    EXPECT_EQ(quads[2].mpTexture, gTex_knight_shield_knight_hero2_weapon1_shield1_glow);
    ExpectQuadAt(quads[2], Corners(frame, a + Vec2{4.0f + 5.0f, -112.0f + 8.0f}, Vec2{30.0f, 60.0f}));
    EXPECT_TRUE(ColorRgbaIEqual(quads[2].mColor.mColorNormal, ColorRgbaI{255, 255, 255, 192}));
}

// Asleep, the snore shows with the body's tint, and blinks over its last 70 steps.
TEST_F(ObjectDrawingTest, TheSleepIconBlinksAtTheEnd)
{
    GameObject* pOrc = Orc(2);
    pOrc->mState = GOSTATE_ASLEEP;
    BuffApply(pOrc, BUFF_CHILLED, 2);
    // Over the last 70 steps these values fit a cycle of 15 in which the icon shows while the
    // remainder is below 10: 69 leaves 9 and shows, 59 leaves 14 and hides, 54 leaves 9 and shows
    // again. At 71 the blinking has not begun.
    const std::pair<int, bool> timers[] = {{100, true}, {71, true},  {70, false}, {69, true}, {60, true},
                                           {59, false}, {55, false}, {54, true},  {14, false}, {5, true}};
    for (auto [timer, shown] : timers)
    {
        pOrc->mStateTimer = timer;
        std::vector<KitQuad> quads = Draw([&] { GameObjectDrawStatusOverlays(pOrc, 0.0f, 0.0f, 0.0f); });
        // Chill adds no quad of its own here; it shows only in the icon's tint.
        ASSERT_EQ(quads.size(), shown ? 1u : 0u) << timer;
        if (shown)
        {
            EXPECT_EQ(quads[0].mpTexture, gTex_zzz);
            EXPECT_TRUE(ColorRgbaIEqual(quads[0].mColor.mColorNormal, ColorRgbaI{100, 100, 255, 255}));
        }
    }
}

TEST_F(ObjectDrawingTest, TheShadowPassMarksTheTurnAndLaysBlobsOnTheGround)
{
    GameObject* pTurtle = MakeMonster(GO_TURTLE, Cell(2, 1), 3);
    // Marks the turtle as the one whose turn it is, which adds the selection circle under its
    // shadow.
    gBoard->mActingMonsterId = GameObjectGetId(pTurtle);
    std::vector<KitQuad> quads = Draw([&] { pTurtle->GameObjectDrawShadow(); });
    ASSERT_EQ(quads.size(), 2u);
    Mat3 ground = GameObjectGetGroundMatrix(pTurtle);
    EXPECT_EQ(quads[0].mpTexture, gTex_ui_unit_selection_circle);
    // Half of 152 by 74 to the left and up, which centres the circle on the ground point.
    ExpectQuadAt(quads[0], Corners(ground, Vec2{-76.0f, -37.0f}, Vec2{152.0f, 74.0f}));
    // A turtle's blob is half as large again, and a tenth wider: centred on the ground point.
    Vec2 size = {40.0f * 1.1f * 1.5f * 1.1f, 20.0f * 1.5f};
    EXPECT_EQ(quads[1].mpTexture, gTex_gorb_shadow);
    ExpectQuadAt(quads[1], Corners(ground, size * -0.5f, size));
    gBoard->mState = BOARD_STATE_WALK_IN;
    // During the walk-in only one of the two quads is still drawn, although the turtle is still
    // the acting monster.
    EXPECT_EQ(Draw([&] { pTurtle->GameObjectDrawShadow(); }).size(), 1u);
}

// An object, the item it carries if it is one, and its blob's size as a multiple of the 40 by 20
// texture.
struct BlobCase
{
    const char* mName;
    int mType;
    int mItemType;
    Vec2 mScale;
};

TEST_F(ObjectDrawingTest, BlobShadowsBySize)
{
    // Each width has a last factor of 1.1 that the height lacks: the egg's blob is 40 * 2.2 = 88
    // wide and 20 * 1.6 = 32 high.
    const BlobCase cases[] = {
        {"a projectile", GO_PROJECTILE, 0, {1.1f * 1.1f, 1.0f}},
        {"a candy egg", GO_CANDY_EGG, 0, {2.0f * 1.1f, 1.6f}},
        {"an item", GO_GORB, GORB_BAT, {1.1f * 1.1f, 1.0f}},
        {"candy", GO_GORB, GORB_CANDY, {1.1f * 1.5f * 1.1f, 1.5f}},
        {"armour", GO_GORB, GORB_SPORT_ARMOR, {1.1f * 1.5f * 1.1f, 1.5f}},
    };
    for (const BlobCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        GameObject* pObject = Spawn(c.mType, Cell(1, 1));
        // Set before drawing, since an item's blob depends on its type: candy and armour get one
        // half as large again as the bat's.
        pObject->mItem.mGorbType = c.mItemType;
        std::vector<KitQuad> quads = Draw([&] { pObject->GameObjectDrawShadow(); });
        ASSERT_EQ(quads.size(), 1u);
        Vec2 size = Vec2{40.0f, 20.0f} * c.mScale;
        ExpectQuadAt(quads[0], Corners(GameObjectGetGroundMatrix(pObject), size * -0.5f, size));
        gBoard->ClearAllObjects();
    }
    GameObject* pHeld = Spawn(GO_GORB, Cell(1, 1));
    // An item held in a box casts no shadow of its own.
    pHeld->mHeldInBoxId = GameObjectGetId(Spawn(GO_GORB_BOX, Cell(1, 1)));
    EXPECT_TRUE(Draw([&] { pHeld->GameObjectDrawShadow(); }).empty());
}

TEST_F(ObjectDrawingTest, SpritesInAnObjectsFrameTakeItsTint)
{
    GameObject* pOrc = Orc(2);
    BuffApply(pOrc, BUFF_FROZEN, 2);
    // The freeze and the flash use separate parts of the colour, so both show at once: the freeze
    // multiplies the sprite down to a blue tint and the flash adds white on top.
    pOrc->mFlashTime = 3;
    std::vector<KitQuad> quads = Draw([&] { ObjDrawSprite(pOrc, gTex_zzz, -10.0f, -20.0f); });
    ASSERT_EQ(quads.size(), 1u);
    Mat3 frame;
    pOrc->GetObjectToScreenMatrix(&frame);
    ExpectQuadAt(quads[0], Corners(frame, Vec2{-10.0f, -20.0f}, Vec2{30.0f, 30.0f}));
    EXPECT_TRUE(ColorRgbaIEqual(quads[0].mColor.mColorNormal, ColorRgbaI{150, 150, 255, 255}));
    // The added alpha is 0, so the flash brightens the sprite without making it more opaque.
    EXPECT_TRUE(ColorRgbaIEqual(quads[0].mColor.mColorAdditive, ColorRgbaI{255, 255, 255, 0}));
}

TEST_F(ObjectDrawingTest, TheMissileFliesOnTheScreenAndBurstsInItsFrame)
{
    GameObject* pMissile = gBoard->CreateObjectOfType(GO_MISSILE);
    // Lets the missile run for ten steps before it is drawn, so the quad is checked against the
    // position it has by then.
    Step(10);
    std::vector<KitQuad> quads = Draw([&] { pMissile->GameObjectDraw(0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].mpTexture, gTex_missile);
    Mat3 screen = MAT3_IDENTITY;
    // In flight the position is taken as screen pixels for the top left corner, so the expected
    // frame is the identity and not the object's own.
    ExpectQuadAt(quads[0], Corners(screen, Vec2{pMissile->mPosition.x, pMissile->mPosition.y}, Vec2{64.0f, 32.0f}));
    MissileExplode(pMissile);
    quads = Draw([&] { pMissile->GameObjectDraw(0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].mpTexture, gTex_fireball_overlay);
    Mat3 frame;
    pMissile->GetObjectToScreenMatrix(&frame);
    // After the burst the object's screen frame applies. The 110 by 200 flame starts 55 left and
    // 200 up, so it stands centred on the object's origin with its foot there.
    ExpectQuadAt(quads[0], Corners(frame, Vec2{-55.0f, -200.0f}, Vec2{110.0f, 200.0f}));
}

}   // namespace
