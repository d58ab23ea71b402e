// The node graph drawn with ImGui's draw list, in the same pixels as its arithmetic.
#include "NodeGraph.h"

#include "ParticleDialog.h"

#include "data/ParticleSchema.h"

#include <imgui.h>

static ImU32 sRgb(int r, int g, int b)
{
    return IM_COL32(r, g, b, 255);
}

// x is a time and y a value in the graph's units. The mapping answers whole pixels, so a curve's
// points are snapped to them before its lines are drawn.
static ImVec2 sAt(const NodeGraph& graph, Vec2 point)
{
    Vec2I pixel = NodeGraphPointFromValue(graph, point.x, point.y);
    return ImVec2((float)pixel.x, (float)pixel.y);
}

static void sPaintGrid(const NodeGraph& graph, ImDrawList* pDrawList)
{
    RectI plot = NodeGraphGetRect(graph);
    // Six rows enclose five gaps: i runs from 0 to 5 and the values divide by 5, so a range of
    // 0..10 is labelled 0, 2, 4, 6, 8 and 10.
    int rows = NODE_GRAPH_GRID_ROWS - 1;
    for (int i = 0; i <= rows; i++)
    {
        float value = graph.mMinimum + (float)i * (graph.mMaximum - graph.mMinimum) / (float)rows;
        // Pixel rows grow downwards, so the lowest value goes to the last row inside the plot, b -
        // 1. With t = 10 and b = 111, i = 0 gives 110, i = 1 gives 90 and i = 5 gives 10.
        // Multiplying before the integer division keeps the rounding small.
        int y = plot.t + (plot.b - plot.t - 1) * (rows - i) / rows;
        std::string label = EditorFormatFloat(value);
        pDrawList->AddText(ImVec2((float)graph.mOuter.l + 4.0f, (float)y - 6.0f), sRgb(0, 0, 0), label.c_str());
        pDrawList->AddLine(ImVec2((float)plot.l, (float)y), ImVec2((float)plot.r, (float)y), sRgb(192, 192, 192));
    }
}

static void sPaintCurves(const NodeGraph& graph, ImDrawList* pDrawList)
{
    const DefScalarTrack* pTrack = graph.mpTrack;
    // The segments number one more than the nodes, so the loop includes pCount itself. A track
    // without nodes still makes one pass, which yields 0 points and draws nothing.
    for (int segment = 0; segment <= pTrack->pCount; segment++)
    {
        Vec2 lows[NODE_GRAPH_CURVE_POINTS];
        Vec2 highs[NODE_GRAPH_CURVE_POINTS];
        int points = NodeGraphSegmentPoints(pTrack, segment, lows, highs);
        for (int k = 1; k < points; k++)
        {
            pDrawList->AddLine(sAt(graph, lows[k - 1]), sAt(graph, lows[k]), sRgb(0, 0, 0));
            pDrawList->AddLine(sAt(graph, highs[k - 1]), sAt(graph, highs[k]), sRgb(0, 0, 0));
        }
    }
}

static ImU32 sHandleColor(const NodeGraph& graph, int node, bool high)
{
    // Hover is tested first and marks one handle; the selection colour applies to both handles of
    // its node.
    if (graph.mHovered == node && graph.mHighHandle == high)
        return sRgb(255, 100, 100);
    if (graph.mSelected == node)
        return sRgb(200, 0, 0);
    return sRgb(128, 128, 128);
}

static void sPaintHandles(const NodeGraph& graph, ImDrawList* pDrawList)
{
    for (int node = 0; node < graph.mpTrack->pCount; node++)
    {
        Vec2I h = EditorGetNodePoint(graph, node, true);
        ImVec2 house[] = {ImVec2((float)h.x - 4, (float)h.y - 4), ImVec2((float)h.x, (float)h.y - 8),
                          ImVec2((float)h.x + 4, (float)h.y - 4), ImVec2((float)h.x + 4, (float)h.y + 4),
                          ImVec2((float)h.x - 4, (float)h.y + 4)};
        pDrawList->AddConvexPolyFilled(house, 5, sHandleColor(graph, node, true));
        pDrawList->AddPolyline(house, 5, sRgb(0, 0, 0), ImDrawFlags_Closed, 1.0f);
        // The square is drawn after the house: where low equals high it covers the body, and the
        // roof above y - 4 stays visible.
        Vec2I l = EditorGetNodePoint(graph, node, false);
        ImVec2 low0((float)l.x - 4, (float)l.y - 4), low1((float)l.x + 5, (float)l.y + 5);
        pDrawList->AddRectFilled(low0, low1, sHandleColor(graph, node, false));
        pDrawList->AddRect(low0, low1, sRgb(0, 0, 0));
    }
}

void NodeGraphPaint(const NodeGraph& graph, ImDrawList* pDrawList)
{
    // The curve and handle passes read mpTrack without a test of their own.
    if (graph.mpTrack == nullptr)
        return;
    const RectI& outer = graph.mOuter;
    RectI plot = NodeGraphGetRect(graph);
    pDrawList->AddRectFilled(ImVec2((float)outer.l, (float)outer.t), ImVec2((float)outer.r, (float)outer.b),
                             sRgb(220, 220, 220));
    pDrawList->AddRect(ImVec2((float)outer.l, (float)outer.t), ImVec2((float)outer.r, (float)outer.b),
                       sRgb(0, 0, 0));
    pDrawList->AddRectFilled(ImVec2((float)plot.l, (float)plot.t), ImVec2((float)plot.r, (float)plot.b),
                             sRgb(240, 240, 240));
    pDrawList->AddRect(ImVec2((float)plot.l, (float)plot.t), ImVec2((float)plot.r, (float)plot.b),
                       sRgb(192, 192, 192));
    sPaintGrid(graph, pDrawList);
    sPaintCurves(graph, pDrawList);
    sPaintHandles(graph, pDrawList);
}
