// The Direct3D 9 stand-in on its own: a window, a device, the test quad shader, and pixels read
// back from the device as Direct3D would give them.
#include "D3D9.h"
#include "D3DX9Shader.h"
#include "WinWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Back buffer size, shared by the window, the projection and the read-back. Tests index pixels as
// y * kWidth + x, so these must match what the device was created with.
constexpr UINT kWidth = 64;
constexpr UINT kHeight = 32;
const char* const kQuadShader = TEST_DATA_DIR "/../../platform/data/d3dx/quad.hlsl";

// 24 bytes with no padding. The offsets 0, 8, 16 and 20 are repeated by hand in the vertex
// declaration of MakeQuadPipeline, and the size shows up as upload byte counts in the call log
// test, so a change here has to reach both.
struct Vertex
{
    float x, y;                         // Direct3D screen pixels: centres on integers
    float u, v;
    D3DCOLOR color0;                    // multiplies the texture
    D3DCOLOR color1;                    // added
};

// Returns the bytecode as raw bytes, or an empty string when compiling fails. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value; the compiler's
// messages go into the failure text.
std::string CompileStage(const char* entry, const char* profile)
{
    ID3DXBuffer* pCode = nullptr;
    ID3DXBuffer* pErrors = nullptr;
    HRESULT result = D3DXCompileShaderFromFileA(kQuadShader, nullptr, nullptr, entry, profile, 0, &pCode, &pErrors,
                                                nullptr);
    EXPECT_EQ(result, D3D_OK) << (pErrors != nullptr ? (const char*)pErrors->GetBufferPointer() : "");
    std::string bytes = pCode != nullptr ? std::string((const char*)pCode->GetBufferPointer(), pCode->GetBufferSize())
                                         : std::string();
    // The bytes are already copied into the string, so both buffers can go. Either may be null: no
    // code after an error, no messages after a plain success.
    for (ID3DXBuffer* p : {pCode, pErrors})
        if (p != nullptr)
            p->Release();
    return bytes;
}

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// Gives each test its own window, Direct3D object, device and quad pipeline. Tests draw through
// DrawQuad or DrawVertices and compare words from ReadBackBuffer; device state set by one test
// does not reach the next because the device is made anew.
class D3D9Device : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp and the test body does not run, but TearDown still does.
        // That is why TearDown checks each pointer for null.
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        WNDCLASSEXW windowClass = {sizeof(windowClass), TestWindowProc, nullptr, u"D3D9DeviceTest", nullptr, nullptr};
        RegisterClassExW(&windowClass);
        mWindow = CreateWindowExW(0, u"D3D9DeviceTest", u"d3d9", WS_POPUP, 0, 0, (int)kWidth, (int)kHeight, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        ShowWindow(mWindow, SW_SHOW);
        // The debug bit is combined with the SDK version, and the call must still accept it as the
        // right version.
        mD3D = Direct3DCreate9(D3D_SDK_VERSION | D3D_SDK_DEBUG_BIT);
        ASSERT_NE(mD3D, nullptr);
        // Kept as a member because the tests hand the same parameters to Reset later.
        mParameters = PresentParameters();
        ASSERT_EQ(mD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &mParameters, &mDevice),
                  D3D_OK);
        MakeQuadPipeline();
    }

    void TearDown() override
    {
        // The objects made from the device go first, before the device itself. The base interface
        // gives the four different types one list; entries are null when SetUp stopped early.
        for (IDirect3DUnknown9* p : std::vector<IDirect3DUnknown9*>{mWhite, mDeclaration, mPixelShader, mVertexShader})
        {
            if (p != nullptr)
                p->Release();
        }
        if (mDevice != nullptr)
        {
            // Release returns the remaining count, so this also checks that nothing still holds a
            // reference on the device when a test ends.
            EXPECT_EQ(mDevice->Release(), 0u);
        }
        if (mD3D != nullptr)
            mD3D->Release();
        if (mWindow != nullptr)
            DestroyWindow(mWindow);
        UnregisterClassW(u"D3D9DeviceTest", nullptr);
    }

    static D3DPRESENT_PARAMETERS PresentParameters()
    {
        // Fields not set here stay zero. BackBufferFormat is then D3DFMT_UNKNOWN, which in
        // windowed mode means the format of the display. The automatic depth surface is what lets
        // Clear use D3DCLEAR_ZBUFFER by default.
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D16;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return parameters;
    }

    void MakeQuadPipeline()
    {
        std::string vertex = CompileStage("MainVS", "vs_3_0");
        std::string pixel = CompileStage("MainPS", "ps_3_0");
        ASSERT_EQ(mDevice->CreateVertexShader((const DWORD*)vertex.data(), &mVertexShader), D3D_OK);
        ASSERT_EQ(mDevice->CreatePixelShader((const DWORD*)pixel.data(), &mPixelShader), D3D_OK);
        // Offsets follow Vertex: position at 0, texture coordinates at 8, colours at 16 and 20.
        // The last field, the usage index, is what tells the multiplied colour (0) from the added
        // one (1).
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 8, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            {0, 20, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 1},
            D3DDECL_END(),
        };
        ASSERT_EQ(mDevice->CreateVertexDeclaration(elements, &mDeclaration), D3D_OK);
        // One white texel multiplies by one, so a quad drawn with it shows its vertex colour
        // unchanged.
        mWhite = MakeTexture(D3DFMT_A8R8G8B8, 1, 1, {0xFF, 0xFF, 0xFF, 0xFF});
        UsePipeline();
    }

    // Pixels of the current target straight to clip space, with no half-pixel term: a vertex at
    // (x, y) lands on Direct3D's screen position (x, y).
    void UsePipeline(UINT targetWidth = kWidth, UINT targetHeight = kHeight)
    {
        float w = (float)targetWidth, h = (float)targetHeight;
        // One row for each shader constant register, c0 to c3: clip x = 2x / w - 1 and clip y = 1
        // - 2y / h. With a width of 64, x = 0 gives -1 and x = 32 gives 0; y = 0 gives 1, the top.
        // The size must be that of the current target, or positions stop matching its pixels.
        const float projection[16] = {2 / w, 0, 0, -1, 0, -2 / h, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
        mDevice->SetVertexShader(mVertexShader);
        mDevice->SetPixelShader(mPixelShader);
        mDevice->SetVertexDeclaration(mDeclaration);
        mDevice->SetVertexShaderConstantF(0, projection, 4);
        // Puts the white texture back on stage 0, so a test that wants its own texture must set it
        // after calling UsePipeline.
        mDevice->SetTexture(0, mWhite);
    }

    // Makes a single-level texture in the managed pool, which does not stand in the way of Reset.
    // The caller owns the result and must release it; null means creation failed.
    IDirect3DTexture9* MakeTexture(D3DFORMAT format, UINT width, UINT height, const std::vector<uint8_t>& bytes)
    {
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(mDevice->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        if (pTexture == nullptr)
            return nullptr;
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Copies everything in one run without looking at the pitch, so it suits data of a single
        // row: one row of texels, or one row of 4x4 blocks for DXT1.
        memcpy(locked.pBits, bytes.data(), bytes.size());
        EXPECT_EQ(pTexture->UnlockRect(0), D3D_OK);
        return pTexture;
    }

    // The quad (x0, y0)-(x1, y1) as two clockwise triangles, drawn inside a scene.
    void DrawQuad(float x0, float y0, float x1, float y1, D3DCOLOR color0, D3DCOLOR color1 = 0)
    {
        // Corners go top left, top right, bottom right, then top left, bottom right, bottom left.
        // Both triangles turn clockwise with y pointing down, so default culling keeps them. The
        // shared edge runs from top left to bottom right.
        const Vertex vertices[6] = {{x0, y0, 0, 0, color0, color1}, {x1, y0, 1, 0, color0, color1},
                                    {x1, y1, 1, 1, color0, color1}, {x0, y0, 0, 0, color0, color1},
                                    {x1, y1, 1, 1, color0, color1}, {x0, y1, 0, 1, color0, color1}};
        DrawVertices(vertices, 6);
    }

    // Draws a triangle list from a buffer made for this one call. The count should be a multiple
    // of three, since count / 3 triangles are drawn and a remainder is dropped.
    void DrawVertices(const Vertex* pVertices, UINT count)
    {
        IDirect3DVertexBuffer9* pBuffer = nullptr;
        ASSERT_EQ(mDevice->CreateVertexBuffer(count * sizeof(Vertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pBuffer,
                                              nullptr),
                  D3D_OK);
        void* pData = nullptr;
        // An offset and size of zero lock the whole buffer.
        ASSERT_EQ(pBuffer->Lock(0, 0, &pData, 0), D3D_OK);
        memcpy(pData, pVertices, count * sizeof(Vertex));
        ASSERT_EQ(pBuffer->Unlock(), D3D_OK);
        mDevice->SetStreamSource(0, pBuffer, 0, sizeof(Vertex));
        // The draw has to sit between BeginScene and EndScene; outside a scene the device answers
        // D3DERR_INVALIDCALL.
        EXPECT_EQ(mDevice->BeginScene(), D3D_OK);
        EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, count / 3), D3D_OK);
        EXPECT_EQ(mDevice->EndScene(), D3D_OK);
        pBuffer->Release();
    }

    // Clears within the current viewport, depth to 1.0. The default flags need a depth surface to
    // be bound; without one, pass D3DCLEAR_TARGET alone, as the render target test does.
    void Clear(D3DCOLOR color, DWORD flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)
    {
        ASSERT_EQ(mDevice->Clear(0, nullptr, flags, color, 1.0f, 0), D3D_OK);
    }

    // A surface's pixels as A8R8G8B8 words, rows from the top.
    std::vector<uint32_t> ReadSurface(IDirect3DSurface9* pTarget, UINT width, UINT height)
    {
        // The target's pixels are fetched through a system memory surface, which can be locked.
        // Width and height must be those of the target.
        IDirect3DSurface9* pCopy = nullptr;
        EXPECT_EQ(mDevice->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pCopy,
                                                       nullptr),
                  D3D_OK);
        EXPECT_EQ(mDevice->GetRenderTargetData(pTarget, pCopy), D3D_OK);
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(pCopy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint32_t> pixels(width * height);
        // Goes row by row because the pitch may be larger than width * 4; the result is packed
        // with no gaps.
        for (UINT y = 0; y < height; y++)
            memcpy(&pixels[y * width], (const uint8_t*)locked.pBits + y * locked.Pitch, width * 4);
        pCopy->UnlockRect();
        pCopy->Release();
        return pixels;
    }

    // Reads whatever is bound as target 0 and takes it to be kWidth by kHeight, so a test that
    // switched targets must set the back buffer again first. GetRenderTarget adds a reference,
    // which is given back here.
    std::vector<uint32_t> ReadBackBuffer()
    {
        IDirect3DSurface9* pTarget = nullptr;
        EXPECT_EQ(mDevice->GetRenderTarget(0, &pTarget), D3D_OK);
        std::vector<uint32_t> pixels = ReadSurface(pTarget, kWidth, kHeight);
        pTarget->Release();
        return pixels;
    }

    HWND mWindow = nullptr;
    IDirect3D9* mD3D = nullptr;
    D3DPRESENT_PARAMETERS mParameters = {};
    IDirect3DDevice9* mDevice = nullptr;
    IDirect3DVertexShader9* mVertexShader = nullptr;
    IDirect3DPixelShader9* mPixelShader = nullptr;
    IDirect3DVertexDeclaration9* mDeclaration = nullptr;
    IDirect3DTexture9* mWhite = nullptr;
};

// D3DCOLOR has the same A8R8G8B8 layout as the words ReadSurface returns, so these can be compared
// with pixels directly.
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;

// Pixels of one colour, as "x,y" of each, in reading order.
std::string Where(const std::vector<uint32_t>& pixels, UINT width, uint32_t color)
{
    // Alpha is ignored. Each entry ends in a space, the last one too, and no match gives an empty
    // string. In a width of 64, index 194 becomes "2,3 ".
    std::string found;
    for (size_t i = 0; i < pixels.size(); i++)
        if ((pixels[i] & 0xFFFFFF) == (color & 0xFFFFFF))
            found += std::to_string(i % width) + "," + std::to_string(i / width) + " ";
    return found;
}

// Allows each colour channel to be off by one, for rounding in blending and format conversion.
// Alpha, the top byte, is not compared.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (abs((int)(actual >> shift & 0xFF) - (int)(expected >> shift & 0xFF)) > 1)
            return false;
    return true;
}

} // namespace

TEST_F(D3D9Device, ClearFillsTheViewportOnly)
{
    Clear(kRed);
    // Covers columns 8 to 23 and rows 4 to 11. The two blue checks are its first and last pixels,
    // and the red ones lie one step outside each of its four sides.
    D3DVIEWPORT9 viewport = {8, 4, 16, 8, 0.0f, 1.0f};
    ASSERT_EQ(mDevice->SetViewport(&viewport), D3D_OK);
    Clear(kBlue);
    std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[4 * kWidth + 8], kBlue | 0xFF000000);
    EXPECT_EQ(pixels[11 * kWidth + 23], kBlue);
    for (auto [x, y] : {std::pair{7, 4}, {24, 11}, {8, 12}, {8, 3}})
        EXPECT_EQ(pixels[y * kWidth + x], kRed) << x << "," << y;
    // Columns 60 to 67 would run past the width of 64, so the viewport is refused.
    D3DVIEWPORT9 outside = {60, 0, 8, 8, 0.0f, 1.0f};
    EXPECT_EQ(mDevice->SetViewport(&outside), D3DERR_INVALIDCALL);
}

// Centres on integers and rows from the top: a quad over 1.5 to 4.5 across and 2.5 to 5.5 down
// covers pixels 2 to 4 of rows 3 to 5.
TEST_F(D3D9Device, PixelCentresLieOnIntegersAndRowsCountFromTheTop)
{
    Clear(kBlue);
    // Edges on halves keep every pixel centre clear of them, so the result depends on where
    // centres lie and not on the rule for centres exactly on an edge.
    DrawQuad(1.5f, 2.5f, 4.5f, 5.5f, kRed);
    EXPECT_EQ(Where(ReadBackBuffer(), kWidth, kRed), "2,3 3,3 4,3 2,4 3,4 4,4 2,5 3,5 4,5 ");
}

// Clockwise on screen is the front: the default culls counter-clockwise triangles.
TEST_F(D3D9Device, CullModesFollowTheTurnOnScreen)
{
    // Goes right, then down and left: clockwise with y down. Pixel (2, 2) is inside, since its x +
    // y of 4 is below the 5 of the slanted edge. The counter-clockwise triangle has pixel (12, 2)
    // inside in the same way.
    const Vertex clockwise[3] = {{1.5f, 1.5f, 0, 0, kRed, 0}, {3.5f, 1.5f, 0, 0, kRed, 0}, {1.5f, 3.5f, 0, 0, kRed, 0}};
    const Vertex counter[3] = {
        {11.5f, 1.5f, 0, 0, kGreen, 0}, {11.5f, 3.5f, 0, 0, kGreen, 0}, {13.5f, 1.5f, 0, 0, kGreen, 0}};
    // A cull value of 0 means the state is left alone, to test the device's default. That case
    // must come first, because the later ones change the state and it stays changed. 3 is
    // D3DCULL_CCW and 2 is D3DCULL_CW.
    struct Case
    {
        DWORD mCull;
        bool mClockwiseShows;
        bool mCounterShows;
    } cases[] = {{0, true, false}, {3, true, false}, {2, false, true}, {D3DCULL_NONE, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mCull);
        if (c.mCull != 0)
            mDevice->SetRenderState(D3DRS_CULLMODE, c.mCull);
        Clear(kBlue);
        DrawVertices(clockwise, 3);
        DrawVertices(counter, 3);
        std::vector<uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(pixels[2 * kWidth + 2] == kRed, c.mClockwiseShows);
        EXPECT_EQ(pixels[2 * kWidth + 12] == kGreen, c.mCounterShows);
    }
}

// Each format's bytes, sampled: the colour, then the alpha (shown as grey by blending the
// colour white by it).
TEST_F(D3D9Device, TextureFormatsReadAsDirect3DReadsThem)
{
    struct Case
    {
        const char* mLabel;
        D3DFORMAT mFormat;
        UINT mSize;
        // Bytes in memory order, low byte first: the A8R8G8B8 word 0x80102030 is stored as 30 20
        // 10 80. For A4R4G4B4, 0F 8F is the word 0x8F0F: alpha 8, red F, green 0, blue F, and 8
        // widens to 0x88.
        std::vector<uint8_t> mBytes;
        uint32_t mColor;
        // Formats without alpha must read as opaque. X8R8G8B8 has a zero in its unused byte here
        // to show that the byte is not taken for alpha.
        int mAlpha;
    } cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, 1, {0x30, 0x20, 0x10, 0x80}, 0x102030, 0x80},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, 1, {0x30, 0x20, 0x10, 0x00}, 0x102030, 0xFF},
        {"A8B8G8R8", D3DFMT_A8B8G8R8, 1, {0x10, 0x20, 0x30, 0x40}, 0x102030, 0x40},
        {"R8G8B8", D3DFMT_R8G8B8, 1, {0x30, 0x20, 0x10}, 0x102030, 0xFF},
        {"R5G6B5", D3DFMT_R5G6B5, 1, {0x1F, 0xF8}, 0xFF00FF, 0xFF},
        {"A1R5G5B5", D3DFMT_A1R5G5B5, 1, {0xE0, 0x03}, 0x00FF00, 0x00},
        {"X1R5G5B5", D3DFMT_X1R5G5B5, 1, {0x1F, 0x7C}, 0xFF00FF, 0xFF},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, 1, {0x0F, 0x8F}, 0xFF00FF, 0x88},
        {"A8", D3DFMT_A8, 1, {0x60}, 0x000000, 0x60},
        {"L8", D3DFMT_L8, 1, {0x60}, 0x606060, 0xFF},
        // One block of colour 0 only: pure red, 565.
        {"DXT1", D3DFMT_DXT1, 4, {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, 0xFF0000, 0xFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        IDirect3DTexture9* pTexture = MakeTexture(c.mFormat, c.mSize, c.mSize, c.mBytes);
        ASSERT_NE(pTexture, nullptr);
        mDevice->SetTexture(0, pTexture);
        // The previous case left blending on, which would mix alpha into the colour check.
        mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        Clear(kBlue);
        DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
        EXPECT_PRED2(Near, ReadBackBuffer()[4 * kWidth + 4], c.mColor);
        mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        mDevice->SetRenderState(D3DRS_SRCBLEND, 5);    // source alpha
        mDevice->SetRenderState(D3DRS_DESTBLEND, 1);   // zero
        // The added colour has zero alpha, so it pushes red, green and blue to full and leaves the
        // texture's alpha as it was. White times source alpha plus nothing from the target then
        // shows alpha as grey: 0x80 gives 0x808080.
        DrawQuad(0, 0, 8, 8, 0xFFFFFFFF, 0x00FFFFFF);
        uint32_t alpha = (uint32_t)c.mAlpha;
        EXPECT_PRED2(Near, ReadBackBuffer()[4 * kWidth + 4], alpha << 16 | alpha << 8 | alpha);
        pTexture->Release();
    }
    // Two different refusals: a format that is not supported at all is not available, while a
    // supported block format used as a render target is an invalid call.
    EXPECT_EQ(mDevice->CreateTexture(4, 4, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &mWhite, nullptr), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(mDevice->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT, &mWhite, nullptr),
              D3DERR_INVALIDCALL);
}

// The formats offered are those the driver stores: block formats while it takes S3TC (as the test
// driver does), and once it does not, their textures are refused as not available.
TEST_F(D3D9Device, BlockFormatsAreOfferedWhileTheDriverStoresThem)
{
    // Asks the Direct3D object rather than the device, for a texture of the given format and usage
    // on an X8R8G8B8 display.
    auto offered = [this](D3DFORMAT format, DWORD usage) {
        return mD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, usage, D3DRTYPE_TEXTURE,
                                       format);
    };
    const D3DFORMAT blocks[] = {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5};
    EXPECT_EQ(offered(D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET), D3D_OK);
    EXPECT_EQ(offered(D3DFMT_D16, 0), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(offered(D3DFMT_P8, 0), D3DERR_NOTAVAILABLE);
    // The query answers not available for a DXT1 render target, whereas CreateTexture calls the
    // same combination invalid.
    EXPECT_EQ(offered(D3DFMT_DXT1, D3DUSAGE_RENDERTARGET), D3DERR_NOTAVAILABLE);
    for (D3DFORMAT format : blocks)
        EXPECT_EQ(offered(format, 0), D3D_OK) << format;
    // Called on the device, yet the answers of the Direct3D object must change too, so the query
    // and CreateTexture keep agreeing.
    PlatformD3DRefuseBlockFormats(mDevice);
    for (D3DFORMAT format : blocks)
    {
        SCOPED_TRACE(format);
        EXPECT_EQ(offered(format, 0), D3DERR_NOTAVAILABLE);
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(mDevice->CreateTexture(4, 4, 1, 0, format, D3DPOOL_MANAGED, &pTexture, nullptr), D3DERR_NOTAVAILABLE);
        EXPECT_EQ(pTexture, nullptr);
    }
    // Plain formats must be untouched by the refusal, both in the query and in real creation.
    EXPECT_EQ(offered(D3DFMT_A8R8G8B8, 0), D3D_OK);
    IDirect3DTexture9* pPlain = MakeTexture(D3DFMT_A8R8G8B8, 1, 1, {0x30, 0x20, 0x10, 0x80});
    ASSERT_NE(pPlain, nullptr);
    pPlain->Release();
}

TEST_F(D3D9Device, RenderStatesReachThePixels)
{
    struct Case
    {
        const char* mLabel;
        // Numbers are the Direct3D enum values. Blend factors: 2 one, 5 source alpha, 6 inverse
        // source alpha. Blend operation 3 is target minus source. Alpha function 5 is greater.
        // Depth functions: 1 never, 2 less, 4 less or equal. Fill mode 2 is wire frame. Write mask
        // 0xD is red, blue and alpha without green (2).
        std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> mStates;
        D3DCOLOR mSecond;               // drawn over a red quad on blue
        // For blending, source alpha 0x80 gives green 0x80 and leaves red 0xFF * 0x7F / 0xFF =
        // 0x7F. Reverse subtraction gives 0xFF - 0x80 = 0x7F in red. In the alpha tests 0x80 is
        // greater than 0x40 but not than 0x90, so the second quad shows or the red stays.
        uint32_t mExpected;
    } cases[] = {
        {"blending by source alpha", {{D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, 5}, {D3DRS_DESTBLEND, 6}},
         0x8000FF00, 0x7F8000},
        {"reverse subtraction", {{D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, 2}, {D3DRS_DESTBLEND, 2}, {D3DRS_BLENDOP, 3}},
         0xFF800000, 0x7F0000},
        {"alpha test passes", {{D3DRS_ALPHATESTENABLE, 1}, {D3DRS_ALPHAFUNC, 5}, {D3DRS_ALPHAREF, 0x40}}, 0x8000FF00,
         0x00FF00},
        {"alpha test fails", {{D3DRS_ALPHATESTENABLE, 1}, {D3DRS_ALPHAFUNC, 5}, {D3DRS_ALPHAREF, 0x90}}, 0x8000FF00,
         0xFF0000},
        {"green not written", {{D3DRS_COLORWRITEENABLE, 0xD}}, 0xFFFFFFFF, 0xFF00FF},
        {"equal depth fails LESS", {{D3DRS_ZENABLE, 1}, {D3DRS_ZFUNC, 2}}, kGreen, 0xFF0000},
        {"equal depth passes LESSEQUAL", {{D3DRS_ZENABLE, 1}, {D3DRS_ZFUNC, 4}}, kGreen, 0x00FF00},
        {"depth off", {{D3DRS_ZENABLE, 0}, {D3DRS_ZFUNC, 1}}, kGreen, 0x00FF00},
        {"wire frame leaves the inside", {{D3DRS_FILLMODE, 2}}, kGreen, 0xFF0000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Reset puts the render states back to their defaults, so one case cannot leak into the
        // next. It also drops the shaders, hence UsePipeline right after it.
        ASSERT_EQ(mDevice->Reset(&mParameters), D3D_OK);
        UsePipeline();
        Clear(kBlue);
        // The red quad is drawn with default states, before the case's own are set. Both quads
        // have the same depth, which the equal depth cases rely on.
        DrawQuad(0, 0, 16, 16, kRed);
        for (auto [state, value] : c.mStates)
            EXPECT_EQ(mDevice->SetRenderState(state, value), D3D_OK);
        DrawQuad(0, 0, 16, 16, c.mSecond);
        // Pixel (12, 4) is inside the quad and well off the diagonal its two triangles share, so
        // in wire frame no line crosses it.
        EXPECT_PRED2(Near, ReadBackBuffer()[4 * kWidth + 12], c.mExpected);
    }
    EXPECT_EQ(mDevice->SetRenderState((D3DRENDERSTATETYPE)9, 1), D3DERR_INVALIDCALL);
}

// A target keeps its top row first: drawn into, then sampled, row 0 shows at the top.
TEST_F(D3D9Device, RenderTargetIsSampledTopRowFirst)
{
    IDirect3DTexture9* pTarget = nullptr;
    ASSERT_EQ(mDevice->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTarget, nullptr),
              D3D_OK);
    IDirect3DSurface9* pSurface = nullptr;
    IDirect3DSurface9* pBackBuffer = nullptr;
    ASSERT_EQ(pTarget->GetSurfaceLevel(0, &pSurface), D3D_OK);
    ASSERT_EQ(mDevice->GetRenderTarget(0, &pBackBuffer), D3D_OK);
    // A small viewport set on purpose before the switch: SetRenderTarget must replace it with one
    // covering the new target, or the red clear below would fill only the left half.
    D3DVIEWPORT9 corner = {0, 0, 4, 4, 0.0f, 1.0f};
    mDevice->SetViewport(&corner);
    ASSERT_EQ(mDevice->SetRenderTarget(0, pSurface), D3D_OK);
    // With no depth surface bound, clearing depth has to fail.
    ASSERT_EQ(mDevice->SetDepthStencilSurface(nullptr), D3D_OK);
    UsePipeline(8, 4);
    EXPECT_EQ(mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    Clear(kRed, D3DCLEAR_TARGET);   // the viewport is the whole target again
    D3DLOCKED_RECT locked = {};
    EXPECT_EQ(pTarget->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    // Covers row 0 alone: centres on the top edge at y = 0 count as inside, those on the bottom
    // edge at y = 1 do not.
    DrawQuad(0, 0, 8, 1, kGreen);
    std::vector<uint32_t> texels = ReadSurface(pSurface, 8, 4);
    EXPECT_EQ(Where(texels, 8, kGreen), "0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 ");
    // The other three rows hold 24 texels, and each is listed in four characters, such as "0,1 ".
    EXPECT_EQ(Where(texels, 8, kRed).size(), 24 * 4u);

    ASSERT_EQ(mDevice->SetRenderTarget(0, pBackBuffer), D3D_OK);
    IDirect3DSurface9* pDepth = nullptr;
    // Going back to the back buffer does not bring back the depth surface removed above, so the
    // clear that follows names the colour target only.
    EXPECT_EQ(mDevice->GetDepthStencilSurface(&pDepth), D3DERR_NOTFOUND);
    UsePipeline();
    mDevice->SetTexture(0, pTarget);
    Clear(kBlue, D3DCLEAR_TARGET);
    // Stretches the 8x4 target over 64x32, so each texel covers 8x8 pixels. Pixel (4, 4) samples
    // the middle of a texel in row 0, green, and (4, 12) the middle of one in row 1, red.
    DrawQuad(0, 0, 64, 32, 0xFFFFFFFF);
    std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[4 * kWidth + 4], kGreen);
    EXPECT_EQ(pixels[12 * kWidth + 4], kRed);
    for (IDirect3DUnknown9* p : std::vector<IDirect3DUnknown9*>{pSurface, pBackBuffer, pTarget})
        p->Release();
}

TEST_F(D3D9Device, LostDeviceResetsOnlyWithoutDefaultPoolObjects)
{
    PlatformD3DLoseDevice(mDevice);
    EXPECT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // The first query after the loss still reports the device as lost; the next says it can be
    // reset.
    EXPECT_EQ(mDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(mDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    // Two things each block Reset: a default pool buffer and a held reference to the back buffer.
    // They are released one at a time, so the second refusal is due to the back buffer alone.
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    ASSERT_EQ(mDevice->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &pBuffer, nullptr), D3D_OK);
    IDirect3DSurface9* pBackBuffer = nullptr;
    ASSERT_EQ(mDevice->GetRenderTarget(0, &pBackBuffer), D3D_OK);
    EXPECT_EQ(mDevice->Reset(&mParameters), D3DERR_INVALIDCALL);
    pBuffer->Release();
    EXPECT_EQ(mDevice->Reset(&mParameters), D3DERR_INVALIDCALL);
    pBackBuffer->Release();
    // The refused resets must leave the device still waiting for one.
    EXPECT_EQ(mDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    // Changed from the default so that the last check can tell whether Reset restored it. The log
    // is switched on afterwards, so this call is not in it.
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    PlatformD3DSetCallLog(mDevice, true);
    // The fixture's own shaders, declaration and managed texture are still alive and must not
    // prevent the reset.
    ASSERT_EQ(mDevice->Reset(&mParameters), D3D_OK);
    EXPECT_EQ(mDevice->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(mDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(PlatformD3DTakeCallLog(mDevice), "Reset(1)\nTestCooperativeLevel()\nPresent()\n");
    // Reset forgets the shaders; with them back, the default culling hides a counter-clockwise
    // triangle again.
    UsePipeline();
    const Vertex counter[3] = {{1.5f, 1.5f, 0, 0, kRed, 0}, {1.5f, 3.5f, 0, 0, kRed, 0}, {3.5f, 1.5f, 0, 0, kRed, 0}};
    Clear(kBlue);
    DrawVertices(counter, 3);
    EXPECT_EQ(Where(ReadBackBuffer(), kWidth, kRed), "");
}

TEST_F(D3D9Device, CallLogRecordsCallsAndConstantValues)
{
    PlatformD3DSetCallLog(mDevice, true);
    const float values[8] = {1, 0.5f, 0, 1, 0, 0, 0, 1};
    const int counts[4] = {3, 0, 0, 0};
    mDevice->SetPixelShaderConstantF(3, values, 2);
    mDevice->SetVertexShaderConstantI(1, counts, 1);
    mDevice->SetSamplerState(1, D3DSAMP_MIPFILTER, 2);
    mDevice->SetRenderState(D3DRS_ZFUNC, 4);
    // Float constants are logged as first register, register count, then the values in groups of
    // four. States appear by number: D3DSAMP_MIPFILTER is 7 and D3DRS_ZFUNC is 23. Taking the log
    // also empties it, which the empty result further down depends on.
    EXPECT_EQ(PlatformD3DTakeCallLog(mDevice), "SetPixelShaderConstantF(3, 2: 1 0.5 0 1, 0 0 0 1)\n"
                                               "SetVertexShaderConstantI(1, 1: 3)\n"
                                               "SetSamplerState(1, 7, 2)\n"
                                               "SetRenderState(23, 4)\n");
    PlatformD3DSetCallLog(mDevice, false);
    mDevice->SetRenderState(D3DRS_ZFUNC, 4);
    EXPECT_EQ(PlatformD3DTakeCallLog(mDevice), "");
    // Pixel shaders have 224 float registers, so two starting at 223 run past the end. Vertex
    // shaders have 256, so a single one at 255 just fits.
    EXPECT_EQ(mDevice->SetPixelShaderConstantF(223, values, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(mDevice->SetVertexShaderConstantF(255, values, 1), D3D_OK);
}

// A buffer sends the driver only what a lock covered (the log shows each upload as sent); a
// discarding lock of part of a dynamic buffer gives it a fresh store and leaves the rest undefined,
// so the part alone draws, in its new colour.
TEST_F(D3D9Device, AnUnlockSendsOnlyTheLockedBytes)
{
    // Six vertices of 24 bytes make 144, and sixteen such quads make the 2304 bytes of the whole
    // buffer; both numbers appear in the expected logs.
    constexpr UINT kQuad = 6 * sizeof(Vertex);
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    ASSERT_EQ(mDevice->CreateVertexBuffer(16 * kQuad, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT,
                                          &pBuffer, nullptr),
              D3D_OK);
    // Writes a quad one pixel in size, covering just pixel (x, 2). It copies all 144 bytes
    // whatever the size argument says, so the locked range must be at least that long.
    auto fill = [&](UINT offset, UINT size, DWORD flags, float x, D3DCOLOR color) {
        void* pData = nullptr;
        ASSERT_EQ(pBuffer->Lock(offset, size, &pData, flags), D3D_OK);
        const Vertex quad[6] = {{x, 2, 0, 0, color, 0}, {x + 1, 2, 1, 0, color, 0}, {x + 1, 3, 1, 1, color, 0},
                                {x, 2, 0, 0, color, 0}, {x + 1, 3, 1, 1, color, 0}, {x, 3, 0, 1, color, 0}};
        memcpy(pData, quad, sizeof(quad));
        ASSERT_EQ(pBuffer->Unlock(), D3D_OK);
    };
    auto draw = [&](UINT quads) {
        mDevice->SetStreamSource(0, pBuffer, 0, sizeof(Vertex));
        EXPECT_EQ(mDevice->BeginScene(), D3D_OK);
        EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2 * quads), D3D_OK);
        EXPECT_EQ(mDevice->EndScene(), D3D_OK);
    };
    PlatformD3DSetCallLog(mDevice, true);
    // A discarding lock first renews the store at its full size with no data, then sends the
    // locked 144 bytes. The plain lock after it sends its own range and does not renew anything.
    fill(0, kQuad, D3DLOCK_DISCARD, 2, kRed);
    fill(kQuad, kQuad, 0, 4, kGreen);
    EXPECT_EQ(PlatformD3DTakeCallLog(mDevice), "Unlock(discard, 0, 144)\n"
                                               "glNamedBufferData(2304, null)\n"
                                               "glNamedBufferSubData(0, 144)\n"
                                               "Unlock(144, 144)\n"
                                               "glNamedBufferSubData(144, 144)\n");
    draw(2);
    // Throws away what drawing logged, so the next comparison sees the second discard alone.
    PlatformD3DTakeCallLog(mDevice);
    fill(0, kQuad, D3DLOCK_DISCARD, 6, kBlue);
    EXPECT_EQ(PlatformD3DTakeCallLog(mDevice), "Unlock(discard, 0, 144)\n"
                                               "glNamedBufferData(2304, null)\n"
                                               "glNamedBufferSubData(0, 144)\n");
    // One quad only: the discard left the second quad's bytes undefined. The red and green pixels
    // checked below come from the earlier draw, which must not be affected by the new store.
    draw(1);
    PlatformD3DSetCallLog(mDevice, false);
    std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(Where(pixels, kWidth, kRed), "2,2 ");
    EXPECT_EQ(Where(pixels, kWidth, kGreen), "4,2 ");
    EXPECT_EQ(Where(pixels, kWidth, kBlue), "6,2 ");
    pBuffer->Release();
}

TEST_F(D3D9Device, RefusesWhatItCannotRun)
{
    std::string vertex = CompileStage("MainVS", "vs_3_0");
    IDirect3DPixelShader9* pPixel = nullptr;
    // Vertex shader bytecode offered as a pixel shader must be refused for its stage, with the
    // output pointer left null.
    EXPECT_EQ(mDevice->CreatePixelShader((const DWORD*)vertex.data(), &pPixel), D3DERR_INVALIDCALL);
    EXPECT_EQ(pPixel, nullptr);
    std::string corrupt = vertex;
    // Byte 6 is in the second DWORD, past the version token, so the code still names itself a
    // vertex shader and has to be refused for its contents.
    corrupt[6] = 'X';
    IDirect3DVertexShader9* pVertex = nullptr;
    EXPECT_EQ(mDevice->CreateVertexShader((const DWORD*)corrupt.data(), &pVertex), D3DERR_INVALIDCALL);
    // The same kind of element the fixture uses, but read from stream 1 instead of 0.
    const D3DVERTEXELEMENT9 secondStream[] = {{1, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* pDeclaration = nullptr;
    EXPECT_EQ(mDevice->CreateVertexDeclaration(secondStream, &pDeclaration), D3DERR_INVALIDCALL);
    EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);   // outside a scene
    // The fixture's device is still alive, and a second one from the same Direct3D object is
    // refused.
    IDirect3DDevice9* pSecond = nullptr;
    EXPECT_EQ(mD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindow, 0, &mParameters, &pSecond),
              D3DERR_NOTAVAILABLE);
    // 31 is not D3D_SDK_VERSION, so no object is created.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}
