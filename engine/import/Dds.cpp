/*
 * Describes a DDS file held in memory and locates its images without copying pixels. DdsReadBits
 * checks the header and fills a DdsImage with format, shape and a pointer to the caller's bytes,
 * which must therefore outlive it. DdsGetLevel then computes where a face, slice and level start.
 * Both rely on the same size helpers, so the length check in DdsReadBits covers every offset that
 * DdsGetLevel can produce.
 */
#include "Dds.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "render/TextureFormat.h"

constexpr uint32_t DDS_MAGIC = 0x20534444;   // "DDS "
constexpr int DDS_HEADER_SIZE = 128;         // the magic and the 124-byte surface description
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
// Six bits, one for each face.
constexpr uint32_t DDSCAPS2_CUBEMAP_ALLFACES = 0xFC00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

// Puts the first character in the lowest byte, the order in which the file stores it: "DXT1" is
// 0x31545844. The casts through uint8_t keep a signed char from spreading its sign bit.
static constexpr uint32_t sFourCC(const char* text)
{
    return (uint32_t)(uint8_t)text[0] | (uint32_t)(uint8_t)text[1] << 8 | (uint32_t)(uint8_t)text[2] << 16 |
           (uint32_t)(uint8_t)text[3] << 24;
}

struct DdsFourCCRow
{
    uint32_t fourCC;
    int format;
};

static const DdsFourCCRow sDdsFourCCRows[] = {
    {sFourCC("DXT1"), TEXTUREFORMAT_DXT1}, {sFourCC("DXT2"), TEXTUREFORMAT_DXT2},
    {sFourCC("DXT3"), TEXTUREFORMAT_DXT3}, {sFourCC("DXT4"), TEXTUREFORMAT_DXT4},
    {sFourCC("DXT5"), TEXTUREFORMAT_DXT5},
};

// Uncompressed layouts by bit count and channel masks (alpha only when the file says it has one).
struct DdsMaskRow
{
    uint32_t bitCount;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
    int format;
};

// A row must match in full. The first two differ only in alpha, which decides between ARGB8888 and
// ARGB0888.
static const DdsMaskRow sDdsMaskRows[] = {
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, TEXTUREFORMAT_ARGB8888},
    {32, 0xFF0000, 0xFF00, 0xFF, 0, TEXTUREFORMAT_ARGB0888},
    {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, TEXTUREFORMAT_ABGR8888},
    {24, 0xFF0000, 0xFF00, 0xFF, 0, TEXTUREFORMAT_RGB888},
    {16, 0xF800, 0x7E0, 0x1F, 0, TEXTUREFORMAT_RGB565},
    {16, 0x7C00, 0x3E0, 0x1F, 0x8000, TEXTUREFORMAT_ARGB1555},
    {16, 0x7C00, 0x3E0, 0x1F, 0, TEXTUREFORMAT_ARGB0555},
    {16, 0xF00, 0xF0, 0xF, 0xF000, TEXTUREFORMAT_ARGB4444},
    {8, 0xFF, 0, 0, 0, TEXTUREFORMAT_L8},
    {8, 0, 0, 0, 0xFF, TEXTUREFORMAT_A8},
};

// The pointer is to the pixel format block at byte 76 of the file: flags at 4, the code at 8, the
// bit count at 12 and the masks from 16 on. With the code flag set, the masks are not looked at.
static int sDdsFormat(const uint8_t* pPixelFormat)
{
    uint32_t flags = ImageBytesU32(pPixelFormat + 4);
    if (flags & DDPF_FOURCC)
    {
        for (const DdsFourCCRow& row : sDdsFourCCRows)
        {
            if (row.fourCC == ImageBytesU32(pPixelFormat + 8))
                return row.format;
        }
        return TEXTUREFORMAT_UNKNOWN;
    }
    // An alpha mask without an alpha flag counts as 0, so a 32-bit file with a leftover 0xFF000000
    // there still reads as ARGB0888.
    uint32_t alpha = flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA) ? ImageBytesU32(pPixelFormat + 28) : 0;
    for (const DdsMaskRow& row : sDdsMaskRows)
    {
        if (row.bitCount == ImageBytesU32(pPixelFormat + 12) && row.red == ImageBytesU32(pPixelFormat + 16) &&
            row.green == ImageBytesU32(pPixelFormat + 20) && row.blue == ImageBytesU32(pPixelFormat + 24) &&
            row.alpha == alpha)
            return row.format;
    }
    return TEXTUREFORMAT_UNKNOWN;
}

// Halves once per level but stays at 1: size 20 gives 2 at level 3 and 1 at level 5. The level
// must be below 32 for the shift, which sDdsReadShape ensures.
static int sDdsLevelSize(int size, int level)
{
    return size >> level > 1 ? size >> level : 1;
}

// Bytes of one level of one slice as the file stores it: whole blocks, tight rows.
static int64_t sDdsLevelBytes(const DdsImage* pImage, int level)
{
    int64_t width = sDdsLevelSize(pImage->width, level);
    int64_t height = sDdsLevelSize(pImage->height, level);
    // Partial blocks count as whole: 10 by 6 pixels take 3 * 2 = 6 blocks, and a 1 by 1 level
    // still takes one.
    if (TextureFormatIsCompressed(pImage->format))
        return (width + 3) / 4 * ((height + 3) / 4) * TextureFormatCompressedBlockSize(pImage->format);
    return width * height * TextureFormatBytesPerPixel(pImage->format);
}

static int sDdsSlices(const DdsImage* pImage, int level)
{
    return sDdsLevelSize(pImage->depth, level);
}

// The full mip chain of one face, all slices included; in a cube file it is the distance from one
// face to the next.
static int64_t sDdsFaceBytes(const DdsImage* pImage)
{
    int64_t bytes = 0;
    for (int level = 0; level < pImage->mipLevelCount; level++)
        bytes += sDdsLevelBytes(pImage, level) * sDdsSlices(pImage, level);
    return bytes;
}

static bool sDdsFail(const char* what, const char* name)
{
    XDebugPrintf("%s: %s", what, name);
    return false;
}

// The stored sizes of compressed levels follow the texture format's rules (whole blocks, rounded
// down), so every level kept must be whole blocks or smaller than one.
static bool sDdsLevelsAreWholeBlocks(const DdsImage* pImage)
{
    // The format test in the loop condition lets uncompressed images through at once. A compressed
    // width of 20 passes at level 0 but fails if level 1 is kept, since 10 is above 4 and not a
    // multiple of it.
    for (int level = 0; TextureFormatIsCompressed(pImage->format) && level < pImage->mipLevelCount; level++)
    {
        int width = sDdsLevelSize(pImage->width, level);
        int height = sDdsLevelSize(pImage->height, level);
        if ((width > 4 && width % 4 != 0) || (height > 4 && height % 4 != 0))
            return false;
    }
    return true;
}

static bool sDdsReadShape(const uint8_t* pBytes, const char* name, DdsImage* pImage)
{
    uint32_t caps2 = ImageBytesU32(pBytes + 112);
    pImage->volume = (caps2 & DDSCAPS2_VOLUME) != 0;
    // The depth field counts only under the volume flag; otherwise the image has one slice
    // whatever the field holds.
    pImage->depth = pImage->volume ? (int)ImageBytesU32(pBytes + 24) : 1;
    bool cube = (caps2 & DDSCAPS2_CUBEMAP) != 0;
    if (cube && (caps2 & DDSCAPS2_CUBEMAP_ALLFACES) != DDSCAPS2_CUBEMAP_ALLFACES)
        return sDdsFail("DDS cubes need all six faces", name);
    pImage->faceCount = cube ? 6 : 1;
    uint32_t mipCount = ImageBytesU32(pBytes + 28);
    // Without the flag, or with a count of 0, the file has just its top level.
    pImage->mipLevelCount = ImageBytesU32(pBytes + 8) & DDSD_MIPMAPCOUNT && mipCount > 0 ? (int)mipCount : 1;
    int largest = pImage->width > pImage->height ? pImage->width : pImage->height;
    // The chain may not go on past size 1: 256 allows 9 levels, as 256 >> 8 is 1 and 256 >> 9 is
    // 0. The limits on the count come first because a shift by 32 or more is undefined. A count
    // too large for an int has turned negative and fails the first of them.
    if (pImage->depth < 1 || pImage->mipLevelCount < 1 || pImage->mipLevelCount > 32 ||
        largest >> (pImage->mipLevelCount - 1) == 0 || (cube && pImage->volume))
        return sDdsFail("DDS file has an impossible shape", name);
    if (pImage->volume && pImage->depth > 1 && pImage->mipLevelCount > 1)
        return sDdsFail("DDS volumes with mip levels are not supported", name);
    return true;
}

bool DdsReadBits(const uint8_t* pBytes, int byteCount, const char* name, DdsImage* pImage)
{
    *pImage = DdsImage{};
    // The length test guards every header read that follows.
    if (byteCount < DDS_HEADER_SIZE || ImageBytesU32(pBytes) != DDS_MAGIC || ImageBytesU32(pBytes + 4) != 124)
        return sDdsFail("not a DDS file", name);
    pImage->pBytes = pBytes;
    pImage->height = (int)ImageBytesU32(pBytes + 12);
    pImage->width = (int)ImageBytesU32(pBytes + 16);
    pImage->format = sDdsFormat(pBytes + 76);
    if (pImage->format == TEXTUREFORMAT_UNKNOWN)
        return sDdsFail("Unsupported DDS pixel format", name);
    // The size is checked before the shape, which derives the longest possible mip chain from it;
    // the block check below in turn needs the level count set there.
    if (!ImageSizeIsAcceptable(pImage->width, pImage->height, pImage->format, name) ||
        !sDdsReadShape(pBytes, name, pImage))
        return false;
    if (!sDdsLevelsAreWholeBlocks(pImage))
        return sDdsFail("DDS compressed levels must be whole blocks", name);
    // A 256 by 256 DXT1 image with one level ends at 128 + 64 * 64 * 8 = 32896. Bytes after the
    // end are accepted.
    int64_t end = DDS_HEADER_SIZE + sDdsFaceBytes(pImage) * pImage->faceCount;
    if (end > byteCount)
    {
        ImageReportCut(name, pImage->mipLevelCount > 1 ? "mip chain" : "pixel data", end, byteCount);
        return sDdsFail("DDS file is shorter than its levels", name);
    }
    return true;
}

ImageSpec DdsGetLevel(const DdsImage* pImage, int face, int slice, int level)
{
    XASSERT(face >= 0 && face < pImage->faceCount && level >= 0 && level < pImage->mipLevelCount);
    XASSERT(slice >= 0 && slice < sDdsSlices(pImage, level));
    // Faces are outermost, then levels, then slices. In an 8 by 8 ARGB8888 cube with 2 levels a
    // face takes 256 + 64 = 320 bytes, so face 2, level 1 starts at 128 + 640 + 256 = 1024.
    int64_t offset = DDS_HEADER_SIZE + face * sDdsFaceBytes(pImage);
    for (int i = 0; i < level; i++)
        offset += sDdsLevelBytes(pImage, i) * sDdsSlices(pImage, i);
    offset += slice * sDdsLevelBytes(pImage, level);
    int width = sDdsLevelSize(pImage->width, level);
    int height = sDdsLevelSize(pImage->height, level);
    int pitch = TextureFormatIsCompressed(pImage->format) ? TextureFormatPitch(width, pImage->format)
                                                          : width * TextureFormatBytesPerPixel(pImage->format);
    // The result points into the file's bytes and owns nothing; the cast only fits ImageSpec's
    // pointer type, so writing through it would alter the caller's data.
    return ImageSpec{(uint8_t*)pImage->pBytes + offset, width, height, pitch, pImage->format};
}
