#include "RoomProps.h"

#include "GameObject.h"

#include "code/Parallax.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Mat4.h"
#include "render/Sprite.h"
#include "render/Texture.h"

// Room props are not built yet: taps do nothing, and no object is a herb.
void HealingWellClick(GameObject*) {}
bool GameObject::IsHerb() const { return false; }
void GameObject::HerbCollect() {}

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
