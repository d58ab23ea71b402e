#include "Physics.h"

// The physics world is not built yet: no body moves.
void PhysicsInit(Vec3, Vec3) {}
void PhysicsStep() {}
void PhysicsShutdown() {}
