#include "SdfMaker.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "core/XTime.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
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
constexpr float SDF_DEGENERATE_SQR_LENGTH = 0.00001f;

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
static const int8_t kSdfEdgeCorners[4][2] = {{3, 0}, {0, 1}, {2, 1}, {3, 2}};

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

float SdfSqrDistToSegment(Vec2 p, const SdfLineSeg& segment)
{
    Vec2 d = segment.p1 - segment.p0;
    float lengthSqr = SqrLen(d);
    if (lengthSqr < SDF_DEGENERATE_SQR_LENGTH)
        return SqrLen(p - segment.p0);
    float t = std::clamp(Dot(p - segment.p0, d) / lengthSqr, 0.0f, 1.0f);
    return SqrLen(p - (segment.p0 + d * t));
}

uint32_t SdfEncodeDistance(float distance)
{
    float whole = floorf(distance);
    long red = std::clamp(lroundf(255.0f * (distance - whole)), 0L, 255L);
    long green = std::clamp(lroundf(whole + (float)SDF_ZERO_GREEN), 0L, 255L);
    return 0xFF000000u | ((uint32_t)red << 16) | ((uint32_t)green << 8);
}

bool SdfCreateFromImage(const ImageSpec* pSource, ImageSpec* pOutput, int border)
{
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
        if (PlatformStopSignal() != 0)
            return false;
        for (int x = 0; x < pOutput->width; x++)
        {
            Vec2 p = {(float)x, (float)y};
            float best = SDF_FAR_SQR_DISTANCE;
            for (const SdfLineSeg& segment : segments)
            {
                if (SqrLen(p - segment.p0) > best + SDF_REJECT_MARGIN)
                    continue;
                best = std::min(best, SdfSqrDistToSegment(p, segment));
            }
            float distance = sqrtf(best);
            if ((int)(SdfSampleAlphaPixel(x, y, pSource, border) >> 24) > SDF_INSIDE_ALPHA)
                distance = -distance;
            pWords[(size_t)y * pOutput->width + x] = SdfEncodeDistance(distance);
        }
    }
    return true;
}

// The texture's one stored image, decoded to ARGB8888; false when it is anything else.
static bool sSdfLoadTextureImage(XAsset* pTexture, ImageSpec* pImage)
{
    bool fromSource = pTexture->pAssetData != nullptr && pTexture->assetLocation == ASSET_LOCATION_SOURCE;
    if (!fromSource && (pTexture->lockCount > 0 || !AssetCatalogReloadAsWritable(pTexture)))
        return false;
    const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    // A cell needs two pixels each way; a smaller source has no outline to find.
    if (pTexture->assetLocation == ASSET_LOCATION_FAILURE || pData == nullptr || pData->imageCount != 1 ||
        pData->width < 2 || pData->height < 2 ||
        DefHeaderGetHwBuffers(pTexture->pAssetData) != DEF_HW_BUFFERS_IN_MEMORY)
        return false;
    if (!ImageSpecAllocate(pImage, pData->width, pData->height, TEXTUREFORMAT_ARGB8888, pTexture->assetPath))
        return false;
    const DefTextureImage& stored = pData->pImages[0];
    if (TextureLoadImage(pData->textureStorageEncoding, pImage, stored.pImage, stored.imageSize))
        return true;
    ImageSpecFree(pImage);
    return false;
}

static XAsset* sSdfFail(const char* step, const char* path)
{
    XDebugPrintf("SdfCreate: failed to %s %s", step, path);
    return nullptr;
}

XAsset* SdfCreate(XAsset* pTexture, int border)
{
    XASSERT(pTexture != nullptr && pTexture->assetType == ASSET_TYPE_TEXTURE);
    XString sdfName = AssetNameFromPath(pTexture->assetPath) + "_sdf";
    ImageSpec source = {};
    if (border < 0 || !AssetPathIsValid(sdfName + ".texture") || !sSdfLoadTextureImage(pTexture, &source))
        return sSdfFail("load", pTexture->assetPath);
    XAsset* pSdf = AssetPtrFromPath(sdfName + ".texture", ASSET_TYPE_TEXTURE);
    if (pSdf->lockCount == 0)
        AssetCatalogPurgeAsset(pSdf);
    ImageSpec output = {};
    int64_t width = (int64_t)source.width + 2 * (int64_t)border;
    int64_t height = (int64_t)source.height + 2 * (int64_t)border;
    bool allocated = width <= INT32_MAX && height <= INT32_MAX &&
                     ImageSpecAllocate(&output, source.width + 2 * border, source.height + 2 * border,
                                       TEXTUREFORMAT_ARGB8888, pTexture->assetPath);
    if (!allocated)
    {
        ImageSpecFree(&source);
        return sSdfFail("load", pTexture->assetPath);
    }
    uint64_t start = TimerGetTicks();
    bool made = SdfCreateFromImage(&source, &output, border);
    XDebugPrintf("sdf generation time %d ms", TimerGetElapsedMs(start));
    ImageSpecFree(&source);
    if (!made)
    {
        ImageSpecFree(&output);
        return nullptr;
    }
    XString fullPath = FullPathFromAssetPath(AssetPathNormalize(sdfName + ".png"));
    MakeDirectoriesInFullPath(fullPath);
    bool written = PngWriteImageSpecToFile(&output, fullPath);
    ImageSpecFree(&output);
    if (!written)
        return sSdfFail("write", fullPath);
    return pSdf;
}
