// A fight's objects drawn from the content the repository ships, as the Board's passes draw them:
// the shadow pass (the acting monster's selection circle, blob shadows), then the bodies by sort
// key with the status overlays and health bars the fighters' own draws add, and the popups.
// What res/ does not hold yet draws as its type's failure asset, so every piece still shows.
#include "ObjectScene.h"

#include "code/Board.h"
#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/HealthBar.h"
#include "code/objects/ObjectDraw.h"
#include "support/ObjectKit.h"
#include "support/Shots.h"

#include <vector>

namespace
{

constexpr ColorRgbaI GROUND = {96, 128, 72, 255};

// Each fighter's overlays and bar once more after its body.
void DrawPasses()
{
    SceneDrawPasses([](GameObject* pObject) {
        if (pObject->mSide != 0)
        {
            GameObjectDrawStatusOverlays(pObject, 0.0f, 0.0f, 0.0f);
            pObject->HealthBarDraw();
        }
    });
}

bool ShowsAround(const ScenePixels& pixels, Vec2 centre, float halfWidth, float halfHeight)
{
    return SceneShowsAround(pixels, GROUND, centre, halfWidth, halfHeight);
}

TEST_F(ObjectScene, CombatCore)
{
    ShipContent();
    ASSERT_TRUE(Start());
    GameObject* pSword = Knight(GO_KNIGHT_SWORD, Cell(-1, 1), 4);
    pSword->mShieldCovers = 1;
    GameObject* pHammer = Knight(GO_KNIGHT_HAMMER, Cell(-1, 2), 3);
    pHammer->mArmorTotal = pHammer->mArmor = 2;
    GameObject* pOrc = Monster(GO_ORC, Cell(1, 0), 3);
    BuffApply(pOrc, BUFF_STUNNED, 2);
    GameObject* pSkeleton = Monster(GO_SKELETON, Cell(2, 1), 4);
    BuffApply(pSkeleton, BUFF_BURN, 2);
    BuffApply(pSkeleton, BUFF_WEAKEN, 2);
    GameObject* pArcher = Monster(GO_SKELETON_ARCHER, Cell(1, 2), 2);
    BuffApply(pArcher, BUFF_FROZEN, 2);
    BuffApply(pArcher, BUFF_POISON, 3);
    GameObject* pOgre = Monster(GO_OGRE, Cell(2, 0), 6);
    pOgre->mState = GOSTATE_ASLEEP;
    pOgre->mStateTimer = 100;
    gBoard->mActingMonsterId = GameObjectGetId(pOrc);

    BuffBurnDamage(pSkeleton);
    PlayEffect(pOrc, EFFECT_STUNNED);
    PlayEffect(pArcher, EFFECT_FROZEN);
    PlayEffect(pHammer, EFFECT_BLOCKED);
    ObjectKitStep(8);
    std::vector<GameObject*> popups;
    for (GameObject* pObject : SceneLiveObjects())
    {
        if (pObject->mObjectType == GO_FLOATING_TEXT)
            popups.push_back(pObject);
    }
    ASSERT_GE(popups.size(), 4u);

    ScenePixels pixels = Frame(GROUND, DrawPasses);
    TestSaveShot("combat_core");

    for (GameObject* pFighter : {pSword, pHammer, pOrc, pSkeleton, pArcher, pOgre})
    {
        SCOPED_TRACE(testing::Message() << "fighter of type " << pFighter->mObjectType);
        Vec2 bar = Mat3TransformPoint2D(GameObjectGetHealthBarMatrix(pFighter), HealthBarGetHeartPos(pFighter, 0));
        EXPECT_TRUE(ShowsAround(pixels, bar + Vec2{4.0f, 4.0f}, 3.0f, 3.0f)) << "its bar";
    }
    // Knights and skeletons take their shadows from their flanims; orcs and ogres have blobs.
    for (GameObject* pFighter : {pOrc, pOgre})
    {
        Vec2 ground = Mat3TransformPoint2D(GameObjectGetGroundMatrix(pFighter), Vec2{0.0f, 0.0f});
        EXPECT_TRUE(ShowsAround(pixels, ground, 20.0f, 8.0f)) << "the shadow of type " << pFighter->mObjectType;
    }
    Mat3 orc;
    pOrc->GetObjectToScreenMatrix(&orc);
    Vec2 stun = GameObjectGetDrawOffset(pOrc) + Vec2{-42.0f + 4.0f, -52.0f + 4.0f};
    EXPECT_TRUE(ShowsAround(pixels, Mat3TransformPoint2D(orc, stun), 3.0f, 3.0f)) << "the stun overlay";
    for (GameObject* pText : popups)
    {
        SCOPED_TRACE(pText->mText.CStr());
        Mat3 frame;
        pText->GetObjectToScreenMatrix(&frame);
        EXPECT_TRUE(ShowsAround(pixels, Mat3TransformPoint2D(frame, Vec2{0.0f, 0.0f}), 30.0f, 12.0f));
    }
}

} // namespace
