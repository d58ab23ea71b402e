#include "RigidBody.h"

// Bodies are not built yet.
RigidBody* RigidBodyCreatePlane(const Plane&) { return nullptr; }
