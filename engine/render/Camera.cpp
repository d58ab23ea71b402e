#include "Camera.h"

#include "app/AppInterface.h"
#include "core/XAssert.h"

// Static rather than made per game: its values outlive the game for the editor.
static Camera gCamera;

constexpr float CAMERA_HALF_FOV = 0.5235988f;      // 30 degrees
constexpr float CAMERA_NEAR = 0.2f;
constexpr float CAMERA_FAR = 500.0f;
constexpr Vec3 CAMERA_EYE = {0.0f, 15.0f, -30.0f};

void CameraInitForGame()
{
    CameraReset();
}

void CameraDisposeForGame()
{
}

void CameraReset()
{
    gCamera.tanHalfFov = std::tan(CAMERA_HALF_FOV);
    gCamera.nearPlane = CAMERA_NEAR;
    gCamera.farPlane = CAMERA_FAR;
    gCamera.orthographic = false;
    gCamera.orthoHeight = 0.0f;
    CameraUpdateAspect();
    RigidTransformLookAt(&gCamera.transform, Vec3{0.0f, 0.0f, 0.0f}, CAMERA_EYE, AXIS_Y);
}

void CameraUpdateAspect()
{
    XASSERT(gAppInterface != nullptr && gAppInterface->mWidth > 0);
    gCamera.aspect = (float)gAppInterface->mHeight / (float)gAppInterface->mWidth;
}

Camera* CameraGet()
{
    return &gCamera;
}

Vec3 CameraGetForward(const Camera& camera)
{
    Vec3 axis;
    return *QuatAxisZ(&axis, camera.transform.rotation);
}

Vec3 CameraGetRight(const Camera& camera)
{
    Vec3 axis;
    return *QuatAxisX(&axis, camera.transform.rotation);
}

Vec3 CameraGetUp(const Camera& camera)
{
    Vec3 axis;
    return *QuatAxisY(&axis, camera.transform.rotation);
}
