#include "ObjectDraw.h"

#include "GameObject.h"

// Object animation and drawing are not built yet: nothing plays or is drawn.
void GameObject::GameObjectDrawShadow() {}
bool GameObject::HasShadowPass() const { return false; }
int GameObject::GetSortKey() const { return 0; }
int GameObject::GetShadowSortKey() const { return 0; }
void GameObject::GetObjectToScreenMatrix(Mat3*) const {}
void GameObject::GetObjectToScreenMatrix4(Mat4*) const {}
void GameObject::GetObjectToParallaxLayerMatrix4(Mat4*) const {}
ParticleSystem* GameObject::AttachParticle3(int, XAsset*, Vec3) { return nullptr; }
FlanimInstance* GameObject::AttachFlanim3(int, XAsset*, Vec3) { return nullptr; }
void ObjAnimSetIdle(GameObject*, const char*, float) {}
void GameObjectDrawDebugCoords(const GameObject*) {}
