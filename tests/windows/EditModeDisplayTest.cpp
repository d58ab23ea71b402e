#include "Editor/EditMode.h"

#include "Windows/WindowsApp.h"

#include "Editor/EditorControls.h"
#include "Editor/EditorViewer.h"
#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "math/Quat.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "support/EditModeView.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "WinMessage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The first world laid out in the program's window: a crate picked, then dragged along its X arrow.
class EditModeDisplay : public ShellWindowTest
{
protected:
    void LookFrom(Vec3 eye, Vec3 target) { TestEditModeLookFrom(eye, target); }
    Vec2 ScreenOf(Vec3 point) { return TestEditModeScreenOf(point); }
    StructureID Marker(const char* name) { return TestEditModeMarker(name); }

    std::string SourcePosition(const char* name)
    {
        return TestEditModeSourcePosition(AssetPtrFromPath("res/first.markerset", ASSET_TYPE_MARKERSET), name);
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; i++)
            TestShellRunSteps(1);
    }
};

TEST_F(EditModeDisplay, ACrateIsPickedThenDraggedAlongItsXArrow)
{
    Steps(1);
    EditModeEditWorld(AssetPtrFromPath("res/first.world", ASSET_TYPE_WORLD));
    Steps(2);
    ASSERT_EQ(gAppInterface, &gAppInterfaceEditMode);
    ASSERT_NE(GameGetCurrentWorld(), 0u);
    EditModeSetManipulatorMode(1);
    LookFrom(Vec3{-4, 12, -24}, Vec3{1, 1, 0});
    Steps(1);
    StructureID crate = Marker("crate");
    ASSERT_NE(crate, 0u);

    // The crate (4 on a side, standing on the origin) clicked on its front face.
    Vec2 face = ScreenOf(Vec3{-1.0f, 2.0f, -2.0f});
    ASSERT_TRUE(TestShellClick((int)face.x, (int)face.y));
    Steps(2);
    ASSERT_EQ(gpEditModeData->selection.GetCount(), 1);
    EXPECT_EQ(gpEditModeData->selection.GetHead(), crate);
    for (StructureID arrow : gpEditModeData->arrows)
        EXPECT_NE(StructureTryToGet(arrow), nullptr);
    EXPECT_EQ(gpEditModeData->idHighlighted, crate);
    TestSaveShot("edit_select");

    // The X arrow's tip pressed and carried 3 along X.
    Vec2 tip = ScreenOf(Vec3{2.7f, 0.0f, 0.0f});
    ASSERT_TRUE(WarpTo((int)tip.x, (int)tip.y));
    Steps(1);
    PostMessageW(gMainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM((WORD)tip.x, (WORD)tip.y));
    Steps(1);
    ASSERT_EQ(gpEditModeData->dragAxis, 1);
    Vec2 to = ScreenOf(Vec3{3.0f, 0.0f, 0.0f} + gpEditModeData->grabOffset);
    ASSERT_TRUE(WarpTo((int)std::lround(to.x), (int)std::lround(to.y)));
    Steps(2);
    PostMessageW(gMainWindow, WM_LBUTTONUP, 0, MAKELPARAM((WORD)to.x, (WORD)to.y));
    Steps(2);
    Vec3 at = StructureGet(crate)->place.position;
    EXPECT_NEAR(at.x, 3.0f, 0.1f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    char expected[64];
    snprintf(expected, sizeof(expected), "%g 0 0", (double)at.x);
    EXPECT_EQ(SourcePosition("crate"), expected);
    TestSaveShot("edit_moved");
}

} // namespace
