/*
 * Holds the quarter and three-quarter turns, computed once for sharing.
 */
#include "Rotation2D.h"

const Rotation2D ROTATION2D_HALF_PI = Rotation2DFromAngle(HALF_PI);
const Rotation2D ROTATION2D_THREE_HALF_PI = Rotation2DFromAngle(PI * 3.0f / 2.0f);
