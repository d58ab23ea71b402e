#include "EditorWindow.h"

#include "WindowsApp.h"

#include "Editor/AtlasMaker.h"
#include "Editor/EditorHost.h"
#include "Editor/EditorSave.h"
#include "Editor/EditorViewer.h"
#include "Editor/FontMaker.h"
#include "Editor/ParticleDialog.h"
#include "Editor/ToolLayout.h"
#include "Editor/ToolRun.h"
#include "Editor/ToolUi.h"
#include "Editor/XPackMaker.h"
#include "app/AppInterface.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetTree.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"

#include "WinUser.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

static XAsset* gpToolBackgroundImage = nullptr;   // chosen for the main window's life

constexpr int EDITOR_SAVE_KEY = 83;                 // S, with Ctrl
constexpr uint32_t EDITOR_XPACK_STEP_MS = 50;       // of pack making after each frame

static const std::vector<ToolUiFilter> kFontFilters = {{"FontMaker (*.fontmaker)", "*.fontmaker"},
                                                       {"All Files (*.*)", "*.*"}};
static const std::vector<ToolUiFilter> kFlanimFilters = {{"Flanim (*.flanim, *.anim.xml)", "*.flanim;*.anim.xml"},
                                                         {"All Files (*.*)", "*.*"}};
static const std::vector<ToolUiFilter> kParticleFilters = {{"Particle (*.particle)", "*.particle"},
                                                           {"All Files (*.*)", "*.*"}};
static const std::vector<ToolUiFilter> kAtlasFilters = {{"AtlasMaker (*.atlasmaker)", "*.atlasmaker"},
                                                        {"All Files (*.*)", "*.*"}};
static const std::vector<ToolUiFilter> kImageFilters = {{"Image (*.jpg, *.png)", "*.jpg;*.png"},
                                                        {"All Files (*.*)", "*.*"}};

struct EditorMenuItem
{
    const char* mLabel;   // null: a separator
    int mCommand;
    bool mEnabled;        // the SDF maker has no batch to start from here
};

static const EditorMenuItem kUtilMenu[] = {
    {"Font Maker", EDITOR_COMMAND_FONT_MAKER, true},
    {"Atlas Maker", EDITOR_COMMAND_ATLAS_MAKER, true},
    {"SDF Maker", EDITOR_COMMAND_SDF_MAKER, false},
    {"XPACK Maker", EDITOR_COMMAND_XPACK_MAKER, true},
    {nullptr, 0, false},
    {"Flanim Viewer", EDITOR_COMMAND_FLANIM_VIEWER, true},
    {"Particle Viewer", EDITOR_COMMAND_PARTICLE_VIEWER, true},
    {"Particle In-game Editor", EDITOR_COMMAND_PARTICLE_IN_GAME_EDITOR, true},
    {nullptr, 0, false},
    {"Tool Background Image", EDITOR_COMMAND_TOOL_BACKGROUND_IMAGE, true},
};

// The edited particle effect when it has unsaved edits, else the first marker set the layout
// editor changed since it was saved; null when nothing waits to be saved.
static XAsset* sFirstUnsaved()
{
    if (EditorIsParticleModified() && EditorGetParticleDef() != nullptr)
        return EditModeGetViewedAsset();
    XList<XAsset*> dirty;
    AssetUtilGetDirtyList(&dirty);
    return dirty.IsEmpty() ? nullptr : dirty.GetHead();
}

// The particle dialog saves its effect whether or not it was edited; the layout editor saves
// whatever it changed.
static bool sCanSave()
{
    return EditorParticleDialogIsOpen() || AssetUtilHasDirtyAssets();
}

// The Font and Atlas Makers, made a piece after each frame; defined with their commands.
static bool sMakerUnderWay();
static void sMakerStep();
static void sDrawMakerProgress();
static void sStopMaker();

static void sPostCommand(int command)
{
    EditorHostPost([command] { EditorWindowRunCommand(command); });
}

static void sDrawMenuBar()
{
    if (!ImGui::BeginMenuBar())
        return;
    if (ImGui::BeginMenu("File"))
    {
        if (ImGui::MenuItem("Save", "Ctrl+S", false, sCanSave()))
            sPostCommand(EDITOR_COMMAND_SAVE);
        if (ImGui::MenuItem("Exit"))
            sPostCommand(EDITOR_COMMAND_EXIT);
        ImGui::EndMenu();
    }
    // One maker at a time: the pack being made takes every asset.
    if (ImGui::BeginMenu("Util", XPackMakerGetProgress().phase == XPACK_MAKER_IDLE && !sMakerUnderWay()))
    {
        for (const EditorMenuItem& item : kUtilMenu)
        {
            if (item.mLabel == nullptr)
                ImGui::Separator();
            else if (ImGui::MenuItem(item.mLabel, nullptr, false, item.mEnabled))
                sPostCommand(item.mCommand);
        }
        ImGui::EndMenu();
    }
    ImGui::EndMenuBar();
}

// What the pack ended with waits for a question or picker open at that moment, which its
// message would replace, dropping the user's answer.
static bool sXPackResultPending = false;

// A piece of the pack reads the sources as -make_pack does; the game's frames between the pieces
// read them as the game does. A step left over from a pack that ended or was stopped has nothing
// to do.
static void sXPackMakerStep()
{
    if (XPackMakerGetProgress().phase != XPACK_MAKER_IDLE)
    {
        ToolRunBegin();
        bool more = XPackMakerStep(EDITOR_XPACK_STEP_MS);
        ToolRunEnd();
        if (!more)
        {
            AssetTreeLetGo();
            sXPackResultPending = true;
        }
    }
    if (!sXPackResultPending || ToolUiGet()->IsAsking())
        return;
    sXPackResultPending = false;
    const XPackMakerResult& result = XPackMakerGetResult();
    if (!result.written)
    {
        ToolUiShowFailure("Error", result.what.c_str(), result.failure.c_str());
        return;
    }
    XString text = XStringFormat("Wrote %s: %d assets, %.1f MB.", result.path.c_str(), result.assets,
                                 (double)result.bytes / (1024.0 * 1024.0));
    ToolUiGet()->ShowMessage("XPACK Maker", text.CStr());
}

// How far the pack being made got.
static void sDrawXPackProgress()
{
    XPackMakerProgress progress = XPackMakerGetProgress();
    if (progress.phase == XPACK_MAKER_IDLE)
        return;
    static const char* const kPhases[] = {"", "scanning the asset files", "purging", "compiling", "writing the pack"};
    float fraction = 0.0f;
    if (progress.total > 0 && progress.phase == XPACK_MAKER_PURGING)
        fraction = 0.5f * (float)progress.done / (float)progress.total;
    else if (progress.total > 0 && progress.phase == XPACK_MAKER_COMPILING)
        fraction = 0.5f + 0.5f * (float)progress.done / (float)progress.total;
    else if (progress.phase == XPACK_MAKER_WRITING)
        fraction = 1.0f;
    ImGui::Text("XPACK Maker: %s", kPhases[progress.phase]);
    char overlay[64];
    snprintf(overlay, sizeof(overlay), "%d of %d assets", progress.done, progress.total);
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f), progress.total > 0 ? overlay : "");
}

static void sDrawWindows()
{
    ToolLayoutPlaceNextWindow(TOOL_LAYOUT_GAME_EDITOR);
    bool open = true;
    if (ImGui::Begin("Game Editor", &open, ImGuiWindowFlags_MenuBar))
    {
        sDrawMenuBar();
        sDrawXPackProgress();
        sDrawMakerProgress();
    }
    ImGui::End();
    // The close box closes as Exit does, after the close query.
    if (!open)
        sPostCommand(EDITOR_COMMAND_EXIT);
    EditorParticleDialogDraw();
    ToolUiDrawPopups();
    // A piece of the pack after each frame, the window shown or collapsed; after what an answer
    // of this frame calls, which may ask again.
    if (XPackMakerGetProgress().phase != XPACK_MAKER_IDLE || sXPackResultPending)
        EditorHostPost(sXPackMakerStep);
    if (sMakerUnderWay())
        EditorHostPost(sMakerStep);
}

static void sOpen()
{
    if (gMainWindow == nullptr || !EditorHostOpen(sDrawWindows))
        XDebugPrintf("Game Editor: no window to show the tools in");
}

// A pack or font half made is dropped with the tools that showed it; an atlas keeps the page
// groups it made. The tree is theirs no longer.
static void sClose()
{
    bool underWay = XPackMakerGetProgress().phase != XPACK_MAKER_IDLE || sMakerUnderWay();
    XPackMakerStop();
    sXPackResultPending = false;
    sStopMaker();
    if (underWay)
        AssetTreeLetGo();
    EditorParticleDialogClose();
    ToolUiDispose();
    EditorHostClose();
}

// A question or a message shows in the tools' frame, which is drawn only while they are open.
static void sShowTools()
{
    if (EditorHostIsOpen())
        return;
    sOpen();
    if (EditorHostIsOpen())
        EditorParticleDialogOpen();
}

void EditorWindowToggle()
{
    if (EditorHostIsOpen())
    {
        EditorQuerySave(sClose);
        return;
    }
    sShowTools();
}

void EditorWindowShow(bool show)
{
    if (show != EditorHostIsOpen())
        EditorWindowToggle();
}

bool EditorWindowIsOpen()
{
    return EditorHostIsOpen();
}

void EditorWindowDispose()
{
    sClose();
    gpToolBackgroundImage = nullptr;
    // An effect the in-game editor chose is held by no game that would let it go.
    EditModeClearViewedAsset();
}

// The makers take asset paths; the browser gives a file's full path. One outside the asset
// folders is refused to the user.
static XString sMakerSource(const char* tool, const std::string& path)
{
    XString assetPath = AssetPathFromChosenFile(path.c_str());
    if (assetPath.IsEmpty())
    {
        XString text = XStringFormat("%s is not in the game's res/ or sys/ folder.", path.c_str());
        ToolUiGet()->ShowError(tool, text.CStr());
    }
    return assetPath;
}

static void sRefuseMaker(const char* tool, const XString& refusal)
{
    XDebugPrintf("%s: %s", tool, refusal.CStr());
    ToolUiGet()->ShowError(tool, refusal.CStr());
}

// Pack mode has no sources to make content from: a maker says so as its command does, in its
// popup and on the program's output, and does nothing.
static bool sMakerMayRun(const char* tool, const char* command)
{
    XString refusal = ToolRunSourcesRefusal(command);
    if (refusal.IsEmpty())
        return true;
    sRefuseMaker(tool, refusal);
    return false;
}

// A maker holds the tree from its start to its end, as its command does. Another run holding it is
// named and the maker refused, rather than the window waiting for it.
static bool sMakerTakesTree(const char* tool)
{
    XString holder;
    if (AssetTreeHold(ASSET_TREE_BRIEFLY, tool, &holder))
        return true;
    sRefuseMaker(tool, XStringFormat("%s holds this tree: make it again once that run has ended", holder.CStr()));
    return false;
}

// Settings the maker refused are shown with its line, as its command says it; a file the maker
// could not write names itself; any other reason the maker has said on the program's output.
static void sShowMakerFailure(const char* tool, const char* what, const XString& assetPath, const std::string& refusal)
{
    if (!refusal.empty())
    {
        ToolUiGet()->ShowError(tool, refusal.c_str());
        return;
    }
    XString text = XStringFormat("The %s of %s could not be made", what, assetPath.CStr());
    ToolUiShowFailure(tool, text.CStr(), XFileReplaceGetFailure());
}

// ---- The Font and Atlas Makers ----

// A maker the menu runs a piece after each frame, as the pack, so the window goes on drawing and
// shows how far it got. Its first piece, reading and checking its file, runs as it is chosen.
struct EditorMaker
{
    bool (*mStart)(const char* assetPath);   // false when it ended there
    bool (*mStep)();                         // true while there is more to do
    void (*mStop)();
    void (*mDrawProgress)();
    void (*mShowEnd)(const XString& assetPath);   // what it made, or why it failed
};

static void sDrawFontProgress()
{
    FontMakerProgress progress = FontMakerGetProgress();
    static const char* const kPhases[] = {"", "drawing", "outlining", ""};
    if (progress.phase == FONT_MAKER_WRITING)
        ImGui::Text("Font Maker: writing the files");
    else
        ImGui::Text("Font Maker: %s layer %d of %d", kPhases[progress.phase], progress.layer + 1, progress.layerCount);
    float layers = (float)std::max(progress.layerCount, 1);
    float outline = progress.rows > 0 ? (float)progress.rowsDone / (float)progress.rows : 0.0f;
    float fraction = progress.phase == FONT_MAKER_WRITING ? 1.0f : ((float)progress.layer + outline) / layers;
    char overlay[64];
    snprintf(overlay, sizeof(overlay), "%d of %d rows", progress.rowsDone, progress.rows);
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f), progress.rows > 0 ? overlay : "");
}

static void sDrawAtlasProgress()
{
    AtlasMakerProgress progress = AtlasMakerGetProgress();
    if (progress.phase == ATLAS_MAKER_SCANNING)
        ImGui::Text("Atlas Maker: scanning the asset files");
    else
        ImGui::Text("Atlas Maker: page group '%s'", progress.pageName.c_str());
    float fraction = progress.groupCount > 0 ? (float)progress.group / (float)progress.groupCount : 0.0f;
    char overlay[64];
    snprintf(overlay, sizeof(overlay), "%d of %d page groups", progress.group, progress.groupCount);
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f), overlay);
}

static void sShowFontEnd(const XString& assetPath)
{
    const FontMakerResult& result = FontMakerGetResult();
    if (result.pFont != nullptr)
        EditModeViewAsset(result.pFont);
    else
        sShowMakerFailure("Font Maker", "font", assetPath, result.refusal);
}

// "1 page", "2 pages".
static XString sCounted(int count, const char* noun)
{
    return XStringFormat("%d %s%s", count, noun, count == 1 ? "" : "s");
}

// What it made is shown, as the XPACK Maker shows what it wrote: the page groups made anew and their
// pages, or that every group was up to date.
static void sShowAtlasEnd(const XString& assetPath)
{
    const AtlasMakerResult& result = AtlasMakerGetResult();
    if (!result.made)
    {
        sShowMakerFailure("Atlas Maker", "atlas", assetPath, result.refusal);
        return;
    }
    XString text = XStringFormat("The atlas of %s was up to date: nothing was written.", assetPath.CStr());
    if (result.groupsMade > 0)
        text = XStringFormat("Made the atlas of %s: %s of %d made anew, on %s.", assetPath.CStr(),
                             sCounted(result.groupsMade, "page group").CStr(), result.groups,
                             sCounted(result.pages, "page").CStr());
    ToolUiGet()->ShowMessage("Atlas Maker", text.CStr());
}

static const EditorMaker kFontMaker = {FontMakerStart, FontMakerStep, FontMakerStop, sDrawFontProgress, sShowFontEnd};
static const EditorMaker kAtlasMaker = {AtlasMakerStart, AtlasMakerStep, AtlasMakerStop, sDrawAtlasProgress,
                                        sShowAtlasEnd};

// The maker under way, or whose end waits for a question open when it ended; its settings file.
static const EditorMaker* gpEditorMaker = nullptr;
static bool gEditorMakerEnded = false;
static std::string gEditorMakerSource;

static bool sMakerUnderWay()
{
    return gpEditorMaker != nullptr;
}

static void sDrawMakerProgress()
{
    if (gpEditorMaker != nullptr && !gEditorMakerEnded)
        gpEditorMaker->mDrawProgress();
}

// A piece reads the sources as the maker's command does; the game's frames between the pieces
// read them as the game does. The end is shown once no question is open.
static void sMakerStep()
{
    if (gpEditorMaker == nullptr)
        return;
    if (!gEditorMakerEnded)
    {
        ToolRunBegin();
        gEditorMakerEnded = !gpEditorMaker->mStep();
        ToolRunEnd();
        if (gEditorMakerEnded)
            AssetTreeLetGo();
    }
    if (!gEditorMakerEnded || ToolUiGet()->IsAsking())
        return;
    const EditorMaker* pMaker = std::exchange(gpEditorMaker, nullptr);
    pMaker->mShowEnd(XString(gEditorMakerSource.c_str()));
}

static void sStopMaker()
{
    if (gpEditorMaker != nullptr && !gEditorMakerEnded)
        gpEditorMaker->mStop();
    gpEditorMaker = nullptr;
}

// Settings it refuses are shown at once. Without the tools' window (nothing to show progress in)
// it is made in one go, as its command makes it. The tree is held from here to the maker's end.
static void sStartMaker(const EditorMaker& maker, const XString& assetPath)
{
    XFileReplaceClearFailure();
    ToolRunBegin();
    bool started = maker.mStart(assetPath);
    bool inPieces = started && EditorHostIsOpen();
    while (started && !inPieces && maker.mStep())
    {
    }
    ToolRunEnd();
    if (!inPieces)
    {
        AssetTreeLetGo();
        maker.mShowEnd(assetPath);
        return;
    }
    gpEditorMaker = &maker;
    gEditorMakerEnded = false;
    gEditorMakerSource = assetPath.CStr();
}

// Like every command that puts another asset in the viewer, it asks before an edited effect goes.
static void sFontMaker()
{
    if (!sMakerMayRun("Font Maker", "-make_font"))
        return;
    EditorQuerySave([] {
        ToolUiGet()->PickOpenFile("Font Maker", kFontFilters, "", [](const std::string& path) {
            XString assetPath = sMakerSource("Font Maker", path);
            if (assetPath.IsEmpty() || !sMakerTakesTree("Font Maker"))
                return;
            EditModeClearViewedAsset();
            sStartMaker(kFontMaker, assetPath);
        });
    });
}

// A file the viewer cannot show is refused with a message; the game keeps running.
static void sViewChosen(const char* title, const std::vector<ToolUiFilter>& filters)
{
    ToolUiGet()->PickOpenFile(title, filters, "", [](const std::string& path) {
        XAsset* pAsset = EditorLoadAsset(path.c_str());
        if (!EditModeViewAsset(pAsset))
            ToolUiGet()->ShowError("Viewer", "The viewer shows particle effects, flanims, fonts and structures.");
    });
}

static void sFlanimViewer()
{
    EditorQuerySave([] { sViewChosen("Flanim Viewer", kFlanimFilters); });
}

static void sParticleViewer()
{
    EditorQuerySave([] {
        EditorParticleDialogOpen();
        sViewChosen("Particle Viewer", kParticleFilters);
    });
}

// The chosen effect is edited where the running game plays it: nothing restarts.
static void sParticleInGameEditor()
{
    EditorQuerySave([] {
        EditorParticleDialogOpen();
        ToolUiGet()->PickOpenFile("Particle In-game Editor", kParticleFilters, "", [](const std::string& path) {
            XAsset* pAsset = EditorLoadAsset(path.c_str());
            if (pAsset == nullptr || pAsset->assetType != ASSET_TYPE_PARTICLE)
                return;
            EditModeSetViewedAsset(pAsset);
            EditorParticleDialogOpen();
        });
    });
}

static void sAtlasMaker()
{
    if (!sMakerMayRun("Atlas Maker", "-make_atlas"))
        return;
    ToolUiGet()->PickOpenFile("Atlas Maker", kAtlasFilters, "", [](const std::string& path) {
        XString assetPath = sMakerSource("Atlas Maker", path);
        if (!assetPath.IsEmpty() && sMakerTakesTree("Atlas Maker"))
            sStartMaker(kAtlasMaker, assetPath);
    });
}

static void sXPackMaker()
{
    if (sMakerMayRun("XPACK Maker", "-make_pack") && sMakerTakesTree("XPACK Maker") && !XPackMakerStart())
        AssetTreeLetGo();
}

// The effect in the particle dialog, then every marker set the layout editor changed; the first
// that fails stops it, and its message shows.
static void sSave()
{
    bool saved = !EditorParticleDialogIsOpen() || EditorSaveParticle();
    XList<XAsset*> dirty;
    AssetUtilGetDirtyList(&dirty);
    for (XListNode<XAsset*>* pNode = dirty.GetHeadIter(); saved && pNode != nullptr; pNode = pNode->mpNext)
        saved = EditorSaveAsset(pNode->mValue);
    if (!saved)
        sShowTools();
}

static void sToolBackgroundImage()
{
    ToolUiGet()->PickOpenFile("Tool Background Image", kImageFilters, "",
                              [](const std::string& path) { gpToolBackgroundImage = EditorLoadAsset(path.c_str()); });
}

void EditorWindowRunCommand(int command)
{
    static const struct
    {
        int mCommand;
        void (*mRun)();
    } kCommands[] = {
        {EDITOR_COMMAND_SAVE, sSave},
        {EDITOR_COMMAND_EXIT, EditorWindowToggle},
        {EDITOR_COMMAND_FONT_MAKER, sFontMaker},
        {EDITOR_COMMAND_ATLAS_MAKER, sAtlasMaker},
        {EDITOR_COMMAND_XPACK_MAKER, sXPackMaker},
        {EDITOR_COMMAND_FLANIM_VIEWER, sFlanimViewer},
        {EDITOR_COMMAND_PARTICLE_VIEWER, sParticleViewer},
        {EDITOR_COMMAND_PARTICLE_IN_GAME_EDITOR, sParticleInGameEditor},
        {EDITOR_COMMAND_TOOL_BACKGROUND_IMAGE, sToolBackgroundImage},
    };
    for (const auto& entry : kCommands)
    {
        if (entry.mCommand == command)
            entry.mRun();
    }
}

static bool sIsEditedParticle(const XAsset* pAsset)
{
    return pAsset == EditModeGetViewedAsset() && EditorIsParticleModified() && EditorGetParticleDef() != nullptr;
}

static bool sSaveUnsaved(XAsset* pAsset)
{
    return sIsEditedParticle(pAsset) ? EditorSaveParticle() : EditorSaveAsset(pAsset);
}

// A dropped marker set leaves the layout on screen as it was edited: it is laid out again from
// what its files hold.
static void sDropUnsaved(XAsset* pAsset)
{
    if (sIsEditedParticle(pAsset))
    {
        EditorDiscardParticleEdits();
        return;
    }
    AssetUtilDropDirtyAsset(pAsset);
    EditModeReloadWorld();
}

// One question per asset with unsaved edits, each answered before the next is asked.
void EditorQuerySave(std::function<void()> onMayLeave)
{
    XAsset* pAsset = sFirstUnsaved();
    if (pAsset == nullptr)
    {
        onMayLeave();
        return;
    }
    sShowTools();
    XString path = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    XString question = XStringFormat("Do you want to save '%s'?", path.CStr());
    ToolUiGet()->AskYesNoCancel("Asset Modified", question.CStr(), [pAsset, onMayLeave](ToolUiAnswer answer) {
        if (answer == TOOLUI_CANCEL || (answer == TOOLUI_YES && !sSaveUnsaved(pAsset)))
            return;
        if (answer == TOOLUI_NO)
            sDropUnsaved(pAsset);
        EditorQuerySave(onMayLeave);
    });
}

// Ctrl+S saves while the particle dialog is open and wherever the edit mode runs.
bool EditorFilterMessage(const MSG* pMsg)
{
    bool inTools = EditorParticleDialogIsOpen() || (gAppInterface != nullptr && gAppInterface->UpcallIsEditMode());
    if (inTools && pMsg->message == WM_KEYDOWN && pMsg->wParam == EDITOR_SAVE_KEY && GetKeyState(VK_CONTROL) < 0)
    {
        sSave();
        return true;
    }
    return EditorHostFilterMessage(pMsg);
}

XAsset* EditorLoadAsset(const char* sourcePath)
{
    XString assetPath = AssetPathFromSourceFile(sourcePath);
    if (assetPath.IsEmpty())
        return nullptr;
    if (XAsset* pFound = AssetCatalogFindAsset(assetPath))
        return pFound;
    int32_t assetType = AssetTypeFromPath(assetPath.CStr());
    if (assetType == ASSET_TYPE_INVALID)
    {
        XDebugPrintf("EditorLoadAsset: '%s' is of no asset type", sourcePath);
        return nullptr;
    }
    AssetCatalogNewSourceAsset(assetPath, assetType, nullptr);
    return AssetPtrFromPath(assetPath.CStr(), assetType);
}

XAsset* EditorGetToolBackgroundImage()
{
    return gpToolBackgroundImage;
}
