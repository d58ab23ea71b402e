// A game started with the first world, drawn by the renderer: the sky box around the crate, and the
// crate's face toward the world's point light brighter than without it.
#include "GraphicsDisplay.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Renderer.h"
#include "render/SkyBox.h"
#include "render/Structure.h"

#include "support/Shots.h"

#include <filesystem>

namespace
{

constexpr ColorRgbaI kClear = {90, 0, 0, 255};

class WorldDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::path root = TEST_DATA_DIR "/../../..";
        for (const char* path : {"sys/structure.hlsl", "sys/structureskinned.hlsl", "sys/singletex.material.xml",
                                 "sys/notex.material.xml", "res/first.xstructure", "res/first.png",
                                 "res/skybox.xstructure", "res/skybox.structure.xml", "res/skybox.material.xml",
                                 "res/first.world.xml", "res/first.markerset.xml", "res/first.light.xml"})
            std::filesystem::copy_file(root / path, mTree.Path() / path);
    }

    // The window pixel over a world point.
    const uint8_t* PixelAt(const WindowImage& image, Vec3 point)
    {
        Vec2 screen;
        RendererWorldToScreen(*CameraGet(), point, &screen);
        int x = (int)(screen.x * (float)image.width / (float)mApp.mWidth);
        int y = (int)(screen.y * (float)image.height / (float)mApp.mHeight);
        return image.At(x, y);
    }

    WindowImage DrawGame()
    {
        GameUpdateRender();
        RendererDrawFrame();
        return ReadWindow();
    }
};

int Sum(const uint8_t* p)
{
    return p[0] + p[1] + p[2];
}

// Sky: bluer than red by far, and not the clear colour.
testing::AssertionResult IsSky(const uint8_t* p)
{
    if (p[2] > 150 && p[2] > p[0] + 40)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel " << (int)p[0] << ", " << (int)p[1] << ", " << (int)p[2];
}

TEST_F(WorldDisplay, TheFirstWorldShowsSkyAroundTheCrateLitByItsLamp)
{
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "Direct3D 9");
        ASSERT_TRUE(StartShell(openGL));
        gpRendererAppData->clearColor = kClear;
        GameInitialize(AssetPtrFromPath("res/first.world", ASSET_TYPE_WORLD));
        ASSERT_NE(GameGetCurrentWorld(), 0u);
        ASSERT_NE(SkyBoxGetStructure(), 0u);
        LightID lamps[4];
        ASSERT_EQ(LightGetNonDirectional(lamps, 4), 1);

        WindowImage lit = DrawGame();
        if (!openGL)
            TestSaveShot("first_world");
        // The sky box follows the eye.
        EXPECT_EQ(StructureGet(SkyBoxGetStructure())->place.position.z, CameraGet()->transform.translation.z);
        EXPECT_TRUE(IsSky(lit.At(lit.width / 2, 10)));
        EXPECT_TRUE(IsSky(lit.At(10, lit.height / 3)));
        EXPECT_TRUE(IsSky(lit.At(lit.width - 10, lit.height / 3)));
        // The crate covers the sky behind it.
        const uint8_t* top = PixelAt(lit, Vec3{0, 4, 0});
        EXPECT_FALSE(IsSky(top));
        int litFront = Sum(PixelAt(lit, Vec3{0, 2, -2}));

        LightDestroy(lamps[0]);
        WindowImage unlit = DrawGame();
        const uint8_t* front = PixelAt(unlit, Vec3{0, 2, -2});
        EXPECT_FALSE(IsSky(front));
        EXPECT_GT(litFront, Sum(front) + 60) << "front " << (int)front[0] << ", " << (int)front[1] << ", "
                                             << (int)front[2];
        // The top faces away from the lamp's height: the same either way.
        EXPECT_NEAR(Sum(PixelAt(unlit, Vec3{0, 4, 0})), Sum(top), 6);

        GameDispose();
        StopShell();
        std::filesystem::remove_all(mTree.Path() / "xbin");
    }
}

} // namespace
