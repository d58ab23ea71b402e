#include "KnightSpecials.h"

// The knight specials are not built yet.
void DefaultKnightStartSpecial(GameObject*) {}
void ShieldBlockConsume(GameObject*) {}
void AddShieldCover(GameObject*) {}
int KnightSpecialDamageFlags(const GameObject*) { return 0; }
void KnightSpecialFirstUse(GameObject*) {}
