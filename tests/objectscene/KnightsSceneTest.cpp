// The party drawn from the content the repository ships, in its formation: the turn's kid
// highlighted, the sword mid-swing, the dagger behind its target, and the hammer's smash cloud.
#include "ObjectScene.h"

#include "support/DoubleRecorder.h"
#include "support/Shots.h"

#include "code/Board.h"
#include "code/objects/GameObject.h"
#include "code/objects/HammerSmash.h"
#include "code/objects/HealthBar.h"
#include "code/objects/KnightSpecials.h"
#include "code/objects/Knights.h"
#include "code/objects/ObjectDraw.h"
#include "support/ObjectKit.h"

#include <iterator>

namespace
{

constexpr ColorRgbaI GROUND = {72, 96, 128, 255};

// Where a fighter stands, holding its cell as the Board's spawns and walks leave it.
void HoldCell(GameObject* pObject, CombatPlace place)
{
    pObject->mTargetPlace = place;
    pObject->mTargetZone = COMBATZONE_ROOM;
}

TEST_F(ObjectScene, Knights)
{
    ShipContent();
    ASSERT_TRUE(Start());
    const int classes[] = {GO_KNIGHT_SWORD, GO_KNIGHT_DAGGER, GO_KNIGHT_SHIELD, GO_KNIGHT_HAMMER, GO_KNIGHT_HEAL};
    CombatPlace anchor = Cell(-1, 1);
    GameObject* party[std::size(classes)] = {};
    for (int slot = 0; slot < (int)std::size(classes); slot++)
    {
        CombatPlace place = {anchor.mCoord + GetFormationOffset(slot)};
        party[slot] = Knight(classes[slot], place, 4);
        HoldCell(party[slot], place);
    }
    GameObject* pSword = party[0];
    GameObject* pDagger = party[1];
    GameObject* pHammer = party[3];
    GameObject* pHeal = party[4];
    GameObject* pFront = Monster(GO_SKELETON, Cell(0, 1), 4);
    HoldCell(pFront, Cell(0, 1));
    GameObject* pStabbed = Monster(GO_SKELETON, Cell(1, 2), 4);
    HoldCell(pStabbed, Cell(1, 2));
    DataId daggerId = GameObjectGetId(pDagger);
    DoubleAnswerWith<bool, const GameObject*, int>("KnightHasAffix", [daggerId](const GameObject* pKnight, int affix) {
        return affix == AFFIX_BACKSTAB && GameObjectGetId(pKnight) == daggerId;
    });
    gBoard->mActingKnightId = GameObjectGetId(pHeal);
    ObjectKitStep(1);

    ASSERT_EQ(KnightSwingStart(pSword), pFront);
    DefaultKnightStartSpecial(pDagger);
    ASSERT_EQ(pDagger->mBackstabbing, 1);
    GameObject* pSmash = HammerSmashStart(pHammer);
    ObjectKitStep(10);
    EXPECT_EQ(pHeal->mHighlighted, 1);
    EXPECT_EQ(pSword->mState, GOSTATE_KNIGHT_FIGHT);

    int borders = DoubleCount("EffectsPulseBorder");
    ScenePixels pixels = Frame(GROUND, [] { SceneDrawPasses(nullptr); });
    TestSaveShot("knights");

    // Only the highlighted knight draws its weapon's border.
    EXPECT_EQ(DoubleCount("EffectsPulseBorder"), borders + 1);
    for (GameObject* pKnight : party)
    {
        SCOPED_TRACE(testing::Message() << "knight of type " << pKnight->mObjectType);
        EXPECT_TRUE(SceneShowsAround(pixels, GROUND, SceneOnScreen(pKnight, Vec2{0.0f, -60.0f}), 12.0f, 30.0f)) << "its body";
        if (pKnight == pDagger)
            continue;
        Vec2 bar = Mat3TransformPoint2D(GameObjectGetHealthBarMatrix(pKnight), HealthBarGetHeartPos(pKnight, 0));
        EXPECT_TRUE(SceneShowsAround(pixels, GROUND, bar + Vec2{4.0f, 4.0f}, 3.0f, 3.0f)) << "its bar";
    }
    // The dagger is drawn behind its target, where its body showed above.
    EXPECT_GT(SceneOnScreen(pDagger, Vec2{0.0f, 0.0f}).x, SceneOnScreen(pStabbed, Vec2{0.0f, 0.0f}).x);
    EXPECT_TRUE(SceneShowsAround(pixels, GROUND, SceneOnScreen(pSmash, Vec2{0.0f, -20.0f}), 30.0f, 30.0f)) << "the cloud";
}

} // namespace
