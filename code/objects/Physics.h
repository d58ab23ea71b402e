// The rigid-body physics world of the Board: candy and eggs tumble on the ground.
#pragma once

#include "math/Vector.h"

void PhysicsInit(Vec3 gravity, Vec3 angularMask);
void PhysicsStep();                            // once per Board step
void PhysicsShutdown();
