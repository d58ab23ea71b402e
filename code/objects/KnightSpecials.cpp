#include "KnightSpecials.h"

// The knight specials are not built yet.
void DefaultKnightStartSpecial(GameObject*) {}
void ShieldBlockConsume(GameObject*) {}
