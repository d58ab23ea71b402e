// The flanim compiler on exports given as text: encodings by the size rule, action names, gap
// filling, vertex bases, the image table, short tracks padded, and exports refused.
#include "import/FlanimImport.h"

#include "support/AssetFixture.h"
#include "support/DebugOutputCapture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "render/FlanimTrack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// A vertex of the given frames ("<f>...</f>" each) in a one-vertex shape layer.
std::string ShapeLayer(const char* name, const std::string& frames)
{
    // One v element and no q element is what makes a layer a shape; the compiler refuses a shape
    // with any other number of vertices.
    return std::string("<l><n>") + name + "</n><v>" + frames + "</v></l>";
}

// The frame count is written as given and not checked against the frames in the body, so tests can
// build exports that are cut short or must be refused. The rate is text for the same reason.
std::string Export(int frameCount, const std::string& body, const char* fps = "30")
{
    return std::string("<flanim><fps>") + fps + "</fps><frcnt>" + std::to_string(frameCount) + "</frcnt>" + body +
           "</flanim>";
}

// An empty frame text gives frames that set nothing, which the compiler fills in.
std::string Frames(const char* frame, int count)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string("<f>") + frame + "</f>";
    return text;
}

class FlanimImportTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
    }

    void TearDown() override
    {
        // The compiled blocks are released before the base fixture takes down what they were made
        // with.
        FreeCompiled();
        AssetFixture::TearDown();
    }

    // Compiles the text as the import does, without files; false when refused.
    bool Compile(const std::string& text)
    {
        // Whatever the last call compiled is released first, so a test can loop over cases and
        // each one starts from a zeroed mDef.
        FreeCompiled();
        DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpDefMayaFlanimDefMap, text.c_str());
        EXPECT_NE(pTree, nullptr) << text;
        // The check above only records a failure, because gtest's fatal checks cannot be used in a
        // function that returns a value. This return keeps the null tree out of the next call.
        if (pTree == nullptr)
            return false;
        void* pSource = DefinitionNewFromParseTree(pTree, gpDefMayaFlanimDefMap);
        bool compiled = FlanimDefFromMayaDef((const DefMayaFlanim*)pSource, &mDef, "res/test/walker.anim.xml");
        // The source and its tree are gone before a test looks at mDef, so the compiled definition
        // has to own its strings and data and must not point into either.
        DefinitionDelete(pSource, gpDefMayaFlanimDefMap);
        DefParseTreeDestroy(pTree);
        // FreeCompiled goes by this flag: a refused export leaves mDef with no contents to delete.
        mCompiled = compiled;
        return compiled;
    }

    void FreeCompiled()
    {
        // The contents are deleted through the compiled format's own map, not the export's.
        // Clearing mDef and the flag afterwards makes a second call harmless.
        if (mCompiled)
            DefinitionDeleteBlockContents(&mDef, gpFlanimDefMap, nullptr);
        mDef = Flanim{};
        mCompiled = false;
    }

    // Vertices are numbered through the whole definition, not per layer. With one-vertex layers
    // the number equals the layer's position in the export.
    const DefFlanimCompressedData& Track(int vertex, int track) const
    {
        return mDef.mVertices[vertex].mCompressedData[track];
    }

    // Copies the raw bytes into a vector, so that length and contents are compared in one check.
    std::vector<uint8_t> Bytes(int vertex, int track) const
    {
        const DefFlanimCompressedData& data = Track(vertex, track);
        return std::vector<uint8_t>(data.mCompressedData, data.mCompressedData + data.mCompressedDataCount);
    }

    Flanim mDef = {};
    bool mCompiled = false;
};

// Builds the expected bytes of a track: the 32-bit values first, then the 16-bit start frames of
// the runs, each with its low byte first. The word 0x04030201 becomes 01 02 03 04, the colour 1 2
// 3 4 with red in the lowest byte.
std::vector<uint8_t> LittleEndian(std::initializer_list<uint32_t> words, std::initializer_list<uint16_t> halves = {})
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; i++)
            bytes.push_back((uint8_t)(w >> (8 * i)));
    for (uint16_t h : halves)
        bytes.insert(bytes.end(), {(uint8_t)h, (uint8_t)(h >> 8)});
    return bytes;
}

uint32_t Bits(float f)
{
    uint32_t bits;
    // Copying the bytes is the defined way to see a float's bit pattern; reading it through a cast
    // pointer would not be.
    memcpy(&bits, &f, sizeof(bits));
    return bits;
}

TEST_F(FlanimImportTest, EachTrackTakesTheSmallerEncoding)
{
    // Per frame, a position takes 8 bytes and a colour, image or flags value 4. A run takes 2 more
    // for its start frame: 10 or 6. Runs win only when strictly smaller: three equal positions
    // need 10 bytes against 24, but a single one needs 10 against 8 and stays per frame. Types 1
    // and 2 are per-frame positions and integers, 3 and 4 the same two as runs. In the flags case
    // the inner f element is the value and the outer one the frame: 3 runs × 6 = 18 bytes against
    // 40.
    struct Case
    {
        const char* label;
        int frameCount;
        std::string frames;
        int track;
        int type;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"unchanging positions are one run", 3, Frames("<p>1.5 -2</p>", 3), FLANIM_TRACK_POINT, 3,
         LittleEndian({Bits(1.5f), Bits(-2.0f)}, {0})},
        {"one frame is stored per frame", 1, Frames("<p>1.5 -2</p>", 1), FLANIM_TRACK_POINT, 1,
         LittleEndian({Bits(1.5f), Bits(-2.0f)})},
        {"two different positions: 20 bytes of runs is not below 16", 2, "<f><p>1 2</p></f><f><p>3 4</p></f>",
         FLANIM_TRACK_POINT, 1, LittleEndian({Bits(1.0f), Bits(2.0f), Bits(3.0f), Bits(4.0f)})},
        {"unchanging colour is one run", 2, Frames("<c>1 2 3 4</c>", 2), FLANIM_TRACK_COLOR, 4,
         LittleEndian({0x04030201u}, {0})},
        {"two colours: 12 bytes of runs is not below 8", 2, "<f><c>1 2 3 4</c></f><f><c>5 6 7 8</c></f>",
         FLANIM_TRACK_COLOR, 2, LittleEndian({0x04030201u, 0x08070605u})},
        {"three runs over ten frames", 10, Frames("<f>1</f>", 4) + Frames("<f>7</f>", 3) + Frames("<f>1</f>", 3),
         FLANIM_TRACK_FLAGS, 4, LittleEndian({1, 7, 1}, {0, 4, 7})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A fatal check, because the track read below exists only after a successful compile.
        ASSERT_TRUE(Compile(Export(c.frameCount, ShapeLayer("body", c.frames))));
        EXPECT_EQ(Track(0, c.track).mCompressionType, c.type);
        EXPECT_EQ(Bytes(0, c.track), c.bytes);
    }
}

TEST_F(FlanimImportTest, RunsAnswerTheirValueAtEveryFrameAndPastTheEnd)
{
    std::string frames;
    // The value changes at frame 6, so two runs of 10 bytes each beat 80 bytes stored per frame.
    for (int i = 0; i < 10; i++)
        frames += std::string("<f><p>") + (i < 6 ? "5 6" : "7 8") + "</p></f>";
    ASSERT_TRUE(Compile(Export(10, ShapeLayer("body", frames))));
    // Makes sure the loop below really reads runs; with the per-frame encoding it would test
    // something else.
    ASSERT_EQ(Track(0, FLANIM_TRACK_POINT).mCompressionType, FLANIM_ENCODING_VEC2_RUNS);
    // Frames 5 and 6 test the border between the runs, and 10 to 13 lie past the end, where the
    // last run still answers.
    for (int frame = 0; frame < 14; frame++)
    {
        Vec2 p = FlanimGetUncompressedParamVec2(&mDef.mVertices[0], FLANIM_TRACK_POINT, frame);
        EXPECT_EQ(p.x, frame < 6 ? 5.0f : 7.0f) << frame;
        EXPECT_EQ(p.y, frame < 6 ? 6.0f : 8.0f) << frame;
    }
}

TEST_F(FlanimImportTest, ActionNamesGiveTheirRate)
{
    // A suffix of "_fps" and a number is cut off the name and becomes the action's rate, fractions
    // included. Other underscores stay, as in "walk_slow". A rate of 0 is cut off too but means
    // the animation's own, here 24. An action may start and end on the same frame.
    const char* actions = "<actLst><act><name>walk_fps12</name><start>0</start><end>3</end></act>"
                          "<act><name>walk_slow</name><start>1</start><end>2</end></act>"
                          "<act><name>a_b_fps8.5</name><start>3</start><end>3</end></act>"
                          "<act><name>idle_fps0</name><start>0</start><end>0</end></act></actLst>";
    ASSERT_TRUE(Compile(Export(4, actions + ShapeLayer("body", Frames("", 4)), "24")));
    struct Expected
    {
        const char* name;
        int start;
        int end;
        float fps;
    } expected[] = {{"walk", 0, 3, 12.0f}, {"walk_slow", 1, 2, 24.0f}, {"a_b", 3, 3, 8.5f}, {"idle", 0, 0, 24.0f}};
    ASSERT_EQ(mDef.mActionCount, 4);
    for (int i = 0; i < 4; i++)
    {
        EXPECT_STREQ(mDef.mActions[i].mActionName, expected[i].name);
        EXPECT_EQ(mDef.mActions[i].mStartFrame, expected[i].start);
        EXPECT_EQ(mDef.mActions[i].mEndFrame, expected[i].end);
        // Exact comparison works because 12, 24 and 8.5 have exact float values.
        EXPECT_EQ(mDef.mActions[i].mActionFPS, expected[i].fps);
    }
    // The rates in the action names leave the animation's own rate alone.
    EXPECT_EQ(mDef.mFlanimFPS, 24.0f);
    EXPECT_EQ(mDef.mFrameCount, 4);
}

// Frame 1 gives nothing and takes frame 0's values; the second vertex never gives a colour or an
// image: opaque white and the null image, which still takes a place in the table.
TEST_F(FlanimImportTest, GapsTakeTheLastGivenValue)
{
    // Frame 0 gives everything but a scale, frame 1 nothing, and frame 2 just a position and
    // another image. A read at frame 1 therefore shows what was carried over, and one at frame 2
    // what was replaced.
    std::string first = "<f><p>1 2</p><c>255 0 0 255</c><add>9 9 9 9</add><i>res/test/a.texture</i><f>3</f></f>"
                        "<f></f>"
                        "<f><p>3 4</p><i>res/test/b.texture</i></f>";
    std::string events = "<event><name>step</name><frame>2</frame><track>1</track></event>";
    ASSERT_TRUE(Compile(Export(3, events + ShapeLayer("a", first) + ShapeLayer("b", Frames("<s>2 2</s>", 3)))));
    const DefFlanimVertexList* pA = &mDef.mVertices[0];
    const DefFlanimVertexList* pB = &mDef.mVertices[1];
    Vec2 p1 = FlanimGetUncompressedParamVec2(pA, FLANIM_TRACK_POINT, 1);
    EXPECT_TRUE(p1.x == 1.0f && p1.y == 2.0f);
    EXPECT_EQ(FlanimGetUncompressedParamVec2(pA, FLANIM_TRACK_POINT, 2).x, 3.0f);
    // This vertex never gives a scale, so it gets the default of 1.
    EXPECT_EQ(FlanimGetUncompressedParamVec2(pA, FLANIM_TRACK_SCALE, 1).x, 1.0f);
    EXPECT_EQ(FlanimGetUncompressedParamInt(pA, FLANIM_TRACK_COLOR, 2), FlanimTrackIntFromColor({255, 0, 0, 255}));
    EXPECT_EQ(FlanimGetUncompressedParamInt(pA, FLANIM_TRACK_ADDITIVE, 2), FlanimTrackIntFromColor({9, 9, 9, 9}));
    // Image tracks hold indexes into the definition's table, numbered by first use: a is 0, b is
    // 1, and the second layer's null image comes next as 2.
    EXPECT_EQ(FlanimGetUncompressedParamInt(pA, FLANIM_TRACK_IMAGE, 1), 0);
    EXPECT_EQ(FlanimGetUncompressedParamInt(pA, FLANIM_TRACK_IMAGE, 2), 1);
    EXPECT_EQ(FlanimGetUncompressedParamInt(pA, FLANIM_TRACK_FLAGS, 0), 3);
    // Flags are the exception to the filling: a frame that gives none reads -1, so frame 0's 3 is
    // not carried on to frame 1.
    EXPECT_EQ(FlanimGetUncompressedParamInt(pA, FLANIM_TRACK_FLAGS, 1), -1) << "flags are not filled";
    // Opaque white is 255 in all four bytes, which reads as -1 in a signed 32-bit integer.
    EXPECT_EQ(FlanimGetUncompressedParamInt(pB, FLANIM_TRACK_COLOR, 0), -1) << "opaque white";
    EXPECT_EQ(FlanimGetUncompressedParamInt(pB, FLANIM_TRACK_ADDITIVE, 0), 0);
    EXPECT_EQ(FlanimGetUncompressedParamInt(pB, FLANIM_TRACK_IMAGE, 0), 2);
    ASSERT_EQ(mDef.mImageCount, 3);
    EXPECT_EQ(mDef.mImages[0], AssetPtrFromPath("res/test/a.texture", ASSET_TYPE_TEXTURE));
    EXPECT_EQ(mDef.mImages[1], AssetPtrFromPath("res/test/b.texture", ASSET_TYPE_TEXTURE));
    EXPECT_EQ(mDef.mImages[2], nullptr);
    // Events pass through with their name, frame and track as given.
    ASSERT_EQ(mDef.mEventCount, 1);
    EXPECT_STREQ(mDef.mEvents[0].mEventName, "step");
    EXPECT_EQ(mDef.mEvents[0].mEventFrame, 2);
    EXPECT_EQ(mDef.mEvents[0].mEventTrack, 1);
}

TEST_F(FlanimImportTest, QuadLayersCountTheirVerticesFromTheLayersBefore)
{
    // Quads name their corners from 0 within their own layer. The head's single vertex comes
    // first, so cape's start at 1 and 1 0 3 2 becomes 2 1 4 3. Hand follows at 1 + 4 = 5. Each
    // quad becomes a layer of its own, which is why "cape" appears twice, and a shape is stored as
    // its one vertex repeated four times.
    std::string quads = "<l><n>cape</n><q>0 1 2 3</q><q>1 0 3 2</q><v></v><v></v><v></v><v></v></l>";
    ASSERT_TRUE(Compile(Export(1, ShapeLayer("head", "<f></f>") + quads + ShapeLayer("hand", "<f></f>"))));
    struct Expected
    {
        const char* name;
        Vec4I quad;
    } expected[] = {{"head", {0, 0, 0, 0}}, {"cape", {1, 2, 3, 4}}, {"cape", {2, 1, 4, 3}}, {"hand", {5, 5, 5, 5}}};
    ASSERT_EQ(mDef.mLayerCount, 4);
    // One vertex for head, four for cape and one for hand; the two cape quads share theirs.
    EXPECT_EQ(mDef.mVertexCount, 6);
    for (int i = 0; i < 4; i++)
    {
        EXPECT_STREQ(mDef.mLayers[i].mLayerName, expected[i].name);
        const Vec4I q = mDef.mLayers[i].mQuad;
        EXPECT_TRUE(q.x == expected[i].quad.x && q.y == expected[i].quad.y && q.z == expected[i].quad.z &&
                    q.w == expected[i].quad.w)
            << i;
    }
    ASSERT_EQ(mDef.mImageCount, 1) << "vertices without an image share the null image";
    EXPECT_EQ(mDef.mImages[0], nullptr);
}

// A vertex the export cut short used to be stored short; it now repeats its last frame.
TEST_F(FlanimImportTest, AShortVertexRepeatsItsLastFrame)
{
    // Layer a gives 2 of the 5 frames and layer b none at all.
    ASSERT_TRUE(Compile(Export(5, ShapeLayer("a", "<f><p>1 1</p></f><f><p>2 3</p><c>1 2 3 4</c></f>") +
                                      ShapeLayer("b", ""))));
    // Frame 1 is the last one given; 2 to 4 have to repeat both its position and its colour.
    for (int frame = 1; frame < 5; frame++)
    {
        Vec2 p = FlanimGetUncompressedParamVec2(&mDef.mVertices[0], FLANIM_TRACK_POINT, frame);
        EXPECT_TRUE(p.x == 2.0f && p.y == 3.0f) << frame;
        EXPECT_EQ(FlanimGetUncompressedParamInt(&mDef.mVertices[0], FLANIM_TRACK_COLOR, frame),
                  FlanimTrackIntFromColor({1, 2, 3, 4}));
    }
    EXPECT_EQ(Track(0, FLANIM_TRACK_POINT).mCompressionType, FLANIM_ENCODING_VEC2_RUNS);
    // The padding joins frame 1's run, so there are two runs of 8 + 2 bytes; stored per frame it
    // would take 40.
    EXPECT_EQ(Track(0, FLANIM_TRACK_POINT).mCompressedDataCount, 20);
    EXPECT_EQ(FlanimGetUncompressedParamVec2(&mDef.mVertices[1], FLANIM_TRACK_SCALE, 4).x, 1.0f);
    // The single run holds the null image's 4-byte index and a 2-byte start frame.
    EXPECT_EQ(Track(1, FLANIM_TRACK_IMAGE).mCompressedDataCount, 6) << "a vertex without frames is one run";
}

TEST_F(FlanimImportTest, ExportsThatCannotPlayAreRefusedNamingTheFile)
{
    std::string manyImages;
    // The loop includes the limit itself, so it makes exactly one image more than the table holds.
    for (int i = 0; i <= MAX_IMAGES_IN_FLANIM; i++)
        manyImages += "<f><i>res/test/i" + std::to_string(i) + ".texture</i></f>";
    // A body that compiles on its own, so that a case using it is refused for the fault in its
    // label alone.
    std::string body = ShapeLayer("body", "<f></f>");
    struct Case
    {
        const char* label;
        std::string text;
        const char* reason;
    };
    // Each case breaks a single rule, and its reason is a piece of the message that names that
    // rule. Three frames are numbered 0 to 2, so an action ending at 3 is already outside; four
    // vertices are 0 to 3, so a quad naming 4 is too. A quad whose first two corners are equal is
    // refused because that repetition is how a stored shape looks.
    const Case cases[] = {
        {"no frames", Export(0, body), "frame count 0"},
        {"more frames than a run can start at", Export(65535, body), "frame count 65535"},
        {"rate 0", Export(1, body, "0"), "rate"},
        {"rate below 0", Export(1, body, "-30"), "rate"},
        {"action past the last frame", Export(3, "<actLst><act><name>a</name><start>1</start><end>3</end></act></actLst>" + body),
         "lie outside"},
        {"action before frame 0", Export(3, "<actLst><act><name>a</name><start>-1</start><end>1</end></act></actLst>" + body),
         "lie outside"},
        {"action ending before it starts", Export(3, "<actLst><act><name>a</name><start>2</start><end>1</end></act></actLst>" + body),
         "before it starts"},
        {"action rate below 0", Export(3, "<actLst><act><name>a_fps-2</name><start>0</start><end>1</end></act></actLst>" + body),
         "rate below 0"},
        {"a shape without its vertex", Export(1, "<l><n>x</n></l>"), "no quad and 0 vertices"},
        {"a shape with two vertices", Export(1, "<l><n>x</n><v></v><v></v></l>"), "no quad and 2 vertices"},
        {"a quad past the layer's vertices", Export(1, "<l><n>x</n><q>0 1 2 4</q><v></v><v></v><v></v><v></v></l>"), "names vertex 4"},
        {"a quad before them", Export(1, "<l><n>x</n><q>0 -1 2 3</q><v></v><v></v><v></v><v></v></l>"), "names vertex -1"},
        {"a quad half a shape", Export(1, "<l><n>x</n><q>1 1 2 3</q><v></v><v></v><v></v><v></v></l>"), "repeats its first corner"},
        {"more images than the table holds", Export(MAX_IMAGES_IN_FLANIM + 1, ShapeLayer("x", manyImages)),
         "more than 200 images"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The capture lives for one case, so a message from an earlier one cannot satisfy the
        // searches below.
        DebugOutputCapture output;
        EXPECT_FALSE(Compile(c.text));
        // Compile zeroed mDef beforehand, so these two checks show that a refused export left
        // nothing half built in it.
        EXPECT_EQ(mDef.mLayers, nullptr);
        EXPECT_EQ(mDef.mFrameCount, 0);
        EXPECT_NE(output.Text().find("'res/test/walker.anim.xml' refused"), std::string::npos) << output.Text();
        EXPECT_NE(output.Text().find(c.reason), std::string::npos) << output.Text();
    }
}

// Through the asset type's import: the export beside the asset compiles on first use, and the
// compiled file written then reads back the same.
TEST_F(FlanimImportTest, TheExportCompilesOnFirstUseAndReloadsFromItsCompiledFile)
{
    // Three different positions, so the last frame's value shows that the whole track came through
    // and not just its first entry.
    WriteFile("res/test/walker.anim.xml",
              Export(3, "<actLst><act><name>walk_fps10</name><start>0</start><end>2</end></act></actLst>" +
                            ShapeLayer("body", "<f><p>1 2</p></f><f><p>3 4</p></f><f><p>5 6</p></f>")));
    XAsset* pAsset = AssetPtrFromPath("res/test/walker.flanim", ASSET_TYPE_FLANIM);
    // The first pass has only the export to load from; by the second, the compiled file has been
    // written.
    for (int pass = 0; pass < 2; pass++)
    {
        SCOPED_TRACE(pass == 0 ? "compiled" : "reloaded");
        const Flanim* pDef = FlanimGetDef(pAsset);
        ASSERT_EQ(pDef->mFrameCount, 3);
        ASSERT_EQ(pDef->mActionCount, 1);
        // The name must come back without its suffix and with the rate of 10 in both passes, so
        // the reload has to keep what was worked out from the name.
        EXPECT_STREQ(pDef->mActions[0].mActionName, "walk");
        EXPECT_EQ(pDef->mActions[0].mActionFPS, 10.0f);
        ASSERT_EQ(pDef->mLayerCount, 1);
        EXPECT_EQ(FlanimGetUncompressedParamVec2(&pDef->mVertices[0], FLANIM_TRACK_POINT, 2).y, 6.0f);
        // Purging drops the loaded definition, so the next FlanimGetDef has to load it again. The
        // definition fetched in this pass must not be used after this line, while the asset itself
        // stays valid for the next one.
        AssetCatalogPurgeAsset(pAsset);
    }
    // The compiled file keeps the asset's path below xbin, with .xbin added to its full name.
    EXPECT_TRUE(std::filesystem::exists(TreePath("xbin/res/test/walker.flanim.xbin")));
}

TEST_F(FlanimImportTest, ARefusedExportLeavesTheAssetWithoutFrames)
{
    // The frame count of 0 is the fault; the layer itself would compile.
    WriteFile("res/test/broken.anim.xml", Export(0, ShapeLayer("body", "<f></f>")));
    // The capture starts before the asset is first touched, as the message is written while it
    // loads.
    DebugOutputCapture output;
    XAsset* pAsset = AssetPtrFromPath("res/test/broken.flanim", ASSET_TYPE_FLANIM);
    // A failed import still answers with a definition, not null: it has no layers, so code that
    // walks them does nothing.
    EXPECT_EQ(FlanimGetDef(pAsset)->mLayerCount, 0);
    EXPECT_NE(output.Text().find("broken.anim.xml' refused"), std::string::npos) << output.Text();
}

} // namespace
