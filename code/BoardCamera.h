// The Board's camera and shake; the Board's own operations are its members.
#pragma once

#include "math/BBox.h"

#include <cstdint>

// The room's view box: from −mCamera to the room's world size − mCamera.
BBox OrthogonalFrustumGet(uint32_t roomInstanceId);
