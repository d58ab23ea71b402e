// The program's shell under the test display with either graphics back end, inside a small asset
// tree holding the engine's sys/ content: draws go through the graphics interface and the engine's
// materials, as the renderer's would, and the window is read back as the display shows it.
#pragma once

#include "math/Rect.h"
#include "render/GraphicsInterface.h"
#include "render/Material.h"
#include "render/Sprite.h"
#include "support/ScratchFolder.h"
#include "support/TestShell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

struct XAsset;

// Pixels as rows of r, g, b bytes from the top.
struct WindowImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* At(int x, int y) const { return &rgb[((size_t)y * width + x) * 3]; }
};

// The pixels a box of one frame adds to a bare frame of the same scene, and what lies under them.
struct GroundCount
{
    int mAdded = 0;         // pixels of the box where the frames differ (outside the left-out rectangle)
    int mSpoilt = 0;        // of those and the pixels within `clear` around each, the ones not ground when bare
};

// The colour most pixels of the rectangle have.
ColorRgbaI CommonColor(const WindowImage& image, RectI rect);
// The rectangle a one-line text takes, drawn at a point with an alignment code, and `grow` around it.
RectI TextBox(const char* text, XAsset* pFont, Vec2 at, int alignment, int grow);
// Of a text: the pixels its letters change, those the pictures set among them change, and the
// picture's pixels (more than a faint edge) that lie on or beside a letter's.
struct LettersAndPictures
{
    int mLetters = 0;
    int mPictures = 0;
    int mTouching = 0;
};
// From frames of the same scene without the pictures, without the letters, and without either.
LettersAndPictures CountLettersAndPictures(const WindowImage& letters, const WindowImage& pictures,
                                           const WindowImage& bare);
// Ground is the box's most common colour in the bare frame, give or take `tolerance` on each channel:
// what is added lies on an even ground with nothing else beside it.
GroundCount CountOnEvenGround(const WindowImage& marked, const WindowImage& bare, RectI box, int clear, int tolerance,
                              RectI leftOut = RectI{0, 0, 0, 0});
// Ground is where the bare frame shows what `ground` shows: what is added lies on that scene alone.
GroundCount CountOnGround(const WindowImage& marked, const WindowImage& bare, const WindowImage& ground, RectI box,
                          int clear);
// Ground is what the test says of a pixel.
GroundCount CountOnGroundWhere(const WindowImage& marked, const WindowImage& bare, RectI box, int clear,
                               const std::function<bool(int x, int y)>& isGround);

class GraphicsDisplay : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // False for a fixture that needs no display: its shell asks for an invisible window.
    virtual bool NeedsDisplay() const { return true; }

    // The shell in the tree, Direct3D 9 unless openGL; false when it did not come up.
    bool StartShell(bool openGL);
    void StopShell();

    MaterialState Bind(const char* materialPath);
    // A memory texture of A8R8G8B8 words, rows from the top; it lives as long as the test.
    XAsset* MemoryTexture(int width, int height, std::vector<uint32_t> argb);
    // The same of 16-bit words in a packed format (ARGB4444, ARGB1555, RGB565).
    XAsset* MemoryTexture16(int width, int height, int texFormat, const std::vector<uint16_t>& words);
    // The same of the format's stored bytes: rows at its pitch, or its 4 by 4 blocks.
    XAsset* MemoryTextureBytes(int width, int height, int texFormat, const std::vector<uint8_t>& bytes);
    uint32_t VertexColor(ColorRgbaI color) const;   // packed as the back end wants it

    // A frame begun and its viewport set over the virtual screen; false when the back end skipped it.
    bool BeginFrame(ColorRgbaI clearColor);
    void EndFrame();

    // Through the sprite material's state with its texture: (x0, y0)-(x1, y1) in pixels of the
    // current target, texture coordinates 0 to 1, as two clockwise triangles.
    void DrawSprite(MaterialState* pState, XAsset* pTexture, float x0, float y0, float x1, float y1,
                    ColorRgbaI normal = ColorRgbaI{255, 255, 255, 255}, ColorRgbaI additive = ColorRgbaI{0, 0, 0, 0});
    // A square of half-width 0.25 about (0, 0, z) before the matrix, in one colour.
    void DrawStructureQuad(const MaterialState& state, const Mat4& worldViewProj, float z, ColorRgbaI color,
                           ColorRgba materialColor = ColorRgba{1, 1, 1, 1});
    void Draw(const MaterialSetupParams& context, const void* pVertices, int bytes, int vertexFormat, int triangles);

    WindowImage ReadWindow();
    // One frame over the colour with whatever draw does inside a sprite span, as the window shows it.
    template <typename Draw>
    WindowImage Frame(ColorRgbaI clear, Draw draw)
    {
        EXPECT_TRUE(BeginFrame(clear));
        SpriteDrawBegin();
        draw();
        SpriteDrawEnd();
        EndFrame();
        return ReadWindow();
    }

    // What of the texts a frame leaves out: their glyphs, the pictures set among them, or both.
    enum WordsLeftOut
    {
        WORDS_KEPT,
        WORDS_LETTERS,
        WORDS_PICTURES,
        WORDS_ALL,
    };

    // The same with the glyphs of every text left out: what lies under the words.
    template <typename Draw>
    WindowImage FrameWithoutWords(ColorRgbaI clear, Draw draw)
    {
        return FrameLeavingOut(WORDS_ALL, clear, draw);
    }
    template <typename Draw>
    WindowImage FrameLeavingOut(WordsLeftOut leftOut, ColorRgbaI clear, Draw draw)
    {
        LeaveOut(leftOut);
        WindowImage image = Frame(clear, draw);
        LeaveOut(WORDS_KEPT);
        return image;
    }
    static void LeaveOut(WordsLeftOut leftOut);

    // Where the letters and the pictures among them fall in one frame of the scene.
    template <typename Draw>
    LettersAndPictures FrameLettersAndPictures(ColorRgbaI clear, Draw draw)
    {
        WindowImage letters = FrameLeavingOut(WORDS_PICTURES, clear, draw);
        WindowImage pictures = FrameLeavingOut(WORDS_LETTERS, clear, draw);
        return CountLettersAndPictures(letters, pictures, FrameWithoutWords(clear, draw));
    }

    RecordingApp mApp;
    ScratchFolder mTree{"graphics-display"};
    std::filesystem::path mPreviousFolder;
    std::vector<GraphicsHandle> mBuffers;
    std::vector<std::unique_ptr<std::vector<uint32_t>>> mTexels;   // behind the memory textures
};
