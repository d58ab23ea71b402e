/*
 * Checks the graph on which a particle track's nodes are edited, by calling its functions with
 * pixel positions and no window. The fixture owns one track and a graph pointing at it; SetNodes
 * refills the track and fits the graph's range, and Point and At turn times and values into
 * pixels. The tests go from bounds and conversions through hit testing to adding, deleting and
 * dragging nodes, and end with the points of the drawn curves. Several run their cases on the
 * state the case before left, so the order of those tables matters.
 */
#include "Editor/NodeGraph.h"

#include "data/DefinitionVariableArray.h"
#include "data/ParticleSchema.h"
#include "math/XCurve.h"
#include "support/DataFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// The plot of this graph runs from (22, 10) to (122, 110): a hundred pixels each way.
const RectI kOuter = {0, 0, 130, 130};

// The base fixture is set up before the track is created and torn down after it is deleted. The
// graph only borrows the track.
class NodeGraphTest : public DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        mpTrack = (DefScalarTrack*)DefinitionNew(gpDefScalarTrackDefMap);
        // The last two values are the range, so a test that sets no nodes works on an empty track
        // from 0 to 1.
        mGraph = NodeGraph{kOuter, mpTrack, 0, -1, false, false, 0.0f, 1.0f};
    }

    void TearDown() override
    {
        DefinitionDelete(mpTrack, gpDefScalarTrackDefMap);
        DataFixture::TearDown();
    }

    // The track's first field describes its node array; the calls that add and delete items need
    // it.
    static const DefField* Nodes() { return &gpDefScalarTrackDefMap->pFields[0]; }

    // Replaces all nodes. A node is written as low, high, time and curve, so {0.2f, 0.8f, 0.3f, 1}
    // spans 0.2 to 0.8 at time 0.3. Nothing is sorted: the list must already run in order of time.
    void SetNodes(const std::vector<ParamRange>& nodes)
    {
        while (mpTrack->pCount > 0)
            DefinitionVariableArrayDeleteItem(mpTrack, Nodes(), 0);
        for (size_t i = 0; i < nodes.size(); i++)
        {
            DefinitionVariableArrayAddItem(mpTrack, Nodes(), (int)i);
            // The array is reached through the track again after each add, since growing it may
            // move it.
            mpTrack->p[i] = nodes[i];
        }
        // Without this the graph would keep the range of the earlier nodes, and values would map
        // to the wrong pixels.
        NodeGraphUpdateMinMax(mGraph);
    }

    Vec2I Point(float t, float value) const { return NodeGraphPointFromValue(mGraph, t, value); }

    // The pixel nearest a value, where the graph's own conversion truncates.
    Vec2I At(float t, float value) const
    {
        // The share of the range below the value. It needs a range that is not empty, or it
        // divides by zero.
        float fraction = (value - mGraph.mMinimum) / (mGraph.mMaximum - mGraph.mMinimum);
        // Pixels count downwards, hence 1 - fraction: in a range of 0 to 1, a value of 0.7 lies at
        // 10 + 30 = 40. Rounding matters because 100 times a float can fall just short of the
        // whole number, and truncating would then miss by a pixel.
        return Vec2I{22 + (int)lroundf(100.0f * t), 10 + (int)lroundf(100.0f * (1.0f - fraction))};
    }

    DefScalarTrack* mpTrack = nullptr;
    NodeGraph mGraph = {};
};

TEST_F(NodeGraphTest, BoundsAreNiceNumbersAroundTheNodes)
{
    struct BoundCase
    {
        float x;
        bool negative;
        float expected;
    };
    // A high goes up to the next step and a low down to it: 12 gives 50 and -3 gives -5. A value
    // already on a step stays, as 5 does. A high of 0 still gives 1, so the range is never empty;
    // a low of 0 or more gives 0; and 2e6 stops at the top step, 100000.
    const BoundCase bounds[] = {
        {0.8f, false, 1.0f}, {0.0f, false, 1.0f}, {7.0f, false, 10.0f},    {12.0f, false, 50.0f},
        {5.0f, false, 5.0f}, {2e6f, false, 100000.0f}, {0.0f, true, 0.0f}, {2.0f, true, 0.0f},
        {-3.0f, true, -5.0f}, {-50.5f, true, -100.0f},
    };
    for (const BoundCase& c : bounds)
    {
        SCOPED_TRACE(testing::Message() << c.x << (c.negative ? " as a low" : " as a high"));
        EXPECT_EQ(NodeGraphNiceBound(c.x, c.negative), c.expected);
    }

    struct TrackCase
    {
        const char* label;
        std::vector<ParamRange> nodes;
        float minimum;
        float maximum;
    };
    // Both ends are rounded separately: a low of -3 and a high of 2 give -5 to 5.
    const TrackCase tracks[] = {
        {"highs up to 0.8", {{0.0f, 0.5f, 0.0f, 1}, {0.2f, 0.8f, 1.0f, 1}}, 0.0f, 1.0f},
        {"a high of 12", {{0.0f, 12.0f, 0.5f, 1}}, 0.0f, 50.0f},
        {"a low of -3", {{1.0f, 2.0f, 0.0f, 1}, {-3.0f, 0.3f, 0.5f, 1}}, -5.0f, 5.0f},
        {"no nodes", {}, 0.0f, 1.0f},
    };
    for (const TrackCase& c : tracks)
    {
        SCOPED_TRACE(c.label);
        SetNodes(c.nodes);
        // Values no track here produces, so an output left unset is noticed.
        float minimum = -99.0f, maximum = -99.0f;
        NodeGraphGetMinMax(mpTrack, &minimum, &maximum);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }
}

TEST_F(NodeGraphTest, PixelsAndValuesConvertWithStepsByTheRange)
{
    struct RoundCase
    {
        float x;
        float range;
        float expected;
    };
    // The wider the range, the coarser the step: hundredths for ranges of 1 and 2, tenths for 10
    // and 49, whole numbers for 100. The sign of the range does not matter.
    const RoundCase rounds[] = {
        {0.123f, 1.0f, 0.12f}, {0.125f, 2.0f, 0.13f}, {0.123f, 10.0f, 0.1f}, {-0.54f, 10.0f, -0.5f},
        {3.46f, 49.0f, 3.5f},  {12.6f, 100.0f, 13.0f}, {12.4f, -100.0f, 12.0f},
    };
    for (const RoundCase& c : rounds)
    {
        SCOPED_TRACE(testing::Message() << c.x << " in a range of " << c.range);
        EXPECT_FLOAT_EQ(NodeGraphRoundValue(c.x, c.range), c.expected);
    }

    EXPECT_EQ(NodeGraphGetRect(mGraph).l, 22);
    EXPECT_EQ(NodeGraphGetRect(mGraph).b, 110);
    // 22 + 50 = 72 across, and 110 - 25 = 85 down.
    Vec2I p = Point(0.5f, 0.25f);
    EXPECT_EQ(p.x, 72);
    EXPECT_EQ(p.y, 85);

    struct PixelCase
    {
        const char* label;
        float minimum;
        float maximum;
        int x;
        int y;
        float t;
        float value;
    };
    // At y = 47 the point is 110 - 47 = 63 pixels above the bottom, or 0.63 of the range: 6.3 of
    // 10 and 63 of 100. The last point lies beyond the right and lower edges and is held to time 1
    // and the minimum.
    const PixelCase pixels[] = {
        {"back from its pixel", 0.0f, 1.0f, 72, 85, 0.5f, 0.25f},
        {"times in hundredths", 0.0f, 1.0f, 23, 85, 0.01f, 0.25f},
        {"a range of 10 in tenths", 0.0f, 10.0f, 22, 47, 0.0f, 6.3f},
        {"a range of 100 in whole steps", 0.0f, 100.0f, 22, 47, 0.0f, 63.0f},
        {"outside clamped into the graph", -5.0f, 5.0f, 200, 300, 1.0f, -5.0f},
    };
    for (const PixelCase& c : pixels)
    {
        SCOPED_TRACE(c.label);
        // Set directly, with no nodes behind it: the conversion uses only the graph's range and
        // rectangle.
        mGraph.mMinimum = c.minimum;
        mGraph.mMaximum = c.maximum;
        float t = -1.0f, value = -1.0f;
        NodeGraphValueFromPoint(mGraph, c.x, c.y, &t, &value);
        EXPECT_FLOAT_EQ(t, c.t);
        EXPECT_FLOAT_EQ(value, c.value);
    }
}

TEST_F(NodeGraphTest, TheHitTestFindsLowHandlesFirstThenHighOnesThenThePlot)
{
    // The second node's low equals its high, so its two handles share one point.
    SetNodes({{0.2f, 0.8f, 0.3f, 1}, {0.5f, 0.5f, 0.7f, 1}});
    Vec2I low = Point(0.3f, 0.2f);
    Vec2I high = Point(0.3f, 0.8f);
    Vec2I both = Point(0.7f, 0.5f);
    struct HitCase
    {
        const char* label;
        Vec2I point;
        int kind;
        int index;
    };
    // A low handle reaches 4 pixels from its point, and 5 is already the plot. The high handle
    // sits above its point: 8 pixels up still hits it, 5 down does not. The plot includes its
    // corner at (122, 110).
    const HitCase cases[] = {
        {"on a low handle", low, NODE_GRAPH_HIT_LOW, 0},
        {"4 pixels off it", {low.x + 4, low.y - 4}, NODE_GRAPH_HIT_LOW, 0},
        {"5 pixels off it", {low.x + 5, low.y}, NODE_GRAPH_HIT_PLOT, 0},
        {"on the high handle's roof", {high.x, high.y - 8}, NODE_GRAPH_HIT_HIGH, 0},
        {"just below the high handle", {high.x, high.y + 5}, NODE_GRAPH_HIT_PLOT, 0},
        {"a low over a high", both, NODE_GRAPH_HIT_LOW, 1},
        {"the plot's corner", {122, 110}, NODE_GRAPH_HIT_PLOT, 0},
        {"outside the plot", {10, 60}, NODE_GRAPH_HIT_NONE, 0},
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        NodeGraphHit hit = NodeGraphHitTest(mGraph, c.point.x, c.point.y);
        EXPECT_EQ(hit.mKind, c.kind);
        EXPECT_EQ(hit.mIndex, c.index);
    }
}

TEST_F(NodeGraphTest, AClickInThePlotAddsANodeWithItsNeighboursBandAndShape)
{
    SetNodes({{0.1f, 0.3f, 0.2f, XCURVE_EASE_IN}, {0.4f, 0.5f, 0.8f, XCURVE_EASE_OUT}});
    struct AddCase
    {
        const char* label;
        float t;
        float value;
        int index;
        float high;
        int curve;
    };
    // The new node takes the width of the band, not its ends: the node before spans 0.1 to 0.3, so
    // a click at 0.5 gives 0.5 to 0.7. The second case clicks before that same node, which now
    // follows, and gets 0.6 to 0.8.
    const AddCase cases[] = {
        {"between: the band and shape of the node before", 0.5f, 0.5f, 1, 0.7f, XCURVE_EASE_IN},
        {"first: those of the node after", 0.1f, 0.6f, 0, 0.8f, XCURVE_EASE_IN},
    };
    for (const AddCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // At, not Point, because the node must come out at exactly the time and value clicked.
        Vec2I p = At(c.t, c.value);
        NodeGraphResponse response = EditorLeftButtonDown(mGraph, p.x, p.y);
        EXPECT_TRUE(response.mModified);
        EXPECT_TRUE(response.mCapture);
        EXPECT_TRUE(mGraph.mDragging);
        // An ASSERT, as the index is used to read the track just below.
        ASSERT_EQ(mGraph.mSelected, c.index);
        const ParamRange& node = mpTrack->p[c.index];
        EXPECT_FLOAT_EQ(node.t, c.t);
        EXPECT_FLOAT_EQ(node.min, c.value);
        EXPECT_FLOAT_EQ(node.max, c.high);
        EXPECT_EQ(node.curve, c.curve);
        // Ends the drag the press began, so that the next case starts with a fresh press.
        EditorLeftButtonUp(mGraph);
    }
    EXPECT_EQ(mpTrack->pCount, 4);
}

// A right click on the last low handle empties the track: it shows 0..1, and a click adds its
// first node again instead of meeting the bounds' "paramCount > 0".
TEST_F(NodeGraphTest, RightClickingALowHandleDeletesItsNodeEvenTheLast)
{
    SetNodes({{0.2f, 0.4f, 0.2f, 1}, {0.3f, 0.6f, 0.5f, 1}, {0.1f, 0.2f, 0.9f, 1}});
    // The last node is selected, so that deleting the first has to shift the selection from 2 to
    // 1.
    mGraph.mSelected = 2;
    Vec2I high = EditorGetNodePoint(mGraph, 0, true);
    EXPECT_FALSE(EditorRightButtonDown(mGraph, high.x, high.y).mModified) << "a high handle stays";
    Vec2I low = EditorGetNodePoint(mGraph, 0, false);
    EXPECT_TRUE(EditorRightButtonDown(mGraph, low.x, low.y).mModified);
    ASSERT_EQ(mpTrack->pCount, 2);
    EXPECT_EQ(mGraph.mSelected, 1) << "the selection follows its node down";
    EXPECT_FLOAT_EQ(mpTrack->p[0].t, 0.5f);

    for (int i = 0; i < 2; i++)
    {
        // Asked for again each time, because after a deletion index 0 is a different node in a
        // different place.
        low = EditorGetNodePoint(mGraph, 0, false);
        EditorRightButtonDown(mGraph, low.x, low.y);
    }
    EXPECT_EQ(mpTrack->pCount, 0);
    EXPECT_EQ(mpTrack->p, nullptr);
    EXPECT_EQ(EditorGetSelectedNode(mGraph), nullptr);
    NodeGraphUpdateMinMax(mGraph);
    EXPECT_EQ(mGraph.mMaximum, 1.0f);
    Vec2I p = At(0.4f, 0.7f);
    EditorLeftButtonDown(mGraph, p.x, p.y);
    ASSERT_EQ(mpTrack->pCount, 1);
    // With no neighbour to copy, the first node gets no band, so low and high are equal, and a
    // linear curve.
    EXPECT_FLOAT_EQ(mpTrack->p[0].min, 0.7f);
    EXPECT_FLOAT_EQ(mpTrack->p[0].max, 0.7f);
    EXPECT_EQ(mpTrack->p[0].curve, XCURVE_LINEAR);
}

TEST_F(NodeGraphTest, DraggingMovesTheNodeBetweenItsNeighboursAndWidensTheRangePastTheEdge)
{
    SetNodes({{0.1f, 0.3f, 0.2f, 1}, {0.4f, 0.6f, 0.5f, 1}, {0.2f, 0.2f, 0.8f, 1}});
    struct DragCase
    {
        const char* label;
        bool high;
        float t;
        float value;
        float expectedT;
        float expectedLow;
        float expectedHigh;
    };
    // The cases build on one another. The first moves the band of 0.2 to 0.5..0.7; the second
    // lifts only the high to 0.9; the third pulls it down to the low, leaving no band, which is
    // why the last two expect 0.5 for both. Those two ask for times 0.95 and 0.05 and are held at
    // the neighbours' 0.8 and 0.2.
    const DragCase cases[] = {
        {"a low handle keeps the band", false, 0.6f, 0.5f, 0.6f, 0.5f, 0.7f},
        {"a high handle moves only the high", true, 0.6f, 0.9f, 0.6f, 0.5f, 0.9f},
        {"the high never below the low", true, 0.6f, 0.1f, 0.6f, 0.5f, 0.5f},
        {"not past the next node's time", false, 0.95f, 0.5f, 0.8f, 0.5f, 0.5f},
        {"nor before the previous one's", false, 0.05f, 0.5f, 0.2f, 0.5f, 0.5f},
    };
    // Selected by hand, since EditorMoveNode is called here without the press that would choose
    // the node.
    mGraph.mSelected = 1;
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        mGraph.mHighHandle = c.high;
        Vec2I p = At(c.t, c.value);
        NodeGraphResponse response = EditorMoveNode(mGraph, p.x, p.y);
        EXPECT_TRUE(response.mModified);
        EXPECT_FALSE(response.mMoveCursor);
        EXPECT_FLOAT_EQ(mpTrack->p[1].t, c.expectedT);
        EXPECT_FLOAT_EQ(mpTrack->p[1].min, c.expectedLow);
        EXPECT_FLOAT_EQ(mpTrack->p[1].max, c.expectedHigh);
    }

    // Twenty pixels past the edge change nothing; twenty-one widen the range to the next nice
    // bound and put the cursor back on the edge.
    mGraph.mHighHandle = true;
    EXPECT_FALSE(EditorMoveNode(mGraph, 72, 10 - 20).mMoveCursor);
    EXPECT_EQ(mGraph.mMaximum, 1.0f);
    NodeGraphResponse above = EditorMoveNode(mGraph, 72, 10 - 21);
    EXPECT_TRUE(above.mMoveCursor);
    EXPECT_EQ(above.mCursor.x, 72);
    EXPECT_EQ(above.mCursor.y, 10);
    // 5 is the next step above 1, and the dragged high goes there with it.
    EXPECT_EQ(mGraph.mMaximum, 5.0f);
    EXPECT_FLOAT_EQ(mpTrack->p[1].max, 5.0f);
    mGraph.mHighHandle = false;
    // The low is at 0.5 and the high at 5, a band of 4.5. Moving the low to the new minimum of -1
    // takes the high to 3.5.
    NodeGraphResponse below = EditorMoveNode(mGraph, 72, 110 + 21);
    EXPECT_EQ(below.mCursor.y, 110);
    EXPECT_EQ(mGraph.mMinimum, -1.0f);

    EXPECT_FLOAT_EQ(mpTrack->p[1].min, -1.0f);
    EXPECT_FLOAT_EQ(mpTrack->p[1].max, 3.5f) << "the band of 4.5 kept";

    // The drag's end fits the range to the nodes again.
    mGraph.mDragging = true;
    // A range far too wide for the nodes. Releasing must bring it down to 5, the step above the
    // highest value, 3.5.
    mGraph.mMaximum = 50.0f;
    EditorLeftButtonUp(mGraph);
    EXPECT_FALSE(mGraph.mDragging);
    EXPECT_EQ(mGraph.mMinimum, -1.0f);
    EXPECT_EQ(mGraph.mMaximum, 5.0f);
}

TEST_F(NodeGraphTest, HoverFollowsTheHandlesAndPressesStartDrags)
{
    SetNodes({{0.2f, 0.6f, 0.5f, 1}});
    Vec2I high = EditorGetNodePoint(mGraph, 0, true);
    // Hovering also records which of the node's two handles is under the mouse.
    EditorMouseMove(mGraph, high.x, high.y);
    EXPECT_EQ(mGraph.mHovered, 0);
    EXPECT_TRUE(mGraph.mHighHandle);
    EditorMouseMove(mGraph, 5, 5);
    EXPECT_EQ(mGraph.mHovered, -1);

    NodeGraphResponse press = EditorLeftButtonDown(mGraph, high.x, high.y);
    EXPECT_TRUE(press.mCapture);
    EXPECT_FALSE(press.mModified) << "a press on a handle changes nothing yet";
    EXPECT_TRUE(mGraph.mHighHandle);
    // During a drag a mouse move goes on to move the node, where before the press it only changed
    // the hover.
    EXPECT_TRUE(EditorMouseMove(mGraph, high.x, At(0.5f, 0.9f).y).mModified);
    EXPECT_FLOAT_EQ(mpTrack->p[0].max, 0.9f);
    EditorLeftButtonUp(mGraph);
    EXPECT_FALSE(EditorLeftButtonDown(mGraph, 5, 5).mCapture) << "outside the plot";

    // Clears only the graph's pointer; the fixture still holds the track and deletes it in
    // TearDown.
    mGraph.mpTrack = nullptr;
    EXPECT_FALSE(EditorLeftButtonDown(mGraph, high.x, high.y).mCapture) << "no track, no reaction";
}

TEST_F(NodeGraphTest, SegmentsRunFlatToBothEndsAndCurveBetweenNodes)
{
    // Three nodes make four segments: one from time 0 to the first node, one between each two
    // neighbours, and one from the last node to time 1.
    SetNodes({{0.2f, 0.4f, 0.25f, 1}, {0.6f, 1.0f, 0.5f, XCURVE_EASE_IN}, {0.0f, 0.2f, 0.75f, XCURVE_CONSTANT}});
    Vec2 lows[NODE_GRAPH_CURVE_POINTS];
    Vec2 highs[NODE_GRAPH_CURVE_POINTS];
    struct SegmentCase
    {
        const char* label;
        int segment;
        int points;
        Vec2 firstLow;
        Vec2 lastHigh;
    };
    // Segment 1 bends by the curve of the node it ends at, not the one it starts from. The flat
    // and constant segments need only two points.
    const SegmentCase cases[] = {
        {"from time 0, flat", 0, 2, {0.0f, 0.2f}, {0.25f, 0.4f}},
        {"along the later node's curve", 1, NODE_GRAPH_CURVE_POINTS, {0.25f, 0.2f}, {0.5f, 1.0f}},
        {"a constant one is one line", 2, 2, {0.5f, 0.6f}, {0.75f, XCurveEvalNormal(1.0f, 1.0f, 0.2f, XCURVE_CONSTANT)}},
        {"to time 1, flat", 3, 2, {0.75f, 0.0f}, {1.0f, 0.2f}},
    };
    for (const SegmentCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(NodeGraphSegmentPoints(mpTrack, c.segment, lows, highs), c.points);
        EXPECT_FLOAT_EQ(lows[0].x, c.firstLow.x);
        EXPECT_FLOAT_EQ(lows[0].y, c.firstLow.y);
        EXPECT_FLOAT_EQ(highs[c.points - 1].x, c.lastHigh.x);
        EXPECT_FLOAT_EQ(highs[c.points - 1].y, c.lastHigh.y);
    }
    // Computed again because the later cases have overwritten both arrays.
    NodeGraphSegmentPoints(mpTrack, 1, lows, highs);
    // Ten points make nine intervals, so the point at index 3 is 3/9 of the way from the low of
    // 0.2 to the low of 0.6.
    EXPECT_FLOAT_EQ(lows[3].y, XCurveEvalNormal(3.0f / 9.0f, 0.2f, 0.6f, XCURVE_EASE_IN));
    SetNodes({});
    // An empty track has no segments, not even a flat one from time 0 to 1.
    EXPECT_EQ(NodeGraphSegmentPoints(mpTrack, 0, lows, highs), 0);
}

} // namespace
