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

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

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

    // The mean colour of a 9 x 9 patch of the window around a point of the 1024 x 768 screen.
    std::array<double, 3> PatchColor(Vec2 at)
    {
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        std::array<double, 3> sum = {0, 0, 0};
        if (!TestReadWindow(&rgb, &width, &height))
        {
            ADD_FAILURE() << "the window cannot be read back";
            return sum;
        }
        int cx = (int)std::lround(at.x * width / 1024.0f), cy = (int)std::lround(at.y * height / 768.0f);
        int count = 0;
        for (int y = cy - 4; y <= cy + 4; y++)
            for (int x = cx - 4; x <= cx + 4; x++)
            {
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                for (int c = 0; c < 3; c++)
                    sum[c] += rgb[((size_t)y * width + x) * 3 + c];
                count++;
            }
        for (double& channel : sum)
            channel /= count > 0 ? count : 1;
        return sum;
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

    // The highlight shows: the face under the pointer is warmer and brighter than once the pointer has left it.
    std::array<double, 3> lit = PatchColor(face);
    ASSERT_TRUE(WarpTo(8, 8));
    Steps(2);
    ASSERT_EQ(gpEditModeData->idHighlighted, STRUCTUREID_NULL);
    std::array<double, 3> plain = PatchColor(face);
    EXPECT_GT(lit[0] + lit[1], plain[0] + plain[1] + 40.0)
        << "highlighted " << lit[0] << " " << lit[1] << " " << lit[2] << ", plain " << plain[0] << " " << plain[1] << " "
        << plain[2];
    TestSaveShot("edit_unhighlighted");

    // The X arrow's tip pressed and carried 3 along X by the X server's own pointer events, as a
    // hand's arrive.
    int dragAxis = -1;
    ASSERT_TRUE(TestEditModeXDrag(
        ScreenOf(Vec3{2.7f, 0.0f, 0.0f}),
        [&] {
            dragAxis = gpEditModeData->dragAxis;
            return ScreenOf(Vec3{3.0f, 0.0f, 0.0f} + gpEditModeData->grabOffset);
        },
        [this](int frames) { Steps(frames); }));
    ASSERT_EQ(dragAxis, 1);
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
