// Sprites through the batch and the OpenGL back end, read back from the window: the renderer's own
// frame, point-sampled edges, the shader's colour combine, two batches of quads, solid shapes and
// a render-target switch in the middle of a span.
#include "GraphicsDisplay.h"

#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"
#include "support/Shots.h"

#include <filesystem>
#include <vector>

namespace
{

constexpr ColorRgbaI BLACK = {0, 0, 0, 255};

uint32_t Argb(ColorRgbaI c)
{
    return ColorRgbaIToArgb8888(c);
}

testing::AssertionResult PixelIs(const WindowImage& image, int x, int y, ColorRgbaI want)
{
    const uint8_t* p = image.At(x, y);
    if (p[0] == want.r && p[1] == want.g && p[2] == want.b)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << (int)p[0] << ", " << (int)p[1]
                                       << ", " << (int)p[2] << "; want " << (int)want.r << ", " << (int)want.g
                                       << ", " << (int)want.b;
}

// Counts the pixels of the area that differ from what want(x, y) gives, reporting the first few.
template <typename Want>
int CountWrong(const WindowImage& image, RectI area, Want want)
{
    int wrong = 0;
    for (int y = area.t; y < area.b; y++)
    {
        for (int x = area.l; x < area.r; x++)
        {
            testing::AssertionResult same = PixelIs(image, x, y, want(x, y));
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << same.message();
        }
    }
    return wrong;
}

class SpriteDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(StartShell(true));
    }

};

// The renderer's frame with nothing to draw: every pixel its starting red, frame after frame; the
// first one bound the sprite material, compiling the sprite shader into xbin/.
TEST_F(SpriteDisplay, AnUntouchedFrameIsTheRenderersRed)
{
    ASSERT_FALSE(std::filesystem::exists("xbin/sys/sprite.shader.xbin"));
    for (int frame = 0; frame < 2; frame++)
    {
        SCOPED_TRACE(frame);
        RendererDrawFrame();
        WindowImage window = ReadWindow();
        ASSERT_EQ(window.width, 1024);
        ASSERT_EQ(window.height, 768);
        EXPECT_EQ(CountWrong(window, RectI{0, 0, 1024, 768}, [](int, int) { return ColorRgbaI{255, 0, 0, 255}; }),
                  0);
    }
    EXPECT_TRUE(std::filesystem::exists("xbin/sys/sprite.shader.xbin"));
    EXPECT_TRUE(std::filesystem::exists("xbin/sys/sprite.material.xbin"));
    EXPECT_EQ(gpRendererAppData->drawCalls, 0);
}

// A 4 × 4 texture drawn 8 pixels a texel through the default sprite material, which samples the
// nearest texel as Direct3D's default sampler does: every pixel of the quad is its texel's colour
// and the pixels around it are untouched.
TEST_F(SpriteDisplay, QuadEdgesArePixelExactWithPointSampling)
{
    std::vector<uint32_t> texels;
    auto texel = [](int x, int y) { return ColorRgbaI{(uint8_t)(40 + 60 * x), (uint8_t)(30 + 70 * y), 200, 255}; };
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            texels.push_back(Argb(texel(x, y)));
    XAsset* pTexture = MemoryTexture(4, 4, texels);
    const RectF dest = {100, 50, 132, 82};
    WindowImage window = Frame(BLACK, [&] {
        SpriteDrawRectUV(pTexture, dest, RectF{0, 0, 1, 1}, gSpriteColorDefault, nullptr);
    });
    EXPECT_EQ(CountWrong(window, RectI{90, 40, 142, 92},
                         [&](int x, int y) {
                             bool inside = x >= 100 && x < 132 && y >= 50 && y < 82;
                             return inside ? texel((x - 100) / 8, (y - 50) / 8) : BLACK;
                         }),
              0);
}

// The sprite shader's combine, texel × multiplied colour + added colour, on values it gives
// exactly (one texel a pixel); the additive material adds the result to what is there.
TEST_F(SpriteDisplay, MultipliedPlusAddedColourIsExact)
{
    const ColorRgbaI texels[3] = {{255, 255, 255, 255}, {255, 0, 255, 255}, {128, 64, 32, 255}};
    XAsset* pTexture = MemoryTexture(3, 1, {Argb(texels[0]), Argb(texels[1]), Argb(texels[2])});
    XAsset* pWhite = MemoryTexture(1, 1, {0xFFFFFFFFu});
    const SpriteColor tinted = {{51, 102, 204, 255}, {10, 20, 30, 0}};
    const SpriteColor lifted = {{255, 255, 255, 255}, {100, 100, 100, 0}};
    const SpriteColor glow = {{100, 50, 0, 255}, {0, 0, 0, 0}};
    const ColorRgbaI clear = {0, 0, 64, 255};
    WindowImage window = Frame(clear, [&] {
        SpriteDrawColor(pTexture, 10, 10, tinted);
        SpriteDrawColor(pTexture, 10, 20, lifted);                 // 255 at most
        SpriteDrawAdditiveScaled(pWhite, 100, 0, glow, 10, 10);    // over the clear colour
    });
    EXPECT_TRUE(PixelIs(window, 10, 10, ColorRgbaI{61, 122, 234, 255}));
    EXPECT_TRUE(PixelIs(window, 11, 10, ColorRgbaI{61, 20, 234, 255}));
    EXPECT_TRUE(PixelIs(window, 10, 20, ColorRgbaI{255, 255, 255, 255}));
    EXPECT_TRUE(PixelIs(window, 11, 20, ColorRgbaI{255, 100, 255, 255}));
    EXPECT_TRUE(PixelIs(window, 12, 20, ColorRgbaI{228, 164, 132, 255}));
    EXPECT_TRUE(PixelIs(window, 105, 5, ColorRgbaI{100, 50, 64, 255}));
}

// 2,000 quads of 16 × 16, each its own colour, in two batches: each shows whole.
TEST_F(SpriteDisplay, TwoThousandQuadsAllShow)
{
    constexpr int QUADS = 2000;
    auto place = [](int i) { return RectF{(float)(i % 50 * 20 + 2), (float)(i / 50 * 19 + 2), 0, 0}; };
    auto color = [](int i) { return ColorRgbaI{(uint8_t)(i % 256), (uint8_t)(i / 256 * 30 + 10), 200, 255}; };
    WindowImage window = Frame(BLACK, [&] {
        for (int i = 0; i < QUADS; i++)
        {
            RectF at = place(i);
            SpriteFillRect(RectF{at.x0, at.y0, at.x0 + 16, at.y0 + 16}, color(i));
        }
    });
    EXPECT_EQ(gpRendererAppData->spriteDrawCalls, 2);
    int missing = 0;
    for (int i = 0; i < QUADS; i++)
    {
        RectF at = place(i);
        for (Vec2 corner : {Vec2{0, 0}, Vec2{15, 0}, Vec2{0, 15}, Vec2{15, 15}})
        {
            testing::AssertionResult shown = PixelIs(window, (int)(at.x0 + corner.x), (int)(at.y0 + corner.y), color(i));
            if (!shown && ++missing <= 5)
                ADD_FAILURE() << "quad " << i << ": " << shown.message();
        }
    }
    EXPECT_EQ(missing, 0);
    TestSavePixels("sprites_2000_quads", window.rgb, window.width, window.height);
}

// A fill, a one-pixel outline and a two-pixel line, each exactly where it says and nowhere else.
TEST_F(SpriteDisplay, AFillAnOutlineAndALineAreExact)
{
    const ColorRgbaI green = {0, 200, 0, 255};
    const ColorRgbaI yellow = {250, 220, 0, 255};
    const ColorRgbaI cyan = {0, 220, 250, 255};
    WindowImage window = Frame(BLACK, [&] {
        SpriteFillRect(RectF{10, 10, 50, 30}, green);
        SpriteDrawRectOutline(RectF{60, 10, 100, 40}, yellow);
        SpriteDrawLine(Vec2{120, 50}, Vec2{160, 50}, Vec2{0, 0}, cyan);
    });
    EXPECT_EQ(CountWrong(window, RectI{0, 0, 180, 60},
                         [&](int x, int y) {
                             if (x >= 10 && x < 50 && y >= 10 && y < 30)
                                 return green;
                             bool inOutline = x >= 60 && x < 100 && y >= 10 && y < 40;
                             if (inOutline && (x == 60 || x == 99 || y == 10 || y == 39))
                                 return yellow;
                             if (x >= 120 && x < 160 && (y == 49 || y == 50))
                                 return cyan;
                             return BLACK;
                         }),
              0);
}

// Sprites waiting in the batch when a span switches to a render target land on the window, not
// in the target; what is drawn into the target shows where the target is drawn.
TEST_F(SpriteDisplay, PendingSpritesAreDrawnBeforeARenderTargetSwitch)
{
    const ColorRgbaI red = {220, 0, 0, 255};
    const ColorRgbaI green = {0, 200, 0, 255};
    const ColorRgbaI blue = {0, 0, 220, 255};
    XAsset* pTarget = TextureCreateRenderTarget(128, 128, TEXTUREFORMAT_ARGB8888);
    WindowImage window = Frame(BLACK, [&] {
        SpriteFillRect(RectF{0, 0, 64, 64}, red);
        gGraphicsInterface->GraphicsSetRenderTarget(pTarget);
        gGraphicsInterface->GraphicsClearRenderTarget(blue);
        SpriteFillRect(RectF{0, 0, 128, 64}, green);
        gGraphicsInterface->GraphicsRestoreRenderTarget();
        SpriteDraw(pTarget, 200, 0);
    });
    EXPECT_TRUE(PixelIs(window, 32, 32, red));
    EXPECT_TRUE(PixelIs(window, 232, 32, green));
    EXPECT_TRUE(PixelIs(window, 300, 32, green));
    EXPECT_TRUE(PixelIs(window, 232, 100, blue));
    EXPECT_TRUE(PixelIs(window, 100, 100, BLACK));
}

} // namespace
