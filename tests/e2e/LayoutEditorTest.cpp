// The layout editor through the program's window, as a content maker uses it: the program started
// with "-edit res/first.world" in a scratch copy of the content, a crate dragged by the X server's
// own pointer events, Ctrl+S from the keyboard, and the question before unsaved changes are left.
#include "RealGame.h"

#include "support/EditModeView.h"
#include "support/ScriptedToolUi.h"
#include "support/TestShell.h"

#include "Editor/EditMode.h"
#include "Editor/EditorControls.h"
#include "Windows/EditorWindow.h"
#include "Windows/WindowsApp.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char* const kMarkerSetSource = "res/first.markerset.xml";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The crate's place as the marker set's text holds it; false when the text has no such marker.
bool CratePlaceIn(const std::string& text, Vec3* pPlace)
{
    std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); i++)
    {
        if (lines[i].find("<markerName>crate</markerName>") == std::string::npos)
            continue;
        for (size_t j = i; j-- > 0 && lines[j].find("<pMarkers>") == std::string::npos;)
        {
            if (sscanf(lines[j].c_str(), " <position>%f %f %f</position>", &pPlace->x, &pPlace->y, &pPlace->z) == 3)
                return true;
        }
    }
    return false;
}

class LayoutEditorPlay : public RealGameTest
{
protected:
    LayoutEditorPlay() : RealGameTest("layout-editor", 1) {}

    void SetUp() override
    {
        RealGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mOriginal = mTree.Read(kMarkerSetSource);
        ASSERT_TRUE(CratePlaceIn(mOriginal, &mOriginalPlace)) << mOriginal;
        StartEditing();
    }

    void StartEditing()
    {
        Restart({"gorb", "-edit", "res/first.world"});
        ASSERT_FALSE(HasFatalFailure());
        WaitForTheLayout();
    }

    // Until the layout shows, then the camera flown to look down at the crate from the south.
    void WaitForTheLayout()
    {
        ASSERT_TRUE(RunUntil(200, [] { return gpEditModeData != nullptr && TestEditModeMarker("crate") != 0; }));
        TestEditModeLookFrom(Vec3{-4, 12, -24}, Vec3{1, 1, 0});
        Idle(2);
    }

    Vec3 CrateAt() { return StructureGet(TestEditModeMarker("crate"))->place.position; }

    // The crate pressed on its front face and carried 3 along X over the ground by the X server's own
    // pointer events, as a hand drags it; where it is afterwards.
    Vec3 DragTheCrate()
    {
        Vec3 start = CrateAt();
        // The crate is 4 on a side and stands on its place.
        Vec2 face = TestEditModeScreenOf(start + Vec3{-1.0f, 2.0f, -2.0f});
        auto to = [start] { return TestEditModeScreenOf(start + Vec3{3.0f, 0.0f, 0.0f} + gpEditModeData->grabOffset); };
        EXPECT_TRUE(TestEditModeXDrag(face, to, [this](int frames) { Idle(frames); }));
        Vec3 at = CrateAt();
        EXPECT_NEAR(at.x, start.x + 3.0f, 0.2f);
        // Slid over the level it stands at, exactly: a save must not write rounding.
        EXPECT_EQ(at.y, start.y);
        EXPECT_NEAR(at.z, start.z, 0.2f);
        return at;
    }

    std::string Question() const
    {
        XAsset* pMarkerSet = AssetPtrFromPath("res/first.markerset", ASSET_TYPE_MARKERSET);
        std::string path = AssetSourceGetFullPath(pMarkerSet->assetPath, pMarkerSet->assetType).CStr();
        return "Asset Modified: Do you want to save '" + path + "'?";
    }

    std::string mOriginal;
    Vec3 mOriginalPlace = {0, 0, 0};
    ScriptedToolUi mUi;
};

TEST_F(LayoutEditorPlay, CtrlSWritesTheMovedCrateAndNothingElse)
{
    Vec3 at = DragTheCrate();
    EXPECT_TRUE(AssetUtilHasDirtyAssets());
    EXPECT_EQ(mTree.Read(kMarkerSetSource), mOriginal) << "written before the save";

    // The keyboard goes where the pointer is: the server has no window manager.
    ASSERT_TRUE(TestShellXKeys("ctrl+s"));
    Idle(4);
    EXPECT_FALSE(AssetUtilHasDirtyAssets());
    std::string saved = mTree.Read(kMarkerSetSource);
    std::vector<std::string> before = Lines(mOriginal), after = Lines(saved);
    ASSERT_EQ(after.size(), before.size()) << saved;
    std::vector<size_t> differing;
    for (size_t i = 0; i < after.size(); i++)
    {
        if (after[i] != before[i])
            differing.push_back(i);
    }
    ASSERT_EQ(differing.size(), 1u) << saved;
    EXPECT_NE(after[differing[0]].find("<position>"), std::string::npos) << after[differing[0]];
    Vec3 place;
    ASSERT_TRUE(CratePlaceIn(saved, &place));
    EXPECT_NEAR(place.x, at.x, 0.0001f);
    EXPECT_EQ(place.y, mOriginalPlace.y);
    EXPECT_NEAR(place.z, at.z, 0.0001f);

    // Laid out again from its files, the crate stands where it was saved.
    StartEditing();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NEAR(CrateAt().x, at.x, 0.0001f);
    EXPECT_NEAR(CrateAt().z, at.z, 0.0001f);
    EXPECT_TRUE(mUi.mAsked.empty());
}

// Ctrl+S held is a save, not a flight back: the camera stays, also once Ctrl is let go before S
// (the S pressed with it stays a command until it is let go); S alone flies.
TEST_F(LayoutEditorPlay, HoldingCtrlSSavesWithoutMovingTheCamera)
{
    // The keyboard goes where the pointer is: the server has no window manager.
    ASSERT_TRUE(TestShellXMove(20, 20));
    Idle(2);
    const Vec3 eye = EditorControlsGetState()->eye;
    auto eyeMoved = [eye] { return Dist(EditorControlsGetState()->eye, eye); };
    ASSERT_TRUE(TestShellXKey("ctrl", true));
    ASSERT_TRUE(TestShellXKey("s", true));
    EXPECT_TRUE(TestShellXAwaitRepeat());
    Idle(10);
    EXPECT_EQ(eyeMoved(), 0.0f) << "with Ctrl held";
    ASSERT_TRUE(TestShellXKey("ctrl", false));
    // The S still held repeats without Ctrl: that repeat is what must not fly.
    EXPECT_TRUE(TestShellXAwaitRepeat());
    Idle(10);
    EXPECT_EQ(eyeMoved(), 0.0f) << "after Ctrl was let go first";
    ASSERT_TRUE(TestShellXKey("s", false));
    Idle(2);

    ASSERT_TRUE(TestShellXKey("s", true));
    Idle(10);
    ASSERT_TRUE(TestShellXKey("s", false));
    EXPECT_GT(eyeMoved(), 1.0f) << "S alone";
}

// A quick chord, as "xdotool key ctrl+w" plays it (Ctrl down, the key down, Ctrl up, the key up),
// moves nothing however the program's frames fall between its keys: here the first frame that
// runs a step comes once Ctrl is up, the key still down.
TEST_F(LayoutEditorPlay, AQuickCtrlChordMovesNothingHoweverTheFramesFall)
{
    ASSERT_TRUE(TestShellXMove(20, 20));
    Idle(2);
    for (const char* key : {"w", "s", "a", "d", "f", "x", "space", "Up", "Left"})
    {
        SCOPED_TRACE(key);
        const Vec3 eye = EditorControlsGetState()->eye;
        const float yaw = EditorControlsGetState()->yaw, pitch = EditorControlsGetState()->pitch;
        ASSERT_TRUE(TestShellXKey("ctrl", true));
        ASSERT_TRUE(TestShellXKey(key, true));
        // Both taken by the window, in a frame that owes no step.
        TestShellRunSteps(0);
        ASSERT_TRUE(TestShellXKey("ctrl", false));
        Idle(1);
        ASSERT_TRUE(TestShellXKey(key, false));
        Idle(2);
        EXPECT_EQ(Dist(EditorControlsGetState()->eye, eye), 0.0f);
        EXPECT_EQ(EditorControlsGetState()->yaw, yaw);
        EXPECT_EQ(EditorControlsGetState()->pitch, pitch);
    }
    // The same key alone afterwards flies.
    const Vec3 eye = EditorControlsGetState()->eye;
    ASSERT_TRUE(TestShellXKey("w", true));
    Idle(4);
    ASSERT_TRUE(TestShellXKey("w", false));
    EXPECT_GT(Dist(EditorControlsGetState()->eye, eye), 0.5f);
}

// A flight under way goes on through a tap of Ctrl+S: only a key pressed with Ctrl is a command.
TEST_F(LayoutEditorPlay, ACtrlSDuringAFlightLeavesTheFlightGoing)
{
    ASSERT_TRUE(TestShellXMove(20, 20));
    Idle(2);
    ASSERT_TRUE(TestShellXKey("w", true));
    Idle(5);
    ASSERT_TRUE(TestShellXKey("ctrl", true));
    ASSERT_TRUE(TestShellXKey("s", true));
    Idle(2);
    ASSERT_TRUE(TestShellXKey("s", false));
    ASSERT_TRUE(TestShellXKey("ctrl", false));
    Idle(2);
    const Vec3 eye = EditorControlsGetState()->eye;
    Idle(10);
    float flown = Dist(EditorControlsGetState()->eye, eye);
    ASSERT_TRUE(TestShellXKey("w", false));
    EXPECT_GT(flown, 1.0f) << "W held stopped flying";
}

// A yard of the crate and a box of the "Large Prop" group (the crate's model, a surface to lay
// things on) whose side wall stands at x = -4.
void WriteBoxYard(const std::filesystem::path& tree)
{
    std::filesystem::copy_file(tree / "res/first.xstructure", tree / "res/box.xstructure");
    const struct
    {
        const char* name;
        const char* text;
    } kFiles[] = {
        {"res/box.structure.xml", "<Structure>\n  <filterGroup>Large Prop</filterGroup>\n</Structure>\n"},
        {"res/yard.markerset.xml",
         "<MarkerSet>\n"
         "  <pMarkers>\n    <position>0 0 0</position>\n    <markerType>Structure</markerType>\n"
         "    <markerName>crate</markerName>\n    <assetStructure>first.structure</assetStructure>\n  </pMarkers>\n"
         "  <pMarkers>\n    <position>-6 0 0</position>\n    <markerType>Structure</markerType>\n"
         "    <markerName>box</markerName>\n    <assetStructure>box.structure</assetStructure>\n  </pMarkers>\n"
         "</MarkerSet>\n"},
        {"res/yard.world.xml",
         "<World>\n  <pRegionPlaces>\n    <assetMarkerSet>yard.markerset</assetMarkerSet>\n  </pRegionPlaces>\n"
         "  <worldType>Normal</worldType>\n</World>\n"},
    };
    for (const auto& file : kFiles)
    {
        FILE* pFile = fopen((tree / file.name).c_str(), "wb");
        ASSERT_NE(pFile, nullptr) << file.name;
        fputs(file.text, pFile);
        fclose(pFile);
    }
}

// Dragged by the X server's own pointer onto the box, the crate never lands on the box's side
// wall: against a wall it stays where it was, and over the box's top it stands on the top, at its
// height exactly, which Ctrl+S writes.
TEST_F(LayoutEditorPlay, ACrateDraggedOntoABoxStandsOnItsTopNeverOnItsSide)
{
    ASSERT_NO_FATAL_FAILURE(WriteBoxYard(mTree.Path()));
    Restart({"gorb", "-edit", "res/yard.world"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil(200, [] { return gpEditModeData != nullptr && TestEditModeMarker("box") != 0; }));
    // From the right of the front, so that the box's side wall shows.
    TestEditModeLookFrom(Vec3{6, 14, -26}, Vec3{-3, 1, 0});
    Idle(2);
    const Vec3 start = CrateAt();
    const struct
    {
        const char* label;
        Vec3 to;              // the crate's place that would keep the grabbed point under the pointer
        bool onTop;           // false: it stays where it was
    } kDrags[] = {
        {"up against the side wall", {-4.0f, 1.9f, 1.0f}, false},
        {"up against the front wall", {-6.0f, 1.0f, -2.0f}, false},
        {"over the top", {-6.0f, 4.0f, 0.5f}, true},
    };
    for (const auto& drag : kDrags)
    {
        SCOPED_TRACE(drag.label);
        Vec3 from = CrateAt();
        // The crate is 4 on a side: pressed on its front face, halfway up.
        Vec2 face = TestEditModeScreenOf(from + Vec3{-1.0f, 2.0f, -2.0f});
        auto to = [&drag] { return TestEditModeScreenOf(drag.to + gpEditModeData->grabOffset); };
        ASSERT_TRUE(TestEditModeXDrag(face, to, [this](int frames) { Idle(frames); }));
        Vec3 at = CrateAt();
        if (drag.onTop)
        {
            EXPECT_NEAR(at.x, drag.to.x, 0.2f);
            EXPECT_EQ(at.y, 4.0f);
            EXPECT_NEAR(at.z, drag.to.z, 0.2f);
        }
        else
        {
            EXPECT_EQ(at.x, start.x);
            EXPECT_EQ(at.y, start.y);
            EXPECT_EQ(at.z, start.z);
        }
    }

    ASSERT_TRUE(TestShellXKeys("ctrl+s"));
    Idle(4);
    Vec3 place;
    ASSERT_TRUE(CratePlaceIn(mTree.Read("res/yard.markerset.xml"), &place));
    EXPECT_EQ(place.y, 4.0f);
    EXPECT_NEAR(place.x, CrateAt().x, 0.0001f);
}

TEST_F(LayoutEditorPlay, ClosingTheWindowOverAMovedCrateAsksFirst)
{
    const struct
    {
        const char* label;
        ToolUiAnswer answer;
        bool running;        // the main window afterwards
        bool saved;
    } kCases[] = {
        {"Cancel keeps the program running and the change", TOOLUI_CANCEL, true, false},
        {"No closes without saving", TOOLUI_NO, false, false},
        {"Yes saves, then closes", TOOLUI_YES, false, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        if (gMainWindow == nullptr)
            StartEditing();
        ASSERT_FALSE(HasFatalFailure());
        Vec3 at = AssetUtilHasDirtyAssets() ? CrateAt() : DragTheCrate();
        std::string question = Question();
        mUi.mAnswers.push_back(c.answer);
        size_t asked = mUi.mAsked.size();
        PostMessageW(gMainWindow, WM_CLOSE, 0, 0);
        TestShellRunSteps(1);
        ASSERT_EQ(mUi.mAsked.size(), asked + 1);
        EXPECT_EQ(mUi.mAsked.back(), question);
        EXPECT_EQ(gMainWindow != nullptr, c.running);
        Vec3 place;
        ASSERT_TRUE(CratePlaceIn(mTree.Read(kMarkerSetSource), &place));
        EXPECT_NEAR(place.x, c.saved ? at.x : mOriginalPlace.x, 0.0001f);
        if (c.running)
        {
            EXPECT_TRUE(AssetUtilHasDirtyAssets());
        }
    }
}

TEST_F(LayoutEditorPlay, F11AndExitAskBeforeTheToolsCloseOverAMovedCrate)
{
    Vec3 moved = DragTheCrate();
    TestShellPressKey(VK_F11);
    Idle(4);
    ASSERT_TRUE(EditorWindowIsOpen());
    EXPECT_TRUE(mUi.mAsked.empty()) << "opening the tools asks nothing";

    // Cancel: the tools stay open over the change.
    mUi.mAnswers.push_back(TOOLUI_CANCEL);
    TestShellPressKey(VK_F11);
    Idle(4);
    ASSERT_EQ(mUi.mAsked.size(), 1u);
    EXPECT_EQ(mUi.mAsked.back(), Question());
    EXPECT_TRUE(EditorWindowIsOpen());
    EXPECT_TRUE(AssetUtilHasDirtyAssets());
    EXPECT_NEAR(CrateAt().x, moved.x, 0.0001f);

    // No from File > Exit: the tools close, the change is dropped and the layout shows the file again.
    mUi.mAnswers.push_back(TOOLUI_NO);
    EditorWindowRunCommand(EDITOR_COMMAND_EXIT);
    Idle(2);
    ASSERT_EQ(mUi.mAsked.size(), 2u);
    EXPECT_FALSE(EditorWindowIsOpen());
    EXPECT_FALSE(AssetUtilHasDirtyAssets());
    EXPECT_EQ(mTree.Read(kMarkerSetSource), mOriginal);
    WaitForTheLayout();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NEAR(CrateAt().x, mOriginalPlace.x, 0.0001f);

    // Yes: saved, then closed.
    moved = DragTheCrate();
    TestShellPressKey(VK_F11);
    Idle(4);
    ASSERT_TRUE(EditorWindowIsOpen());
    mUi.mAnswers.push_back(TOOLUI_YES);
    TestShellPressKey(VK_F11);
    Idle(4);
    ASSERT_EQ(mUi.mAsked.size(), 3u);
    EXPECT_FALSE(EditorWindowIsOpen());
    EXPECT_FALSE(AssetUtilHasDirtyAssets());
    Vec3 place;
    ASSERT_TRUE(CratePlaceIn(mTree.Read(kMarkerSetSource), &place));
    EXPECT_NEAR(place.x, moved.x, 0.0001f);
}

}   // namespace
