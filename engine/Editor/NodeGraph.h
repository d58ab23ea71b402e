// The curve node graph: a scalar track's nodes over the normalised lifetime 0..1, each a band
// from a low to a high value reached by its curve from the node before, edited with the mouse.
// Everything here is plain pixel and value arithmetic over the graph's rectangle: the particle
// dialog draws the graph and hands its mouse events in, and does what the responses ask.
#pragma once

#include "math/Rect.h"
#include "math/Vector.h"

struct DefScalarTrack;
struct ImDrawList;
struct ParamRange;

constexpr int NODE_GRAPH_GRID_ROWS = 6;
constexpr int NODE_GRAPH_CURVE_POINTS = 10;    // the 9 lines of a curved segment
constexpr int NODE_GRAPH_EXPAND_MARGIN = 20;   // pixels beyond the plot before a drag widens it

enum NodeGraphHitKind
{
    NODE_GRAPH_HIT_NONE = 0,
    NODE_GRAPH_HIT_LOW = 1,      // a node's low handle
    NODE_GRAPH_HIT_HIGH = 2,     // a node's high handle
    NODE_GRAPH_HIT_PLOT = 3,     // the plot, off the handles
};

struct NodeGraphHit
{
    int mKind;                   // NodeGraphHitKind
    int mIndex;                  // the node of a handle; 0 otherwise
};

// The graph of the dialog's selected track.
struct NodeGraph
{
    RectI mOuter;                // the graph's area in the dialog's pixels
    DefScalarTrack* mpTrack;     // null: the graph neither draws nor reacts
    int mSelected;               // node index; no node when outside 0..count - 1
    int mHovered;                // node index, -1 none
    bool mHighHandle;            // the hovered or dragged handle is the high one
    bool mDragging;
    float mMinimum;              // the value range shown
    float mMaximum;
};

// What a mouse event asks of the dialog.
struct NodeGraphResponse
{
    bool mModified;              // the track changed: the modified flag and a refresh
    bool mCapture;               // a drag started: focus, mouse capture and the node fields
    bool mMoveCursor;            // the drag widened the range: the cursor goes to mCursor
    Vec2I mCursor;
};

RectI NodeGraphGetRect(const NodeGraph& graph);               // the plot: inset 22, 10, 8, 20
// The first of 0, 1, 5, 10, 50 … 100000 at or beyond x (negated for a lower bound); a positive
// bound is never 0.
float NodeGraphNiceBound(float x, bool negative);
// To 0.01 for a range up to 2, to 0.1 up to 49, else to whole numbers.
float NodeGraphRoundValue(float x, float range);
// Nice bounds around the lowest low and the highest high; 0..1 for a track without nodes.
void NodeGraphGetMinMax(const DefScalarTrack* pTrack, float* pMinimum, float* pMaximum);
void NodeGraphUpdateMinMax(NodeGraph& graph);
Vec2I NodeGraphPointFromValue(const NodeGraph& graph, float t, float value);
// Rounded by the range and clamped into the graph.
void NodeGraphValueFromPoint(const NodeGraph& graph, int x, int y, float* pT, float* pValue);
Vec2I EditorGetNodePoint(const NodeGraph& graph, int nodeIndex, bool high);
NodeGraphHit NodeGraphHitTest(const NodeGraph& graph, int x, int y);
ParamRange* EditorGetSelectedNode(const NodeGraph& graph);   // null when none

// A node at the pixel, with the band and shape of its neighbour; its index.
int EditorAddNode(NodeGraph& graph, int x, int y);
// A drag past the plot's edge by more than the margin widens the range on that side and puts the
// cursor back on the edge.
NodeGraphResponse NodeGraphAutoExpand(NodeGraph& graph, int x, int y);
// The selected node follows the pointer: a low handle keeps the band, a high one sets only the high.
NodeGraphResponse EditorMoveNode(NodeGraph& graph, int x, int y);
// The high at least the low; the time within 0..1 and between the neighbours'.
void EditorClampNodeValues(NodeGraph& graph);

NodeGraphResponse EditorLeftButtonDown(NodeGraph& graph, int x, int y);
NodeGraphResponse EditorMouseMove(NodeGraph& graph, int x, int y);
void EditorLeftButtonUp(NodeGraph& graph);                    // a drag ends: the range follows the nodes
NodeGraphResponse EditorRightButtonDown(NodeGraph& graph, int x, int y);   // deletes at a low handle

// The lines of segment 0..count as (time, value) points: segment 0 flat from time 0 to the first
// node, the last flat from the last node to 1, the others along the later node's curve. The
// number of points, 2 or NODE_GRAPH_CURVE_POINTS; 0 for a track without nodes.
int NodeGraphSegmentPoints(const DefScalarTrack* pTrack, int segment, Vec2 lows[NODE_GRAPH_CURVE_POINTS],
                           Vec2 highs[NODE_GRAPH_CURVE_POINTS]);

// The graph in ImGui's draw list: its frame, six grid rows with their values, the lows' and highs'
// lines and each node's two handles. Nothing without a track.
void NodeGraphPaint(const NodeGraph& graph, ImDrawList* pDrawList);
