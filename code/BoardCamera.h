// The Board's camera and shake; the Board's own operations are its members.
#pragma once

#include "math/BBox.h"
#include "math/Vector.h"

#include <cstdint>

// The party stands this far left of the screen centre under the follow camera.
constexpr float CAMERA_PARTY_LEFT_OF_CENTRE = 80.0f;
constexpr float CAMERA_FOLLOW_RATE = 0.1f;
constexpr float CAMERA_FOLLOW_RATE_COMBAT = 0.05f;
constexpr int CAMERA_BOSS_APPROACH_STEPS = 220;   // the state timer of the walk on to a boss room

// The mean x of the live knights, display offsets half counted; false when no knight lives.
// In the town it is (0, 0, 0).
bool GetPartyCameraX(Vec3* pOut);
// The room's view box: from −mCamera to the room's world size − mCamera.
BBox OrthogonalFrustumGet(uint32_t roomInstanceId);
