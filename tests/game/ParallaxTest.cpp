/*
 * Checks the scrolling backgrounds on a real board: where each layer's matrix puts a point on
 * screen, how a room fills its layers with images, how wind carriers follow the camera, how an
 * image is picked and when it is removed. The fixture supplies small definitions and textures of
 * known width, so positions can be worked out by hand. A test enters a room first and then starts
 * the layers for it, because that call takes the room's id. The images are ordinary board objects,
 * found by walking the board, while the layers with their cursors and carrier ids are reached
 * through free functions. The matrix tests need no room, just the board's camera, shake and zoom.
 */
#include "code/Parallax.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"

#include "support/GameFixture.h"
#include "support/ImageFiles.h"
#include "support/SpriteRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

namespace
{

constexpr int BACKGROUND_FIELDS = 2;
constexpr int BACKGROUND_WOODS = 16;
constexpr float W = 1024.0f;

struct SizedImage
{
    // Points at the global handle rather than holding its value, so the table can be built before
    // the handles are set; SetUp reads the handle when it sizes the texture.
    XAsset** ppHandle;
    int width;
    int height;
};

// The fields' pictures at sizes of their own; the woods' flanim and both particle effects come
// from the small definitions in data/ (copied under the test's res/).
const SizedImage kFieldsImages[] = {
    {&gTex_backgrounds_fields_front_bush_1, 300, 120}, {&gTex_backgrounds_fields_front_bush_2, 320, 120},
    {&gTex_backgrounds_fields_front_bush_3, 340, 120}, {&gTex_backgrounds_fields_front_bush_4, 360, 120},
    {&gTex_backgrounds_fields_road, 700, 80},          {&gTex_backgrounds_fields_front_clouds, 600, 100},
    {&gTex_backgrounds_fields_back_hills, 800, 200},   {&gTex_backgrounds_fields_behind_clouds, 500, 90},
    {&gTex_backgrounds_fields_sky, 1024, 300},         {&gTex_backgrounds_woods_road, 650, 60},
};

class ParallaxTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        std::filesystem::path res = mFolder.Path() / "res";
        // copy_file does not create parent folders, so both must exist before the copies below.
        std::filesystem::create_directories(res / "particle");
        std::filesystem::create_directories(res / "backgrounds" / "woods");
        std::filesystem::path data = TEST_DATA_DIR;
        for (const char* name : {"particle/confetti_wind.particle", "particle/cloud_shadows.particle",
                                 "backgrounds/woods/woods.anim.xml"})
            std::filesystem::copy_file(data / "parallax" / name, res / name);
        TestWriteBytes((res / "backgrounds" / "woods" / "deco.png").string(), TestPngFile(TEST_PNG_RGBA, 8, 8).bytes);
        for (const SizedImage& image : kFieldsImages)
            SpriteRecorder::SizedTexture(*image.ppHandle, image.width, image.height);
        mpBoard = MakeBoard();
        mpBoard->mDepthFactor = 0.5f;
        mpBoard->mState = BOARD_STATE_WALK_ON;
        // The layers are not part of the board, so those of an earlier test would bring their
        // cursors and carrier ids into this one.
        ParallaxClear();
    }

    // Makes the room and marks it current, but puts no images in it; the caller passes the
    // returned id to the parallax start-up. Rooms entered before stay allocated, so a test can
    // walk through several.
    uint32_t EnterRoom(Vec3I position, int background)
    {
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        pRoom->mPosition = position;
        pRoom->mBackground = background;
        mpBoard->mCurrentRoomID = DataArrayGetId(pRoom);
        return mpBoard->mCurrentRoomID;
    }

    // Layer 0 stands for all layers. An object does not say which layer it is on, so that is
    // looked up through its image index. The result keeps the board's walking order, which the
    // callers that take back() as the newest image rely on.
    std::vector<GameObject*> Images(int layer = 0)
    {
        std::vector<GameObject*> images;
        GameObject* pObject = nullptr;
        while (mpBoard->IterateNextObject(&pObject))
        {
            if (pObject->mObjectType != GO_PARALLAX)
                continue;
            if (layer == 0 || ParallaxGetImageDataByIndex(pObject->mParallaxImageIndex)->layer == layer)
                images.push_back(pObject);
        }
        return images;
    }

    // Searches by layer number, as the index among the active layers is a different thing: the
    // fields have 8 active layers yet use the number 10. Null when the layer is not active.
    ParallaxLayer* Layer(int layer)
    {
        for (int i = 0; i < ParallaxGetActiveLayerCount(); i++)
        {
            if (ParallaxGetActiveLayer(i)->layer == layer)
                return ParallaxGetActiveLayer(i);
        }
        return nullptr;
    }

    // The matrix follows the board's camera, shake and zoom at the moment of the call, so the same
    // point gives a new result once they change.
    static Vec2 OnScreen(int background, int layer, Vec2 p)
    {
        return Mat3TransformPoint2D(ParallaxGetLayerMatrix(background, layer), p);
    }

    Board* mpBoard = nullptr;
};

TEST_F(ParallaxTest, TheSkyStaysWhileTheBushesMoveFasterThanTheGround)
{
    // Differences from the camera at 0 cancel any fixed offset of a layer. For a camera move of
    // -250 the sky moves 0, the road -250 and the bushes -400.
    Vec2 p = {100.0f, 50.0f};
    mpBoard->mCamera = Vec3{0.0f, 0.0f, 0.0f};
    Vec2 sky0 = OnScreen(BACKGROUND_FIELDS, 10, p);
    Vec2 bush0 = OnScreen(BACKGROUND_FIELDS, 1, p);
    Vec2 road0 = OnScreen(BACKGROUND_FIELDS, 4, p);
    EXPECT_EQ(sky0.x, p.x);
    mpBoard->mCamera = Vec3{-250.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(OnScreen(BACKGROUND_FIELDS, 10, p).x, sky0.x);
    EXPECT_FLOAT_EQ(OnScreen(BACKGROUND_FIELDS, 4, p).x - road0.x, -250.0f);
    EXPECT_FLOAT_EQ(OnScreen(BACKGROUND_FIELDS, 1, p).x - bush0.x, -1.6f * 250.0f);
}

TEST_F(ParallaxTest, TheShakesXIsNotScaledWithTheLayer)
{
    mpBoard->mCamera = Vec3{-100.0f, 10.0f, 0.0f};
    mpBoard->mShakeOffset = Vec2{6.0f, 4.0f};
    mpBoard->mZoom = 2.0f;
    struct Case
    {
        int layer;
        float fx;
        float fy;
    } cases[] = {{10, 0.0f, 0.0f}, {1, 1.6f, 1.2f}, {8, 0.5f, 0.4f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layer);
        Vec2 q = OnScreen(BACKGROUND_FIELDS, c.layer, Vec2{30.0f, 20.0f});
        // The shake is taken out of the camera before scaling and added back whole, so even the
        // sky shifts by 6. For layer 1, dx is -106 * 1.6 + 6 = -163.6, and zooming by 2 about x
        // 512 gives 2 * (30 - 163.6 - 512) + 512 = -779.2. The shake's y has no part in dy.
        float dx = (-100.0f - 6.0f) * c.fx + 6.0f;
        float dy = 10.0f * c.fy;
        EXPECT_FLOAT_EQ(q.x, 2.0f * (30.0f + dx - 512.0f) + 512.0f);
        EXPECT_FLOAT_EQ(q.y, 2.0f * (20.0f + dy - 384.0f) + 384.0f);
    }
}

TEST_F(ParallaxTest, AFirstRoomFillsEveryLayerFromMinusTenToPastTwoScreens)
{
    EnterRoom(Vec3I{0, 0, 0}, BACKGROUND_FIELDS);
    ParallaxInitForRoom(mpBoard->mCurrentRoomID);
    ASSERT_EQ(ParallaxGetActiveLayerCount(), 8);
    EXPECT_EQ(ParallaxGetCameraLimit(), 0.0f);
    std::vector<GameObject*> road = Images(4);
    ASSERT_FALSE(road.empty());
    float left = 1e9f;
    float right = -1e9f;
    for (GameObject* pImage : road)
    {
        left = std::min(left, pImage->mPosition.x);
        right = std::max(right, pImage->mPosition.x + 700.0f);
        EXPECT_EQ(pImage->mPosition.y, 745.0f) << "standing on the base line";
        EXPECT_EQ(pImage->mDrawLayer, 50000);
        EXPECT_EQ(pImage->mRoomInstanceId, ROOMINSTANCEID_NONE);
    }
    EXPECT_EQ(left, -10.0f);
    EXPECT_GT(right, 2.0f * W + 10.0f);
    // Road pieces of 700 abutting from -10 start at -10, 690 and 1390; the third ends at 2090, the
    // first end past 2058, so a fourth would be one too many.
    EXPECT_LE(right - 700.0f, 2.0f * W + 10.0f) << "no image wholly past the fill";
    // Each layer's images abut, trims taken off: the bushes overlap by 200.
    std::vector<GameObject*> bushes = Images(1);
    ASSERT_GE(bushes.size(), 2u);
    // Sorted by x, so that neighbours can be compared whatever order the board walks them in.
    std::map<float, GameObject*> byX;
    for (GameObject* pBush : bushes)
        byX[pBush->mPosition.x] = pBush;
    auto it = byX.begin();
    float expected = it->first;
    for (; it != byX.end(); ++it)
    {
        EXPECT_FLOAT_EQ(it->first, expected);
        // The image index is used directly on kFieldsImages, so its first four rows must stay in
        // the order of the game's own bush images. A bush 300 wide puts the next one 100 further
        // on.
        int width = kFieldsImages[it->second->mParallaxImageIndex].width;
        expected += (float)width - 200.0f;
    }
}

TEST_F(ParallaxTest, EachWindLayerHasOneCarrierWhoseConfettiKeepsItsPlace)
{
    EnterRoom(Vec3I{0, 0, 0}, BACKGROUND_FIELDS);
    ParallaxInitForRoom(mpBoard->mCurrentRoomID);
    ASSERT_EQ(Images(2).size(), 1u);
    GameObject* pCarrier = Images(2)[0];
    EXPECT_EQ(Layer(2)->carrierId, DataArrayGetId(pCarrier));
    // The next room of the same background fills further and adds no second carrier.
    EnterRoom(Vec3I{1, 0, 0}, BACKGROUND_FIELDS);
    ParallaxInitForRoom(mpBoard->mCurrentRoomID);
    EXPECT_EQ(Images(2).size(), 1u);
    ParticleSystem* pSystem =
        AttachmentFindParticleByAsset(&pCarrier->mAttachments[0], gPrt_particle_confetti_wind);
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->mColorCount, 4);
    // Gives the spawner time to emit; the confetti are child emitters of the system's first
    // emitter.
    for (int i = 0; i < 30; i++)
        pCarrier->GameObjectUpdate();
    ParticleEmitter* pSpawner = &pSystem->mEmitterList.GetHead();
    ASSERT_FALSE(pSpawner->mChildren.IsEmpty());
    ParticleEmitter* pConfetti = &pSpawner->mChildren.GetTail();
    // Settles the carrier and its particles at the present camera, so that the readings below
    // start from a matching pair.
    ParallaxUpdateWind();
    pCarrier->GameObjectUpdate();
    Mat4 before = EmitterGetWorldMatrix(pConfetti);
    float carrierBefore = pCarrier->mPosition.x;
    mpBoard->mCamera.x -= 75.0f;
    ParallaxUpdateWind();
    EXPECT_FLOAT_EQ(pCarrier->mPosition.x - carrierBefore, -75.0f) << "the carrier follows the camera";
    pCarrier->GameObjectUpdate();
    // The carrier jumped by 75, yet the confetti may differ by no more than one step of its own
    // velocity; if it were dragged along, it would be 75 off.
    EXPECT_NEAR(EmitterGetWorldMatrix(pConfetti).m14, before.m14 + pConfetti->mVelocity.x, 0.01f);
}

TEST_F(ParallaxTest, ALoneNoRepeatCandidateAddsOnce)
{
    // One candidate per layer makes the random pick predictable: row 0 alone serves layer 4, row 1
    // alone layer 1.
    const ParallaxImageData table[] = {
        {2, 4, &gTex_backgrounds_fields_road, "", 0, 0, 0, 0, 1, PARALLAX_IMAGE_NO_REPEAT},
        {2, 1, &gTex_backgrounds_fields_front_bush_1, "", 0, 0, 0, 0, 1, 0},
    };
    ParallaxLayer layer = {2, 4, 0.0f, -1, 0};
    int first = ParallaxPickImage(&layer, table, 2);
    EXPECT_EQ(first, 0);
    // The no-repeat check compares with lastImageIndex. Once that is 0, the sole candidate for
    // layer 4 is ruled out and the pick returns -1 instead of an index.
    layer.lastImageIndex = first;
    EXPECT_EQ(ParallaxPickImage(&layer, table, 2), -1);
    layer.layer = 1;
    layer.lastImageIndex = 1;
    EXPECT_EQ(ParallaxPickImage(&layer, table, 2), 1) << "repeats are allowed without the flag";
}

TEST_F(ParallaxTest, WoodsDecorationsMirrorAboutHalfTheTimeAndJitterFromTheBaseLine)
{
    int mirrored = 0;
    int total = 0;
    // Twelve rooms of one background keep adding to the same layers, which gives a sample large
    // enough for the loose bounds below: with 41 images, 11 to 29 may be mirrored.
    for (int room = 0; room < 12; room++)
    {
        EnterRoom(Vec3I{room, 0, 0}, BACKGROUND_WOODS);
        ParallaxInitForRoom(mpBoard->mCurrentRoomID);
    }
    for (GameObject* pImage : Images(1))
    {
        total++;
        mirrored += pImage->mFlipped;
        EXPECT_GE(pImage->mPosition.y, 0.0f);
        EXPECT_LT(pImage->mPosition.y, 50.0f);
    }
    for (GameObject* pBranch : Images(2))
    {
        EXPECT_LE(pBranch->mPosition.y, 0.0f);
        EXPECT_GT(pBranch->mPosition.y, -60.0f);
    }
    ASSERT_GT(total, 40);
    EXPECT_GT(mirrored, total / 4);
    EXPECT_LT(mirrored, 3 * total / 4);
    EXPECT_EQ(Images(3).size(), 1u) << "one wind carrier";
}

// Every image starts at its object's x: a texture's left edge, and a flanim's visible part
// whichever way it faces.
TEST_F(ParallaxTest, FlanimAndTextureImagesLandWhereTheirCursorsWere)
{
    EnterRoom(Vec3I{0, 0, 0}, BACKGROUND_WOODS);
    // The test adds the images itself from here on, one at a time, so that it can read the cursor
    // before each is placed.
    ParallaxDataInitForRun(mpBoard->mCurrentRoomID);
    ParallaxLayer* pDeco = Layer(1);
    std::vector<bool> seen(2, false);
    // Mirroring is random, so images are added until both facings have been seen, 40 at the most;
    // seen[0] is facing, seen[1] mirrored.
    for (int i = 0; i < 40 && !(seen[0] && seen[1]); i++)
    {
        // Read before the add, which moves the cursor on.
        float cursor = pDeco->cursor;
        ASSERT_TRUE(ParallaxLayerAddImage(pDeco));
        GameObject* pImage = Images(1).back();
        const ParallaxImageData* pData = ParallaxGetImageDataByIndex(pImage->mParallaxImageIndex);
        EXPECT_FLOAT_EQ(pImage->mPosition.x, cursor - pData->trimLeft);
        pImage->GameObjectUpdate();
        FlanimInstance* pFlanim = nullptr;
        AttachIter iter;
        AttachIterInit(&iter, &pImage->mAttachments[0]);
        Attachment* pAttachment = AttachIterNext(&iter);
        ASSERT_NE(pAttachment, nullptr);
        pFlanim = FlanimTryToGet(pAttachment->mFlanimId);
        ASSERT_NE(pFlanim, nullptr);
        int layer = FlanimGetLayerIndex(pFlanim, pData->flanimLayerName);
        ASSERT_GE(layer, 0);
        EXPECT_EQ(pFlanim->mpLayerStates[layer].mDrawGroup, 0);
        DefFlanimTransform quad;
        FlanimGetLayerTransform(pFlanim, layer, &quad);
        // Mirroring changes which corner is leftmost, so the smallest x over the corners is taken
        // after the flanim's matrix is applied.
        float left = 1e9f;
        for (const auto& vertex : quad.mVertex)
        {
            Vec3 p;
            Mat4TransformPoint(&p, pFlanim->mMatrix, Vec3{vertex.mPoint.x, vertex.mPoint.y, 0.0f});
            left = std::min(left, p.x);
        }
        EXPECT_NEAR(left, pImage->mPosition.x, 0.01f) << (pImage->mFlipped ? "mirrored" : "facing");
        seen[pImage->mFlipped] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    ParallaxLayer* pRoad = Layer(4);
    float cursor = pRoad->cursor;
    ASSERT_TRUE(ParallaxLayerAddImage(pRoad));
    GameObject* pRoadImage = Images(4).back();
    Mat4 local;
    pRoadImage->GetObjectToParallaxLayerMatrix4(&local);
    EXPECT_FLOAT_EQ(local.m14, cursor);
    // A road piece moves the cursor by its full width, the 650 given in kFieldsImages.
    EXPECT_FLOAT_EQ(pRoad->cursor, cursor + 650.0f);
}

TEST_F(ParallaxTest, ImagesLeftOfTheScreenGoAndClearTakesEveryImage)
{
    EnterRoom(Vec3I{0, 0, 0}, BACKGROUND_FIELDS);
    ParallaxInitForRoom(mpBoard->mCurrentRoomID);
    size_t before = Images().size();
    size_t skies = Images(10).size();
    // A road piece now needs its right end at about 1500 or beyond to stay: one starting at 690
    // ends at 1390 and goes, one starting at 1390 ends at 2090 and stays.
    mpBoard->mCamera.x = -1500.0f;
    ParallaxRemoveOffscreen();
    // The walk skips removed images: every road piece left still reaches the screen.
    for (GameObject* pImage : Images(4))
        EXPECT_GT(pImage->mPosition.x - 1500.0f, -701.0f);
    EXPECT_LT(Images().size(), before);
    EXPECT_EQ(Images(10).size(), skies) << "the sky never scrolls away";
    EXPECT_EQ(Images(2).size(), 1u) << "the carrier stays";
    ParallaxClear();
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(ParallaxGetActiveLayerCount(), 0);
}

} // namespace
