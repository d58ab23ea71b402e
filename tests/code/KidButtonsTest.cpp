/*
 * Checks the combat buttons of the acting knight: what they cost, when they can be used, where
 * they are drawn and what a click on them starts. The fixture puts a hammer knight alone in an
 * encounter room, ready to choose. Rule checks such as KnightCanSwing are doubles with fixed
 * answers, so a test can separate the buttons' own rules, which depend on phase, places and
 * monsters, from the knight's. Drawing is checked through recorded quads, and effects through
 * recorded calls and the board's phase and mana.
 */
#include "RunFixture.h"

#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/GorbPower.h"
#include "code/KidButtons.h"
#include "app/Input.h"
#include "code/screens/Player.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/SpriteRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// mpKid is the acting knight, and mSprites records only between SetUp and TearDown, so drawing
// helpers work inside a test body.
class KidButtonsTest : public RunFixture
{
protected:
    // The order matters: the room is entered before the state and phase are forced to combat and
    // choosing, and the knight exists before its id is made the acting one. The doubles answer
    // true by default, so a refusal in a test comes from the board's state unless that test
    // changes an answer.
    void SetUp() override
    {
        RunFixture::SetUp();
        mSprites.Start();
        SpriteRecorder::SizedTexture(gTex_ui_move_arrows, 128, 96);
        SpriteRecorder::SizedTexture(gTex_ui_move_back, 112, 112);
        SpriteRecorder::SizedTexture(gTex_ui_yellow_button_normal, 96, 90);
        SpriteRecorder::SizedTexture(gTex_ui_yellow_button_shine, 96, 90);
        SpriteRecorder::SizedTexture(gTex_ui_yellow_button_refresh, 96, 90);
        SpriteRecorder::SizedTexture(gTex_ui_yellow_button_cost, 30, 24);
        SpriteRecorder::SizedTexture(gTex_ui_hammer_icon, 50, 50);
        EnterOneRoom(ROOM_KIND_ENCOUNTER);
        mpBoard->mState = BOARD_STATE_COMBAT;
        mpBoard->mCombatPhase = COMBAT_PHASE_CHOOSE;
        mpKid = Place(AddKnight(GO_KNIGHT_HAMMER, Vec3I{0, 0, 1}), 0, 1);
        mpBoard->mActingKnightId = GameObjectGetId(mpKid);
        DoubleAnswer<bool>("KnightCanAct", true);
        DoubleAnswer<bool>("KnightCanSwing", true);
        DoubleAnswer<bool>("KnightCanUseSpecial", true);
    }

    void TearDown() override
    {
        RunFixture::TearDown();
        mSprites.Stop();
    }

    // Position and target place are set to the same cell, so the object stands still there instead
    // of having somewhere left to go. It returns its argument so that it can wrap an AddKnight or
    // AddMonster call.
    static GameObject* Place(GameObject* pObject, int x, int z)
    {
        pObject->mPosition = CombatPlaceToWorld(CombatPlaceMake(x, 0, z));
        pObject->mZone = COMBATZONE_ROOM;
        pObject->mTargetPlace = CombatPlaceMake(x, 0, z);
        return pObject;
    }

    // Writes into the weapon that belongs to the knight type, not to one knight object. The affix
    // always goes into entry 0 with a count of 1, so a second call replaces the first affix
    // instead of adding to it.
    static void GiveAffix(int knightType, int affix)
    {
        GorbItem* pWeapon = KnightGetGorbItem(knightType, GORB_SLOT_KIND_WEAPON);
        pWeapon->mGorbType = 21;
        pWeapon->mNumAffixes = 1;
        pWeapon->mAffixes[0] = affix;
    }

    // Draws once and keeps the quads of one texture, still in drawing order. The draw callback
    // really runs, so each call is a fresh drawing under the state of that moment.
    std::vector<KitQuad> Quads(XAsset* pTexture, const std::function<void()>& draw)
    {
        std::vector<KitQuad> quads = mSprites.Draw(draw);
        std::erase_if(quads, [&](const KitQuad& quad) { return quad.mpTexture != pTexture; });
        return quads;
    }

    GameObject* mpKid = nullptr;
    SpriteRecorder mSprites;
};

TEST_F(KidButtonsTest, TheSpecialCostsByKidAndOneLessWithTheAffix)
{
    struct Case
    {
        int type;
        int cost;
        int costWithAffix;
    } cases[] = {{GO_KNIGHT_DAGGER, 2, 1}, {GO_KNIGHT_SHIELD, 3, 2}, {GO_KNIGHT_SWORD, 3, 2}, {GO_KNIGHT_HAMMER, 4, 3},
                 {GO_KNIGHT_HEAL, 3, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        GameObject* pKid = AddKnight(c.type, Vec3I{0, 0, 0});
        EXPECT_EQ(KidActionGetManaCostByType(c.type), c.cost);
        EXPECT_EQ(KidActionGetManaCost(pKid), c.cost);
        // Affix 10 takes one off the price: the hammer's 4 becomes 3, the dagger's 2 becomes 1.
        // Affix 11 then replaces it and the full price returns, so the discount depends on which
        // affix it is, not on having one.
        GiveAffix(KnightGetType(pKid), 10);
        EXPECT_EQ(KidActionGetManaCost(pKid), c.costWithAffix);
        GiveAffix(KnightGetType(pKid), 11);
        EXPECT_EQ(KidActionGetManaCost(pKid), c.cost) << "another affix";
    }
    // The price list covers knight types only; a monster type asserts.
    EXPECT_XASSERT(KidActionGetManaCostByType(GO_BAT2), "");
}

TEST_F(KidButtonsTest, ASpecialTheKidCannotAffordIsVeiledAndPaysDownToZero)
{
    // The hammer special costs 4, so 2 mana is too little. The double has to say so as well,
    // because the button asks KnightCanUseSpecial.
    mpBoard->mMana = 2;
    DoubleAnswer<bool>("KnightCanUseSpecial", false);
    RectF face = RectSetXYWH(585.0f, 670.0f, 96.0f, 90.0f);
    std::vector<KitQuad> quads = mSprites.Draw([&] { DrawKidActionSpecialButton(face, mpKid); });
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().mpTexture, gTex_ui_yellow_button_refresh) << "the veil goes over everything";
    std::vector<KitQuad> badges = Quads(gTex_ui_yellow_button_cost, [&] { DrawKidActionSpecialButton(face, mpKid); });
    ASSERT_EQ(badges.size(), 1u);
    // The cost badge starts 2 right of and 63 below the face's corner: 585 + 2 = 587 and 670 + 63
    // = 733.
    EXPECT_EQ(badges[0].mPoints[0], (Vec2{587.0f, 733.0f}));
    EXPECT_EQ(KidActionGetManaCost(mpKid), 4);
    EXPECT_FALSE(CanUseKidActionButton(1));

    // Mana is still 2 while the double now allows the special. Paying 4 out of 2 therefore shows
    // that the payment stops at 0 instead of reaching -2.
    DoubleAnswer<bool>("KnightCanUseSpecial", true);
    quads = mSprites.Draw([&] { DrawKidActionSpecialButton(face, mpKid); });
    EXPECT_EQ(Quads(gTex_ui_yellow_button_refresh, [&] { DrawKidActionSpecialButton(face, mpKid); }).size(), 0u);
    UseKidActionButton(1);
    EXPECT_EQ(mpBoard->mMana, 0);
    EXPECT_EQ(DoubleCount("DefaultKnightStartSpecial"), 1);
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_ACTION);
}

// Button 1 steps forward to the next column, 2 to the next higher z and 3 to the next lower z.
// With rows 0 to 2, button 2 closes at z = 2 and button 3 at z = 0. Forward closes when the
// monster stands in the very next column, as with the knight at x = 0 and the monster at x = 1.
TEST_F(KidButtonsTest, MoveArrowsStayOnTheRowsAndBehindTheMonsters)
{
    GameObject* pMonster = Place(AddMonster(GO_SKELETON), 2, 1);
    struct Case
    {
        const char* label;
        int kidZ;
        int monsterX;
        bool usable[NUM_MOVE_BUTTONS];
    } cases[] = {
        {"middle row, monster two columns on", 1, 2, {false, true, true, true}},
        {"monster in the next column", 1, 1, {false, false, true, true}},
        {"near row", 2, 3, {false, true, false, true}},
        {"far row", 0, 3, {false, true, true, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Place(mpKid, 0, c.kidZ);
        Place(pMonster, c.monsterX, 1);
        for (int i = 0; i < NUM_MOVE_BUTTONS; i++)
            EXPECT_EQ(MoveButtonCanUse(i), c.usable[i]) << i;
        // Rows of the arrow strip: 2 for an unusable arrow, else 0.
        std::vector<KitQuad> arrows = Quads(gTex_ui_move_arrows, [] { DrawMoveButtons(); });
        ASSERT_EQ(arrows.size(), (size_t)NUM_MOVE_BUTTONS);
        for (int i = 0; i < NUM_MOVE_BUTTONS; i++)
        {
            // The strip has three rows and four columns, one column for each button. An unusable
            // arrow 2 thus starts at u = 2/4 and v = 2/3, a usable one at the same u and v = 0.
            EXPECT_NEAR(arrows[i].mUVs[0].y, c.usable[i] ? 0.0f : 2.0f / 3.0f, 0.001f) << i;
            EXPECT_NEAR(arrows[i].mUVs[0].x, i / 4.0f, 0.001f) << i;
            EXPECT_EQ(arrows[i].mPoints[0], (Vec2{MoveButtonGetRect(i).x0, MoveButtonGetRect(i).y0}));
        }
    }
    EXPECT_EQ(MoveButtonGetRect(0).x0, 189.0f);
    EXPECT_EQ(MoveButtonGetRect(3).y0, 726.0f);
    EXPECT_XASSERT(MoveButtonGetRect(4), "moveButtonIndex >=0 && moveButtonIndex < NUM_MOVE_BUTTONS");
}

// The acting knight is at (0, 0, 1) and the other at (1, 0, 1). One press makes each walk to the
// other's cell, the acting knight first.
TEST_F(KidButtonsTest, MovingOntoAKnightSwapsThem)
{
    GameObject* pOther = Place(AddKnight(GO_KNIGHT_SWORD, Vec3I{1, 0, 1}), 1, 1);
    pOther->mSide = SIDE_KNIGHTS;
    mpKid->mSide = SIDE_KNIGHTS;
    UseMoveButton(1);
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_MOVING);
    EXPECT_EQ(DoubleCallTexts("DefaultKnightWalk"),
              (std::vector<std::string>{"DefaultKnightWalk(" + DoubleArgText(mpKid) + ", (1, 0, 1))",
                                        "DefaultKnightWalk(" + DoubleArgText(pOther) + ", (0, 0, 1))"}));
    // The phase is already MOVING here, yet the call still walks: the usability test is
    // MoveButtonCanUse's part, not UseMoveButton's.
    UseMoveButton(2);
    EXPECT_EQ(DoubleCount("DefaultKnightWalk"), 3) << "one more, to an empty place";
}

TEST_F(KidButtonsTest, AfterAMoveOnlySwingSpecialAndPassStayUsable)
{
    Place(AddMonster(GO_SKELETON), 1, 1);
    DoubleAnswer<bool>("KnightCanCharge", true);
    mpBoard->mCombatPhase = COMBAT_PHASE_MOVED;
    EXPECT_TRUE(CanUseKidActionButton(0));
    EXPECT_TRUE(CanUseKidActionButton(1));
    EXPECT_FALSE(CanUseKidActionButton(2));
    EXPECT_TRUE(CanUseKidActionButton(3));
    EXPECT_FALSE(KidCanCharge(mpKid));
    for (int i = 0; i < NUM_MOVE_BUTTONS; i++)
        EXPECT_FALSE(MoveButtonCanUse(i)) << i;
    struct Case
    {
        const char* label;
        int phase;
        // The last case keeps the choosing phase, in which the buttons would work, so the wait
        // flag alone is what blocks them.
        bool wait;
    } blocked[] = {{"moving", COMBAT_PHASE_MOVING, false}, {"acting", COMBAT_PHASE_ACTION, false},
                   {"waiting for idle", COMBAT_PHASE_CHOOSE, true}};
    for (const Case& c : blocked)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mCombatPhase = c.phase;
        mpBoard->mWaitForIdle = c.wait;
        for (int slot = 0; slot < NUM_KID_ACTION_SLOTS; slot++)
            EXPECT_FALSE(CanUseKidActionButton(slot)) << slot;
    }
}

// The nearest monster is three columns away, so slot 0 turns from a swing into a charge.
TEST_F(KidButtonsTest, WithNoMonsterAdjacentTheAttackChargesAndShowsItsArrow)
{
    Place(AddMonster(GO_SKELETON), 3, 1);
    DoubleAnswer<bool>("KnightCanCharge", true);
    DoubleAnswer<bool>("KnightCanSwing", false);
    EXPECT_TRUE(KidCanCharge(mpKid));
    EXPECT_TRUE(CanUseKidActionButton(0));
    RectF face = RectSetXYWH(425.0f, 670.0f, 96.0f, 90.0f);
    std::vector<KitQuad> arrows = Quads(gTex_ui_move_arrows, [&] { DrawKidAttackButton(face, mpKid); });
    ASSERT_EQ(arrows.size(), 1u);
    // The arrow sits at an offset of (61, 30) from the face's corner at (425, 670). Its u of 0.25
    // is column 1 of the strip, the forward arrow.
    EXPECT_EQ(arrows[0].mPoints[0], (Vec2{486.0f, 700.0f}));
    EXPECT_NEAR(arrows[0].mUVs[0].x, 0.25f, 0.001f);
    EXPECT_EQ(Quads(gTex_ui_yellow_button_refresh, [&] { DrawKidAttackButton(face, mpKid); }).size(), 0u);
    UseKidActionButton(0);
    EXPECT_EQ(DoubleCount("KnightChargeStart"), 1);
    EXPECT_EQ(DoubleCount("KnightSwingStart"), 0);
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_ACTION);

    // Without a charge and without a swing the Swing button is veiled.
    DoubleAnswer<bool>("KnightCanCharge", false);
    // Using the button moved the phase to ACTION, which would block the slot by itself. Going back
    // to choosing leaves the two false answers as the reason.
    mpBoard->mCombatPhase = COMBAT_PHASE_CHOOSE;
    EXPECT_TRUE(Quads(gTex_ui_move_arrows, [&] { DrawKidAttackButton(face, mpKid); }).empty());
    EXPECT_FALSE(Quads(gTex_ui_yellow_button_refresh, [&] { DrawKidAttackButton(face, mpKid); }).empty());
    EXPECT_FALSE(CanUseKidActionButton(0));
}

TEST_F(KidButtonsTest, AClickAnywhereInTheSlotUsesItsButton)
{
    struct Case
    {
        Vec2 point;
        int kind;
        int index;
    } cases[] = {
        {{385.0f, 628.0f}, HOVER_KID_ACTION, 0},    // the slot's corner, far outside the face
        {{544.0f, 767.0f}, HOVER_KID_ACTION, 0},
        {{600.0f, 700.0f}, HOVER_KID_ACTION, 1},
        {{736.0f, 628.0f}, HOVER_KID_ACTION, 3},
        {{896.0f, 768.0f}, HOVER_KID_ACTION, 3},
        {{384.0f, 700.0f}, HOVER_NONE, 0},
        {{260.0f, 700.0f}, HOVER_MOVE_BUTTON, 1},    // the forward arrow at (255, 693)
        {{200.0f, 700.0f}, HOVER_NONE, 0},           // the backward one is never usable
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        HoverTarget target = {};
        mpBoard->UpdateHover(c.point, &target);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.index, c.index);
    }
    InputData click = {};
    click.mType = INPUT_LBUTTON_DOWN;
    click.mPos = Vec2{390.0f, 760.0f};
    EXPECT_TRUE(mpBoard->LeftMouseDown(click));
    EXPECT_EQ(DoubleCount("KnightSwingStart"), 1);
    click.mPos = Vec2{800.0f, 700.0f};
    // The swing has left the choosing phase, so it is set back before the second click; otherwise
    // Pass would be refused.
    mpBoard->mCombatPhase = COMBAT_PHASE_CHOOSE;
    // Earlier updates are counted first, so turns[before] is the first one caused by the click.
    // Calling rfind with position 0 matches only at the start of the text, which pins the first
    // argument to the acting knight and leaves the rest open.
    size_t before = DoubleCallTexts("BuffTurnUpdate").size();
    EXPECT_TRUE(mpBoard->LeftMouseDown(click));
    // Pass ends the kid's turn.
    std::vector<std::string> turns = DoubleCallTexts("BuffTurnUpdate");
    ASSERT_GT(turns.size(), before);
    EXPECT_EQ(turns[before].rfind("BuffTurnUpdate(" + DoubleArgText(mpKid) + ", ", 0), 0u) << turns[before];
}

TEST_F(KidButtonsTest, TheActionAreaShowsOnlyInCombatWithAKid)
{
    // Each face is a nine-slice image of nine quads.
    auto faces = [&] { return Quads(gTex_ui_yellow_button_normal, [&] { mpBoard->DrawActionArea(); }).size() / 9; };
    EXPECT_EQ(faces(), 3u);
    mpBoard->mState = BOARD_STATE_CLEARED;
    EXPECT_EQ(faces(), 0u);
    // Combat is restored before the acting id is cleared, so the missing knight alone hides the
    // buttons. Hit testing must agree with drawing and find nothing at a point inside slot 0.
    mpBoard->mState = BOARD_STATE_COMBAT;
    mpBoard->mActingKnightId = 0;
    EXPECT_EQ(faces(), 0u);
    HoverTarget target = {};
    EXPECT_FALSE(mpBoard->HitTestKidButtons(Vec2{400.0f, 700.0f}, &target));
}

} // namespace
