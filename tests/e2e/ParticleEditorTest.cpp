// The particle dialog through the program's window: F11 over a viewed effect, the node graph
// dragged with the pointer, the close query on F11 and on the main window's close, Ctrl+S, and the
// in-game editor on an effect a room of a league run plays.
#include "LeagueRunFixture.h"

#include "support/ScriptedToolUi.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "Editor/EditorViewer.h"
#include "Editor/ParticleDialog.h"
#include "Windows/EditorWindow.h"
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "code/Board.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/ParticleSchema.h"
#include "render/Particle.h"
#include "render/ParticleDef.h"

#include "WinUser.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace
{

const char* const kFountain = "res/particle/editor/fountain.particle";

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string SourceOf(XAsset* pAsset)
{
    return ReadText(AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType).CStr());
}

// Drives ImGui the way a hand does: the pointer swept over a window's area until ImGui hovers the
// item, then pressed and released there.
class ImGuiHand
{
public:
    explicit ImGuiHand(std::function<void()> frame) : mFrame(std::move(frame)) {}

    bool Click(const char* windowName, const char* label, bool alongX)
    {
        ImGuiWindow* pWindow = ImGui::FindWindowByName(windowName);
        if (pWindow == nullptr)
            return false;
        // The menu bar's items sit under its own id.
        ImGuiID id = alongX ? ImHashStr(label, 0, pWindow->GetID("##menubar")) : pWindow->GetID(label);
        ImRect area = alongX ? pWindow->MenuBarRect() : pWindow->Rect();
        float middle = alongX ? (area.Min.y + area.Max.y) / 2 : area.Min.x + 24.0f;
        for (float along = (alongX ? area.Min.x : area.Min.y) + 2.0f; along < (alongX ? area.Max.x : area.Max.y);
             along += 5.0f)
        {
            int x = (int)(alongX ? along : middle), y = (int)(alongX ? middle : along);
            if (!TestShellWarpTo(x, y))
                return false;
            Frames(2);
            if (ImGui::GetCurrentContext() != nullptr && GImGui->HoveredId == id)
            {
                TestShellClick(x, y);
                Frames(3);
                return true;
            }
        }
        return false;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; i++)
            mFrame();
    }

private:
    std::function<void()> mFrame;
};

class ParticleEditorView : public RealGameTest
{
protected:
    ParticleEditorView() : RealGameTest("particle-editor", 2) {}

    void SetUp() override
    {
        RealGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Restart({"gorb", "-view", kFountain});
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(200, [] { return EditModeGetViewedAsset() != nullptr; }));
        mpEffect = EditModeGetViewedAsset();
        ASSERT_STREQ(AssetGetPath(mpEffect).CStr(), kFountain);
        Idle(60);
    }

    void OpenEditor()
    {
        TestShellPressKey(VK_F11);
        Idle(6);
        ASSERT_TRUE(EditorWindowIsOpen());
        ASSERT_TRUE(EditorParticleDialogIsOpen());
    }

    // The "star" emitter's scale track in the graph; *pLine is its parameter line.
    void ShowTheStarsScale(int* pLine);

    // The first emitter's name edited in memory.
    void Rename(const char* name)
    {
        EditorParticleSelect(0, 0);
        EditorSetString(name);
        ASSERT_TRUE(EditorIsParticleModified());
    }

    XAsset* mpEffect = nullptr;
    ScriptedToolUi mUi;
};

// The "star" emitter, whose scale track has two nodes: 0.5 at time 0 and 0.2 at time 1.
constexpr int FOUNTAIN_STAR = 2;

// The line of the selected emitter's parameter of that tag; -1 when it has none.
int ParamLineOf(int32_t tag)
{
    const std::vector<ParticleDialogParamLine>& lines = EditorParticleDialogGetState()->mParamLines;
    for (size_t i = 0; i < lines.size(); i++)
    {
        if (lines[i].mTag == tag)
            return (int)i;
    }
    return -1;
}

void ParticleEditorView::ShowTheStarsScale(int* pLine)
{
    OpenEditor();
    ASSERT_FALSE(HasFatalFailure());
    EditorParticleSelect(FOUNTAIN_STAR, -1);
    *pLine = ParamLineOf(PARTICLE_ATTRIB_SCALE);
    ASSERT_GE(*pLine, 0);
    EditorParticleSelect(-1, *pLine);
    Idle(40);
    ASSERT_NE(EditorParticleDialogGetState()->mGraph.mpTrack, nullptr);
}

TEST_F(ParticleEditorView, F11ShowsTheDialogAndADraggedNodeChangesTheEffect)
{
    int scale = -1;
    ShowTheStarsScale(&scale);
    ASSERT_FALSE(HasFatalFailure());
    ParticleDialogState* pState = EditorParticleDialogGetState();
    ASSERT_EQ(pState->mParamLines[(size_t)scale].mText, "Scale   [path]");
    EXPECT_EQ(pState->mEmitterLines[0], "halo - res/particle/shine_ring");
    TestSaveShot("particle_dialog");
    std::vector<uint8_t> before;
    int width = 0, height = 0;
    ASSERT_TRUE(TestReadWindow(&before, &width, &height));

    // The first node's low handle dragged up towards the top of the plot: new stars start larger.
    Vec2I handle = EditorGetNodePoint(pState->mGraph, 0, false);
    RectI plot = NodeGraphGetRect(pState->mGraph);
    // Taken a few pixels off its point, which still holds it: nothing changes until the pointer moves.
    Vec2I press = {handle.x, handle.y + 3};
    ASSERT_TRUE(TestShellWarpTo(press.x, press.y));
    Idle(2);
    PostMessageW(gMainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM((WORD)press.x, (WORD)press.y));
    Idle(10);
    ASSERT_TRUE(pState->mGraph.mDragging);
    EXPECT_FALSE(EditorIsParticleModified());
    EXPECT_FLOAT_EQ(EditorGetSelectedParam()->p[0].min, 0.5f);
    ASSERT_TRUE(TestShellWarpTo(handle.x, plot.t + 2));
    Idle(2);
    PostMessageW(gMainWindow, WM_LBUTTONUP, 0, MAKELPARAM((WORD)handle.x, (WORD)(plot.t + 2)));
    Idle(2);
    EXPECT_FALSE(pState->mGraph.mDragging);
    ASSERT_TRUE(EditorIsParticleModified());
    EXPECT_GT(EditorGetSelectedParam()->p[0].min, 0.9f);
    Idle(80);
    TestSaveShot("particle_dialog_dragged");
    std::vector<uint8_t> after;
    ASSERT_TRUE(TestReadWindow(&after, &width, &height));
    // The stars rise from the effect's place, left of the dialog: larger stars cover more of the
    // viewer's grey there.
    auto covered = [&](const std::vector<uint8_t>& rgb) {
        int count = 0;
        for (int y = 40 * height / 768; y < 400 * height / 768; y++)
        {
            for (int x = 60 * width / 1024; x < 340 * width / 1024; x++)
            {
                const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
                count += abs(p[0] - 192) > 12 || abs(p[1] - 192) > 12 || abs(p[2] - 192) > 12 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(covered(after), covered(before) * 3 / 2)
        << covered(before) << " pixels off the grey before, " << covered(after) << " after";
}

// The same drag as a hand makes it, from the X server's own pointer and button events: nothing is
// warped or posted from inside the program.
TEST_F(ParticleEditorView, ANodeFollowsAPointerDraggedByTheServersOwnEvents)
{
    int scale = -1;
    ShowTheStarsScale(&scale);
    ASSERT_FALSE(HasFatalFailure());
    ParticleDialogState* pState = EditorParticleDialogGetState();

    Vec2I handle = EditorGetNodePoint(pState->mGraph, 0, false);
    RectI plot = NodeGraphGetRect(pState->mGraph);
    ASSERT_TRUE(TestShellXMove(handle.x, handle.y + 3));
    Idle(2);
    ASSERT_TRUE(TestShellXButton(true));
    Idle(4);
    ASSERT_TRUE(pState->mGraph.mDragging);
    // Halfway, then near the top: the node follows each move while the button is held.
    ASSERT_TRUE(TestShellXMove(handle.x, (handle.y + plot.t) / 2));
    Idle(2);
    float halfway = EditorGetSelectedParam()->p[0].min;
    EXPECT_GT(halfway, 0.5f);
    ASSERT_TRUE(TestShellXMove(handle.x, plot.t + 2));
    Idle(2);
    EXPECT_GT(EditorGetSelectedParam()->p[0].min, halfway);
    ASSERT_TRUE(TestShellXButton(false));
    Idle(2);
    EXPECT_FALSE(pState->mGraph.mDragging);
    EXPECT_TRUE(EditorIsParticleModified());
    EXPECT_GT(EditorGetSelectedParam()->p[0].min, 0.9f);
}

TEST_F(ParticleEditorView, F11AsksBeforeLeavingUnsavedEdits)
{
    OpenEditor();
    std::string original = SourceOf(mpEffect);
    Rename("plume");
    struct QueryCase
    {
        const char* label;
        ToolUiAnswer answer;
        bool open;           // the window afterwards
        bool saved;          // the new name in the file
        const char* name;    // the first emitter's name in memory afterwards
    };
    const QueryCase cases[] = {
        {"Cancel keeps the window and the edit", TOOLUI_CANCEL, true, false, "plume"},
        {"No drops the edit and closes", TOOLUI_NO, false, false, "halo"},
        {"Yes saves and closes", TOOLUI_YES, false, true, "plume"},
    };
    for (const QueryCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (!EditorWindowIsOpen())
        {
            OpenEditor();
            Rename("plume");
        }
        mUi.mAnswers.push_back(c.answer);
        size_t asked = mUi.mAsked.size();
        TestShellPressKey(VK_F11);
        Idle(6);
        ASSERT_EQ(mUi.mAsked.size(), asked + 1);
        std::string path = AssetSourceGetFullPath(mpEffect->assetPath, mpEffect->assetType).CStr();
        EXPECT_EQ(mUi.mAsked.back(), "Asset Modified: Do you want to save '" + path + "'?");
        EXPECT_EQ(EditorWindowIsOpen(), c.open);
        EXPECT_EQ(EditorIsParticleModified(), c.open);
        EXPECT_EQ(SourceOf(mpEffect).find("<Name>plume</Name>") != std::string::npos, c.saved);
        const Particle* pDef = ParticleGetDef(mpEffect);
        EXPECT_STREQ(AttribMapGetString(&gParticleAttribTable, &pDef->emitter[0].mEmitterAttribs, PARTICLE_ATTRIB_NAME),
                     c.name);
    }
    // Without edits F11 asks nothing.
    OpenEditor();
    size_t asked = mUi.mAsked.size();
    TestShellPressKey(VK_F11);
    Idle(6);
    EXPECT_FALSE(EditorWindowIsOpen());
    EXPECT_EQ(mUi.mAsked.size(), asked);
    EXPECT_NE(original, SourceOf(mpEffect));
}

TEST_F(ParticleEditorView, ClosingTheMainWindowAsksTheSameQuestion)
{
    struct CloseCase
    {
        const char* label;
        ToolUiAnswer answer;
        bool running;        // the main window afterwards
        bool saved;
    };
    const CloseCase cases[] = {
        {"Cancel keeps the program running", TOOLUI_CANCEL, true, false},
        {"No closes without saving", TOOLUI_NO, false, false},
        {"Yes saves, then closes", TOOLUI_YES, false, true},
    };
    for (const CloseCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (gMainWindow == nullptr)
            Restart({"gorb", "-view", kFountain});
        ASSERT_TRUE(RunUntil(200, [] { return EditModeGetViewedAsset() != nullptr; }));
        if (!EditorWindowIsOpen())
            OpenEditor();
        Rename("plume");
        mUi.mAnswers.push_back(c.answer);
        size_t asked = mUi.mAsked.size();
        PostMessageW(gMainWindow, WM_CLOSE, 0, 0);
        TestShellRunSteps(1);
        ASSERT_EQ(mUi.mAsked.size(), asked + 1);
        EXPECT_EQ(mUi.mAsked.back().rfind("Asset Modified: Do you want to save '", 0), 0u) << mUi.mAsked.back();
        EXPECT_EQ(gMainWindow != nullptr, c.running);
        EXPECT_EQ(ReadText(mTree.File(kFountain)).find("<Name>plume</Name>") != std::string::npos, c.saved);
        if (c.running)
        {
            Idle(4);
            EXPECT_TRUE(EditorIsParticleModified());
            EditorDiscardParticleEdits();
        }
    }
}

TEST_F(ParticleEditorView, ViewerCommandsAskBeforeAnEditedEffectLeavesTheViewer)
{
    OpenEditor();
    for (int command : {EDITOR_COMMAND_FLANIM_VIEWER, EDITOR_COMMAND_FONT_MAKER})
    {
        SCOPED_TRACE(command);
        Rename("plume");
        mUi.mAnswers.push_back(TOOLUI_CANCEL);
        size_t asked = mUi.mAsked.size();
        EditorWindowRunCommand(command);
        Idle(6);
        ASSERT_EQ(mUi.mAsked.size(), asked + 1);
        EXPECT_EQ(mUi.mAsked.back().rfind("Asset Modified: Do you want to save '", 0), 0u) << mUi.mAsked.back();
        EXPECT_EQ(EditModeGetViewedAsset(), mpEffect);
        EXPECT_TRUE(EditorIsParticleModified());
    }
    // No drops the edit, and the chosen flanim takes the viewer with no edit left behind.
    mUi.mAnswers.push_back(TOOLUI_NO);
    mUi.mFiles.push_back(mTree.File("res/monster/wizard/wizard.anim.xml"));
    EditorWindowRunCommand(EDITOR_COMMAND_FLANIM_VIEWER);
    ASSERT_TRUE(RunUntil(40, [this] { return EditModeGetViewedAsset() != mpEffect; }));
    EXPECT_FALSE(EditorIsParticleModified());
    EXPECT_EQ(SourceOf(mpEffect).find("<Name>plume</Name>"), std::string::npos);
}

TEST_F(ParticleEditorView, TheParticleViewerOpensTheDialogOnTheEffectItShows)
{
    OpenEditor();
    mUi.mFiles.push_back(mTree.File("res/particle/torch.particle"));
    EditorWindowRunCommand(EDITOR_COMMAND_PARTICLE_VIEWER);
    ASSERT_TRUE(RunUntil(40, [] {
        XAsset* pViewed = EditModeGetViewedAsset();
        return pViewed != nullptr && AssetGetPath(pViewed) == XString("res/particle/torch.particle");
    }));
    Idle(4);
    EXPECT_TRUE(EditorParticleDialogIsOpen());
    EXPECT_EQ(EditorGetParticleDef(), ParticleGetDef(EditModeGetViewedAsset()));
    EXPECT_FALSE(EditorParticleDialogGetState()->mEmitterLines.empty());

    // A flanim in the viewer leaves no particle dialog behind.
    mUi.mFiles.push_back(mTree.File("res/monster/wizard/wizard.anim.xml"));
    EditorWindowRunCommand(EDITOR_COMMAND_FLANIM_VIEWER);
    Idle(6);
    EXPECT_FALSE(EditorParticleDialogIsOpen());
}

TEST_F(ParticleEditorView, CtrlSSavesWhileTheDialogIsOpenAndSAloneDoesNot)
{
    OpenEditor();
    Rename("plume");
    TestShellPressKey('S', 's');
    Idle(4);
    EXPECT_TRUE(EditorIsParticleModified());
    EXPECT_EQ(SourceOf(mpEffect).find("plume"), std::string::npos);

    PlatformSetKeyDown(VK_CONTROL, true);
    TestShellPressKey('S');
    Idle(4);
    PlatformSetKeyDown(VK_CONTROL, false);
    EXPECT_FALSE(EditorIsParticleModified());
    EXPECT_NE(SourceOf(mpEffect).find("<Name>plume</Name>"), std::string::npos);
}

// The shipped effect is kept in the writer's form: Ctrl+S from the keyboard without an edit leaves
// its file, time included, so nothing made from it looks stale; an edited effect is written.
TEST_F(ParticleEditorView, CtrlSLeavesAnUnchangedEffectsFileAsItIs)
{
    OpenEditor();
    std::filesystem::path file = AssetSourceGetFullPath(mpEffect->assetPath, mpEffect->assetType).CStr();
    std::string before = SourceOf(mpEffect);
    const auto oldTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    std::filesystem::last_write_time(file, oldTime);
    // The keyboard goes where the pointer is: the server has no window manager.
    ASSERT_TRUE(TestShellWarpTo(100, 500));
    ASSERT_TRUE(TestShellXKeys("ctrl+s"));
    Idle(4);
    EXPECT_EQ(SourceOf(mpEffect), before);
    EXPECT_TRUE(std::filesystem::last_write_time(file) == oldTime);

    Rename("plume");
    ASSERT_TRUE(TestShellXKeys("ctrl+s"));
    Idle(4);
    EXPECT_FALSE(EditorIsParticleModified());
    EXPECT_NE(SourceOf(mpEffect).find("<Name>plume</Name>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::last_write_time(file) == oldTime);
}

// Both tool windows lie inside the game's picture, apart, and clear of the effect's place, in the
// window and in full screen, where the picture is letterboxed when the window takes the display's
// 1280 x 1024 (a window manager grants that; without one the window keeps its size); they follow
// the picture when it changes.
TEST_F(ParticleEditorView, TheToolWindowsStayInsideThePictureAndClearOfTheEffect)
{
    OpenEditor();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TestShellWarpTo(100, 500));
    const struct
    {
        const char* label;
        bool fullScreen;
    } kCases[] = {{"windowed", false}, {"full screen", true}, {"windowed again", false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        if (gAppInterface->mFullScreen != c.fullScreen)
        {
            ASSERT_TRUE(TestShellXKeys("alt+Return"));
            Idle(20);
        }
        ASSERT_EQ(gAppInterface->mFullScreen, c.fullScreen);
        POINT topLeft = VirtualToWindowPoint(0.0f, 0.0f);
        POINT bottomRight = VirtualToWindowPoint((float)gAppInterface->mWidth, (float)gAppInterface->mHeight);
        RECT client = {};
        GetClientRect(gMainWindow, &client);
        // Letterboxed in a client taller than the picture's aspect: bars above and below it.
        bool taller = (int64_t)client.bottom * gAppInterface->mWidth > (int64_t)client.right * gAppInterface->mHeight;
        EXPECT_EQ(taller, c.fullScreen && client.right == 1280);
        EXPECT_EQ(topLeft.y > 0, taller);
        EXPECT_EQ(bottomRight.y < client.bottom, taller);
        // Where the viewer started the effect.
        POINT effect = VirtualToWindowPoint(200.0f, 200.0f);
        ImRect windows[2];
        const char* names[2] = {"Game Editor", "Particle"};
        for (int i = 0; i < 2; i++)
        {
            SCOPED_TRACE(names[i]);
            ImGuiWindow* pWindow = ImGui::FindWindowByName(names[i]);
            ASSERT_NE(pWindow, nullptr);
            ASSERT_TRUE(pWindow->Active);
            windows[i] = pWindow->Rect();
            EXPECT_GE(windows[i].Min.x, (float)topLeft.x);
            EXPECT_GE(windows[i].Min.y, (float)topLeft.y);
            EXPECT_LE(windows[i].Max.x, (float)bottomRight.x);
            EXPECT_LE(windows[i].Max.y, (float)bottomRight.y);
            EXPECT_FALSE(windows[i].Contains(ImVec2((float)effect.x, (float)effect.y)));
        }
        EXPECT_FALSE(windows[0].Overlaps(windows[1]));
        // Nothing of the tools lies over the effect: the pointer there belongs to the game.
        ASSERT_TRUE(TestShellWarpTo(effect.x, effect.y));
        Idle(2);
        EXPECT_FALSE(ImGui::GetIO().WantCaptureMouse);
    }
    TestSaveShot("particle_tool_windows");
}

class ParticleEditorInRoom : public LeagueRun
{
protected:
    // A live system of the room whose effect has a source file, and that file's path.
    ParticleSystem* FindRoomEffect(std::string* pPath)
    {
        ParticleSystem* pSystem = nullptr;
        while (ParticleIterateNextActive(&pSystem))
        {
            XAsset* pAsset = pSystem->mAsset;
            std::string path = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType).CStr();
            if (pSystem->mEmitterList.GetCount() > 0 && XFileExists(path.c_str()))
            {
                *pPath = path;
                return pSystem;
            }
        }
        return nullptr;
    }
};

TEST_F(ParticleEditorInRoom, TheInGameEditorChangesARoomsEffectLiveAndSavesItsSource)
{
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    std::string path;
    ParticleSystem* pSystem = FindRoomEffect(&path);
    ASSERT_NE(pSystem, nullptr) << "no effect plays in the first room";
    DataId id = ParticleGetId(pSystem);
    XAsset* pEffect = pSystem->mAsset;
    AppInterface* pGame = gAppInterface;

    ScriptedToolUi ui;
    ui.mFiles.push_back(path);
    TestShellPressKey(VK_F11);
    Idle(6);
    ASSERT_TRUE(EditorWindowIsOpen());
    ImGuiHand hand([this] { Frame(); });
    ASSERT_TRUE(hand.Click("Game Editor", "Util", true));
    ASSERT_TRUE(hand.Click("##Menu_00", "Particle In-game Editor", false));
    Idle(4);
    ASSERT_EQ(EditModeGetViewedAsset(), pEffect);
    ASSERT_TRUE(EditorParticleDialogIsOpen());
    EXPECT_EQ(gAppInterface, pGame);

    // The first top-level emitter's red set to 0.25 through the node fields: its instance in the
    // room's system reads it at once.
    int emitter = pSystem->mEmitterList.GetHead().mEmitterIndex;
    EditorParticleSelect(emitter, -1);
    ParticleDialogState* pState = EditorParticleDialogGetState();
    int red = ParamLineOf(PARTICLE_ATTRIB_RED);
    if (red < 0)
    {
        // Offered in table order among the tags the emitter lacks.
        int offered = 0;
        const AttribMap* pMap = &EditorGetSelectedEmitter()->mEmitterAttribs;
        for (int i = 0; gParticleAttribTable.pAttribFields[i].offset != PARTICLE_ATTRIB_RED; i++)
            offered += AttribMapHasTag(pMap, gParticleAttribTable.pAttribFields[i].offset) ? 0 : 1;
        ui.mIndices.push_back(offered);
        EditorAddParam();
        red = pState->mParamSelection;
    }
    EditorParticleSelect(-1, red);
    ASSERT_EQ(pState->mParamLines[(size_t)red].mTag, PARTICLE_ATTRIB_RED);
    // A right-click that misses its node must fail the test, not loop for ever.
    for (int tries = 0; tries < 16 && EditorGetSelectedParam()->pCount > 1; tries++)
    {
        Vec2I node = EditorGetNodePoint(pState->mGraph, 1, false);
        EditorParticleGraphRightDown(node.x, node.y);
    }
    ASSERT_EQ(EditorGetSelectedParam()->pCount, 1);
    EditorUpdateNodeFields();
    pState->mFields.mLow = "0.25";
    pState->mFields.mRange = "0";
    EditorNodeDataChanged();
    Idle(2);
    ASSERT_EQ(ParticleTryToGet(id), pSystem);
    EXPECT_FLOAT_EQ(EmitterEvalTrack(&pSystem->mEmitterList.GetHead(), PARTICLE_ATTRIB_RED), 0.25f);
    TestSaveShot("particle_ingame");

    // Ctrl+S writes the source; the run goes on under the game's application.
    PlatformSetKeyDown(VK_CONTROL, true);
    TestShellPressKey('S');
    Idle(2);
    PlatformSetKeyDown(VK_CONTROL, false);
    EXPECT_FALSE(EditorIsParticleModified());
    std::string source = ReadText(path);
    EXPECT_NE(source.find("<min>0.25</min><max>0.25</max>"), std::string::npos) << source;
    int32_t boardSteps = gBoard->mStepCount;
    Idle(120);
    EXPECT_GE(gBoard->mStepCount, boardSteps + 120);
    EXPECT_EQ(gAppInterface, pGame);
    EXPECT_EQ(ParticleTryToGet(id), pSystem);
    EXPECT_NE(gBoard, nullptr);
}

} // namespace
