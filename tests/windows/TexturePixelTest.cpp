// Textures drawn through the OpenGL back end and read back from the window: the texture module's
// uploads, the image readers behind catalog assets, and render targets.
#include "OpenGLFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/MaterialSchema.h"
#include "import/Image.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int JPEG_TOLERANCE = 12;

// The shell started inside a small asset tree (res/ and sys/), with point-sampled sprites.
class TextureDisplay : public OpenGLDisplay
{
protected:
    void SetUp() override
    {
        OpenGLDisplay::SetUp();
        if (IsSkipped())
            return;
        mPreviousFolder = std::filesystem::current_path();
        std::filesystem::create_directories(mTree.Path() / "res");
        std::filesystem::create_directories(mTree.Path() / "sys");
        std::filesystem::copy_file(TEST_DATA_DIR "/../../../sys/white_pixel.png", mTree.Path() / "sys/white_pixel.png");
    }
    void TearDown() override
    {
        OpenGLDisplay::TearDown();
        if (!mPreviousFolder.empty())
            std::filesystem::current_path(mPreviousFolder);
    }

    void StartInTree()
    {
        std::filesystem::current_path(mTree.Path());
        ASSERT_TRUE(StartShell());
        mProgram = MakeSpriteProgram();
        ASSERT_NE(mProgram, 0u);
        mState = MakeMaterialState({{MATERIAL_ATTRIB_TEX0_MIN_FILTER, 1}, {MATERIAL_ATTRIB_TEX0_MAG_FILTER, 1}});
        gpRendererAppData->clearColor = ColorRgbaI{0, 0, 0, 255};
        mGL->BeginScene();
        mGL->SetViewport(RectI{0, 0, 1024, 768});
    }

    // Draws the texture with each texel `scale` pixels wide at (x, y) and checks every texel's
    // centre against the expected colours (rows from the top).
    void ExpectDrawnTexels(XAsset* pTexture, int width, int height, const std::vector<ColorRgbaI>& pixels, int scale,
                           int tolerance = 0)
    {
        GraphicsHandle texture = TextureGetTextureBuffer(pTexture);
        ASSERT_NE(texture, 0u);
        DrawQuad(mProgram, texture, 10, 10, (float)(10 + width * scale), (float)(10 + height * scale));
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
            {
                SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
                Rgba drawn = ReadPixel(10 + x * scale + scale / 2, 10 + y * scale + scale / 2);
                ColorRgbaI want = pixels[(size_t)y * width + x];
                EXPECT_NEAR(drawn.r, want.r, tolerance);
                EXPECT_NEAR(drawn.g, want.g, tolerance);
                EXPECT_NEAR(drawn.b, want.b, tolerance);
            }
        }
    }

    void WriteSource(const char* path, const Bytes& bytes) { TestWriteBytes((mTree.Path() / path).string(), bytes); }

    ScratchFolder mTree{"textures"};
    std::filesystem::path mPreviousFolder;
    GraphicsHandle mProgram = 0;
};

// Four colours in the byte order of each format, drawn 16 times their size with point sampling:
// every cell shows its own colour, the top row on top.
TEST_F(TextureDisplay, FourColourTexturesDrawExactPerCell)
{
    StartInTree();
    const std::vector<ColorRgbaI> colours = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    const std::vector<ColorRgbaI> greys = {{40, 40, 40, 255}, {90, 90, 90, 255}, {160, 160, 160, 255}, {250, 250, 250, 255}};
    struct Case
    {
        const char* label;
        int format;
        const std::vector<ColorRgbaI>* pColours;
    };
    const Case cases[] = {
        {"ARGB8888", TEXTUREFORMAT_ARGB8888, &colours},
        {"ABGR8888", TEXTUREFORMAT_ABGR8888, &colours},
        {"RGBA8888, stored A, B, G, R", TEXTUREFORMAT_RGBA8888, &colours},
        {"RGB888", TEXTUREFORMAT_RGB888, &colours},
        {"RGB565", TEXTUREFORMAT_RGB565, &colours},
        {"L8, rows shorter than their pitch", TEXTUREFORMAT_L8, &greys},
    };
    std::vector<Bytes> pixels;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        int pitch = TextureFormatPitch(2, c.format);
        pixels.emplace_back((size_t)pitch * 2, 0);
        for (int i = 0; i < 4; i++)
            ImageRgbaToPixel((*c.pColours)[i], pixels.back().data() + (i / 2) * pitch +
                                                   (i % 2) * TextureFormatBytesPerPixel(c.format), c.format);
        XAsset* pTexture = TextureCreateMemoryTexture(2, 2, pitch * 2, c.format, pixels.back().data());
        ExpectDrawnTexels(pTexture, 2, 2, *c.pColours, 16);
    }
}

// Texture data comes from files: what this back end cannot make answers 0 and draws nothing.
TEST_F(TextureDisplay, TheBackEndMakesNoCubeVolumeOrFormatWithoutAGLForm)
{
    StartInTree();
    struct Case
    {
        const char* label;
        int format;
        int type;
    };
    const Case cases[] = {
        {"a cube", TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_CUBE},
        {"a volume", TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_VOLUME},
        {"a DXT5 render target", TEXTUREFORMAT_DXT5, GRAPHICS_TEXTURE_RENDER_TARGET},
        {"P8", TEXTUREFORMAT_P8, GRAPHICS_TEXTURE_2D},
        {"BGR888", TEXTUREFORMAT_BGR888, GRAPHICS_TEXTURE_2D},
        {"a format past the table", 25, GRAPHICS_TEXTURE_2D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mGL->CreateTextureBuffer(4, 4, 1, 1, c.format, c.type), 0u) << c.label;
}

// A driver without S3TC takes no DXT blocks: such textures are refused, said once in the log, and
// the others are made as before. The context is told it lacks S3TC, whatever this driver offers.
TEST_F(TextureDisplay, WithoutS3tcDxtTexturesAreRefusedWithOneLine)
{
    StartInTree();
    mGL->mS3tcTextures = false;
    DebugOutputCapture output;
    for (int format : {(int)TEXTUREFORMAT_DXT1, (int)TEXTUREFORMAT_DXT5})
        EXPECT_EQ(mGL->CreateTextureBuffer(4, 4, 1, 1, format, GRAPHICS_TEXTURE_2D), 0u) << format;
    const std::string line = "The OpenGL back end makes no DXT1 to DXT5 textures: this driver lacks "
                             "GL_EXT_texture_compression_s3tc\n";
    EXPECT_EQ(output.Text(), line);
    GraphicsHandle plain = mGL->CreateTextureBuffer(4, 4, 1, 1, TEXTUREFORMAT_ARGB0555, GRAPHICS_TEXTURE_2D);
    EXPECT_NE(plain, 0u);
    mGL->ReleaseTextureBuffer(plain);
}

TEST_F(TextureDisplay, ImportedPngJpegAndDdsTexturesDrawTheirPixels)
{
    TestImageFile png = TestPngFile(TEST_PNG_RGB, 8, 6);
    TestImageFile jpeg = TestJpegFile(8, 6, false);
    TestImageFile dds = TestDdsFile(8, 8, {.format = TEXTUREFORMAT_ARGB8888, .mipLevels = 4});
    WriteSource("res/picture.png", png.bytes);
    WriteSource("res/photo.jpg", jpeg.bytes);
    WriteSource("res/surface.dds", dds.bytes);
    StartInTree();
    ExpectDrawnTexels(AssetPtrFromPath("res/picture.texture", ASSET_TYPE_TEXTURE), 8, 6, png.pixels, 8);
    ExpectDrawnTexels(AssetPtrFromPath("res/photo.texture", ASSET_TYPE_TEXTURE), 8, 6, jpeg.pixels, 8, JPEG_TOLERANCE);
    ExpectDrawnTexels(AssetPtrFromPath("res/surface.texture", ASSET_TYPE_TEXTURE), 8, 8, dds.pixels, 8);
}

// Drawn into a target (a red quad on its top half), then the target drawn to the window: its top
// half is red again, so the texture module's target was stored upright.
TEST_F(TextureDisplay, ARenderTargetDrawnToTheScreenIsUpright)
{
    StartInTree();
    uint32_t white = 0xFFFFFFFF;
    XAsset* pWhite = TextureCreateMemoryTexture(1, 1, 4, TEXTUREFORMAT_ARGB8888, &white);
    XAsset* pTarget = TextureCreateRenderTarget(128, 128, TEXTUREFORMAT_ARGB8888);
    mGL->GraphicsSetRenderTarget(pTarget);
    mGL->GraphicsClearRenderTarget(ColorRgbaI{0, 0, 255, 255});
    DrawQuad(mProgram, TextureGetTextureBuffer(pWhite), 0, 0, 128, 64, Rgba{255, 0, 0, 255});
    mGL->GraphicsRestoreRenderTarget();
    DrawQuad(mProgram, TextureGetTextureBuffer(pTarget), 0, 0, 128, 128);
    EXPECT_RGBA_NEAR(ReadPixel(64, 16), 255, 0, 0);
    EXPECT_RGBA_NEAR(ReadPixel(64, 112), 0, 0, 255);
}

TEST_F(TextureDisplay, TheWhitePixelIsOpaqueWhite)
{
    StartInTree();
    XAsset* pWhitePixel = AssetPtrFromPath("sys/white_pixel.texture", ASSET_TYPE_TEXTURE);
    ASSERT_NE(TextureGetBitsRgbaI(pWhitePixel), nullptr);
    EXPECT_EQ(TextureGetBitsRgbaI(pWhitePixel)[0], 0xFFFFFFFFu);
    DrawQuad(mProgram, TextureGetTextureBuffer(pWhitePixel), 0, 0, 64, 64);
    EXPECT_RGBA_NEAR(ReadPixel(32, 32), 255, 255, 255);
    EXPECT_EQ(pWhitePixel->assetLocation, ASSET_LOCATION_SOURCE);
}

} // namespace
