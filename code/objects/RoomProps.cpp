#include "RoomProps.h"

#include "GameObject.h"
#include "ObjectAnim.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Parallax.h"
#include "core/XAssert.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Mat4.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "render/Texture.h"

constexpr int32_t DECORATION_SIGN = 37;
constexpr int32_t DECORATION_REMAINS = 38;
constexpr int32_t DECORATION_SCREEN_CARRIER = 40;
constexpr int32_t DECORATION_ONE_SHOT = 41;
constexpr Vec2 SIGN_TOP_LEFT = {-107.0f, -155.0f};
constexpr Vec2 REMAINS_TOP_LEFT = {-65.0f, -57.0f};

// Room props are not built yet: taps do nothing, and no object is a herb.
void HealingWellClick(GameObject*) {}
bool GameObject::IsHerb() const { return false; }
void GameObject::HerbCollect() {}

// ---- Decorations ----

static bool sIsCarrier(const GameObject* pDecoration)
{
    return pDecoration->mSubtype == DECORATION_EFFECT_CARRIER || pDecoration->mSubtype == DECORATION_SCREEN_CARRIER;
}

// Carriers go once their effects have ended; a one-shot animation once it has played.
void DecorationUpdate(GameObject* pDecoration)
{
    if (sIsCarrier(pDecoration) && AttachmentListIsEmpty(&pDecoration->mAttachments[0]))
        pDecoration->mRemove = 1;
    const FlanimInstance* pFlanim = GameObjectGetFlanim(pDecoration);
    if (pDecoration->mSubtype == DECORATION_ONE_SHOT && (pFlanim == nullptr || pFlanim->mLoopCount >= 1))
        pDecoration->mRemove = 1;
}

void DecorationDraw(GameObject* pDecoration, int)
{
    switch (pDecoration->mSubtype)
    {
    case DECORATION_SIGN:
        ObjDrawSprite(pDecoration, gTex_doodad_choose_one_sign, SIGN_TOP_LEFT.x, SIGN_TOP_LEFT.y);
        break;
    case DECORATION_REMAINS:
        ObjDrawSprite(pDecoration, gTex_monster_swalligator_swalligator_dead, REMAINS_TOP_LEFT.x, REMAINS_TOP_LEFT.y);
        break;
    case DECORATION_EFFECT_CARRIER:
    case DECORATION_SCREEN_CARRIER: break;
    case DECORATION_ONE_SHOT:
        if (const FlanimInstance* pFlanim = GameObjectGetFlanim(pDecoration))
            GameObjectDrawFlanim(pDecoration, 0, pFlanim->mSpriteColor, Vec2{0.0f, 0.0f});
        break;
    default: XASSERTFAIL("");
    }
}

// Grounded particles go under the scene; the rest is left to the main pass, above it.
void DecorationDrawShadow(GameObject* pDecoration)
{
    uint32_t* pHead = &pDecoration->mAttachments[0];
    AttachmentSetParticleDrawMask(pHead, PARTICLE_GROUND_HIDE_AIRBORNE);
    AttachmentDrawAll(pHead, gBoard->GetWorldToScreenMatrix());
    AttachmentSetParticleDrawMask(pHead, PARTICLE_GROUND_HIDE_GROUNDED);
}

// ---- Parallax images ----

// A texture image stands on the object's position; flanim and particle images are attachments.
void ParallaxObjectDraw(GameObject* pObject, int)
{
    const ParallaxImageData* pImage = ParallaxGetImageDataByIndex(pObject->mParallaxImageIndex);
    XAsset* pAsset = *pImage->ppAsset;
    if (pAsset->assetType != ASSET_TYPE_TEXTURE)
        return;
    Mat4 local4;
    Mat3 local;
    Mat3 parent;
    pObject->GetObjectToParallaxLayerMatrix4(&local4);
    Mat3Multiply(&parent, ParallaxGetLayerMatrix(pImage->background, pImage->layer), *Mat3FromMat4(&local, local4));
    SpriteDrawParented(pAsset, parent, 0.0f, -TextureGetSize(pAsset).y, gSpriteColorDefault);
}
