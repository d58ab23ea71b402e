// A push button's frame read back from the window: a 30 × 30 texture drawn as a larger nine-slice
// with nearest-texel sampling, so every pixel can be traced to the texel it must show.
#include "GraphicsDisplay.h"

#include "app/UIButton.h"
#include "render/Sprite.h"
#include "support/Shots.h"

#include <vector>

namespace
{

constexpr int IMAGE = 30;
constexpr int CORNER = 9;   // a third of the image, whole pixels
constexpr ColorRgbaI BACKGROUND = {0, 0, 0, 255};

// Each texel its own colour; blue tells the nine parts apart, so the four corners differ.
ColorRgbaI Texel(int x, int y)
{
    int part = (x < CORNER ? 0 : x < IMAGE - CORNER ? 1 : 2) + 3 * (y < CORNER ? 0 : y < IMAGE - CORNER ? 1 : 2);
    return ColorRgbaI{(uint8_t)(10 + 8 * x), (uint8_t)(10 + 8 * y), (uint8_t)(20 + 25 * part), 255};
}

// Where a pixel of one axis of the frame samples the image: corners one texel a pixel, the middle
// stretched by a whole factor.
int SourceOf(int pixel, int size)
{
    int middle = size - 2 * CORNER;
    if (pixel < CORNER)
        return pixel;
    if (pixel >= size - CORNER)
        return IMAGE - (size - pixel);
    return CORNER + (pixel - CORNER) * (IMAGE - 2 * CORNER) / middle;
}

class UIButtonDisplay : public GraphicsDisplay
{
protected:
    // The sprite material samples by nearest texel, so stretched parts show whole texels.
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(StartShell(true));
    }
};

TEST_F(UIButtonDisplay, CornersArePixelExactAndTheRestStretches)
{
    std::vector<uint32_t> texels;
    for (int y = 0; y < IMAGE; y++)
        for (int x = 0; x < IMAGE; x++)
            texels.push_back(ColorRgbaIToArgb8888(Texel(x, y)));
    UIButton button;
    button.mImageNormal = MemoryTexture(IMAGE, IMAGE, texels);
    button.mPos = Vec2{200.0f, 100.0f};
    // The middle twelve texels four pixels wide and two high.
    const int width = 2 * CORNER + 48, height = 2 * CORNER + 24;
    button.mDims = Vec2{(float)width, (float)height};

    ASSERT_TRUE(BeginFrame(BACKGROUND));
    SpriteDrawBegin();
    button.Draw();
    SpriteDrawEnd();
    EndFrame();
    WindowImage window = ReadWindow();
    TestSavePixels("button_nine_slice", window.rgb, window.width, window.height);

    int wrong = 0;
    for (int y = 90; y < 100 + height + 10; y++)
    {
        for (int x = 190; x < 200 + width + 10; x++)
        {
            int bx = x - 200, by = y - 100;
            bool inside = bx >= 0 && bx < width && by >= 0 && by < height;
            ColorRgbaI want = inside ? Texel(SourceOf(bx, width), SourceOf(by, height)) : BACKGROUND;
            const uint8_t* p = window.At(x, y);
            if ((p[0] != want.r || p[1] != want.g || p[2] != want.b) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << (int)p[0] << ", " << (int)p[1] << ", "
                              << (int)p[2] << "; want " << (int)want.r << ", " << (int)want.g << ", " << (int)want.b;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
