#include "render/Texture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/TextureImport.h"

#include "data/DataSystem.h"
#include "data/Definition.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The texture module around the data system, in the application's order.
class TextureTest : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        TextureInitForApp();
        DataSystemInitForApp();
    }
    void TearDown() override
    {
        DefinitionSetAssetResolver(nullptr);
        DataSystemDisposeForApp();
        TextureDisposeForApp();
        MemoryFixture::TearDown();
    }

    // A memory texture over pixels the test keeps.
    XAsset* NewTexture(int width, int height, int format)
    {
        mPixels.emplace_back((size_t)TextureFormatImageSize(width, height, format), 0);
        Bytes& pixels = mPixels.back();
        int pitch = TextureFormatPitch(width, format);
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
                ImageRgbaToPixel(TestPictureColor(x, y, false),
                                 pixels.data() + y * pitch + x * TextureFormatBytesPerPixel(format), format);
        }
        return TextureCreateMemoryTexture(width, height, (int)pixels.size(), format, pixels.data());
    }

    static DefTextureImportData* Data(XAsset* pTexture) { return TextureGetDef(pTexture)->pTextureImportData; }

    std::vector<Bytes> mPixels;              // outlive the catalog, as the callers' pixels must
};

TEST_F(TextureTest, StripCellsAndSizes)
{
    XAsset* pStrip = NewTexture(256, 64, TEXTUREFORMAT_A8);
    RectF cell;
    TextureSourceRectFromStrip(&cell, pStrip, 1, 0, 4, 1);
    EXPECT_EQ(cell.x0, 64.0f);
    EXPECT_EQ(cell.y0, 0.0f);
    EXPECT_EQ(cell.x1, 128.0f);
    EXPECT_EQ(cell.y1, 64.0f);
    EXPECT_XASSERT(TextureSourceRectFromStrip(&cell, pStrip, 4, 0, 4, 1), "x >= 0 && x < numCols");
    EXPECT_EQ(TextureAssetFromName("res/ui/panel"), AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE));
    EXPECT_XASSERT(TextureGetDef(AssetPtrFromPath("res/a.sound", ASSET_TYPE_SOUND)), "assetType == ASSET_TYPE_TEXTURE");
}

TEST_F(TextureTest, MemoryTexturesBorrowTheirPixelsAndReadAsArgb8888)
{
    XAsset* pTexture = NewTexture(5, 3, TEXTUREFORMAT_RGB565);
    EXPECT_EQ(pTexture->assetLocation, ASSET_LOCATION_MEMORY);
    const DefTextureImportData* pData = Data(pTexture);
    EXPECT_EQ(pData->textureStorageEncoding, TEXTURE_TYPE_RAW_BITS);
    EXPECT_EQ(pData->mipLevelCount, 1);
    EXPECT_EQ(pData->pImages[0].pImage, mPixels.back().data());
    ImageSpec spec;
    ASSERT_TRUE(TextureGetImageData(pTexture, &spec));
    EXPECT_EQ(spec.format, TEXTUREFORMAT_ARGB8888);
    EXPECT_EQ(spec.pitch, 20);
    uint8_t expected[2];
    ImageRgbaToPixel(TestPictureColor(4, 2, false), expected, TEXTUREFORMAT_RGB565);
    EXPECT_EQ(ImagePixelToRgba(spec.pImage + 2 * 20 + 16, TEXTUREFORMAT_ARGB8888),
              ImagePixelToRgba(expected, TEXTUREFORMAT_RGB565));
    TextureFreeImageData(&spec.pImage);
    EXPECT_EQ(spec.pImage, nullptr);
}

TEST_F(TextureTest, RenderTargetsHaveNoImages)
{
    XAsset* pTarget = TextureCreateRenderTarget(256, 128, TEXTUREFORMAT_ARGB8888);
    const DefTextureImportData* pData = Data(pTarget);
    EXPECT_EQ(pData->textureType, 3);
    EXPECT_EQ(pData->imageCount, 0);
    EXPECT_EQ(pData->pImages, nullptr);
    EXPECT_EQ(pData->mipLevelCount, 1);
    EXPECT_EQ(TextureGetSize(pTarget).x, 256.0f);
    DebugOutputCapture output;
    ImageSpec spec;
    EXPECT_FALSE(TextureGetImageData(pTarget, &spec));
    EXPECT_NE(output.Text().find("has 0 images, not one"), std::string::npos);
}

// Stored data comes from files: what does not fit is reported once and read as nothing.
TEST_F(TextureTest, DamagedStoredDataIsRefusedOnce)
{
    struct Case
    {
        const char* label;
        void (*damage)(DefTextureImportData* pData);
        const char* message;
    };
    const Case cases[] = {
        {"no mip levels", [](DefTextureImportData* p) { p->mipLevelCount = 0; }, "its mip level count is impossible"},
        {"an image size off its level", [](DefTextureImportData* p) { p->pImages[0].imageSize--; },
         "an image's size does not fit its level"},
        {"an unknown format", [](DefTextureImportData* p) { p->texFormat = 25; }, "its format is unknown"},
        {"an encoding nothing decodes", [](DefTextureImportData* p) { p->textureStorageEncoding = TEXTURE_TYPE_TGA; },
         "its storage encoding is unknown"},
        {"PNG into a 2-byte format",
         [](DefTextureImportData* p) {
             p->textureStorageEncoding = TEXTURE_TYPE_PNG;
             p->texFormat = TEXTUREFORMAT_RGB565;
         },
         "its format is not one its encoding decodes to"},
        {"a cube of one image", [](DefTextureImportData* p) { p->textureType = 1; },
         "its image count does not fit its type"},
        {"an empty width", [](DefTextureImportData* p) { p->width = 0; }, "its size is empty or too large"},
        {"a size past the heap's largest block", [](DefTextureImportData* p) { p->width = 1 << 24; },
         "its size is empty or too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        XAsset* pTexture = NewTexture(4, 4, TEXTUREFORMAT_ARGB8888);
        c.damage(Data(pTexture));
        DebugOutputCapture output;
        ImageSpec spec;
        EXPECT_FALSE(TextureGetImageData(pTexture, &spec));
        EXPECT_FALSE(TextureGetImageData(pTexture, &spec));
        std::string message =
            std::string("Texture ") + pTexture->assetPath.CStr() + " is not drawn because " + c.message;
        EXPECT_NE(output.Text().find(message), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find(message), output.Text().rfind(message)) << "reported once";
        EXPECT_EQ(TextureGetBitsRgbaI(pTexture), nullptr);
    }
}

TEST_F(TextureTest, AnAtlasedTextureMapsIntoItsPage)
{
    XAsset* pPage = NewTexture(256, 128, TEXTUREFORMAT_ARGB8888);
    XAsset* pTexture = NewTexture(32, 16, TEXTUREFORMAT_ARGB8888);
    Data(pPage)->atlasKey = 7;
    Data(pTexture)->atlasKey = 7;
    Data(pTexture)->atlasTexture = pPage;
    Data(pTexture)->atlasOffset = Vec2I{64, 32};
    const Vec2 in[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    Vec2 out[2];
    ASSERT_TRUE(TextureAtlasRemapUVs(pTexture, in, out, 2));
    EXPECT_FLOAT_EQ(out[0].x, 0.25f);
    EXPECT_FLOAT_EQ(out[0].y, 0.25f);
    EXPECT_FLOAT_EQ(out[1].x, 96.0f / 256.0f);
    EXPECT_FLOAT_EQ(out[1].y, 48.0f / 128.0f);
    EXPECT_FALSE(TextureAtlasRemapUVs(pPage, in, out, 2)) << "the page itself is on no atlas";
}

// A stale link of a texture that cannot be reloaded now keeps its own UVs and is reported once.
TEST_F(TextureTest, AStaleLinkOfALockedOrMemoryTextureIsKept)
{
    XAsset* pPage = NewTexture(64, 64, TEXTUREFORMAT_ARGB8888);
    XAsset* pTexture = NewTexture(8, 8, TEXTUREFORMAT_ARGB8888);
    Data(pPage)->atlasKey = 3;
    Data(pTexture)->atlasKey = 2;
    Data(pTexture)->atlasTexture = pPage;
    XAsset* pFont = NewTexture(8, 8, TEXTUREFORMAT_A8);
    Data(pFont)->atlasKey = 1;
    for (XAsset* pAsset : {pTexture, pFont})
    {
        SCOPED_TRACE(pAsset->assetPath.CStr());
        DebugOutputCapture output;
        const Vec2 in[1] = {{0.5f, 0.5f}};
        Vec2 out[1];
        for (int quad = 0; quad < 3; quad++)
            EXPECT_FALSE(TextureAtlasRemapUVs(pAsset, in, out, 1));
        std::string message = "cannot be reloaded now";
        EXPECT_NE(output.Text().find(message), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find(message), output.Text().rfind(message));
        EXPECT_NE(pAsset->pAssetData, nullptr) << "not purged";
    }
}

} // namespace
