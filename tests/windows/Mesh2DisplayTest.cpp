// Two-dimensional meshes through the sprite batch and the OpenGL back end, read back from the window.
#include "GraphicsDisplay.h"

#include "render/Mesh2.h"
#include "render/Sprite.h"
#include "support/Shots.h"

#include <vector>

namespace
{

constexpr ColorRgbaI CLEAR = {0, 0, 40, 255};

class Mesh2Display : public GraphicsDisplay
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

// A 2 × 2 grid of the texture, offset to where the plain sprite goes, gives the same pixels.
TEST_F(Mesh2Display, AGridDrawsAsThePlainSprite)
{
    const int width = 64, height = 32;
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ColorRgbaI c = {(uint8_t)(x * 4), (uint8_t)(y * 8), (uint8_t)((x ^ y) * 9 % 256), 255};
            texels.push_back(ColorRgbaIToArgb8888(c));
        }
    }
    XAsset* pTexture = MemoryTexture(width, height, texels);
    Mesh2 mesh;
    Mesh2LoadTextureSubdivided(&mesh, pTexture, 2, 2);
    WindowImage sprite = Frame(CLEAR, [&] { SpriteDraw(pTexture, 100, 60); });
    WindowImage grid = Frame(CLEAR, [&] { Mesh2DrawTextured(mesh, Vec2{100, 60}); });
    TestSaveShot("mesh2_grid");
    ASSERT_EQ(sprite.rgb.size(), grid.rgb.size());
    int differing = 0;
    for (int y = 0; y < grid.height; y++)
    {
        for (int x = 0; x < grid.width; x++)
        {
            const uint8_t* a = sprite.At(x, y);
            const uint8_t* b = grid.At(x, y);
            if ((a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) && ++differing <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): sprite " << (int)a[0] << ", " << (int)a[1] << ", "
                              << (int)a[2] << "; grid " << (int)b[0] << ", " << (int)b[1] << ", " << (int)b[2];
        }
    }
    EXPECT_EQ(differing, 0);
    // The texture is there: a texel away from the cells' edges.
    const uint8_t* p = grid.At(100 + 10, 60 + 5);
    EXPECT_NEAR(p[0], 40, 2);
    EXPECT_NEAR(p[1], 40, 2);
    const uint8_t* outside = grid.At(99, 59);
    EXPECT_EQ(outside[2], 40);
}

} // namespace
