// The treasure drawn from the content the repository ships, as the Board's passes draw it: candy
// lying and tumbling, the item box's four stages, chests shut and open, the rat, a vase whole and
// broken, a lit torch, the choose-one sign, pedestals with their items, herbs and the healing well.
#include "ObjectScene.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/Physics.h"
#include "code/objects/RigidBody.h"
#include "code/objects/RoomProps.h"
#include "code/objects/Treasure.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/DoubleRecorder.h"
#include "support/ObjectKit.h"
#include "support/Shots.h"

#include <vector>

namespace
{

constexpr ColorRgbaI GROUND = {88, 112, 96, 255};

// The item pictures this scene offers, by kind; the run library's icon drawer is doubled here,
// so the scene draws each icon centred on its placement.
XAsset* IconOf(int itemType)
{
    switch (itemType)
    {
    case GORB_CANDY: return gTex_candy;
    case GORB_BOW: return gTex_gorb_bow;
    case GORB_SCIENCE_ARMOR: return gTex_gorb_gorb_armor_labcoat;
    default: return gTex_gorb_ankh;
    }
}

void AnswerIcons()
{
    DoubleAnswerWith<GorbImage, const GorbItem*>("GetGorbImage", [](const GorbItem* pItem) {
        return GorbImage{IconOf(pItem->mGorbType), nullptr, 0.0f, 0.0f, 0.0f, 1.0f};
    });
    DoubleAnswerWith<void, const GorbItem*, const Mat3*, const Transform2D*, SpriteColor>(
        "DrawGorbItemTransformColor",
        [](const GorbItem* pItem, const Mat3* pParent, const Transform2D* pPlacement, SpriteColor color) {
            XAsset* pIcon = IconOf(pItem->mGorbType);
            Vec2 size = TextureGetSize(pIcon);
            SpriteDrawParented(pIcon, *pParent, pPlacement->position.x - size.x * 0.5f,
                               pPlacement->position.y - size.y * 0.5f, color);
        });
}

GameObject* Place(int type, int subtype, uint32_t roomId, Vec3 position)
{
    GameObject* pObject = gBoard->CreateObject(type, subtype, 0);
    pObject->mRoomInstanceId = roomId;
    pObject->mPosition = position;
    pObject->GameObjectPostInit();
    return pObject;
}

GameObject* Item(int itemType, uint32_t roomId, Vec3 position)
{
    GameObject* pItem = Place(GO_GORB, itemType, roomId, position);
    pItem->mItem.mGorbType = itemType;
    pItem->GorbSetPickRect();
    pItem->mState = GORB_STATE_WAITING;
    pItem->mStateTimer = GORB_WAIT_STEPS;
    return pItem;
}

struct Shown
{
    const char* label;
    GameObject* pObject;
    Vec2 local;         // a point of its picture, from its position
    float half;
};

TEST_F(ObjectScene, Treasure)
{
    ShipContent();
    ASSERT_TRUE(Start());
    AnswerIcons();
    Vec3 origin = CombatPlaceToWorld(Cell(-2, 0));
    auto at = [origin](float x, float z) { return origin + Vec3{x, 0.0f, z}; };
    uint32_t room = mRoomId;

    std::vector<Shown> shown;
    // The item box's picture, smaller than its frame, hangs from the frame's top-left corner.
    Vec2 boxSize = TextureGetSize(gTex_gorb_box);
    Vec2 boxCentre = Vec2{-80.0f, -110.0f} + boxSize * 0.5f;
    // Back row: the chests and the well.
    GameObject* pChest = Place(GO_CHEST, 0, room, at(150.0f, 480.0f));
    GameObject* pOpen = Place(GO_CHEST, 0, room, at(310.0f, 480.0f));
    GameObject* pGold = Place(GO_CHEST, CHEST_SUBTYPE_GOLD, room, at(470.0f, 480.0f));
    GameObject* pWell = Place(GO_HEALING_WELL, 35, room, at(880.0f, 500.0f));
    shown.push_back({"chest", pChest, {0.0f, -40.0f}, 12.0f});
    shown.push_back({"open chest", pOpen, {0.0f, -40.0f}, 12.0f});
    shown.push_back({"gold chest", pGold, {0.0f, -40.0f}, 12.0f});
    shown.push_back({"well", pWell, {-20.0f, -120.0f}, 20.0f});
    // Middle row: the item box in its four stages, the vases and the torch.
    std::vector<GameObject*> boxes;
    for (int stage = 0; stage < 4; stage++)
    {
        boxes.push_back(Place(GO_GORB_BOX, 0, room, at(170.0f + 80.0f * (float)stage, 200.0f)));
        shown.push_back({"box", boxes.back(), boxCentre, 8.0f});
    }
    GameObject* pVase = Place(GO_VASE, 1, room, at(480.0f, 200.0f));
    GameObject* pBroken = Place(GO_VASE, 1, room, at(560.0f, 200.0f));
    GameObject* pTorch = Place(GO_VASE, VASE_SUBTYPE_TORCH, room, at(640.0f, 200.0f));
    GameObject* pSign = Place(GO_DECORATION, 37, room, at(820.0f, 160.0f));
    shown.push_back({"vase", pVase, {0.0f, -30.0f}, 10.0f});
    shown.push_back({"broken vase", pBroken, {0.0f, -20.0f}, 10.0f});
    shown.push_back({"torch", pTorch, {0.0f, -100.0f}, 8.0f});
    shown.push_back({"sign", pSign, {0.0f, -80.0f}, 10.0f});
    // Front row: pedestals with their items, the rat, herbs, candy and gear lying about.
    const int offers[] = {GORB_BOW, GORB_SCIENCE_ARMOR, GORB_ANKH};
    for (int i = 0; i < 3; i++)
    {
        GameObject* pPedestal = Place(GO_PEDESTAL, 0, room, at(130.0f + 110.0f * (float)i, -120.0f));
        pPedestal->mItem.mGorbType = offers[i];
        float iconHeight = TextureGetSize(IconOf(offers[i])).y;
        shown.push_back({"pedestal", pPedestal, {0.0f, -60.0f}, 10.0f});
        shown.push_back({"pedestal's item", pPedestal, {-2.0f, -90.0f - iconHeight * 0.5f}, 6.0f});
    }
    GameObject* pRat = Place(GO_GORB_RAT, 0, room, at(480.0f, -100.0f));
    GameObject* pFlower = Place(GO_CLUTTER, 25, room, at(580.0f, -100.0f));
    GameObject* pMushroom = Place(GO_CLUTTER, 26, room, at(640.0f, -100.0f));
    GameObject* pCandy = Item(GORB_CANDY, room, at(710.0f, -90.0f));
    GameObject* pGear = Item(GORB_BOW, room, at(780.0f, -90.0f));
    shown.push_back({"rat", pRat, {0.0f, -30.0f}, 15.0f});
    shown.push_back({"flower", pFlower, {0.0f, -25.0f}, 8.0f});
    shown.push_back({"mushroom", pMushroom, {0.0f, -20.0f}, 8.0f});
    shown.push_back({"candy lying", pCandy, {0.0f, 0.0f}, 6.0f});
    shown.push_back({"gear lying", pGear, {0.0f, -30.0f}, 6.0f});

    pOpen->ChestOpen();
    pBroken->ContainerOpen();
    pTorch->ContainerOpen();
    GameObject* pTumbling = Item(GORB_CANDY, room, at(880.0f, -100.0f) + Vec3{0.0f, -60.0f, 0.0f});
    pTumbling->mState = GORB_STATE_LAUNCHED;
    // Long enough for the gold chest to land; the thrown candy settles, still turned.
    for (int step = 0; step < 150; step++)
    {
        ObjectKitStep(1);
        PhysicsStep();
    }
    // The thrown candy rolls far: it is brought back into the frame as it lies, turned.
    RigidBody* pBody = RigidBodyFromId(pTumbling->mRigidBodyId);
    ASSERT_NE(pBody, nullptr);
    Vec3 rolled;
    Mat3 turned;
    RigidBodyGetTransform(pBody, &rolled, &turned);
    RigidBodySetTransform(pBody, GorbBoardToPhysics(at(880.0f, -100.0f) + Vec3{0.0f, rolled.y * 10.0f, 0.0f}), turned);
    // Nothing walks or expires in the frame; the last box has just been opened.
    pRat->mPosition = at(480.0f, -100.0f);
    for (int stage = 0; stage < 4; stage++)
        boxes[stage]->mBoxStage = stage;
    boxes[3]->mStateTimer = 50;
    for (GameObject* pObject : SceneLiveObjects())
    {
        if (pObject->mObjectType == GO_GORB_SPAWNER || (pObject->mObjectType == GO_GORB && pObject != pCandy &&
                                                         pObject != pGear && pObject != pTumbling))
            pObject->mRemove = 1;
    }
    gBoard->FreeRemovedObjects();

    ScenePixels pixels = Frame(GROUND, [] { SceneDrawPasses(nullptr); });
    TestSaveShot("treasure");

    for (const Shown& s : shown)
    {
        SCOPED_TRACE(s.label);
        EXPECT_TRUE(SceneShowsAround(pixels, GROUND, SceneOnScreen(s.pObject, s.local), s.half, s.half));
    }
    Vec3 origin3;
    Mat3 turn;
    RigidBodyGetTransform(RigidBodyFromId(pTumbling->mRigidBodyId), &origin3, &turn);
    Vec3 screen;
    Mat4TransformPoint(&screen, gBoard->GetWorldToScreenMatrix(), GorbPhysicsToBoard(origin3));
    EXPECT_TRUE(SceneShowsAround(pixels, GROUND, Vec2{screen.x, screen.y}, 12.0f, 12.0f)) << "the tumbling candy";
}

} // namespace
