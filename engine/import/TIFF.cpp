/*
 * Reads a little-endian TIFF held in memory and turns it into an ImageSpec. The entry points put
 * the bytes, their count and a name for messages into a TIFFImage, and sTIFFRead takes it from
 * there. The directory comes first, its known tags filling the fields of the TIFFImage; then the
 * size and the strips are checked, and after that the pixels are allocated, joined from the strips
 * and reordered. This order must stay, because the joining and copying steps do no bounds checks
 * of their own and lean on what sTIFFCheckStrips has established.
 */
#include "TIFF.h"

#include "Image.h"

#include "core/XLog.h"
#include "core/XMemory.h"
#include "render/TextureFormat.h"

#include <cstring>

constexpr int TIFF_HEADER_SIZE = 8;
constexpr int TIFF_ENTRY_SIZE = 12;

// Tag numbers from the TIFF standard that the reader acts on. A tag added here also needs a case
// in sTIFFReadEntry and a place in sTIFFTagsRead, or it is skipped or may repeat.
enum TIFFTag
{
    TIFF_TAG_IMAGE_WIDTH = 256,
    TIFF_TAG_IMAGE_LENGTH = 257,
    TIFF_TAG_BITS_PER_SAMPLE = 258,
    TIFF_TAG_COMPRESSION = 259,
    TIFF_TAG_STRIP_OFFSETS = 273,
    TIFF_TAG_SAMPLES_PER_PIXEL = 277,
    TIFF_TAG_STRIP_BYTE_COUNTS = 279,
};

// One directory entry: its values sit in the entry when they fit in 4 bytes, else at its offset.
struct TIFFEntry
{
    uint16_t tag;
    uint16_t fieldType;
    uint32_t count;
    // The same 4 bytes that hold the values when they fit; which reading applies is settled in
    // sTIFFValue from the count and the field type.
    uint32_t dwOffset;
    // Start of the 12-byte entry inside the file's bytes, kept so that values stored in the entry
    // can be read in place.
    const uint8_t* pEntry;
};

// What the directory says about the image.
struct TIFFImage
{
    // Borrowed from the caller and never freed through this struct; it has to outlive the read,
    // since the strips are copied out of it last.
    const uint8_t* pBytes;
    int byteCount;
    const char* name;
    // 0 while the tag has not been met and -1 for a value above INT32_MAX; the same -1 is used for
    // height and samplesPerPixel.
    int width;
    int height;
    int samplesPerPixel;
    int stripCount;
    // Length of dwBytesPerStrip, counted apart from stripCount because the two tables come from
    // separate tags and may disagree; sTIFFCheckStrips compares them.
    int stripCountOfSizes;
    uint32_t tagsRead;                       // a bit for each tag of sTIFFTagsRead met so far
    uint32_t dwDataOffset[TIFF_MAX_STRIPS];
    uint32_t dwBytesPerStrip[TIFF_MAX_STRIPS];
};

// Field type sizes of TIFF 6.0; 0 for an unknown type.
static int TIFFFieldTypeSize(int fieldType)
{
    // Indexed by the type number, with slot 0 for no type: type 3 (SHORT) gives 2 bytes and type 4
    // (LONG) gives 4.
    static const int sSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return fieldType > 0 && fieldType < (int)(sizeof(sSizes) / sizeof(sSizes[0])) ? sSizes[fieldType] : 0;
}

// Logs "<what>: <file>".
static bool sTIFFFail(const TIFFImage* pImage, const char* what)
{
    // The constant false lets a caller log and refuse in a single return statement.
    XDebugPrintf("%s: %s", what, pImage->name);
    return false;
}

// A part the file's own header places past its end: the line saying so, then the reader's message.
static bool sTIFFCut(const TIFFImage* pImage, const char* what, uint64_t end)
{
    ImageReportCut(pImage->name, what, (int64_t)end, pImage->byteCount);
    return sTIFFFail(pImage, "failed to read tiff file");
}

// Value i of an entry of unsigned SHORT or LONG values.
static bool sTIFFValue(const TIFFImage* pImage, const TIFFEntry& entry, uint32_t index, uint32_t* pValue)
{
    int size = TIFFFieldTypeSize(entry.fieldType);
    // Past this test the size is 2 or 4, which the choice between the two readers at the end
    // depends on.
    if (entry.fieldType != 3 && entry.fieldType != 4)
    {
        XDebugPrintf("Unsupported tiff field type %d of tag %d: %s", entry.fieldType, entry.tag, pImage->name);
        return false;
    }
    // The value field starts at byte 8 of the entry, after the tag, the type and the count.
    const uint8_t* pValues = entry.pEntry + 8;
    // Two SHORTs take 4 bytes and sit in the entry; three take 6, so the field is an offset
    // instead. The sums are 64-bit because a 32-bit count times 4 could wrap and pass the test.
    // The whole array is checked, not just the value at index, so index must stay below the count.
    if ((uint64_t)entry.count * size > 4)
    {
        uint64_t end = (uint64_t)entry.dwOffset + (uint64_t)entry.count * size;
        if (end > (uint64_t)pImage->byteCount)
            return sTIFFCut(pImage, "tag data", end);
        pValues = pImage->pBytes + entry.dwOffset;
    }
    *pValue = size == 2 ? ImageBytesU16(pValues + index * 2) : ImageBytesU32(pValues + index * 4);
    return true;
}

static bool sTIFFCheckBitsPerSample(const TIFFImage* pImage, const TIFFEntry& entry)
{
    for (uint32_t i = 0; i < entry.count; i++)
    {
        uint32_t bits = 0;
        if (!sTIFFValue(pImage, entry, i, &bits))
            return false;
        if (bits != 8)
            return sTIFFFail(pImage, "tiff samples must have 8 bits");
    }
    return true;
}

static bool sTIFFReadStripTable(TIFFImage* pImage, const TIFFEntry& entry, uint32_t* pTable, int* pCount)
{
    // The upper bound keeps the writes below inside pTable, which has room for TIFF_MAX_STRIPS
    // values.
    if (entry.count == 0 || entry.count > TIFF_MAX_STRIPS)
    {
        XDebugPrintf("Unsupported tiff strip count (%u): %s", entry.count, pImage->name);
        return false;
    }
    *pCount = (int)entry.count;
    for (uint32_t i = 0; i < entry.count; i++)
    {
        if (!sTIFFValue(pImage, entry, i, &pTable[i]))
            return false;
    }
    return true;
}

static bool sTIFFSetValue(TIFFImage* pImage, const TIFFEntry& entry, int* pSlot)
{
    // A value that an int can't hold is stored as -1 rather than refused here. For samplesPerPixel
    // that lands in the default case of sTIFFFormat.
    uint32_t value = 0;
    if (!sTIFFValue(pImage, entry, 0, &value))
        return false;
    *pSlot = value > (uint32_t)INT32_MAX ? -1 : (int)value;
    return true;
}

static bool sTIFFReadEntry(TIFFImage* pImage, const TIFFEntry& entry)
{
    uint32_t compression = 0;
    switch (entry.tag)
    {
    case TIFF_TAG_IMAGE_WIDTH: return sTIFFSetValue(pImage, entry, &pImage->width);
    case TIFF_TAG_IMAGE_LENGTH: return sTIFFSetValue(pImage, entry, &pImage->height);
    case TIFF_TAG_SAMPLES_PER_PIXEL: return sTIFFSetValue(pImage, entry, &pImage->samplesPerPixel);
    case TIFF_TAG_BITS_PER_SAMPLE: return sTIFFCheckBitsPerSample(pImage, entry);
    case TIFF_TAG_STRIP_OFFSETS:
        return sTIFFReadStripTable(pImage, entry, pImage->dwDataOffset, &pImage->stripCount);
    case TIFF_TAG_STRIP_BYTE_COUNTS:
        return sTIFFReadStripTable(pImage, entry, pImage->dwBytesPerStrip, &pImage->stripCountOfSizes);
    case TIFF_TAG_COMPRESSION:
        if (!sTIFFValue(pImage, entry, 0, &compression))
            return false;
        // 1 is the standard's number for uncompressed data, the one form whose strips can be
        // copied as they lie.
        if (compression != 1)
            XDebugPrintf("Reading compressed tiff files is not supported (compression %u): %s", compression,
                         pImage->name);
        return compression == 1;
    // Tags the reader has no use for are passed over, so extra metadata does not make a file fail.
    default: return true;
    }
}

// The tags the reader reads, each at most once: a directory of one tag over and over, every copy
// pointing at the same long array of values, had the reader walk that array once for each copy (a
// file of 640 KB kept it busy for minutes).
static const uint16_t sTIFFTagsRead[] = {
    TIFF_TAG_IMAGE_WIDTH,   TIFF_TAG_IMAGE_LENGTH,       TIFF_TAG_BITS_PER_SAMPLE,   TIFF_TAG_COMPRESSION,
    TIFF_TAG_STRIP_OFFSETS, TIFF_TAG_SAMPLES_PER_PIXEL, TIFF_TAG_STRIP_BYTE_COUNTS,
};

static bool sTIFFIsFirstOfItsTag(TIFFImage* pImage, uint16_t tag)
{
    // The position in the table is the bit number in tagsRead, so the table may hold at most 32
    // tags. A tag that is not listed matches nothing and may repeat.
    for (size_t i = 0; i < sizeof(sTIFFTagsRead) / sizeof(sTIFFTagsRead[0]); i++)
    {
        if (sTIFFTagsRead[i] != tag)
            continue;
        if (pImage->tagsRead & 1u << i)
        {
            XDebugPrintf("tiff tag %d appears twice in the directory: %s", tag, pImage->name);
            return false;
        }
        pImage->tagsRead |= 1u << i;
    }
    return true;
}

static bool sTIFFReadHeader(TIFFImage* pImage, uint32_t* pDirectory)
{
    const uint8_t* pBytes = pImage->pBytes;
    if (pImage->byteCount < TIFF_HEADER_SIZE)
        return sTIFFCut(pImage, "header", TIFF_HEADER_SIZE);
    if (pBytes[0] != 'I' || pBytes[1] != 'I')
        return sTIFFFail(pImage, "tiff needs IBM byte order");
    // 42 is the fixed number every TIFF header carries after the byte order mark.
    if (ImageBytesU16(pBytes + 2) != 42)
        return sTIFFFail(pImage, "invalid tiff file");
    *pDirectory = ImageBytesU32(pBytes + 4);
    return true;
}

static bool sTIFFReadDirectory(TIFFImage* pImage)
{
    uint32_t directory = 0;
    if (!sTIFFReadHeader(pImage, &directory))
        return false;
    // The entry count must lie in the file before it is read, and only with the count known can
    // the end of the entries be checked, hence two tests.
    if ((uint64_t)directory + 2 > (uint64_t)pImage->byteCount)
        return sTIFFCut(pImage, "directory", (uint64_t)directory + 2);
    int entryCount = ImageBytesU16(pImage->pBytes + directory);
    uint64_t end = (uint64_t)directory + 2 + (uint64_t)entryCount * TIFF_ENTRY_SIZE;
    // The 4 bytes after the last entry hold the offset of the next directory and must be present
    // too. With the directory at 8 and 10 entries, the entries end at 8 + 2 + 120 = 130 and the
    // file needs at least 134 bytes.
    if (end + 4 > (uint64_t)pImage->byteCount)
        return sTIFFCut(pImage, "directory", end + 4);
    for (int i = 0; i < entryCount; i++)
    {
        const uint8_t* p = pImage->pBytes + directory + 2 + i * TIFF_ENTRY_SIZE;
        TIFFEntry entry = {ImageBytesU16(p), ImageBytesU16(p + 2), ImageBytesU32(p + 4), ImageBytesU32(p + 8), p};
        if (!sTIFFIsFirstOfItsTag(pImage, entry.tag) || !sTIFFReadEntry(pImage, entry))
            return false;
    }
    uint32_t dwEndMarker = ImageBytesU32(pImage->pBytes + end);
    // 0 marks the last directory; anything else is the offset of another image.
    if (dwEndMarker != 0)
        return sTIFFFail(pImage, "tiff files with more than one image are not supported");
    return true;
}

static int sTIFFFormat(const TIFFImage* pImage)
{
    // The sample count alone picks the format. A file without that tag keeps the 1 set by
    // sTIFFRead and is read as grey.
    switch (pImage->samplesPerPixel)
    {
    case 1: return TEXTUREFORMAT_L8;
    case 3: return TEXTUREFORMAT_RGB888;
    case 4: return TEXTUREFORMAT_ARGB8888;
    default:
        XDebugPrintf("Unsupported tiff samples per pixel (%d): %s", pImage->samplesPerPixel, pImage->name);
        return TEXTUREFORMAT_UNKNOWN;
    }
}

// Every strip lies in the file and together they hold every row.
static bool sTIFFCheckStrips(const TIFFImage* pImage)
{
    // A tag that was never met leaves its count at 0, so this also catches a file lacking either
    // table.
    if (pImage->stripCount == 0 || pImage->stripCount != pImage->stripCountOfSizes)
        return sTIFFFail(pImage, "tiff strips are missing or do not match their sizes");
    uint64_t total = 0;
    for (int i = 0; i < pImage->stripCount; i++)
    {
        uint64_t end = (uint64_t)pImage->dwDataOffset[i] + pImage->dwBytesPerStrip[i];
        if (end > (uint64_t)pImage->byteCount)
            return sTIFFCut(pImage, "strip data", end);
        total += pImage->dwBytesPerStrip[i];
    }
    // An image of 100 x 50 with 3 samples needs 15000 bytes. More than that is accepted, and
    // sTIFFJoinStrips drops the surplus.
    if (total < (uint64_t)pImage->width * pImage->height * pImage->samplesPerPixel)
        return sTIFFFail(pImage, "tiff strips hold fewer bytes than the image");
    return true;
}

// The strips one after another.
static uint8_t* sTIFFJoinStrips(const TIFFImage* pImage, int size)
{
    uint8_t* pData = (uint8_t*)XMalloc(size);
    int filled = 0;
    for (int i = 0; i < pImage->stripCount && filled < size; i++)
    {
        // Strips of 8000 and 8000 bytes for a size of 15000 give copies of 8000 and 7000. The
        // casts keep their value because sTIFFCheckStrips held each strip within byteCount, which
        // is an int.
        int bytes = (int)pImage->dwBytesPerStrip[i] < size - filled ? (int)pImage->dwBytesPerStrip[i] : size - filled;
        memcpy(pData + filled, pImage->pBytes + pImage->dwDataOffset[i], (size_t)bytes);
        filled += bytes;
    }
    return pData;
}

// Rows of R, G, B (, A) samples become B, G, R (, A) rows at the image's pitch.
static void sTIFFCopyRows(const uint8_t* pData, int samplesPerPixel, ImageSpec* pOut)
{
    // The joined strips have no padding between rows while the image's rows are pitch bytes apart,
    // so each row is copied by itself.
    int rowBytes = pOut->width * samplesPerPixel;
    for (int row = 0; row < pOut->height; row++)
    {
        uint8_t* pRow = pOut->pImage + (size_t)row * pOut->pitch;
        memcpy(pRow, pData + (size_t)row * rowBytes, (size_t)rowBytes);
        // Grey images skip the swap. With 3 samples, pixel 1 exchanges bytes 3 and 5; a fourth
        // sample, alpha, stays where it is.
        for (int x = 0; samplesPerPixel >= 3 && x < pOut->width; x++)
        {
            uint8_t red = pRow[x * samplesPerPixel];
            pRow[x * samplesPerPixel] = pRow[x * samplesPerPixel + 2];
            pRow[x * samplesPerPixel + 2] = red;
        }
    }
}

static bool sTIFFRead(TIFFImage* pImage, ImageSpec* pOut, bool wantPixels)
{
    pImage->samplesPerPixel = 1;   // the TIFF default
    if (!sTIFFReadDirectory(pImage))
        return false;
    int format = sTIFFFormat(pImage);
    if (format == TEXTUREFORMAT_UNKNOWN)
        return false;
    // A caller asking just for format and size gets them from the directory, with null pixels and
    // pitch 0; the strips are not looked at.
    if (!wantPixels)
    {
        *pOut = ImageSpec{nullptr, pImage->width, pImage->height, 0, format};
        return true;
    }
    if (!ImageSizeIsAcceptable(pImage->width, pImage->height, format, pImage->name) || !sTIFFCheckStrips(pImage))
        return false;
    // Nothing after this point can refuse the file, so pOut never holds an allocated image when
    // the result is false.
    ImageSpecAllocate(pOut, pImage->width, pImage->height, format, pImage->name);
    uint8_t* pData = sTIFFJoinStrips(pImage, pImage->width * pImage->height * pImage->samplesPerPixel);
    sTIFFCopyRows(pData, pImage->samplesPerPixel, pOut);
    XFree(pData);
    return true;
}

// The bytes stay the caller's. On failure pImage is left empty, as sTIFFRead writes to it only
// once the checks have passed.
bool TIFFImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name)
{
    TIFFImage image = {};
    image.pBytes = pBytes;
    image.byteCount = byteCount;
    image.name = name;
    *pImage = ImageSpec{};
    return sTIFFRead(&image, pImage, true);
}

// A null ppBuffer asks for format and size alone. The outputs are written on success only, and a
// buffer handed out becomes the caller's to free.
bool TIFFReadFile(const char* path, int* pFormat, int* pWidth, int* pHeight, uint8_t** ppBuffer)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    ImageFileResult result = ImageFileRead(path, &pBytes, &size);
    TIFFImage image = {};
    image.pBytes = pBytes;
    image.byteCount = size;
    image.name = path;
    if (result != IMAGE_FILE_READ)
        return sTIFFFail(&image,
                         result == IMAGE_FILE_CANT_OPEN ? "failed to open tiff file" : "failed to read tiff file");
    ImageSpec spec = {};
    bool read = sTIFFRead(&image, &spec, ppBuffer != nullptr);
    // The pixels are in a block of their own by now, so the file's bytes can go before the result
    // is looked at, which covers both outcomes.
    XFree(pBytes);
    if (!read)
        return false;
    *pFormat = spec.format;
    *pWidth = spec.width;
    *pHeight = spec.height;
    if (ppBuffer != nullptr)
        *ppBuffer = spec.pImage;
    return true;
}

bool TIFFImportFileToImageSpec(ImageSpec* pImage, const char* path)
{
    *pImage = ImageSpec{};
    if (!TIFFReadFile(path, &pImage->format, &pImage->width, &pImage->height, &pImage->pImage))
        return false;
    // TIFFReadFile does not pass the pitch on; it is worked out again from the width and format.
    pImage->pitch = TextureFormatPitch(pImage->width, pImage->format);
    return true;
}
