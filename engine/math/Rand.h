// The game's random helpers: every one draws from the engine generator gRandom, so the order of
// calls decides the sequence.
#pragma once

#include "math/Vector.h"

int RandInt(int maxPlusOne);                    // [0, maxPlusOne)
int RandIntRange(int min, int max);             // [min, max], both included
float RandFloat01();                            // [0, 1)
float RandFloat(float scale);                   // [0, scale)
float RandFloatRange(float a, float b);         // [a, b)
bool RandPercent(int percent);                  // one draw; never for 0 or less, always for 100 or more
Vec2 RandUnitVec2();
Vec3 RandUnitVec3XZ();                          // y = 0
Vec3 RandUnitVec3();
