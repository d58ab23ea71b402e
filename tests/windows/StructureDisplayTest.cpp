// The first structure drawn by the renderer on both back ends: the crate's faces show the shader's
// lighting, a structure of alpha 0 is not drawn, and an atlas made of the tree leaves the crate its
// own picture.
#include "GraphicsDisplay.h"

#include "Editor/AtlasMaker.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "render/Anim.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "render/Structure.h"
#include "data/StructureSchema.h"
#include "import/TextureImport.h"
#include "render/TextureFormat.h"

#include "support/Shots.h"
#include "support/XobFiles.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

constexpr ColorRgbaI kClear = {0, 0, 64, 255};
constexpr ColorRgbaI kPaper = {0xF4, 0xEF, 0xE6, 255};     // the middle of res/first.png
constexpr float kDiffuseShare = 0.6f;                     // gDiffuseAmbientRatio of the crate's material

class StructureDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::path root = TEST_DATA_DIR "/../../..";
        for (const char* path : {"sys/structure.hlsl", "sys/structureskinned.hlsl", "sys/singletex.material.xml",
                                 "sys/notex.material.xml", "res/first.xstructure", "res/first.png"})
            std::filesystem::copy_file(root / path, mTree.Path() / path);
    }

    void StartPools()
    {
        AnimInitForGame();
        StructureInitForGame();
        CameraReset();
    }

    void StopPools()
    {
        StructureDisposeForGame();
        AnimDisposeForGame();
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
};

// The share of its colour a face keeps under the world's light (facing Norm(-0.3, -0.8, -0.6)).
float Lit(Vec3 normal)
{
    float length = std::sqrt(0.09f + 0.64f + 0.36f);
    float facing = (normal.x * 0.3f + normal.y * 0.8f + normal.z * 0.6f) / length;
    return 1.0f - kDiffuseShare + kDiffuseShare * (facing > 0.0f ? facing : 0.0f);
}

void ExpectColor(const uint8_t* pPixel, ColorRgbaI base, float light, const char* what)
{
    const uint8_t expected[3] = {base.r, base.g, base.b};
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(pPixel[c], std::lround(expected[c] * light), 2) << what << ", channel " << c;
}

TEST_F(StructureDisplay, TheFirstStructureShowsItsLitTopAndUnlitFront)
{
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "Direct3D 9");
        ASSERT_TRUE(StartShell(openGL));
        StartPools();
        StructureID id = StructureCreate(AssetPtrFromPath("res/first.structure", ASSET_TYPE_STRUCTURE),
                                         WorldPlace{0, QUAT_IDENTITY, {0, 0, 0}});
        EXPECT_EQ(StructureGet(id)->height, 4.0f);
        gpRendererAppData->clearColor = kClear;
        RendererDrawFrame();
        WindowImage image = ReadWindow();
        if (!openGL)
            TestSaveShot("first_structure");
        ExpectColor(PixelAt(image, Vec3{0, 4, 0}), kPaper, Lit(Vec3{0, 1, 0}), "top");
        ExpectColor(PixelAt(image, Vec3{0, 2, -2}), kPaper, Lit(Vec3{0, 0, -1}), "front");
        ExpectColor(PixelAt(image, Vec3{0, 8, 0}), kClear, 1.0f, "above the crate");

        StructureSetAlpha(id, 0.0f);
        RendererDrawFrame();
        image = ReadWindow();
        ExpectColor(PixelAt(image, Vec3{0, 4, 0}), kClear, 1.0f, "top at alpha 0");
        ExpectColor(PixelAt(image, Vec3{0, 2, -2}), kClear, 1.0f, "front at alpha 0");
        StopPools();
        StopShell();
        // Each back end compiles the tree's assets afresh.
        std::filesystem::remove_all(mTree.Path() / "xbin");
    }
}

// After the atlas maker made a page of every texture of the tree, the crate still shows its own
// picture: its texture stays off the page, which holds a large red picture in its middle.
TEST_F(StructureDisplay, TheFirstStructureDrawsItsOwnPictureAfterTheAtlas)
{
    std::vector<uint32_t> red(128 * 128, 0xFFFF0000u);
    ASSERT_TRUE(TextureWritePngFile((mTree.Path() / "res/red.png").c_str(), TEXTUREFORMAT_ARGB8888, red.data(), 128 * 4,
                                    128, 128));
    std::filesystem::create_directories(mTree.Path() / "res/atlas");
    std::ofstream(mTree.Path() / "res/atlas/all.atlasmaker")
        << "<DefAtlasMaker><pAtlasPages><pageName>all</pageName><pFileMatch>res/*.texture</pFileMatch>"
           "</pAtlasPages></DefAtlasMaker>\n";
    ASSERT_TRUE(StartShell(false));
    ASSERT_TRUE(AtlasMakerMake("res/atlas/all.atlasmaker"));
    ASSERT_TRUE(std::filesystem::exists(mTree.Path() / "xbin/atlases/res/atlas/all-all-0.png"));
    StartPools();
    StructureCreate(AssetPtrFromPath("res/first.structure", ASSET_TYPE_STRUCTURE), WorldPlace{0, QUAT_IDENTITY, {0, 0, 0}});
    gpRendererAppData->clearColor = kClear;
    RendererDrawFrame();
    WindowImage image = ReadWindow();
    TestSaveShot("first_structure_after_atlas");
    ExpectColor(PixelAt(image, Vec3{0, 4, 0}), kPaper, Lit(Vec3{0, 1, 0}), "top");
    StopPools();
    StopShell();
}

// The two-bone strip, untextured, bent by its default animation (named by its side-car): on
// Direct3D 9 the tip is drawn where the skinning puts it; OpenGL draws no skinned vertices.
TEST_F(StructureDisplay, TheBentStripsTipIsWhereTheSkinningPutsIt)
{
    XobTestMesh mesh = XobTestStrip();
    mesh.subObjects[0].texture = "";
    std::vector<uint8_t> bytes = XobTestWrite(mesh, 9);
    std::filesystem::create_directories(mTree.Path() / "res/strip");
    std::ofstream(mTree.Path() / "res/strip/strip.xob", std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    std::ofstream(mTree.Path() / "res/strip/bend.xan", std::ios::binary) << XanTestStripBend();
    std::ofstream(mTree.Path() / "res/strip/strip.structure.xml")
        << "<Structure><assetAnimDefault>bend.anim</assetAnimDefault></Structure>\n";
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "Direct3D 9");
        ASSERT_TRUE(StartShell(openGL));
        StartPools();
        XAsset* pAsset = AssetPtrFromPath("res/strip/strip.structure", ASSET_TYPE_STRUCTURE);
        StructureID id = StructureCreate(pAsset, WorldPlace{0, QUAT_IDENTITY, {0, 0, 0}});
        Structure* pStructure = StructureGet(id);
        ASSERT_TRUE(StructureIsAnimated(pStructure));
        // The first frame, the tip turned a quarter toward -x.
        StructureUpdate(pStructure, 0);
        const DefSubMesh& strip = ((DefStructure*)AssetGetPtr(pAsset))->pStructureImportData->pSubMeshArray[0];
        ASSERT_EQ(strip.vertexFormat, 5);
        auto skinned = [&](int vertex) {
            return SkinVertexPosition(strip.pVertexArray + (size_t)vertex * 44, pStructure->pStructureAnim->pBoneMatrices);
        };
        Vec3 tipEnd = (skinned(8) + skinned(9)) * 0.5f;
        Vec3 rowBelow = (skinned(6) + skinned(7)) * 0.5f;
        EXPECT_NEAR(tipEnd.x, -2.0f, 0.01f);
        Vec3 nearTip = tipEnd * 0.9f + rowBelow * 0.1f;
        gpRendererAppData->clearColor = kClear;
        RendererDrawFrame();
        WindowImage image = ReadWindow();
        if (!openGL)
            TestSaveShot("bent_strip");
        const uint8_t* pTip = PixelAt(image, nearTip);
        const uint8_t* pUnbent = PixelAt(image, Vec3{0.25f, 3.9f, 0});
        ExpectColor(pUnbent, kClear, 1.0f, "where the straight tip would be");
        if (openGL)
            ExpectColor(pTip, kClear, 1.0f, "the skinned sub-mesh is skipped");
        else
            EXPECT_GT(pTip[1], 40) << "the tip's green";
        StopPools();
        StopShell();
        std::filesystem::remove_all(mTree.Path() / "xbin");
    }
}

} // namespace
