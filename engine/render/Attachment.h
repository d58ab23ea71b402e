// Attachments: particle systems and flanims hung on an owner's attach point. An owner keeps each
// list as one attachment id, the head of a list threaded through the attachments' next ids.
#pragma once

#include "math/Mat4.h"
#include "render/Color.h"

#include <cstdint>

constexpr int32_t ATTACHMENT_KIND_NONE = 0;       // appended, not filled yet
constexpr int32_t ATTACHMENT_KIND_PARTICLE = 1;
constexpr int32_t ATTACHMENT_KIND_FLANIM = 2;

struct Attachment
{
    int32_t mKind;
    uint32_t mParticleId;
    uint32_t mFlanimId;
    uint32_t mNextId;           // 0 ends the list
    Mat4 mLocalMatrix;          // offset from the attach point; identity when appended
};

void AttachmentInitForGame();
void AttachmentDisposeForGame();
Attachment* AttachmentAppend(uint32_t* pHead);      // the caller fills kind, id and offset
// Places every attached object at the attach point times its offset and steps it; drops the
// attachments whose object has gone.
void AttachPointUpdate(uint32_t* pHead, const Mat4& attachPoint, SpriteColor color);
void AttachmentDrawAll(uint32_t* pHead, const Mat4& view);
void AttachmentDestroyAll(uint32_t* pHead);         // the head ends 0
bool AttachmentListIsEmpty(const uint32_t* pHead);
