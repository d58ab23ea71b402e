/*
 * Checks the camera's state at game start, its axes, its view and projection matrices, and the
 * mapping between world points and pixels in both directions. There is one shared camera record,
 * and it outlives the end of a game, so a test that depends on its starting values calls
 * CameraInitForGame first, directly or through MovedCamera. The viewport that start-up reads comes
 * from a renderer record filled in by the fixture. glm serves as the independent reference for the
 * matrices, while the pixel mappings are checked against each other and against known points.
 */
#include "render/Camera.h"

#include "app/AppInterface.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "render/Renderer.h"

#include "math/MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace
{

// The camera reads the renderer's 3-D viewport; the record stands in for a started renderer.
class CameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AppSetInterface(&mApp);
        mRenderer.viewport3D = RectI{0, 0, 1024, 768};
        // The global points into this fixture object, so TearDown has to clear it before the
        // object goes away.
        gpRendererAppData = &mRenderer;
    }
    void TearDown() override
    {
        gpRendererAppData = nullptr;
        AppSetInterface(nullptr);
    }
    AppInterface mApp;
    RendererAppData mRenderer = {};
};

TEST_F(CameraTest, GameStartLooksAtTheOriginFromAboveAndBehind)
{
    CameraInitForGame();
    const Camera& camera = *CameraGet();
    // tan 30°; the C library may round it a few units in the last place apart from the compiler.
    EXPECT_NEAR(camera.tanHalfFov, 0.57735027f, 1e-6f);
    // Aspect is height over width here, 768 / 1024 = 0.75, the inverse of the usual convention.
    EXPECT_FLOAT_EQ(camera.aspect, 0.75f);
    EXPECT_EQ(camera.nearPlane, 0.2f);
    EXPECT_EQ(camera.farPlane, 500.0f);
    EXPECT_FALSE(camera.orthographic);
    // The height stays 0 after a reset, and an orthographic projection asserts on that, so whoever
    // turns orthographic on must set the height as well.
    EXPECT_EQ(camera.orthoHeight, 0.0f);
    EXPECT_EQ(camera.transform.scale, 1.0f);
    EXPECT_EQ(camera.transform.translation, (Vec3{0, 15, -30}));
    // The view direction is the origin minus the camera's position: (0, 0, 0) - (0, 15, -30) = (0,
    // -15, 30), normalised.
    EXPECT_TRUE(Near(CameraGetForward(camera), Norm(Vec3{0, -15, 30})));
    EXPECT_NEAR(CameraGetRight(camera).y, 0.0f, 1e-6f);     // level: no roll
    EXPECT_GT(CameraGetUp(camera).y, 0.0f);
    CameraDisposeForGame();
}

TEST_F(CameraTest, AxesAreTheRotationsAxesAndFormARightHandedFrame)
{
    Camera* pCamera = CameraGet();
    // No game start is needed, because the axes depend on the rotation alone and it is set here.
    // Turning about a slanted axis moves all three axes, so a swapped pair or a wrong sign would
    // show.
    QuatFromAxisAngle(&pCamera->transform.rotation, Norm(Vec3{1, 2, 3}), 0.8f);
    Vec3 forward = CameraGetForward(*pCamera), right = CameraGetRight(*pCamera), up = CameraGetUp(*pCamera);
    Vec3 x, y, z;
    QuatRotateVec3(&x, pCamera->transform.rotation, AXIS_X);
    QuatRotateVec3(&y, pCamera->transform.rotation, AXIS_Y);
    QuatRotateVec3(&z, pCamera->transform.rotation, AXIS_Z);
    EXPECT_TRUE(Near(right, x));
    EXPECT_TRUE(Near(up, y));
    EXPECT_TRUE(Near(forward, z));
    EXPECT_TRUE(Near(Cross(right, up), forward));
}

TEST_F(CameraTest, EveryGameStartResetsWhatTheLastGameChanged)
{
    CameraInitForGame();
    // The pointer is used again after the second game start, so this also relies on CameraGet
    // handing out the same record throughout.
    Camera* pCamera = CameraGet();
    pCamera->farPlane = 9;
    pCamera->transform.translation = Vec3{1, 2, 3};
    pCamera->orthographic = true;
    CameraDisposeForGame();
    EXPECT_EQ(CameraGet()->farPlane, 9.0f);           // kept after the game ends

    // The rectangle holds edges, not a size: 810 - 10 = 800 wide and 220 - 20 = 200 high, giving
    // an aspect of 0.25. Start-up must read the viewport anew rather than keep the earlier 0.75.
    mRenderer.viewport3D = RectI{10, 20, 810, 220};
    CameraInitForGame();
    EXPECT_EQ(pCamera->farPlane, 500.0f);
    EXPECT_EQ(pCamera->transform.translation, (Vec3{0, 15, -30}));
    EXPECT_FALSE(pCamera->orthographic);
    EXPECT_EQ(pCamera->aspect, 0.25f);
    CameraDisposeForGame();
}

TEST_F(CameraTest, ModeTogglesBackAndEveryGameStartClearsIt)
{
    CameraInitForGame();
    EXPECT_EQ(CameraGetMode(), 0);
    CameraToggleMode();
    EXPECT_EQ(CameraGetMode(), 1);
    CameraToggleMode();
    EXPECT_EQ(CameraGetMode(), 0);
    // Leaves the mode at 1, so the 0 that follows can only come from the game start.
    CameraToggleMode();
    CameraInitForGame();
    EXPECT_EQ(CameraGetMode(), 0);
}

TEST_F(CameraTest, SetCopiesTheWholeRecord)
{
    CameraInitForGame();
    Camera camera = *CameraGet();
    camera.tanHalfFov = 2.0f;
    camera.orthographic = true;
    camera.orthoHeight = 7.0f;
    camera.transform.translation = Vec3{4, 5, 6};
    CameraSet(camera);
    // Comparing bytes takes in the whole record, so a field added later is covered without
    // changing the test.
    EXPECT_EQ(memcmp(CameraGet(), &camera, sizeof(Camera)), 0);
    Ray ray;
    CameraGetForwardRay(camera, &ray);
    EXPECT_EQ(ray.origin, (Vec3{4, 5, 6}));
    EXPECT_TRUE(Near(ray.direction, CameraGetForward(camera)));
}

// glm's matrices as ours (glm keeps columns, so our reading of its rows is the transpose).
Mat4 FromGlm(const glm::mat4& g)
{
    glm::mat4 rows = glm::transpose(g);
    Mat4 m;
    // Copies the sixteen floats as they lie in memory, so Mat4 has to stay a plain block of floats
    // in row order.
    memcpy(&m, glm::value_ptr(rows), sizeof(m));
    return m;
}

glm::vec3 ToGlm(Vec3 v)
{
    return glm::vec3(v.x, v.y, v.z);
}

// A camera away from the reset one: turned, raised, wider, with other planes.
Camera MovedCamera()
{
    // Resets the shared camera but changes just the copy, so a caller that wants the moved camera
    // must use the returned value and not CameraGet.
    CameraInitForGame();
    Camera camera = *CameraGet();
    RigidTransformLookAt(&camera.transform, Vec3{3, -1, 8}, Vec3{-5, 6, -2}, AXIS_Y);
    camera.tanHalfFov = 0.9f;
    camera.aspect = 0.6f;
    camera.nearPlane = 0.5f;
    camera.farPlane = 120.0f;
    return camera;
}

// Left-handed, depth 0 to 1, and the screen's left at camera-space +x: glm's matrices with x
// mirrored between view and projection.
TEST_F(CameraTest, MatricesAreGlmsLeftHandedZeroToOneWithXMirrored)
{
    // The elements of a braced list are evaluated from left to right, and the comma expression
    // resets the shared camera before reading it. The loop variable is a copy, so switching it to
    // orthographic below touches nothing else.
    for (Camera camera : {MovedCamera(), (CameraInitForGame(), *CameraGet())})
    {
        Vec3 eye = camera.transform.translation;
        // glm is given world up, so the two views agree only for a camera without roll, which both
        // of these are.
        glm::mat4 lookAt = glm::lookAtLH(ToGlm(eye), ToGlm(eye + CameraGetForward(camera)), glm::vec3(0, 1, 0));
        // The scale stands on the left, so it mirrors x after the world has been brought into
        // camera space.
        glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * lookAt;
        float fovy = 2.0f * std::atan(camera.tanHalfFov);
        // glm wants the full vertical angle and width over height. The angle is therefore twice
        // the arctangent of the stored tangent, 60° for the reset camera, and the aspect is
        // inverted.
        glm::mat4 perspective = glm::perspectiveLH_ZO(fovy, 1.0f / camera.aspect, camera.nearPlane, camera.farPlane);
        Mat4 ours;
        CameraGetViewMatrix(camera, &ours);
        EXPECT_TRUE(Near(ours, FromGlm(view), 1e-4f));
        CameraGetProjectionMatrix(camera, &ours);
        EXPECT_TRUE(Near(ours, FromGlm(perspective), 1e-4f));
        CameraGetViewProjectionMatrix(camera, &ours);
        EXPECT_TRUE(Near(ours, FromGlm(perspective * view), 1e-4f));

        camera.orthographic = true;
        camera.orthoHeight = 10.0f;
        // A height of 10 reaches 5 above and below the axis. With height over width 0.75 for the
        // reset camera, half the width is 5 / 0.75, about 6.67.
        float halfWidth = 5.0f / camera.aspect;
        glm::mat4 ortho = glm::orthoLH_ZO(-halfWidth, halfWidth, -5.0f, 5.0f, camera.nearPlane, camera.farPlane);
        CameraGetViewProjectionMatrix(camera, &ours);
        EXPECT_TRUE(Near(ours, FromGlm(ortho * view), 1e-4f));
    }
}

// Returns the position before the divide by w, so perspective callers divide for themselves. The
// transform returns a pointer to its output, and the value is copied out before the local goes.
Vec4 Clip(const Camera& camera, Vec3 point)
{
    Mat4 viewProj;
    CameraGetViewProjectionMatrix(camera, &viewProj);
    Vec4 clip;
    return *Mat4TransformVec4(&clip, viewProj, Vec4FromVec3(point));
}

TEST_F(CameraTest, TheResetViewPutsTheOriginAtTheCentreAndTheRightAxisOnTheLeft)
{
    CameraInitForGame();
    const Camera& camera = *CameraGet();
    Vec4 origin = Clip(camera, Vec3{0, 0, 0});
    EXPECT_NEAR(origin.x / origin.w, 0.0f, 1e-6f);
    EXPECT_NEAR(origin.y / origin.w, 0.0f, 1e-6f);
    Vec2 pixel;
    RendererWorldToScreen(camera, Vec3{0, 0, 0}, &pixel);
    EXPECT_TRUE(Near(pixel, Vec2{512, 384}, 1e-3f));

    // Ten units ahead and one along the right axis. Mirroring x puts the point left of the centre,
    // and with no step along the up axis it stays on the middle row, 384.
    Vec3 onRight = camera.transform.translation + CameraGetForward(camera) * 10.0f + CameraGetRight(camera);
    Vec4 right = Clip(camera, onRight);
    EXPECT_LT(right.x / right.w, 0.0f);
    RendererWorldToScreen(camera, onRight, &pixel);
    EXPECT_LT(pixel.x, 512.0f);
    EXPECT_NEAR(pixel.y, 384.0f, 1e-3f);
}

TEST_F(CameraTest, OrthographicMapsHalfTheHeightAboveTheAxisToTheTopEdge)
{
    Camera camera = MovedCamera();
    camera.orthographic = true;
    camera.orthoHeight = 10.0f;
    Vec3 above = camera.transform.translation + CameraGetForward(camera) * 20.0f + CameraGetUp(camera) * 5.0f;
    Vec4 clip = Clip(camera, above);
    // Orthographic projection leaves w at 1, so the clip values can be read without dividing.
    EXPECT_NEAR(clip.w, 1.0f, 1e-6f);
    EXPECT_NEAR(clip.y, 1.0f, 1e-5f);
    EXPECT_NEAR(clip.x, 0.0f, 1e-5f);

    camera.orthoHeight = 0.0f;
    Mat4 viewProj;
    EXPECT_XASSERT(CameraGetViewProjectionMatrix(camera, &viewProj), "orthoHeight > 0");
}

// A ray through a pixel meets the points that project back to that pixel.
TEST_F(CameraTest, ScreenRaysAndProjectionAgree)
{
    const Camera camera = MovedCamera();
    mRenderer.viewport3D = RectI{0, 0, 1000, 600};
    // Two opposite corners, a point off both axes and the centre: a flipped or wrongly scaled axis
    // would miss at least one of them. The viewport's 600 / 1000 matches the moved camera's aspect
    // of 0.6.
    for (Vec2 pixel : {Vec2{0, 0}, Vec2{1000, 600}, Vec2{250, 480}, Vec2{500, 300}})
    {
        SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
        Ray ray;
        RendererScreenPointToRay(camera, pixel, &ray);
        EXPECT_EQ(ray.origin, camera.transform.translation);
        EXPECT_NEAR(Len(ray.direction), 1.0f, 1e-5f);
        Vec2 back;
        RendererWorldToScreen(camera, ray.origin + ray.direction * 30.0f, &back);
        EXPECT_TRUE(Near(back, pixel, 2e-3f));
    }
    // The application's 1024 × 768 screen for the camera's own.
    Ray ray;
    // The camera keeps its aspect of 0.6 although this screen's is 0.75. The check needs only that
    // the two calls undo each other.
    CameraScreenPointToRay(camera, Vec2{1024, 0}, &ray);
    Vec2 back = CameraViewportPointFromWorld(camera, ray.origin + ray.direction * 5.0f, 1024, 768);
    EXPECT_TRUE(Near(back, Vec2{1024, 0}, 2e-3f));
}

TEST_F(CameraTest, AViewportWithoutWidthGivesTheForwardRay)
{
    const Camera camera = MovedCamera();
    // Left and right edges are both 100, so the width is 0 and a pixel has no horizontal fraction
    // of it. The height is left normal to show that a missing width alone is enough for the
    // fallback.
    mRenderer.viewport3D = RectI{100, 0, 100, 600};
    Ray ray;
    RendererScreenPointToRay(camera, Vec2{50, 50}, &ray);
    EXPECT_EQ(ray.origin, camera.transform.translation);
    EXPECT_TRUE(Near(ray.direction, CameraGetForward(camera)));
}

} // namespace
