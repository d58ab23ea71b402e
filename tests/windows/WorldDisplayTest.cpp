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

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static void WriteText(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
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

// The game takes a value its sources refuse as the field's default, says so with the file, line
// and field, and draws the world: a number for the sky box's render layer (past the renderer's
// lists), a marker's scale or a lamp's range that is no finite number, a number for a lamp's type.
TEST_F(WorldDisplay, TheFirstWorldHoldingRefusedValuesDrawsWithTheirDefaults)
{
    struct Case
    {
        const char* mPath;
        const char* mFrom;
        const char* mTo;
        const char* mLogged;                 // after the file's path
    } cases[] = {
        {"res/skybox.material.xml", "<RenderLayer>SkyBox", "<RenderLayer>9",
         "(5): DefParse: failed to read 'RenderLayer': 9"},
        {"res/first.markerset.xml", "<scale>1</scale>", "<scale>nan</scale>",
         "(4): DefParse: failed to read 'scale': nan"},
        {"res/first.light.xml", "<Range>12</Range>", "<Range>inf</Range>",
         "(6): DefParse: failed to read 'Range': inf"},
        {"res/first.light.xml", "<Type>Point", "<Type>2", "(4): DefParse: failed to read 'Type': 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLogged);
        std::filesystem::path file = mTree.Path() / c.mPath;
        std::string original = ReadText(file);
        std::string changed = original;
        size_t at = changed.find(c.mFrom);
        ASSERT_NE(at, std::string::npos);
        WriteText(file, changed.replace(at, strlen(c.mFrom), c.mTo));
        DebugOutputCapture output;
        ASSERT_TRUE(StartShell(false));
        GameInitialize(AssetPtrFromPath("res/first.world", ASSET_TYPE_WORLD));
        WindowImage image = DrawGame();
        EXPECT_NE(output.Text().find(file.string() + c.mLogged), std::string::npos) << output.Text();
        EXPECT_TRUE(IsSky(image.At(image.width / 2, 10)));
        EXPECT_FALSE(IsSky(PixelAt(image, Vec3{0, 4, 0}))) << "the crate is drawn";
        GameDispose();
        StopShell();
        WriteText(file, original);
        std::string compiled = std::string("xbin/") + std::string(c.mPath, strlen(c.mPath) - 4) + ".xbin";
        EXPECT_FALSE(std::filesystem::exists(mTree.Path() / compiled)) << "no compiled file is kept of a default";
        std::filesystem::remove_all(mTree.Path() / "xbin");
    }
}

} // namespace
