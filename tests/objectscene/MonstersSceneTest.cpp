// The monsters drawn from the content the repository ships, as the Board's passes draw them, with
// their bars: some standing, some mid-attack, a thrown spear in flight, a bat over a knight, and a
// burst ooze's oozlings around its puddle.
#include "ObjectScene.h"

#include "code/Board.h"
#include "code/objects/GameObject.h"
#include "code/objects/HealthBar.h"
#include "code/objects/MonsterTurns.h"
#include "code/objects/Monsters.h"
#include "code/objects/ObjectDraw.h"
#include "support/ObjectKit.h"
#include "support/Shots.h"

#include <vector>

namespace
{

constexpr ColorRgbaI GROUND = {88, 112, 96, 255};

bool ShowsAround(const ScenePixels& pixels, Vec2 centre, float halfWidth, float halfHeight)
{
    return SceneShowsAround(pixels, GROUND, centre, halfWidth, halfHeight);
}

std::vector<GameObject*> OfType(int type)
{
    std::vector<GameObject*> out;
    for (GameObject* pObject : SceneLiveObjects())
    {
        if (pObject->mObjectType == type)
            out.push_back(pObject);
    }
    return out;
}

struct Fighter
{
    int type;
    int x, z;
    bool attacks;   // started on its turn before the frame (the melee ones stand next to the knights)
};

TEST_F(ObjectScene, Monsters)
{
    ShipContent();
    ASSERT_TRUE(Start());
    std::vector<GameObject*> knights = {Knight(GO_KNIGHT_SWORD, Cell(-2, 0), 4), Knight(GO_KNIGHT_SHIELD, Cell(-2, 1), 4),
                                        Knight(GO_KNIGHT_HAMMER, Cell(-2, 2), 4)};
    const Fighter fighters[] = {
        {GO_SKELETON, -1, 0, true},         {GO_SKELETON_SHIELD, 0, 0, false}, {GO_SKELETON_KING, 1, 0, false},
        {GO_SKELETON_ARCHER, 2, 0, true},   {GO_ORC, -1, 1, true},             {GO_ORC_WITCH, 0, 1, false},
        {GO_ORC_AXE, 1, 1, false},          {GO_ORC_SPEAR, 2, 1, true},        {GO_OGRE, -1, 2, true},
        {GO_OOZE_POISON, 0, 2, false},      {GO_OOZE, 1, 2, false},            {GO_BAT_GUY, 2, 2, false},
    };
    std::vector<GameObject*> monsters;
    for (const Fighter& f : fighters)
        monsters.push_back(Monster(f.type, Cell(f.x, f.z), 4));
    GameObject* pOoze = monsters[10];
    // The king's intro still runs, so he calls no skeleton into the frame.
    gBoard->mBossIntroRunning = true;
    ObjectKitStep(1);

    // The ranged ones throw first, so their missiles are under way when the frame is taken.
    for (size_t i = 0; i < std::size(fighters); i++)
    {
        if (fighters[i].attacks && (fighters[i].type == GO_SKELETON_ARCHER || fighters[i].type == GO_ORC_SPEAR))
        {
            ASSERT_TRUE(MonsterCombatActionStart(monsters[i])) << fighters[i].type;
        }
    }
    pOoze->TakeDamage(knights[1], 6.0f, pOoze->mHealth, 0, 1);
    ObjectKitStep(100);
    for (size_t i = 0; i < std::size(fighters); i++)
    {
        if (fighters[i].attacks && fighters[i].type != GO_SKELETON_ARCHER && fighters[i].type != GO_ORC_SPEAR)
        {
            ASSERT_TRUE(MonsterCombatActionStart(monsters[i])) << fighters[i].type;
        }
    }
    ObjectKitStep(8);
    // The bat guy's bat, caught mid-hang over the shield knight (its wobbling hang is long).
    std::vector<GameObject*> bats = OfType(GO_BAT2);
    ASSERT_FALSE(bats.empty());
    bats[0]->mPosition = knights[1]->mPosition + Vec3{0.0f, -170.0f, 0.0f};

    ScenePixels pixels = Frame(GROUND, [] {
        SceneDrawPasses([](GameObject* pObject) {
            if (pObject->mSide != 0)
                pObject->HealthBarDraw();
        });
    });
    TestSaveShot("monsters");

    for (GameObject* pMonster : monsters)
    {
        SCOPED_TRACE(testing::Message() << "monster of type " << pMonster->mObjectType);
        EXPECT_TRUE(ShowsAround(pixels, SceneOnScreen(pMonster, Vec2{0.0f, -50.0f}), 14.0f, 30.0f)) << "its body";
        if (pMonster == pOoze)
            continue;
        Vec2 bar = Mat3TransformPoint2D(GameObjectGetHealthBarMatrix(pMonster), HealthBarGetHeartPos(pMonster, 0));
        EXPECT_TRUE(ShowsAround(pixels, bar + Vec2{4.0f, 4.0f}, 3.0f, 3.0f)) << "its bar";
    }
    std::vector<GameObject*> spears = OfType(GO_PROJECTILE_ARC);
    ASSERT_EQ(spears.size(), 1u) << "the spear is in flight";
    EXPECT_TRUE(ShowsAround(pixels, SceneOnScreen(spears[0], Vec2{0.0f, 0.0f}), 8.0f, 8.0f)) << "the spear";
    EXPECT_TRUE(ShowsAround(pixels, SceneOnScreen(bats[0], Vec2{0.0f, -40.0f}), 10.0f, 10.0f)) << "the bat";
    std::vector<GameObject*> oozlings = OfType(GO_OOZLING);
    EXPECT_GE(oozlings.size(), 5u);
    for (GameObject* pOozling : oozlings)
        EXPECT_TRUE(ShowsAround(pixels, SceneOnScreen(pOozling, Vec2{0.0f, -20.0f}), 12.0f, 16.0f)) << "an oozling";
}

} // namespace
