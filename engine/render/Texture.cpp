/*
 * Turns a texture asset's stored images into device buffers on first request, copies its pixels
 * for CPU code, builds textures at run time and maps UVs onto atlas pages. Stored data is checked
 * as a whole before a buffer is created or pixels are copied, so the loading steps divide by the
 * level count and index images without checking again. Device handles and the RGBA copy are kept
 * in the Texture definition until detach frees them. An app-wide map remembers what was reported
 * about the data now loaded; TextureInitForApp creates it, and reporting still works without it.
 */
#include "Texture.h"

#include "GraphicsInterface.h"

#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMap.h"
#include "core/XMemory.h"
#include "core/XTime.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefAutoLock.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/TextureImport.h"
#include "math/Scalar.h"

#include <cstring>
#include <new>

// What was reported about a texture's current data, so that each problem is reported once per load.
enum TextureNote
{
    // Also set when atlas links run too deep, so either problem silences the other until the data
    // is freed.
    TEXTURE_NOTE_REFUSED = 0x1,              // its stored data was found damaged
    TEXTURE_NOTE_ATLAS_RELOADED = 0x2,       // its atlas link was reloaded and is still not mended
    TEXTURE_NOTE_ATLAS_KEPT = 0x4,           // its atlas link is stale but it is locked or made in memory
    TEXTURE_NOTE_NO_DEVICE = 0x8,            // the device could not make it
};

// Atlas pages are not themselves on pages; a chain this long is a loop of damaged links.
constexpr int TEXTURE_MAX_ATLAS_DEPTH = 8;
// Compared with the time of one TextureLoad call, which is one level of one face, not the whole
// texture.
constexpr int TEXTURE_SLOW_LOAD_MS = 100;

struct TextureKey
{
    const XAsset* pAsset;
};

struct TextureAppData
{
    XMap<TextureKey, uint32_t> mNotes;       // a texture's notes go when its data is freed
    // Set only around the reload in sTextureAtlasReload, so that the detach it causes can be told
    // from any other.
    const XAsset* mpReloading;               // the texture the atlas check is purging and reloading
};

// Null before TextureInitForApp and after TextureDisposeForApp; code that reads it outside those
// two tests for null first.
static TextureAppData* gpTextureAppData = nullptr;

static void TextureAssetAttach(const char* assetPath, void* pDefinition);
static void TextureAssetDetach(XAsset* pAsset, void* pDefinition);

// The constant exists to run the lambda during static initialisation, before TextureInitForApp, so
// nothing in it may rely on gpTextureAppData.
static const bool sTextureTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_TEXTURE, AssetTypeOps{TextureAssetAttach, TextureAssetDetach,
                                                                TextureImportFromSource,
                                                                TextureMakeDatalessFailureAsset});
    return true;
}();

void TextureInitForApp()
{
    XASSERT(gpTextureAppData == NULL);
    // The object is built in place inside a block from XAllocZero, which is why disposal calls the
    // destructor by hand and then returns the same number of bytes.
    gpTextureAppData = new (XAllocZero((int)sizeof(TextureAppData))) TextureAppData();
    gpTextureAppData->mNotes.SetNumBuckets(64);
}

void TextureDisposeForApp()
{
    gpTextureAppData->~TextureAppData();
    XAllocFree(gpTextureAppData, (int)sizeof(TextureAppData));
    gpTextureAppData = nullptr;
}

// ---- Notes ----

// True when the note is new for the texture's current data: report it now.
static bool sTextureNoteOnce(const XAsset* pAsset, uint32_t note)
{
    // Without the map nothing can be remembered, so every report counts as new and is printed each
    // time.
    if (gpTextureAppData == nullptr)
        return true;
    uint32_t* pNotes = gpTextureAppData->mNotes.Find(TextureKey{pAsset});
    uint32_t notes = pNotes != nullptr ? *pNotes : 0;
    // Notes are separate bits added to those already there: with 0x1 stored, a call for 0x4 stores
    // 0x5 and returns true, and a second call for 0x4 returns false.
    gpTextureAppData->mNotes.Set(TextureKey{pAsset}, notes | note);
    return (notes & note) == 0;
}

// Asks without recording. Without the map the answer is false, so a stale atlas link is then not
// held back from reloading.
static bool sTextureHasNote(const XAsset* pAsset, uint32_t note)
{
    uint32_t* pNotes = gpTextureAppData != nullptr ? gpTextureAppData->mNotes.Find(TextureKey{pAsset}) : nullptr;
    return pNotes != nullptr && (*pNotes & note) != 0;
}

// An atlas reload keeps what it noted about the link; anything else that frees the data starts afresh.
static void sTextureForgetNotes(const XAsset* pAsset)
{
    // A texture without notes gets no entry here, even during an atlas reload; sTextureAtlasReload
    // adds its note once the reload returns.
    if (gpTextureAppData == nullptr || gpTextureAppData->mNotes.Find(TextureKey{pAsset}) == nullptr)
        return;
    // Other notes are dropped here too: 0x5 becomes 0x2, so damage in the newly loaded data is
    // reported again while the link is not reloaded a second time.
    if (pAsset == gpTextureAppData->mpReloading)
        gpTextureAppData->mNotes.Set(TextureKey{pAsset}, TEXTURE_NOTE_ATLAS_RELOADED);
    else
        gpTextureAppData->mNotes.RemoveAt(TextureKey{pAsset});
}

// ---- Asset type operations ----

static void TextureAssetAttach(const char* assetPath, void* pDefinition)
{
    // Missing data is only reported: the asset stays attached, TextureGetSize then gives 0 by 0
    // and a request for its buffer gives 0.
    if (((Texture*)pDefinition)->pTextureImportData == nullptr)
        XDebugPrintf("Missing import data on '%s'", assetPath);
}

// Frees what was added to the definition at run time, the device buffer and the RGBA copy, and
// then settles the notes, which describe data that is going away.
static void TextureAssetDetach(XAsset* pAsset, void* pDefinition)
{
    Texture* pTexture = (Texture*)pDefinition;
    TextureReleaseTextureBuffer(pTexture);
    XFree(pTexture->rgbaBits);
    pTexture->rgbaBits = nullptr;
    sTextureForgetNotes(pAsset);
}

// ---- Stored data ----

static int sTextureLevelSize(int size, int mip)
{
    // Each level halves the size but never goes below 1: 64 at level 3 is 8, 5 at level 1 is 2,
    // and 5 at level 4 would be 0 and becomes 1. The limit of 32 levels keeps the shift below the
    // width of an int.
    return size >> mip > 1 ? size >> mip : 1;
}

// Must run after the format, size and level count checks, because it divides by the level count
// and computes sizes from the other two.
static const char* sTextureImagesProblem(const DefTextureImportData* pData)
{
    if (pData->imageCount > 0 && pData->pImages == nullptr)
        return "its images are missing";
    for (int i = 0; i < pData->imageCount; i++)
    {
        const DefTextureImage& image = pData->pImages[i];
        // Images are stored face by face, each with all its levels: with 4 levels, image 6 is
        // level 2 of face 1.
        int mip = i % pData->mipLevelCount;
        bool raw = pData->textureStorageEncoding == TEXTURE_TYPE_RAW_BITS;
        // Raw images must match their level's size exactly, since they are copied by pitch with no
        // further check. The length of encoded bytes says nothing about the level, so only its
        // range is tested.
        if (raw ? image.imageSize != TextureFormatImageSize(sTextureLevelSize(pData->width, mip),
                                                             sTextureLevelSize(pData->height, mip), pData->texFormat)
                : image.imageSize <= 0 || image.imageSize > IMAGE_MAX_BYTES)
            return "an image's size does not fit its level";
    }
    return nullptr;
}

static bool sTextureCountFitsType(const DefTextureImportData* pData)
{
    // Types 0 and 1 need one and six images per level, so type 1 with 4 levels needs 24. Type 2
    // takes any whole number of full level chains, and type 3 has no images at all.
    switch (pData->textureType)
    {
    case 0: return pData->imageCount == pData->mipLevelCount;
    case 1: return pData->imageCount == 6 * pData->mipLevelCount;
    case 2: return pData->imageCount > 0 && pData->imageCount % pData->mipLevelCount == 0;
    case 3: return pData->imageCount == 0;
    default: return false;
    }
}

// Why stored texture data cannot be used, or null: it comes from files and packs.
static const char* sTextureDataProblem(const DefTextureImportData* pData)
{
    int encoding = pData->textureStorageEncoding;
    bool encoded = encoding == TEXTURE_TYPE_PNG || encoding == TEXTURE_TYPE_JPG;
    // Type 3 stores no images, so its encoding is never used and need not be a known one.
    if (!encoded && pData->textureStorageEncoding != TEXTURE_TYPE_RAW_BITS && pData->textureType != 3)
        return "its storage encoding is unknown";
    if (!TextureFormatIsValid(pData->texFormat))
        return "its format is unknown";
    // The decoder writes straight into a locked device level, with no conversion step between, so
    // the format has to be one of these two.
    if (encoded && pData->texFormat != TEXTUREFORMAT_ARGB8888 && pData->texFormat != TEXTUREFORMAT_ARGB0888)
        return "its format is not one its encoding decodes to";
    // Comes after the format check because the byte size depends on the format. It bounds level 0,
    // and later levels are no larger.
    if (pData->width <= 0 || pData->height <= 0 ||
        TextureFormatImageSize64(pData->width, pData->height, pData->texFormat) > IMAGE_MAX_BYTES)
        return "its size is empty or too large";
    // The lower limit protects the divisions by the level count that follow, the upper one the
    // shift in sTextureLevelSize.
    if (pData->mipLevelCount < 1 || pData->mipLevelCount > 32)
        return "its mip level count is impossible";
    if (!sTextureCountFitsType(pData))
        return "its image count does not fit its type";
    return sTextureImagesProblem(pData);
}

// The import data when it can be used; null, reported once per load, when it is missing or damaged.
static const DefTextureImportData* sTextureUsableData(const XAsset* pAsset, const Texture* pTexture)
{
    const DefTextureImportData* pData = pTexture->pTextureImportData;
    const char* problem = pData == nullptr ? "it has no import data" : sTextureDataProblem(pData);
    if (problem == nullptr)
        return pData;
    // A refused texture keeps no buffer, so each request checks it again; the note keeps that from
    // printing every time.
    if (sTextureNoteOnce(pAsset, TEXTURE_NOTE_REFUSED))
        XDebugPrintf("Texture %s is not drawn because %s", pAsset->assetPath.CStr(), problem);
    return nullptr;
}

// The stored bytes of one image into a new block; null, reported, when they cannot be read.
static uint8_t* sTextureReadImageBytes(XAsset* pAsset, const DefTextureImage& image)
{
    // The caller owns the block and frees it with XFree. The image pointer is passed on as a
    // number telling the catalog where to read and is not followed here.
    uint8_t* pBytes = (uint8_t*)XMalloc(image.imageSize);
    if (AssetCatalogLoadHWBuffer(pAsset, pBytes, 0, (uint32_t)image.imageSize, (uintptr_t)image.pImage))
        return pBytes;
    XFree(pBytes);
    return nullptr;
}

// ---- Access ----

Texture* TextureGetDef(XAsset* pTexture)
{
    XASSERT_CHECK(pTexture->assetType == ASSET_TYPE_TEXTURE, "assetPtr->assetType == ASSET_TYPE_TEXTURE", "");
    return (Texture*)AssetGetPtr(pTexture);
}

// The size comes from the import data, so no device buffer is needed. A texture on an atlas page
// gives its own size, not the page's.
Vec2 TextureGetSize(XAsset* pTexture)
{
    const DefTextureImportData* pData = ((Texture*)AssetGetPtr(pTexture))->pTextureImportData;
    return pData != nullptr ? Vec2{(float)pData->width, (float)pData->height} : Vec2{0.0f, 0.0f};
}

// Gives the rectangle of one cell in texels, not in UVs: for a 256 by 64 texture with 4 columns
// and 1 row, cell (1, 0) is x 64 to 128 and y 0 to 64.
RectF* TextureSourceRectFromStrip(RectF* pOut, XAsset* pTexture, int x, int y, int numCols, int numRows)
{
    XASSERT(x >= 0 && x < numCols && y >= 0 && y < numRows);
    Vec2 size = TextureGetSize(pTexture);
    *pOut = RectF{size.x * (float)x / (float)numCols, size.y * (float)y / (float)numRows,
                  size.x * (float)(x + 1) / (float)numCols, size.y * (float)(y + 1) / (float)numRows};
    return pOut;
}

// The name comes without its extension: "coin" looks up "coin.texture".
XAsset* TextureAssetFromName(const char* name)
{
    return AssetPtrFromPath(XString(name) + ".texture", ASSET_TYPE_TEXTURE);
}

// ---- Device buffers ----

// A failure copy is freed without its detach: what it makes at run time would be lost, so it
// draws with the failure asset's buffer and reads the failure asset's pixels.
static XAsset* sTextureRunTimeOwner(XAsset* pAsset)
{
    // Called for its effects alone: it asserts the type and goes through AssetGetPtr before
    // assetLocation is read.
    TextureGetDef(pAsset);
    return pAsset->assetLocation == ASSET_LOCATION_FAILURE ? AssetCatalogGetFailureAsset(ASSET_TYPE_TEXTURE) : pAsset;
}

// Follows atlas links until a texture without one is reached and returns that texture's buffer, so
// a texture on a page gets the page's handle and none is stored in its own definition.
static GraphicsHandle sTextureGetBuffer(XAsset* pAsset, int depth)
{
    pAsset = sTextureRunTimeOwner(pAsset);
    Texture* pDefTexture = TextureGetDef(pAsset);
    const DefTextureImportData* pData = pDefTexture->pTextureImportData;
    if (pData == nullptr)
        return 0;
    if (pData->atlasTexture == nullptr)
    {
        // Zero means no buffer yet, so a creation that failed is tried again on the next request.
        if (pDefTexture->textureBuffer == 0)
            pDefTexture->textureBuffer = (int32_t)TextureCreateTextureBuffer(pAsset);
        return (GraphicsHandle)pDefTexture->textureBuffer;
    }
    // Depth counts the links followed: a chain of eight still ends in a buffer, while a ninth link
    // is refused and the report names the texture it starts from.
    if (depth < TEXTURE_MAX_ATLAS_DEPTH)
        return sTextureGetBuffer(pData->atlasTexture, depth + 1);
    if (sTextureNoteOnce(pAsset, TEXTURE_NOTE_REFUSED))
        XDebugPrintf("Texture %s is not drawn because its atlas links loop", pAsset->assetPath.CStr());
    return 0;
}

// Returns 0 when the data is missing or damaged, the links loop or the device refuses, so callers
// must expect it.
GraphicsHandle TextureGetTextureBuffer(XAsset* pTexture)
{
    return sTextureGetBuffer(pTexture, 0);
}

// Needs data that passed the checks, as a level count of 0 would divide by zero. 12 images with 2
// levels make 6 faces.
static int sTextureFaceCount(const DefTextureImportData* pData)
{
    return pData->imageCount / pData->mipLevelCount;
}

// Volumes would need a loader whose depth changes with each level: they are not drawn.
static GraphicsHandle sTextureMakeDeviceTexture(XAsset* pAsset, const DefTextureImportData* pData)
{
    // Type 2 leaves the handle at 0 and so takes the same path and report as a refusal by the
    // device.
    GraphicsHandle handle = 0;
    if (pData->textureType != 2)
        handle = gGraphicsInterface->CreateTextureBuffer(pData->width, pData->height, sTextureFaceCount(pData),
                                                         pData->mipLevelCount, pData->texFormat, pData->textureType);
    if (handle == 0 && sTextureNoteOnce(pAsset, TEXTURE_NOTE_NO_DEVICE))
        XDebugPrintf("Texture %s of type %d could not be made on the device", pAsset->assetPath.CStr(),
                     pData->textureType);
    return handle;
}

// The new handle is returned but not stored: sTextureGetBuffer puts it into the definition, and
// any other caller has to keep and release it.
GraphicsHandle TextureCreateTextureBuffer(XAsset* pTexture)
{
    static int sPerfSlot = -1;
    PerfEvent perf("TextureCreateTextureBuffer", "", &sPerfSlot);
    Texture* pDefTexture = nullptr;
    // Held while the data pointer is in use. TextureLoad takes the same lock again inside this
    // one, so the lock has to nest.
    DefAutoLock lock(pTexture, ASSET_TYPE_TEXTURE, (void**)&pDefTexture);
    const DefTextureImportData* pData = sTextureUsableData(pTexture, pDefTexture);
    if (pData == nullptr)
        return 0;
    GraphicsHandle handle = sTextureMakeDeviceTexture(pTexture, pData);
    if (handle == 0 || pData->textureType == 3)
        return handle;
    // Faces times levels equals the image count, which the checks made sure of, so every stored
    // image is loaded exactly once.
    for (int face = 0; face < sTextureFaceCount(pData); face++)
    {
        for (int mip = 0; mip < pData->mipLevelCount; mip++)
            TextureLoad(pTexture, handle, face, mip);
    }
    if (pData->mipMapGeneration == 0 && pData->textureStorageEncoding != TEXTURE_TYPE_RAW_BITS)
        XDebugPrintf("Autogeneration of mipmaps is not implemented on load for %s", pTexture->assetPath.CStr());
    return handle;
}

// The level's stored rows into the locked rows, in one read when the pitches agree.
static bool sTextureLoadRaw(XAsset* pAsset, const DefTextureImage& image, uint8_t* pBits, int pitch,
                            int lockedPitch)
{
    uintptr_t base = (uintptr_t)image.pImage;
    // With equal pitches the rows lie in device memory just as they are stored.
    if (lockedPitch == pitch)
        return AssetCatalogLoadHWBuffer(pAsset, pBits, 0, (uint32_t)image.imageSize, base);
    // The shorter pitch is copied so that neither row is overrun: with 100 stored and 128 locked,
    // 100 bytes are read from 0, 100, 200 and written at 0, 128, 256.
    int rowBytes = pitch < lockedPitch ? pitch : lockedPitch;
    bool loaded = true;
    // The row count comes from the stored size, not the pixel height, as a format's row may cover
    // several lines of pixels. The first failed read stops the loop, and TextureLoad then clears
    // the whole level.
    for (int row = 0; loaded && row < image.imageSize / pitch; row++)
        loaded = AssetCatalogLoadHWBuffer(pAsset, pBits + (size_t)row * lockedPitch, (uint32_t)(row * pitch),
                                          (uint32_t)rowBytes, base);
    return loaded;
}

static bool sTextureLoadEncoded(XAsset* pAsset, const DefTextureImportData* pData, const DefTextureImage& image,
                                ImageSpec* pDest)
{
    // The encoded bytes are needed only until decoding ends; the pixels go directly into the
    // memory pDest describes.
    uint8_t* pBytes = sTextureReadImageBytes(pAsset, image);
    bool decoded =
        pBytes != nullptr && TextureLoadImage(pData->textureStorageEncoding, pDest, pBytes, image.imageSize,
                                             pAsset->assetPath);
    XFree(pBytes);
    if (!decoded)
        XDebugPrintf("Failed to read texture %s", pAsset->assetPath.CStr());
    return decoded;
}

void TextureLoad(XAsset* pTexture, GraphicsHandle texture, int face, int mip)
{
    uint64_t start = TimerGetTicks();
    Texture* pDefTexture = nullptr;
    DefAutoLock lock(pTexture, ASSET_TYPE_TEXTURE, (void**)&pDefTexture);
    const DefTextureImportData* pData = pDefTexture->pTextureImportData;
    // Levels of one face lie together: level 2 of face 3 with 5 levels is image 17.
    int imageIndex = mip + face * pData->mipLevelCount;
    XASSERT_CHECK(imageIndex < pData->imageCount, "imageIndex < pTextureData->imageCount", "");
    int width = sTextureLevelSize(pData->width, mip);
    int height = sTextureLevelSize(pData->height, mip);
    int pitch = TextureFormatPitch(width, pData->texFormat);
    int lockedPitch = 0;
    // The device chooses the locked pitch, which may differ from the stored one, so every write
    // below has to step by lockedPitch.
    uint8_t* pBits = (uint8_t*)gGraphicsInterface->LockTextureBuffer(pTexture, texture, mip, face, &lockedPitch);
    XASSERT(pBits);
    const DefTextureImage& image = pData->pImages[imageIndex];
    // Describes the locked device memory without owning it, so it must not be freed as an image.
    // Only the encoded path uses it.
    ImageSpec dest = {pBits, width, height, lockedPitch, pData->texFormat};
    bool loaded = pData->textureStorageEncoding == TEXTURE_TYPE_RAW_BITS
                      ? sTextureLoadRaw(pTexture, image, pBits, pitch, lockedPitch)
                      : sTextureLoadEncoded(pTexture, pData, image, &dest);
    // Device memory holds whatever it held before: a failed load draws as transparent black.
    if (!loaded)
        memset(pBits, 0, (size_t)TextureFormatRows(height, pData->texFormat) * lockedPitch);
    int ms = TimerGetElapsedMs(start);
    if (ms > TEXTURE_SLOW_LOAD_MS)
        XDebugPrintf("slow loading texture %s %d ms", pTexture->assetPath.CStr(), ms);
    // Reached after a failed load as well, so each lock is matched by an unlock. The time above
    // was taken before this call and leaves it out.
    gGraphicsInterface->UnlockTextureBuffer(pTexture, texture, mip, face);
}

// Refills the existing buffer in place from the stored images, so the handle stays the same for
// whoever holds it.
void TextureReloadDynamicTexture(XAsset* pTexture)
{
    static int sPerfSlot = -1;
    PerfEvent perf("TextureReloadDynamicTexture", "", &sPerfSlot);
    Texture* pDefTexture = TextureGetDef(pTexture);
    // With no buffer there is nothing to refill; creating one already loads the current data.
    if (pDefTexture->textureBuffer == 0)
    {
        TextureGetTextureBuffer(pTexture);
        return;
    }
    const DefTextureImportData* pData = pDefTexture->pTextureImportData;
    for (int face = 0; face < sTextureFaceCount(pData); face++)
    {
        for (int mip = 0; mip < pData->mipLevelCount; mip++)
            TextureLoad(pTexture, (GraphicsHandle)pDefTexture->textureBuffer, face, mip);
    }
}

// Tells only of the texture's own buffer and creates none: a texture drawn from an atlas page can
// answer false while its page has one.
bool TextureHasTextureBuffer(XAsset* pTexture)
{
    return TextureGetDef(pTexture)->textureBuffer != 0;
}

// Clearing the handle makes a second call do nothing and lets the next request create a new
// buffer.
void TextureReleaseTextureBuffer(Texture* pDefTexture)
{
    if (pDefTexture->textureBuffer == 0)
        return;
    gGraphicsInterface->ReleaseTextureBuffer((GraphicsHandle)pDefTexture->textureBuffer);
    pDefTexture->textureBuffer = 0;
}

void TextureReleaseAllTextureBuffers()
{
    XList<XAsset*> textures;
    AssetCatalogGetAssetsOfType(ASSET_TYPE_TEXTURE, &textures);
    for (XListNode<XAsset*>* pIter = textures.GetHeadIter(); pIter != nullptr;)
    {
        XAsset* pAsset = textures.GetNextIter(&pIter);
        // Only loaded assets can hold a buffer. The definition is read directly, not through
        // TextureGetDef, as nothing should be fetched merely to be released.
        if (AssetIsLoaded(pAsset))
            TextureReleaseTextureBuffer((Texture*)pAsset->pAssetData->pDefinition);
    }
}

// ---- CPU pixels ----

static bool sTextureReadRawImage(XAsset* pAsset, const DefTextureImportData* pData, ImageSpec* pSpec)
{
    if (!ImageFormatHasPixels(pData->texFormat))
    {
        XDebugPrintf("Texture %s has no pixels to copy in format %d", pAsset->assetPath.CStr(), pData->texFormat);
        return false;
    }
    uint8_t* pBits = sTextureReadImageBytes(pAsset, pData->pImages[0]);
    *pSpec = ImageSpec{pBits, pData->width, pData->height, TextureFormatPitch(pData->width, pData->texFormat),
                       pData->texFormat};
    // Bits already in the wanted format and bits that convert both return true; a failed read
    // returns false before any conversion is tried. Only a failed conversion goes on to free the
    // pixels.
    if (pBits == nullptr || pData->texFormat == TEXTUREFORMAT_ARGB8888 ||
        ImageBufferConvertToFormat(pSpec, TEXTUREFORMAT_ARGB8888))
        return pBits != nullptr;
    ImageSpecFree(pSpec);
    return false;
}

static bool sTextureDecodeImage(XAsset* pAsset, const DefTextureImportData* pData, ImageSpec* pSpec)
{
    uint8_t* pBytes = sTextureReadImageBytes(pAsset, pData->pImages[0]);
    // Allocated even when the read failed, so that both kinds of failure leave through the same
    // cleanup below.
    ImageSpecAllocate(pSpec, pData->width, pData->height, TEXTUREFORMAT_ARGB8888, pAsset->assetPath);
    bool decoded = pBytes != nullptr && TextureLoadImage(pData->textureStorageEncoding, pSpec, pBytes,
                                                         pData->pImages[0].imageSize, pAsset->assetPath);
    XFree(pBytes);
    if (decoded)
        return true;
    XDebugPrintf("Failed to read texture %s", pAsset->assetPath.CStr());
    ImageSpecFree(pSpec);
    return false;
}

// On success the pixels are ARGB8888, in a block the caller then owns.
bool TextureGetImageData(XAsset* pTexture, ImageSpec* pSpec)
{
    Texture* pDefTexture = nullptr;
    DefAutoLock lock(pTexture, ASSET_TYPE_TEXTURE, (void**)&pDefTexture);
    *pSpec = ImageSpec{};
    const DefTextureImportData* pData = sTextureUsableData(pTexture, pDefTexture);
    if (pData == nullptr)
        return false;
    // Mip chains, several faces and render targets are refused here. A type 3 texture, whose
    // encoding was not checked, has no images and so gets no further.
    if (pData->imageCount != 1)
    {
        XDebugPrintf("Texture %s has %d images, not one", pTexture->assetPath.CStr(), pData->imageCount);
        return false;
    }
    if (pData->textureStorageEncoding == TEXTURE_TYPE_RAW_BITS)
        return sTextureReadRawImage(pTexture, pData, pSpec);
    return sTextureDecodeImage(pTexture, pData, pSpec);
}

void TextureFreeImageData(uint8_t** ppBits)
{
    XFree(*ppBits);
    *ppBits = nullptr;
}

// The copy is made once and kept in the definition: callers must not free it, and it lasts until
// the asset is detached. A failure returns null and is not remembered, so the next call tries
// again.
const uint32_t* TextureGetBitsRgbaI(XAsset* pTexture)
{
    pTexture = sTextureRunTimeOwner(pTexture);
    Texture* pDefTexture = TextureGetDef(pTexture);
    ImageSpec spec;
    if (pDefTexture->rgbaBits == nullptr && TextureGetImageData(pTexture, &spec))
    {
        XASSERT(spec.format == TEXTUREFORMAT_ARGB8888);
        pDefTexture->rgbaBits = spec.pImage;
    }
    return (const uint32_t*)pDefTexture->rgbaBits;
}

// ---- Run-time textures ----

static XAsset* sTextureNewMemoryAsset(int width, int height, int texFormat, int textureType, int imageCount)
{
    DefHeader* pDefHeader = DefHeaderNew(gpTextureDefMap);
    Texture* pDefTexture = (Texture*)pDefHeader->pDefinition;
    DefTextureImportData* pData = (DefTextureImportData*)XMallocZero((int)sizeof(DefTextureImportData));
    // Defaults go in before the fields below are set, as they would otherwise overwrite them.
    DefinitionFillBlockWithDefaults(pData, gpDefTextureImportDataDefMap);
    pData->width = width;
    pData->height = height;
    pData->texFormat = texFormat;
    pData->textureStorageEncoding = TEXTURE_TYPE_RAW_BITS;
    pData->textureType = textureType;
    pData->mipLevelCount = 1;
    pData->imageCount = imageCount;
    // A count of 0 is allowed, and the checks ask for an image array only when the count is above
    // 0.
    pData->pImages = (DefTextureImage*)XMallocZeroOrNull(imageCount * (int)sizeof(DefTextureImage));
    XASSERT(pDefTexture->pTextureImportData == NULL);
    pDefTexture->pTextureImportData = pData;
    // The pixels are the caller's: the definition borrows them as pack data borrows its file.
    pDefHeader->flags |= DEF_HEADER_HW_BUFFERS_IN_FILE;
    return AssetCatalogNewMemoryAsset(ASSET_TYPE_TEXTURE, pDefHeader);
}

// The caller must keep pBits alive as long as the asset uses it. For a raw image imageSize has to
// equal the format's exact size, 64 bytes for 4 by 4 in ARGB8888, or the texture is refused when
// its buffer is requested.
XAsset* TextureCreateMemoryTexture(int width, int height, int imageSize, int texFormat, void* pBits)
{
    XAsset* pAsset = sTextureNewMemoryAsset(width, height, texFormat, 0, 1);
    DefTextureImage* pImage = &((Texture*)pAsset->pAssetData->pDefinition)->pTextureImportData->pImages[0];
    *pImage = DefTextureImage{imageSize, (uint8_t*)pBits};
    return pAsset;
}

// No device texture is made yet: the first request for the buffer creates it and, as type 3, loads
// nothing into it.
XAsset* TextureCreateRenderTarget(int width, int height, int texFormat)
{
    return sTextureNewMemoryAsset(width, height, texFormat, 3, 0);
}

// Wraps a handle that already exists, so buffer requests return it without creating one. It is
// released like any other buffer, so the caller gives up ownership.
XAsset* TextureCreateAttached(int width, int height, int texFormat, GraphicsHandle texture)
{
    XAsset* pAsset = sTextureNewMemoryAsset(width, height, texFormat, 0, 0);
    ((Texture*)pAsset->pAssetData->pDefinition)->textureBuffer = (int32_t)texture;
    return pAsset;
}

// ---- Atlas ----

// A stale link: the texture is loaded again once per load, from its sources while they are there,
// unless it is locked or could not be loaded again (made in memory); the draw keeps the texture's
// own UVs either way. Its compiled file says what the pages held when they were made: loaded from
// it, a font's layer texture whose glyphs moved onto a page would have no pixels of its own.
static void sTextureAtlasReload(XAsset* pAsset, const char* message)
{
    if (sTextureHasNote(pAsset, TEXTURE_NOTE_ATLAS_RELOADED))
        return;
    // Reloading replaces the definition, which a holder of the lock may still be using.
    if (pAsset->lockCount > 0 || !AssetIsSourceOrPack(pAsset))
    {
        if (sTextureNoteOnce(pAsset, TEXTURE_NOTE_ATLAS_KEPT))
            XDebugPrintf("%s %s, but it cannot be reloaded now: drawn on its own", message, pAsset->assetPath.CStr());
        // Only the kept note was set, so the reload can still happen on a later call, once the
        // lock is gone.
        return;
    }
    XDebugPrintf("%s %s", message, pAsset->assetPath.CStr());
    // Has to be set before the reload, whose detach would otherwise drop the notes.
    if (gpTextureAppData != nullptr)
        gpTextureAppData->mpReloading = pAsset;
    AssetReloadFromSources(pAsset);
    if (gpTextureAppData != nullptr)
        gpTextureAppData->mpReloading = nullptr;
    // Covers a texture that had no notes when it was detached; without this it would be reloaded
    // on every check while the link stays stale.
    sTextureNoteOnce(pAsset, TEXTURE_NOTE_ATLAS_RELOADED);
}

// The data of the page the texture draws from; null when it draws on its own, after reloading a
// link the atlas no longer holds.
static const DefTextureImportData* sTextureAtlasPage(XAsset* pTexture)
{
    const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    if (pData == nullptr)
        return nullptr;
    if (pData->atlasTexture == nullptr)
    {
        // A key of 1 with no page counts as a stale link too.
        if (pData->atlasKey == 1)
            sTextureAtlasReload(pTexture, "reimporting atlased font texture");
        return nullptr;
    }
    const DefTextureImportData* pPage = TextureGetDef(pData->atlasTexture)->pTextureImportData;
    // Equal keys show that the page still belongs to this link: a texture with key 7 on a page
    // with key 9 is reloaded, and so is one whose page has no data.
    if (pPage != nullptr && pPage->atlasKey == pData->atlasKey)
        return pPage;
    sTextureAtlasReload(pTexture, "didn't find asset in atlas forcing a reimport");
    // Null even if the reload mended the link; the next call follows the new one. The reload may
    // have freed pData, so it must not be read after this point.
    return nullptr;
}

// Runs the check only for the reload it may cause; the page itself is not needed.
void TextureCheckAtlas(XAsset* pTexture)
{
    sTextureAtlasPage(pTexture);
}

bool TextureAtlasRemapUVs(XAsset* pTexture, const Vec2* pUVsIn, Vec2* pUVsOut, int count)
{
    const DefTextureImportData* pPage = sTextureAtlasPage(pTexture);
    // On false pUVsOut is left unwritten, and the caller draws with its own UVs and the texture's
    // own buffer.
    if (pPage == nullptr)
        return false;
    const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    float pageWidth = (float)pPage->width;
    float pageHeight = (float)pPage->height;
    for (int i = 0; i < count; i++)
    {
        // Maps 0 to 1 across the texture onto its place on the page: at offset 128 and width 64 on
        // a page 512 wide, 0 gives 0.25, 0.5 gives 0.3125 and 1 gives 0.375. Each component is
        // read before it is written, so both arrays may be the same one.
        pUVsOut[i].x = Lerp((float)pData->atlasOffset.x / pageWidth,
                            (float)(pData->atlasOffset.x + pData->width) / pageWidth, pUVsIn[i].x);
        pUVsOut[i].y = Lerp((float)pData->atlasOffset.y / pageHeight,
                            (float)(pData->atlasOffset.y + pData->height) / pageHeight, pUVsIn[i].y);
    }
    return true;
}
