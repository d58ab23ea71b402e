// The one 3-D camera of the renderer's layers: a perspective camera placed by a rigid transform.
// Camera space has +z forward and +y up.
#pragma once

#include "math/RigidTransform.h"

struct Camera
{
    float tanHalfFov;           // tangent of the vertical half field of view
    float aspect;               // viewport height / width
    float nearPlane;
    float farPlane;
    RigidTransform transform;   // scale 1; translation is the eye
    bool orthographic;
    float orthoHeight;          // world units of the orthographic view's height
};

// Resets the camera at every game start; it keeps its last values after the game ends.
void CameraInitForGame();
void CameraDisposeForGame();
// A 60-degree vertical view from (0, 15, -30) toward the origin, near 0.2, far 500.
void CameraReset();
// Height over width of the application's virtual screen, which the 3-D viewport covers.
void CameraUpdateAspect();
Camera* CameraGet();                        // callers change the record in place
Vec3 CameraGetForward(const Camera& camera);   // the rotation's z axis
Vec3 CameraGetRight(const Camera& camera);     // x axis
Vec3 CameraGetUp(const Camera& camera);        // y axis
