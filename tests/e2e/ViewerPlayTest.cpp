// The asset viewer through the program's window, as a content maker uses it: started with
// "-view <asset>" in a scratch copy of the content, on either back end, its keys the X server's own.
#include "RealGame.h"

#include "support/Shots.h"
#include "support/TestShell.h"

#include "Editor/EditorControls.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class ViewerPlay : public RealGameTest
{
protected:
    ViewerPlay() : RealGameTest("viewer-play", 1) {}
};

// Pixels that differ between two pictures of the same size.
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int count = 0;
    for (size_t at = 0; at + 3 <= a.size() && at + 3 <= b.size(); at += 3)
        count += memcmp(&a[at], &b[at], 3) != 0 ? 1 : 0;
    return count;
}

// Holding W draws the wizard's quads again as lines over it; let go, the whole picture (the wizard
// and the text above it) is drawn solid again, the very picture it was before, on either back end.
// The wizard is held still, so that only the wire frame can change the picture.
TEST_F(ViewerPlay, TheWireFrameShowsOnlyWhileWIsHeld)
{
    const struct
    {
        const char* label;
        std::vector<const char*> arguments;
    } kBackEnds[] = {
        {"Direct3D 9", {"gorb", "-view", "res/monster/wizard/wizard.flanim"}},
        {"OpenGL", {"gorb", "-opengl", "-view", "res/monster/wizard/wizard.flanim"}},
    };
    for (const auto& backEnd : kBackEnds)
    {
        SCOPED_TRACE(backEnd.label);
        Restart(backEnd.arguments);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(200, [] { return FlanimTryToGet(EditorControlsGetState()->idPreviewFlanim) != nullptr; }));
        FlanimTryToGet(EditorControlsGetState()->idPreviewFlanim)->mStep = 0.0f;
        // The keyboard goes where the pointer is: the server has no window manager.
        ASSERT_TRUE(TestShellXMove(1000, 20));
        std::vector<uint8_t> solid = ReadWindow();
        ASSERT_FALSE(solid.empty());

        ASSERT_TRUE(TestShellXKey("w", true));
        // Several drawings with the wire frame, each after the one before left its state.
        std::vector<uint8_t> held = ReadWindow();
        Idle(10);
        std::vector<uint8_t> heldLater = ReadWindow();
        ASSERT_TRUE(TestShellXKey("w", false));
        // The lines take the images' own colours: they show only where a quad's edge or diagonal
        // crosses a drawn part of its image.
        EXPECT_GT(DifferingPixels(solid, held), 20) << "no wire frame while W is held";
        EXPECT_EQ(DifferingPixels(held, heldLater), 0) << "the wire frame spread while W was held";

        std::vector<uint8_t> released = ReadWindow();
        EXPECT_EQ(DifferingPixels(solid, released), 0) << "lines left after W was let go";
        TestSaveShot(backEnd.arguments.size() > 3 ? "viewer_after_wireframe_opengl" : "viewer_after_wireframe");
    }
}

}   // namespace
