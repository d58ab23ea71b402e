// Object animation and drawing: the flanim actions of an object and its debug text.
#pragma once

struct GameObject;

void ObjAnimSetIdle(GameObject* pObject, const char* action, float rate);
void GameObjectDrawDebugCoords(const GameObject* pObject);   // its position and combat place
