// The star boss: while the Board is in combat it runs through shuffled lists of its own actions
// (an eye laser, a spray of four dots, a move beside a cloud platform), a second list below half
// health; and its dots, boss projectiles that fly straight until they touch their side.
#pragma once

#include "math/Vector.h"

struct GameObject;

// The star boss's actions (its object states).
constexpr int GOSTATE_STAR_LASER_AND_DOTS = 91;
constexpr int GOSTATE_STAR_LASER = 92;
constexpr int GOSTATE_STAR_DOTS = 93;
constexpr int GOSTATE_STAR_MOVE = 94;

constexpr int STAR_BOSS_HEALTH = 1920;
constexpr int STAR_DOT_LIFE = 1000;            // steps
constexpr int MAX_MOVE_PLATFORMS = 64;

void StarWubbetInit(GameObject* pBoss);
void StarWubbetUpdate(GameObject* pBoss);
void StarWubbetDraw(GameObject* pBoss, int pass);

// The action list: at most MAX_RANDOM_ACTIONS - 1 shuffled, then entries appended.
void RandomizeActions(GameObject* pObject, const int* pActions, int numActions);
void AddRandomAction(GameObject* pObject, int action);
int BossHealthPercent(const GameObject* pBoss);   // whole percent, rounded down

GameObject* StarWubbetSpawnDot(GameObject* pBoss, Vec3 offset, Vec3 direction);

// The boss projectile's rows (GO_PROJECTILE2); its only subtype is the star's dot.
void Projectile2Init(GameObject* pProjectile);
void Projectile2Update(GameObject* pProjectile);
void Projectile2Draw(GameObject* pProjectile, int pass);
