#include "GameObject.h"

#include "code/Board.h"

// Ids resolve through the Board's pool.
DataId GameObjectGetId(const GameObject* pObject)
{
    return DataArrayGetId(pObject);
}

GameObject* GameObjectTryToGet(DataId id)
{
    return DataArrayTryToGet(&gBoard->mGameObjects, id);
}

GameObject* GameObjectGet(DataId id)
{
    return DataArrayGet(&gBoard->mGameObjects, id);
}

// The per-type behaviour is not built yet: objects do nothing and draw nothing.
void GameObject::GameObjectInit(int, int, int) {}
void GameObject::GameObjectPostInit() {}
void GameObject::GameObjectUpdate() {}
void GameObject::GameObjectDraw(int) {}
void GameObject::GameObjectDestroy() {}
bool GameObject::IsClickable() const { return false; }
Vec2 GameObject::ScreenToObject(Vec2) const { return Vec2{}; }
bool GameObject::HitTestScreenPoint(Vec2) const { return false; }
Vec2 GameObject::ScreenToWorld2D(Vec2) const { return Vec2{}; }
bool IsCombatant(const GameObject*) { return false; }
