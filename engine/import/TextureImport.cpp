/*
 * Imports a source image file into a texture's DefTextureImportData, and holds some decoding and
 * writing helpers for other modules. TextureImportFromSource reads the settings, and
 * sTextureImportBySourceType picks a route from the path's extension and those settings: DDS
 * levels stored as raw bits, a JPEG file's bytes kept as they are, or pixels decoded and stored
 * again as PNG or raw bits. The last two routes ask sTextureStoredFits before they fill the data,
 * so that what they store can be read back. A route may fail with the data half filled;
 * TextureImportFromSource then deletes it, and hands it to the Texture only on success.
 */
#include "TextureImport.h"

#include "BMP.h"
#include "Dds.h"
#include "Image.h"
#include "Jpg.h"
#include "Png.h"
#include "TGA.h"
#include "TIFF.h"

#include "core/EnumTable.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XCrc.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XString.h"
#include "data/DefHeader.h"
#include "data/DefLoad.h"
#include "data/Definition.h"
#include "data/TextureSchema.h"
#include "math/Scalar.h"
#include "render/TextureFormat.h"

#include <stb_image.h>

#include <cstdint>
#include <cstring>

// Decides how many levels of a DDS file are asked for: NO takes one, the others take what the file
// has. No levels are generated here, so AUTO merely logs when some are absent.
enum TextureImportMip
{
    TEXTURE_MIP_AUTO = 0,
    TEXTURE_MIP_FROM_FILE = 1,
    TEXTURE_MIP_NO = 2,
};

// Decides how pImages is laid out. A cube from a DDS file has an image for each face and level,
// while a cube stored as PNG has its whole strip of faces in image 0.
enum TextureImportType
{
    TEXTURE_IMAGE = 0,
    TEXTURE_CUBE = 1,
    TEXTURE_VOLUME = 2,
};

struct TextureExtensionRow
{
    const char* extension;
    int encoding;
};

// Having a row here does not mean a file can be imported: gif and rawbits get an encoding but have
// no reader in sTextureFileReader, so sTextureImportFromFile refuses them.
static const TextureExtensionRow sTextureExtensionRows[] = {
    {"bmp", TEXTURE_TYPE_BMP}, {"tga", TEXTURE_TYPE_TGA}, {"tiff", TEXTURE_TYPE_TIFF}, {"tif", TEXTURE_TYPE_TIFF},
    {"dds", TEXTURE_TYPE_DDS}, {"jpg", TEXTURE_TYPE_JPG}, {"png", TEXTURE_TYPE_PNG},  {"gif", TEXTURE_TYPE_GIF},
    {"rawbits", TEXTURE_TYPE_RAW_BITS},
};

int TextureEncodingFromPath(const char* path)
{
    // The last dot counts and case is ignored, so "wall.old.TGA" is a TGA. In "a.b/wall" the text
    // after the dot is "b/wall", which matches no row.
    const char* dot = strrchr(path, '.');
    for (const TextureExtensionRow& row : sTextureExtensionRows)
    {
        if (dot != nullptr && XAsciiEqualNoCase(dot + 1, row.extension))
            return row.encoding;
    }
    return TEXTURE_TYPE_UNKNOWN;
}

// The file readers that decode a whole source image, by its encoding.
typedef bool (*TextureFileReader)(ImageSpec* pImage, const char* path);

// Null for an encoding without a whole-image reader. DDS is among those, as its levels are read by
// sTextureImportWithDirectX.
static TextureFileReader sTextureFileReader(int encoding)
{
    switch (encoding)
    {
    case TEXTURE_TYPE_BMP: return BMPImportFileToImageSpec;
    case TEXTURE_TYPE_TGA: return TGAImportFileToImageSpec;
    case TEXTURE_TYPE_TIFF: return TIFFImportFileToImageSpec;
    case TEXTURE_TYPE_JPG: return JpgImportFileToImageSpec;
    case TEXTURE_TYPE_PNG: return PngImportFileToImageSpec;
    default: return nullptr;
    }
}

// ---- Sanding ----

static bool sSandCounts(const uint8_t* pPixel)
{
    // Alpha 1 is the mark sSandPixel leaves on a pixel it has filled. Leaving such pixels out
    // keeps the colour from spreading further than one pixel, and makes the result independent of
    // the order in which pixels are visited, though the image is changed in place.
    return pPixel[3] > 1;
}

// The visible neighbours' average colour, written with alpha byte 1; nothing without any.
static void sSandPixel(ImageSpec* pImage, int x, int y)
{
    static const int sNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    for (const int* pOffset : sNeighbours)
    {
        int nx = x + pOffset[0];
        int ny = y + pOffset[1];
        // Neighbours beyond the border are left out rather than wrapped, so a corner pixel has
        // three at most.
        if (nx < 0 || ny < 0 || nx >= pImage->width || ny >= pImage->height)
            continue;
        const uint8_t* pNeighbour = pImage->pImage + (size_t)ny * pImage->pitch + nx * 4;
        if (!sSandCounts(pNeighbour))
            continue;
        for (int channel = 0; channel < 3; channel++)
            sum[channel] += pNeighbour[channel] / 255.0f;
        count++;
    }
    uint8_t* pPixel = pImage->pImage + (size_t)y * pImage->pitch + x * 4;
    // The test of count also guards the division. Two visible neighbours with red 200 and 100 give
    // red 150.
    for (int channel = 0; count > 0 && channel < 3; channel++)
        pPixel[channel] = (uint8_t)ClampInt(RoundToInt(sum[channel] / (float)count * 255.0f), 0, 255);
    // 1 instead of 0 records that the colour was filled in, and is still all but invisible.
    if (count > 0)
        pPixel[3] = 1;
}

// Works in place on 4-byte pixels, where byte 3 is alpha. Pixels with alpha 0 that touch a visible
// one take its colour; all others keep their bytes. Another format is logged and left as it is,
// which does not fail the import.
void SandImageBuffer(const DefTextureXMLImportSpec*, ImageSpec* pImage, const char* path)
{
    if (pImage->format != TEXTUREFORMAT_ARGB8888 && pImage->format != TEXTUREFORMAT_ARGB0888)
    {
        XDebugPrintf("unsupported format for sanding %s", path);
        return;
    }
    XASSERT_CHECK(pImage->pitch == TextureFormatPitch(pImage->width, pImage->format),
                  "sourceImage->pitch == TextureFormatPitch(sourceImage->width, sourceImage->format)", "");
    for (int y = 0; y < pImage->height; y++)
    {
        for (int x = 0; x < pImage->width; x++)
        {
            if (pImage->pImage[(size_t)y * pImage->pitch + x * 4 + 3] == 0)
                sSandPixel(pImage, x, y);
        }
    }
}

// ---- Filling the import data ----

static DefTextureImportData* sTextureImportDataNew()
{
    DefTextureImportData* pData = (DefTextureImportData*)XMallocZero((int)sizeof(DefTextureImportData));
    DefinitionFillBlockWithDefaults(pData, gpDefTextureImportDataDefMap);
    return pData;
}

// mipLevelCount and imageCount differ for cubes: 3 levels on 6 faces are 18 images. The image
// array starts zeroed, so entries a route has not reached yet have a null pointer and size 0 if
// the import fails midway.
static void sTextureFill(DefTextureImportData* pData, int width, int height, int mipLevelCount, int imageCount,
                         int encoding, int format, int textureType)
{
    pData->width = width;
    pData->height = height;
    pData->mipLevelCount = mipLevelCount;
    pData->imageCount = imageCount;
    pData->pImages = (DefTextureImage*)XMallocZero(imageCount * (int)sizeof(DefTextureImage));
    pData->textureStorageEncoding = encoding;
    pData->texFormat = format;
    pData->textureType = textureType;
}

// An image of the level's size in the format, tightly pitched, filled from the source and sanded.
static void sTextureStoreImage(DefTextureImage* pOut, const ImageSpec& source, int format,
                               const DefTextureXMLImportSpec* pSpec, const char* path)
{
    pOut->imageSize = TextureFormatImageSize(source.width, source.height, format);
    pOut->pImage = (uint8_t*)XMalloc(pOut->imageSize);
    // dest only borrows the block, which belongs to pOut; it must not be freed through dest.
    ImageSpec dest = {pOut->pImage, source.width, source.height, TextureFormatPitch(source.width, format), format};
    ImageBufferCopyToNewFormat(&source, &dest);
    // Sanding comes after the copy because it needs the 4-byte layout of the stored format, not
    // that of the source.
    SandImageBuffer(pSpec, &dest, path);
}

static bool sTextureCanConvert(int sourceFormat, int format, const char* path)
{
    // Equal formats pass even when ImageFormatHasPixels is false for them, since nothing has to be
    // converted then.
    if (sourceFormat == format || (ImageFormatHasPixels(sourceFormat) && ImageFormatHasPixels(format)))
        return true;
    XDebugPrintf("texture format %d can't be made from format %d: %s", format, sourceFormat, path);
    return false;
}

// ---- What a stored image can be read back from ----

// The readers of stored images by storage encoding: PNG and JPEG bytes are decoded (into ARGB8888
// or ARGB0888, within the decoders' bounds), raw pixels are copied as they lie.
struct TextureStoredForm
{
    int encoding;
    const char* name;
    int maxColumns;
    int maxRows;
    bool decoded;
};

// INT32_MAX stands for no limit of the form's own, as no int is greater; the limit on bytes in
// TextureStoredProblem still applies.
static const TextureStoredForm kTextureStoredForms[] = {
    {TEXTURE_TYPE_PNG, "PNG", PNG_MAX_SIDE, MAX_ROWS, true},
    {TEXTURE_TYPE_JPG, "JPEG", INT32_MAX, MAX_ROWS, true},   // its file reader holds libjpeg's width
    {TEXTURE_TYPE_RAW_BITS, "raw pixels", INT32_MAX, INT32_MAX, false},
};

// Null for an encoding that has no row, such as BMP or TGA: those are source formats, not ways to
// store an image.
static const TextureStoredForm* sTextureStoredForm(int encoding)
{
    for (const TextureStoredForm& form : kTextureStoredForms)
    {
        if (form.encoding == encoding)
            return &form;
    }
    return nullptr;
}

static XString sTextureFormatName(int format)
{
    const char* name = EnumTableGetName(gTextureFormatTable, format);
    // A format without a name in the table is shown by its number, so the message still identifies
    // it.
    return name[0] != 0 ? XString(name) : XStringFormat("%d", format);
}

// Returns an empty string when the image can be read back, else a reason worded to follow "is
// refused:". The width and height are known to be positive before the byte size is worked out from
// them.
XString TextureStoredProblem(int encoding, int width, int height, int format)
{
    const TextureStoredForm* pForm = sTextureStoredForm(encoding);
    if (pForm == nullptr)
        return XStringFormat("no reader takes back images stored with encoding %d", encoding);
    if (width < 1 || height < 1)
        return XStringFormat("%d x %d pixels are no picture", width, height);
    if (height > pForm->maxRows)
        return XStringFormat("%d rows are more than the %d a texture stored as %s may have", height, pForm->maxRows,
                             pForm->name);
    if (width > pForm->maxColumns)
        return XStringFormat("%d columns are more than the %d a texture stored as %s may have", width,
                             pForm->maxColumns, pForm->name);
    // The format is tested first so that the size is asked for valid formats only. The size is
    // 64-bit because 65536 x 65536 pixels of 4 bytes are 17179869184 bytes, which would come out
    // as 0 in 32 bits.
    if (!TextureFormatIsValid(format) || TextureFormatImageSize64(width, height, format) > IMAGE_MAX_BYTES)
        return XStringFormat("%d x %d pixels of %s are more than the %lld bytes a texture may hold", width, height,
                             sTextureFormatName(format).CStr(), (long long)IMAGE_MAX_BYTES);
    // The decoders yield these two formats only, so an image declared as another would not match
    // its decoded pixels.
    if (pForm->decoded && format != TEXTUREFORMAT_ARGB8888 && format != TEXTUREFORMAT_ARGB0888)
        return XStringFormat("a texture stored as %s holds ARGB8888 or ARGB0888 pixels, not %s", pForm->name,
                             sTextureFormatName(format).CStr());
    return XString();
}

// False, said naming the source, when the images would be stored in a form that does not read back.
static bool sTextureStoredFits(int encoding, int width, int height, int format, const char* path)
{
    XString problem = TextureStoredProblem(encoding, width, height, format);
    if (problem.IsEmpty())
        return true;
    XDebugLogPrintf("%s is refused: %s", path, problem.CStr());
    return false;
}

// ---- Keeping the file's bytes ----

static bool sTextureReadWholeFile(const char* path, DefTextureImage* pImage)
{
    ImageFileResult result = ImageFileRead(path, &pImage->pImage, &pImage->imageSize);
    if (result == IMAGE_FILE_CANT_OPEN)
        XDebugPrintf("failed to open file: %s", path);
    else if (result == IMAGE_FILE_CANT_READ)
        XDebugPrintf("failed to read: %s", path);
    else if (pImage->imageSize == 0)
        XDebugPrintf("file too small: %s", path);
    // An empty file counts as a failure although reading it succeeded, since there is no image to
    // keep.
    return result == IMAGE_FILE_READ && pImage->imageSize > 0;
}

// Keeps the source file's own bytes as the stored image, which avoids a second lossy compression.
// The encoding must have a reader, as the pointer is called without a test; the one caller passes
// JPEG.
static bool sTextureImportJustCopy(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec,
                                   const char* path, int encoding)
{
    ImageSpec decoded = {};
    // The full decode proves that the file is readable and supplies its size and format; the
    // pixels themselves are thrown away.
    if (!sTextureFileReader(encoding)(&decoded, path))
        return false;
    ImageSpecFree(&decoded);
    int format = pSpec->textureFormat != 0 ? pSpec->textureFormat : decoded.format;
    // 24-bit RGB is declared as ARGB0888, because the stored form's check accepts only the two
    // 4-byte formats.
    format = format == TEXTUREFORMAT_RGB888 ? TEXTUREFORMAT_ARGB0888 : format;
    if (!sTextureStoredFits(encoding, decoded.width, decoded.height, format, path))
        return false;
    sTextureFill(pData, decoded.width, decoded.height, 1, 1, encoding, format, TEXTURE_IMAGE);
    // A single level is stored here, so the mip settings travel with the data. The other routes
    // leave these two fields at their defaults.
    pData->mipMapGeneration = pSpec->mipMapGeneration;
    pData->mipMapMinSize = pSpec->mipMapMinSize;
    // The file is opened a second time for its bytes. If that fails the data is already filled,
    // and the caller deletes it.
    return sTextureReadWholeFile(path, &pData->pImages[0]);
}

// ---- Decoding and storing again ----

static bool TextureImportPngEncoded(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec,
                                    ImageSpec* pImage, const char* path)
{
    int format = pSpec->textureFormat != 0 ? pSpec->textureFormat : pImage->format;
    if (!sTextureStoredFits(TEXTURE_TYPE_PNG, pImage->width, pImage->height, format, path))
    {
        ImageSpecFree(pImage);
        return false;
    }
    // A cube's source is a strip of its six faces side by side, stored whole as image 0.
    int faces = pSpec->textureType == TEXTURE_CUBE ? 6 : 1;
    // A cube strip of 1536 x 256 is recorded as 256 x 256 with 6 images, of which 1 to 5 stay
    // empty. The fit check above was made on the full strip, since that is what gets encoded.
    sTextureFill(pData, pImage->width / faces, pImage->height, 1, faces, TEXTURE_TYPE_PNG, format, pSpec->textureType);
    SandImageBuffer(pSpec, pImage, path);
    // A texture without alpha is stored without it, so its PNG decodes into the texture's format.
    if (format == TEXTUREFORMAT_ARGB0888)
        pImage->format = TEXTUREFORMAT_ARGB0888;
    bool written = PngWriteImageSpecToBits(pImage, &pData->pImages[0]);
    ImageSpecFree(pImage);
    return written;
}

// Takes over pImage like TextureImportPngEncoded. The result is a single image of one level,
// whatever texture type the settings name.
static bool TextureImportRawBits(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec,
                                 ImageSpec* pImage, const char* path)
{
    int format = pSpec->textureFormat != 0 ? pSpec->textureFormat : pImage->format;
    if (!sTextureCanConvert(pImage->format, format, path) ||
        !sTextureStoredFits(TEXTURE_TYPE_RAW_BITS, pImage->width, pImage->height, format, path))
    {
        ImageSpecFree(pImage);
        return false;
    }
    sTextureFill(pData, pImage->width, pImage->height, 1, 1, TEXTURE_TYPE_RAW_BITS, format, TEXTURE_IMAGE);
    // With no conversion needed the decoded block itself becomes the stored image, sparing a copy.
    // That requires rows without padding, which SandImageBuffer asserts for the 4-byte formats.
    if (format == pImage->format)
    {
        SandImageBuffer(pSpec, pImage, path);
        pData->pImages[0] = DefTextureImage{TextureFormatImageSize(pImage->width, pImage->height, format),
                                            pImage->pImage};
        // Ownership has moved to pData; without this the ImageSpecFree below would release pixels
        // that the texture still points to.
        pImage->pImage = nullptr;
    }
    else
        sTextureStoreImage(&pData->pImages[0], *pImage, format, pSpec, path);
    ImageSpecFree(pImage);
    // Logged only: the import succeeds with the one level.
    if (pSpec->mipMapGeneration == TEXTURE_MIP_AUTO)
        XDebugPrintf("Autogeneration of mipmaps is not implemented for %s", path);
    return true;
}

// The decoded pixels in a format the stores take; pixels of another format become ARGB8888, which
// may not fit where the file's did (false, said).
static bool sTextureTakeAsArgb(ImageSpec* pImage, const char* path)
{
    if (pImage->format == TEXTUREFORMAT_ARGB8888 || pImage->format == TEXTUREFORMAT_ARGB0888)
        return true;
    // The size is tested first, and the conversion is skipped when it fails. Grey pixels grow
    // fourfold, so 1000 x 1000 of them go from 1000000 bytes to 4000000.
    return sTextureStoredFits(TEXTURE_TYPE_RAW_BITS, pImage->width, pImage->height, TEXTUREFORMAT_ARGB8888, path) &&
           ImageBufferConvertToFormat(pImage, TEXTUREFORMAT_ARGB8888);
}

static bool sTextureImportFromFile(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec,
                                   const char* path, int encoding)
{
    TextureFileReader reader = sTextureFileReader(encoding);
    ImageSpec image = {};
    // A missing reader is not logged here; TextureImportFromSource names the source when it sees
    // the failure.
    if (reader == nullptr || !reader(&image, path))
        return false;
    if (!sTextureTakeAsArgb(&image, path))
    {
        ImageSpecFree(&image);
        return false;
    }
    // From here on the chosen store function owns the image and frees it, which is why only the
    // paths that reach neither of them free it themselves.
    if (pSpec->textureStorageEncoding == TEXTURE_TYPE_RAW_BITS)
        return TextureImportRawBits(pData, pSpec, &image, path);
    // PNG is the default when the settings name no storage encoding.
    if (pSpec->textureStorageEncoding == TEXTURE_TYPE_UNKNOWN || pSpec->textureStorageEncoding == TEXTURE_TYPE_PNG)
        return TextureImportPngEncoded(pData, pSpec, &image, path);
    ImageSpecFree(&image);
    XDebugPrintf("texture encoding not supported %s", path);
    return false;
}

// ---- DDS files, level by level ----

static int sDdsRequestedLevels(const DefTextureXMLImportSpec* pSpec, const DdsImage& dds, const char* path)
{
    if (pSpec->mipMapGeneration == TEXTURE_MIP_NO)
        return 1;
    int largest = dds.width > dds.height ? dds.width : dds.height;
    // A full chain goes down to a single pixel. For 256 that takes 9 levels, and 256 >> 9 is 0;
    // with 5 levels 256 >> 5 is 8, so levels are absent and the message appears.
    if (pSpec->mipMapGeneration == TEXTURE_MIP_AUTO && largest >> dds.mipLevelCount != 0)
        XDebugPrintf("Autogeneration of mipmaps is not implemented for %s", path);
    return dds.mipLevelCount;
}

// The smallest levels a minimum size drops: an image keeps levels > min - 1, cubes and volumes > min.
static int sDdsKeptLevels(int levels, int mipMapMinSize, bool image)
{
    // A minimum of 4 takes 3 levels off, so 9 become 6. At 4 levels the two rules part: an image
    // has 4 > 3 and keeps 1, while a cube needs more than 4 and keeps all of them. At least one
    // level is left whenever there was one to start with.
    bool drop = mipMapMinSize > 1 && (image ? levels > mipMapMinSize - 1 : levels > mipMapMinSize);
    return drop ? levels - (mipMapMinSize - 1) : levels;
}

static bool sDdsImportImage(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec, const DdsImage& dds,
                            const char* path)
{
    int levels = sDdsKeptLevels(sDdsRequestedLevels(pSpec, dds, path), pSpec->mipMapMinSize, true);
    int format = pSpec->textureFormat != 0 ? pSpec->textureFormat : dds.format;
    // Only the top level is measured, as the levels below it are smaller.
    if (!sTextureCanConvert(dds.format, format, path) ||
        !sTextureStoredFits(TEXTURE_TYPE_RAW_BITS, dds.width, dds.height, format, path))
        return false;
    sTextureFill(pData, dds.width, dds.height, levels, levels, TEXTURE_TYPE_RAW_BITS, format, TEXTURE_IMAGE);
    for (int level = 0; level < levels; level++)
        sTextureStoreImage(&pData->pImages[level], DdsGetLevel(&dds, 0, 0, level), format, pSpec, path);
    return true;
}

static bool sDdsImportCube(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec, const DdsImage& dds,
                           const char* path)
{
    // Face slots take the file's faces +X, +Y, -X, -Y, +Z, -Z.
    static const int sFaceOfSlot[6] = {0, 2, 1, 3, 4, 5};
    // The settings ask for a cube but the file decides whether it is one; the loop below reads six
    // faces without asking again.
    if (dds.faceCount != 6)
    {
        XDebugPrintf("Failed to read '%s'", path);
        return false;
    }
    int levels = sDdsKeptLevels(sDdsRequestedLevels(pSpec, dds, path), pSpec->mipMapMinSize, false);
    // Cubes keep the file's own format; the format in the settings is not applied to them.
    sTextureFill(pData, dds.width, dds.height, levels, levels * 6, TEXTURE_TYPE_RAW_BITS, dds.format, TEXTURE_CUBE);
    // The levels of a slot lie together: with 3 levels, slot 2 at level 1 is image 2 * 3 + 1 = 7.
    for (int slot = 0; slot < 6; slot++)
    {
        for (int level = 0; level < levels; level++)
            sTextureStoreImage(&pData->pImages[slot * levels + level], DdsGetLevel(&dds, sFaceOfSlot[slot], 0, level),
                               dds.format, pSpec, path);
    }
    return true;
}

static int sDdsSlices(const DdsImage& dds, int level)
{
    // The depth halves with each level but never drops below one slice: a depth of 8 gives 8, 4,
    // 2, 1 and then 1 again.
    return dds.depth >> level > 1 ? dds.depth >> level : 1;
}

static bool sDdsImportVolume(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec, const DdsImage& dds,
                             const char* path)
{
    int levels = sDdsKeptLevels(sDdsRequestedLevels(pSpec, dds, path), pSpec->mipMapMinSize, false);
    int imageCount = 0;
    for (int level = 0; level < levels; level++)
        imageCount += sDdsSlices(dds, level);
    sTextureFill(pData, dds.width, dds.height, levels, imageCount, TEXTURE_TYPE_RAW_BITS, dds.format, TEXTURE_VOLUME);
    for (int level = 0; level < levels; level++)
    {
        for (int slice = 0; slice < sDdsSlices(dds, level); slice++)
            sTextureStoreImage(&pData->pImages[slice * levels + level], DdsGetLevel(&dds, 0, slice, level), dds.format,
                               pSpec, path);
    }
    return true;
}

// DDS files are read by our own reader; the images are stored as raw bits whatever the settings ask.
static bool sTextureImportWithDirectX(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec,
                                      const char* path)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    DdsImage dds;
    // dds is filled only when the file was read and parsed, so the branches below look at it only
    // after read has been tested.
    bool read = ImageFileRead(path, &pBytes, &size) == IMAGE_FILE_READ && DdsReadBits(pBytes, size, path, &dds);
    if (!read)
        XDebugPrintf("Failed to read '%s'", path);
    else if (pSpec->textureType == TEXTURE_CUBE)
        read = sDdsImportCube(pData, pSpec, dds, path);
    else if (pSpec->textureType == TEXTURE_VOLUME)
        read = sDdsImportVolume(pData, pSpec, dds, path);
    else
        read = sDdsImportImage(pData, pSpec, dds, path);
    // sTextureStoreImage gives each stored image a block of its own, so the file's bytes are no
    // longer needed, whether the import worked or not.
    XFree(pBytes);
    return read;
}

// ---- The import operation ----

static bool sTextureImportBySourceType(DefTextureImportData* pData, const DefTextureXMLImportSpec* pSpec,
                                       const char* path)
{
    int encoding = TextureEncodingFromPath(path);
    int storage = pSpec->textureStorageEncoding;
    // A DDS file with any other storage setting falls through to sTextureImportFromFile, which has
    // no reader for it and fails.
    if (encoding == TEXTURE_TYPE_DDS && (storage == TEXTURE_TYPE_UNKNOWN || storage == TEXTURE_TYPE_RAW_BITS))
        return sTextureImportWithDirectX(pData, pSpec, path);
    // The bytes are kept only when no quality is set. With a quality the file is decoded instead:
    // unknown storage then ends as PNG, and JPEG storage is refused, as no route here writes JPEG.
    if (encoding == TEXTURE_TYPE_JPG && pSpec->jpgQuality == 0 &&
        (storage == TEXTURE_TYPE_UNKNOWN || storage == TEXTURE_TYPE_JPG))
        return sTextureImportJustCopy(pData, pSpec, path, encoding);
    return sTextureImportFromFile(pData, pSpec, path, encoding);
}

// Derives the key from the file's contents, not its path, so a changed image gets a new key in all
// but rare cases. 0 reports a file that did not read.
int32_t TextureAtlasPageKey(const char* path)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    bool read = ImageFileRead(path, &pBytes, &size) == IMAGE_FILE_READ;
    uint32_t crc = memcrc32(pBytes, size, 0);
    XFree(pBytes);
    if (!read)
        return 0;
    // With S for ATLAS_KEY_FIRST_STAMP, the remainder runs from 0 to INT32_MAX - S - 1, so the key
    // runs from S to INT32_MAX - 1. The addition can't overflow, and keys below S are never
    // produced here.
    return (int32_t)(crc % (uint32_t)(INT32_MAX - ATLAS_KEY_FIRST_STAMP)) + ATLAS_KEY_FIRST_STAMP;
}

// An atlas page keeps the key of its image, which the places on it were written with; a page whose
// image does not read again has none, and its places then point at no page.
static void sTextureKeyAtlasPage(const char* assetPath, DefTextureImportData* pData, const XString& sourcePath)
{
    // Only assets in the atlases folder are keyed; for others the field keeps its default, and the
    // source is not read a second time.
    if (!XAsciiStartsWithNoCase(assetPath, XStringFormat("%satlases/", DefLoadXbinFolder()).CStr()))
        return;
    pData->atlasKey = TextureAtlasPageKey(sourcePath.CStr());
    if (pData->atlasKey == 0)
        XDebugPrintf("failed to read the atlas page %s again for its key", sourcePath.CStr());
}

// Expects pDefinition to be a Texture without import data. On false the Texture is left untouched
// and both the settings and the unfinished data have been released.
bool TextureImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath)
{
    // The settings are read from the texture's own text with their own schema; read strictly, a
    // value that does not convert leaves none (the reader named it).
    DefTextureXMLImportSpec* pSpec =
        (DefTextureXMLImportSpec*)DefHeaderNewSettings(pDefHeader, gpDefTextureXMLImportSpecDefMap);
    if (pSpec == nullptr)
        return false;
    DefTextureImportData* pData = sTextureImportDataNew();
    bool imported = sTextureImportBySourceType(pData, pSpec, sourcePath);
    // The settings are needed only during the import, so they go before the result is tested and
    // neither path can leak them.
    DefinitionDelete(pSpec, gpDefTextureXMLImportSpecDefMap);
    if (!imported)
    {
        XDebugPrintf("texture reimport failed to read '%s'", sourcePath.CStr());
        DefinitionDelete(pData, gpDefTextureImportDataDefMap);
        return false;
    }
    sTextureKeyAtlasPage(assetPath, pData, sourcePath);
    Texture* pTexture = (Texture*)pDefHeader->pDefinition;
    // The pointer is overwritten below, so data already there would be lost without being freed.
    XASSERT(pTexture->pTextureImportData == nullptr);
    pTexture->pTextureImportData = pData;
    return true;
}

// ---- Decoders and writers for other modules ----

bool TextureLoadImage(int storageEncoding, ImageSpec* pDest, const uint8_t* pBytes, int byteCount,
                      const char* assetPath)
{
    XString name = XStringFormat("the stored image of %s", assetPath);
    if (storageEncoding == TEXTURE_TYPE_PNG)
        return PngImportBitsToImageSpec(pDest, pBytes, byteCount, name);
    if (storageEncoding == TEXTURE_TYPE_JPG)
        return JpgImportBitsToImageSpec(pDest, pBytes, byteCount, name);
    XDebugPrintf("stored texture encoding %d can't be decoded: %s", storageEncoding, name.CStr());
    return false;
}

// Gives a texture a 32 x 32 checkerboard in place of an image. The data has the same form as a raw
// bits import, so code reading it needs no special case.
void TextureMakeDatalessFailureAsset(DefHeader* pDefHeader)
{
    constexpr int SIZE = 32;
    DefTextureImportData* pData = sTextureImportDataNew();
    sTextureFill(pData, SIZE, SIZE, 1, 1, TEXTURE_TYPE_RAW_BITS, TEXTUREFORMAT_ARGB8888, TEXTURE_IMAGE);
    DefTextureImage* pImage = &pData->pImages[0];
    pImage->imageSize = TextureFormatImageSize(SIZE, SIZE, TEXTUREFORMAT_ARGB8888);
    pImage->pImage = (uint8_t*)XMalloc(pImage->imageSize);
    // 4-pixel squares, magenta at the top left.
    for (int y = 0; y < SIZE; y++)
    {
        for (int x = 0; x < SIZE; x++)
        {
            // The parity of the square's column plus its row picks the colour: pixel (0, 0) gives
            // 0 and is magenta, (4, 0) gives 1 and is green, (4, 4) gives 2 and is magenta again.
            ColorRgbaI color = (x / 4 + y / 4) % 2 ? ColorRgbaI{0, 255, 0, 255} : ColorRgbaI{255, 0, 255, 255};
            ImageRgbaToPixel(color, pImage->pImage + (y * SIZE + x) * 4, TEXTUREFORMAT_ARGB8888);
        }
    }
    Texture* pTexture = (Texture*)pDefHeader->pDefinition;
    XASSERT(pTexture->pTextureImportData == nullptr);
    pTexture->pTextureImportData = pData;
}

bool TextureWritePngFile(const char* path, int format, const void* pPixels, int pitch, int width, int height)
{
    // ImageSpec has no const pixel pointer, hence the cast. The spec only borrows the caller's
    // pixels, and nothing here frees them.
    ImageSpec image = {(uint8_t*)pPixels, width, height, pitch, format};
    return PngWriteImageSpecToFile(&image, path);
}

// pDest must arrive with its format set, as that chooses the conversion, and with its pixel memory
// in place, since none is allocated for it here.
bool TextureLoadWithSTB(int, ImageSpec* pDest, const uint8_t* pBytes, int byteCount)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // Four channels asked for, so grey and RGB files come out as R, G, B, A too.
    stbi_uc* pPixels = stbi_load_from_memory(pBytes, byteCount, &width, &height, &channels, 4);
    if (pPixels == nullptr)
    {
        XDebugPrintf("stb_image could not read the image: %s", stbi_failure_reason());
        return false;
    }
    bool fits = ImageFormatHasPixels(pDest->format);
    // The pitch is width * 4 whatever channels reports, because that variable receives the file's
    // own count and not the four asked for. R, G, B, A in memory is ABGR8888 in the naming used
    // here.
    ImageSpec decoded = {pPixels, width, height, width * 4, TEXTUREFORMAT_ABGR8888};
    if (fits)
        ImageBufferCopyToNewFormat(&decoded, pDest);
    else
        XDebugPrintf("stb_image can't decode into texture format %d", pDest->format);
    // The pixels came from stb_image and go back through its own free function, also when the
    // format was refused.
    stbi_image_free(pPixels);
    return fits;
}
