// Oozes and the oozlings they split into.
#pragma once

struct GameObject;

void OozlingClick(GameObject* pOozling);
bool OozlingIsTappable(const GameObject* pOozling);
bool OozeTrySplit(GameObject* pOoze);              // true: it is or goes into the puddle
void OozeOozlingLost(GameObject* pOozling);         // tells its ooze
