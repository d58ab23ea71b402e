// Sampling compiled flanims: shape corners by the export's mode, quads between frames (lerp and
// the winding snap), bounds, blends toward a snapshot, reloads under live instances, and stored
// data that does not hold what the compiler writes.
#include "render/FlanimSample.h"

#include "support/AssetFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/AssetSource.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/FlanimTrack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Corner points in the order of mVertex: row by row, not around the outline. An unmirrored quad
// reads (x0, y0), (x1, y0), (x0, y1), (x1, y1).
struct Corners
{
    Vec2 p[4];
};

void ExpectCorners(const DefFlanimTransform& t, const Corners& expected)
{
    for (int i = 0; i < 4; i++)
    {
        EXPECT_NEAR(t.mVertex[i].mPoint.x, expected.p[i].x, 1e-4f) << "corner " << i;
        EXPECT_NEAR(t.mVertex[i].mPoint.y, expected.p[i].y, 1e-4f) << "corner " << i;
    }
}

// One frame element of a vertex. Results joined inside one v element become its successive frames,
// so two calls in a row give frames 0 and 1.
std::string Frame(const std::string& fields)
{
    return "<f>" + fields + "</f>";
}

// One v element per corner, each with a single frame. The caller puts a q element before them
// whose four numbers pick these vertices as corners.
std::string QuadFrames(const Corners& a, const char* image)
{
    std::string v;
    for (int i = 0; i < 4; i++)
        v += "<v>" + Frame("<p>" + std::to_string(a.p[i].x) + " " + std::to_string(a.p[i].y) + "</p><i>" + image + "</i>") + "</v>";
    return v;
}

class FlanimSampleTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
        // The two images have swapped sides, so going from one to the other is a change of size.
        // The expected corners and bounds below are worked out from 4 × 2 and 2 × 4.
        WritePng("res/test/wide.png", 4, 2);
        WritePng("res/test/tall.png", 2, 4);
        // Set before the flanim system starts and cleared only after it is disposed of, so the
        // system has game data for its whole life.
        gpGameData = &mGameData;
        FlanimInitForGame();
    }

    void TearDown() override
    {
        FlanimDisposeForGame();
        gpGameData = nullptr;
        AssetFixture::TearDown();
    }

    void WritePng(const std::string& path, int width, int height)
    {
        std::filesystem::create_directories(std::filesystem::path(TreePath(path)).parent_path());
        TestWriteBytes(TreePath(path), TestPngFile(TEST_PNG_RGBA, width, height).bytes);
    }

    // Writes the XML source, then looks it up under its .flanim name, which gets it compiled. The
    // frame count check catches a source that left the type's defaults, whose count is 0. The name
    // is both file and asset, so cases that need separate definitions number theirs.
    XAsset* Asset(const std::string& name, const std::string& text)
    {
        WriteFile("res/test/" + name + ".anim.xml", text);
        XAsset* pAsset = AssetPtrFromPath(("res/test/" + name + ".flanim").c_str(), ASSET_TYPE_FLANIM);
        EXPECT_GT(FlanimGetDef(pAsset)->mFrameCount, 0) << name;
        return pAsset;
    }

    GameData mGameData = {};
};

// A 4 × 2 image at (10, 20) scaled (2, 1): from its corner, from its centre, in image heights.
TEST_F(FlanimSampleTest, ShapeCornersFollowTheExportsMode)
{
    struct Case
    {
        const char* label;
        const char* flags;
        // Scaled (2, 1), the image measures 8 × 2. From its corner it spans x 10 to 18 and y 20 to
        // 22; from its centre x 6 to 14 and y 19 to 21. The toon boom case keeps that centre but
        // spans only 4 × 1.
        Corners corners;
        Vec2 shapePosition;
        // Half of the 8 × 2 size, measured from shapePosition, which is the centre in each mode:
        // the corner case turns (10, 20) into (14, 21). It stays (4, 1) even where the corners
        // span less.
        Vec2 shapeScale;
    } cases[] = {
        {"corner", "", {{{10, 20}, {18, 20}, {10, 22}, {18, 22}}}, {14, 21}, {4, 1}},
        {"centre", "<centertransform>1</centertransform>", {{{6, 19}, {14, 19}, {6, 21}, {14, 21}}}, {10, 20}, {4, 1}},
        {"toon boom", "<toonboom>1</toonboom>", {{{8, 19.5f}, {12, 19.5f}, {8, 20.5f}, {12, 20.5f}}}, {10, 20}, {4, 1}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string text = std::string("<flanim><frcnt>1</frcnt>") + c.flags + "<l><n>body</n><v>" +
                           Frame("<p>10 20</p><s>2 1</s><i>wide.texture</i>") + "</v></l></flanim>";
        const Flanim* pDef = FlanimGetDef(Asset("shape" + std::to_string(n++), text));
        DefFlanimTransform t;
        ASSERT_TRUE(FlanimGetTransformAtFrame(pDef, 0, 0, &t));
        ExpectCorners(t, c.corners);
        EXPECT_EQ(t.mVertex[3].mUV.x, 1.0f);
        EXPECT_EQ(t.mVertex[3].mUV.y, 1.0f);
        EXPECT_EQ(t.mImage, AssetPtrFromPath("res/test/wide.texture", ASSET_TYPE_TEXTURE));
        FlanimShapeTransform shape;
        ASSERT_TRUE(FlanimGetShapeTransformAtFrame(pDef, 0, 0, &shape));
        EXPECT_NEAR(shape.mPosition.x, c.shapePosition.x, 1e-4f);
        EXPECT_NEAR(shape.mPosition.y, c.shapePosition.y, 1e-4f);
        EXPECT_NEAR(shape.mScale.x, c.shapeScale.x, 1e-4f);
        EXPECT_NEAR(shape.mScale.y, c.shapeScale.y, 1e-4f);
    }
}

// Frame 0 a square; frame 1 the square moved, mirrored, on a differently-sized image, or without one.
TEST_F(FlanimSampleTest, QuadsBetweenFramesBlendOrSnap)
{
    const Corners square = {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}};
    const Corners moved = {{{20, 0}, {30, 0}, {20, 10}, {30, 10}}};
    // Left and right change places, so the quad winds the other way. A plain lerp would squash it
    // flat: at 0.49 the left corners would stand at 4.9 and the right ones at 5.1.
    const Corners mirrored = {{{10, 0}, {0, 0}, {10, 10}, {0, 10}}};
    struct Case
    {
        const char* label;
        Corners second;
        const char* secondImage;
        // Share of the way from frame 0 to frame 1: a quarter of a 20 unit move adds 5 to x. Quads
        // that snap show frame 0 below 0.5 and frame 1 from exactly 0.5 on. With no image in frame
        // 1, frame 0 stays even at 0.75.
        float fraction;
        Corners expected;
    } cases[] = {
        {"a quarter of the way", moved, "wide.texture", 0.25f, {{{5, 0}, {15, 0}, {5, 10}, {15, 10}}}},
        {"a mirror just before half way", mirrored, "wide.texture", 0.49f, square},
        {"a mirror snaps at half way", mirrored, "wide.texture", 0.5f, mirrored},
        {"another image size snaps", moved, "tall.texture", 0.5f, moved},
        {"another image size, before half way", moved, "tall.texture", 0.25f, square},
        {"no image after: the first frame", moved, "", 0.75f, square},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string vertices;
        for (int i = 0; i < 4; i++)
        {
            auto point = [](Vec2 p) { return "<p>" + std::to_string(p.x) + " " + std::to_string(p.y) + "</p>"; };
            std::string second = point(c.second.p[i]) + "<c>200 0 0 255</c>";
            second += *c.secondImage != 0 ? std::string("<i>") + c.secondImage + "</i>" : "<i>res/test/none.texture</i>";
            vertices += "<v>" + Frame(point(square.p[i]) + "<c>100 0 0 255</c><i>wide.texture</i>") + Frame(second) + "</v>";
        }
        std::string text = "<flanim><frcnt>2</frcnt><l><n>cape</n><q>0 1 2 3</q>" + vertices + "</l></flanim>";
        const Flanim* pDef = FlanimGetDef(Asset("quad" + std::to_string(n++), text));
        if (*c.secondImage == 0)
        {
            // An image that never loads stands for a frame without one.
            Flanim* pWritable = const_cast<Flanim*>(pDef);
            pWritable->mImages[1] = nullptr;
        }
        DefFlanimTransform t;
        ASSERT_TRUE(FlanimGetTransformAtFrameTime(pDef, 0, FlanimFrameTime{0, 1, c.fraction}, &t));
        ExpectCorners(t, c.expected);
    }
    // The colour moves with the quad.
    DefFlanimTransform t;
    ASSERT_TRUE(FlanimGetTransformAtFrameTime(FlanimGetDef(AssetPtrFromPath("res/test/quad0.flanim", ASSET_TYPE_FLANIM)),
                                              0, FlanimFrameTime{0, 1, 0.25f}, &t));
    // Red goes from 100 to 200, so a quarter of the way is 100 + 0.25 * 100 = 125.
    EXPECT_EQ(t.mSpriteColor.mColorNormal.r, 125);
}

// The hat covers x 10 to 18, y 20 to 22 and the hat back x -5 to -3, y 30 to 34; the prefix "hat"
// joins both into -5, 20, 18, 34. With its trailing space "hat " leaves only the second. The body
// brings y0 down to 0 when the prefix takes in all layers. Matching minds case, and a prefix
// without layers gives a zero rectangle.
TEST_F(FlanimSampleTest, BoundsSpanTheLayersOfAPrefix)
{
    std::string text = "<flanim><frcnt>1</frcnt>"
                       "<l><n>hat</n><v>" + Frame("<p>10 20</p><s>2 1</s><i>wide.texture</i>") + "</v></l>"
                       "<l><n>hat back</n><v>" + Frame("<p>-5 30</p><i>tall.texture</i>") + "</v></l>"
                       "<l><n>body</n><v>" + Frame("<p>0 0</p><i>wide.texture</i>") + "</v></l></flanim>";
    XAsset* pAsset = Asset("bounds", text);
    struct Case
    {
        const char* prefix;
        RectF expected;
    } cases[] = {
        {"hat", {-5, 20, 18, 34}}, {"hat ", {-5, 30, -3, 34}}, {nullptr, {-5, 0, 18, 34}}, {"", {-5, 0, 18, 34}},
        {"Hat", {0, 0, 0, 0}}, {"cape", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prefix != nullptr ? c.prefix : "(null)");
        RectF r;
        FlanimGetBoundsAtFrame(pAsset, c.prefix, 0, &r);
        EXPECT_FLOAT_EQ(r.x0, c.expected.x0);
        EXPECT_FLOAT_EQ(r.y0, c.expected.y0);
        EXPECT_FLOAT_EQ(r.x1, c.expected.x1);
        EXPECT_FLOAT_EQ(r.y1, c.expected.y1);
    }
}

// Frame 0 at x 0, frame 1 at x 100: a blend from "rest" into "reach" over 10 updates.
TEST_F(FlanimSampleTest, ABlendShowsTheSnapshotFirstAndTheNewActionAfterItsUpdates)
{
    std::string text = "<flanim><frcnt>2</frcnt><actLst><act><name>rest</name><start>0</start><end>0</end></act>"
                       "<act><name>reach</name><start>1</start><end>1</end></act></actLst>"
                       "<l><n>arm</n><v>" + Frame("<p>0 0</p><i>wide.texture</i>") + Frame("<p>100 0</p>") +
                       "</v></l></flanim>";
    FlanimInstance* pFlanim = FlanimCreate(Asset("arm", text));
    ASSERT_NE(pFlanim, nullptr);
    // Each action is a single frame, so playback itself moves nothing and a change in x comes from
    // the blend alone.
    FlanimPlayAction(pFlanim, "rest", FLANIM_PLAY_LOOP, 1.0f);
    FlanimPlayActionBlend(pFlanim, "reach", FLANIM_PLAY_LOOP, 1.0f, 10);
    // Indexed by finished updates: after n of the 10, x is 100 * n / 10. The extra entry checks
    // that it rests at 100 once the blend is over.
    const float expected[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100};
    for (int update = 0; update < 12; update++)
    {
        DefFlanimTransform t;
        FlanimGetLayerTransform(pFlanim, 0, &t);
        EXPECT_NEAR(t.mVertex[0].mPoint.x, expected[update], 1e-3f) << "after " << update << " updates";
        FlanimUpdate(pFlanim);
    }
    // The blend has run out by now, so reading 0 again shows that the snapshot outlives it.
    pFlanim->mHoldSnapshot = true;
    DefFlanimTransform held;
    FlanimGetLayerTransform(pFlanim, 0, &held);
    EXPECT_EQ(held.mVertex[0].mPoint.x, 0.0f) << "a held snapshot shows whole";
}

// An instance playing frames 5..9 of three layers, its locator on the last, when the asset comes
// back with one layer of four frames.
TEST_F(FlanimSampleTest, AReloadWithFewerLayersAndFramesKeepsInstancesSound)
{
    std::string layers;
    for (const char* name : {"body", "head", "world locator"})
        layers += std::string("<l><n>") + name + "</n><v>" + Frame("<p>1 1</p><i>wide.texture</i>") + "</v></l>";
    std::string before = "<flanim><frcnt>10</frcnt><actLst><act><name>late</name><start>5</start><end>9</end></act>"
                         "</actLst>" + layers + "</flanim>";
    XAsset* pAsset = Asset("reload", before);
    FlanimInstance* pFlanim = FlanimCreate(pAsset);
    ASSERT_NE(pFlanim, nullptr);
    FlanimPlayAction(pFlanim, "late", FLANIM_PLAY_LOOP, 1.0f);
    FlanimSetLocator(pFlanim, "world locator");
    EXPECT_EQ(pFlanim->mLocatorLayer, 2);
    WriteFile("res/test/reload.anim.xml",
              "<flanim><frcnt>4</frcnt><l><n>body</n><v>" + Frame("<p>2 2</p><i>res/test/wide.texture</i>") + "</v></l></flanim>");
    ASSERT_TRUE(AssetUtilImportSource(AssetSourceGetFullPath("res/test/reload.flanim", ASSET_TYPE_FLANIM),
                                      "res/test/reload.flanim", ASSET_TYPE_FLANIM));
    // Read with no update in between: the import itself brings live instances into line. The
    // locator moves from 2 to the only layer left, 0. Start frame 5 is past a 4 frame animation,
    // so it becomes the last frame, 3, with room for a single frame.
    EXPECT_EQ(pFlanim->mNumAllocatedLayers, 1);
    EXPECT_EQ(pFlanim->mLocatorLayer, 0);
    EXPECT_EQ(pFlanim->mStartFrame, 3);
    EXPECT_EQ(pFlanim->mFrameCount, 1);
    for (int update = 0; update < 5; update++)
        FlanimUpdate(pFlanim);
    for (int layer = -1; layer < 3; layer++)
    {
        DefFlanimTransform t;
        FlanimGetLayerTransform(pFlanim, layer, &t);
        EXPECT_EQ(t.mImage != nullptr, layer == 0) << layer;
    }
    FlanimSetLayerGroup(pFlanim, nullptr, 1);
    EXPECT_EQ(pFlanim->mpLayerStates[0].mDrawGroup, 1);
}

// ---- Stored data the compiler would not write ----

DefFlanimCompressedData Data(int type, std::vector<uint8_t>* pBytes)
{
    // Borrows the bytes, so the vector must outlive the result and keep its size. An empty vector
    // becomes a null pointer with size 0. Below, type 1 is a value per frame, 2 an int encoding, 3
    // runs, and 9 one that does not exist.
    return DefFlanimCompressedData{pBytes->empty() ? nullptr : pBytes->data(), (int32_t)pBytes->size(), type};
}

// Packs all values first and then the 16-bit start frames, the layout of a run track. Without
// starts the result is one value per frame.
std::vector<uint8_t> Vec2Bytes(std::initializer_list<Vec2> values, std::initializer_list<uint16_t> starts = {})
{
    std::vector<uint8_t> bytes(values.size() * FLANIM_VEC2_BYTES + starts.size() * 2);
    size_t at = 0;
    for (Vec2 v : values)
        FlanimTrackPutVec2(&bytes[at], v), at += FLANIM_VEC2_BYTES;
    for (uint16_t s : starts)
        FlanimTrackPutU16(&bytes[at], s), at += 2;
    return bytes;
}

// Frame numbers are clamped into the stored range. Unusable data gives the track's neutral value,
// (0, 0) for a point and (1, 1) for a scale.
TEST(FlanimTrackTest, DecodingReadsTheNearestValidFrameOrTheNeutralValue)
{
    std::vector<uint8_t> twoFrames = Vec2Bytes({{1, 2}, {3, 4}});
    // Starts 0 and 3 let (5, 6) cover frames 0 to 2 and (7, 8) cover 3 onwards, so frame 300 still
    // reads the second run.
    std::vector<uint8_t> twoRuns = Vec2Bytes({{5, 6}, {7, 8}}, {0, 3});
    std::vector<uint8_t> none;
    std::vector<uint8_t> ragged = {1, 2, 3, 4, 5, 6, 7};
    struct Case
    {
        const char* label;
        int track;
        DefFlanimCompressedData data;
        int frame;
        Vec2 expected;
    } cases[] = {
        {"a frame inside", FLANIM_TRACK_POINT, Data(1, &twoFrames), 1, {3, 4}},
        {"a frame past the end reads the last", FLANIM_TRACK_POINT, Data(1, &twoFrames), 9, {3, 4}},
        {"a frame before 0 reads the first", FLANIM_TRACK_POINT, Data(1, &twoFrames), -2, {1, 2}},
        {"runs: before the second start", FLANIM_TRACK_POINT, Data(3, &twoRuns), 2, {5, 6}},
        {"runs: from the second start on", FLANIM_TRACK_POINT, Data(3, &twoRuns), 300, {7, 8}},
        {"empty runs read the neutral value", FLANIM_TRACK_SCALE, Data(3, &none), 0, {1, 1}},
        {"an int encoding on a vec2 track", FLANIM_TRACK_SCALE, Data(2, &twoFrames), 0, {1, 1}},
        {"an unknown encoding", FLANIM_TRACK_POINT, Data(9, &twoFrames), 0, {0, 0}},
        {"less than one value", FLANIM_TRACK_SCALE, Data(1, &ragged), 0, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DefFlanimVertexList vertex = {};
        vertex.mCompressedData[c.track] = c.data;
        Vec2 v = FlanimGetUncompressedParamVec2(&vertex, c.track, c.frame);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
    }
    DefFlanimVertexList vertex = {};
    // Runs of Vec2 do not fit an int track, so the neutral colour comes back: -1 has all four
    // bytes at 255. The image track is empty, and there -1 is an index that names no image.
    vertex.mCompressedData[FLANIM_TRACK_COLOR] = Data(3, &twoRuns);
    EXPECT_EQ(FlanimGetUncompressedParamInt(&vertex, FLANIM_TRACK_COLOR, 0), -1) << "opaque white";
    EXPECT_EQ(FlanimGetUncompressedParamInt(&vertex, FLANIM_TRACK_IMAGE, 0), -1) << "no image";
}

// Damages a compiled definition in place and expects sampling to refuse the layer. The shape owns
// vertex 0 and the cape vertices 1 to 4, so 5 is the first index past the end.
TEST_F(FlanimSampleTest, LayersTheDefinitionCannotGiveAreSkipped)
{
    std::string text = "<flanim><frcnt>1</frcnt><l><n>body</n><v>" + Frame("<p>1 1</p><i>wide.texture</i>") +
                       "</v></l><l><n>cape</n><q>0 1 2 3</q>" + QuadFrames({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, "wide.texture") +
                       "</l></flanim>";
    Flanim* pDef = FlanimGetDef(Asset("damaged", text));
    ASSERT_EQ(pDef->mLayerCount, 2);
    const Vec4I shape = pDef->mLayers[0].mQuad;
    const Vec4I quad = pDef->mLayers[1].mQuad;
    struct Case
    {
        const char* label;
        int layer;
        // A shape repeats one vertex in all four places, which sets it apart from a quad; {0, 0,
        // 1, 1} is neither.
        Vec4I shapeQuad;
        Vec4I quadQuad;
        bool sampled;
    } cases[] = {
        {"a layer past the end", 2, shape, quad, false},
        {"a layer before 0", -1, shape, quad, false},
        {"a shape naming a missing vertex", 0, {7, 7, 7, 7}, quad, false},
        {"a shape whose corners differ", 0, {0, 0, 1, 1}, quad, false},
        {"a quad corner past the vertices", 1, shape, {1, 2, 3, 5}, false},
        {"a quad corner below 0", 1, shape, {1, 2, -3, 4}, false},
        {"sound data", 1, shape, quad, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        pDef->mLayers[0].mQuad = c.shapeQuad;
        pDef->mLayers[1].mQuad = c.quadQuad;
        DefFlanimTransform t;
        EXPECT_EQ(FlanimGetTransformAtFrame(pDef, c.layer, 0, &t), c.sampled);
        EXPECT_EQ(t.mImage != nullptr, c.sampled);
        FlanimShapeTransform s;
        // Layer 1 is a quad and the other layers are refused, so even the sound row has no shape
        // to give.
        EXPECT_FALSE(FlanimGetShapeTransformAtFrame(pDef, c.layer, 0, &s)) << "never a shape";
    }
    pDef->mLayers[0].mQuad = shape;
    // An image index past the table: nothing drawn, one line.
    pDef->mImageCount = 0;
    DebugOutputCapture output;
    DefFlanimTransform t;
    // Sampling still succeeds, since the geometry is good. Only the image is dropped, and the
    // report names index 0 against a count of 0.
    EXPECT_TRUE(FlanimGetTransformAtFrame(pDef, 0, 0, &t));
    EXPECT_EQ(t.mImage, nullptr);
    EXPECT_NE(output.Text().find("image index >end (0 >= 0)"), std::string::npos) << output.Text();
    pDef->mImageCount = 1;
}

} // namespace
