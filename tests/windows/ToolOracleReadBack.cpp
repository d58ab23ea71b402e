// Reading back what a run wrote through the game's own readers, in a child process: the catalog,
// the allocators and the texture notes are the process's, and a reader that ends on an assertion
// ends only the child.
#include "ToolOracle.h"

#include "Editor/AtlasMaker.h"
#include "Windows/WindowsApp.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"
#include "data/DefLoad.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/Png.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"
#include "support/ChildCheck.h"
#include "support/DebugOutputCapture.h"
#include "support/TestApp.h"
#include "support/TestGraphics.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

// Gives the asset path a compiled file stands for, by dropping one leading output folder and the
// trailing extension: "xbin/web/fonts/a.font.xbin" becomes "fonts/a.font". A path with neither
// part comes back unchanged.
std::string ToolOracleCompiledAsset(const std::string& compiled)
{
    std::string asset = compiled;
    // The longer folder has to come first: tried after "xbin/", it would never match, and
    // "xbin/web/a.png.xbin" would come out as "web/a.png".
    for (const char* folder : {"xbin/web/", "xbin/"})
    {
        if (asset.rfind(folder, 0) == 0)
        {
            asset = asset.substr(strlen(folder));
            break;
        }
    }
    const std::string extension = ".xbin";
    // The size test comes first because a shorter path would make the unsigned subtraction wrap. A
    // path that is nothing but the extension is kept as it is.
    if (asset.size() > extension.size() && asset.compare(asset.size() - extension.size(), extension.size(), extension) == 0)
        asset.resize(asset.size() - extension.size());
    return asset;
}

namespace
{

// Lines the engine says while reading that refuse nothing: a source compiled on the way, a load
// that took its time.
bool IsNote(const std::string& line)
{
    // A note is known by how its line begins; the same words further along a line do not excuse
    // it.
    for (const char* note : {"Imported source asset", "Loaded xpack file", "slow loading texture", "AppInitialize time"})
    {
        if (line.rfind(note, 0) == 0)
            return true;
    }
    return line.empty();
}

// A device that takes every level's texels into memory, so the game's texture load decodes each
// stored image as it does for a real one.
class MemoryDevice : public TestGraphics
{
public:
    GraphicsHandle CreateTextureBuffer(int width, int height, int, int, int textureFormat, int) override
    {
        // A handle is the texture's position plus one, so the first is 1 and 0 stays free for the
        // failure that Draw tests for. LockTextureBuffer takes the one off again.
        mTextures.push_back({width, height, textureFormat});
        return (GraphicsHandle)mTextures.size();
    }
    // The entry stays in the list, since erasing it would shift the positions that later handles
    // stand for.
    void ReleaseTextureBuffer(GraphicsHandle) override {}
    void* LockTextureBuffer(XAsset*, GraphicsHandle texture, int mipLevel, int, int* pPitch) override
    {
        const Level& level = mTextures[texture - 1];
        // Each level halves both sides but never goes below one texel: a 256 by 64 texture at
        // level 7 is 2 by 1, where the plain shift would give a height of 0.
        int width = std::max(level.mWidth >> mipLevel, 1);
        int height = std::max(level.mHeight >> mipLevel, 1);
        *pPitch = TextureFormatPitch(width, level.mFormat);
        // One buffer serves every texture and level, so a pointer handed out here is good only
        // until the next lock or unlock.
        mTexels.assign((size_t)TextureFormatImageSize64(width, height, level.mFormat), 0);
        return mTexels.data();
    }
    void UnlockTextureBuffer(XAsset*, GraphicsHandle, int, int) override { mTexels.clear(); }

private:
    struct Level
    {
        int mWidth;
        int mHeight;
        int mFormat;
    };
    std::vector<Level> mTextures;
    std::vector<uint8_t> mTexels;
};

// Holds the checks of one run. A check writes its findings through Say, and Heard adds what the
// engine printed meanwhile, under the name of the thing just read.
class Reader
{
public:
    Reader(std::ostream& out, DebugOutputCapture& capture) : mOut(out), mCapture(capture) {}

    void Say(const std::string& what, const std::string& why)
    {
        mOut << what << ": " << why << "\n";
        // Flushed line by line, so that findings already made reach the file even if a later read
        // ends the process.
        mOut.flush();
        mSaid = true;
    }

    // What the engine said since the last look, each line but a note a refusal of what was read.
    void Heard(const std::string& what)
    {
        std::istringstream lines(mCapture.Text());
        for (std::string line; std::getline(lines, line);)
        {
            if (!IsNote(line))
                Say(what, "the reader says \"" + line + "\"");
        }
        // Emptied after each look, so that a line is laid to one subject and not repeated under
        // the next.
        mCapture.Clear();
    }

    bool Said() const { return mSaid; }

    // Loaded as the game loads it; false, said, for its failure copy.
    bool Load(XAsset* pAsset, const std::string& what)
    {
        // An asset that already has data is not loaded again, but its location is still tested, so
        // every user of a failed asset gets a line of its own.
        if (pAsset->pAssetData == nullptr)
            AssetCatalogLoadAsset(pAsset, false, true);
        if (pAsset->assetLocation != ASSET_LOCATION_FAILURE)
            return true;
        Say(what, "loads as its failure copy");
        return false;
    }

    // Its pixels made on the device as the game makes them: each stored image decoded.
    void Draw(XAsset* pTexture, const std::string& what)
    {
        // The insertion succeeds only the first time, so a page shared by many textures is decoded
        // once and a failure is said once.
        if (mDrawn.insert(pTexture).second && TextureGetTextureBuffer(pTexture) == 0)
            Say(what, "its pixels are not made on the device");
    }

    // Loads an atlas page and draws it, returning its import data. Null means the reason has
    // already been said, so callers just stop.
    const DefTextureImportData* Page(XAsset* pPage, const std::string& what)
    {
        std::string page = what + ": its page " + pPage->assetPath.CStr();
        if (!Load(pPage, page))
            return nullptr;
        const DefTextureImportData* pPageData = TextureGetDef(pPage)->pTextureImportData;
        if (pPageData == nullptr)
            Say(page, "has no import data");
        else
            Draw(pPage, page);
        return pPageData;
    }

    // A place holds the build of the page's compiled file; a page compiled again from its picture
    // has none, and the game compiles what names it again too.
    void Build(XAsset* pPage, const DefTextureImportData* pPageData, int32_t key, const std::string& what)
    {
        // The null test lets Font call this before it has looked at what Page returned.
        if (pPageData != nullptr && pPage->assetLocation == ASSET_LOCATION_PACK && pPageData->atlasKey != key)
            Say(what, "its place names the page's build " + std::to_string(key) + ", the page is build " +
                          std::to_string(pPageData->atlasKey));
    }

    // A texture without an atlas page is drawn from its own pixels, unless it is a released font
    // page, which is only loaded. One with a page has that page drawn instead, then its build and
    // its place checked.
    void Texture(XAsset* pTexture, const std::string& what)
    {
        if (!Load(pTexture, what))
            return;
        const DefTextureImportData* pData = TextureGetDef(pTexture)->pTextureImportData;
        if (pData == nullptr)
        {
            Say(what, "has no import data");
            return;
        }
        if (pData->atlasTexture == nullptr)
        {
            // A font's page whose glyphs went onto an atlas page: the game reads its sources again.
            if (pData->atlasKey != ATLAS_KEY_RELEASED_FONT_TEXTURE)
                Draw(pTexture, what);
            return;
        }
        const DefTextureImportData* pPage = Page(pData->atlasTexture, what);
        if (pPage == nullptr)
            return;
        Build(pData->atlasTexture, pPage, pData->atlasKey, what);
        // Touching the far edge is allowed: on a page 256 wide, a picture 32 wide fits at x 224,
        // as 224 + 32 is 256, but not at 225.
        if (pData->atlasOffset.x < 0 || pData->atlasOffset.y < 0 || pData->atlasOffset.x + pData->width > pPage->width ||
            pData->atlasOffset.y + pData->height > pPage->height)
            Say(what, "its place lies outside its page");
    }

    void Glyphs(const DefFontLayer& layer, int width, int height, const std::string& what)
    {
        for (int g = 0; g < layer.glyphCount; g++)
        {
            const RectF& r = layer.pGlyphs[g].rectGlyph;
            // Written as the negation of what must hold, so a coordinate that is not a number
            // fails too. A glyph of no width or height passes.
            if (!(r.x0 >= 0 && r.y0 >= 0 && r.x0 <= r.x1 && r.y0 <= r.y1 && r.x1 <= (float)width && r.y1 <= (float)height))
            {
                Say(what, "glyph " + std::to_string(g) + " lies outside its page");
                // One bad glyph is enough for a layer; the rest would mostly repeat it.
                return;
            }
        }
    }

    void Font(XAsset* pFont, const std::string& what)
    {
        if (!Load(pFont, what))
            return;
        const ::Font* pDef = (const ::Font*)AssetGetPtr(pFont);
        for (int i = 0; i < pDef->layerCount; i++)
        {
            const DefFontLayer& layer = pDef->pLayers[i];
            std::string part = what + " layer " + std::to_string(i);
            // Both a key and a page are needed for the layer to be read from the atlas; with
            // either absent, its own texture is used.
            if (layer.textureAtlasKey != 0 && layer.assetTextureAtlas != nullptr)
            {
                const DefTextureImportData* pPage = Page(layer.assetTextureAtlas, part);
                Build(layer.assetTextureAtlas, pPage, layer.textureAtlasKey, part);
                if (pPage != nullptr)
                    Glyphs(layer, pPage->width, pPage->height, part);
                continue;
            }
            if (layer.assetTexture == nullptr)
            {
                Say(part, "names no texture");
                continue;
            }
            Texture(layer.assetTexture, part + ": its texture " + layer.assetTexture->assetPath.CStr());
            // Texture has already said this failure, and measuring glyphs against the failure
            // copy's size would only add misleading lines.
            if (layer.assetTexture->assetLocation == ASSET_LOCATION_FAILURE)
                continue;
            Vec2 size = TextureGetSize(layer.assetTexture);
            Glyphs(layer, (int)size.x, (int)size.y, part);
        }
    }

    void Asset(const std::string& path)
    {
        // The path is checked first, so a malformed one never reaches the type lookup.
        int32_t type = AssetPathIsValid(path.c_str()) ? AssetTypeFromPath(path.c_str()) : ASSET_TYPE_INVALID;
        if (type == ASSET_TYPE_INVALID)
        {
            Say(path, "names no kind of asset");
            return;
        }
        XAsset* pAsset = AssetPtrFromPath(path.c_str(), type);
        if (type == ASSET_TYPE_TEXTURE)
            Texture(pAsset, path);
        else if (type == ASSET_TYPE_FONT)
            Font(pAsset, path);
        else
            Load(pAsset, path);
        Heard(path);
    }

    // The compiled file read whole by the binary reader; then, while the game would use it, the asset
    // as the game loads it from there.
    void Compiled(const fs::path& tree, const std::string& file)
    {
        std::string asset = ToolOracleCompiledAsset(file);
        int32_t type = AssetPathIsValid(asset.c_str()) ? AssetTypeFromPath(asset.c_str()) : ASSET_TYPE_INVALID;
        if (type == ASSET_TYPE_INVALID)
        {
            Say(file, "holds no kind of asset");
            return;
        }
        std::string path = (tree / file).string();
        XList<PackLocation> locations;
        // The file must hold exactly one record, named as the file's own path implies. The count
        // is tested before the head is looked at, so an empty list is not read from.
        if (!DefBinReadPackCatalogFile(path.c_str(), &locations, true) || locations.GetCount() != 1 ||
            locations.GetHead().assetPath != asset.c_str())
        {
            Say(file, "is no compiled file of " + asset);
            Heard(file);
            return;
        }
        const PackLocation& location = locations.GetHead();
        DefHeader* pHeader = nullptr;
        // A size of 0 stands for the whole blob: with a blob of 5000 bytes, 1200 here reads 1200,
        // and 0 reads 5000.
        uint32_t count = location.sizeWithoutHWBuffers != 0 ? location.sizeWithoutHWBuffers : location.blobSize;
        if (!DefBinLoadDefHeaderFromFile(&pHeader, AssetTypeGetDefMap(type), path.c_str(), location.blobOffset, count,
                                         location.blobSize))
            Say(file, "its blob does not read");
        // Tested apart from the result above, so a header handed back by a failed read is freed as
        // well.
        if (pHeader != nullptr)
            DefHeaderFree(pHeader);
        // Taken before the load, so the binary reader's complaints go under the file and not under
        // the asset.
        Heard(file);
        XAsset* pAsset = AssetPtrFromPath(asset.c_str(), type);
        // A stale file has had its binary read checked, but is not loaded as an asset. It is set
        // aside by name, and what the engine said during this test is dropped.
        if (DefLoadXbinIsStale(pAsset))
        {
            mCapture.Clear();
            mStale.push_back(file);
            return;
        }
        Asset(asset);
        if (pAsset->assetLocation != ASSET_LOCATION_PACK)
            Say(file, "the game does not load it from its compiled file");
    }

    void Picture(const fs::path& tree, const std::string& file)
    {
        // Zeroed first, because it is freed below even when the reader refuses the picture.
        ImageSpec image = {};
        if (!PngImportFileToImageSpec(&image, (tree / file).c_str()))
            Say(file, "the PNG file reader refuses it");
        ImageSpecFree(&image);
        Heard(file);
    }

    // Kept apart from the findings; ReadBack writes these names after all the other checks.
    std::vector<std::string> mStale;

private:
    std::ostream& mOut;
    DebugOutputCapture& mCapture;
    std::set<XAsset*> mDrawn;
    bool mSaid = false;
};

// Every record of the pack, each loaded from it.
void ReadPack(Reader& reader)
{
    XList<PackLocation> locations;
    if (!DefBinReadPackCatalogFile("Gorb.xpack", &locations, true))
    {
        reader.Say("the pack", "its catalog does not read");
        reader.Heard("the pack");
    }
    // Reached even when the catalog did not read, so any records that were gathered are still
    // tried.
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        std::string asset = pNode->mValue.assetPath.CStr();
        reader.Asset(asset);
        XAsset* pAsset = AssetCatalogFindAsset(pNode->mValue.assetPath);
        if (pAsset != nullptr && pAsset->assetLocation != ASSET_LOCATION_PACK)
            reader.Say(asset, "is not loaded from the pack");
    }
}

// Runs in the child, with the request's folder as working directory, where the pack's bare file
// name is looked up. It sets process-wide state, which is why it is not called in the parent.
bool ReadBack(const ToolOracleReadBack& request, const fs::path& results)
{
    std::ofstream out(results);
    // Set up before the app starts, so that the start's own messages are caught.
    DebugOutputCapture capture;
    RecordingApp app;
    app.mPackFile = request.mPack ? "Gorb.xpack" : "absent-for-tests.xpack";
    gTargetWeb = request.mWeb;
    TestAppStart(&app);
    // Static because the global interface still points at it after this function returns.
    static MemoryDevice device;
    gGraphicsInterface = &device;
    Reader reader(out, capture);
    if (request.mPack)
    {
        reader.Heard("the pack's start");
        ReadPack(reader);
    }
    // Without a pack, this drops the messages of the start unjudged.
    capture.Clear();
    {
        // Lives for the three loops below and not for the reading of the pack above.
        AssetCompileInMemory inMemory;
        for (const std::string& compiled : request.mCompiled)
            reader.Compiled(request.mFolder, compiled);
        for (const std::string& asset : request.mAssets)
            reader.Asset(asset);
        for (const std::string& picture : request.mPictures)
            reader.Picture(request.mFolder, picture);
    }
    for (const std::string& stale : reader.mStale)
        out << stale << ": " << TOOL_ORACLE_STALE << "\n";
    out.flush();
    // Findings travel in the results file, so having some is still a completed run.
    return true;
}

} // namespace

// Returns the findings as text, one to a line, empty when there are none. The child changes
// directory before it opens anything, so a relative folder or scratch path would be resolved from
// the wrong place.
std::string ToolOracleReadBackRun(const ToolOracleReadBack& request, const fs::path& scratch)
{
    fs::path results = scratch / "readback.txt";
    fs::path data = scratch / "readback-data";
    fs::create_directories(data);
    // An earlier run's file would otherwise be taken for this one's if the child ended before
    // opening its own.
    fs::remove(results);
    ChildCheckResult result = ChildCheckRun(
        [&] {
            // Set inside the child, so the caller's environment and working directory stay as they
            // were.
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            return chdir(request.mFolder.c_str()) == 0;
        },
        [&] { return ReadBack(request, results); });
    // If the file was never made, the stream yields nothing and the text starts empty.
    std::ifstream file(results);
    std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Added after whatever was flushed before the end, so the last finding shows how far the
    // reading got.
    if (result != CHILD_CHECK_PASSED)
        said += "the read-back: the reader ended its process (its output above says how)\n";
    return said;
}
