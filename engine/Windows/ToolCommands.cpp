#include "ToolCommands.h"

#include "WindowsApp.h"

#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetTree.h"
#include "data/AssetType.h"
#include "data/AssetCatalog.h"
#include "data/AssetUtil.h"
#include "Editor/AtlasMaker.h"
#include "Editor/ContactSheet.h"
#include "Editor/EditorViewer.h"
#include "Editor/FontMaker.h"
#include "Editor/SdfMaker.h"
#include "Editor/SoundImport.h"
#include "Editor/ToolRun.h"
#include "Editor/XPackMaker.h"
#include "render/SkyBox.h"
#include "render/Structure.h"

#include "WinSignal.h"
#include "WinString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string_view>

static bool sToolArgument(WCHAR* argument, std::string* pText)
{
    char text[MAX_PATH * 4];
    if (WideCharToMultiByte(CP_UTF8, 0, argument, -1, text, (int)sizeof(text), nullptr, nullptr) == 0)
        return false;
    *pText = text;
    return true;
}

static std::string sAbsolute(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

// A whole decimal number from 0 to the largest border.
static bool sParseBorder(const std::string& text, int* pBorder)
{
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *pBorder = atoi(text.c_str());
    return *pBorder <= TOOL_COMMANDS_MAX_SDF_BORDER;
}

static bool sToolCommandsFail(const char* message)
{
    fprintf(stderr, "%s\n", message);
    return false;
}

bool ToolCommandsRead(WCHAR** arguments, int count, ToolCommands* pCommands)
{
    for (int i = 1; arguments != nullptr && i < count; i++)
    {
        std::u16string_view option(arguments[i]);
        std::string value;
        std::string border;
        if (option == u"build_emscripten_assets")
            pCommands->buildWebAssets = true;
        else if (option == u"-make_pack")
            pCommands->makePack = true;
        else if (option == u"-make_font")
        {
            if (i + 1 >= count || !sToolArgument(arguments[++i], &value))
                return sToolCommandsFail("-make_font needs a .fontmaker file after it");
            pCommands->fontFiles.push_back(sAbsolute(value));
        }
        else if (option == u"-make_atlas")
        {
            if (i + 1 >= count || !sToolArgument(arguments[++i], &value))
                return sToolCommandsFail("-make_atlas needs an .atlasmaker file or \"all\" after it");
            pCommands->atlasFile = value == "all" ? value : sAbsolute(value);
        }
        else if (option == u"-make_sdf")
        {
            if (i + 2 >= count || !sToolArgument(arguments[i + 1], &value) || !sToolArgument(arguments[i + 2], &border) ||
                !sParseBorder(border, &pCommands->sdfBorder))
                return sToolCommandsFail("-make_sdf needs a texture and a border of 0 to 1024 pixels after it");
            pCommands->sdfTexture = sAbsolute(value);
            i += 2;
        }
        else if (option == u"-encode_sound")
        {
            if (i + 2 >= count || !sToolArgument(arguments[i + 1], &value) || !sToolArgument(arguments[i + 2], &border) ||
                value.empty() || border.empty())
                return sToolCommandsFail("-encode_sound needs a .wav file and an .ogg file after it");
            pCommands->soundFiles.emplace_back(sAbsolute(value), sAbsolute(border));
            i += 2;
        }
        else if (option == u"-text_assets")
        {
            if (i + 1 >= count || !sToolArgument(arguments[++i], &value) || (value != "check" && value != "save"))
                return sToolCommandsFail("-text_assets needs \"check\" or \"save\" after it");
            pCommands->textAssets = value;
        }
        else if (option == u"-edit" || option == u"-view")
        {
            if (i + 1 >= count || !sToolArgument(arguments[++i], &value) || value.empty())
                return sToolCommandsFail(option == u"-edit" ? "-edit needs a world after it" : "-view needs an asset after it");
            (option == u"-edit" ? pCommands->editWorld : pCommands->viewAsset) = sAbsolute(value);
        }
        else if (option == u"-contact_sheet")
        {
            if (i + 2 >= count || !sToolArgument(arguments[i + 1], &pCommands->contactGroup) ||
                !sToolArgument(arguments[i + 2], &value) || pCommands->contactGroup.empty() || value.empty())
                return sToolCommandsFail("-contact_sheet needs a content group and a .png file after it");
            pCommands->contactFile = sAbsolute(value);
            i += 2;
        }
    }
    return true;
}

static bool sWebAssetRead(const XAsset* pAsset)
{
    return pAsset->pAssetData != nullptr && pAsset->assetLocation != ASSET_LOCATION_FAILURE;
}

// What a compiled asset names that did not read (nothing found it, or its sources do not), each
// named; the web build would load its failure copy.
static int sWebReferencesUnread(XAsset* pAsset)
{
    XList<XAsset*> references;
    AssetUtilGetReferences(pAsset, &references);
    int unread = 0;
    for (XListNode<XAsset*>* pNode = references.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        if (sWebAssetRead(pNode->mValue))
            continue;
        fprintf(stderr, "build_emscripten_assets: %s names %s, which does not read\n", pAsset->assetPath.CStr(),
                pNode->mValue->assetPath.CStr());
        unread++;
    }
    return unread;
}

// The sources the web build's scan compiled nothing from (one that another asset refers to holds
// its failure copy by then), each named, the reader said why above; then what the compiled ones
// name that did not read. One whose compiled file was found but refused is located in it by then.
static int sWebSourcesUnread()
{
    int unread = 0;
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        bool found = AssetIsSourceOrPack(pAsset) || pAsset->assetLocation == ASSET_LOCATION_FAILURE;
        if (found && !sWebAssetRead(pAsset) && !AssetPathIsHidden(pAsset->assetPath))
        {
            fprintf(stderr, "build_emscripten_assets: %s does not read\n", pAsset->assetPath.CStr());
            unread++;
        }
    }
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        if (sWebAssetRead(pAsset) && !AssetPathIsHidden(pAsset->assetPath))
            unread += sWebReferencesUnread(pAsset);
    }
    return unread;
}

// Every source compiled, then the atlases; a source that does not read stops it.
static bool sWebBuild()
{
    AssetSourceScanAll();
    if (PlatformStopSignal() != 0)
        return false;
    if (sWebSourcesUnread() > 0 || !AtlasMakerBuildAll())
    {
        if (PlatformStopSignal() != 0)
            return false;
        fprintf(stderr, "Failed to build emscripten assets\n");
        return false;
    }
    return PlatformStopSignal() == 0;
}

// The web build's files are one set: a build that fails or is stopped leaves every one as it was.
// One that cannot be put back, or an old file the commit cannot let go, fails it with its line.
static bool sBuildWebAssets(const ToolCommands&)
{
    printf("building emscripten assets...\n");
    fflush(stdout);
    gTargetWeb = true;
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    bool built = sWebBuild();
    bool ended = built ? XFileReplaceSetCommit(pSet) : XFileReplaceSetAbort(pSet);
    if (!ended)
        fprintf(stderr, "build_emscripten_assets: %s\n", XFileReplaceGetFailure());
    if (!built || !ended)
        return false;
    printf("Done!\n");
    fflush(stdout);
    return true;
}

// Each font in turn; a failure is the exit code once all were tried.
static bool sMakeFonts(const ToolCommands& commands)
{
    int failed = 0;
    for (const std::string& file : commands.fontFiles)
    {
        if (PlatformStopSignal() != 0)
            return false;
        if (FontMakerMakeFontFromFile(AssetPathFromFullPath(file.c_str())) == nullptr && PlatformStopSignal() == 0)
        {
            fprintf(stderr, "Failed to make the font of %s\n", file.c_str());
            failed++;
        }
    }
    return failed == 0;
}

static bool sMakeAtlas(const ToolCommands& commands)
{
    const std::string& file = commands.atlasFile;
    bool made = false;
    if (file == "all")
    {
        AssetSourceScanAll();
        made = AtlasMakerBuildAll();
    }
    else
    {
        XString assetPath = AssetPathFromChosenFile(file.c_str());
        made = !assetPath.IsEmpty() && AtlasMakerMake(assetPath);
    }
    if (!made && PlatformStopSignal() == 0)
        fprintf(stderr, "Failed to make the atlas of %s\n", file.c_str());
    return made;
}

// The texture by its asset path or by its source image.
static XAsset* sSdfSource(const std::string& file)
{
    XString assetPath = AssetPathFromFullPath(file.c_str());
    if (AssetTypeFromPath(assetPath) != ASSET_TYPE_TEXTURE)
        assetPath = AssetPathFromSourceFile(file.c_str());
    if (!AssetPathIsValid(assetPath) || AssetTypeFromPath(assetPath) != ASSET_TYPE_TEXTURE ||
        AssetPathIsHidden(assetPath) || !AssetPathFileExists(assetPath))
        return nullptr;
    return AssetPtrFromPath(assetPath, ASSET_TYPE_TEXTURE);
}

static bool sMakeSdf(const ToolCommands& commands)
{
    const std::string& file = commands.sdfTexture;
    XAsset* pTexture = sSdfSource(file);
    if (pTexture == nullptr)
    {
        fprintf(stderr, "-make_sdf: %s is no texture of the asset folders\n", file.c_str());
        return false;
    }
    if (SdfCreate(pTexture, commands.sdfBorder) != nullptr)
        return true;
    if (PlatformStopSignal() != 0)
        return false;
    fprintf(stderr, "Failed to make the SDF of %s\n", file.c_str());
    return false;
}

static bool sEncodeSounds(const ToolCommands& commands)
{
    int failed = 0;
    for (const auto& [wavFile, oggFile] : commands.soundFiles)
    {
        if (PlatformStopSignal() != 0)
            return false;
        if (!SoundEncodeWavFile(wavFile.c_str(), oggFile.c_str()))
        {
            fprintf(stderr, "Failed to encode %s as %s\n", wavFile.c_str(), oggFile.c_str());
            failed++;
        }
    }
    return failed == 0;
}

// The pack maker says its own failure.
static bool sMakePack(const ToolCommands&)
{
    return CreateXPack();
}

static bool sContactSheet(const ToolCommands& commands)
{
    return ContactSheetRun(commands.contactGroup.c_str(), commands.contactFile.c_str());
}

// Empty when the file cannot be read.
static std::string sFileBytes(const char* path)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    std::string bytes;
    if (AssetUtilReadFileBytes(path, &pBytes, &size))
        bytes.assign((const char*)pBytes, (size_t)size);
    XFree(pBytes);
    return bytes;
}

// Every source asset with a text definition, by the file's path, and every text export the engine
// reads but never writes; collected before any is read, since reading one may enter the assets it
// refers to.
struct TextAssetFiles
{
    std::map<std::string, XAsset*> mForms;
    std::map<std::string, XAsset*> mExports;
};

static TextAssetFiles sTextAssetFiles()
{
    AssetSourceScanAll();
    TextAssetFiles files;
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        if (pAsset->assetLocation != ASSET_LOCATION_SOURCE || AssetPathIsHidden(pAsset->assetPath))
            continue;
        XString textFile = AssetUtilTextFile(pAsset);
        if (!textFile.IsEmpty())
            files.mForms[textFile.CStr()] = pAsset;
        XString exportFile = AssetUtilExportFile(pAsset);
        if (!exportFile.IsEmpty())
            files.mExports[exportFile.CStr()] = pAsset;
    }
    return files;
}

struct TextAssetCounts
{
    int mDiffer;
    int mFailed;
};

static void sTextAssetUnread(const std::string& file, TextAssetCounts* pCounts)
{
    fprintf(stderr, "-text_assets: %s does not read (the lines before say why)\n", file.c_str());
    pCounts->mFailed++;
}

// The text form written into the scratch file and compared with the file: "check" names a file that
// differs, "save" puts the written form in its place. A file that does not read is left alone.
static void sTextAssetForm(const std::string& file, XAsset* pAsset, const std::string& written, bool save,
                           TextAssetCounts* pCounts)
{
    AssetTextFormResult result = AssetUtilWriteTextForm(pAsset, written.c_str());
    std::string form = result == ASSET_TEXT_FORM_WRITTEN ? sFileBytes(written.c_str()) : std::string();
    if (result == ASSET_TEXT_FORM_UNREAD)
        sTextAssetUnread(file, pCounts);
    else if (form.empty())
    {
        fprintf(stderr, "-text_assets: can't write the text form of %s into %s\n", file.c_str(), written.c_str());
        pCounts->mFailed++;
    }
    else if (form != sFileBytes(file.c_str()))
    {
        pCounts->mDiffer++;
        if (!save)
            fprintf(stderr, "%s differs from the form a save writes\n", file.c_str());
        else if (!XFileReplaceWithBytes(file.c_str(), form.data(), form.size()))
            pCounts->mFailed++;
    }
}

// An export has no form a save writes: it is read as its importer reads it, into memory.
static void sTextAssetExport(const std::string& file, XAsset* pAsset, TextAssetCounts* pCounts)
{
    AssetCompileInMemory inMemory;
    bool read = pAsset->lockCount > 0 ? pAsset->assetLocation != ASSET_LOCATION_FAILURE
                                      : AssetCatalogReloadAsWritable(pAsset);
    if (!read)
        sTextAssetUnread(file, pCounts);
}

// Each text definition written as a save writes it, into a scratch folder, and compared with the
// file; each export read.
static bool sTextAssets(const ToolCommands& commands)
{
    bool save = commands.textAssets == "save";
    std::error_code error;
    std::string scratch = (std::filesystem::temp_directory_path(error) / "gorb-text-XXXXXX").string();
    if (error || mkdtemp(scratch.data()) == nullptr)
        return sToolCommandsFail("-text_assets: can't make a scratch folder");
    std::string written = scratch + "/written.xml";
    TextAssetCounts counts = {};
    TextAssetFiles files = sTextAssetFiles();
    for (const auto& [file, pAsset] : files.mForms)
    {
        if (PlatformStopSignal() != 0)
            break;
        sTextAssetForm(file, pAsset, written, save, &counts);
    }
    for (const auto& [file, pAsset] : files.mExports)
    {
        if (PlatformStopSignal() != 0)
            break;
        sTextAssetExport(file, pAsset, &counts);
    }
    std::filesystem::remove_all(scratch);
    if (PlatformStopSignal() != 0)
        return false;
    printf("text assets: %d read, %d %s, %d failed\n", (int)(files.mForms.size() + files.mExports.size()),
           counts.mDiffer, save ? "rewritten" : "differ", counts.mFailed);
    return counts.mFailed == 0 && (save || counts.mDiffer == 0);
}

// ---- The commands ----

enum ToolCommandWhen
{
    TOOL_COMMAND_BATCH,       // without a window, then the process ends
    TOOL_COMMAND_DRAWS,       // in the window once it is attached, then the process ends
    TOOL_COMMAND_EDITOR,      // starts the edit mode in the window
};

// Every command, in the order those without a window run. A new command gets its row here, and
// with it the check that every command passes before any runs.
struct ToolCommandRow
{
    ToolCommandWhen mWhen;
    bool mNeedsSources;                                  // reads or writes the asset folders
    const char* mOption;                                 // as the command line names it
    bool (*mAsked)(const ToolCommands& commands);
    bool (*mRun)(const ToolCommands& commands);          // null for the edit mode's
    // Asked, it changes the tree (compiled files included): the run holds it throughout.
    bool (*mWrites)(const ToolCommands& commands);
};

static bool sWritesWhenAsked(const ToolCommands&)
{
    return true;
}

static bool sWritesNothing(const ToolCommands&)
{
    return false;
}

static const ToolCommandRow kToolCommandRows[] = {
    {TOOL_COMMAND_BATCH, true, "build_emscripten_assets", [](const ToolCommands& c) { return c.buildWebAssets; },
     sBuildWebAssets, sWritesWhenAsked},
    {TOOL_COMMAND_BATCH, true, "-make_font", [](const ToolCommands& c) { return !c.fontFiles.empty(); }, sMakeFonts,
     sWritesWhenAsked},
    {TOOL_COMMAND_BATCH, true, "-make_atlas", [](const ToolCommands& c) { return !c.atlasFile.empty(); }, sMakeAtlas,
     sWritesWhenAsked},
    {TOOL_COMMAND_BATCH, true, "-make_sdf", [](const ToolCommands& c) { return !c.sdfTexture.empty(); }, sMakeSdf,
     sWritesWhenAsked},
    // Reads and writes the files it names, none of the asset folders.
    {TOOL_COMMAND_BATCH, false, "-encode_sound", [](const ToolCommands& c) { return !c.soundFiles.empty(); },
     sEncodeSounds, sWritesNothing},
    {TOOL_COMMAND_BATCH, true, "-text_assets", [](const ToolCommands& c) { return !c.textAssets.empty(); },
     sTextAssets, [](const ToolCommands& c) { return c.textAssets == "save"; }},
    {TOOL_COMMAND_BATCH, true, "-make_pack", [](const ToolCommands& c) { return c.makePack; }, sMakePack,
     sWritesWhenAsked},
    {TOOL_COMMAND_DRAWS, true, "-contact_sheet", [](const ToolCommands& c) { return !c.contactGroup.empty(); },
     sContactSheet, sWritesWhenAsked},
    // They change no maker's outputs: the compiled files of their reads and what their windows save
    // are no work another run must wait for. Their start only puts the tree back.
    {TOOL_COMMAND_EDITOR, true, "-edit", [](const ToolCommands& c) { return !c.editWorld.empty(); }, nullptr,
     sWritesNothing},
    {TOOL_COMMAND_EDITOR, true, "-view", [](const ToolCommands& c) { return !c.viewAsset.empty(); }, nullptr,
     sWritesNothing},
};

bool ToolCommandsAsked(const ToolCommands& commands)
{
    return std::any_of(std::begin(kToolCommandRows), std::end(kToolCommandRows),
                       [&](const ToolCommandRow& row) { return row.mAsked(commands); });
}

static bool sAskedWhen(const ToolCommands& commands, ToolCommandWhen when)
{
    return std::any_of(std::begin(kToolCommandRows), std::end(kToolCommandRows),
                       [&](const ToolCommandRow& row) { return row.mWhen == when && row.mAsked(commands); });
}

bool ToolCommandsAny(const ToolCommands& commands)
{
    return sAskedWhen(commands, TOOL_COMMAND_BATCH);
}

bool ToolCommandsNeedWindow(const ToolCommands& commands)
{
    return sAskedWhen(commands, TOOL_COMMAND_DRAWS);
}

// Pack mode has no asset sources, and its assets must not be looked for there; nor has a folder
// with neither res/ nor sys/. The first command made from them says why.
static bool sSourcesAvailable(const ToolCommands& commands)
{
    for (const ToolCommandRow& row : kToolCommandRows)
    {
        if (!row.mNeedsSources || !row.mAsked(commands))
            continue;
        XString refusal = ToolRunSourcesRefusal(row.mOption);
        if (!refusal.IsEmpty())
            return sToolCommandsFail(refusal.CStr());
    }
    return true;
}

bool ToolCommandsRefusedInPackMode(const ToolCommands& commands)
{
    return !gCompilingMode && !sSourcesAvailable(commands);
}

// The asset of a file named on the command line, by its asset path or its source file; null when
// it is none of the asset folders'. Whether its source is there and reads, its load tells.
static XAsset* sNamedAsset(const std::string& file)
{
    XString assetPath = AssetPathFromFullPath(file.c_str());
    if (AssetTypeFromPath(assetPath) == ASSET_TYPE_INVALID)
        assetPath = AssetPathFromSourceFile(file.c_str());
    int32_t assetType = AssetTypeFromPath(assetPath);
    if (!AssetPathIsValid(assetPath) || assetType == ASSET_TYPE_INVALID || AssetPathIsHidden(assetPath))
        return nullptr;
    return AssetPtrFromPath(assetPath, assetType);
}

// A source that does not read would be laid out or shown as its empty failure copy, also one
// that failed before and holds that copy; the reader's messages are in the log by then.
static bool sLoads(XAsset* pAsset, const char* option, const std::string& file)
{
    bool loaded = pAsset->pAssetData != nullptr || AssetCatalogLoadAsset(pAsset, false, false);
    if (loaded && pAsset->assetLocation != ASSET_LOCATION_FAILURE)
        return true;
    fprintf(stderr, "%s: %s does not read (the log says why)\n", option, file.c_str());
    return false;
}

// Besides those of every window, the edit mode draws with its wire frame, and a structure's
// sub-mesh without a material with the default one.
static const char* const kEditorDrawnWith[] = {kEditorViewerWireframe, kStructureDefaultMaterial};

// What the asset refers to, and what that refers to in turn, is laid out or shown with it: a
// world's marker sets, their structures and lights, a structure's materials and textures, a
// flanim's or font's pages. The sky box is shown with every world, and everything with the
// engine's own assets.
static bool sNeededLoad(XAsset* pAsset, const char* shownWith, const char* option, const std::string& file)
{
    XAsset* pUnread = AssetUtilLoadReferences(pAsset);
    if (pUnread == nullptr && shownWith != nullptr && AssetExists(shownWith))
    {
        XAsset* pShown = AssetPtrFromPath(shownWith, AssetTypeFromPath(shownWith));
        AssetGetPtr(pShown);
        pUnread = pShown->assetLocation == ASSET_LOCATION_FAILURE ? pShown : AssetUtilLoadReferences(pShown);
    }
    if (pUnread == nullptr)
        pUnread = AssetUtilLoadEngineAssets(kEditorDrawnWith, (int)std::size(kEditorDrawnWith));
    if (pUnread == nullptr)
        return true;
    fprintf(stderr, "%s: %s needs %s, which does not read (the log says why)\n", option, file.c_str(),
            pUnread->assetPath.CStr());
    return false;
}

static bool sIsWorld(const XAsset* pAsset)
{
    return pAsset != nullptr && pAsset->assetType == ASSET_TYPE_WORLD;
}

// What the edit mode takes from the command line.
struct EditorTarget
{
    const char* mOption;
    std::string ToolCommands::*mFile;
    XAsset* ToolCommands::*mpAsset;
    bool (*mCanTake)(const XAsset* pAsset);
    const char* mWhat;
    const char* mShownWith;                  // an asset shown with every one; null for none
};

static const EditorTarget kEditorTargets[] = {
    {"-edit", &ToolCommands::editWorld, &ToolCommands::pEditWorld, sIsWorld, "world", SKYBOX_STRUCTURE_PATH},
    {"-view", &ToolCommands::viewAsset, &ToolCommands::pViewAsset, EditorViewerCanShow,
     "particle effect, flanim, font or structure", nullptr},
};

static bool sEditorTargetRead(const EditorTarget& target, ToolCommands* pCommands)
{
    const std::string& file = pCommands->*target.mFile;
    if (file.empty())
        return true;
    XAsset* pAsset = sNamedAsset(file);
    if (!target.mCanTake(pAsset))
    {
        fprintf(stderr, "%s: %s is no %s of the asset folders\n", target.mOption, file.c_str(), target.mWhat);
        return false;
    }
    if (!sLoads(pAsset, target.mOption, file) || !sNeededLoad(pAsset, target.mShownWith, target.mOption, file))
        return false;
    pCommands->*target.mpAsset = pAsset;
    return true;
}

// Whatever reading the sources says goes to the log too, where a refusal points for the reason.
// The compiled files the reads write are one set, kept only when every target reads: a command
// refused before it runs writes nothing but the log.
static bool sEditorTargetsRead(ToolCommands* pCommands)
{
    XLogCopyDebugOutput(true);
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    bool read = std::all_of(std::begin(kEditorTargets), std::end(kEditorTargets),
                            [&](const EditorTarget& target) { return sEditorTargetRead(target, pCommands); });
    if (read)
        XFileReplaceSetCommit(pSet);
    else
        XFileReplaceSetAbort(pSet);
    XLogCopyDebugOutput(false);
    return read;
}

// A run that changes the tree holds it from here, before it reads a source, to its end: one under
// way on the tree is waited for, and a stop signal ends the wait.
static bool sHoldTree(const ToolCommands& commands)
{
    for (const ToolCommandRow& row : kToolCommandRows)
    {
        XString holder;
        if (row.mAsked(commands) && row.mWrites(commands))
            return AssetTreeHold(ASSET_TREE_WAIT, row.mOption, &holder);
    }
    return true;
}

bool ToolCommandsCheck(ToolCommands* pCommands)
{
    // A tool lays out, shows, writes or compiles what a source holds: a value the reader refuses
    // makes its source one that does not read, never a default standing in for it.
    ToolRunBegin();
    return sSourcesAvailable(*pCommands) && sHoldTree(*pCommands) && sEditorTargetsRead(pCommands);
}

bool ToolCommandsStopBySignal(const ToolCommands& commands)
{
    return sAskedWhen(commands, TOOL_COMMAND_BATCH) || sAskedWhen(commands, TOOL_COMMAND_DRAWS);
}

// A stop signal, caught before the commands began, ends the run between two of them, and each
// between its pieces; the command under way (or the next) says so. The shell's code for a
// process a signal ended is 128 and the signal.
static int sRunCommand(const ToolCommandRow& row, const ToolCommands& commands)
{
    bool ok = PlatformStopSignal() == 0 && row.mRun(commands);
    int signal = PlatformStopSignal();
    if (signal == 0)
        return ok ? 0 : 1;
    fprintf(stderr, "%s: stopped by %s; nothing more is written\n", row.mOption, PlatformSignalName(signal));
    return 128 + signal;
}

static bool sRunsWhen(const ToolCommandRow& row, const ToolCommands& commands, ToolCommandWhen when)
{
    // The web build compiles into a folder of its own, alone.
    bool alone = when == TOOL_COMMAND_BATCH && commands.buildWebAssets && row.mRun != sBuildWebAssets;
    return row.mWhen == when && row.mAsked(commands) && !alone;
}

static int sRunCommandsWhen(const ToolCommands& commands, ToolCommandWhen when)
{
    int exitCode = 0;
    for (const ToolCommandRow& row : kToolCommandRows)
    {
        if (!sRunsWhen(row, commands, when))
            continue;
        exitCode = std::max(exitCode, sRunCommand(row, commands));
        if (PlatformStopSignal() != 0)
            break;
    }
    return exitCode;
}

int ToolCommandsStopped(const ToolCommands& commands)
{
    for (ToolCommandWhen when : {TOOL_COMMAND_BATCH, TOOL_COMMAND_DRAWS})
    {
        for (const ToolCommandRow& row : kToolCommandRows)
        {
            // The signal is there: the command says so without running.
            if (sRunsWhen(row, commands, when))
                return sRunCommand(row, commands);
        }
    }
    return 128 + PlatformStopSignal();
}

int ToolCommandsRun(const ToolCommands& commands)
{
    return sRunCommandsWhen(commands, TOOL_COMMAND_BATCH);
}

int ToolCommandsRunWithWindow(const ToolCommands& commands)
{
    return sRunCommandsWhen(commands, TOOL_COMMAND_DRAWS);
}

void ToolCommandsStartEditor(const ToolCommands& commands)
{
    if (commands.pEditWorld != nullptr)
        EditModeEditWorld(commands.pEditWorld);
    if (commands.pViewAsset != nullptr)
        EditModeViewAsset(commands.pViewAsset);
}
