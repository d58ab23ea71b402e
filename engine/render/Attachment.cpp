/*
 * Keeps particles and flanims in singly linked lists whose links are pool ids, not pointers. A
 * list is no more than its owner's head id, and an id that names no live attachment ends it just
 * as zero does. Appending walks to that end; AttachIter walks and unlinks, and the removal
 * functions share one template built on it. AttachPointUpdate moves and steps the effects and
 * drops entries whose effect is gone, while drawing leaves the lists alone. The pool hangs in the
 * game data from AttachmentInitForGame to AttachmentDisposeForGame.
 */
#include "Attachment.h"

#include "Flanim.h"
#include "Particle.h"

#include "app/GameState.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"

#include <new>

void AttachmentInitForGame()
{
    GameData* pGameData = GetGameData();
    XASSERT(pGameData->mAttachments == nullptr);
    DataArray<Attachment>* pPool = new (XAllocZero((int)sizeof(DataArray<Attachment>))) DataArray<Attachment>();
    DataArrayInitialize(pPool, ATTACHMENT_POOL_SIZE, "Attachments");
    pGameData->mAttachments = pPool;
}

void AttachmentDisposeForGame()
{
    DataArray<Attachment>* pPool = AttachmentGetDataArray();
    // By position: destroying one may free others (a flanim's own lists) anywhere in the pool.
    Attachment* pAttachment = nullptr;
    while (IterateNext(pPool, &pAttachment))
        AttachmentDestroy(pAttachment);
    // Placement new made the pool, so its destructor is called by hand, and the free passes the
    // same size the allocation did.
    pPool->~DataArray<Attachment>();
    XAllocFree(pPool, (int)sizeof(DataArray<Attachment>));
    GetGameData()->mAttachments = nullptr;
}

DataArray<Attachment>* AttachmentGetDataArray()
{
    return (DataArray<Attachment>*)GetGameData()->mAttachments;
}

Attachment* AttachmentGet(DataId id)
{
    return DataArrayGet(AttachmentGetDataArray(), id);
}

Attachment* AttachmentTryToGet(DataId id)
{
    return id != DATAID_NULL ? DataArrayTryToGet(AttachmentGetDataArray(), id) : nullptr;
}

DataId AttachmentGetId(const Attachment* pAttachment)
{
    return DataArrayGetId(pAttachment);
}

// Null both for another kind and for a particle whose id no longer resolves, so callers need one
// test for the two.
static ParticleSystem* sAttachedParticle(const Attachment* pAttachment)
{
    return pAttachment->mKind == ATTACHMENT_KIND_PARTICLE ? ParticleTryToGet(pAttachment->mParticleId) : nullptr;
}

static FlanimInstance* sAttachedFlanim(const Attachment* pAttachment)
{
    return pAttachment->mKind == ATTACHMENT_KIND_FLANIM ? FlanimTryToGet(pAttachment->mFlanimId) : nullptr;
}

// Takes the effect along but does not unlink: in a list that is still in use, the slot must first
// be given mNextId, as AttachIterRemove does. Otherwise the list would end at the freed id and
// lose the entries behind it.
void AttachmentDestroy(Attachment* pAttachment)
{
    XASSERT(pAttachment->mKind >= ATTACHMENT_KIND_NONE && pAttachment->mKind <= ATTACHMENT_KIND_FLANIM);
    if (ParticleSystem* pSystem = sAttachedParticle(pAttachment))
        ParticleDestroy(pSystem);
    if (FlanimInstance* pFlanim = sAttachedFlanim(pAttachment))
        FlanimDestroy(pFlanim);
    DataArrayFree(AttachmentGetDataArray(), pAttachment);
}

// ---- Building lists ----

// The slot at the list's end: the first that names no live attachment.
static uint32_t* sAttachmentEndSlot(uint32_t* pHead)
{
    uint32_t* pSlot = pHead;
    while (Attachment* pAttachment = AttachmentTryToGet(*pSlot))
        pSlot = &pAttachment->mNextId;
    return pSlot;
}

// The caller still has to set the kind and the effect's id before the next AttachPointUpdate,
// which asserts on an entry that is neither particle nor flanim.
Attachment* AttachmentAppend(uint32_t* pHead)
{
    DataArray<Attachment>* pPool = AttachmentGetDataArray();
    // Tested up front, so a full pool gives null and leaves the list untouched.
    if (pPool->mUsedCount >= pPool->mMaxSize)
        return nullptr;
    // Either the head itself or the last live entry's mNextId; the new id overwrites the zero or
    // stale id there.
    uint32_t* pSlot = sAttachmentEndSlot(pHead);
    Attachment* pAttachment = DataArrayAlloc(pPool);
    pAttachment->mLocalMatrix = MAT4_IDENTITY;
    *pSlot = AttachmentGetId(pAttachment);
    return pAttachment;
}

Attachment* AttachmentAttachParticle(uint32_t* pHead, XAsset* pParticle, float x, float y)
{
    // Noted before the append writes to it, so that a failed creation can put the old value back.
    uint32_t* pSlot = sAttachmentEndSlot(pHead);
    uint32_t endId = *pSlot;
    Attachment* pAttachment = AttachmentAppend(pHead);
    if (pAttachment == nullptr)
        return nullptr;
    pAttachment->mLocalMatrix.m14 = x;
    pAttachment->mLocalMatrix.m24 = y;
    // Created at its local offset alone; the attach point comes in at the first AttachPointUpdate.
    ParticleSystem* pSystem = ParticleCreateMatrix(pParticle, pAttachment->mLocalMatrix);
    if (pSystem == nullptr)
    {
        // The list goes back to how it ended, stale id and all.
        *pSlot = endId;
        // Freed directly, as no effect has been joined to the entry yet.
        DataArrayFree(AttachmentGetDataArray(), pAttachment);
        return nullptr;
    }
    pAttachment->mKind = ATTACHMENT_KIND_PARTICLE;
    pAttachment->mParticleId = ParticleGetId(pSystem);
    pSystem->mOwnerMode = PARTICLE_OWNER_ATTACHMENT;
    return pAttachment;
}

Attachment* AttachmentAttachFlanim(uint32_t* pHead, FlanimInstance* pFlanim)
{
    Attachment* pAttachment = AttachmentAppend(pHead);
    // With a full pool the flanim keeps its owner mode and remains the caller's to deal with.
    if (pAttachment == nullptr)
        return nullptr;
    pAttachment->mKind = ATTACHMENT_KIND_FLANIM;
    pAttachment->mFlanimId = FlanimGetId(pFlanim);
    pFlanim->mOwnerMode = FLANIM_OWNER_ATTACHMENT;
    return pAttachment;
}

// ---- Walking and removing ----

void AttachIterInit(AttachIter* pIter, uint32_t* pHead)
{
    pIter->mAttachment = nullptr;
    pIter->mpSlot = pHead;
    pIter->mRemoved = false;
}

Attachment* AttachIterNext(AttachIter* pIter)
{
    // After a removal the slot already holds the following id and must stay. In a list A, B, C,
    // removing B writes C's id into A's link, and the next call reads that same link. Since the
    // step reads the current entry's mNextId, a loop may free that entry only through
    // AttachIterRemove.
    if (pIter->mAttachment != nullptr && !pIter->mRemoved)
        pIter->mpSlot = &pIter->mAttachment->mNextId;
    pIter->mAttachment = AttachmentTryToGet(*pIter->mpSlot);
    pIter->mRemoved = false;
    return pIter->mAttachment;
}

void AttachIterRemove(AttachIter* pIter)
{
    XASSERT(pIter->mAttachment != nullptr && !pIter->mRemoved);
    *pIter->mpSlot = pIter->mAttachment->mNextId;
    // Destroyed only once the slot has taken over its mNextId, which cannot be relied on after the
    // free.
    AttachmentDestroy(pIter->mAttachment);
    pIter->mRemoved = true;
}

// Removes every attachment of the list the test picks.
template <typename Test>
static void sAttachmentRemoveWhere(uint32_t* pHead, Test test)
{
    AttachIter iter;
    AttachIterInit(&iter, pHead);
    while (Attachment* pAttachment = AttachIterNext(&iter))
    {
        if (test(pAttachment))
            AttachIterRemove(&iter);
    }
}

void AttachmentDestroyAll(uint32_t* pHead)
{
    // The walk leaves the head with whatever id ended the list, perhaps a stale one, hence the
    // zero afterwards.
    sAttachmentRemoveWhere(pHead, [](const Attachment*) { return true; });
    *pHead = 0;
}

void AttachmentDestroyParticle(uint32_t* pHead, const ParticleSystem* pSystem)
{
    // Taken before the walk, because the removal destroys the system pSystem points to.
    DataId id = ParticleGetId(pSystem);
    sAttachmentRemoveWhere(pHead, [id](const Attachment* pAttachment) {
        return pAttachment->mKind == ATTACHMENT_KIND_PARTICLE && pAttachment->mParticleId == id;
    });
}

void AttachmentDestroyFlanim(uint32_t* pHead, const FlanimInstance* pFlanim)
{
    DataId id = FlanimGetId(pFlanim);
    sAttachmentRemoveWhere(pHead, [id](const Attachment* pAttachment) {
        return pAttachment->mKind == ATTACHMENT_KIND_FLANIM && pAttachment->mFlanimId == id;
    });
}

void AttachmentDestroyByParticleAsset(uint32_t* pHead, const XAsset* pParticle)
{
    sAttachmentRemoveWhere(pHead, [pParticle](const Attachment* pAttachment) {
        const ParticleSystem* pSystem = sAttachedParticle(pAttachment);
        // An entry whose particle has already ended matches no asset and is left for
        // AttachPointUpdate to drop.
        return pSystem != nullptr && pSystem->mAsset == pParticle;
    });
}

ParticleSystem* AttachmentFindParticleByAsset(uint32_t* pHead, const XAsset* pParticle)
{
    AttachIter iter;
    AttachIterInit(&iter, pHead);
    while (Attachment* pAttachment = AttachIterNext(&iter))
    {
        ParticleSystem* pSystem = sAttachedParticle(pAttachment);
        if (pSystem != nullptr && pSystem->mAsset == pParticle)
            return pSystem;
    }
    return nullptr;
}

bool AttachmentListIsEmpty(const uint32_t* pHead)
{
    // An entry whose effect has ended still counts until AttachPointUpdate drops it.
    return AttachmentTryToGet(*pHead) == nullptr;
}

void AttachmentSetParticleDrawMask(uint32_t* pHead, int32_t mask)
{
    AttachIter iter;
    AttachIterInit(&iter, pHead);
    while (Attachment* pAttachment = AttachIterNext(&iter))
    {
        if (ParticleSystem* pSystem = sAttachedParticle(pAttachment))
            pSystem->mGroundDrawMask = mask;
    }
}

// ---- Per step and per frame ----

void AttachPointUpdate(uint32_t* pHead, const Mat4& attachPoint, SpriteColor color)
{
    AttachIter iter;
    AttachIterInit(&iter, pHead);
    while (Attachment* pAttachment = AttachIterNext(&iter))
    {
        XASSERT(pAttachment->mKind == ATTACHMENT_KIND_PARTICLE || pAttachment->mKind == ATTACHMENT_KIND_FLANIM);
        Mat4 world;
        // The local matrix applies first, so an offset turns and scales with the attach point.
        Mat4Multiply(&world, attachPoint, pAttachment->mLocalMatrix);
        if (ParticleSystem* pSystem = sAttachedParticle(pAttachment))
        {
            // Set before the update, so the step runs at this step's position. Should the effect
            // end during it, the entry is dropped at the next call, when its id no longer
            // resolves.
            pSystem->mMatrix = world;
            ParticleUpdate(pSystem);
        }
        else if (FlanimInstance* pFlanim = sAttachedFlanim(pAttachment))
        {
            // The colour reaches flanims only; particles keep their own.
            pFlanim->mSpriteColor = color;
            pFlanim->mMatrix = world;
            FlanimUpdate(pFlanim);
        }
        else
            AttachIterRemove(&iter);
    }
}

// An entry whose effect has ended draws nothing and stays in its list.
void AttachmentDrawOne(Attachment* pAttachment, const Mat4& view)
{
    XASSERT(pAttachment->mKind == ATTACHMENT_KIND_PARTICLE || pAttachment->mKind == ATTACHMENT_KIND_FLANIM);
    if (ParticleSystem* pSystem = sAttachedParticle(pAttachment))
        ParticleDrawMatrix(pSystem, view);
    else if (FlanimInstance* pFlanim = sAttachedFlanim(pAttachment))
        FlanimDrawGroup(pFlanim, 0, view);
}

void AttachmentDrawAll(uint32_t* pHead, const Mat4& view)
{
    AttachIter iter;
    AttachIterInit(&iter, pHead);
    while (Attachment* pAttachment = AttachIterNext(&iter))
        AttachmentDrawOne(pAttachment, view);
}
