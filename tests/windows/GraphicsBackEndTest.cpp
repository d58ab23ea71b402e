// One scene drawn by each back end through the engine's materials, read back from the window: the
// two must agree, pixel for pixel within one step per channel.
#include "GraphicsDisplay.h"

#include "Editor/EditMode.h"
#include "Editor/EditorViewer.h"
#include "Windows/Dx9GraphicsInterface.h"
#include "Windows/OpenGLInterface.h"
#include "Windows/WindowsApp.h"
#include "app/GameState.h"
#include "code/GameApp.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/MaterialSchema.h"
#include "import/Image.h"
#include "math/Mat4.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"
#include "support/EditModeView.h"
#include "support/ImageFiles.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "D3D9.h"
#include "WinMessage.h"
#include "WinWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct BackEnd
{
    const char* mName;
    bool mOpenGL;
};

constexpr BackEnd kBackEnds[] = {{"direct3d", false}, {"opengl", true}};

bool sSameColour(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int sPixelsUnlike(const WindowImage& image, const uint8_t* colour)
{
    int unlike = 0;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            unlike += sSameColour(image.At(x, y), colour) ? 0 : 1;
    return unlike;
}

// At most allowed channels differ by more than the tolerance; a failure leaves both pictures and
// their difference beside the test programs, as <name>_direct3d, _opengl and _difference.
void ExpectTheSame(const WindowImage& direct3d, const WindowImage& opengl, int tolerance, int allowed, const char* name)
{
    ASSERT_EQ(direct3d.width, opengl.width);
    ASSERT_EQ(direct3d.height, opengl.height);
    std::vector<uint8_t> difference(direct3d.rgb.size());
    int mismatches = 0;
    for (size_t i = 0; i < difference.size(); i++)
    {
        int delta = abs((int)direct3d.rgb[i] - (int)opengl.rgb[i]);
        difference[i] = (uint8_t)std::min(255, delta * 64);
        mismatches += delta > tolerance ? 1 : 0;
    }
    EXPECT_LE(mismatches, allowed) << name;
    if (mismatches <= allowed)
        return;
    std::string prefix = name;
    TestSavePixels((prefix + "_direct3d").c_str(), direct3d.rgb, direct3d.width, direct3d.height);
    TestSavePixels((prefix + "_opengl").c_str(), opengl.rgb, opengl.width, opengl.height);
    TestSavePixels((prefix + "_difference").c_str(), difference, direct3d.width, direct3d.height);
}

class BackEnds : public GraphicsDisplay
{
public:
    // The shell with the back end, the scene as one frame, the window as shown, the shell gone.
    WindowImage DrawWith(const BackEnd& backEnd, void (BackEnds::*scene)())
    {
        WindowImage image;
        EXPECT_TRUE(StartShell(backEnd.mOpenGL)) << backEnd.mName;
        (this->*scene)();
        image = ReadWindow();
        StopShell();
        return image;
    }

    // Clear; a render target drawn into at its own size; a patterned sprite and a blended one at
    // one texel a pixel; a structure quad through its 3-D matrix; the target drawn as a sprite;
    // patterns scaled up through both sprite materials.
    void Scene()
    {
        MaterialState sprite = Bind("sys/sprite.material");
        MaterialState additive = Bind("sys/spriteadditive.material");
        MaterialState structure = Bind("sys/defaultstructure.material");
        XAsset* pPattern = MemoryTexture(4, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0xFF202020,
                                                0xFFC08040, 0x00000000, 0xFFFFFF00});
        XAsset* pWhite = MemoryTexture(1, 1, {0xFFFFFFFF});
        // Red words of the 16-bit packed formats: 0x88 red, and full red, both opaque.
        XAsset* pRed4444 = MemoryTexture16(2, 2, TEXTUREFORMAT_ARGB4444, {0xF800, 0xF800, 0xF800, 0xF800});
        XAsset* pRed1555 = MemoryTexture16(2, 2, TEXTUREFORMAT_ARGB1555, {0xFC00, 0xFC00, 0xFC00, 0xFC00});
        XAsset* pTarget = TextureCreateRenderTarget(256, 256, TEXTUREFORMAT_ARGB8888);
        ASSERT_TRUE(BeginFrame(ColorRgbaI{40, 60, 80, 255}));
        gGraphicsInterface->GraphicsSetRenderTarget(pTarget);
        gGraphicsInterface->GraphicsClearRenderTarget(ColorRgbaI{200, 30, 30, 255});
        DrawSprite(&sprite, pPattern, 10, 20, 14, 22);
        DrawSprite(&sprite, pWhite, 100, 0, 256, 40, ColorRgbaI{0, 255, 128, 160});
        gGraphicsInterface->GraphicsRestoreRenderTarget();
        gGraphicsInterface->SetViewport(RectI{0, 0, mApp.mWidth, mApp.mHeight});
        DrawSprite(&sprite, pPattern, 100, 100, 104, 102);
        DrawSprite(&sprite, pWhite, 120, 90, 300, 180, ColorRgbaI{255, 128, 0, 128}, ColorRgbaI{20, 40, 60, 0});
        // Edges three quarters into a pixel: Direct3D's centres on integers and GL's on halves then
        // cover the same pixels (x 301 to 500, y 202 to 351), as they would not at every edge.
        Mat4 worldViewProj = MAT4_IDENTITY;
        worldViewProj.m11 = 0.78125f;
        worldViewProj.m22 = 0.78125f;
        worldViewProj.m14 = -445.0f / 2048.0f;
        worldViewProj.m24 = 143.0f / 512.0f;
        DrawStructureQuad(structure, worldViewProj, 0.5f, ColorRgbaI{0, 200, 100, 255}, ColorRgba{1, 0.5f, 1, 1});
        DrawSprite(&sprite, pTarget, 600, 300, 856, 556);
        DrawSprite(&sprite, pRed4444, 20, 600, 60, 640);
        DrawSprite(&sprite, pRed1555, 80, 600, 120, 640);
        // Sixteen pixels a texel: each back end samples as the material says, not by its own
        // default, and no pixel centre falls on a texel's edge. GL keeps a texture's filter from
        // its last draw, so the additive material gets a texture of its own.
        DrawSprite(&sprite, pPattern, 200, 600, 264, 632);
        XAsset* pAdded = MemoryTexture(2, 2, {0xFF400000, 0xFF004000, 0xFF000040, 0xFF404040});
        DrawSprite(&additive, pAdded, 300, 600, 332, 632);
        EndFrame();
    }
};

// A mismatch leaves both pictures and their difference beside the test programs.
TEST_F(BackEnds, DrawTheSameScene)
{
    WindowImage direct3d = DrawWith(kBackEnds[0], &BackEnds::Scene);
    WindowImage opengl = DrawWith(kBackEnds[1], &BackEnds::Scene);
    ASSERT_EQ(direct3d.width, mApp.mWidth);
    ExpectTheSame(direct3d, opengl, 1, 0, "backends");
    // The scene is not empty: the sprite of the pattern shows its first texel on both.
    const uint8_t* red = direct3d.At(100, 100);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    // The packed 16-bit reds, on Direct3D 9 as its formats define them.
    struct PackedRed
    {
        int mX;
        uint8_t mRed;
    };
    for (PackedRed packed : {PackedRed{40, 0x88}, PackedRed{100, 0xFF}})
    {
        const uint8_t* pixel = direct3d.At(packed.mX, 620);
        EXPECT_EQ(pixel[0], packed.mRed) << packed.mX;
        EXPECT_EQ(pixel[1], 0) << packed.mX;
        EXPECT_EQ(pixel[2], 0) << packed.mX;
    }
}

// Stored bytes of a texture in one format, and the colours its top row's first and last texels
// show over the frame's grey blue.
struct FormatCase
{
    const char* mLabel;
    int mFormat;
    int mSize;                    // texels on a side
    std::vector<uint8_t> mBytes;
    uint8_t mFirst[3];
    uint8_t mLast[3];
};

// 2 by 2 texels from opaque red, opaque green, blue and half-clear white, at the format's pitch.
std::vector<uint8_t> sPixelBytes(int format)
{
    const ColorRgbaI colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    int pitch = TextureFormatPitch(2, format);
    std::vector<uint8_t> bytes((size_t)pitch * 2);
    for (int i = 0; i < 4; i++)
        ImageRgbaToPixel(colours[i], &bytes[(size_t)(i / 2) * pitch + (i % 2) * TextureFormatBytesPerPixel(format)],
                         format);
    return bytes;
}

// A DXT colour block: two R5G6B5 ends, then each of the four rows' two-bit codes from its first
// texel up. The first end above the second gives four colours; below, three and a clear one.
std::vector<uint8_t> sColourBlock(uint16_t first, uint16_t second, uint8_t rowCodes)
{
    return {(uint8_t)first, (uint8_t)(first >> 8), (uint8_t)second, (uint8_t)(second >> 8),
            rowCodes, rowCodes, rowCodes, rowCodes};
}

std::vector<uint8_t> sJoined(std::vector<uint8_t> alpha, const std::vector<uint8_t>& colour)
{
    alpha.insert(alpha.end(), colour.begin(), colour.end());
    return alpha;
}

// Import settings that read a DDS as a volume texture.
constexpr char kVolumeSettings[] = "<Texture><textureType>Volume</textureType></Texture>\n";

constexpr uint16_t RED_565 = 0xF800;
constexpr uint16_t GREEN_565 = 0x07E0;
constexpr uint16_t BLUE_565 = 0x001F;
// Codes 0, 1, 2, 1 along each row: the first end, the second, a mix, the second again.
constexpr uint8_t ENDS_AT_EDGES = 0x64;
// Codes 0, 1, 2, 3 along each row.
constexpr uint8_t EVERY_CODE = 0xE4;
// DXT2 and DXT3: four bits of alpha a texel, each row 15, 8, 4, 0 from its first texel.
const std::vector<uint8_t> kFadingAlpha = {0x8F, 0x04, 0x8F, 0x04, 0x8F, 0x04, 0x8F, 0x04};
// DXT4 and DXT5: ends 255 and 0, then three-bit codes, 1 (clear) at each row's last texel.
const std::vector<uint8_t> kLastClearAlpha = {0xFF, 0x00, 0x00, 0x02, 0x20, 0x00, 0x02, 0x20};

std::vector<FormatCase> sFormatCases()
{
    return {
        {"ARGB8888", TEXTUREFORMAT_ARGB8888, 2, sPixelBytes(TEXTUREFORMAT_ARGB8888), {255, 0, 0}, {0, 255, 0}},
        {"ABGR8888", TEXTUREFORMAT_ABGR8888, 2, sPixelBytes(TEXTUREFORMAT_ABGR8888), {255, 0, 0}, {0, 255, 0}},
        {"ARGB0888", TEXTUREFORMAT_ARGB0888, 2, sPixelBytes(TEXTUREFORMAT_ARGB0888), {255, 0, 0}, {0, 255, 0}},
        {"RGB888", TEXTUREFORMAT_RGB888, 2, sPixelBytes(TEXTUREFORMAT_RGB888), {255, 0, 0}, {0, 255, 0}},
        {"ARGB4444", TEXTUREFORMAT_ARGB4444, 2, sPixelBytes(TEXTUREFORMAT_ARGB4444), {255, 0, 0}, {0, 255, 0}},
        {"ARGB1555", TEXTUREFORMAT_ARGB1555, 2, sPixelBytes(TEXTUREFORMAT_ARGB1555), {255, 0, 0}, {0, 255, 0}},
        // Its top bit is clear (as ARGB1555's clear texels), yet every texel is opaque.
        {"ARGB0555", TEXTUREFORMAT_ARGB0555, 2, sPixelBytes(TEXTUREFORMAT_ARGB0555), {255, 0, 0}, {0, 255, 0}},
        {"RGB565", TEXTUREFORMAT_RGB565, 2, sPixelBytes(TEXTUREFORMAT_RGB565), {255, 0, 0}, {0, 255, 0}},
        {"A8, black at its alpha", TEXTUREFORMAT_A8, 2, sPixelBytes(TEXTUREFORMAT_A8), {0, 0, 0}, {0, 0, 0}},
        {"L8, grey", TEXTUREFORMAT_L8, 2, sPixelBytes(TEXTUREFORMAT_L8), {85, 85, 85}, {85, 85, 85}},
        {"DXT1 of four colours", TEXTUREFORMAT_DXT1, 4, sColourBlock(RED_565, BLUE_565, ENDS_AT_EDGES), {255, 0, 0},
         {0, 0, 255}},
        // A block of three colours has a clear fourth, with or without the alpha in the format's name.
        {"DXT1 of three colours", TEXTUREFORMAT_DXT1, 4, sColourBlock(BLUE_565, RED_565, EVERY_CODE), {0, 0, 255},
         {40, 60, 80}},
        {"DXT1ALPHA", TEXTUREFORMAT_DXT1ALPHA, 4, sColourBlock(GREEN_565, RED_565, EVERY_CODE), {0, 255, 0},
         {40, 60, 80}},
        {"DXT2", TEXTUREFORMAT_DXT2, 4, sJoined(kFadingAlpha, sColourBlock(GREEN_565, BLUE_565, ENDS_AT_EDGES)),
         {0, 255, 0}, {40, 60, 80}},
        {"DXT3", TEXTUREFORMAT_DXT3, 4, sJoined(kFadingAlpha, sColourBlock(RED_565, BLUE_565, ENDS_AT_EDGES)),
         {255, 0, 0}, {40, 60, 80}},
        {"DXT4", TEXTUREFORMAT_DXT4, 4, sJoined(kLastClearAlpha, sColourBlock(GREEN_565, RED_565, ENDS_AT_EDGES)),
         {0, 255, 0}, {40, 60, 80}},
        {"DXT5", TEXTUREFORMAT_DXT5, 4, sJoined(kLastClearAlpha, sColourBlock(RED_565, BLUE_565, ENDS_AT_EDGES)),
         {255, 0, 0}, {40, 60, 80}},
    };
}

// Every format both back ends make, each texture 32 pixels on a side through the point-sampled
// sprite material, in a row, and below them DXT files of four mip levels as the importer reads
// them: the same picture on both, and on Direct3D 9 the colours its formats define.
TEST_F(BackEnds, DrawATextureOfEachFormatTheSame)
{
    constexpr int TOP = 100;
    constexpr int SIDE = 32;
    constexpr int STEP = 48;
    const std::vector<FormatCase> cases = sFormatCases();
    struct DdsFile
    {
        const char* mSource;
        const char* mAsset;
        int mFormat;
    };
    const DdsFile files[] = {{"res/dxt1.dds", "res/dxt1.texture", TEXTUREFORMAT_DXT1},
                             {"res/dxt3.dds", "res/dxt3.texture", TEXTUREFORMAT_DXT3},
                             {"res/dxt5.dds", "res/dxt5.texture", TEXTUREFORMAT_DXT5}};
    for (const DdsFile& file : files)
        TestWriteBytes(file.mSource, TestDdsFile(8, 8, {.format = file.mFormat, .mipLevels = 4}).bytes);
    WindowImage images[2];
    for (int i = 0; i < 2; i++)
    {
        SCOPED_TRACE(kBackEnds[i].mName);
        ASSERT_TRUE(StartShell(kBackEnds[i].mOpenGL));
        MaterialState sprite = Bind("sys/sprite.material");
        ASSERT_TRUE(BeginFrame(ColorRgbaI{40, 60, 80, 255}));
        for (size_t c = 0; c < cases.size(); c++)
        {
            float left = (float)(20 + STEP * c);
            XAsset* pTexture = MemoryTextureBytes(cases[c].mSize, cases[c].mSize, cases[c].mFormat, cases[c].mBytes);
            EXPECT_NE(TextureGetTextureBuffer(pTexture), 0u) << cases[c].mLabel;
            DrawSprite(&sprite, pTexture, left, TOP, left + SIDE, TOP + SIDE);
        }
        float left = 20;
        for (const DdsFile& file : files)
        {
            XAsset* pTexture = AssetPtrFromPath(file.mAsset, ASSET_TYPE_TEXTURE);
            EXPECT_NE(TextureGetTextureBuffer(pTexture), 0u) << file.mSource;
            DrawSprite(&sprite, pTexture, left, TOP + STEP, left + SIDE, TOP + STEP + SIDE);
            left += STEP;
        }
        EndFrame();
        images[i] = ReadWindow();
        StopShell();
    }
    for (size_t c = 0; c < cases.size(); c++)
    {
        SCOPED_TRACE(cases[c].mLabel);
        int texel = SIDE / cases[c].mSize;
        int first = 20 + STEP * (int)c + texel / 2;
        int row = TOP + texel / 2;
        const uint8_t* shown[2] = {images[0].At(first, row), images[0].At(first + SIDE - texel, row)};
        for (int channel = 0; channel < 3; channel++)
        {
            EXPECT_NEAR(shown[0][channel], cases[c].mFirst[channel], 1) << "first texel, channel " << channel;
            EXPECT_NEAR(shown[1][channel], cases[c].mLast[channel], 1) << "last texel, channel " << channel;
        }
    }
    ExpectTheSame(images[0], images[1], 1, 0, "texture_formats");
}

// The device as on a driver without S3TC: the stand-in's device, or the OpenGL back end's context.
void sRefuseBlockFormats(const BackEnd& backEnd)
{
    if (backEnd.mOpenGL)
        gOpenGLInterface->mS3tcTextures = false;
    else
        PlatformD3DRefuseBlockFormats(gDx9Interface->device);
}

// A texture the device cannot make draws nothing, not the texture bound before it: through the
// sprite batcher, after each red sprite, such a texture over its own square leaves the frame's
// colour there.
TEST_F(BackEnds, ATextureTheDeviceCannotMakeDrawsNothing)
{
    TestWriteBytes("res/volume.dds", TestDdsFile(4, 4, {.format = TEXTUREFORMAT_ARGB8888, .depth = 2}).bytes);
    TestWriteBytes("res/volume.texture.xml", Bytes(std::begin(kVolumeSettings), std::end(kVolumeSettings) - 1));
    constexpr float SIDE = 32;
    constexpr float STEP = 48;
    const std::vector<uint8_t> dxt1 = sColourBlock(GREEN_565, GREEN_565, ENDS_AT_EDGES);
    for (const BackEnd& backEnd : kBackEnds)
    {
        SCOPED_TRACE(backEnd.mName);
        ASSERT_TRUE(StartShell(backEnd.mOpenGL));
        sRefuseBlockFormats(backEnd);
        struct Case
        {
            const char* mLabel;
            XAsset* mpTexture;
        };
        const Case cases[] = {
            {"a volume", AssetPtrFromPath("res/volume.texture", ASSET_TYPE_TEXTURE)},
            {"DXT1 without S3TC", MemoryTextureBytes(4, 4, TEXTUREFORMAT_DXT1, dxt1)},
        };
        XAsset* pRed = MemoryTexture(1, 1, {0xFFFF0000});
        WindowImage image = Frame(ColorRgbaI{40, 60, 80, 255}, [&] {
            for (size_t c = 0; c < std::size(cases); c++)
            {
                float left = 20 + STEP * (float)c;
                SpriteDrawRectUV(pRed, RectF{left, 100, left + SIDE, 100 + SIDE}, RectF{0, 0, 1, 1},
                                 gSpriteColorDefault, nullptr);
                SpriteDrawRectUV(cases[c].mpTexture, RectF{left, 200, left + SIDE, 200 + SIDE}, RectF{0, 0, 1, 1},
                                 gSpriteColorDefault, nullptr);
            }
        });
        for (size_t c = 0; c < std::size(cases); c++)
        {
            SCOPED_TRACE(cases[c].mLabel);
            EXPECT_EQ(TextureGetTextureBuffer(cases[c].mpTexture), 0u);
            int middle = (int)(20 + STEP * (float)c + SIDE / 2);
            const uint8_t* red = image.At(middle, (int)(100 + SIDE / 2));
            EXPECT_EQ(red[0], 255);
            EXPECT_EQ(red[1], 0);
            const uint8_t* unmade = image.At(middle, (int)(200 + SIDE / 2));
            EXPECT_EQ(unmade[0], 40);
            EXPECT_EQ(unmade[1], 60);
            EXPECT_EQ(unmade[2], 80);
        }
        StopShell();
    }
}

// The game's effect materials that draw a texture as a sprite, each through a texture of its own
// (opaque, clear and half-clear texels in several reds) at sixteen pixels a texel. An eighth of a
// pixel off the grid, no sample of the field shaders' steps (1/128 of the texture) falls on a
// texel's edge.
TEST_F(BackEnds, DrawTheSameEffects)
{
    const char* const effects[] = {"sdf_creation", "sdf_horizontal", "sdf_vertical", "pulse_border",
                                   "project_shadow"};
    std::filesystem::path source = std::filesystem::path(TEST_DATA_DIR "/../../../res/effects");
    std::filesystem::create_directories("res/effects");
    for (const char* effect : effects)
    {
        for (const char* extension : {".hlsl", ".material.xml"})
        {
            std::string name = std::string(effect) + extension;
            if (std::filesystem::exists(source / name) && !std::filesystem::exists("res/effects/" + name))
                std::filesystem::copy_file(source / name, "res/effects/" + name);
        }
    }
    auto scene = [&] {
        EXPECT_TRUE(BeginFrame(ColorRgbaI{40, 60, 80, 255}));
        float x = 20.125f;
        for (const char* effect : effects)
        {
            MaterialState state = Bind(("res/effects/" + std::string(effect) + ".material").c_str());
            XAsset* pTexture = MemoryTexture(4, 2, {0xFFFF0000, 0x00000000, 0x80C00000, 0xFF400000, 0x00FF0000,
                                                     0xFF800000, 0xFFFFFFFF, 0x40000000});
            DrawSprite(&state, pTexture, x, 100.125f, x + 64, 132.125f);
            x += 100;
        }
        EndFrame();
        return ReadWindow();
    };
    WindowImage images[2];
    for (int i = 0; i < 2; i++)
    {
        ASSERT_TRUE(StartShell(kBackEnds[i].mOpenGL)) << kBackEnds[i].mName;
        images[i] = scene();
        StopShell();
        EXPECT_GT(sPixelsUnlike(images[i], images[i].At(0, 0)), 64 * 32) << kBackEnds[i].mName << " drew nothing";
    }
    ExpectTheSame(images[0], images[1], 1, 0, "effects");
}

// A client area of another aspect than the picture (a full screen of 5:4 showing a 4:3 game)
// shows the whole picture at its own aspect, centred between bars, on both back ends.
TEST_F(BackEnds, AClientOfAnotherAspectShowsTheWholePictureBetweenBars)
{
    constexpr int BAR = 100;
    for (const BackEnd& backEnd : kBackEnds)
    {
        SCOPED_TRACE(backEnd.mName);
        ASSERT_TRUE(StartShell(backEnd.mOpenGL));
        const int width = mApp.mWidth;
        const int height = mApp.mHeight;
        RECT outer = {0, 0, width, height + 2 * BAR};
        AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
        MoveWindow(gMainWindow, 0, 0, outer.right - outer.left, outer.bottom - outer.top, FALSE);
        RECT client = {};
        GetClientRect(gMainWindow, &client);
        ASSERT_EQ(client.bottom, height + 2 * BAR);
        MaterialState sprite = Bind("sys/sprite.material");
        XAsset* pWhite = MemoryTexture(1, 1, {0xFFFFFFFF});
        auto corners = [&] {
            DrawSprite(&sprite, pWhite, 0, 0, 16, 16, ColorRgbaI{255, 0, 0, 255});
            DrawSprite(&sprite, pWhite, (float)width - 16, (float)height - 16, (float)width, (float)height,
                       ColorRgbaI{0, 255, 0, 255});
        };
        // GL's window buffer takes the new size from the frame after the resize.
        Frame(ColorRgbaI{40, 60, 80, 255}, corners);
        WindowImage image = Frame(ColorRgbaI{40, 60, 80, 255}, corners);
        StopShell();
        ASSERT_EQ(image.height, height + 2 * BAR);
        auto isColour = [&](int x, int y, int r, int g) {
            const uint8_t* p = image.At(x, y);
            return p[0] == r && p[1] == g && p[2] == 0;
        };
        EXPECT_TRUE(isColour(2, BAR + 2, 255, 0)) << "the picture's top left corner lies below the top bar";
        EXPECT_TRUE(isColour(13, BAR + 13, 255, 0));
        EXPECT_TRUE(isColour(width - 3, BAR + height - 3, 0, 255)) << "its bottom right corner above the bottom bar";
        EXPECT_FALSE(isColour(2, BAR / 2, 255, 0)) << "the bars show none of the picture";
        EXPECT_FALSE(isColour(width - 3, height + BAR + BAR / 2, 0, 255));
        EXPECT_FALSE(isColour(13, BAR + 20, 255, 0)) << "not stretched";
    }
}

// The program itself on a copy of the repository's content, started with a back end and a tool
// command as a developer starts it: the game comes up (and saves its profile in the copy when it
// goes), then gives the window to the edit mode.
class EditorBackEnds : public testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        namespace fs = std::filesystem;
        fs::path repository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
        for (const char* folder : {"res", "sys"})
            fs::copy(repository / folder, mTree.Path() / folder, fs::copy_options::recursive);
        mPreviousFolder = fs::current_path();
        fs::current_path(mTree.Path());
    }

    void TearDown() override
    {
        TestShellStop();
        std::filesystem::current_path(mPreviousFolder);
    }

    // Frames until ready() holds after one (generously: the first compiles the content).
    void Start(const BackEnd& backEnd, std::vector<const char*> arguments, bool (*ready)())
    {
        arguments.insert(arguments.begin(), "gorb");
        if (backEnd.mOpenGL)
            arguments.push_back("-opengl");
        ASSERT_TRUE(TestShellStartApp(GameAppRegisterAppInterface, arguments)) << backEnd.mName;
        for (int frame = 0; frame < 500 && !ready(); frame++)
            TestShellRunSteps(1);
        ASSERT_TRUE(ready()) << backEnd.mName;
    }

    WindowImage Frame()
    {
        TestShellRunSteps(1);
        WindowImage image;
        EXPECT_TRUE(TestReadWindow(&image.rgb, &image.width, &image.height));
        return image;
    }

    ScratchFolder mTree{"editor-backends"};
    std::filesystem::path mPreviousFolder;
};

bool sWorldIsLaidOut()
{
    return gAppInterface == &gAppInterfaceEditMode && GameGetCurrentWorld() != 0;
}

bool sAssetIsViewed()
{
    return gAppInterface == &gAppInterfaceEditMode && EditModeGetViewedAsset() != nullptr;
}

// Edges fall half a pixel apart on the two (Direct3D's pixel centres lie on integers, GL's on
// halves) and the filtered textures round apart; everything else is the same picture.
constexpr int EDITOR_TOLERANCE = 24;
constexpr int EDITOR_EDGE_CHANNELS = 1024 * 768 * 3 / 100;

// The first world's sky and crates, seen from where its crates stand in view.
TEST_F(EditorBackEnds, TheEditModeDrawsTheSameWorld)
{
    WindowImage images[2];
    for (int i = 0; i < 2; i++)
    {
        Start(kBackEnds[i], {"-edit", "res/first.world"}, sWorldIsLaidOut);
        ASSERT_FALSE(HasFatalFailure());
        TestEditModeLookFrom(Vec3{-4, 12, -24}, Vec3{1, 1, 0});
        Frame();
        images[i] = Frame();
        TestSaveShot(i == 0 ? "edit_world_direct3d" : "edit_world_opengl");
        EXPECT_GT(sPixelsUnlike(images[i], images[i].At(0, 0)), 1000) << kBackEnds[i].mName << " drew nothing";
        TestShellStop();
    }
    ExpectTheSame(images[0], images[1], EDITOR_TOLERANCE, EDITOR_EDGE_CHANNELS, "editor_world");
}

// The viewer's orbit camera on the first crate.
TEST_F(EditorBackEnds, TheViewerDrawsTheSameStructure)
{
    WindowImage images[2];
    for (int i = 0; i < 2; i++)
    {
        Start(kBackEnds[i], {"-view", "res/first.structure"}, sAssetIsViewed);
        ASSERT_FALSE(HasFatalFailure());
        Frame();
        images[i] = Frame();
        TestSaveShot(i == 0 ? "view_structure_direct3d" : "view_structure_opengl");
        EXPECT_GT(sPixelsUnlike(images[i], images[i].At(0, 0)), 1000) << kBackEnds[i].mName << " drew nothing";
        TestShellStop();
    }
    ExpectTheSame(images[0], images[1], EDITOR_TOLERANCE, EDITOR_EDGE_CHANNELS, "editor_structure");
}

// The crate of the first structure (4 on a side, standing on the origin) through the camera, in
// window pixels, widened by a margin for its edges.
RECT sCrateOnScreen(int margin)
{
    RECT box = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int corner = 0; corner < 8; corner++)
    {
        Vec3 point = {corner & 1 ? 2.0f : -2.0f, corner & 2 ? 4.0f : 0.0f, corner & 4 ? 2.0f : -2.0f};
        Vec2 screen = TestEditModeScreenOf(point);
        box.left = std::min(box.left, (LONG)screen.x - margin);
        box.top = std::min(box.top, (LONG)screen.y - margin);
        box.right = std::max(box.right, (LONG)screen.x + margin);
        box.bottom = std::max(box.bottom, (LONG)screen.y + margin);
    }
    return box;
}

// Zoomed out by the wheel, the crate covers less of the window: where it no longer is, the next
// frame shows the background alone, nothing of the frame before.
TEST_F(EditorBackEnds, TheViewerStartsEachFrameFromTheBackground)
{
    constexpr short WHEEL_NOTCH_OUT = -120;
    for (const BackEnd& backEnd : kBackEnds)
    {
        SCOPED_TRACE(backEnd.mName);
        Start(backEnd, {"-view", "res/first.structure"}, sAssetIsViewed);
        ASSERT_FALSE(HasFatalFailure());
        Frame();
        WindowImage before = Frame();
        for (int notch = 0; notch < 4; notch++)
            PostMessageW(gMainWindow, WM_MOUSEWHEEL, (WPARAM)((uint32_t)(uint16_t)WHEEL_NOTCH_OUT << 16), 0);
        Frame();
        WindowImage after = Frame();
        RECT crate = sCrateOnScreen(4);
        const uint8_t* background = after.At(0, 0);
        int crateBefore = 0;
        int left = 0;
        for (int y = 0; y < after.height; y++)
            for (int x = 0; x < after.width; x++)
            {
                if (x >= crate.left && x <= crate.right && y >= crate.top && y <= crate.bottom)
                    continue;
                crateBefore += sSameColour(before.At(x, y), background) ? 0 : 1;
                left += sSameColour(after.At(x, y), background) ? 0 : 1;
            }
        EXPECT_GT(crateBefore, 5000) << "the nearer crate reaches beyond the farther one";
        EXPECT_EQ(left, 0) << "pixels of an earlier frame are left around the crate";
        if (left != 0)
        {
            TestSavePixels(backEnd.mOpenGL ? "view_trails_opengl" : "view_trails_direct3d", after.rgb, after.width,
                           after.height);
        }
        TestShellStop();
    }
}

} // namespace
