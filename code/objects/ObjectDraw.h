// Object drawing: each object's frames (world, screen, parallax, ground), its draw offset, its
// attachments, the flanim body and sprites drawn in its frame with its tint, the shadow pass and
// the sort keys of the Board's draw passes.
#pragma once

#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

struct GameObject;
struct XAsset;

constexpr float FLANIM_BODY_SCALE = 1.25f;     // flanim bodies are drawn a quarter larger

// Positions and frames.
Vec3 GameObjectGetGroundPos(const GameObject* pObject);    // under it, on the current room's ground
Mat3 GameObjectGetGroundMatrix(const GameObject* pObject);
Vec2 GameObjectGetDrawOffset(const GameObject* pObject);   // its hit shake on screen
Mat4 GameObjectGetAttachmentMatrix(const GameObject* pObject, int slot);

// Bodies and sprites in the object's 2-D screen frame; the sprites take its body tint.
void GameObjectDrawFlanim(GameObject* pObject, int drawGroup, SpriteColor tint, Vec2 offset);
void GameObjectDrawFlanimBody(GameObject* pObject);
void ObjDrawSprite(GameObject* pObject, XAsset* pTexture, float x, float y);
void ObjDrawSpriteScaled(GameObject* pObject, XAsset* pTexture, float x, float y, float sx, float sy);
void ObjDrawSpriteSubRect(GameObject* pObject, XAsset* pTexture, float x, float y, RectF source);
void ObjDrawSpritePlain(GameObject* pObject, XAsset* pTexture, Vec2 topLeft);   // untinted

// The shadow pass's kinds of shadow.
void GameObjectDrawFlanimShadow(GameObject* pObject);
void GameObjectDrawBlobShadow(GameObject* pObject);
void GameObjectDrawItemShadow(GameObject* pObject);
void GameObjectDrawDebugCoords(const GameObject* pObject);   // its position and combat place
