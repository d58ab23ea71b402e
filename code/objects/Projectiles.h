// Projectiles: straight shots and lobbed throws that fly from a shooter to a target object or a
// combat place, and land their hit by subtype on whatever stands there at the end.
#pragma once

#include "code/objects/CombatPlace.h"

struct GameObject;

enum ProjectileSubtype
{
    PROJECTILE_LIGHTNING = 2,
    PROJECTILE_DART = 3,
    PROJECTILE_DOT = 4,
    PROJECTILE_ARROW = 5,
    PROJECTILE_FIRE_ARROW = 6,
    PROJECTILE_SPEAR = 7,
    PROJECTILE_POISON_SPEAR = 8,
    PROJECTILE_FIREBALL = 9
};

constexpr int PROJECTILE_FLIGHT_STEPS = 30;
constexpr int PROJECTILE_LAYER_ABOVE_SHOOTER = 10;
constexpr int APPLY_BURN_TURNS = 250;

// Hit sides: which objects a projectile may hit, as Board::FindObjectAtPlace reads them.
void ProjectileInit(GameObject* pProjectile);
void ProjectileAimAtObject(GameObject* pProjectile, GameObject* pShooter, GameObject* pTarget, int hitSide);
void ProjectileAimAtPlace(GameObject* pProjectile, CombatPlace place, GameObject* pShooter, int hitSide);
void ProjectileLaunch(GameObject* pProjectile, GameObject* pShooter, int hitSide);   // the end is set
void ProjectileUpdate(GameObject* pProjectile);
void ProjectileArcUpdate(GameObject* pProjectile);
void ProjectileHitTarget(GameObject* pProjectile);   // the projectile is removed
void ProjectileDraw(GameObject* pProjectile, int pass);
bool ProjectileCollisionQuery(const GameObject* pProjectile, GameObject** ppHit);   // the first overlap

bool GameObjectHasShield(const GameObject* pObject);   // shield covers, a power-up or shield blocks
void ApplyBurn(GameObject* pTarget, int turns, int damage);   // not on a fireproof knight
