/*
 * Keeps one camera record and turns a camera, that one or a caller's own, into rays, pixels and
 * matrices. CameraReset fills the record from the constants below and reads the renderer's
 * viewport for the aspect, so the renderer's data must exist before a game starts. The conversions
 * take their camera as a parameter and leave the shared record alone. The view rows come from the
 * inverted placement with x negated; the pixel conversions carry the same mirroring in their 1 -
 * 2p form, so the two must change together.
 */
#include "Camera.h"

#include "Renderer.h"

#include "app/AppInterface.h"
#include "core/XAssert.h"
#include "math/Mat4.h"

// Static rather than made per game: its values outlive the game for the editor.
static Camera gCamera;
static int gCameraMode = 0;   // toggled by CameraToggleMode; reset at every game start

constexpr float CAMERA_HALF_FOV = 0.5235988f;      // 30 degrees
constexpr float CAMERA_NEAR = 0.2f;
constexpr float CAMERA_FAR = 500.0f;
constexpr Vec3 CAMERA_EYE = {0.0f, 15.0f, -30.0f};

void CameraInitForGame()
{
    CameraReset();
    gCameraMode = 0;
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
    // The target comes before the eye: the camera stands at CAMERA_EYE and faces the origin.
    RigidTransformLookAt(&gCamera.transform, Vec3{0.0f, 0.0f, 0.0f}, CAMERA_EYE, AXIS_Y);
}

void CameraUpdateAspect()
{
    XASSERT(gpRendererAppData != nullptr);
    const RectI& viewport = gpRendererAppData->viewport3D;
    // Both sides are cast before dividing, so an 800 by 600 viewport gives 0.75.
    gCamera.aspect = (float)RectIHeight(viewport) / (float)RectIWidth(viewport);
}

Camera* CameraGet()
{
    return &gCamera;
}

void CameraSet(const Camera& camera)
{
    gCamera = camera;
}

void CameraToggleMode()
{
    gCameraMode = gCameraMode == 1 ? 0 : 1;
}

int CameraGetMode()
{
    return gCameraMode;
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

void CameraGetForwardRay(const Camera& camera, Ray* pOut)
{
    pOut->origin = camera.transform.translation;
    pOut->direction = CameraGetForward(camera);
}

void CameraScreenPointToRay(const Camera& camera, Vec2 pixel, Ray* pOut)
{
    CameraViewportPointToRay(camera, pixel, gAppInterface->mWidth, gAppInterface->mHeight, pOut);
}

// The screen's left edge is +x in camera space and its top edge +y.
void CameraViewportPointToRay(const Camera& camera, Vec2 pixel, int width, int height, Ray* pOut)
{
    // A viewport without area would divide by zero below.
    if (width == 0 || height == 0)
    {
        CameraGetForwardRay(camera, pOut);
        return;
    }
    // The point is taken on the plane one unit ahead, where the half height is t and the half
    // width t / aspect. With t = 0.577 and aspect 0.75, pixel (0, 0) gives local (0.77, 0.577, 1),
    // the top left corner.
    float t = camera.tanHalfFov;
    Vec3 local = {(1.0f - 2.0f * pixel.x / (float)width) * t / camera.aspect,
                  (1.0f - 2.0f * pixel.y / (float)height) * t, 1.0f};
    Vec3 direction;
    QuatRotateVec3(&direction, camera.transform.rotation, local);
    pOut->origin = camera.transform.translation;
    pOut->direction = Norm(direction);
}

Vec2 CameraViewportPointFromWorld(const Camera& camera, Vec3 point, int width, int height)
{
    Vec3 d;
    // The inverse of CameraViewportPointToRay: into camera space, then onto the plane at depth 1.
    // A point there at x = t / aspect gives 1 - 1 = 0, the left edge. The point's depth must not
    // be 0.
    QuatInverseRotateVec3(&d, camera.transform.rotation, point - camera.transform.translation);
    d = d * (1.0f / d.z);
    float t = camera.tanHalfFov;
    return Vec2{(1.0f - d.x * camera.aspect / t) * 0.5f * (float)width, (1.0f - d.y / t) * 0.5f * (float)height};
}

// The inverse placement's axes (x, y, z) and translation (t), which every view row is made of.
struct CameraViewBasis
{
    Vec3 x, y, z, t;
};

// Inverting the rigid placement gives world to camera; its axes are the columns of that rotation,
// which sViewRows spreads over the matrix rows.
static CameraViewBasis sViewBasis(const Camera& camera)
{
    RigidTransform inverse = camera.transform;
    RigidTransformInvert(&inverse);
    CameraViewBasis basis;
    QuatAxisX(&basis.x, inverse.rotation);
    QuatAxisY(&basis.y, inverse.rotation);
    QuatAxisZ(&basis.z, inverse.rotation);
    basis.t = inverse.translation;
    return basis;
}

// Rows scaled by (sx, sy, sz) with the constant dz added to the third, and the given last row.
static void sViewRows(const CameraViewBasis& b, float sx, float sy, float sz, float dz, Vec4 lastRow, Mat4* pOut)
{
    // The minus signs on the first row are the x mirroring; the other rows keep their sign.
    Mat4Set(pOut, -b.x.x * sx, -b.y.x * sx, -b.z.x * sx, -b.t.x * sx,   //
            b.x.y * sy, b.y.y * sy, b.z.y * sy, b.t.y * sy,             //
            b.x.z * sz, b.y.z * sz, b.z.z * sz, b.t.z * sz + dz,        //
            lastRow.x, lastRow.y, lastRow.z, lastRow.w);
}

void CameraGetViewMatrix(const Camera& camera, Mat4* pOut)
{
    sViewRows(sViewBasis(camera), 1.0f, 1.0f, 1.0f, 0.0f, Vec4{0.0f, 0.0f, 0.0f, 1.0f}, pOut);
}

void CameraGetProjectionMatrix(const Camera& camera, Mat4* pOut)
{
    float a = 1.0f / camera.tanHalfFov;
    // Depth after the divide by w is q * (z - near) / z: 0 at the near plane and 1 at the far one.
    // The planes must differ.
    float q = camera.farPlane / (camera.farPlane - camera.nearPlane);
    Mat4Set(pOut, a * camera.aspect, 0.0f, 0.0f, 0.0f,   //
            0.0f, a, 0.0f, 0.0f,                         //
            0.0f, 0.0f, q, -camera.nearPlane * q,        //
            0.0f, 0.0f, 1.0f, 0.0f);
}

// Projection × view written out: the last row of a perspective one is the view's depth row.
void CameraGetViewProjectionMatrix(const Camera& camera, Mat4* pOut)
{
    CameraViewBasis b = sViewBasis(camera);
    float nearPlane = camera.nearPlane;
    if (!camera.orthographic)
    {
        float a = 1.0f / camera.tanHalfFov;
        float q = camera.farPlane / (camera.farPlane - nearPlane);
        sViewRows(b, a * camera.aspect, a, q, -nearPlane * q, Vec4{b.x.z, b.y.z, b.z.z, b.t.z}, pOut);
        return;
    }
    XASSERTMSG(camera.orthoHeight > 0.0f, "an orthographic camera needs a height");
    // Half the height maps to 1. With height 10 and aspect 0.5 the view is 20 wide, and the x
    // scale 0.5 * 0.2 = 0.1 takes 10 units sideways to the edge.
    float sy = 2.0f / camera.orthoHeight;
    float d = 1.0f / (camera.farPlane - nearPlane);
    sViewRows(b, camera.aspect * sy, sy, d, -nearPlane * d, Vec4{0.0f, 0.0f, 0.0f, 1.0f}, pOut);
}
