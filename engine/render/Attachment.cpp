#include "Attachment.h"

// Nothing to do until this module is built; the start-up and frame order already call it, and
// until then no list holds anything.
void AttachmentInitForGame() {}
void AttachmentDisposeForGame() {}
Attachment* AttachmentAppend(uint32_t*) { return nullptr; }
void AttachPointUpdate(uint32_t*, const Mat4&, SpriteColor) {}
void AttachmentDrawAll(uint32_t*, const Mat4&) {}
void AttachmentDestroyAll(uint32_t* pHead) { *pHead = 0; }
bool AttachmentListIsEmpty(const uint32_t*) { return true; }
