// The one 3-D camera of the renderer's layers: a perspective camera, or an orthographic one,
// placed by a rigid transform. Camera space has +z forward and +y up; the view matrix mirrors x,
// so +x in camera space is the screen's left.
#pragma once

#include "math/Ray.h"
#include "math/RigidTransform.h"

struct Mat4;

struct Camera
{
    float tanHalfFov;           // tangent of the vertical half field of view
    float aspect;               // viewport height / width
    float nearPlane;
    float farPlane;
    RigidTransform transform;   // scale 1; translation is the eye
    bool orthographic;
    float orthoHeight;          // world units of the orthographic view's height; above 0 when used
};

// Resets the camera at every game start; it keeps its last values after the game ends.
void CameraInitForGame();
void CameraDisposeForGame();
// A 60-degree vertical view from (0, 15, -30) toward the origin, near 0.2, far 500.
void CameraReset();
// Height over width of the renderer's 3-D viewport, taken at reset only.
void CameraUpdateAspect();
Camera* CameraGet();                        // callers change the record in place
void CameraSet(const Camera& camera);       // copies the whole record
void CameraToggleMode();                    // the mode flips between 0 and 1; nothing else reads it
int CameraGetMode();
Vec3 CameraGetForward(const Camera& camera);   // the rotation's z axis
Vec3 CameraGetRight(const Camera& camera);     // x axis
Vec3 CameraGetUp(const Camera& camera);        // y axis
void CameraGetForwardRay(const Camera& camera, Ray* pOut);
// The pick ray through a pixel of the application's virtual screen.
void CameraScreenPointToRay(const Camera& camera, Vec2 pixel, Ray* pOut);
// The same through a pixel of a width × height viewport; one without area gives the forward ray.
void CameraViewportPointToRay(const Camera& camera, Vec2 pixel, int width, int height, Ray* pOut);
// A world point in pixels of a width × height viewport.
Vec2 CameraViewportPointFromWorld(const Camera& camera, Vec3 point, int width, int height);

// Row-major, column vectors; depth runs from 0 at the near plane to 1 at the far plane.
void CameraGetViewMatrix(const Camera& camera, Mat4* pOut);
void CameraGetProjectionMatrix(const Camera& camera, Mat4* pOut);       // perspective
void CameraGetViewProjectionMatrix(const Camera& camera, Mat4* pOut);   // either mode
