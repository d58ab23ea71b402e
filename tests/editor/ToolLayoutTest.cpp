#include "Editor/ToolLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

bool Inside(RectF inner, RectF outer)
{
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

bool Overlap(RectF a, RectF b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Text(RectF r)
{
    return "(" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ")-(" + std::to_string(r.x1) + ", " +
           std::to_string(r.y1) + ")";
}

// Pictures as the window shows the 1024 x 768 virtual screen: at its own size, letterboxed and
// pillarboxed in full screen, and in a smaller window. The windows lie inside the picture, apart,
// with room to work in, and leave the viewer's effect (from (200, 200) of the virtual screen, its
// particles rising above it and spreading beside it) in view.
TEST(ToolLayout, TheWindowsLieInsideThePictureApartAndClearOfTheEffect)
{
    const struct
    {
        const char* label;
        RectF picture;
    } kCases[] = {
        {"windowed", {0, 0, 1024, 768}},
        {"letterboxed in 1280 x 1024", {0, 32, 1280, 992}},
        {"pillarboxed in 1920 x 1080", {240, 0, 1680, 1080}},
        {"a smaller window", {0, 0, 640, 480}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        RectF editor = ToolLayoutRect(TOOL_LAYOUT_GAME_EDITOR, c.picture);
        RectF particle = ToolLayoutRect(TOOL_LAYOUT_PARTICLE, c.picture);
        EXPECT_TRUE(Inside(editor, c.picture)) << Text(editor);
        EXPECT_TRUE(Inside(particle, c.picture)) << Text(particle);
        EXPECT_FALSE(Overlap(editor, particle)) << Text(editor) << " " << Text(particle);
        float scale = (c.picture.x1 - c.picture.x0) / 1024.0f;
        // The effect's area, as the particle editor's own check measures it: (60, 40) to (340, 400).
        RectF effect = {c.picture.x0 + 60 * scale, c.picture.y0 + 40 * scale, c.picture.x0 + 340 * scale,
                        c.picture.y0 + 400 * scale};
        EXPECT_FALSE(Overlap(editor, effect)) << Text(editor);
        EXPECT_FALSE(Overlap(particle, effect)) << Text(particle);
        // The Particle window runs down the picture's height; the Game Editor stands beside it.
        EXPECT_GE(particle.y1 - particle.y0, (c.picture.y1 - c.picture.y0) * 0.9f);
        EXPECT_FLOAT_EQ(editor.x1 + TOOL_LAYOUT_MARGIN, particle.x0);
        EXPECT_GE(editor.y1 - editor.y0, 60.0f * scale);
    }
}

} // namespace
