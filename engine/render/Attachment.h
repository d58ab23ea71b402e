// Attachments: particle systems and flanims hung on an owner's attach point. An owner keeps each
// list as one attachment id, the head of a list threaded through the attachments' next ids; a
// head or next id naming a freed attachment ends the list.
#pragma once

#include "core/DataArray.h"
#include "math/Mat4.h"
#include "render/Color.h"

#include <cstdint>

struct FlanimInstance;
struct ParticleSystem;
struct XAsset;

constexpr int32_t ATTACHMENT_KIND_NONE = 0;       // appended, not filled yet
constexpr int32_t ATTACHMENT_KIND_PARTICLE = 1;
constexpr int32_t ATTACHMENT_KIND_FLANIM = 2;

constexpr int ATTACHMENT_POOL_SIZE = 1024;

struct Attachment
{
    int32_t mKind;
    uint32_t mParticleId;
    uint32_t mFlanimId;
    uint32_t mNextId;           // 0 ends the list
    Mat4 mLocalMatrix;          // offset from the attach point; identity when appended
};

// A list cursor that walks by the id slot naming the current attachment, so that removing it
// lets the walk go on from the same slot.
struct AttachIter
{
    Attachment* mAttachment;    // the current one, or null
    uint32_t* mpSlot;           // the head or the previous attachment's mNextId
    bool mRemoved;              // the current one was removed; the slot names the next
};

void AttachmentInitForGame();
void AttachmentDisposeForGame();
DataArray<Attachment>* AttachmentGetDataArray();
Attachment* AttachmentGet(DataId id);               // the id must be live
Attachment* AttachmentTryToGet(DataId id);          // null for 0 and stale ids
DataId AttachmentGetId(const Attachment* pAttachment);
// Destroys the attached object if it still exists and frees the attachment; does not unlink it.
void AttachmentDestroy(Attachment* pAttachment);

// A zeroed attachment at the list's end with the identity offset; the caller fills kind, id and
// offset. Null when the pool is full.
Attachment* AttachmentAppend(uint32_t* pHead);
// A system of the asset at the offset (x, y) from the attach point; null, the list as it was,
// when no system can be made.
Attachment* AttachmentAttachParticle(uint32_t* pHead, XAsset* pParticle, float x, float y);
Attachment* AttachmentAttachFlanim(uint32_t* pHead, FlanimInstance* pFlanim);   // null when the pool is full

void AttachIterInit(AttachIter* pIter, uint32_t* pHead);
Attachment* AttachIterNext(AttachIter* pIter);      // the next live attachment, or null at the end
void AttachIterRemove(AttachIter* pIter);           // unlinks and destroys the current one

void AttachmentDestroyAll(uint32_t* pHead);         // the head ends 0
void AttachmentDestroyParticle(uint32_t* pHead, const ParticleSystem* pSystem);
void AttachmentDestroyFlanim(uint32_t* pHead, const FlanimInstance* pFlanim);
void AttachmentDestroyByParticleAsset(uint32_t* pHead, const XAsset* pParticle);
// The first live attached system playing the asset, or null.
ParticleSystem* AttachmentFindParticleByAsset(uint32_t* pHead, const XAsset* pParticle);
bool AttachmentListIsEmpty(const uint32_t* pHead);
// mGroundDrawMask of every attached system (PARTICLE_GROUND_HIDE_* bits); flanims are left alone.
void AttachmentSetParticleDrawMask(uint32_t* pHead, int32_t mask);

// Once per simulation step by the owner: places every attached object at the attach point times
// its offset and steps it; drops the attachments whose object has gone.
void AttachPointUpdate(uint32_t* pHead, const Mat4& attachPoint, SpriteColor color);
// The objects already hold their placement from the last update: view is the view alone.
void AttachmentDrawAll(uint32_t* pHead, const Mat4& view);
void AttachmentDrawOne(Attachment* pAttachment, const Mat4& view);
