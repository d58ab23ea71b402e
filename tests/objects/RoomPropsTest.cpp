// Room props on a real Board: herbs and their rise, decorations that carry effects, barrels,
// cloud platforms and the healing well.
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/RoomProps.h"
#include "code/screens/Player.h"
#include "code/screens/InventoryActions.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "sound/Sound.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/FlanimFixture.h"
#include "support/ObjectKit.h"

#include <gtest/gtest.h>

namespace
{

class RoomPropsTest : public ObjectKit
{
protected:
    // Sets what the shop lookup answers: an entry for the herb bag whose last field tells whether
    // it was bought. A test that never calls this sees a shop without the bag, which is a
    // different case from a bag that is stocked but not bought.
    void BuyHerbBag(bool bought)
    {
        mHerbBag = ShopItem{GORB_HERB_BAG, 0, 0, 0, 0, bought ? 1 : 0};
        DoubleAnswer<ShopItem*>("GetShopItemForGorbType", &mHerbBag);
    }

    // A member and not a local, because the lookup hands out its address and herbs ask for it long
    // after BuyHerbBag has returned.
    ShopItem mHerbBag = {};
};

TEST_F(RoomPropsTest, ClutterTakesItsPickRectangleAndHerbKind)
{
    struct Row
    {
        int subtype;
        RectF pick;
        int itemType;
        bool herb;
    };
    // Subtypes 23 and 24 are plain clutter without an item, 25 and 26 are herbs, and 27 is past
    // the last known kind, so spawning it asserts.
    const Row rows[] = {
        {23, {-25, -50, 25, 6}, GORB_NONE, false},
        {24, {-25, -50, 25, 6}, GORB_NONE, false},
        {25, {-31, -62, 31, 12}, GORB_SWEETBLOOM, true},
        {26, {-31, -50, 31, 12}, GORB_TOADSHROOM, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.subtype);
        GameObject* pClutter = Spawn(GO_CLUTTER, Cell(2, 1), row.subtype);
        EXPECT_EQ(pClutter->mPickRect, row.pick);
        EXPECT_EQ(pClutter->mItem.mGorbType, row.itemType);
        EXPECT_EQ(pClutter->IsHerb(), row.herb);
    }
    EXPECT_XASSERT(Spawn(GO_CLUTTER, Cell(2, 1), 27), "");
}

TEST_F(RoomPropsTest, AHerbIsOfferedOnlyWithTheBoughtHerbBag)
{
    GameObject* pHerb = Spawn(GO_CLUTTER, Cell(2, 1), 26);
    EXPECT_FALSE(pHerb->IsClickable()) << "the shop never stocked the bag";
    BuyHerbBag(false);
    EXPECT_FALSE(pHerb->IsClickable());
    BuyHerbBag(true);
    EXPECT_TRUE(pHerb->IsClickable());
    // The bag is still bought at this point, so the herb's rising state alone must turn taps away.
    pHerb->HerbCollect();
    EXPECT_FALSE(pHerb->IsClickable()) << "not while it rises";
}

TEST_F(RoomPropsTest, ATappedHerbRisesShowingItsNameOnceAndIsBanked)
{
    struct Row
    {
        int subtype;
        const char* name;
        int slotType;
    };
    const Row rows[] = {{25, "Sweetbloom", GORB_SWEETBLOOM}, {26, "Toadshroom", GORB_TOADSHROOM}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        *gPlayer = Player();
        // Forgets the previous row's sounds, as the check below expects exactly one.
        ForgetSounds();
        GameObject* pHerb = Spawn(GO_CLUTTER, Cell(2, 1), row.subtype);
        pHerb->HerbCollect();
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/gorb_herb_pickup.sound"});
        EXPECT_EQ(pHerb->mState, GOSTATE_HERB_RISING);
        EXPECT_EQ(pHerb->mDrawLayer, 300000);
        // The herb is in the player's slot as soon as it is collected, before the rise begins; the
        // animation that follows is only for show.
        EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_HERB_FIRST].mGorbType, row.slotType);
        EXPECT_TRUE(Popups().empty());
        Step();
        std::vector<GameObject*> names = ObjectsOfType(GO_FLOATING_TEXT);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(std::string(names[0]->mText.CStr()), row.name);
        EXPECT_EQ(names[0]->mSubtype, FLOATING_TEXT_HERB);
        EXPECT_EQ(names[0]->mPosition, (pHerb->mPosition + Vec3{0.0f, -25.0f, 0.0f}));
        // The rise lasts 60 steps. The first one shows the name, these 58 bring the count to 59
        // with the herb still present, and the next one removes it.
        Step(58);
        EXPECT_EQ(ObjectsOfType(GO_FLOATING_TEXT).size(), 1u) << "the name is shown once";
        EXPECT_FALSE(pHerb->mRemove);
        Step();
        EXPECT_TRUE(ObjectsOfType(GO_CLUTTER).empty());
        // The name outlives the herb, so it is flagged and stepped away here; otherwise the next
        // row would count two texts.
        for (GameObject* pText : ObjectsOfType(GO_FLOATING_TEXT))
            pText->mRemove = 1;
        Step();
    }
}

TEST_F(RoomPropsTest, AHerbRisesFiftyUnitsFastThenSlowly)
{
    GameObject* pHerb = Spawn(GO_CLUTTER, Cell(2, 1), 25);
    Vec3 start = pHerb->mPosition;
    pHerb->HerbCollect();
    Step(30);
    // 2t − t² at half way: three quarters of the rise.
    EXPECT_NEAR(start.y - pHerb->mPosition.y, 37.5f, 1e-3f);
    // Step 59 is the last at which the herb can still be read. There t = 59/60 and 2t - t² = 1 -
    // (1/60)², so it has risen about 49.99 of its 50 units.
    Step(29);
    EXPECT_NEAR(start.y - pHerb->mPosition.y, 50.0f * (1.0f - 1.0f / 3600.0f), 1e-3f);
}

TEST_F(RoomPropsTest, AHerbWithNoHerbSlotLeftStaysWhereItGrows)
{
    // Fills the whole herb range, leaving no slot to bank into. Collecting must then be refused
    // before anything changes, with no sound and no change of state.
    for (int slot = PLAYER_SLOT_HERB_FIRST; slot <= PLAYER_SLOT_HERB_LAST; slot++)
        gPlayer->mSlots[slot].mGorbType = GORB_TOADSHROOM;
    GameObject* pHerb = Spawn(GO_CLUTTER, Cell(2, 1), 25);
    pHerb->HerbCollect();
    EXPECT_EQ(pHerb->mState, GOSTATE_NORMAL);
    EXPECT_TRUE(SoundsPlayed().empty());
    // Longer than a full 60-step rise, so a herb that had started rising unnoticed would be gone
    // by now.
    Step(100);
    EXPECT_EQ(ObjectsOfType(GO_CLUTTER).size(), 1u);
}

// ---- Decorations ----

TEST_F(RoomPropsTest, ACarrierGoesTheStepItsEffectEnds)
{
    struct Row
    {
        const char* label;
        int subtype;
    };
    const Row rows[] = {{"world carrier", DECORATION_EFFECT_CARRIER}, {"screen carrier", 40}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // Supplies the animation the effect is made from; it lives for one row, so each row
        // attaches to a fresh one.
        FlanimFixture flash(gFla_effects_flash_hits, {{"hit1", 0, 5, 30.0f}}, 6);
        // This carrier never gets an effect and so must go on the first step, while the one below
        // is kept by its attachment.
        Spawn(GO_DECORATION, Cell(2, 1), row.subtype);
        GameObject* pCarrying = Spawn(GO_DECORATION, Cell(2, 1), row.subtype);
        FlanimInstance* pEffect = pCarrying->AttachFlanim3(0, gFla_effects_flash_hits, Vec3{0.0f, 0.0f, 0.0f});
        ASSERT_NE(pEffect, nullptr);
        Step();
        EXPECT_EQ(ObjectsOfType(GO_DECORATION), std::vector<GameObject*>{pCarrying}) << "the empty one went";
        Step(5);
        EXPECT_EQ(ObjectsOfType(GO_DECORATION).size(), 1u);
        // Destroying the attached effect by hand stands for its end. The carrier is not told; it
        // finds itself empty at its next step and goes.
        AttachmentDestroyFlanim(&pCarrying->mAttachments[0], pEffect);
        Step();
        EXPECT_TRUE(ObjectsOfType(GO_DECORATION).empty());
    }
}

TEST_F(RoomPropsTest, SignsAndRemainsStay)
{
    // Neither has an effect attached, which would finish a carrier on its first step; 500 steps
    // show that these two kinds are exempt from that rule.
    Spawn(GO_DECORATION, Cell(1, 1), 37);
    Spawn(GO_DECORATION, Cell(2, 1), 38);
    Step(500);
    EXPECT_EQ(ObjectsOfType(GO_DECORATION).size(), 2u);
}

TEST_F(RoomPropsTest, DecorationsDrawTheirPictures)
{
    StartDrawing();
    SizedTexture(gTex_doodad_choose_one_sign, 214, 160);
    SizedTexture(gTex_monster_swalligator_swalligator_dead, 130, 60);
    struct Row
    {
        int subtype;
        XAsset* pTexture;
        Vec2 topLeft;
    };
    // Each picture is centred on x and reaches slightly below the object's position: 214 by 160
    // starts at -107 and 5 - 160 = -155, and 130 by 60 at -65 and 3 - 60 = -57.
    const Row rows[] = {{37, gTex_doodad_choose_one_sign, {-107.0f, -155.0f}},
                        {38, gTex_monster_swalligator_swalligator_dead, {-65.0f, -57.0f}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.subtype);
        GameObject* pDecoration = Spawn(GO_DECORATION, Cell(2, 1), row.subtype);
        Step();
        std::vector<KitQuad> quads = Draw([pDecoration] { pDecoration->GameObjectDraw(0); });
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].mpTexture, row.pTexture);
        Vec3 screen;
        // The offsets apply on the screen, so the position is transformed first and the offset
        // added afterwards.
        Mat4TransformPoint(&screen, gBoard->GetWorldToScreenMatrix(), pDecoration->mPosition);
        EXPECT_NEAR(quads[0].mPoints[0].x, screen.x + row.topLeft.x, 0.01f);
        EXPECT_NEAR(quads[0].mPoints[0].y, screen.y + row.topLeft.y, 0.01f);
    }
}

// ---- Barrels, platforms, wells ----

TEST_F(RoomPropsTest, ABarrelHasSixHeartsAndSitsJustUnderNewObjects)
{
    GameObject* pBarrel = Spawn(GO_BARREL, Cell(2, 1));
    EXPECT_EQ(pBarrel->mHealthTotal, 144);
    EXPECT_EQ(pBarrel->mHealth, 144);
    // One below the layer that new objects get, so a barrel is drawn beneath whatever else shares
    // its place.
    EXPECT_EQ(pBarrel->mDrawLayer, 129999);
    EXPECT_EQ(Spawn(GO_CLOUD_PLATFORM, Cell(2, 1), 22)->mPickRect, (RectF{-60.0f, -30.0f, 60.0f, 30.0f}));
}

TEST_F(RoomPropsTest, TheWellHealsEveryKnightOnceThenRefusesTaps)
{
    // Provides the three animations the well switches between: full, empty, and the one played
    // when it is used.
    FlanimFixture body(gFla_encounter_healing_well_healing_well,
                       {{"idle full", 0, 9, 30.0f}, {"idle empty", 10, 19, 30.0f}, {"emptying", 20, 39, 30.0f}}, 40);
    GameObject* pWell = Spawn(GO_HEALING_WELL, Cell(3, 1), 35);
    EXPECT_EQ(pWell->mPickRect, (RectF{-187.0f, -412.0f, 150.0f, 37.0f}));
    EXPECT_STREQ(pWell->mIdleAnimName, "idle full");
    GameObject* pSword = MakeKnight(GO_KNIGHT_SWORD, Cell(0, 0), 3);
    GameObject* pHealer = MakeKnight(GO_KNIGHT_HEAL, Cell(0, 2), 4);
    // Different losses show that the well fills health up instead of adding a fixed amount: one
    // knight gains 67 to reach 72, the other 36 to reach 96.
    pSword->mHealth = 5;
    pHealer->mHealth = 60;
    EXPECT_TRUE(pWell->IsClickable());
    HealingWellClick(pWell);
    EXPECT_EQ(pSword->mHealth, 72);
    EXPECT_EQ(pHealer->mHealth, 96);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/heal.sound"});
    EXPECT_TRUE(pWell->mWellUsed);
    EXPECT_FALSE(pWell->IsClickable());
    // The idle animation is already the empty one while the emptying action plays, so the well
    // settles into the right look once the action ends.
    EXPECT_STREQ(pWell->mIdleAnimName, "idle empty");
    EXPECT_STREQ(pWell->mActionAnimName, "emptying");
}

} // namespace
