// The bosses and hazards drawn from the content the repository ships, as the Board's passes draw
// them: the star boss in its second phase with its dots out and its laser on, the sleeping wizard
// and its crow, two rolling haybales, a leaf monster, a swalligator and a turtle before the knights.
#include "ObjectScene.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "code/objects/StarBoss.h"
#include "render/Attachment.h"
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

GameObject* Place(int type, Vec3 position, uint32_t roomId)
{
    GameObject* pObject = gBoard->CreateObject(type, 0, 0);
    pObject->mRoomInstanceId = roomId;
    pObject->mPosition = position;
    pObject->mSide = SIDE_MONSTERS;
    pObject->GameObjectPostInit();
    return pObject;
}

TEST_F(ObjectScene, Bosses)
{
    ShipContent();
    ASSERT_TRUE(Start());
    Knight(GO_KNIGHT_SWORD, Cell(-2, 0), 4);
    Knight(GO_KNIGHT_SHIELD, Cell(-2, 1), 4);
    Knight(GO_KNIGHT_HAMMER, Cell(-2, 2), 4);
    std::vector<GameObject*> bodies = {Monster(GO_TURTLE, Cell(-1, 0), 4), Monster(GO_SWALLIGATOR, Cell(-1, 1), 4),
                                       Monster(GO_LEAF_MONSTER, Cell(-1, 2), 4)};
    GameObject* pWizard = Monster(GO_SCARECROW, Cell(1, 0), 8);
    // Off its perch, clear of the wizard's hat.
    GameObject* pCrow = Place(GO_CROW, pWizard->mPosition + Vec3{150.0f, -190.0f, 10.0f}, mRoomId);
    GameObject* pStar = Monster(GO_STAR_WUBBET, Cell(2, 2), 80);
    bodies.insert(bodies.end(), {pWizard, pCrow, pStar});
    // Below half health the star opens its second phase with its laser and dots together.
    pStar->mHealth = pStar->mHealthTotal / 2;
    ObjectKitStep(2);
    ASSERT_EQ(pStar->mState, GOSTATE_STAR_LASER_AND_DOTS);
    ObjectKitStep(100);
    // Dropped late, so they have rolled only a step.
    std::vector<GameObject*> haybales = {Place(GO_HAYBALE, CombatPlaceToWorld(Cell(0, 1)), mRoomId),
                                         Place(GO_HAYBALE, CombatPlaceToWorld(Cell(1, 2)), mRoomId)};
    ObjectKitStep(1);
    std::vector<GameObject*> dots;
    for (GameObject* pObject : SceneLiveObjects())
    {
        if (pObject->mObjectType == GO_PROJECTILE2)
            dots.push_back(pObject);
    }

    ScenePixels pixels = Frame(GROUND, [] {
        SceneDrawPasses([](GameObject* pObject) {
            // The star boss shows no bar of its own.
            if (pObject->mHealthTotal > 0 && pObject->mObjectType != GO_STAR_WUBBET)
                pObject->HealthBarDraw();
        });
    });
    TestSaveShot("bosses");

    for (GameObject* pBody : bodies)
    {
        SCOPED_TRACE(testing::Message() << "object of type " << pBody->mObjectType);
        EXPECT_TRUE(ShowsAround(pixels, SceneOnScreen(pBody, Vec2{0.0f, -50.0f}), 20.0f, 30.0f)) << "its body";
    }
    EXPECT_STREQ(pWizard->mIdleAnimName, "asleep");
    for (GameObject* pHaybale : haybales)
        EXPECT_TRUE(ShowsAround(pixels, SceneOnScreen(pHaybale, Vec2{0.0f, -40.0f}), 20.0f, 20.0f)) << "a haybale";
    ASSERT_EQ(dots.size(), 8u);
    for (GameObject* pDot : dots)
        EXPECT_TRUE(ShowsAround(pixels, SceneOnScreen(pDot, Vec2{0.0f, 0.0f}), 10.0f, 10.0f)) << "a dot";
    EXPECT_NE(AttachmentFindParticleByAsset(&pStar->mAttachments[0], gPrt_monster_star_wubbet_eye_laser), nullptr);
}

} // namespace
