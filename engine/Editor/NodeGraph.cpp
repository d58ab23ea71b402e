/*
 * Maps a scalar track's nodes, each a time with a low and a high value, to pixels and back, and
 * turns mouse input into edits of them. A button press hit-tests the handles, then selects or adds
 * a node and starts a drag; moves then rewrite that node until release. The graph's minimum and
 * maximum set the vertical scale for both directions, so they must be set before points are
 * converted. They grow during a drag and are refitted to the nodes at its end. Edits keep nodes
 * sorted by time, which insertion and curve segments rely on.
 */
#include "NodeGraph.h"

#include "core/XAssert.h"
#include "data/DefinitionVariableArray.h"
#include "data/DefMap.h"
#include "data/ParticleSchema.h"
#include "math/XCurve.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Must stay ascending from 0, since the search takes the first entry that is large enough; the
// last entry is also the cap for anything larger.
static const float kNiceBounds[] = {0.0f, 1.0f, 5.0f, 10.0f, 50.0f, 100.0f, 500.0f, 1000.0f, 5000.0f, 10000.0f,
                                    50000.0f, 100000.0f};
// Just enough to push a bound past its own table entry: 1 becomes 1.5 and rounds out to 5, while a
// minimum of 0 becomes -0.5 and rounds out to -1.
static const float NODE_GRAPH_EXPAND_STEP = 0.5f;
static const int NODE_HANDLE_REACH = 5;           // pixels from a handle's point that still hit it

RectI NodeGraphGetRect(const NodeGraph& graph)
{
    const RectI& o = graph.mOuter;
    return RectI{o.l + 22, o.t + 10, o.r - 8, o.b - 20};
}

// Rounds outward to a table entry. A minimum is negated first so the same upward search serves
// both ends: -3 is looked up as 3, finds 5 and returns -5. A positive minimum gives 0, and a
// maximum of 0 or less gives 1, so a fitted range is never narrower than 1 and can be divided by.
float NodeGraphNiceBound(float x, bool negative)
{
    if (negative)
        x = -x;
    float bound = kNiceBounds[sizeof(kNiceBounds) / sizeof(kNiceBounds[0]) - 1];
    for (float nice : kNiceBounds)
    {
        if (nice >= x)
        {
            bound = nice;
            break;
        }
    }
    if (bound == 0.0f)
        return negative ? 0.0f : 1.0f;
    return negative ? -bound : bound;
}

// The step follows the visible range: hundredths up to 2, tenths up to 49, whole numbers above.
// With a range of 5, 1.26 becomes 1.3. Halves go up, also below zero: -2.5 becomes -2.
float NodeGraphRoundValue(float x, float range)
{
    float size = fabsf(range);
    if (size <= 2.0f)
        return floorf(x * 100.0f + 0.5f) / 100.0f;
    if (size <= 49.0f)
        return floorf(x * 10.0f + 0.5f) / 10.0f;
    return floorf(x + 0.5f);
}

void NodeGraphGetMinMax(const DefScalarTrack* pTrack, float* pMinimum, float* pMaximum)
{
    XASSERT(pTrack && "pTrack");
    // A track without nodes (new, or its last node deleted) shows 0..1, where a click adds one.
    if (pTrack == nullptr || pTrack->pCount <= 0)
    {
        *pMinimum = 0.0f;
        *pMaximum = 1.0f;
        return;
    }
    // Lows are read from min and highs from max alone, which covers all values as long as each
    // node keeps min <= max. Nodes spanning -3 to 7 give bounds of -5 and 10.
    float low = pTrack->p[0].min;
    float high = pTrack->p[0].max;
    for (int i = 1; i < pTrack->pCount; i++)
    {
        low = fminf(low, pTrack->p[i].min);
        high = fmaxf(high, pTrack->p[i].max);
    }
    *pMinimum = NodeGraphNiceBound(low, true);
    *pMaximum = NodeGraphNiceBound(high, false);
}

void NodeGraphUpdateMinMax(NodeGraph& graph)
{
    if (graph.mpTrack != nullptr)
        NodeGraphGetMinMax(graph.mpTrack, &graph.mMinimum, &graph.mMaximum);
}

Vec2I NodeGraphPointFromValue(const NodeGraph& graph, float t, float value)
{
    RectI plot = NodeGraphGetRect(graph);
    float fraction = (value - graph.mMinimum) / (graph.mMaximum - graph.mMinimum);
    // Pixel y grows downwards, hence the inverted fraction: on a plot 100 pixels tall showing
    // 0..5, the value 1.25 lands 75 pixels below the top. Values outside the bounds are not
    // clamped and land outside the plot.
    return Vec2I{plot.l + (int)((float)(plot.r - plot.l) * t), plot.t + (int)((float)(plot.b - plot.t) * (1.0f - fraction))};
}

static float sClamp(float x, float low, float high)
{
    return x < low ? low : (x > high ? high : x);
}

void NodeGraphValueFromPoint(const NodeGraph& graph, int x, int y, float* pT, float* pValue)
{
    RectI plot = NodeGraphGetRect(graph);
    float range = graph.mMaximum - graph.mMinimum;
    float t = (float)(x - plot.l) / (float)(plot.r - plot.l);
    // The inverse of NodeGraphPointFromValue, except that results are rounded and then held to the
    // plot, so a point dragged outside yields the nearest edge's time or value.
    float value = (1.0f - (float)(y - plot.t) / (float)(plot.b - plot.t)) * range + graph.mMinimum;
    *pT = sClamp(NodeGraphRoundValue(t, 1.0f), 0.0f, 1.0f);
    *pValue = sClamp(NodeGraphRoundValue(value, range), graph.mMinimum, graph.mMaximum);
}

Vec2I EditorGetNodePoint(const NodeGraph& graph, int nodeIndex, bool high)
{
    const DefScalarTrack* pTrack = graph.mpTrack;
    XASSERT(pTrack && "pTrack");
    XASSERT(nodeIndex >= 0 && nodeIndex < pTrack->pCount && "nodeIndex >= 0 && nodeIndex < pTrack->paramCount");
    const ParamRange& node = pTrack->p[nodeIndex];
    return NodeGraphPointFromValue(graph, node.t, high ? node.max : node.min);
}

NodeGraphHit NodeGraphHitTest(const NodeGraph& graph, int x, int y)
{
    for (int i = 0; graph.mpTrack != nullptr && i < graph.mpTrack->pCount; i++)
    {
        // The low handle is tested first, so it wins where a node's two handles coincide, and a
        // lower index wins between overlapping nodes.
        Vec2I low = EditorGetNodePoint(graph, i, false);
        if (abs(x - low.x) < NODE_HANDLE_REACH && abs(y - low.y) < NODE_HANDLE_REACH)
            return NodeGraphHit{NODE_GRAPH_HIT_LOW, i};
        // The high handle is a house shape whose roof reaches 8 pixels above its point.
        Vec2I high = EditorGetNodePoint(graph, i, true);
        // The shifted test accepts y from 14 pixels above the point to 4 below. With min equal to
        // max, the high handle can therefore still be caught 5 to 14 pixels above the shared
        // point.
        if (abs(x - high.x) < NODE_HANDLE_REACH && abs(high.y - y - NODE_HANDLE_REACH) < 2 * NODE_HANDLE_REACH)
            return NodeGraphHit{NODE_GRAPH_HIT_HIGH, i};
    }
    RectI plot = NodeGraphGetRect(graph);
    if (x >= plot.l && x <= plot.r && y >= plot.t && y <= plot.b)
        return NodeGraphHit{NODE_GRAPH_HIT_PLOT, 0};
    return NodeGraphHit{NODE_GRAPH_HIT_NONE, 0};
}

ParamRange* EditorGetSelectedNode(const NodeGraph& graph)
{
    const DefScalarTrack* pTrack = graph.mpTrack;
    // The index is checked on each call because mSelected can be -1 or lie past the end after a
    // deletion.
    if (pTrack == nullptr || graph.mSelected < 0 || graph.mSelected >= pTrack->pCount)
        return nullptr;
    return &pTrack->p[graph.mSelected];
}

static const DefField* sNodesField()
{
    // The search runs until the field is first found, then the pointer is reused; the def map must
    // be set up before the first call and stay in place.
    static const DefField* spField = nullptr;
    for (int i = 0; spField == nullptr && i < gpDefScalarTrackDefMap->fieldCount; i++)
    {
        if (strcmp(gpDefScalarTrackDefMap->pFields[i].fieldName, "p") == 0)
            spField = &gpDefScalarTrackDefMap->pFields[i];
    }
    XASSERT(spField != nullptr);
    return spField;
}

int EditorAddNode(NodeGraph& graph, int x, int y)
{
    DefScalarTrack* pTrack = graph.mpTrack;
    XASSERT(pTrack && "pTrack");
    float t, value;
    NodeGraphValueFromPoint(graph, x, y, &t, &value);
    int position = pTrack->pCount;
    // Scanning backwards leaves the lowest index whose time is later than t, or the end if there
    // is none. Among times 0, 0.5 and 1, a new node at 0.5 goes to index 2, after its equal.
    for (int i = pTrack->pCount - 1; i >= 0; i--)
    {
        if (pTrack->p[i].t > t)
            position = i;
    }
    DefinitionVariableArrayAddItem(pTrack, sNodesField(), position);
    ParamRange& node = pTrack->p[position];
    node.min = value;
    node.t = t;
    // A lone node has no neighbour to copy from, so it must return before index 1 is read below.
    if (pTrack->pCount == 1)
    {
        node.curve = XCURVE_LINEAR;
        node.max = value;
        return position;
    }
    // The new node takes its curve and its spread from the node before it, or from the former
    // first node, now at index 1. Beside a neighbour of 2..3, a click at 5 makes 5..6.
    const ParamRange& neighbour = pTrack->p[position > 0 ? position - 1 : 1];
    node.curve = neighbour.curve;
    node.max = value + (neighbour.max - neighbour.min);
    return position;
}

NodeGraphResponse NodeGraphAutoExpand(NodeGraph& graph, int x, int y)
{
    NodeGraphResponse response = {};
    RectI plot = NodeGraphGetRect(graph);
    // The bound moves out one table entry, and the response asks for the cursor to be put back on
    // the plot's edge, from where another push past the margin is needed for the next entry. At
    // the last entry the bound stays put.
    if (y < plot.t - NODE_GRAPH_EXPAND_MARGIN)
    {
        response.mMoveCursor = true;
        response.mCursor = Vec2I{x, plot.t};
        graph.mMaximum = NodeGraphNiceBound(graph.mMaximum + NODE_GRAPH_EXPAND_STEP, false);
    }
    else if (y > plot.b + NODE_GRAPH_EXPAND_MARGIN)
    {
        response.mMoveCursor = true;
        response.mCursor = Vec2I{x, plot.b};
        graph.mMinimum = NodeGraphNiceBound(graph.mMinimum - NODE_GRAPH_EXPAND_STEP, true);
    }
    return response;
}

NodeGraphResponse EditorMoveNode(NodeGraph& graph, int x, int y)
{
    // Expansion comes first so that the point is converted with the new bounds.
    NodeGraphResponse response = NodeGraphAutoExpand(graph, x, y);
    ParamRange* pNode = EditorGetSelectedNode(graph);
    XASSERT(pNode && "pNode");
    if (pNode == nullptr)
        return response;
    float t, value;
    NodeGraphValueFromPoint(graph, x, y, &t, &value);
    if (graph.mHighHandle)
        pNode->max = value;
    else
    {
        // Dragging the low handle carries the high one along at the same distance; max must be
        // computed before min is overwritten.
        pNode->max = value + (pNode->max - pNode->min);
        pNode->min = value;
    }
    pNode->t = t;
    EditorClampNodeValues(graph);
    response.mModified = true;
    return response;
}

void EditorClampNodeValues(NodeGraph& graph)
{
    ParamRange* pNode = EditorGetSelectedNode(graph);
    XASSERT(pNode && "pNode");
    XASSERT(graph.mpTrack && "pTrack");
    if (pNode == nullptr)
        return;
    // A high handle dragged below the low one stops at it, as max is raised back to min.
    if (pNode->min > pNode->max)
        pNode->max = pNode->min;
    pNode->t = sClamp(pNode->t, 0.0f, 1.0f);
    const DefScalarTrack* pTrack = graph.mpTrack;
    // Time is held between the neighbours' times, equality allowed, so a drag can't reorder nodes
    // and mSelected keeps meaning the same node.
    if (graph.mSelected > 0)
        pNode->t = fmaxf(pNode->t, pTrack->p[graph.mSelected - 1].t);
    if (graph.mSelected < pTrack->pCount - 1)
        pNode->t = fminf(pNode->t, pTrack->p[graph.mSelected + 1].t);
}

NodeGraphResponse EditorLeftButtonDown(NodeGraph& graph, int x, int y)
{
    NodeGraphResponse response = {};
    if (graph.mpTrack == nullptr)
        return response;
    NodeGraphHit hit = NodeGraphHitTest(graph, x, y);
    switch (hit.mKind)
    {
    case NODE_GRAPH_HIT_LOW:
    case NODE_GRAPH_HIT_HIGH:
        graph.mSelected = hit.mIndex;
        graph.mHighHandle = hit.mKind == NODE_GRAPH_HIT_HIGH;
        break;
    case NODE_GRAPH_HIT_PLOT:
        // The added node is dragged at once by its low handle, so its whole range follows the
        // mouse until release.
        graph.mSelected = EditorAddNode(graph, x, y);
        graph.mHighHandle = false;
        response.mModified = true;
        break;
    default:
        return response;
    }
    graph.mDragging = true;
    response.mCapture = true;
    return response;
}

NodeGraphResponse EditorMouseMove(NodeGraph& graph, int x, int y)
{
    if (graph.mpTrack == nullptr)
        return NodeGraphResponse{};
    // Returning before the hit test keeps mHighHandle fixed for the whole drag; hovering rewrites
    // it below.
    if (graph.mDragging)
        return EditorMoveNode(graph, x, y);
    NodeGraphHit hit = NodeGraphHitTest(graph, x, y);
    bool onHandle = hit.mKind == NODE_GRAPH_HIT_LOW || hit.mKind == NODE_GRAPH_HIT_HIGH;
    graph.mHovered = onHandle ? hit.mIndex : -1;
    graph.mHighHandle = hit.mKind == NODE_GRAPH_HIT_HIGH;
    return NodeGraphResponse{};
}

void EditorLeftButtonUp(NodeGraph& graph)
{
    if (!graph.mDragging)
        return;
    graph.mDragging = false;
    // Refitting waits for the release, so the scale can also shrink, but not under a moving
    // handle.
    NodeGraphUpdateMinMax(graph);
}

NodeGraphResponse EditorRightButtonDown(NodeGraph& graph, int x, int y)
{
    NodeGraphResponse response = {};
    if (graph.mpTrack == nullptr)
        return response;
    NodeGraphHit hit = NodeGraphHitTest(graph, x, y);
    if (hit.mKind != NODE_GRAPH_HIT_LOW)
        return response;
    DefinitionVariableArrayDeleteItem(graph.mpTrack, sNodesField(), hit.mIndex);
    // Nodes after the deleted one shift down by one, so a later selection follows its node.
    // Deleting the selected node leaves the index on its successor, or past the end.
    if (hit.mIndex < graph.mSelected)
        graph.mSelected--;
    response.mModified = true;
    return response;
}

// A track of n nodes has n + 1 segments: a flat lead-in from time 0, the n - 1 spans between
// nodes, and a flat run to time 1. Points are in time and value, not pixels. Returns how many were
// written to each array, 0 for an empty track or a segment out of range.
int NodeGraphSegmentPoints(const DefScalarTrack* pTrack, int segment, Vec2 lows[NODE_GRAPH_CURVE_POINTS],
                           Vec2 highs[NODE_GRAPH_CURVE_POINTS])
{
    int count = pTrack->pCount;
    if (count <= 0 || segment < 0 || segment > count)
        return 0;
    const ParamRange& first = pTrack->p[segment == 0 ? 0 : segment - 1];
    const ParamRange& last = pTrack->p[segment == count ? count - 1 : segment];
    float startTime = segment == 0 ? 0.0f : first.t;
    float endTime = segment == count ? 1.0f : last.t;
    bool flat = segment == 0 || segment == count;
    // A span's shape comes from the node at its end: with three nodes, segment 2 runs from p[1] to
    // p[2] and uses p[2].curve.
    int shape = flat ? XCURVE_LINEAR : last.curve;
    int points = flat || shape == XCURVE_CONSTANT || shape == XCURVE_LINEAR ? 2 : NODE_GRAPH_CURVE_POINTS;
    for (int k = 0; k < points; k++)
    {
        float u = (float)k / (float)(points - 1);
        float time = startTime + (endTime - startTime) * u;
        lows[k] = Vec2{time, XCurveEvalNormal(u, first.min, last.min, shape)};
        highs[k] = Vec2{time, XCurveEvalNormal(u, first.max, last.max, shape)};
    }
    return points;
}
