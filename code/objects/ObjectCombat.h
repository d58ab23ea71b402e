// Combat rules: damage with its flags and ids, and who can be targeted.
#pragma once

struct GameObject;

// Damage flags, carried by projectiles and smashes too.
constexpr int DAMAGE_FIRE = 0x1;
constexpr int DAMAGE_BURN_POPUP = 0x2;
constexpr int DAMAGE_LIGHTNING = 0x4;
constexpr int DAMAGE_POISON_POPUP = 0x8;
constexpr int DAMAGE_NO_SPLIT = 0x10;
constexpr int DAMAGE_SLASH = 0x20;
constexpr int DAMAGE_REFLECTED = 0x40;
constexpr int DAMAGE_UNBLOCKABLE = 0x80;
constexpr int DAMAGE_CHARGED = 0x100;
constexpr int DAMAGE_SCRIPTED = 0x400;
constexpr int DAMAGE_SPECIAL = 0x800;
constexpr int DAMAGE_STUN = 0x1000;
constexpr int DAMAGE_KNOCKOUT = 0x2000;

int NextDamageId();                             // a fresh id from the Board's counter
bool IsTargetable(const GameObject* pObject);
