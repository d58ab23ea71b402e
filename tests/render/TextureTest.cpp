#include "render/Texture.h"

#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "render/Graphics.h"
#include "render/GraphicsInterface.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/TextureImport.h"

#include "data/DataSystem.h"
#include "data/Definition.h"
#include "data/DefLoad.h"
#include "data/DefMap.h"
#include "core/XPlatform.h"
#include "support/AssertCapture.h"
#include "support/AssetFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/MemoryFixture.h"
#include "support/TestGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <deque>
#include <string>
#include <vector>

namespace
{

// The test back end with textures kept in host memory: what the texture module makes, loads and
// releases, with a locked pitch the test may pad.
class TextureGraphics : public TestGraphics
{
public:
    struct Made
    {
        int width, height, depth, mipLevels, format, type;
    };
    struct Load
    {
        GraphicsHandle texture;
        int mip;
        int face;
        int pitch;
        Bytes bytes;                         // the locked memory at the unlock
    };

    // A refusal returns 0 and records nothing, so mMade counts successful creations. Handles start
    // at 101, which keeps them apart from 0, the value for no buffer.
    GraphicsHandle CreateTextureBuffer(int width, int height, int depth, int mipLevels, int format, int type) override
    {
        if (mRefuse)
            return 0;
        mMade.push_back(Made{width, height, depth, mipLevels, format, type});
        return (GraphicsHandle)(100 + mMade.size());
    }
    void ReleaseTextureBuffer(GraphicsHandle texture) override { mReleased.push_back(texture); }
    // Sizes the memory for one level from the texture's own import data, with sides halved per
    // level but never below 1. The returned pointer leads into the newest mLoads entry, so what
    // the module writes stays there for the test to read after the unlock. The fill of 0xAB shows
    // up wherever the module did not write.
    void* LockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mip, int face, int* pPitch) override
    {
        const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
        int width = std::max(pData->width >> mip, 1);
        int height = std::max(pData->height >> mip, 1);
        *pPitch = TextureFormatPitch(width, pData->texFormat) + mPadding;
        // Device memory holds something else until it is written.
        mLoads.push_back(Load{texture, mip, face, *pPitch,
                              Bytes((size_t)TextureFormatRows(height, pData->texFormat) * *pPitch, 0xAB)});
        return mLoads.back().bytes.data();
    }
    void UnlockTextureBuffer(XAsset*, GraphicsHandle, int, int) override { mUnlocks++; }

    bool mRefuse = false;
    int mPadding = 0;
    int mUnlocks = 0;
    std::vector<Made> mMade;
    std::vector<Load> mLoads;
    std::vector<GraphicsHandle> mReleased;
};

// The texture module around the data system, in the application's order, over the test back end.
class TextureTest : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        mpGraphics = new TextureGraphics();
        gGraphicsInterface = mpGraphics;
        TextureInitForApp();
        DataSystemInitForApp();
    }
    // The data system goes before the texture module, and the back end is deleted after both, so a
    // buffer released during the shutdown still reaches a live object.
    void TearDown() override
    {
        DefinitionSetAssetResolver(nullptr);
        DataSystemDisposeForApp();
        TextureDisposeForApp();
        delete mpGraphics;
        gGraphicsInterface = nullptr;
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
        // The texture keeps a pointer to these bytes and makes no copy, so mPixels has to hold
        // them for as long as the texture is used.
        return TextureCreateMemoryTexture(width, height, (int)pixels.size(), format, pixels.data());
    }

    // A memory texture of several levels, each filled with the picture at its level's size.
    XAsset* NewMipTexture(int width, int height, int mipLevels, int format)
    {
        XAsset* pTexture = NewTexture(width, height, format);
        DefTextureImportData* pData = Data(pTexture);
        // The array of images belongs to the import data and comes from the X allocator, so it is
        // freed and replaced through the same one. The pixels it points to are borrowed and stay
        // in mPixels.
        XFree(pData->pImages);
        pData->pImages = (DefTextureImage*)XMallocZero(mipLevels * (int)sizeof(DefTextureImage));
        pData->mipLevelCount = mipLevels;
        // Both counts have to match the new array, as a count that does not fit the levels or the
        // type makes the texture refused.
        pData->imageCount = mipLevels;
        for (int mip = 0; mip < mipLevels; mip++)
        {
            int size = TextureFormatImageSize(std::max(width >> mip, 1), std::max(height >> mip, 1), format);
            mPixels.emplace_back((size_t)size, (uint8_t)(mip + 1));
            pData->pImages[mip] = DefTextureImage{size, mPixels.back().data()};
        }
        return pTexture;
    }

    // Gives direct write access to the import data, which is how tests damage a texture after it
    // was created correctly.
    static DefTextureImportData* Data(XAsset* pTexture) { return TextureGetDef(pTexture)->pTextureImportData; }

    // A deque leaves its elements in place when it grows, so references and pixel pointers from
    // earlier textures stay valid.
    std::deque<Bytes> mPixels;               // outlive the catalog, as the callers' pixels must
    TextureGraphics* mpGraphics = nullptr;
};

TEST_F(TextureTest, StripCellsAndSizes)
{
    XAsset* pStrip = NewTexture(256, 64, TEXTUREFORMAT_A8);
    RectF cell;
    // Four columns over a width of 256 are 64 wide each, so column 1 runs from 64 to 128. Columns
    // count from 0, which makes 4 the first one out of range.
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
    // The stored RGB565 pixels are converted into a new ARGB8888 image, with rows of 5 * 4 = 20
    // bytes. The caller has to free that image.
    ASSERT_TRUE(TextureGetImageData(pTexture, &spec));
    EXPECT_EQ(spec.format, TEXTUREFORMAT_ARGB8888);
    EXPECT_EQ(spec.pitch, 20);
    uint8_t expected[2];
    // The expected colour goes through RGB565 first, because that format drops low bits and the
    // original colour would not compare equal.
    ImageRgbaToPixel(TestPictureColor(4, 2, false), expected, TEXTUREFORMAT_RGB565);
    // Pixel (4, 2) lies two rows of 20 bytes down and 4 * 4 = 16 bytes in.
    EXPECT_EQ(ImagePixelToRgba(spec.pImage + 2 * 20 + 16, TEXTUREFORMAT_ARGB8888),
              ImagePixelToRgba(expected, TEXTUREFORMAT_RGB565));
    TextureFreeImageData(&spec.pImage);
    // Freeing also clears the caller's pointer, so it cannot be used or freed again by mistake.
    EXPECT_EQ(spec.pImage, nullptr);
}

TEST_F(TextureTest, RenderTargetsHaveNoImages)
{
    // A render target has type 3 and a size but no stored pixels, so reading it back as an image
    // fails with a message instead of returning an empty picture.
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
    // Each entry changes a valid 4 by 4 texture in one respect, so the message can be traced to
    // that change. The image size, for example, goes from 64 to 63 bytes, and a width of 1 << 24
    // at 4 rows of 4-byte pixels asks for 256 MB.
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
        // A new texture per case is needed because the report is made once per texture, and
        // because the damage is not undone.
        XAsset* pTexture = NewTexture(4, 4, TEXTUREFORMAT_ARGB8888);
        c.damage(Data(pTexture));
        DebugOutputCapture output;
        ImageSpec spec;
        EXPECT_FALSE(TextureGetImageData(pTexture, &spec));
        EXPECT_FALSE(TextureGetImageData(pTexture, &spec));
        std::string message =
            std::string("Texture ") + pTexture->assetPath.CStr() + " is not drawn because " + c.message;
        EXPECT_NE(output.Text().find(message), std::string::npos) << output.Text();
        // The first and the last place of the message are the same when it occurs once. They would
        // also be equal if it were missing, which is why the check above comes first.
        EXPECT_EQ(output.Text().find(message), output.Text().rfind(message)) << "reported once";
        EXPECT_EQ(TextureGetBitsRgbaI(pTexture), nullptr);
    }
}

TEST_F(TextureTest, AnAtlasedTextureMapsIntoItsPage)
{
    XAsset* pPage = NewTexture(256, 128, TEXTUREFORMAT_ARGB8888);
    XAsset* pTexture = NewTexture(32, 16, TEXTUREFORMAT_ARGB8888);
    // Equal keys on the texture and its page mark the link as current; a difference makes it
    // stale, as the next test shows.
    Data(pPage)->atlasKey = 7;
    Data(pTexture)->atlasKey = 7;
    Data(pTexture)->atlasTexture = pPage;
    Data(pTexture)->atlasOffset = Vec2I{64, 32};
    const Vec2 in[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    Vec2 out[2];
    // Maps the texture's own 0 to 1 range to its place on the page: u runs from 64 / 256 to (64 +
    // 32) / 256, and v from 32 / 128 to (32 + 16) / 128.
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
    // Two kinds of stale link: a texture whose key 2 differs from its page's 3, and a font texture
    // with key 1 and no page.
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
        // Drawing asks once per quad, so the report must not repeat while the link stays stale.
        for (int quad = 0; quad < 3; quad++)
            EXPECT_FALSE(TextureAtlasRemapUVs(pAsset, in, out, 1));
        std::string message = "cannot be reloaded now";
        EXPECT_NE(output.Text().find(message), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find(message), output.Text().rfind(message));
        EXPECT_NE(pAsset->pAssetData, nullptr) << "not purged";
    }
}

// ---- Device buffers ----

TEST_F(TextureTest, EveryLevelIsLoadedAndLevelsNeverDropBelowOnePixel)
{
    // The levels are 8 by 2, 4 by 1, 2 by 1 and 1 by 1: the height reaches 1 before the width does
    // and then stays there.
    XAsset* pTexture = NewMipTexture(8, 2, 4, TEXTUREFORMAT_ARGB8888);
    GraphicsHandle handle = TextureGetTextureBuffer(pTexture);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(TextureGetTextureBuffer(pTexture), handle) << "made once";
    EXPECT_TRUE(TextureHasTextureBuffer(pTexture));
    ASSERT_EQ(mpGraphics->mMade.size(), 1u);
    const TextureGraphics::Made& made = mpGraphics->mMade[0];
    EXPECT_EQ(made.width, 8);
    EXPECT_EQ(made.depth, 1);
    EXPECT_EQ(made.mipLevels, 4);
    EXPECT_EQ(made.type, 0);
    ASSERT_EQ(mpGraphics->mLoads.size(), 4u);
    // One unlock for each of the four locks, so no level is left locked.
    EXPECT_EQ(mpGraphics->mUnlocks, 4);
    // Level 3 of 8 × 2 is 1 × 1: four bytes, all of that level's fill.
    const TextureGraphics::Load& last = mpGraphics->mLoads[3];
    EXPECT_EQ(last.mip, 3);
    EXPECT_EQ(last.bytes, Bytes(4, 4));
    EXPECT_EQ(mpGraphics->mLoads[1].bytes, Bytes(4 * 4, 2)) << "level 1 is 4 × 1";
}

// A device whose rows are longer than the stored ones gets each row at its own pitch.
TEST_F(TextureTest, RowsAreCopiedIntoAPaddedPitch)
{
    // A stored row is 3 * 3 = 9 bytes and a device row 9 + 12 = 21. Copying the image in one piece
    // would put the second row at byte 9 instead of 21.
    mpGraphics->mPadding = 12;
    XAsset* pTexture = NewTexture(3, 2, TEXTUREFORMAT_RGB888);
    ASSERT_NE(TextureGetTextureBuffer(pTexture), 0u);
    const TextureGraphics::Load& load = mpGraphics->mLoads.at(0);
    ASSERT_EQ(load.pitch, 9 + 12);
    const Bytes& stored = mPixels.back();
    for (int row = 0; row < 2; row++)
    {
        EXPECT_TRUE(std::equal(stored.begin() + row * 9, stored.begin() + row * 9 + 9, load.bytes.begin() + row * 21))
            << "row " << row;
        EXPECT_EQ(load.bytes[(size_t)row * 21 + 9], 0xAB) << "the padding is left alone";
    }
}

TEST_F(TextureTest, AnAtlasedTextureDrawsWithItsPagesBuffer)
{
    XAsset* pPage = NewTexture(16, 16, TEXTUREFORMAT_ARGB8888);
    XAsset* pTexture = NewTexture(4, 4, TEXTUREFORMAT_ARGB8888);
    Data(pTexture)->atlasTexture = pPage;
    GraphicsHandle page = TextureGetTextureBuffer(pPage);
    EXPECT_EQ(TextureGetTextureBuffer(pTexture), page);
    EXPECT_EQ(mpGraphics->mMade.size(), 1u) << "the texture makes none of its own";
    // The handle belongs to the page. The texture reports no buffer of its own, so releasing the
    // texture would not take the page's buffer away from others.
    EXPECT_FALSE(TextureHasTextureBuffer(pTexture));

    Data(pPage)->atlasTexture = pTexture;   // a damaged loop of links
    DebugOutputCapture output;
    // With the page's buffer gone there is no finished handle to return, so the lookup has to
    // follow the links, which lead back to where they began. It must end with 0 and a message
    // rather than go round without end.
    TextureReleaseTextureBuffer(TextureGetDef(pPage));
    EXPECT_EQ(TextureGetTextureBuffer(pTexture), 0u);
    EXPECT_NE(output.Text().find("its atlas links loop"), std::string::npos);
}

TEST_F(TextureTest, ARenderTargetIsMadeWithoutImagesAndNothingLoaded)
{
    XAsset* pTarget = TextureCreateRenderTarget(64, 32, TEXTUREFORMAT_ARGB8888);
    ASSERT_NE(TextureGetTextureBuffer(pTarget), 0u);
    ASSERT_EQ(mpGraphics->mMade.size(), 1u);
    // A render target is asked for with depth 0, while the ordinary texture tested above has depth
    // 1.
    EXPECT_EQ(mpGraphics->mMade[0].depth, 0);
    EXPECT_EQ(mpGraphics->mMade[0].mipLevels, 1);
    EXPECT_EQ(mpGraphics->mMade[0].type, 3);
    EXPECT_TRUE(mpGraphics->mLoads.empty());
}

TEST_F(TextureTest, EncodedImagesAreDecodedIntoTheLockedMemory)
{
    TestImageFile png = TestPngFile(TEST_PNG_RGBA, 5, 3);
    XAsset* pTexture = NewTexture(5, 3, TEXTUREFORMAT_ARGB8888);
    Data(pTexture)->textureStorageEncoding = TEXTURE_TYPE_PNG;
    Data(pTexture)->mipMapGeneration = 0;
    // For an encoded image the size is that of the file's bytes, not of the pixels. The texture
    // borrows these bytes too, so png has to stay alive until the buffer is made.
    Data(pTexture)->pImages[0] = DefTextureImage{(int)png.bytes.size(), png.bytes.data()};
    DebugOutputCapture output;
    ASSERT_NE(TextureGetTextureBuffer(pTexture), 0u);
    const TextureGraphics::Load& load = mpGraphics->mLoads.at(0);
    // Views the locked memory as an image at the device's pitch, so it can be compared with the
    // picture the PNG was made from.
    ImageSpec decoded = {(uint8_t*)load.bytes.data(), 5, 3, load.pitch, TEXTUREFORMAT_ARGB8888};
    EXPECT_TRUE(TestImageMatches(decoded, png.pixels));
    // The message about mipmaps does not stop the load: the one stored level has been decoded by
    // then.
    EXPECT_NE(output.Text().find("Autogeneration of mipmaps is not implemented on load for !mem/"), std::string::npos);
}

// What the device held before a failed decode is not shown: the level is cleared.
TEST_F(TextureTest, AFailedDecodeClearsTheLevel)
{
    Bytes damaged = TestPngFile(TEST_PNG_RGBA, 5, 3).bytes;
    // Half a file is enough to start decoding but not to finish it.
    damaged.resize(damaged.size() / 2);
    XAsset* pTexture = NewTexture(5, 3, TEXTUREFORMAT_ARGB8888);
    Data(pTexture)->textureStorageEncoding = TEXTURE_TYPE_PNG;
    Data(pTexture)->pImages[0] = DefTextureImage{(int)damaged.size(), damaged.data()};
    DebugOutputCapture output;
    ASSERT_NE(TextureGetTextureBuffer(pTexture), 0u);
    // The buffer is still made, with 3 rows of 20 zero bytes. Any 0xAB left would be old device
    // memory showing through.
    EXPECT_EQ(mpGraphics->mLoads.at(0).bytes, Bytes(3 * 20, 0));
    EXPECT_NE(output.Text().find("Failed to read texture !mem/"), std::string::npos);
}

// Damaged data, volumes and a device that makes nothing draw nothing, reported once per load.
TEST_F(TextureTest, WhatCannotBeMadeDrawsNothing)
{
    struct Case
    {
        const char* label;
        void (*prepare)(DefTextureImportData* pData, TextureGraphics* pGraphics);
        const char* message;
        size_t made;
    };
    const Case cases[] = {
        {"no mip levels", [](DefTextureImportData* p, TextureGraphics*) { p->mipLevelCount = 0; },
         "its mip level count is impossible", 0},
        {"a volume", [](DefTextureImportData* p, TextureGraphics*) { p->textureType = 2; },
         "of type 2 could not be made on the device", 0},
        {"a device that refuses", [](DefTextureImportData*, TextureGraphics* g) { g->mRefuse = true; },
         "of type 0 could not be made on the device", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The case of the refusing device leaves this flag set, so each round starts by resetting
        // it and the record of creations.
        mpGraphics->mRefuse = false;
        mpGraphics->mMade.clear();
        XAsset* pTexture = NewTexture(4, 4, TEXTUREFORMAT_ARGB8888);
        c.prepare(Data(pTexture), mpGraphics);
        DebugOutputCapture output;
        EXPECT_EQ(TextureGetTextureBuffer(pTexture), 0u);
        // Asking again gives 0 again without a second message, as a texture that is drawn in each
        // frame would otherwise fill the log.
        EXPECT_EQ(TextureGetTextureBuffer(pTexture), 0u) << "tried again";
        EXPECT_EQ(mpGraphics->mMade.size(), c.made);
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find(c.message), output.Text().rfind(c.message)) << "reported once";
    }
    XAsset* pEmpty = NewTexture(4, 4, TEXTUREFORMAT_ARGB8888);
    Texture* pDefEmpty = TextureGetDef(pEmpty);
    DefTextureImportData* pKept = pDefEmpty->pTextureImportData;
    pDefEmpty->pTextureImportData = nullptr;
    EXPECT_EQ(TextureGetTextureBuffer(pEmpty), 0u) << "no import data";
    // Put back so that the import data is owned by the definition again when the catalog is torn
    // down.
    pDefEmpty->pTextureImportData = pKept;
}

TEST_F(TextureTest, BuffersAreReleasedAndReloaded)
{
    XAsset* pTexture = NewTexture(4, 4, TEXTUREFORMAT_ARGB8888);
    XAsset* pOther = NewTexture(2, 2, TEXTUREFORMAT_ARGB8888);
    TextureReloadDynamicTexture(pTexture);
    ASSERT_TRUE(TextureHasTextureBuffer(pTexture)) << "a reload without a buffer makes it";
    // The second reload keeps the buffer and writes into it again: one creation, two loads.
    TextureReloadDynamicTexture(pTexture);
    EXPECT_EQ(mpGraphics->mMade.size(), 1u);
    EXPECT_EQ(mpGraphics->mLoads.size(), 2u) << "a reload loads every image again";
    TextureGetTextureBuffer(pOther);
    TextureReleaseAllTextureBuffers();
    // Two textures have a buffer at this point, and both handles reach the back end. Releasing
    // forgets the handles but keeps the textures, so the next use makes a new buffer.
    EXPECT_EQ(mpGraphics->mReleased.size(), 2u);
    EXPECT_FALSE(TextureHasTextureBuffer(pTexture));
    EXPECT_NE(TextureGetTextureBuffer(pTexture), 0u) << "made again on use";
}

// ---- Textures of an asset tree ----

class TextureAssetTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        gGraphicsInterface = &mGraphics;
        TextureInitForApp();
    }
    // The back end is a member and outlives this call. The pointer to it is cleared last, so
    // releases made by either shutdown step still find it.
    void TearDown() override
    {
        TextureDisposeForApp();
        AssetFixture::TearDown();
        gGraphicsInterface = nullptr;
    }

    TextureGraphics mGraphics;

    void WriteImage(const char* path, const Bytes& bytes) { TestWriteBytes(TreePath(path), bytes); }
};

TEST_F(TextureAssetTest, TheFailureTextureIsTheCheckerboard)
{
    StartSources();
    XAsset* pMissing = AssetPtrFromPath("res/missing.texture", ASSET_TYPE_TEXTURE);
    EXPECT_EQ(TextureGetSize(pMissing).x, 32.0f);
    EXPECT_EQ(TextureGetSize(pMissing).y, 32.0f);
    const uint32_t* pWords = TextureGetBitsRgbaI(pMissing);
    ASSERT_NE(pWords, nullptr);
    // The picture is 32 wide with cells of 4 pixels, so word y * 32 + x is pixel (x, y) in ARGB
    // order. Moving by 4 in one direction changes the colour, and moving by 4 in both brings it
    // back.
    EXPECT_EQ(pWords[0], 0xFFFF00FFu) << "(0, 0) magenta";
    EXPECT_EQ(pWords[4], 0xFF00FF00u) << "(4, 0) green";
    EXPECT_EQ(pWords[4 * 32 + 4], 0xFFFF00FFu) << "(4, 4) magenta";
    EXPECT_EQ(TextureGetBitsRgbaI(pMissing), pWords) << "made once";

    // Failure copies are freed without their detach: they share the failure asset's buffer and pixels.
    XAsset* pOther = AssetPtrFromPath("res/other.texture", ASSET_TYPE_TEXTURE);
    GraphicsHandle handle = TextureGetTextureBuffer(pMissing);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(TextureGetTextureBuffer(pOther), handle);
    EXPECT_EQ(TextureGetBitsRgbaI(pOther), pWords);
    EXPECT_EQ(mGraphics.mMade.size(), 1u);
    // Purging one missing texture must not release the buffer, because the other one still draws
    // with it.
    AssetCatalogPurgeAsset(pMissing);
    EXPECT_TRUE(mGraphics.mReleased.empty());
}

// The compiled file's bytes and time.
struct CompiledFile
{
    std::string bytes;
    std::filesystem::file_time_type time;

    // The time is compared as well, since writing the same bytes again would otherwise go
    // unnoticed.
    bool operator==(const CompiledFile& other) const { return bytes == other.bytes && time == other.time; }
};

CompiledFile ReadCompiledFile(const XAsset* pAsset)
{
    std::string path = DefLoadXbinPathFromAssetPath(pAsset->assetPath).CStr();
    std::ifstream file(path, std::ios::binary);
    return CompiledFile{std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()),
                        std::filesystem::last_write_time(path)};
}

// Its images gone, as the atlas maker leaves a font's layer texture whose glyphs moved onto a page.
void DropImages(XAsset* pTexture)
{
    DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    // The field is looked up by its offset, which lets the definition code free the images
    // according to the field's own description.
    const DefField* pField =
        DefFindField(gpDefTextureImportDataDefMap, (int32_t)offsetof(DefTextureImportData, pImages));
    DefinitionDeleteField(pData, pField, nullptr);
    // The pointer and the count are cleared together: a pointer left behind would be freed a
    // second time with the texture, and a count without images would make the data damaged.
    pData->pImages = nullptr;
    pData->imageCount = 0;
}

// A compiled file whose atlas link no longer holds: a font's layer texture released onto a page
// (key 1, no page, no pixels of its own) drawn by itself, as a font that lost its place draws from
// it, or a texture whose page was made again without it. Its first draw compiles it afresh from its
// source, into memory: it draws its own picture, and the compiled file stays as the atlas maker
// wrote it, so the pages stay up to date.
TEST_F(TextureAssetTest, AStaleAtlasLinkIsMendedFromTheSourceLeavingTheCompiledFile)
{
    WriteImage("res/glyphs.png", TestPngFile(TEST_PNG_RGB, 4, 4).bytes);
    WriteImage("res/page.png", TestPngFile(TEST_PNG_RGB, 8, 8).bytes);
    StartSources();
    XAsset* pPage = AssetPtrFromPath("res/page.texture", ASSET_TYPE_TEXTURE);
    struct Case
    {
        const char* label;
        XAsset* page;
        int32_t key;
        const char* message;
    };
    // In the first case there is no page and the key is 1. In the second the page exists, but its
    // key is not 5, so it no longer holds this texture.
    const Case cases[] = {
        {"a font's layer texture released onto a page", nullptr, 1,
         "reimporting atlased font texture res/glyphs.texture"},
        {"a texture its page no longer holds", pPage, 5,
         "didn't find asset in atlas forcing a reimport res/glyphs.texture"},
    };
    XAsset* pTexture = AssetPtrFromPath("res/glyphs.texture", ASSET_TYPE_TEXTURE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The loaded definition has to be made writable before it is edited and written out as the
        // compiled file.
        ASSERT_TRUE(AssetCatalogReloadAsWritable(pTexture));
        DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
        pData->atlasTexture = c.page;
        pData->atlasKey = c.key;
        DropImages(pTexture);
        ASSERT_TRUE(DefLoadWriteCompiledFile(pTexture));
        // Taken before the first draw, so that the comparison at the end of the round covers what
        // the mending does.
        const CompiledFile written = ReadCompiledFile(pTexture);
        AssetCatalogPurgeAsset(pTexture);
        // Makes sure that the purge really led back to the compiled file with its stale link. If
        // the source had been loaded here, the rest would pass without testing anything.
        ASSERT_EQ(TextureGetDef(pTexture)->pTextureImportData->imageCount, 0) << "loaded as compiled";
        DebugOutputCapture output;
        const Vec2 in[1] = {{0.5f, 0.5f}};
        Vec2 out[1];
        for (int quad = 0; quad < 3; quad++)
            EXPECT_FALSE(TextureAtlasRemapUVs(pTexture, in, out, 1));
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find(c.message), output.Text().rfind(c.message)) << "one reload";
        // The definition is fetched again because the reload replaced it, and pointers taken
        // earlier are no longer valid. The asset pointer itself stays the same.
        const DefTextureImportData* pMended = TextureGetDef(pTexture)->pTextureImportData;
        EXPECT_EQ(pMended->atlasTexture, nullptr);
        EXPECT_EQ(pMended->atlasKey, 0);
        ImageSpec image = {};
        ASSERT_TRUE(TextureGetImageData(pTexture, &image)) << output.Text();
        // The width of 4 is that of glyphs.png; the page's image is 8 wide.
        EXPECT_EQ(image.width, 4);
        TextureFreeImageData(&image.pImage);
        EXPECT_NE(TextureGetTextureBuffer(pTexture), 0u);
        EXPECT_TRUE(ReadCompiledFile(pTexture) == written) << "the compiled file was written";
    }
}

// Where nothing is compiled (pack mode) a stale link is loaded again from where it lies, once per
// load, then drawn with its own UVs; a locked texture is never purged.
TEST_F(TextureAssetTest, AStaleAtlasLinkIsReloadedOncePerLoad)
{
    WriteImage("res/glyphs.png", TestPngFile(TEST_PNG_RGB, 4, 4).bytes);
    StartSources();
    XAsset* pTexture = AssetPtrFromPath("res/glyphs.texture", ASSET_TYPE_TEXTURE);
    TextureGetDef(pTexture)->pTextureImportData->atlasKey = 1;
    // The key goes into the compiled file itself, so a later load from that file brings the stale
    // link back.
    ASSERT_TRUE(DefLoadWriteCompiledFile(pTexture));
    AssetCatalogPurgeAsset(pTexture);
    // This is a global that other tests depend on and that is set back at the end. The checks up
    // to there are EXPECTs, as a failing ASSERT would leave the test early with the mode still
    // off.
    gCompilingMode = false;
    const Vec2 in[1] = {{0.5f, 0.5f}};
    Vec2 out[1];
    const std::string message = "reimporting atlased font texture res/glyphs.texture";
    {
        DebugOutputCapture output;
        for (int quad = 0; quad < 4; quad++)
            EXPECT_FALSE(TextureAtlasRemapUVs(pTexture, in, out, 1));
        EXPECT_NE(output.Text().find(message), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find(message), output.Text().rfind(message)) << "one reload";
        // The reload reads the same stale key again. Without a limit of one reload per load, each
        // quad would purge and load the texture anew.
        EXPECT_EQ(TextureGetDef(pTexture)->pTextureImportData->atlasKey, 1) << "loaded from the compiled file";
    }
    {
        // The purge also ends the memory of the earlier attempt, so one more reload is allowed and
        // reported. The new capture starts empty, which keeps the first block's message out of the
        // count.
        AssetCatalogPurgeAsset(pTexture);    // another load starts afresh
        DebugOutputCapture output;
        TextureAtlasRemapUVs(pTexture, in, out, 1);
        TextureAtlasRemapUVs(pTexture, in, out, 1);
        EXPECT_EQ(output.Text().find(message), output.Text().rfind(message));
        EXPECT_NE(output.Text().find(message), std::string::npos);
    }
    {
        AssetCatalogPurgeAsset(pTexture);
        AssetCatalogLockAsset(pTexture);
        // Remembered to show that the definition in memory is the same one after drawing: a purge
        // would have replaced or cleared the pointer, and code that holds the lock may still be
        // using it.
        DefHeader* pLoaded = pTexture->pAssetData;
        DebugOutputCapture output;
        EXPECT_FALSE(TextureAtlasRemapUVs(pTexture, in, out, 1));
        EXPECT_FALSE(TextureAtlasRemapUVs(pTexture, in, out, 1));
        EXPECT_EQ(pTexture->pAssetData, pLoaded) << "a locked texture is not purged";
        EXPECT_NE(output.Text().find("but it cannot be reloaded now"), std::string::npos);
        // The lock is given back before the fixture shuts the catalog down.
        AssetCatalogUnlockAsset(pTexture);
    }
    gCompilingMode = true;
}

} // namespace
