// Oozes and the oozlings they split into, and the poison cloud a tapped poison oozling leaves.
#pragma once

struct GameObject;

constexpr int GOSTATE_OOZLING_JUMP = 88;
constexpr int GOSTATE_OOZLING_WAIT = 89;   // the only state in which it can be tapped
constexpr int GOSTATE_OOZLING_CRAWL = 90;
constexpr int DAMAGE_CLOUD_POISON = 1;

void OozeInit(GameObject* pOoze);
bool OozeActionStart(GameObject* pOoze);
void OozeUpdate(GameObject* pOoze);
void OozeDraw(GameObject* pOoze, int pass);
int OozeLevel(const GameObject* pOoze, int size);    // picks its animations
bool OozeTrySplit(GameObject* pOoze);              // true: it is or goes into the puddle

void OozlingInit(GameObject* pOozling);
void OozlingUpdate(GameObject* pOozling);
void OozlingDraw(GameObject* pOozling, int pass);
void OozlingDrawShadow(GameObject* pOozling);       // only while it jumps
void OozlingClick(GameObject* pOozling);
bool OozlingIsTappable(const GameObject* pOozling);
void OozeOozlingLost(GameObject* pOozling);         // tells its ooze

void DamageEffectInit(GameObject* pCloud);
void DamageCloudUpdate(GameObject* pCloud);
void DamageCloudDraw(GameObject* pCloud, int pass);
