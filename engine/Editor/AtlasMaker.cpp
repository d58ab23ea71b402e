#include "AtlasMaker.h"

#include "AtlasPacker.h"

#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "core/XTime.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/AtlasMakerSchema.h"
#include "data/DefHeader.h"
#include "data/DefLoad.h"
#include "data/DefMap.h"
#include "data/Definition.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/TextureImport.h"
#include "render/Structure.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

#include "WinSignal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

// A page texture with the key of its image: a place is on the page while the keys agree.
using AtlasPageKeyed = std::pair<XAsset*, int32_t>;

// One ".atlasmaker" file being made.
struct AtlasJob
{
    XString path;                               // its asset path
    XString base;                               // "<xbin>/atlases/" + the path without its extension
    bool failed;
    bool keptOffKnown;
    bool keptOffRead;                           // every structure read, with what it draws with
    bool fontTexturesKnown;
    XAsset* pUnreadFont;                        // a font of the sources that does not read; null when all do
    XAsset* pUnreadLayer;                       // the layer picture of it that does not read; null for the font itself
    bool fontTexturesAsked;                     // a rule of the group under way took a texture
    std::set<XAsset*> fontTextures;             // layer textures of every font of the sources that reads
    std::set<XAsset*> structureTextures;        // what every structure in the catalog draws with
    std::map<XAsset*, AssetSourceTimes> readTimes;   // each source a page group read, as it was then
    std::vector<XAsset*> candidates;            // every texture and font of the sources, as the run began
    std::map<AtlasPageKeyed, XAsset*> vacated;  // a page a group made in this run took an asset from, with one
};

// What a page group is made of: the assets its rules take, those its pages hold that its rules no
// longer take (given back their own pictures), and the pages of other groups the first leave.
struct AtlasGroupPlan
{
    std::vector<XAsset*> listed;
    std::vector<XAsset*> givenBack;
    std::map<AtlasPageKeyed, XAsset*> left;
};

// A texture's place, kept until the page image is written.
struct AtlasTexturePlacement
{
    XAsset* pTexture;
    Vec2I place;
};

// A glyph's trimmed rectangle on the page (all zero when empty) and its offsets.
struct AtlasGlyphPlacement
{
    RectI rect;
    Vec2I offset;
};

struct AtlasFontPlacement
{
    XAsset* pFont;
    std::vector<std::vector<AtlasGlyphPlacement>> layers;
};

// One page being built.
struct AtlasPage
{
    AtlasPacker packer;
    uint8_t* pPixels;                           // ATLAS_PAGE_SIZE square, ARGB8888, zero-filled
    XString name;                               // "<base>-<page name>-<n>" without an extension
    XAsset* pPageTexture;
    int32_t key;                                // made from the image once it is written
    std::vector<AtlasTexturePlacement> textures;
    std::vector<AtlasFontPlacement> fonts;
};

// Assets tried on a page between the lines saying how far it got; a font, with its many glyphs,
// says so on its own.
constexpr int ATLAS_PROGRESS_INTERVAL = 64;

enum AtlasPlaceAssetResult
{
    ATLAS_ASSET_NO_ROOM = 1,
    ATLAS_ASSET_PLACED = 2,
    ATLAS_ASSET_FAILED = 3,
};

// ---- Names ----

// In lower case, as asset paths are: the page texture's source is the image written here.
static XString sAtlasPageName(const AtlasJob& job, const char* pageName, int number)
{
    return AssetPathNormalize(XStringFormat("%s-%s-%d", job.base.CStr(), pageName, number));
}

static XString sAtlasPageFullPath(const AtlasJob& job, const char* pageName, int number)
{
    return FullPathFromAssetPath(sAtlasPageName(job, pageName, number) + ".png");
}

// ---- Rules ----

// The size of a "!" rule: a whole number of pixels, digits only; one past the page stands for any
// larger. False when the text is none.
static bool sAtlasReadSize(const char* text, int* pSize)
{
    int size = 0;
    for (const char* p = text; *p != 0; p++)
    {
        if (*p < '0' || *p > '9')
            return false;
        size = std::min(size * 10 + (*p - '0'), ATLAS_PAGE_SIZE + 1);
    }
    *pSize = size;
    return text[0] != 0;
}

bool AtlasWildcardMatch(const char* pattern, const char* path)
{
    // Greedy with one step back to the last '*': linear in both lengths for any pattern.
    const char* pStar = nullptr;
    const char* pResume = nullptr;
    while (*path != 0)
    {
        char p = XAsciiToLower(*pattern);
        bool slashes = (p == '/' || p == '\\') && (*path == '/' || *path == '\\');
        if (p == '*')
        {
            pStar = pattern++;
            pResume = path;
        }
        else if (p != 0 && (p == '?' || p == *path || slashes))
        {
            pattern++;
            path++;
        }
        else if (pStar != nullptr)
        {
            pattern = pStar + 1;
            path = ++pResume;
        }
        else
        {
            return false;
        }
    }
    while (*pattern == '*')
        pattern++;
    return *pattern == 0;
}

// An asset of the sources; one that failed to load earlier counts, as it may read now.
static bool sAtlasIsSource(const XAsset* pAsset)
{
    return AssetIsSourceOrPack(pAsset) || (pAsset->assetLocation == ASSET_LOCATION_FAILURE && gCompilingMode &&
                                           AssetPathFileExists(pAsset->assetPath));
}

// Whether the asset reads; one that failed to load earlier is tried again.
static bool sAtlasReads(XAsset* pAsset)
{
    if (pAsset->assetLocation == ASSET_LOCATION_FAILURE && pAsset->lockCount == 0)
        AssetCatalogPurgeAsset(pAsset);
    AssetGetPtr(pAsset);
    return pAsset->assetLocation != ASSET_LOCATION_FAILURE;
}

static XAsset* sAtlasFirstUnread(const std::vector<XAsset*>& assets)
{
    auto unread = std::find_if(assets.begin(), assets.end(), [](XAsset* pAsset) { return !sAtlasReads(pAsset); });
    return unread != assets.end() ? *unread : nullptr;
}

// The structure, its materials, then their textures, each read before what it names is looked at;
// null when all read.
static XAsset* sAtlasStructureUnread(XAsset* pStructure, std::vector<XAsset*>* pTextures)
{
    if (!sAtlasReads(pStructure) || StructureGetImportData(pStructure, (const DefStructure*)AssetGetPtr(pStructure)) == nullptr)
        return pStructure;
    std::vector<XAsset*> materials;
    std::vector<XAsset*> textures;
    StructureGetTextures(pStructure, &materials, &textures);
    if (XAsset* pUnread = sAtlasFirstUnread(materials))
        return pUnread;
    // A material read only now names its textures: ask again.
    materials.clear();
    textures.clear();
    StructureGetTextures(pStructure, &materials, &textures);
    pTextures->insert(pTextures->end(), textures.begin(), textures.end());
    return sAtlasFirstUnread(textures);
}

// What a structure that does not read draws with is not known, so no page can be told to keep it
// off: the file is not made. False, said, then.
static bool sAtlasStructureReads(const AtlasJob& job, XAsset* pStructure, std::vector<XAsset*>* pTextures)
{
    XAsset* pUnread = sAtlasStructureUnread(pStructure, pTextures);
    if (pUnread == nullptr)
        return true;
    XString drawnBy = pUnread != pStructure ? XStringFormat(", drawn by %s", pStructure->assetPath.CStr()) : XString();
    XDebugLogPrintf("AtlasMaker: can't read %s%s; the pages of %s are left as they were", pUnread->assetPath.CStr(),
                    drawnBy.CStr(), job.path.CStr());
    return false;
}

// A font reads with its layer textures, the pictures its glyphs are cut from; the layer that does
// not read, or null. A font read before its source named other layers is read again first.
static XAsset* sAtlasLayerUnread(XAsset* pFont)
{
    for (int pass = 0; pass < 2; pass++)
    {
        const Font* pDef = (const Font*)pFont->pAssetData->pDefinition;
        XAsset* pUnread = nullptr;
        for (int i = 0; i < pDef->layerCount && pUnread == nullptr; i++)
        {
            XAsset* pLayer = pDef->pLayers[i].assetTexture;
            if (pLayer != nullptr && !sAtlasReads(pLayer))
                pUnread = pLayer;
        }
        if (pUnread == nullptr || pass == 1 || pFont->lockCount != 0)
            return pUnread;
        AssetCatalogPurgeAsset(pFont);
        if (!sAtlasReads(pFont))
            return nullptr;
    }
    return nullptr;
}

// A font's layer textures never go on a page by themselves: they go with their font. The first
// font that does not read (or one of whose layer textures does not) is kept, as which textures are
// its layers is not known.
static void sAtlasFindFontTextures(AtlasJob* pJob)
{
    if (pJob->fontTexturesKnown)
        return;
    pJob->fontTexturesKnown = true;
    // Looking writes nothing: a run that fails leaves every compiled file as it was.
    AssetCompileInMemory inMemory;
    XList<XAsset*> fonts;
    AssetCatalogGetAssetsOfType(ASSET_TYPE_FONT, &fonts);
    for (XListNode<XAsset*>* pNode = fonts.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        XAsset* pFont = pNode->mValue;
        if (!sAtlasIsSource(pFont))
            continue;
        XAsset* pLayer = nullptr;
        if (!sAtlasReads(pFont) || (pLayer = sAtlasLayerUnread(pFont)) != nullptr ||
            pFont->assetLocation == ASSET_LOCATION_FAILURE)
        {
            if (pJob->pUnreadFont == nullptr)
            {
                pJob->pUnreadFont = pFont;
                pJob->pUnreadLayer = pLayer;
            }
            continue;
        }
        const Font* pDef = (const Font*)pFont->pAssetData->pDefinition;
        for (int i = 0; i < pDef->layerCount; i++)
            pJob->fontTextures.insert(pDef->pLayers[i].assetTexture);
    }
}

// A structure draws its textures whole (it cannot draw from a page): they never go on a page.
// False, said, when a structure or what it draws with does not read.
static bool sAtlasFindKeptOffTextures(AtlasJob* pJob)
{
    if (pJob->keptOffKnown)
        return pJob->keptOffRead;
    pJob->keptOffKnown = true;
    AssetCompileInMemory inMemory;
    XList<XAsset*> structures;
    AssetCatalogGetAssetsOfType(ASSET_TYPE_STRUCTURE, &structures);
    std::vector<XAsset*> textures;
    bool read = true;
    for (XListNode<XAsset*>* pNode = structures.GetHeadIter(); pNode != nullptr && read; pNode = pNode->mpNext)
    {
        if (sAtlasIsSource(pNode->mValue))
            read = sAtlasStructureReads(*pJob, pNode->mValue, &textures);
    }
    pJob->structureTextures.insert(textures.begin(), textures.end());
    pJob->keptOffRead = read;
    return read;
}

static bool sAtlasIsKeptOff(AtlasJob* pJob, XAsset* pAsset)
{
    sAtlasFindKeptOffTextures(pJob);
    sAtlasFindFontTextures(pJob);
    pJob->fontTexturesAsked = true;
    return pJob->fontTextures.count(pAsset) != 0 || pJob->structureTextures.count(pAsset) != 0;
}

// A texture the group's rules took may be a layer of a font that does not read, which would then
// go on a page by itself: the group is not made. False, said, then.
static bool sAtlasFontLayersKnown(const AtlasJob& job, const char* pageName)
{
    if (!job.fontTexturesAsked || job.pUnreadFont == nullptr)
        return true;
    if (job.pUnreadLayer != nullptr)
        XDebugLogPrintf("AtlasMaker: can't read %s, a layer of %s; the pages of %s are left as they were",
                        job.pUnreadLayer->assetPath.CStr(), job.pUnreadFont->assetPath.CStr(), pageName);
    else
        XDebugLogPrintf("AtlasMaker: can't read %s; the pages of %s are left as they were",
                        job.pUnreadFont->assetPath.CStr(), pageName);
    return false;
}

// Loads the texture, compiling it when need be; none is once a stop signal came. One that does not
// read stays, for the group's read to refuse it.
static bool sAtlasTextureExceeds(XAsset* pAsset, int size)
{
    if (pAsset->assetType != ASSET_TYPE_TEXTURE || PlatformStopSignal() != 0 || !sAtlasReads(pAsset))
        return false;
    const DefTextureImportData* pData = ((Texture*)AssetGetPtr(pAsset))->pTextureImportData;
    return pData != nullptr && (pData->width > size || pData->height > size);
}

// Moves the assets the test picks from one list to the end of the other (or nowhere).
template <typename Test>
static void sAtlasMoveMatching(std::vector<XAsset*>* pFrom, std::vector<XAsset*>* pTo, Test test)
{
    std::vector<XAsset*> kept;
    for (XAsset* pAsset : *pFrom)
    {
        int verdict = test(pAsset);             // 0 stays, 1 moves, 2 only leaves
        if (verdict == 0)
            kept.push_back(pAsset);
        else if (verdict == 1 && pTo != nullptr)
            pTo->push_back(pAsset);
    }
    pFrom->swap(kept);
}

static void sAtlasApplyRule(AtlasJob* pJob, const char* rule, std::vector<XAsset*>* pPool,
                            std::vector<XAsset*>* pPage)
{
    if (rule[0] == '-')
    {
        sAtlasMoveMatching(pPage, pPool, [&](XAsset* p) { return AtlasWildcardMatch(rule + 1, p->assetPath) ? 1 : 0; });
        return;
    }
    if (rule[0] == '!')
    {
        int size = 0;
        if (sAtlasReadSize(rule + 1, &size) && size >= 1)
            sAtlasMoveMatching(pPage, pPool, [&](XAsset* p) { return sAtlasTextureExceeds(p, size) ? 1 : 0; });
        return;
    }
    sAtlasMoveMatching(pPool, pPage, [&](XAsset* p) {
        if (!AtlasWildcardMatch(rule, p->assetPath))
            return 0;
        return p->assetType == ASSET_TYPE_TEXTURE && sAtlasIsKeptOff(pJob, p) ? 2 : 1;
    });
}

void AtlasApplyFileMatch(const char* rule, std::vector<XAsset*>* pPool, std::vector<XAsset*>* pPage)
{
    AtlasJob job = {};
    sAtlasApplyRule(&job, rule, pPool, pPage);
}

static int64_t sAtlasAssetArea(XAsset* pAsset)
{
    const DefTextureImportData* pData = ((Texture*)AssetGetPtr(pAsset))->pTextureImportData;
    return pData != nullptr ? (int64_t)pData->width * pData->height : 0;
}

void AtlasAssetOrder(std::vector<XAsset*>* pAssets)
{
    std::stable_sort(pAssets->begin(), pAssets->end(), [](XAsset* a, XAsset* b) {
        bool aTexture = a->assetType == ASSET_TYPE_TEXTURE;
        bool bTexture = b->assetType == ASSET_TYPE_TEXTURE;
        if (aTexture != bTexture)
            return aTexture;
        return aTexture && sAtlasAssetArea(a) > sAtlasAssetArea(b);
    });
}

// ---- Places on pages ----

// What the atlas maker wrote into a compiled texture or font.
struct AtlasLayerPlace
{
    XAsset* pPage;
    int32_t key;
    std::vector<DefFontGlyph> glyphs;           // rectangles and offsets on the page
};

struct AtlasKeptPlace
{
    XAsset* pPage;
    int32_t key;
    Vec2I offset;
    std::vector<AtlasLayerPlace> layers;        // a font's
};

// False when the data holds no place (0 is "not atlased").
static bool sAtlasReadPlace(XAsset* pAsset, AtlasKeptPlace* pPlace)
{
    if (pAsset->assetType == ASSET_TYPE_TEXTURE)
    {
        const DefTextureImportData* pData = ((const Texture*)pAsset->pAssetData->pDefinition)->pTextureImportData;
        if (pData == nullptr || pData->atlasKey == 0)
            return false;
        *pPlace = AtlasKeptPlace{pData->atlasTexture, pData->atlasKey, pData->atlasOffset, {}};
        return true;
    }
    const Font* pFont = (const Font*)pAsset->pAssetData->pDefinition;
    bool placed = false;
    for (int i = 0; i < pFont->layerCount; i++)
    {
        const DefFontLayer& layer = pFont->pLayers[i];
        placed = placed || layer.textureAtlasKey != 0;
        pPlace->layers.push_back(AtlasLayerPlace{layer.assetTextureAtlas, layer.textureAtlasKey,
                                                 std::vector<DefFontGlyph>(layer.pGlyphs, layer.pGlyphs + layer.glyphCount)});
    }
    return placed;
}

// ---- Up-to-date check ----

static uint64_t sAtlasFileTime(const char* path)
{
    uint64_t time = 0;
    XGetFileLastWriteTime(path, &time);
    return time;
}

// The pages of a group as they are on disk.
struct AtlasPagesOnDisk
{
    uint64_t newest;                            // the latest time of any of their files
    std::map<XAsset*, int32_t> keys;            // each page texture's key
};

// The assets' compiled files are written between a page's image and its texture's compiled file,
// so a page is as new as the later of the two.
static bool sAtlasReadPages(const AtlasJob& job, const char* pageName, AtlasPagesOnDisk* pPages)
{
    for (int n = 0; n < ATLAS_MAX_PAGES; n++)
    {
        uint64_t imageTime = 0;
        if (!XGetFileLastWriteTime(sAtlasPageFullPath(job, pageName, n), &imageTime))
            break;
        XString texturePath = sAtlasPageName(job, pageName, n) + ".texture";
        uint64_t textureTime = sAtlasFileTime(DefLoadXbinPathFromAssetPath(texturePath));
        pPages->newest = std::max({pPages->newest, imageTime, textureTime});
        XAsset* pPage = AssetPtrFromPath(texturePath, ASSET_TYPE_TEXTURE);
        const DefTextureImportData* pData = TextureGetDef(pPage)->pTextureImportData;
        pPages->keys[pPage] = pData != nullptr ? pData->atlasKey : 0;
    }
    return !pPages->keys.empty();
}

enum AtlasPlaceState
{
    ATLAS_PLACE_NONE,                           // left out when the pages were made, or compiled since
    ATLAS_PLACE_ON_PAGE,                        // on one of the pages as they are now
    ATLAS_PLACE_GONE,                           // on a page that no longer holds it
};

static bool sAtlasPagesHold(const AtlasPagesOnDisk& pages, XAsset* pPage, int32_t key)
{
    auto found = pages.keys.find(pPage);
    return found != pages.keys.end() && found->second == key;
}

// Every page a place is on: a texture's, or each layer's of a font.
static std::vector<AtlasPageKeyed> sAtlasPlacePages(const XAsset* pAsset, const AtlasKeptPlace& place)
{
    std::vector<AtlasPageKeyed> on;
    if (pAsset->assetType == ASSET_TYPE_TEXTURE)
        on.emplace_back(place.pPage, place.key);
    for (const AtlasLayerPlace& layer : place.layers)
        on.emplace_back(layer.pPage, layer.key);
    return on;
}

static AtlasPlaceState sAtlasPlaceState(XAsset* pAsset, const AtlasPagesOnDisk& pages)
{
    AssetGetPtr(pAsset);
    AtlasKeptPlace place = {};
    if (pAsset->assetLocation == ASSET_LOCATION_FAILURE || !sAtlasReadPlace(pAsset, &place))
        return ATLAS_PLACE_NONE;
    std::vector<AtlasPageKeyed> on = sAtlasPlacePages(pAsset, place);
    bool onPages = std::all_of(on.begin(), on.end(), [&pages](const AtlasPageKeyed& page) {
        return sAtlasPagesHold(pages, page.first, page.second);
    });
    return onPages ? ATLAS_PLACE_ON_PAGE : ATLAS_PLACE_GONE;
}

// The place an asset holds as the run finds it: its data once loaded, else its compiled file while
// fresh (a stale one is compiled afresh, without a place, at its next use). False for none.
static bool sAtlasFoundPlace(XAsset* pAsset, AtlasKeptPlace* pPlace)
{
    if (!AssetIsLoaded(pAsset) && DefLoadXbinIsStale(pAsset))
        return false;
    AssetGetPtr(pAsset);
    return pAsset->assetLocation != ASSET_LOCATION_FAILURE && sAtlasReadPlace(pAsset, pPlace);
}

// The assets of the sources, other than those listed, that the pages hold as the run finds them.
static std::vector<XAsset*> sAtlasOthersOnPages(const AtlasJob& job, const std::vector<XAsset*>& listed,
                                                const AtlasPagesOnDisk& pages)
{
    std::vector<XAsset*> others;
    if (pages.keys.empty())
        return others;
    std::set<XAsset*> picked(listed.begin(), listed.end());
    for (XAsset* pAsset : job.candidates)
    {
        AtlasKeptPlace place = {};
        if (picked.count(pAsset) != 0 || !sAtlasFoundPlace(pAsset, &place))
            continue;
        std::vector<AtlasPageKeyed> on = sAtlasPlacePages(pAsset, place);
        if (std::any_of(on.begin(), on.end(), [&pages](const AtlasPageKeyed& page) {
                return sAtlasPagesHold(pages, page.first, page.second);
            }))
            others.push_back(pAsset);
    }
    return others;
}

// The pages the assets are on as the run finds them, each with one of its assets: a
// group made of them anew takes them off those pages.
static std::map<AtlasPageKeyed, XAsset*> sAtlasPagesLeft(const std::vector<XAsset*>& assets)
{
    std::map<AtlasPageKeyed, XAsset*> left;
    for (XAsset* pAsset : assets)
    {
        AtlasKeptPlace place = {};
        if (!sAtlasFoundPlace(pAsset, &place))
            continue;
        for (const AtlasPageKeyed& page : sAtlasPlacePages(pAsset, place))
            left.emplace(page, pAsset);
    }
    return left;
}

// Why the asset needs its page made again; null when the page holds it as it is. A compiled file
// written after the pages counts only when it lost its place: one written again with its place
// (as a pack's compile does) changes nothing on a page.
static const char* sAtlasAssetChange(XAsset* pAsset, const AtlasPagesOnDisk& pages)
{
    uint64_t xbinTime = 0;
    if (!XGetFileLastWriteTime(DefLoadXbinPathFromAssetPath(pAsset->assetPath), &xbinTime))
        return "no xbin for";
    if (DefLoadXbinIsStale(pAsset))
        return "xbin is out of date for";
    // A fresh compiled file its type's check refuses: the group's read names it.
    if (!sAtlasReads(pAsset))
        return "it does not read";
    AtlasPlaceState state = sAtlasPlaceState(pAsset, pages);
    if (state == ATLAS_PLACE_GONE)
        return "the pages lost the place of";
    // A group with no page has left every asset off: whether it still would is tried on its own.
    if (state == ATLAS_PLACE_NONE && !pages.keys.empty() && xbinTime >= pages.newest)
        return "image is new";
    return nullptr;
}

// A font's page images are sources of its glyphs too. Why a layer texture of the font needs the
// page made again, with that layer; null when none does. A placed font's layers were written
// without pixels when the page was made: one that holds its own again was compiled since.
static const char* sAtlasLayerChange(XAsset* pAsset, XAsset** ppLayer)
{
    if (pAsset->assetType != ASSET_TYPE_FONT)
        return nullptr;
    AssetGetPtr(pAsset);
    if (pAsset->assetLocation == ASSET_LOCATION_FAILURE)
        return nullptr;
    const Font* pFont = (const Font*)pAsset->pAssetData->pDefinition;
    bool placed = pFont->layerCount > 0 && pFont->pLayers[0].textureAtlasKey != 0;
    for (int i = 0; i < pFont->layerCount; i++)
    {
        *ppLayer = pFont->pLayers[i].assetTexture;
        if (*ppLayer == nullptr)
            continue;
        if (DefLoadXbinIsStale(*ppLayer))
            return "xbin is out of date for";
        const DefTextureImportData* pData = TextureGetDef(*ppLayer)->pTextureImportData;
        if (placed && (pData == nullptr || pData->atlasKey != ATLAS_KEY_RELEASED_FONT_TEXTURE))
            return "xbin was compiled afresh for";
    }
    return nullptr;
}

// False, said, when an asset listed changed since the pages were made.
static bool sAtlasAssetsUnchanged(const std::vector<XAsset*>& assets, const AtlasPagesOnDisk& pages)
{
    for (XAsset* pAsset : assets)
    {
        const char* change = sAtlasAssetChange(pAsset, pages);
        if (change != nullptr)
        {
            XDebugPrintf("AtlasMaker: rebuilding page because %s: '%s'", change, pAsset->assetPath.CStr());
            return false;
        }
        XAsset* pLayer = nullptr;
        change = sAtlasLayerChange(pAsset, &pLayer);
        if (change != nullptr)
        {
            XDebugPrintf("AtlasMaker: rebuilding page because %s: '%s', a layer of '%s'", change,
                         pLayer->assetPath.CStr(), pAsset->assetPath.CStr());
            return false;
        }
    }
    return true;
}

// False, said, when a group made earlier in the run took an asset off one of the pages.
static bool sAtlasPagesKeptTheirAssets(const AtlasJob& job, const AtlasPagesOnDisk& pages)
{
    for (const auto& [pPage, key] : pages.keys)
    {
        auto found = job.vacated.find({pPage, key});
        if (found == job.vacated.end())
            continue;
        XDebugPrintf("AtlasMaker: rebuilding page because another page group took: '%s'",
                     found->second->assetPath.CStr());
        return false;
    }
    return true;
}

static bool sAtlasLeftOffEveryPage(AtlasJob* pJob, XAsset* pAsset, const char* pageName);

// Settings written since the pages were made (saved again as they were, their rules reordered or
// changed) leave the pages up to date while they hold exactly what the rules take now: every asset
// taken but what the maker leaves off every page, and no other. False, said, otherwise.
static bool sAtlasPagesHoldWhatIsTaken(AtlasJob* pJob, const char* pageName, const std::vector<XAsset*>& assets,
                                       const AtlasPagesOnDisk& pages)
{
    std::vector<XAsset*> others = sAtlasOthersOnPages(*pJob, assets, pages);
    if (!others.empty())
    {
        XDebugPrintf("AtlasMaker: rebuilding page because the rules no longer take: '%s'", others[0]->assetPath.CStr());
        return false;
    }
    for (XAsset* pAsset : assets)
    {
        if (sAtlasPlaceState(pAsset, pages) != ATLAS_PLACE_NONE || sAtlasLeftOffEveryPage(pJob, pAsset, pageName))
            continue;
        XDebugPrintf("AtlasMaker: rebuilding page because the pages do not hold: '%s'", pAsset->assetPath.CStr());
        return false;
    }
    return true;
}

// Of a group whose pages were read (none when it placed nothing).
static bool sAtlasPageIsUpToDate(AtlasJob* pJob, const char* pageName, const std::vector<XAsset*>& assets,
                                 const AtlasPagesOnDisk& pages)
{
    uint64_t makerTime = 0;
    if (!XGetFileLastWriteTime(FullPathFromAssetPath(pJob->path), &makerTime))
        return false;
    if (!sAtlasAssetsUnchanged(assets, pages) || !sAtlasPagesKeptTheirAssets(*pJob, pages))
        return false;
    if (makerTime >= pages.newest && !sAtlasPagesHoldWhatIsTaken(pJob, pageName, assets, pages))
        return false;
    XDebugPrintf("AtlasMaker: atlas is up to date.");
    return true;
}

// ---- Loading ----

static bool sAtlasInUse(const XAsset* pAsset)
{
    if (pAsset->lockCount == 0)
        return false;
    XDebugPrintf("AtlasMaker: %s is in use and cannot be reloaded; left out", pAsset->assetPath.CStr());
    return true;
}

static bool sAtlasReloadWritable(XAsset* pAsset)
{
    return !sAtlasInUse(pAsset) && AssetCatalogReloadAsWritable(pAsset);
}

enum AtlasLoadResult
{
    ATLAS_LOAD_READ,
    ATLAS_LOAD_LEFT_OUT,                        // in use: the page is made without it
    ATLAS_LOAD_UNREADABLE,                      // a source it needs does not read: no page is made
};

// One asset of a page group (or a layer of the font given), from its source, writable: its
// compiled file can be written again.
static AtlasLoadResult sAtlasReloadSource(AtlasJob* pJob, XAsset* pAsset, const XAsset* pFont, const char* pageName,
                                          std::vector<XAsset*>* pReloaded)
{
    if (sAtlasInUse(pAsset))
        return ATLAS_LOAD_LEFT_OUT;
    pJob->readTimes[pAsset] = AssetUtilSourceTimes(pAsset);
    if (AssetCatalogReloadAsWritable(pAsset))
    {
        pReloaded->push_back(pAsset);
        return ATLAS_LOAD_READ;
    }
    XString layerOf = pFont != nullptr ? XStringFormat(", a layer of %s", pFont->assetPath.CStr()) : XString();
    XDebugLogPrintf("AtlasMaker: can't read %s%s; the pages of %s are left as they were", pAsset->assetPath.CStr(),
                    layerOf.CStr(), pageName);
    return ATLAS_LOAD_UNREADABLE;
}

// A font with its layer textures.
static AtlasLoadResult sAtlasReloadAsset(AtlasJob* pJob, XAsset* pAsset, const char* pageName,
                                         std::vector<XAsset*>* pReloaded)
{
    AtlasLoadResult result = sAtlasReloadSource(pJob, pAsset, nullptr, pageName, pReloaded);
    if (result != ATLAS_LOAD_READ || pAsset->assetType != ASSET_TYPE_FONT)
        return result;
    const Font* pFont = (const Font*)pAsset->pAssetData->pDefinition;
    for (int i = 0; i < pFont->layerCount && result == ATLAS_LOAD_READ; i++)
    {
        XAsset* pTexture = pFont->pLayers[i].assetTexture;
        if (pTexture != nullptr)
            result = sAtlasReloadSource(pJob, pTexture, pAsset, pageName, pReloaded);
    }
    if (result == ATLAS_LOAD_LEFT_OUT)
        XDebugPrintf("AtlasMaker: a layer texture of %s is in use; font left out", pAsset->assetPath.CStr());
    return result;
}

// The texture's first image in the page format, tightly pitched.
static bool sAtlasLoadTextureImage(XAsset* pTexture, AtlasImageData* pImage)
{
    const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    if (pTexture->assetLocation == ASSET_LOCATION_FAILURE || pData == nullptr || pData->imageCount < 1 ||
        pData->pImages[0].pImage == nullptr || DefHeaderGetHwBuffers(pTexture->pAssetData) != DEF_HW_BUFFERS_IN_MEMORY)
        return false;
    const DefTextureImage& stored = pData->pImages[0];
    ImageSpec dest = {};
    if (!ImageSpecAllocate(&dest, pData->width, pData->height, TEXTUREFORMAT_ARGB8888, pTexture->assetPath))
        return false;
    bool loaded = false;
    if (pData->textureStorageEncoding != TEXTURE_TYPE_RAW_BITS)
    {
        loaded = TextureLoadImage(pData->textureStorageEncoding, &dest, stored.pImage, stored.imageSize,
                                  pTexture->assetPath);
    }
    else if (TextureFormatIsValid(pData->texFormat) && ImageFormatHasPixels(pData->texFormat) &&
             stored.imageSize >= TextureFormatImageSize(pData->width, pData->height, pData->texFormat))
    {
        ImageSpec source = {stored.pImage, pData->width, pData->height,
                            TextureFormatPitch(pData->width, pData->texFormat), pData->texFormat};
        ImageBufferCopyToNewFormat(&source, &dest);
        loaded = true;
    }
    if (!loaded)
    {
        ImageSpecFree(&dest);
        return false;
    }
    *pImage = AtlasImageData{dest.width, dest.height, dest.pImage, 0, 0};
    return true;
}

// ---- Placing ----

static AtlasPlaceAssetResult sAtlasPlaceTexture(AtlasPage* pPage, XAsset* pTexture)
{
    const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
    if (pData != nullptr && (pData->width > ATLAS_PAGE_SIZE || pData->height > ATLAS_PAGE_SIZE))
    {
        XDebugPrintf("AtlasMaker: Texture too large for atlas %s", pTexture->assetPath.CStr());
        return ATLAS_ASSET_FAILED;
    }
    AtlasImageData image = {};
    if (!sAtlasLoadTextureImage(pTexture, &image))
    {
        XDebugPrintf("AtlasMaker: Image load failed %s", pTexture->assetPath.CStr());
        return ATLAS_ASSET_FAILED;
    }
    AtlasPlaceResult result = AtlasPackerPlaceImage(&pPage->packer, &image);
    if (result != ATLAS_PLACE_PLACED)
        XFree(image.pPixels);
    if (result == ATLAS_PLACE_NO_ROOM)
        return ATLAS_ASSET_NO_ROOM;
    if (result == ATLAS_PLACE_DUPLICATE)
        XDebugPrintf("Atlas Maker: Duplicate image only included once: %s", pTexture->assetPath.CStr());
    else
        AtlasPageCopyImage(pPage->pPixels, image);
    pPage->textures.push_back(AtlasTexturePlacement{pTexture, Vec2I{image.x, image.y}});
    return ATLAS_ASSET_PLACED;
}

static int sAtlasRound(float value)
{
    return (int)lroundf(value);
}

// A glyph rectangle from a file: false when it does not lie inside its layer's image.
static bool sAtlasGlyphRect(const DefFontGlyph& glyph, const AtlasImageData& layer, RectI* pRect)
{
    const RectF& r = glyph.rectGlyph;
    if (!(r.x0 >= 0.0f && r.y0 >= 0.0f && r.x1 <= (float)layer.width && r.y1 <= (float)layer.height))
        return false;
    *pRect = RectI{sAtlasRound(r.x0), sAtlasRound(r.y0), sAtlasRound(r.x1), sAtlasRound(r.y1)};
    return pRect->l <= pRect->r && pRect->t <= pRect->b && pRect->r <= layer.width && pRect->b <= layer.height;
}

// One layer's glyphs into the scratch packer; ATLAS_ASSET_PLACED when all of them went in.
static AtlasPlaceAssetResult sAtlasPlaceLayer(XAsset* pFont, int layerIndex, const AtlasImageData& layerImage,
                                              AtlasPacker* pScratch, std::vector<AtlasGlyphPlacement>* pGlyphs)
{
    const DefFontLayer& layer = ((const Font*)pFont->pAssetData->pDefinition)->pLayers[layerIndex];
    int pitch = layerImage.width * 4;
    for (int g = 0; g < layer.glyphCount; g++)
    {
        const DefFontGlyph& glyph = layer.pGlyphs[g];
        RectI rect;
        if (!sAtlasGlyphRect(glyph, layerImage, &rect))
        {
            XDebugPrintf("AtlasMaker: glyph %d of layer %d lies outside its texture; font left out: %s", g,
                         layerIndex, pFont->assetPath.CStr());
            return ATLAS_ASSET_FAILED;
        }
        Vec2I offset = {sAtlasRound(glyph.nOffsetX), sAtlasRound(glyph.nOffsetY)};
        AtlasTrimGlyph(layerImage.pPixels, pitch, &rect, &offset);
        AtlasGlyphPlacement placement = {RectI{0, 0, 0, 0}, offset};
        if (rect.l < rect.r && rect.t < rect.b)
        {
            AtlasImageData image = AtlasExtractGlyph(layerImage.pPixels, pitch, rect);
            AtlasPlaceResult result = AtlasPackerPlaceImage(pScratch, &image);
            if (result != ATLAS_PLACE_PLACED)
                XFree(image.pPixels);
            if (result == ATLAS_PLACE_NO_ROOM)
                return ATLAS_ASSET_NO_ROOM;
            placement.rect = RectI{image.x, image.y, image.x + image.width, image.y + image.height};
        }
        pGlyphs->push_back(placement);
    }
    return ATLAS_ASSET_PLACED;
}

// All glyphs of every layer or nothing: the attempt runs on a copy of the packer.
static AtlasPlaceAssetResult sAtlasPlaceFont(AtlasPage* pPage, XAsset* pFont)
{
    AtlasPacker scratch = pPage->packer;
    size_t firstNew = scratch.placedImages.size();
    const Font* pDef = (const Font*)pFont->pAssetData->pDefinition;
    AtlasFontPlacement placement = {pFont, {}};
    AtlasPlaceAssetResult result = ATLAS_ASSET_PLACED;
    for (int i = 0; i < pDef->layerCount && result == ATLAS_ASSET_PLACED; i++)
    {
        XAsset* pTexture = pDef->pLayers[i].assetTexture;
        AtlasImageData layerImage = {};
        if (pTexture == nullptr || !sAtlasLoadTextureImage(pTexture, &layerImage))
        {
            XDebugPrintf("Failed to read texture %s; font left out: %s", pTexture != nullptr ? pTexture->assetPath.CStr() : "",
                         pFont->assetPath.CStr());
            result = ATLAS_ASSET_FAILED;
            break;
        }
        placement.layers.emplace_back();
        result = sAtlasPlaceLayer(pFont, i, layerImage, &scratch, &placement.layers.back());
        XFree(layerImage.pPixels);
    }
    if (result != ATLAS_ASSET_PLACED)
    {
        AtlasPackerFreeImages(&scratch, firstNew);
        return result;
    }
    for (size_t i = firstNew; i < scratch.placedImages.size(); i++)
        AtlasPageCopyImage(pPage->pPixels, scratch.placedImages[i]);
    pPage->packer = std::move(scratch);
    pPage->fonts.push_back(std::move(placement));
    return ATLAS_ASSET_PLACED;
}

// ---- Writing ----

// A source the run read is written as compiled from what it read: one edited since keeps no
// compiled file, so its next use compiles it again and the next run makes its page again.
static bool sAtlasWriteCompiled(const AtlasJob& job, XAsset* pAsset)
{
    auto found = job.readTimes.find(pAsset);
    return found != job.readTimes.end() ? AssetUtilWriteCompiledFile(pAsset, found->second)
                                        : DefLoadWriteCompiledFile(pAsset);
}

static void sAtlasDeleteImages(XAsset* pTexture)
{
    DefTextureImportData* pData = ((Texture*)pTexture->pAssetData->pDefinition)->pTextureImportData;
    const DefField* pField = DefFindField(gpDefTextureImportDataDefMap, (int32_t)offsetof(DefTextureImportData, pImages));
    DefinitionDeleteField(pData, pField, nullptr);
    pData->pImages = nullptr;
    pData->imageCount = 0;
}

// A texture on a page (or a font's layer texture whose glyphs moved onto one) draws from the
// page and no longer needs its own pixels; a page keeps its own.
static void sAtlasLinkTexture(XAsset* pTexture, XAsset* pPage, int32_t key, Vec2I place)
{
    DefTextureImportData* pData = ((Texture*)pTexture->pAssetData->pDefinition)->pTextureImportData;
    pData->atlasTexture = pPage;
    pData->atlasKey = key;
    pData->atlasOffset = place;
    if (pPage != nullptr || key == ATLAS_KEY_RELEASED_FONT_TEXTURE)
        sAtlasDeleteImages(pTexture);
}

static void sAtlasApplyTexture(const AtlasPage& page, const AtlasTexturePlacement& placement)
{
    sAtlasLinkTexture(placement.pTexture, page.pPageTexture, page.key, placement.place);
}

static void sAtlasApplyFont(const AtlasPage& page, const AtlasFontPlacement& placement)
{
    Font* pFont = (Font*)placement.pFont->pAssetData->pDefinition;
    for (int i = 0; i < pFont->layerCount; i++)
    {
        DefFontLayer& layer = pFont->pLayers[i];
        layer.assetTextureAtlas = page.pPageTexture;
        layer.textureAtlasKey = page.key;
        for (int g = 0; g < layer.glyphCount; g++)
        {
            const AtlasGlyphPlacement& glyph = placement.layers[(size_t)i][(size_t)g];
            layer.pGlyphs[g].rectGlyph = RectF{(float)glyph.rect.l, (float)glyph.rect.t, (float)glyph.rect.r,
                                               (float)glyph.rect.b};
            layer.pGlyphs[g].nOffsetX = (float)glyph.offset.x;
            layer.pGlyphs[g].nOffsetY = (float)glyph.offset.y;
        }
    }
}

// A page image written, whose texture is compiled once the rest of its group is.
struct AtlasPageWritten
{
    XString name;
    XAsset* pPageTexture;
    int32_t key;
};

// The page texture compiled from the image written, which gives it the image's key.
static bool sAtlasCompilePageTexture(const AtlasPageWritten& page)
{
    XAsset* pPageTexture = page.pPageTexture;
    if (!sAtlasReloadWritable(pPageTexture) || pPageTexture->assetLocation == ASSET_LOCATION_FAILURE)
        return false;
    if (TextureGetDef(pPageTexture)->pTextureImportData->atlasKey != page.key)
    {
        XDebugPrintf("AtlasMaker: page %s changed while it was made", page.name.CStr());
        return false;
    }
    return DefLoadWriteCompiledFile(pPageTexture);
}

// The image; the assets on it take their places in memory, to be written once the group is whole.
// Its key is made from the file, as a compile of the page makes it, so the places keep to the page
// compiled again.
static bool sAtlasWritePage(AtlasPage* pPage)
{
    const AtlasPage& page = *pPage;
    XString fullPath = FullPathFromAssetPath(page.name + ".png");
    MakeDirectoriesInFullPath(fullPath);
    int width = std::max(page.packer.usedWidth, ATLAS_MIN_WRITE_SIZE);
    int height = std::max(page.packer.usedHeight, ATLAS_MIN_WRITE_SIZE);
    if (!TextureWritePngFile(fullPath, TEXTUREFORMAT_ARGB8888, page.pPixels, ATLAS_PAGE_PITCH, width, height))
    {
        XDebugPrintf("AtlasMaker: failed to png write %s", fullPath.CStr());
        return false;
    }
    pPage->key = TextureAtlasPageKey(fullPath.CStr());
    if (page.key == 0)
    {
        XDebugPrintf("AtlasMaker: failed to read back %s", fullPath.CStr());
        return false;
    }
    for (const AtlasTexturePlacement& placement : page.textures)
        sAtlasApplyTexture(page, placement);
    for (const AtlasFontPlacement& placement : page.fonts)
        sAtlasApplyFont(page, placement);
    return true;
}

// ---- Places kept through a compile ----

// False when the font's source no longer has the layers and glyphs the place was made for.
static bool sAtlasApplyKeptPlace(XAsset* pAsset, const AtlasKeptPlace& place)
{
    if (pAsset->assetType == ASSET_TYPE_TEXTURE)
    {
        if (((const Texture*)pAsset->pAssetData->pDefinition)->pTextureImportData == nullptr)
            return false;
        sAtlasLinkTexture(pAsset, place.pPage, place.key, place.offset);
        return true;
    }
    Font* pFont = (Font*)pAsset->pAssetData->pDefinition;
    if ((size_t)pFont->layerCount != place.layers.size())
        return false;
    for (int i = 0; i < pFont->layerCount; i++)
        if ((size_t)pFont->pLayers[i].glyphCount != place.layers[(size_t)i].glyphs.size())
            return false;
    for (int i = 0; i < pFont->layerCount; i++)
    {
        DefFontLayer& layer = pFont->pLayers[i];
        const AtlasLayerPlace& kept = place.layers[(size_t)i];
        layer.assetTextureAtlas = kept.pPage;
        layer.textureAtlasKey = kept.key;
        for (int g = 0; g < layer.glyphCount; g++)
        {
            layer.pGlyphs[g].rectGlyph = kept.glyphs[(size_t)g].rectGlyph;
            layer.pGlyphs[g].nOffsetX = kept.glyphs[(size_t)g].nOffsetX;
            layer.pGlyphs[g].nOffsetY = kept.glyphs[(size_t)g].nOffsetY;
        }
    }
    return true;
}

// A font off the pages draws from its own page images: those whose glyphs had moved onto a page,
// and so were compiled without pixels, are compiled afresh from their images.
static bool sAtlasGiveBackLayerPixels(XAsset* pFont)
{
    if (pFont->assetType != ASSET_TYPE_FONT)
        return true;
    const Font* pDef = (const Font*)pFont->pAssetData->pDefinition;
    bool ok = true;
    for (int i = 0; i < pDef->layerCount; i++)
    {
        XAsset* pTexture = pDef->pLayers[i].assetTexture;
        if (pTexture == nullptr || pTexture->lockCount > 0)
            continue;
        const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
        if (pData != nullptr && pData->atlasKey == ATLAS_KEY_RELEASED_FONT_TEXTURE)
            ok = AssetCatalogReloadAsWritable(pTexture) && ok;
    }
    return ok;
}

bool AtlasMakerReloadKeepingPlace(XAsset* pAsset)
{
    XASSERT(pAsset->assetType == ASSET_TYPE_TEXTURE || pAsset->assetType == ASSET_TYPE_FONT);
    // A fresh compiled file is what an ordinary load reads; a stale one is compiled again here.
    AssetCatalogPurgeAsset(pAsset);
    AssetGetPtr(pAsset);
    AtlasKeptPlace place = {};
    bool placed = pAsset->assetLocation != ASSET_LOCATION_FAILURE && sAtlasReadPlace(pAsset, &place);
    AssetSourceTimes timesRead = AssetUtilSourceTimes(pAsset);
    {
        // Compiled into memory, then written once as it stays: written as compiled first and again
        // with its place, a file that comes out as it was would still be replaced.
        AssetCompileInMemory inMemory;
        AssetCatalogMakeWritable(pAsset);
    }
    if (pAsset->assetLocation == ASSET_LOCATION_FAILURE)
        return false;
    if (placed && !sAtlasApplyKeptPlace(pAsset, place))
    {
        XDebugPrintf("AtlasMaker: %s no longer matches its place on its page; left off the page",
                     pAsset->assetPath.CStr());
        placed = false;
    }
    bool given = placed || sAtlasGiveBackLayerPixels(pAsset);
    return AssetUtilWriteCompiledFile(pAsset, timesRead) && given;
}

// ---- Pages ----

static void sAtlasPageBegin(AtlasPage* pPage)
{
    AtlasPackerInit(&pPage->packer, ATLAS_PAGE_SIZE);
    pPage->pPixels = (uint8_t*)XMallocZero(ATLAS_PAGE_PITCH * ATLAS_PAGE_SIZE);
}

static void sAtlasPageEnd(AtlasPage* pPage)
{
    AtlasPackerFreeImages(&pPage->packer);
    XFree(pPage->pPixels);
}

static AtlasPlaceAssetResult sAtlasPlaceAsset(AtlasPage* pPage, XAsset* pAsset)
{
    if (pAsset->assetType == ASSET_TYPE_TEXTURE)
        return sAtlasPlaceTexture(pPage, pAsset);
    if (pAsset->assetType == ASSET_TYPE_FONT)
        return sAtlasPlaceFont(pPage, pAsset);
    XDebugPrintf("AtlasMaker: I don't handle this asset type yet %s", pAsset->assetPath.CStr());
    return ATLAS_ASSET_FAILED;
}

// Places what fits on page number n and writes its image (added to *pWritten); the rest become the
// leftovers. False when the page could not be written, or a stop signal came while the first was
// laid out.
static bool sAtlasMakerPlacePage(AtlasJob* pJob, const char* pageName, int number, std::vector<XAsset*> assets,
                                 std::vector<XAsset*>* pLeftovers, std::vector<XAsset*>* pPlacedFonts,
                                 std::vector<AtlasPageWritten>* pWritten)
{
    AtlasPage page = {};
    sAtlasPageBegin(&page);
    page.name = sAtlasPageName(*pJob, pageName, number);
    page.pPageTexture = AssetPtrFromPath(page.name + ".texture", ASSET_TYPE_TEXTURE);
    AtlasAssetOrder(&assets);
    // A stop signal leaves the group's first page unwritten, and so the pages as they were; once
    // one is written the group is made to its end, so that its pages and places agree.
    auto stopped = [number] { return number == 0 && PlatformStopSignal() != 0; };
    for (size_t i = 0; i < assets.size() && !stopped(); i++)
    {
        AtlasPlaceAssetResult result = sAtlasPlaceAsset(&page, assets[i]);
        if (result == ATLAS_ASSET_NO_ROOM)
            pLeftovers->push_back(assets[i]);
        // Each place is sought among all those taken: a full page takes a while, a font's glyphs most.
        if ((i + 1) % ATLAS_PROGRESS_INTERVAL == 0 || assets[i]->assetType == ASSET_TYPE_FONT)
            XDebugPrintf("AtlasMaker: page %s-%d: %d of %d tried", pageName, number, (int)(i + 1), (int)assets.size());
    }
    bool stop = stopped();
    bool empty = page.textures.empty() && page.fonts.empty();
    // Whatever an empty page could not take, no page can.
    if (empty && !stop)
    {
        for (XAsset* pAsset : *pLeftovers)
            XDebugPrintf("AtlasMaker: too large for an empty page, left out: %s", pAsset->assetPath.CStr());
        pLeftovers->clear();
    }
    bool ok = !stop && (empty || sAtlasWritePage(&page));
    if (!empty && ok)
        pWritten->push_back(AtlasPageWritten{page.name, page.pPageTexture, page.key});
    for (const AtlasFontPlacement& placement : page.fonts)
        pPlacedFonts->push_back(placement.pFont);
    sAtlasPageEnd(&page);
    return ok;
}

// A group leaves an asset off every page when it is in use or an empty page cannot take it (too
// large, or an image that does not load): tried as the group reads it, from its sources into memory.
static bool sAtlasLeftOffEveryPage(AtlasJob* pJob, XAsset* pAsset, const char* pageName)
{
    std::vector<XAsset*> reloaded;
    AtlasLoadResult result = sAtlasReloadAsset(pJob, pAsset, pageName, &reloaded);
    if (result != ATLAS_LOAD_READ)
        return result == ATLAS_LOAD_LEFT_OUT;
    AtlasPage page = {};
    sAtlasPageBegin(&page);
    bool placed = sAtlasPlaceAsset(&page, pAsset) == ATLAS_ASSET_PLACED;
    sAtlasPageEnd(&page);
    return !placed;
}

// A placed font's layer textures no longer need their pixels: the font draws from its page.
static void sAtlasReleaseFontTextures(XAsset* pFont)
{
    const Font* pDef = (const Font*)pFont->pAssetData->pDefinition;
    for (int i = 0; i < pDef->layerCount; i++)
    {
        XAsset* pTexture = pDef->pLayers[i].assetTexture;
        if (pTexture != nullptr && pTexture->pAssetData != nullptr && pTexture->assetLocation != ASSET_LOCATION_FAILURE)
            sAtlasLinkTexture(pTexture, nullptr, ATLAS_KEY_RELEASED_FONT_TEXTURE, Vec2I{});
    }
}

// A page the group no longer needs goes with its texture's compiled file; one such file left
// without its image (by a run that removed images only) goes too.
static bool sAtlasDeleteStalePages(const AtlasJob& job, const char* pageName, int first)
{
    bool ok = true;
    for (int n = first; n < ATLAS_MAX_PAGES; n++)
    {
        XString imagePath = sAtlasPageFullPath(job, pageName, n);
        XString compiledPath = DefLoadXbinPathFromAssetPath(sAtlasPageName(job, pageName, n) + ".texture");
        if (!XFileExists(imagePath) && !XFileExists(compiledPath))
            break;
        ok = XFileReplaceRemove(imagePath) && ok;
        ok = XFileReplaceRemove(compiledPath) && ok;
    }
    return ok;
}

// A texture a page took before a structure drew with it is compiled afresh from its source, so it
// draws its own picture again. False when a structure does not read.
static bool sAtlasReleaseStructureTextures(AtlasJob* pJob)
{
    if (!sAtlasFindKeptOffTextures(pJob))
        return false;
    for (XAsset* pTexture : pJob->structureTextures)
    {
        const DefTextureImportData* pData =
            AssetIsSourceOrPack(pTexture) ? TextureGetDef(pTexture)->pTextureImportData : nullptr;
        if (pData == nullptr || pData->atlasTexture == nullptr)
            continue;
        XDebugPrintf("AtlasMaker: a structure draws with %s; it leaves its page", pTexture->assetPath.CStr());
        sAtlasReloadWritable(pTexture);
    }
    return true;
}

// Every source the page group needs is read, into memory, before any file changes (each that was
// read goes into *pReloaded; those listed, to be placed, into *pLoaded too, while those given back
// are written without a place). When one does not read, no page is made.
static bool sAtlasLoadAssets(AtlasJob* pJob, const char* pageName, const AtlasGroupPlan& plan,
                             std::vector<XAsset*>* pLoaded, std::vector<XAsset*>* pReloaded)
{
    uint64_t start = TimerGetTicks();
    AssetCompileInMemory inMemory;
    const std::vector<XAsset*>& listed = plan.listed;
    std::vector<XAsset*> needed = listed;
    needed.insert(needed.end(), plan.givenBack.begin(), plan.givenBack.end());
    bool read = true;
    for (size_t i = 0; i < needed.size(); i++)
    {
        // A stop signal ends the group as a source that does not read would.
        if (PlatformStopSignal() != 0)
        {
            read = false;
            break;
        }
        AtlasLoadResult result = sAtlasReloadAsset(pJob, needed[i], pageName, pReloaded);
        if (result == ATLAS_LOAD_READ && i < listed.size())
            pLoaded->push_back(needed[i]);
        read = read && result != ATLAS_LOAD_UNREADABLE;
    }
    XDebugPrintf("AtlasMaker: match and load assets time %d ms", TimerGetElapsedMs(start));
    return read;
}

// Each compiled file of the group written once, as the group leaves it: with its place on a page,
// given back or left off. Written twice (as compiled, then placed), one that comes out as it was
// would still be replaced, a new time and file each; one that cannot be written fails the group.
static bool sAtlasWriteGroupCompiled(const AtlasJob& job, const char* pageName, const std::vector<XAsset*>& reloaded)
{
    std::set<XAsset*> written;
    bool ok = true;
    for (XAsset* pAsset : reloaded)
    {
        if (!written.insert(pAsset).second || sAtlasWriteCompiled(job, pAsset))
            continue;
        XDebugPrintf("AtlasMaker: can't write the compiled file of %s; the pages of %s are left as they were",
                     pAsset->assetPath.CStr(), pageName);
        ok = false;
    }
    return ok;
}

// The group's pages, their textures' compiled files and those of its assets, read from the
// sources, and how many pages it took; false when a source does not read, a file cannot be written
// or a stop signal came before the first page was written.
static bool sAtlasMakeGroup(AtlasJob* pJob, const char* pageName, const AtlasGroupPlan& plan,
                            std::vector<XAsset*>* pReloaded, int* pPages)
{
    std::vector<XAsset*> assets;
    if (!sAtlasLoadAssets(pJob, pageName, plan, &assets, pReloaded))
        return false;
    std::vector<XAsset*> placedFonts;
    std::vector<AtlasPageWritten> written;
    bool ok = true;
    for (int n = 0; n < ATLAS_MAX_PAGES && !assets.empty() && ok; n++)
    {
        std::vector<XAsset*> leftovers;
        ok = sAtlasMakerPlacePage(pJob, pageName, n, assets, &leftovers, &placedFonts, &written);
        assets.swap(leftovers);
    }
    if (!ok)
        return false;
    for (XAsset* pAsset : assets)
        XDebugPrintf("AtlasMaker: no room in %d pages for %s", ATLAS_MAX_PAGES, pAsset->assetPath.CStr());
    *pPages = (int)written.size();
    for (XAsset* pFont : placedFonts)
        sAtlasReleaseFontTextures(pFont);
    ok = sAtlasDeleteStalePages(*pJob, pageName, (int)written.size());
    ok = sAtlasWriteGroupCompiled(*pJob, pageName, *pReloaded) && ok;
    // Last: each page is then as new as the newest compiled file of its group (see sAtlasReadPages).
    for (size_t i = 0; i < written.size() && ok; i++)
        ok = sAtlasCompilePageTexture(written[i]);
    return ok;
}

// What the catalog holds of a group whose files were put back is read from them again: the assets
// read for it and its page textures.
static void sAtlasForgetGroup(const AtlasJob& job, const char* pageName, const std::vector<XAsset*>& reloaded)
{
    std::vector<XAsset*> assets = reloaded;
    for (int n = 0; n < ATLAS_MAX_PAGES; n++)
    {
        XAsset* pPage = AssetCatalogFindAsset(sAtlasPageName(job, pageName, n) + ".texture");
        if (pPage == nullptr)
            break;
        assets.push_back(pPage);
    }
    for (XAsset* pAsset : assets)
    {
        if (pAsset->lockCount == 0)
            AssetCatalogPurgeAsset(pAsset);
    }
}

enum AtlasGroupLook
{
    ATLAS_GROUP_REFUSED,                        // a font its rules may need does not read
    ATLAS_GROUP_AS_IT_IS,                       // up to date, or nothing to place and no page
    ATLAS_GROUP_TO_MAKE,
};

// The assets a group's rules take, taken from the pool, and whether it is made; then the assets
// its pages hold that its rules no longer take, and the pages the assets taken leave.
static AtlasGroupLook sAtlasLookAtGroup(AtlasJob* pJob, const DefAtlasMakerPage& pageDef, std::vector<XAsset*>* pPool,
                                        AtlasGroupPlan* pPlan)
{
    // Looking writes nothing: a run that fails leaves every compiled file as it was.
    AssetCompileInMemory inMemory;
    const char* pageName = pageDef.pageName;
    pJob->fontTexturesAsked = false;
    for (int i = 0; i < pageDef.fileMatchCount; i++)
        sAtlasApplyRule(pJob, pageDef.pFileMatch[i], pPool, &pPlan->listed);
    if (!sAtlasFontLayersKnown(*pJob, pageName))
        return ATLAS_GROUP_REFUSED;
    AtlasPagesOnDisk pages = {};
    if (!sAtlasReadPages(*pJob, pageName, &pages) && pPlan->listed.empty())
    {
        XDebugPrintf("AtlasMaker: not enough textures for atlas page: '%s'", pageName);
        return ATLAS_GROUP_AS_IT_IS;
    }
    if (sAtlasPageIsUpToDate(pJob, pageName, pPlan->listed, pages))
        return ATLAS_GROUP_AS_IT_IS;
    pPlan->givenBack = sAtlasOthersOnPages(*pJob, pPlan->listed, pages);
    pPlan->left = sAtlasPagesLeft(pPlan->listed);
    return ATLAS_GROUP_TO_MAKE;
}

// A group's files are one set: its pages, the compiled files of their textures and of the assets
// on them (or given back) change together, or a failure, or a stop signal before the first page,
// leaves every one as it was. *pPages: the pages of a group made anew, -1 for one left as it was
// (up to date, or with nothing to place).
static bool sAtlasMakerMakePage(AtlasJob* pJob, const DefAtlasMakerPage& pageDef, std::vector<XAsset*>* pPool,
                                int* pPages)
{
    *pPages = -1;
    const char* pageName = pageDef.pageName;
    XDebugPrintf("AtlasMaker: making page %s", pageName);
    AtlasGroupPlan plan;
    AtlasGroupLook look = sAtlasLookAtGroup(pJob, pageDef, pPool, &plan);
    if (look != ATLAS_GROUP_TO_MAKE)
        return look == ATLAS_GROUP_AS_IT_IS;
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    std::vector<XAsset*> reloaded;
    int pages = 0;
    if (sAtlasMakeGroup(pJob, pageName, plan, &reloaded, &pages))
    {
        *pPages = pages;
        // The new files are in place once committed, whether or not every old one could go.
        pJob->vacated.insert(plan.left.begin(), plan.left.end());
        if (XFileReplaceSetCommit(pSet))
            return true;
        XDebugPrintf("AtlasMaker: the pages of %s are made, but an old file of theirs is left beside them", pageName);
        return false;
    }
    bool back = XFileReplaceSetAbort(pSet);
    sAtlasForgetGroup(*pJob, pageName, reloaded);
    if (back)
        XDebugPrintf("AtlasMaker: the pages of %s and their compiled files are left as they were", pageName);
    else
        XDebugPrintf("AtlasMaker: the pages of %s and their compiled files are not all put back: the line before "
                     "says which",
                     pageName);
    return false;
}

// ---- Settings ----

static AtlasMakerResult gAtlasMakerResult = {false, std::string()};   // of the last file asked for

// What is wrong with a rule; null when the maker can apply it.
static const char* sAtlasRuleFault(const char* rule)
{
    int size = 0;
    if (rule[0] == 0)
        return "is empty";
    if (rule[0] == '-' && rule[1] == 0)
        return "gives back no pattern";
    if (rule[0] == '!' && (!sAtlasReadSize(rule + 1, &size) || size < 1 || size > ATLAS_PAGE_SIZE))
        return "gives back no size: '!' takes a whole number of pixels from 1 to the page's 2048";
    return nullptr;
}

// A page name becomes part of a file name: it may not leave the atlas folder, and names the
// file of one page only (file names are read in lower case).
static const char* sAtlasPageNameFault(const AtlasJob& job, const DefAtlasMaker& maker, int index)
{
    const char* name = maker.pAtlasPages[index].pageName;
    if (name[0] == 0)
        return "names no page";
    if (strchr(name, '/') != nullptr || strchr(name, '\\') != nullptr || strstr(name, "..") != nullptr)
        return "leaves the atlas folder";
    if (std::any_of(name, name + strlen(name), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; }))
        return "holds a control character";
    if (!AssetPathIsValid(sAtlasPageName(job, name, ATLAS_MAX_PAGES - 1) + ".texture"))
        return "makes no asset path";
    for (int i = 0; i < index; i++)
    {
        if (XAsciiEqualNoCase(maker.pAtlasPages[i].pageName, name))
            return "is given twice";
    }
    return nullptr;
}

static bool sAtlasRefuse(const AtlasJob& job, const XString& what, XString* pRefusal)
{
    *pRefusal = XStringFormat("%s: %s", job.path.CStr(), what.CStr());
    return false;
}

// Every page and rule against what the maker can do, before anything is read or written.
static bool sAtlasMakerCheck(const AtlasJob& job, const DefAtlasMaker& maker, XString* pRefusal)
{
    if (maker.atlasPageCount < 1)
        return sAtlasRefuse(job, "pAtlasPages holds no page", pRefusal);
    for (int i = 0; i < maker.atlasPageCount; i++)
    {
        const DefAtlasMakerPage& page = maker.pAtlasPages[i];
        XString name = XStringQuoted(page.pageName);
        if (const char* fault = sAtlasPageNameFault(job, maker, i))
            return sAtlasRefuse(job, XStringFormat("pageName %s %s", name.CStr(), fault), pRefusal);
        if (page.fileMatchCount < 1)
            return sAtlasRefuse(job, XStringFormat("pFileMatch of page %s holds no rule", name.CStr()), pRefusal);
        for (int r = 0; r < page.fileMatchCount; r++)
        {
            const char* fault = sAtlasRuleFault(page.pFileMatch[r]);
            XString rule = XStringQuoted(page.pFileMatch[r]);
            if (fault != nullptr)
                return sAtlasRefuse(job, XStringFormat("pFileMatch %s of page %s %s", rule.CStr(), name.CStr(), fault),
                                    pRefusal);
        }
    }
    return true;
}

// A group writes "<stem>-<n>.png" and its page textures: the number after the last '-' splits a
// file name back into stem and number, so two groups write one file exactly when their stems are
// one (a page given twice, or a.atlasmaker's "b-c" and a-b.atlasmaker's "c").
static XString sAtlasPageStem(const AtlasJob& job, const char* pageName)
{
    return AssetPathNormalize(XStringFormat("%s-%s", job.base.CStr(), pageName));
}

// A file read and checked, with its settings.
struct AtlasFileRead
{
    const AtlasJob* pJob;
    const DefAtlasMaker* pMaker;
};

// The page groups of the files against each other's, in order of the files' paths; false, said, at
// the first two of two files that would write one page file.
static bool sAtlasFilesApart(std::vector<AtlasFileRead> files, XString* pRefusal)
{
    std::sort(files.begin(), files.end(),
              [](const AtlasFileRead& a, const AtlasFileRead& b) { return strcmp(a.pJob->path, b.pJob->path) < 0; });
    std::map<std::string, std::pair<const AtlasJob*, const char*>> claims;
    for (const AtlasFileRead& file : files)
    {
        for (int i = 0; i < file.pMaker->atlasPageCount; i++)
        {
            const char* name = file.pMaker->pAtlasPages[i].pageName;
            XString stem = sAtlasPageStem(*file.pJob, name);
            auto [claim, fresh] = claims.emplace(stem.CStr(), std::make_pair(file.pJob, name));
            if (fresh || claim->second.first == file.pJob)
                continue;
            XString first = XStringQuoted(claim->second.second);
            XString second = XStringQuoted(name);
            return sAtlasRefuse(*claim->second.first,
                                XStringFormat("pageName %s writes the same page files as pageName %s of %s (%s-<n>.png)",
                                              first.CStr(), second.CStr(), file.pJob->path.CStr(), stem.CStr()),
                                pRefusal);
        }
    }
    return true;
}

// ---- Files ----

// A texture or font of the sources; one that failed to load earlier is tried again, as a page
// may need it.
static bool sAtlasIsCandidate(const XAsset* pAsset)
{
    return (pAsset->assetType == ASSET_TYPE_TEXTURE || pAsset->assetType == ASSET_TYPE_FONT) && sAtlasIsSource(pAsset);
}

// The job of one ".atlasmaker" file; false, said, when its path has no extension.
static bool sAtlasJobFor(const char* path, AtlasJob* pJob)
{
    XString assetPath = AssetPathNormalize(XString(path));
    const char* dot = strrchr(assetPath.CStr(), '.');
    if (dot == nullptr || strchr(dot, '/') != nullptr)
    {
        XDebugPrintf("AtlasMaker: %s has no extension", path);
        return false;
    }
    pJob->path = assetPath;
    pJob->base = XStringFormat("%satlases/%s", DefLoadXbinFolder(),
                               XString(assetPath.CStr(), (int)(dot - assetPath.CStr())).CStr());
    return true;
}

// The file read and checked; null, said, when it does not read or the maker cannot take it.
static DefHeader* sAtlasMakerRead(const AtlasJob& job)
{
    DefHeader* pHeader = AssetUtilReadSettingsFile(gpDefAtlasMakerDefMap, job.path);
    if (pHeader == nullptr)
        return nullptr;
    XString refusal;
    if (sAtlasMakerCheck(job, *(const DefAtlasMaker*)pHeader->pDefinition, &refusal))
        return pHeader;
    XDebugLogPrintf("AtlasMaker: %s", refusal.CStr());
    gAtlasMakerResult.refusal = refusal.CStr();
    DefHeaderFree(pHeader);
    return nullptr;
}

// Adds the asset path of a found ".atlasmaker" file to a vector of them.
static void sAtlasFindMakerFile(const XString& fullPath, void* pContext);

// Whether a file's groups may write another's page files: only when one's path, without its
// extension and with a '-', begins the other's, as page names hold no folder.
static bool sAtlasJobsMayMeet(const AtlasJob& a, const AtlasJob& b)
{
    XString aStem = AssetPathNormalize(a.base + "-");
    XString bStem = AssetPathNormalize(b.base + "-");
    return a.path != b.path && (strncmp(aStem, bStem, (size_t)aStem.Length()) == 0 ||
                                strncmp(bStem, aStem, (size_t)bStem.Length()) == 0);
}

// The other files of the folder whose groups may write the file's page files, read; one that does
// not read is its own run's to refuse.
static std::vector<DefHeader*> sAtlasNeighbours(const AtlasJob& job, std::vector<AtlasJob>* pJobs)
{
    std::vector<XString> paths;
    XString folder = FullPathFromAssetPath(DirectoryPathFromAssetPath(job.path));
    XFindFileData data;
    for (bool more = XFindFirstFile(folder, &data); more; more = XFindNextFile(&data))
        sAtlasFindMakerFile(folder + XFindFileGetName(&data), &paths);
    XFindClose(&data);
    std::vector<DefHeader*> headers;
    for (const XString& path : paths)
    {
        AtlasJob other = {};
        if (!sAtlasJobFor(path, &other) || !sAtlasJobsMayMeet(job, other))
            continue;
        DefHeader* pHeader = DefHeaderLoadFromXMLFile(gpDefAtlasMakerDefMap, FullPathFromAssetPath(other.path));
        if (pHeader == nullptr)
            continue;
        pJobs->push_back(other);
        headers.push_back(pHeader);
    }
    return headers;
}

// The files' groups apart; false, said, when two would write one page file.
static bool sAtlasMakerApart(const std::vector<AtlasJob>& jobs, const std::vector<DefHeader*>& headers)
{
    std::vector<AtlasFileRead> files;
    for (size_t i = 0; i < jobs.size(); i++)
        files.push_back({&jobs[i], (const DefAtlasMaker*)headers[i]->pDefinition});
    XString refusal;
    if (sAtlasFilesApart(files, &refusal))
        return true;
    XDebugLogPrintf("AtlasMaker: %s", refusal.CStr());
    gAtlasMakerResult.refusal = refusal.CStr();
    return false;
}

// One file read and checked, also against the files beside it that would write its page files.
static DefHeader* sAtlasMakerReadOne(const AtlasJob& job)
{
    DefHeader* pHeader = sAtlasMakerRead(job);
    if (pHeader == nullptr)
        return nullptr;
    std::vector<AtlasJob> jobs = {job};
    std::vector<DefHeader*> headers = sAtlasNeighbours(job, &jobs);
    headers.insert(headers.begin(), pHeader);
    bool apart = sAtlasMakerApart(jobs, headers);
    for (size_t i = 1; i < headers.size(); i++)
        DefHeaderFree(headers[i]);
    if (apart)
        return pHeader;
    DefHeaderFree(pHeader);
    return nullptr;
}

bool AtlasMakerCheck(const DefAtlasMaker* pMaker, const char* path, XString* pRefusal)
{
    AtlasJob job = {};
    if (sAtlasJobFor(path, &job))
        return sAtlasMakerCheck(job, *pMaker, pRefusal);
    *pRefusal = XStringFormat("%s: the file has no extension", path);
    return false;
}

// A file read and checked being made: its pool, then each page group in turn.
struct AtlasMakerFile
{
    AtlasJob job;
    DefHeader* pHeader;                         // the file read, freed at the end
    std::vector<XAsset*> pool;
    int group;                                  // the page group made next
    bool ok;
};

static void sAtlasFileBegin(AtlasMakerFile* pFile)
{
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        if (sAtlasIsCandidate(pAsset))
            pFile->pool.push_back(pAsset);
    }
    pFile->job.candidates = pFile->pool;
    // With a structure that does not read, no group is made.
    pFile->ok = sAtlasReleaseStructureTextures(&pFile->job);
    pFile->group = pFile->ok ? 0 : ((const DefAtlasMaker*)pFile->pHeader->pDefinition)->atlasPageCount;
}

// One page group, counted in the result; true while more are left.
static bool sAtlasFileStep(AtlasMakerFile* pFile)
{
    const DefAtlasMaker* pMaker = (const DefAtlasMaker*)pFile->pHeader->pDefinition;
    if (pFile->group >= pMaker->atlasPageCount)
        return false;
    int pages = -1;
    bool made = sAtlasMakerMakePage(&pFile->job, pMaker->pAtlasPages[pFile->group++], &pFile->pool, &pages);
    pFile->ok = made && pFile->ok;
    gAtlasMakerResult.groups++;
    gAtlasMakerResult.groupsMade += pages >= 0 ? 1 : 0;
    gAtlasMakerResult.pages += pages >= 0 ? pages : 0;
    return pFile->group < pMaker->atlasPageCount && PlatformStopSignal() == 0;
}

// Frees the file read; whether every group was made.
static bool sAtlasFileEnd(AtlasMakerFile* pFile)
{
    DefHeaderFree(pFile->pHeader);
    pFile->pHeader = nullptr;
    if (PlatformStopSignal() != 0)
    {
        XDebugPrintf("AtlasMaker: stopped.");
        gAtlasMakerResult.made = false;
        return false;
    }
    XDebugPrintf(pFile->ok ? "AtlasMaker: done." : "AtlasMaker: failed.");
    gAtlasMakerResult.made = pFile->ok;
    return pFile->ok;
}

static bool sAtlasMakerMakeRead(AtlasJob* pJob, DefHeader* pHeader)
{
    AtlasMakerFile file = {std::move(*pJob), pHeader, {}, 0, true};
    sAtlasFileBegin(&file);
    while (sAtlasFileStep(&file))
    {
    }
    return sAtlasFileEnd(&file);
}

bool AtlasMakerMakeNoScan(const char* path)
{
    gAtlasMakerResult = AtlasMakerResult{false, std::string()};
    AtlasJob job = {};
    DefHeader* pHeader = sAtlasJobFor(path, &job) ? sAtlasMakerReadOne(job) : nullptr;
    return pHeader != nullptr && sAtlasMakerMakeRead(&job, pHeader);
}

// ---- A file under way ----

// The file made a piece at a time: the scan, then one page group a step. Each group is made whole
// in its step, as the game between steps must find its assets either as they were or on their
// pages. From its start to its end or stop.
struct AtlasMakerRun
{
    AtlasMakerFile file;
    AtlasMakerPhase phase;
    uint64_t start;
};

static AtlasMakerRun* gpAtlasMakerRun = nullptr;

static void sAtlasMakerEndRun()
{
    AtlasMakerRun* pRun = gpAtlasMakerRun;
    gpAtlasMakerRun = nullptr;
    sAtlasFileEnd(&pRun->file);
    XDebugPrintf("AtlasMaker: total time %d ms", TimerGetElapsedMs(pRun->start));
    delete pRun;
}

// The file is read and checked before the scan, which compiles nothing but may take a while.
bool AtlasMakerStart(const char* path)
{
    XASSERT(gpAtlasMakerRun == nullptr);
    gAtlasMakerResult = AtlasMakerResult{false, std::string()};
    AtlasJob job = {};
    DefHeader* pHeader = sAtlasJobFor(path, &job) ? sAtlasMakerReadOne(job) : nullptr;
    if (pHeader == nullptr)
        return false;
    gpAtlasMakerRun = new AtlasMakerRun{AtlasMakerFile{std::move(job), pHeader, {}, 0, true}, ATLAS_MAKER_SCANNING,
                                        TimerGetTicks()};
    return true;
}

bool AtlasMakerStep()
{
    AtlasMakerRun* pRun = gpAtlasMakerRun;
    if (pRun == nullptr)
        return false;
    if (pRun->phase == ATLAS_MAKER_SCANNING)
    {
        XDebugPrintf("AtlasMaker: scanning...");
        AssetSourceScanAll();
        XDebugPrintf("AtlasMaker: scan time %d ms", TimerGetElapsedMs(pRun->start));
        sAtlasFileBegin(&pRun->file);
        pRun->phase = ATLAS_MAKER_MAKING;
        return true;
    }
    if (sAtlasFileStep(&pRun->file))
        return true;
    sAtlasMakerEndRun();
    return false;
}

AtlasMakerProgress AtlasMakerGetProgress()
{
    const AtlasMakerRun* pRun = gpAtlasMakerRun;
    if (pRun == nullptr)
        return AtlasMakerProgress{ATLAS_MAKER_IDLE, 0, 0, std::string()};
    const DefAtlasMaker* pMaker = (const DefAtlasMaker*)pRun->file.pHeader->pDefinition;
    int group = pRun->file.group;
    const char* name = group < pMaker->atlasPageCount ? pMaker->pAtlasPages[group].pageName : "";
    return AtlasMakerProgress{pRun->phase, group, pMaker->atlasPageCount, name};
}

void AtlasMakerStop()
{
    if (gpAtlasMakerRun == nullptr)
        return;
    XDebugPrintf("AtlasMaker: stopped; the page groups made stay");
    gpAtlasMakerRun->file.ok = false;
    sAtlasMakerEndRun();
}

bool AtlasMakerMake(const char* path)
{
    if (!AtlasMakerStart(path))
        return false;
    while (AtlasMakerStep())
    {
    }
    return gAtlasMakerResult.made;
}

const AtlasMakerResult& AtlasMakerGetResult()
{
    return gAtlasMakerResult;
}

static bool sAtlasHasMakerExtension(const char* name)
{
    const char* dot = strrchr(name, '.');
    return dot != nullptr && XAsciiEqualNoCase(dot, ".atlasmaker");
}

static void sAtlasFindMakerFile(const XString& fullPath, void* pContext)
{
    XString assetPath = AssetPathFromFullPath(fullPath);
    if (!AssetPathIsHidden(assetPath) && sAtlasHasMakerExtension(fullPath))
        ((std::vector<XString>*)pContext)->push_back(assetPath);
}

// Every file is read and checked before any is made: one the maker cannot take fails the run
// with nothing made.
bool AtlasMakerSearchFolder(const XString& folder)
{
    gAtlasMakerResult = AtlasMakerResult{false, std::string()};
    std::vector<XString> files;
    AssetSourceWalkFolder(folder, sAtlasFindMakerFile, &files);
    std::vector<AtlasJob> jobs(files.size());
    std::vector<DefHeader*> headers;
    for (size_t i = 0; i < files.size(); i++)
    {
        DefHeader* pHeader = sAtlasJobFor(files[i], &jobs[i]) ? sAtlasMakerRead(jobs[i]) : nullptr;
        if (pHeader != nullptr)
            headers.push_back(pHeader);
    }
    if (headers.size() != files.size() || !sAtlasMakerApart(jobs, headers))
    {
        for (DefHeader* pHeader : headers)
            DefHeaderFree(pHeader);
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < files.size(); i++)
    {
        AssetSourceSetRelativeDir(DirectoryPathFromAssetPath(files[i]));
        ok = sAtlasMakerMakeRead(&jobs[i], headers[i]) && ok;
        AssetSourceSetRelativeDir(XString());
    }
    gAtlasMakerResult.made = ok;
    return ok;
}

bool AtlasMakerBuildAll()
{
    XDebugPrintf("AtlasMaker: searching...");
    return AtlasMakerSearchFolder(FullPathFromAssetPath("res/"));
}

const char* StringFindNoCase(const char* text, const char* pattern)
{
    for (const char* start = text;; start++)
    {
        const char* t = start;
        const char* p = pattern;
        while (*p != 0 && XAsciiToLower(*t) == XAsciiToLower(*p))
        {
            t++;
            p++;
        }
        if (*p == 0)
            return start;
        if (*start == 0)
            return nullptr;
    }
}
