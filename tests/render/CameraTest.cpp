#include "render/Camera.h"

#include "app/AppInterface.h"
#include "math/Quat.h"

#include "math/MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

class CameraTest : public testing::Test
{
protected:
    void SetUp() override { AppSetInterface(&mApp); }
    void TearDown() override { AppSetInterface(nullptr); }
    AppInterface mApp;
};

TEST_F(CameraTest, GameStartLooksAtTheOriginFromAboveAndBehind)
{
    CameraInitForGame();
    const Camera& camera = *CameraGet();
    // tan 30°; the C library may round it a few units in the last place apart from the compiler.
    EXPECT_NEAR(camera.tanHalfFov, 0.57735027f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.aspect, 0.75f);
    EXPECT_EQ(camera.nearPlane, 0.2f);
    EXPECT_EQ(camera.farPlane, 500.0f);
    EXPECT_FALSE(camera.orthographic);
    EXPECT_EQ(camera.orthoHeight, 0.0f);
    EXPECT_EQ(camera.transform.scale, 1.0f);
    EXPECT_EQ(camera.transform.translation, (Vec3{0, 15, -30}));
    EXPECT_TRUE(Near(CameraGetForward(camera), Norm(Vec3{0, -15, 30})));
    EXPECT_NEAR(CameraGetRight(camera).y, 0.0f, 1e-6f);     // level: no roll
    EXPECT_GT(CameraGetUp(camera).y, 0.0f);
    CameraDisposeForGame();
}

TEST_F(CameraTest, AxesAreTheRotationsAxesAndFormARightHandedFrame)
{
    Camera* pCamera = CameraGet();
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
    Camera* pCamera = CameraGet();
    pCamera->farPlane = 9;
    pCamera->transform.translation = Vec3{1, 2, 3};
    pCamera->orthographic = true;
    CameraDisposeForGame();
    EXPECT_EQ(CameraGet()->farPlane, 9.0f);           // kept after the game ends

    mApp.mWidth = 800;
    mApp.mHeight = 200;
    CameraInitForGame();
    EXPECT_EQ(pCamera->farPlane, 500.0f);
    EXPECT_EQ(pCamera->transform.translation, (Vec3{0, 15, -30}));
    EXPECT_FALSE(pCamera->orthographic);
    EXPECT_EQ(pCamera->aspect, 0.25f);
    CameraDisposeForGame();
}

} // namespace
