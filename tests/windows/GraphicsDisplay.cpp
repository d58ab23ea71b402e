/*
 * Runs the game shell from a scratch folder, draws sprites, quads and text through the live
 * graphics interface, and measures the resulting pixels. A test calls StartShell first, then
 * BeginFrame, the draw calls and EndFrame, and ReadWindow copies the window into an image. Vertex
 * buffers and texel storage are held by the fixture, so they outlast the call that made them. The
 * free functions at the end need no shell: they compare images pixel by pixel, and the counting
 * ones share a single loop that differs only in what it accepts as ground.
 */
#include "GraphicsDisplay.h"

#include "Windows/WindowsApp.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/MaterialSchema.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"
#include "support/Shots.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

void GraphicsDisplay::SetUp()
{
    // The skip returns from SetUp with mPreviousFolder still empty, and TearDown, which gtest runs
    // even then, takes that as a sign that the working folder never changed.
    if (NeedsDisplay() && getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    mApp.mTitle = "Gorb Wubbet";
    mApp.mDepthBuffer = true;
    std::filesystem::create_directories(mTree.Path() / "res");
    std::filesystem::create_directories(mTree.Path() / "sys");
    for (const char* name : {"sprite.hlsl", "sprite.material.xml", "spriteadditive.material.xml",
                             "defaultstructure.hlsl", "defaultstructure.material.xml", "white_pixel.png"})
        std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR "/../../../sys") / name,
                                   mTree.Path() / "sys" / name);
    // Saved only once the copies have succeeded, since copy_file throws on failure and the folder
    // has not been changed by then.
    mPreviousFolder = std::filesystem::current_path();
    std::filesystem::current_path(mTree.Path());
}

void GraphicsDisplay::TearDown()
{
    StopShell();
    if (!mPreviousFolder.empty())
        std::filesystem::current_path(mPreviousFolder);
}

bool GraphicsDisplay::StartShell(bool openGL)
{
    // The first entry stands in for the program name, as in argv, so the options start at the
    // second.
    std::vector<const char*> arguments = {"gorb"};
    if (openGL)
        arguments.push_back("-opengl");
    if (!NeedsDisplay())
        arguments.push_back("-offscreen");
    return TestShellStart(&mApp, arguments) && gMainWindow != nullptr;
}

void GraphicsDisplay::StopShell()
{
    // Buffers go back while the graphics interface is still up, so this must come before
    // TestShellStop. Clearing the list lets a test stop the shell itself and TearDown call this
    // again without releasing a handle twice.
    for (GraphicsHandle buffer : mBuffers)
        gGraphicsInterface->ReleaseVertexBuffer(buffer);
    mBuffers.clear();
    TestShellStop();
}

MaterialState GraphicsDisplay::Bind(const char* materialPath)
{
    MaterialState state = {};
    MaterialSimpleStateBind(&state, AssetPtrFromPath(materialPath, ASSET_TYPE_MATERIAL));
    return state;
}

XAsset* GraphicsDisplay::MemoryTexture(int width, int height, std::vector<uint32_t> argb)
{
    // Each texel array has its own heap allocation, so the pointer given to the texture stays
    // valid while mTexels grows with later textures. The size is taken from the array, not from
    // width and height: a 2 by 2 texture needs 4 texels, 16 bytes.
    mTexels.push_back(std::make_unique<std::vector<uint32_t>>(std::move(argb)));
    std::vector<uint32_t>& texels = *mTexels.back();
    return TextureCreateMemoryTexture(width, height, (int)(texels.size() * 4), TEXTUREFORMAT_ARGB8888, texels.data());
}

XAsset* GraphicsDisplay::MemoryTexture16(int width, int height, int texFormat, const std::vector<uint16_t>& words)
{
    // Words are copied in the machine's own byte order, so on a little-endian machine 0xF800
    // becomes the bytes 00 F8.
    std::vector<uint8_t> bytes(words.size() * 2);
    memcpy(bytes.data(), words.data(), bytes.size());
    return MemoryTextureBytes(width, height, texFormat, bytes);
}

XAsset* GraphicsDisplay::MemoryTextureBytes(int width, int height, int texFormat, const std::vector<uint8_t>& bytes)
{
    // Rounds up to whole 32-bit words: 5 bytes take (5 + 3) / 4 = 2 words, with the spare 3 bytes
    // zero. The texture is still told 5 bytes.
    mTexels.push_back(std::make_unique<std::vector<uint32_t>>((bytes.size() + 3) / 4));
    std::vector<uint32_t>& texels = *mTexels.back();
    memcpy(texels.data(), bytes.data(), bytes.size());
    return TextureCreateMemoryTexture(width, height, (int)bytes.size(), texFormat, texels.data());
}

uint32_t GraphicsDisplay::VertexColor(ColorRgbaI color) const
{
    // The packing depends on the running interface, so this can be called only after StartShell
    // has succeeded.
    return gGraphicsInterface->UsesRgbaVertexColors() ? ColorRgbaIToAbgr8888(color) : ColorRgbaIToArgb8888(color);
}

bool GraphicsDisplay::BeginFrame(ColorRgbaI clearColor)
{
    gpRendererAppData->clearColor = clearColor;
    gpRendererAppData->clearTarget = true;
    // If StartFrame fails, BeginScene is not tried and the viewport is left alone; the caller must
    // not draw after a false result.
    if (!gGraphicsInterface->StartFrame() || !gGraphicsInterface->BeginScene())
        return false;
    gGraphicsInterface->SetViewport(RectI{0, 0, mApp.mWidth, mApp.mHeight});
    return true;
}

void GraphicsDisplay::EndFrame()
{
    gGraphicsInterface->EndScene();
}

void GraphicsDisplay::DrawSprite(MaterialState* pState, XAsset* pTexture, float x0, float y0, float x1, float y1,
                                 ColorRgbaI normal, ColorRgbaI additive)
{
    // This changes the caller's state, so the texture stays bound in it after the draw.
    MaterialStateReplaceTexture(pState, MATERIAL_ATTRIB_TEX_DIFFUSE, pTexture);
    uint32_t c0 = VertexColor(normal), c1 = VertexColor(additive);
    // Two triangles share the diagonal from (x0, y0) to (x1, y1), and the texture spans the
    // rectangle exactly once.
    const DefVertexSprite vertices[6] = {
        {{x0, y0}, {0, 0}, {c0}, {c1}}, {{x1, y0}, {1, 0}, {c0}, {c1}}, {{x1, y1}, {1, 1}, {c0}, {c1}},
        {{x0, y0}, {0, 0}, {c0}, {c1}}, {{x1, y1}, {1, 1}, {c0}, {c1}}, {{x0, y1}, {0, 1}, {c0}, {c1}},
    };
    MaterialSetupParams context = {};
    context.pMaterialState = pState;
    gGraphicsInterface->Get2DProjection(&context.worldViewProj);
    Draw(context, vertices, sizeof(vertices), VERTEX_FORMAT_SPRITE, 2);
}

void GraphicsDisplay::DrawStructureQuad(const MaterialState& state, const Mat4& worldViewProj, float z,
                                        ColorRgbaI color, ColorRgba materialColor)
{
    const float corners[6][2] = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f},
                                 {-0.25f, -0.25f}, {0.25f, 0.25f},  {-0.25f, 0.25f}};
    // Zero-filled because the loop sets only position, normal and colour; whatever else the vertex
    // holds stays zero at all six corners.
    DefVertexPosNormColTex vertices[6] = {};
    for (int i = 0; i < 6; i++)
    {
        vertices[i].position = DefVertPos{corners[i][0], corners[i][1], z};
        vertices[i].normal = DefVertNorm{0, 0, -1};
        // The field is called argb, but it takes whichever packing VertexColor picks for the
        // interface.
        vertices[i].diffuse.argb = VertexColor(color);
    }
    MaterialSetupParams context = {};
    context.pMaterialState = &state;
    context.worldViewProj = worldViewProj;
    context.materialColor = materialColor;
    Draw(context, vertices, sizeof(vertices), VERTEX_FORMAT_POS_NORM_COL_TEX, 2);
}

void GraphicsDisplay::Draw(const MaterialSetupParams& context, const void* pVertices, int bytes, int vertexFormat,
                           int triangles)
{
    // A failed ASSERT returns from Draw alone: the test is marked failed, yet the calling draw
    // method and the test body carry on.
    ASSERT_TRUE(gGraphicsInterface->GraphicsMaterialSetup(&context));
    GraphicsHandle buffer = gGraphicsInterface->CreateVertexBuffer(pVertices, bytes, vertexFormat, false);
    ASSERT_NE(buffer, 0u);
    // Kept until StopShell instead of being released here, so the buffer still exists after the
    // draw call is issued.
    mBuffers.push_back(buffer);
    gGraphicsInterface->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, buffer, 0, vertexFormat, triangles,
                                      triangles * 3);
}

WindowImage GraphicsDisplay::ReadWindow()
{
    WindowImage image;
    // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value. On failure the caller still gets an image, so it should not rely on its
    // size.
    EXPECT_TRUE(TestReadWindow(&image.rgb, &image.width, &image.height));
    return image;
}

// The sprite batch's own sink, which the kept half of a text goes on to; taken by each LeaveOut.
static const FontDrawSink* spBatchSink = nullptr;

void GraphicsDisplay::LeaveOut(WordsLeftOut leftOut)
{
    static const auto kNoQuad = [](const Vec2*, const Vec2*, SpriteColor, XAsset*) {};
    static const auto kNoImage = [](XAsset*, const Mat3&, float, float, float, SpriteColor) {};
    static const auto kQuad = [](const Vec2* points, const Vec2* uvs, SpriteColor color, XAsset* pPage) {
        spBatchSink->mQuad(points, uvs, color, pPage);
    };
    static const auto kImage = [](XAsset* pImage, const Mat3& parent, float x, float y, float scale,
                                  SpriteColor color) { spBatchSink->mImage(pImage, parent, x, y, scale, color); };
    // Indexed by the value of leftOut, so the row order must match the enum: 1 drops quads, 2
    // drops images, 3 drops both. Being static, the rows keep their address after this returns.
    static const FontDrawSink kSinks[] = {{kQuad, kImage}, {kNoQuad, kImage}, {kQuad, kNoImage}, {kNoQuad, kNoImage}};
    // Resetting first makes the next line fetch the batch's own sink. After an earlier LeaveOut it
    // would otherwise fetch one of kSinks, whose forwarding lambdas would then call themselves
    // without end.
    FontSetDrawSink(nullptr);
    spBatchSink = FontGetDrawSink();
    if (leftOut != WORDS_KEPT)
        FontSetDrawSink(&kSinks[leftOut]);
}

// Counts pixels by packed 0xRRGGBB; right and bottom edges are exclusive, and rect is not clipped
// to the image here. An empty rect gives opaque black. On a tie the smallest packed value wins,
// because the map is ordered and max_element keeps the first: 0x0000FF beats 0x102030.
ColorRgbaI CommonColor(const WindowImage& image, RectI rect)
{
    std::map<uint32_t, int> counts;
    for (int y = rect.t; y < rect.b; y++)
        for (int x = rect.l; x < rect.r; x++)
        {
            const uint8_t* p = image.At(x, y);
            counts[(uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]]++;
        }
    if (counts.empty())
        return ColorRgbaI{0, 0, 0, 255};
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return ColorRgbaI{(uint8_t)(most->first >> 16), (uint8_t)(most->first >> 8), (uint8_t)most->first, 255};
}

RectI TextBox(const char* text, XAsset* pFont, Vec2 at, int alignment, int grow)
{
    float width = FontGetStringWidth(pFont, text);
    float height = (float)FontGetHeight(pFont);
    // Alignment runs from 1 to 9, three to a row: the remainder picks left, centre or right, the
    // quotient top, middle or bottom. For 5, a 100 by 20 text at (200, 100) starts at (150, 90),
    // and with grow 2 the box is 148, 88, 252, 112.
    float x0 = at.x - width * (float)((alignment - 1) % 3) / 2.0f;
    float y0 = at.y - height * (float)((alignment - 1) / 3) / 2.0f;
    return RectI{(int)x0 - grow, (int)y0 - grow, (int)(x0 + width) + grow, (int)(y0 + height) + grow};
}

// Right and bottom are exclusive, so the all-zero rectangle contains no pixel; callers pass it to
// leave nothing out.
static bool sInside(RectI r, int x, int y) { return x >= r.l && x < r.r && y >= r.t && y < r.b; }

// Counts the pixels where marked differs from bare, and tests the square reaching clear pixels
// around each. mSpoilt adds up failed tests, not distinct pixels: with clear 1 each mark makes 9
// tests, and one bad pixel may be counted for several marks. Marks in leftOut are skipped, but
// ground inside it is still tested for marks nearby.
static GroundCount sCountOnGround(const WindowImage& marked, const WindowImage& bare, RectI box, int clear,
                                  RectI leftOut, const std::function<bool(int x, int y)>& isGround)
{
    GroundCount count;
    // Staying clear pixels away from the image edge keeps x + dx and y + dy inside the image;
    // marks nearer the edge than that are not counted.
    for (int y = std::max(box.t, clear); y < std::min(box.b, bare.height - clear); y++)
        for (int x = std::max(box.l, clear); x < std::min(box.r, bare.width - clear); x++)
        {
            if (sInside(leftOut, x, y) || memcmp(marked.At(x, y), bare.At(x, y), 3) == 0)
                continue;
            count.mAdded++;
            for (int dy = -clear; dy <= clear; dy++)
                for (int dx = -clear; dx <= clear; dx++)
                    count.mSpoilt += !isGround(x + dx, y + dy);
        }
    return count;
}

GroundCount CountOnEvenGround(const WindowImage& marked, const WindowImage& bare, RectI box, int clear, int tolerance,
                              RectI leftOut)
{
    // Ground is the commonest colour of bare within box, so box must lie inside the image. The
    // tolerance is inclusive per channel: with ground red 100 and tolerance 4, 96 to 104 pass.
    const ColorRgbaI ground = CommonColor(bare, box);
    return sCountOnGround(marked, bare, box, clear, leftOut, [&](int x, int y) {
        const uint8_t* p = bare.At(x, y);
        return std::abs(p[0] - ground.r) <= tolerance && std::abs(p[1] - ground.g) <= tolerance &&
               std::abs(p[2] - ground.b) <= tolerance;
    });
}

GroundCount CountOnGround(const WindowImage& marked, const WindowImage& bare, const WindowImage& ground, RectI box,
                          int clear)
{
    // Ground here means an exact match between bare and ground, so whatever bare has on top of it
    // spoils the marks nearby. All three images need the same size.
    return sCountOnGround(marked, bare, box, clear, RectI{0, 0, 0, 0},
                          [&](int x, int y) { return memcmp(bare.At(x, y), ground.At(x, y), 3) == 0; });
}

// How far, on each channel, a picture's pixel may be from what lies under it and still be its faint edge.
static constexpr int FAINT = 6;

LettersAndPictures CountLettersAndPictures(const WindowImage& letters, const WindowImage& pictures,
                                           const WindowImage& bare)
{
    const RectI all = {0, 0, bare.width, bare.height};
    auto noPicture = [&](int x, int y) {
        const uint8_t* p = pictures.At(x, y);
        const uint8_t* q = bare.At(x, y);
        return std::abs(p[0] - q[0]) <= FAINT && std::abs(p[1] - q[1]) <= FAINT && std::abs(p[2] - q[2]) <= FAINT;
    };
    // Letters are tested with a one-pixel margin, so mSpoilt tells how often a picture lies under
    // or right beside them. Pictures are counted with no margin, and any difference counts: a
    // pixel off by 6 adds to the picture count but does not spoil a letter.
    GroundCount byLetters = sCountOnGround(letters, bare, all, 1, RectI{0, 0, 0, 0}, noPicture);
    GroundCount picturePixels = sCountOnGround(pictures, bare, all, 0, RectI{0, 0, 0, 0}, noPicture);
    return LettersAndPictures{byLetters.mAdded, picturePixels.mAdded, byLetters.mSpoilt};
}

// The caller's isGround may be asked about pixels up to clear outside box, though never outside
// bare.
GroundCount CountOnGroundWhere(const WindowImage& marked, const WindowImage& bare, RectI box, int clear,
                               const std::function<bool(int x, int y)>& isGround)
{
    return sCountOnGround(marked, bare, box, clear, RectI{0, 0, 0, 0}, isGround);
}
