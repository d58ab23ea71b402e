/*
 * Turns a texture's alpha into a PNG of signed distances to its half-alpha outline. SdfCreate
 * decodes the source and checks the output's size before it purges or writes anything.
 * SdfCreateFromImage then collects outline segments from the source's cells and searches that list
 * for each output pixel; segments and pixels share the output's coordinates, so the border is
 * applied only when sampling. The checking helpers return their reason as text, empty meaning
 * success, and SdfCreate logs it and returns null.
 */
#include "SdfMaker.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "core/XTime.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/Png.h"
#include "import/TextureImport.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

#include "WinSignal.h"

#include <algorithm>
#include <climits>
#include <cmath>

constexpr float SDF_ALPHA_SCALE = 0.003921569f;   // 1 / 255 as the sampler has always used it
// A squared length, so segments shorter than about 0.003 pixels count as points.
constexpr float SDF_DEGENERATE_SQR_LENGTH = 0.00001f;

// Returns the whole ARGB word, and callers shift out the alpha. Rows are found by width alone, so
// the image must have no padding. Zero outside the source makes the border fully transparent.
uint32_t SdfSampleAlphaPixel(int x, int y, const ImageSpec* pSource, int border)
{
    int column = x - border;
    int row = y - border;
    if (column < 0 || column >= pSource->width || row < 0 || row >= pSource->height)
        return 0;
    return ((const uint32_t*)pSource->pImage)[(size_t)row * pSource->width + column];
}

float SdfSampleAlpha(int x, int y, const ImageSpec* pSource, int border)
{
    return (float)(SdfSampleAlphaPixel(x, y, pSource, border) >> 24) * SDF_ALPHA_SCALE;
}

// Finds where alpha reaches SDF_LEVEL between two corners. With values 0 and 0.8 the point lies
// 0.5 / 0.8 = 0.625 of the way from a to b. The values must differ, or the division has no result;
// a crossed edge guarantees it, with one end above the level and the other not.
static Vec2 sSdfEdgeInterpolate(Vec2 a, Vec2 b, float valueA, float valueB)
{
    XASSERTMSG(valueA != valueB, "aValue1 != aValue2");
    return a + (b - a) * ((SDF_LEVEL - valueA) / (valueB - valueA));
}

// The two edges crossed by each case, -1 for none; edges run P3-P0, P0-P1, P2-P1, P3-P2.
static const int8_t kSdfCaseEdges[16][2] = {
    {-1, -1}, {0, 1}, {1, 2}, {0, 2}, {2, 3}, {-1, -1}, {1, 3}, {0, 3},
    {0, 3},   {1, 3}, {-1, -1}, {2, 3}, {0, 2}, {1, 2}, {0, 1}, {-1, -1},
};
// The two corners of each edge, in the order the case table numbers the edges.
static const int8_t kSdfEdgeCorners[4][2] = {{3, 0}, {0, 1}, {2, 1}, {3, 2}};

// Corners run P0 (x, y + 1), P1 (x + 1, y + 1), P2 (x + 1, y), P3 (x, y), and corner i sets bit i
// of the case when it is inside. With P0 alone inside the case is 1, whose edges 0 and 1 are the
// two that meet at P0. The bit order, both tables and this corner order depend on each other and
// must change together.
void SdfFindMarchingCubeLines(const ImageSpec* pSource, int x, int y, std::vector<SdfLineSeg>* pSegments, int border)
{
    int X = x + border;
    int Y = y + border;
    const Vec2I cornerPixels[4] = {{X, Y + 1}, {X + 1, Y + 1}, {X + 1, Y}, {X, Y}};
    Vec2 corners[4];
    float values[4];
    int caseIndex = 0;
    for (int i = 0; i < 4; i++)
    {
        corners[i] = Vec2FromVec2I(cornerPixels[i]);
        values[i] = SdfSampleAlpha(cornerPixels[i].x, cornerPixels[i].y, pSource, border);
        caseIndex |= (values[i] > SDF_LEVEL ? 1 : 0) << i;
    }
    // Covers cells wholly inside or outside (15 and 0) and those with only diagonal corners alike
    // (5 and 10): none of them adds a segment.
    if (kSdfCaseEdges[caseIndex][0] < 0)
        return;
    Vec2 points[2];
    for (int i = 0; i < 2; i++)
    {
        const int8_t* pEdge = kSdfEdgeCorners[kSdfCaseEdges[caseIndex][i]];
        points[i] = sSdfEdgeInterpolate(corners[pEdge[0]], corners[pEdge[1]], values[pEdge[0]], values[pEdge[1]]);
    }
    pSegments->push_back(SdfLineSeg{points[0], points[1]});
}

// Projects p on the segment's line and clamps to its ends. For p (3, 4) and a segment from (0, 0)
// to (2, 0), t is 6 / 4, clamped to 1, so the nearest point is (2, 0) and the result 1 + 16 = 17.
// Staying squared spares the search a square root per segment.
float SdfSqrDistToSegment(Vec2 p, const SdfLineSeg& segment)
{
    Vec2 d = segment.p1 - segment.p0;
    float lengthSqr = SqrLen(d);
    // Keeps the division below away from a zero length, which arises when both crossings fall on
    // the same point.
    if (lengthSqr < SDF_DEGENERATE_SQR_LENGTH)
        return SqrLen(p - segment.p0);
    float t = std::clamp(Dot(p - segment.p0, d) / lengthSqr, 0.0f, 1.0f);
    return SqrLen(p - (segment.p0 + d * t));
}

// Flooring keeps the fraction from 0 up to 1 for negative distances too: -1.25 splits into -2 and
// 0.75, giving green 125 and red 191. Whole parts outside -127 to 128 clamp to green 0 or 255.
uint32_t SdfEncodeDistance(float distance)
{
    float whole = floorf(distance);
    long red = std::clamp(lroundf(255.0f * (distance - whole)), 0L, 255L);
    long green = std::clamp(lroundf(whole + (float)SDF_ZERO_GREEN), 0L, 255L);
    return 0xFF000000u | ((uint32_t)red << 16) | ((uint32_t)green << 8);
}

bool SdfCreateFromImage(const ImageSpec* pSource, ImageSpec* pOutput, int border)
{
    // The reserve multiplies sizes less one as unsigned numbers, so neither side of the source may
    // be 0; SdfCreate lets through nothing below 2 x 2.
    std::vector<SdfLineSeg> segments;
    // Each cell adds at most one segment.
    segments.reserve((size_t)(pSource->width - 1) * (size_t)(pSource->height - 1));
    for (int y = 0; y < pSource->height - 1; y++)
    {
        for (int x = 0; x < pSource->width - 1; x++)
            SdfFindMarchingCubeLines(pSource, x, y, &segments, border);
    }
    uint32_t* pWords = (uint32_t*)pOutput->pImage;
    for (int y = 0; y < pOutput->height; y++)
    {
        // Asked once per row, as each pixel walks the whole segment list. On a stop the output is
        // left partly filled and the caller still has to free it.
        if (PlatformStopSignal() != 0)
            return false;
        for (int x = 0; x < pOutput->width; x++)
        {
            Vec2 p = {(float)x, (float)y};
            // With no segments at all this start value stays, and every pixel encodes as a
            // distance of 1000, which clamps green to its limit.
            float best = SDF_FAR_SQR_DISTANCE;
            for (const SdfLineSeg& segment : segments)
            {
                // Both sides are squared distances. The test costs less than the projection and
                // passes over segments starting well beyond the best found so far.
                if (SqrLen(p - segment.p0) > best + SDF_REJECT_MARGIN)
                    continue;
                best = std::min(best, SdfSqrDistToSegment(p, segment));
            }
            float distance = sqrtf(best);
            // Alpha 128 scales to just over 0.5 and 127 to just under, so this byte test splits
            // pixels exactly as the corner test against SDF_LEVEL does.
            if ((int)(SdfSampleAlphaPixel(x, y, pSource, border) >> 24) > SDF_INSIDE_ALPHA)
                distance = -distance;
            pWords[(size_t)y * pOutput->width + x] = SdfEncodeDistance(distance);
        }
    }
    return true;
}

// Why the texture's data is no one decodable image the SDF maker can take, or empty.
static XString sSdfSourceProblem(XAsset* pTexture)
{
    bool fromSource = pTexture->pAssetData != nullptr && pTexture->assetLocation == ASSET_LOCATION_SOURCE;
    // Data not loaded from source has to be reloaded below, which is refused while someone holds a
    // lock on the texture.
    if (!fromSource && pTexture->lockCount > 0)
        return "it is in use";
    if (!fromSource)
    {
        // Read from its sources into memory: its compiled file keeps what the atlas maker wrote.
        AssetCompileInMemory inMemory;
        if (!AssetCatalogReloadAsWritable(pTexture))
            return "it does not read";
    }
    const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    if (pTexture->assetLocation == ASSET_LOCATION_FAILURE || pData == nullptr ||
        DefHeaderGetHwBuffers(pTexture->pAssetData) != DEF_HW_BUFFERS_IN_MEMORY)
        return "it does not read";
    // The loader decodes only the first stored image, so a texture with several is turned down
    // here.
    if (pData->imageCount != 1)
        return XStringFormat("it holds %d images, not one", pData->imageCount);
    // A cell needs two pixels each way; a smaller source has no outline to find.
    if (pData->width < 2 || pData->height < 2)
        return XStringFormat("it is %d x %d pixels, and an outline needs at least 2 x 2", pData->width,
                             pData->height);
    if (pData->textureStorageEncoding != TEXTURE_TYPE_PNG && pData->textureStorageEncoding != TEXTURE_TYPE_JPG)
        return "it is stored as raw pixels, not as the PNG or JPEG the SDF maker decodes";
    return XString();
}

// The texture's one stored image, decoded to ARGB8888; why not, or empty.
static XString sSdfLoadTextureImage(XAsset* pTexture, ImageSpec* pImage)
{
    XString problem = sSdfSourceProblem(pTexture);
    if (!problem.IsEmpty())
        return problem;
    const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    if (!ImageSpecAllocate(pImage, pData->width, pData->height, TEXTUREFORMAT_ARGB8888, pTexture->assetPath))
        return "it is too large to decode";
    const DefTextureImage& stored = pData->pImages[0];
    if (TextureLoadImage(pData->textureStorageEncoding, pImage, stored.pImage, stored.imageSize, pTexture->assetPath))
        return XString();
    // Freed here so that a returned reason means the caller owns nothing; only on success must it
    // free the image.
    ImageSpecFree(pImage);
    return "its stored image does not decode";
}

// Why the SDF of the source, larger by the border each way, could not be made and stored as its
// texture, or empty.
static XString sSdfOutputProblem(const ImageSpec& source, int border)
{
    if (border < 0)
        return XStringFormat("a border of %d is below 0", border);
    // Computed in 64 bits, since a large border would overflow an int; the narrowing casts below
    // are reached only once both sizes fit.
    int64_t width = (int64_t)source.width + 2 * (int64_t)border;
    int64_t height = (int64_t)source.height + 2 * (int64_t)border;
    XString problem = width > INT32_MAX || height > INT32_MAX
                          ? XString("that is more than an image holds")
                          : TextureStoredProblem(TEXTURE_TYPE_PNG, (int)width, (int)height, TEXTUREFORMAT_ARGB8888);
    if (problem.IsEmpty())
        return problem;
    return XStringFormat("with a border of %d it would be %lld x %lld pixels: %s", border, (long long)width,
                         (long long)height, problem.CStr());
}

// Logs the line and returns null, so a caller can report and leave in one statement.
static XAsset* sSdfFail(const char* step, const char* path, const char* why = nullptr)
{
    if (why != nullptr)
        XDebugPrintf("SdfCreate: failed to %s %s: %s", step, path, why);
    else
        XDebugPrintf("SdfCreate: failed to %s %s", step, path);
    return nullptr;
}

XAsset* SdfCreate(XAsset* pTexture, int border)
{
    XASSERT(pTexture != nullptr && pTexture->assetType == ASSET_TYPE_TEXTURE);
    XString sdfName = AssetNameFromPath(pTexture->assetPath) + "_sdf";
    if (!AssetPathIsValid(sdfName + ".texture"))
        return sSdfFail("load", pTexture->assetPath, XStringFormat("%s_sdf.texture is no asset path", sdfName.CStr()));
    ImageSpec source = {};
    XString problem = sSdfLoadTextureImage(pTexture, &source);
    if (!problem.IsEmpty())
        return sSdfFail("load", pTexture->assetPath, problem);
    problem = sSdfOutputProblem(source, border);
    if (!problem.IsEmpty())
    {
        ImageSpecFree(&source);
        return sSdfFail("make the SDF of", pTexture->assetPath, problem);
    }
    XAsset* pSdf = AssetPtrFromPath(sdfName + ".texture", ASSET_TYPE_TEXTURE);
    // The old texture is dropped so that its next use compiles the new PNG. A locked one is in use
    // and is left alone.
    if (pSdf->lockCount == 0)
        AssetCatalogPurgeAsset(pSdf);
    ImageSpec output = {};
    bool allocated = ImageSpecAllocate(&output, source.width + 2 * border, source.height + 2 * border,
                                       TEXTUREFORMAT_ARGB8888, pTexture->assetPath);
    XASSERTMSG(allocated, "the output's size was checked as its texture's");
    uint64_t start = TimerGetTicks();
    bool made = SdfCreateFromImage(&source, &output, border);
    XDebugPrintf("sdf generation time %d ms", TimerGetElapsedMs(start));
    ImageSpecFree(&source);
    // A stop is not reported as a failure: the output is freed and nothing reaches the disk.
    if (!made)
    {
        ImageSpecFree(&output);
        return nullptr;
    }
    // Shares the texture's name stem, which ties the PNG to the handle returned below.
    XString fullPath = FullPathFromAssetPath(AssetPathNormalize(sdfName + ".png"));
    MakeDirectoriesInFullPath(fullPath);
    bool written = PngWriteImageSpecToFile(&output, fullPath);
    ImageSpecFree(&output);
    if (!written)
        return sSdfFail("write", fullPath);
    return pSdf;
}
