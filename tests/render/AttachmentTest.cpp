// Attachment lists: building, walking with removal, destroying with their objects, placing and
// stepping attached systems and flanims from the attach point, drawing them, and flanim layers
// as attach points.
#include "ParticleFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "math/MathExpect.h"
#include "render/Attachment.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One 2-frame layer "hand" at (10, 20) without an image.
const char* const kHand = "<flanim><frcnt>2</frcnt><l><n>hand</n><v><f><p>10 20</p></f><f><p>30 20</p></f></v></l></flanim>";

// Each test gets a fresh fixture object, so it starts with an empty list of its own, a particle
// asset without a picture and a two-frame flanim asset. The attachments, systems and flanims live
// in pools reached by id, which is why the tests check pool counts as well as the list.
class AttachmentTest : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        FlanimInitForGame();
        AttachmentInitForGame();
        mpBare = NewParticle("bare", {""});
        // The source is written as hand.anim.xml but asked for below as hand.flanim, and it has to
        // exist before a flanim is created from the asset.
        WriteFile("res/fx/hand.anim.xml", kHand);
        mpHand = AssetPtrFromPath("res/fx/hand.flanim", ASSET_TYPE_FLANIM);
    }

    void TearDown() override
    {
        // Destroying a flanim also destroys the attachments in its layers' lists, so flanims are
        // disposed of while the attachment pool still stands. The particle side, which those
        // attachments refer to, goes last.
        FlanimDisposeForGame();
        AttachmentDisposeForGame();
        ParticleFixture::TearDown();
    }

    FlanimInstance* NewFlanim()
    {
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. After a failure the caller still receives the null.
        FlanimInstance* pFlanim = FlanimCreate(mpHand);
        EXPECT_NE(pFlanim, nullptr);
        return pFlanim;
    }

    // The list's attachments from the head, in order.
    static std::vector<Attachment*> List(uint32_t* pHead)
    {
        // The result is a snapshot: its pointers are good only until an attachment of the list is
        // removed.
        std::vector<Attachment*> list;
        AttachIter iter;
        AttachIterInit(&iter, pHead);
        while (Attachment* pAttachment = AttachIterNext(&iter))
            list.push_back(pAttachment);
        return list;
    }

    // Counts the whole pool rather than one list, so attachments hanging from flanim layers are
    // included.
    static int Used() { return AttachmentGetDataArray()->mUsedCount; }

    XAsset* mpBare = nullptr;
    XAsset* mpHand = nullptr;
    // Id of the first attachment, with 0 for an empty list. The attach and destroy calls take its
    // address because they may have to change the head itself.
    uint32_t mHead = 0;
};

TEST_F(AttachmentTest, RemovingTheSecondOfThreeMidWalkGoesOnWithTheThird)
{
    FlanimInstance* flanims[3] = {NewFlanim(), NewFlanim(), NewFlanim()};
    DataId ids[3];
    for (int i = 0; i < 3; i++)
    {
        ASSERT_NE(AttachmentAttachFlanim(&mHead, flanims[i]), nullptr);
        // Ids are kept because they can still be looked up after the object is destroyed, when the
        // pointer can no longer be used.
        ids[i] = FlanimGetId(flanims[i]);
        EXPECT_EQ(flanims[i]->mOwnerMode, FLANIM_OWNER_ATTACHMENT);
    }
    std::vector<DataId> walked;
    AttachIter iter;
    AttachIterInit(&iter, &mHead);
    while (Attachment* pAttachment = AttachIterNext(&iter))
    {
        walked.push_back(pAttachment->mFlanimId);
        // AttachIterRemove takes out the attachment that AttachIterNext returned last. The walk
        // has to survive losing its current entry, so the third id must still turn up in the
        // walked list.
        if (pAttachment->mFlanimId == ids[1])
            AttachIterRemove(&iter);
    }
    EXPECT_EQ(walked, (std::vector<DataId>{ids[0], ids[1], ids[2]}));
    std::vector<Attachment*> left = List(&mHead);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->mFlanimId, ids[0]);
    EXPECT_EQ(left[1]->mFlanimId, ids[2]);
    EXPECT_EQ(FlanimTryToGet(ids[1]), nullptr) << "removing destroys the object";
    EXPECT_EQ(Used(), 2);

    // Removing at every step covers the head and the last entry too. The head has to end at 0, not
    // at the id of a destroyed attachment.
    AttachIterInit(&iter, &mHead);
    while (AttachIterNext(&iter) != nullptr)
        AttachIterRemove(&iter);
    EXPECT_EQ(mHead, 0u);
    EXPECT_TRUE(AttachmentListIsEmpty(&mHead));
    EXPECT_EQ(FlanimTryToGet(ids[0]), nullptr);
    EXPECT_EQ(Used(), 0);
}

// The system ends on its 101st step and is destroyed at the end of that step; its attachment
// stays until the next update of the list, and lookups skip it meanwhile.
TEST_F(AttachmentTest, AFinishedSystemDropsOutAtTheNextUpdate)
{
    Attachment* pAttachment = AttachmentAttachParticle(&mHead, mpBare, 3.0f, 4.0f);
    ASSERT_NE(pAttachment, nullptr);
    ParticleSystem* pSystem = ParticleTryToGet(pAttachment->mParticleId);
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->mOwnerMode, PARTICLE_OWNER_ATTACHMENT);
    EXPECT_EQ(AttachmentFindParticleByAsset(&mHead, mpBare), pSystem);
    // Steps 0 to 100 make 101 updates, exactly enough to finish the system and no more. One
    // further update would already drop the attachment and hide the state in between.
    for (int step = 0; step < 101; step++)
        AttachPointUpdate(&mHead, MAT4_IDENTITY, gSpriteColorDefault);
    // The flag is read before ParticleRemoveFinished, while the pointer still names a live system;
    // afterwards only lookups by id or asset are made.
    EXPECT_TRUE(pSystem->mDone);
    ParticleRemoveFinished();
    EXPECT_EQ(AttachmentFindParticleByAsset(&mHead, mpBare), nullptr);
    EXPECT_FALSE(AttachmentListIsEmpty(&mHead));
    AttachPointUpdate(&mHead, MAT4_IDENTITY, gSpriteColorDefault);
    EXPECT_TRUE(AttachmentListIsEmpty(&mHead));
    EXPECT_EQ(Used(), 0);
}

// Each object is placed at the attach point times its offset, takes the colour (flanims) and steps.
TEST_F(AttachmentTest, AnUpdatePlacesAndStepsEachObject)
{
    Attachment* pParticle = AttachmentAttachParticle(&mHead, mpBare, 3.0f, 4.0f);
    FlanimInstance* pFlanim = NewFlanim();
    // The flanim has to be playing, or its time would stay at 0 and the last check could not tell
    // whether the update stepped it.
    FlanimPlayAction(pFlanim, nullptr, FLANIM_PLAY_LOOP, 1.0f);
    Attachment* pAttached = AttachmentAttachFlanim(&mHead, pFlanim);
    ASSERT_TRUE(pParticle != nullptr && pAttached != nullptr);
    // Attaching a flanim takes no offset, unlike attaching a particle, so the offset is written
    // into the attachment's matrix.
    Mat4FromTranslation(&pAttached->mLocalMatrix, Vec3{-1.0f, -2.0f, 0.0f});
    Mat4 point;
    Mat4FromTranslation(&point, Vec3{100.0f, 200.0f, 0.0f});
    const SpriteColor red = {{255, 0, 0, 255}, {0, 0, 0, 0}};
    AttachPointUpdate(&mHead, point, red);
    ParticleSystem* pSystem = ParticleTryToGet(pParticle->mParticleId);
    // Translation sits in the fourth column: 100 + 3 = 103 and 200 + 4 = 204 for the system, 100 -
    // 1 = 99 and 200 - 2 = 198 for the flanim. These whole numbers are exact in a float, so plain
    // equality will do.
    EXPECT_EQ(pSystem->mMatrix.m14, 103.0f);
    EXPECT_EQ(pSystem->mMatrix.m24, 204.0f);
    EXPECT_EQ(pSystem->mTickCount, 1);
    EXPECT_EQ(pFlanim->mMatrix.m14, 99.0f);
    EXPECT_EQ(pFlanim->mMatrix.m24, 198.0f);
    EXPECT_TRUE(pFlanim->mSpriteColor == red);
    EXPECT_GT(pFlanim->mTime, 0.0f);
}

// The list holds bare, other, bare and the flanim. Destroying by asset must take both bare
// entries, which are not neighbours, and leave two; each later call takes one more.
TEST_F(AttachmentTest, DestroyingByObjectOrAssetRemovesOnlyThose)
{
    XAsset* pOther = NewParticle("other", {""});
    AttachmentAttachParticle(&mHead, mpBare, 0, 0);
    Attachment* pOtherAttachment = AttachmentAttachParticle(&mHead, pOther, 0, 0);
    AttachmentAttachParticle(&mHead, mpBare, 0, 0);
    FlanimInstance* pFlanim = NewFlanim();
    AttachmentAttachFlanim(&mHead, pFlanim);
    ParticleSystem* pOtherSystem = ParticleTryToGet(pOtherAttachment->mParticleId);
    ASSERT_EQ(List(&mHead).size(), 4u);
    AttachmentDestroyByParticleAsset(&mHead, mpBare);
    ASSERT_EQ(List(&mHead).size(), 2u);
    AttachmentDestroyFlanim(&mHead, pFlanim);
    ASSERT_EQ(List(&mHead).size(), 1u);
    EXPECT_EQ(AttachmentFindParticleByAsset(&mHead, pOther), pOtherSystem);
    AttachmentDestroyParticle(&mHead, pOtherSystem);
    EXPECT_TRUE(AttachmentListIsEmpty(&mHead));
    // Empty pools show that the objects were destroyed along with their attachments and not merely
    // unlinked.
    EXPECT_EQ(ParticleGetDataArray()->mUsedCount, 0);
    EXPECT_EQ(FlanimGetDataArray()->mUsedCount, 0);
}

// A flanim attachment whose unused particle id happens to name a live system leaves it alone.
TEST_F(AttachmentTest, TheDrawMaskReachesSystemsOnly)
{
    Attachment* pParticle = AttachmentAttachParticle(&mHead, mpBare, 0, 0);
    ParticleSystem* pLoose = Create(mpBare);
    Attachment* pFlanim = AttachmentAttachFlanim(&mHead, NewFlanim());
    // The loose system is in no list, so this planted id is the one way the call could reach it.
    // Its mask staying 0 shows that the attachment's kind decides, not whether its id resolves.
    pFlanim->mParticleId = ParticleGetId(pLoose);
    AttachmentSetParticleDrawMask(&mHead, PARTICLE_GROUND_HIDE_GROUNDED);
    EXPECT_EQ(ParticleTryToGet(pParticle->mParticleId)->mGroundDrawMask, PARTICLE_GROUND_HIDE_GROUNDED);
    EXPECT_EQ(pLoose->mGroundDrawMask, 0);
}

TEST_F(AttachmentTest, AParticleAttachWithThePoolFullLeavesTheListAsItWas)
{
    AttachmentAttachParticle(&mHead, mpBare, 0, 0);
    // One system is already attached, so the loop fills the remaining slots with loose ones and
    // the next attach cannot get a system.
    while (ParticleGetDataArray()->mUsedCount < PARTICLE_POOL_SIZE)
        Create(mpBare);
    uint32_t head = mHead;
    Attachment* pFirst = AttachmentTryToGet(mHead);
    EXPECT_EQ(AttachmentAttachParticle(&mHead, mpBare, 0, 0), nullptr);
    EXPECT_EQ(mHead, head);
    // A next id of 0 marks the end of the list. Together with the unchanged head and a count of
    // one, it shows that the failed attach neither linked nor leaked an attachment.
    EXPECT_EQ(pFirst->mNextId, 0u);
    EXPECT_EQ(Used(), 1);
}

// A flanim going away takes its layers' lists with it: by destruction, and by a reload that
// gives it new layer states.
TEST_F(AttachmentTest, LayerListsGoWithTheirFlanim)
{
    FlanimInstance* pFlanim = NewFlanim();
    // Layer 0 is indexed next, so the test stops here if the flanim has no layer states.
    ASSERT_EQ(pFlanim->mNumAllocatedLayers, 1);
    Attachment* pAttachment = AttachmentAttachParticle(&pFlanim->mpLayerStates[0].mAttachmentHead, mpBare, 0, 0);
    DataId systemId = pAttachment->mParticleId;
    FlanimDestroy(pFlanim);
    EXPECT_EQ(ParticleTryToGet(systemId), nullptr);
    EXPECT_EQ(Used(), 0);

    pFlanim = NewFlanim();
    pAttachment = AttachmentAttachParticle(&pFlanim->mpLayerStates[0].mAttachmentHead, mpBare, 0, 0);
    systemId = pAttachment->mParticleId;
    // The new source has two layers instead of one, so the live instance needs a new array of
    // layer states. The list head is stored in the old array and would be lost with it if the list
    // were not destroyed first.
    WriteFile("res/fx/hand.anim.xml", "<flanim><frcnt>1</frcnt><l><n>hand</n><v><f></f></v></l>"
                                      "<l><n>arm</n><v><f></f></v></l></flanim>");
    ASSERT_TRUE(AssetUtilImportSource(AssetSourceGetFullPath("res/fx/hand.flanim", ASSET_TYPE_FLANIM),
                                      "res/fx/hand.flanim", ASSET_TYPE_FLANIM));
    // The import reaches the existing instance: the same pointer now reports two layers.
    EXPECT_EQ(pFlanim->mNumAllocatedLayers, 2);
    EXPECT_EQ(ParticleTryToGet(systemId), nullptr);
    EXPECT_EQ(Used(), 0);
}

// A layer is an attach point: the system follows the layer's shape as the flanim plays, and the
// instance's placement.
TEST_F(AttachmentTest, AFlanimLayerCarriesItsAttachments)
{
    FlanimInstance* pFlanim = NewFlanim();
    FlanimSetPosition(pFlanim, Vec2{100.0f, 0.0f});
    FlanimPlayAction(pFlanim, nullptr, FLANIM_PLAY_CLAMP, 1.0f);
    Attachment* pAttachment = AttachmentAttachParticle(&pFlanim->mpLayerStates[0].mAttachmentHead, mpBare, 1.0f, 0.0f);
    ParticleSystem* pSystem = ParticleTryToGet(pAttachment->mParticleId);
    // No AttachPointUpdate is called here. Updating the flanim also updates its layers' lists,
    // which places the system and gives it its single tick.
    FlanimUpdate(pFlanim);
    // The parts are the instance's 100, the layer's 10 at the first frame, its move of 20 towards
    // the second, and the attachment's own 1. At time 0.5 that would be 121.
    EXPECT_NEAR(pSystem->mMatrix.m14, 100.0f + 10.0f + 20.0f * pFlanim->mTime + 1.0f, 1e-3f);
    EXPECT_EQ(pSystem->mMatrix.m24, 20.0f);
    EXPECT_EQ(pSystem->mTickCount, 1);
    // Clamped play holds the last frame instead of starting over. After one more update the system
    // must still be there, at 100 + 30 + 1 = 131.
    while (pFlanim->mTime < 1.0f)
        FlanimUpdate(pFlanim);
    FlanimUpdate(pFlanim);
    EXPECT_NEAR(pSystem->mMatrix.m14, 131.0f, 1e-3f);
}

} // namespace
