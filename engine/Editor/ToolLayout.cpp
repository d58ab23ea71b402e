/*
 * Works out each tool window's rectangle from the picture's right and bottom edges, then hands it
 * to ImGui for the next window begun.
 */
#include "ToolLayout.h"

#include "EditorHost.h"

#include <imgui.h>

#include <algorithm>

// The virtual screen's width: a picture at least this wide shows the windows at full size.
constexpr float TOOL_LAYOUT_FULL_WIDTH = 1024.0f;

RectF ToolLayoutRect(ToolLayoutWindow window, RectF picture)
{
    // A picture 512 wide gives 0.5 and a Particle window 243 wide; the cap stops wider pictures
    // enlarging the windows. Margins stay unscaled.
    float scale = std::min(1.0f, (picture.x1 - picture.x0) / TOOL_LAYOUT_FULL_WIDTH);
    float particleWidth = TOOL_LAYOUT_PARTICLE_WIDTH * scale;
    RectF particle = RectSet(picture.x1 - TOOL_LAYOUT_MARGIN - particleWidth, picture.y0 + TOOL_LAYOUT_MARGIN,
                             picture.x1 - TOOL_LAYOUT_MARGIN, picture.y1 - TOOL_LAYOUT_MARGIN);
    if (window == TOOL_LAYOUT_PARTICLE)
        return particle;
    // In a picture spanning 0 to 1024, particle.x0 is 530, so the editor spans 202 to 522.
    float right = particle.x0 - TOOL_LAYOUT_MARGIN;
    float bottom = picture.y1 - TOOL_LAYOUT_MARGIN;
    return RectSet(right - TOOL_LAYOUT_EDITOR_WIDTH * scale, bottom - TOOL_LAYOUT_EDITOR_HEIGHT * scale, right, bottom);
}

void ToolLayoutPlaceNextWindow(ToolLayoutWindow window)
{
    RectF rect = ToolLayoutRect(window, EditorHostGetPicture());
    // Appearing keeps the user's own moves and resizes while the window stays open; Always
    // overrides them.
    ImGuiCond when = EditorHostPictureChanged() ? ImGuiCond_Always : ImGuiCond_Appearing;
    ImGui::SetNextWindowPos(ImVec2(rect.x0, rect.y0), when);
    ImGui::SetNextWindowSize(ImVec2(rect.x1 - rect.x0, rect.y1 - rect.y0), when);
}
