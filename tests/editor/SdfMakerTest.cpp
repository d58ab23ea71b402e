/*
 * Checks the signed distance field maker in two layers: its steps and whole fields on pixels in
 * memory, then SdfCreate, which reads a texture asset, writes a PNG beside it and returns the new
 * texture. Green rises from 0 far inside a shape, through 127 at the outline, to 255 far outside,
 * and red holds the fraction. A border adds that many pixels on each side of the output. When
 * SdfCreate refuses a source it returns null, and the reason is found in the captured debug
 * output.
 */
#include "Editor/SdfMaker.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/TextureImport.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Alpha bytes, row by row, as an ARGB8888 source.
struct AlphaImage
{
    // Owns the pixels; spec only points into them, so this vector must not be resized after the
    // constructor, and a copy of the struct would still refer to the first one's pixels.
    std::vector<uint32_t> words;
    ImageSpec spec;

    AlphaImage(int width, int height, const std::vector<uint8_t>& alpha) : words(alpha.size())
    {
        for (size_t i = 0; i < alpha.size(); i++)
            words[i] = ((uint32_t)alpha[i] << 24) | 0x00FFFFFFu;
        spec = ImageSpec{(uint8_t*)words.data(), width, height, width * 4, TEXTUREFORMAT_ARGB8888};
    }
};

uint8_t Green(uint32_t word)
{
    return (uint8_t)(word >> 8);
}

uint8_t Red(uint32_t word)
{
    return (uint8_t)(word >> 16);
}

std::vector<uint32_t> MakeField(const AlphaImage& source, int border)
{
    int width = source.spec.width + 2 * border;
    int height = source.spec.height + 2 * border;
    std::vector<uint32_t> out((size_t)width * height, 0);
    ImageSpec output = {(uint8_t*)out.data(), width, height, width * 4, TEXTUREFORMAT_ARGB8888};
    SdfCreateFromImage(&source.spec, &output, border);
    return out;
}

TEST(SdfMaker, DistancesAreEncodedAsWholePixelsInGreenAndTheFractionInRed)
{
    struct Case
    {
        float distance;
        int green, red;
    };
    // The distance plus 127 is split: green gets the whole part, red the fraction times 255,
    // rounded. For -0.25 that is 126.75, so 126 and 191.25, stored as 191; for 128.5 it is 255.5,
    // so 255 and 127.5, stored as 128. Values far past either end stop at 255 or 0 with red 0.
    const Case cases[] = {{0.0f, 127, 0},     {-0.25f, 126, 191}, {0.75f, 127, 191}, {-1.25f, 125, 191},
                          {1000.0f, 255, 0},  {-1000.0f, 0, 0},   {128.5f, 255, 128}, {-127.0f, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        uint32_t word = SdfEncodeDistance(c.distance);
        EXPECT_EQ(Green(word), c.green);
        EXPECT_EQ(Red(word), c.red);
        EXPECT_EQ(word >> 24, 255u);
        EXPECT_EQ(word & 0xFFu, 0u);
    }
}

TEST(SdfMaker, SamplesReadTheSourceShiftedByTheBorderAndZeroOutside)
{
    AlphaImage image(2, 2, {255, 0, 51, 102});
    struct Case
    {
        int x, y;
        float alpha;
    };
    // Coordinates are those of the output, so with a border of 1 the source's first pixel is read
    // at (1, 1). Alpha is scaled to 0..1: 51 / 255 = 0.2 and 102 / 255 = 0.4.
    const Case cases[] = {{1, 1, 1.0f}, {2, 1, 0.0f}, {1, 2, 0.2f}, {2, 2, 0.4f}, {0, 0, 0.0f}, {3, 1, 0.0f}, {1, 3, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_NEAR(SdfSampleAlpha(c.x, c.y, &image.spec, 1), c.alpha, 1e-6f);
    }
    EXPECT_EQ(SdfSampleAlphaPixel(1, 1, &image.spec, 1), 0xFFFFFFFFu);
    EXPECT_EQ(SdfSampleAlphaPixel(-5, 1, &image.spec, 1), 0u);
}

TEST(SdfMaker, SquaredDistancesClampToTheSegmentsEnds)
{
    SdfLineSeg segment = {{0.0f, 0.0f}, {4.0f, 0.0f}};
    SdfLineSeg point = {{1.0f, 1.0f}, {1.0f, 1.0f}};
    struct Case
    {
        const SdfLineSeg* segment;
        Vec2 p;
        float expected;
    };
    // Past an end the distance is taken to that end: (7, 4) lies 3 and 4 from (4, 0), so 9 + 16 =
    // 25. The last segment has zero length, which a plain projection would divide by; it must act
    // as a point.
    const Case cases[] = {{&segment, {2.0f, 3.0f}, 9.0f}, {&segment, {-3.0f, 4.0f}, 25.0f},
                          {&segment, {7.0f, 4.0f}, 25.0f}, {&point, {4.0f, 5.0f}, 25.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SdfSqrDistToSegment(c.p, *c.segment), c.expected);
}

TEST(SdfMaker, AnEdgeBetweenColumnsGivesEachPixelItsSignedDistance)
{
    // The outline crosses a third of the way from 170 to 0: at x = 1.25 in both rows.
    AlphaImage image(4, 2, {255, 170, 0, 0, 255, 170, 0, 0});
    std::vector<SdfLineSeg> segments;
    // Each call looks at the four pixels between two columns and two rows. Only columns 1 and 2
    // lie on different sides of the outline, hence one segment: alpha falls from 170 to half of
    // 255 after (170 - 127.5) / 170 = 0.25 of the way.
    for (int x = 0; x < 3; x++)
        SdfFindMarchingCubeLines(&image.spec, x, 0, &segments, 0);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NEAR(segments[0].p0.x, 1.25f, 1e-5f);
    EXPECT_NEAR(segments[0].p1.x, 1.25f, 1e-5f);

    std::vector<uint32_t> out = MakeField(image, 0);
    // The columns lie -1.25, -0.25, 0.75 and 1.75 from x = 1.25, negative inside. With 127 added
    // they run from 125.75 to 128.75, so the fraction is 0.75 throughout and red is 191 in each
    // pixel.
    const int expectedGreen[] = {125, 126, 127, 128};
    for (int y = 0; y < 2; y++)
    {
        for (int x = 0; x < 4; x++)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_EQ(Green(out[(size_t)y * 4 + x]), expectedGreen[x]);
            EXPECT_EQ(Red(out[(size_t)y * 4 + x]), 191);
        }
    }
}

TEST(SdfMaker, ShapesWithoutAnOutlineKeepTheFarDistance)
{
    struct Case
    {
        const char* label;
        int width, height;
        std::vector<uint8_t> alpha;
        int border;
    };
    // A cell with only two opposite corners inside yields no segment, so a checkerboard counts as
    // having no outline. The opaque picture has none either, because the step from its rim to the
    // border is not taken as an edge.
    const Case cases[] = {
        {"opaque 4 x 4, border 2", 4, 4, std::vector<uint8_t>(16, 255), 2},
        {"transparent", 3, 3, std::vector<uint8_t>(9, 0), 1},
        {"checkerboard", 2, 2, {255, 0, 0, 255}, 0},
        {"the other checkerboard", 2, 2, {0, 255, 255, 0}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        AlphaImage image(c.width, c.height, c.alpha);
        std::vector<SdfLineSeg> segments;
        for (int y = 0; y + 1 < c.height; y++)
        {
            for (int x = 0; x + 1 < c.width; x++)
                SdfFindMarchingCubeLines(&image.spec, x, y, &segments, c.border);
        }
        EXPECT_TRUE(segments.empty());
        std::vector<uint32_t> out = MakeField(image, c.border);
        int width = c.width + 2 * c.border;
        int inside = 0;
        for (size_t i = 0; i < out.size(); i++)
        {
            int x = (int)(i % width) - c.border;
            int y = (int)(i / width) - c.border;
            // Without a segment to measure to, only the side remains: alpha above 127 is inside
            // and gets 0, the rest and the border get 255.
            bool in = x >= 0 && y >= 0 && x < c.width && y < c.height && c.alpha[(size_t)y * c.width + x] > 127;
            inside += in ? 1 : 0;
            EXPECT_EQ(Green(out[i]), in ? 0 : 255) << i;
            EXPECT_EQ(Red(out[i]), 0) << i;
        }
        if (c.border == 2)
        {
            EXPECT_EQ(inside, 16) << "and 48 border pixels outside";
        }
    }
}

// SdfCreate over textures of a small asset tree, its output read back as a texture.
class SdfCreateTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        mCapture = std::make_unique<DebugOutputCapture>();
    }

    void TearDown() override
    {
        mCapture.reset();
        TextFixture::TearDown();
    }

    // Writes a PNG of one colour, with import settings beside it if sideCar is given, and returns
    // its texture asset. The sources start once, after the first picture is on disk; later calls
    // add files to the running tree.
    XAsset* Texture(const char* name, int width, int height, uint8_t alpha, const char* sideCar = nullptr)
    {
        std::vector<uint32_t> words((size_t)width * height, ((uint32_t)alpha << 24) | 0x00336699u);
        std::string png = std::string("res/") + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(TreePath(png)).parent_path());
        EXPECT_TRUE(TextureWritePngFile(TreePath(png).c_str(), TEXTUREFORMAT_ARGB8888, words.data(), width * 4, width,
                                        height));
        if (sideCar != nullptr)
            WriteFile(std::string("res/") + name + ".texture.xml", sideCar);
        if (!mStarted)
            StartSources();
        mStarted = true;
        return AssetPtrFromPath((std::string("res/") + name + ".texture").c_str(), ASSET_TYPE_TEXTURE);
    }

    std::unique_ptr<DebugOutputCapture> mCapture;
    bool mStarted = false;
};

TEST_F(SdfCreateTest, AnOpaqueSquareIsWrittenBesideItsSourceAndLoadsAsATexture)
{
    XAsset* pSource = Texture("ui/square", 4, 4, 255);
    XAsset* pSdf = SdfCreate(pSource, 2);
    ASSERT_NE(pSdf, nullptr) << mCapture->Text();
    EXPECT_STREQ(pSdf->assetPath.CStr(), "res/ui/square_sdf.texture");
    EXPECT_TRUE(std::filesystem::exists(TreePath("res/ui/square_sdf.png")));
    EXPECT_NE(mCapture->Text().find("sdf generation time"), std::string::npos);
    ImageSpec image = {};
    ASSERT_TRUE(TextureGetImageData(pSdf, &image));
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    for (int y = 0; y < 8; y++)
    {
        for (int x = 0; x < 8; x++)
        {
            uint32_t word = ((const uint32_t*)(image.pImage + (size_t)y * image.pitch))[x];
            // The 4 x 4 source sits in the middle of the 8 x 8 output, at 2 to 5 each way.
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(Green(word), inside ? 0 : 255) << x << ", " << y;
            EXPECT_EQ(Red(word), 0) << x << ", " << y;
            EXPECT_EQ(word >> 24, 255u);
        }
    }
    ImageSpecFree(&image);
}

TEST_F(SdfCreateTest, SourcesThatAreNotOneImageOfTwoByTwoAreRefused)
{
    struct Case
    {
        const char* name;
        int width, height;
        const char* sideCar;
        const char* why;
    };
    // An outline cell needs two pixels each way, so one side of 1 is enough to refuse. The raw
    // texture is 8 x 8, large enough, which leaves its storage as the reason.
    const Case cases[] = {
        {"dot", 1, 1, nullptr, "it is 1 x 1 pixels, and an outline needs at least 2 x 2"},
        {"narrow", 1, 4, nullptr, "it is 1 x 4 pixels, and an outline needs at least 2 x 2"},
        {"low", 4, 1, nullptr, "it is 4 x 1 pixels, and an outline needs at least 2 x 2"},
        {"raw", 8, 8,
         "<Texture><textureStorageEncoding>RawBits</textureStorageEncoding>"
         "<mipMapGeneration>No</mipMapGeneration></Texture>\n",
         "it is stored as raw pixels, not as the PNG or JPEG the SDF maker decodes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XAsset* pSource = Texture(c.name, c.width, c.height, 255, c.sideCar);
        mCapture->Clear();
        EXPECT_EQ(SdfCreate(pSource, 2), nullptr);
        EXPECT_NE(mCapture->Text().find(std::string("SdfCreate: failed to load res/") + c.name + ".texture: " + c.why),
                  std::string::npos)
            << mCapture->Text();
        EXPECT_FALSE(std::filesystem::exists(TreePath(std::string("res/") + c.name + "_sdf.png")));
    }
    // A texture of three mip levels, from a DDS file.
    TestDdsOptions dds;
    dds.mipLevels = 3;
    TestWriteBytes(TreePath("res/mipmapped.dds"), TestDdsFile(8, 8, dds).bytes);
    XAsset* pMipmapped = AssetPtrFromPath("res/mipmapped.texture", ASSET_TYPE_TEXTURE);
    // Makes sure the import kept all three levels, so the refusal below is about their number.
    ASSERT_EQ(TextureGetDef(pMipmapped)->pTextureImportData->imageCount, 3);
    EXPECT_EQ(SdfCreate(pMipmapped, 2), nullptr);
    EXPECT_NE(mCapture->Text().find("SdfCreate: failed to load res/mipmapped.texture: it holds 3 images, not one"),
              std::string::npos);
}

// The SDF is larger than its source by the border each way, and its picture is its texture's
// source: a border that makes more rows than a texture stored as PNG may have is refused before
// any work, as is one below 0.
TEST_F(SdfCreateTest, ABorderPastWhatItsTextureHoldsIsRefused)
{
    struct Case
    {
        int border;
        const char* why;                     // null: the SDF is made
    };
    // The 2 x 2 source gives 2 + 2 * border rows: 2046 for 1022, exactly the allowed 2048 for
    // 1023, and 2050 for 1024. The last two stand on either side of the limit.
    const Case cases[] = {
        {-1, "a border of -1 is below 0"},
        {0, nullptr},
        {1022, nullptr},
        {1023, nullptr},
        {1024, "with a border of 1024 it would be 2050 x 2050 pixels: 2050 rows are more than the 2048 a texture "
               "stored as PNG may have"},
    };
    XAsset* pSource = Texture("ui/pair", 2, 2, 255);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.border);
        // Takes away the picture of the case before, or its presence would hide whether this
        // border wrote one.
        std::filesystem::remove(TreePath("res/ui/pair_sdf.png"));
        mCapture->Clear();
        XAsset* pSdf = SdfCreate(pSource, c.border);
        EXPECT_EQ(pSdf != nullptr, c.why == nullptr) << mCapture->Text();
        EXPECT_EQ(std::filesystem::exists(TreePath("res/ui/pair_sdf.png")), c.why == nullptr);
        if (c.why != nullptr)
        {
            EXPECT_NE(mCapture->Text().find(std::string("SdfCreate: failed to make the SDF of res/ui/pair.texture: ") +
                                            c.why),
                      std::string::npos)
                << mCapture->Text();
        }
    }
}

TEST_F(SdfCreateTest, AnUnwritableOutputIsReported)
{
    XAsset* pSource = Texture("ui/blocked", 4, 4, 255);
    // A folder already has the output's name, so the PNG cannot be opened for writing.
    std::filesystem::create_directories(TreePath("res/ui/blocked_sdf.png"));
    EXPECT_EQ(SdfCreate(pSource, 1), nullptr);
    EXPECT_NE(mCapture->Text().find("SdfCreate: failed to write"), std::string::npos);
}

}  // namespace
