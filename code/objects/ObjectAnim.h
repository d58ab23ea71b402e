// Object animation: the layer between objects and their flanim body — which one-shot action
// plays, the idle loop it returns to, the queue of actions, buff slow-downs, eye blinks and the
// locator layers that pin a flanim to its object.
#pragma once

#include "core/DataArray.h"
#include "math/Vector.h"

struct FlanimInstance;
struct GameObject;
struct XAsset;

FlanimInstance* GameObjectGetFlanim(const GameObject* pObject);   // null when it has none
// Creates the body flanim (none when the pool is full) and loops the action as its idle.
void GameObjectSetFlanim(GameObject* pObject, XAsset* pFlanim, const char* action);

void ObjAnimPlay(GameObject* pObject, const char* action, float speed);   // once, then the idle
void ObjAnimPlayAtFps(GameObject* pObject, const char* action, float framesPerSecond);
// The next idle loop; a one-shot action that is playing finishes first.
void ObjAnimBlendToIdle(GameObject* pObject, const char* action, float speed, int blendFrames);
void ObjAnimSetIdle(GameObject* pObject, const char* action, float speed);
void ObjAnimPlayIdleNow(GameObject* pObject, const char* action, float speed, int blendFrames);
void ObjAnimQueue(GameObject* pObject, const char* action, float speed);   // played one after another
void ObjAnimStop(GameObject* pObject);
int ObjAnimGetDuration(const GameObject* pObject);    // steps of the current action
// No action waits and the current one has played through; an object without its body flanim
// (the pool was full) has nothing to wait for.
bool ObjAnimIsDone(const GameObject* pObject);
void ObjAnimUpdate(GameObject* pObject);              // once per step from the per-type updates

// Locators: the 2-D position of the "base locator" layer (else "world locator"), and of the
// "world locator" alone; zero without such a layer or flanim.
Vec2 FlanimLocatorOffset(DataId flanimId);
Vec2 FlanimWorldLocatorOffset(DataId flanimId);
void GameObjectInitLocator(GameObject* pObject);
void GameObjectFollowLocator(GameObject* pObject);   // moves the object as its world locator moved
void GameObjectUpdateBlink(GameObject* pObject);
