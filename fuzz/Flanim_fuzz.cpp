// An animation export (".anim.xml" text) compiled as the flanim import does: whatever the text
// holds, the compiler refuses it or writes a flanim whose layers name its vertices, whose tracks
// are of their kind with a value for every frame, and whose run start frames begin at 0 and rise.
#include "FuzzSupport.h"

#include "core/XMemory.h"
#include "data/AssetSource.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/FlanimSchema.h"
#include "import/FlanimImport.h"
#include "render/FlanimTrack.h"

// Frames decoded per track: enough to pass several runs without making long exports slow.
constexpr int FUZZ_FRAMES_READ = 70;

// A start frame is two bytes, low byte first: 0x2C 0x01 gives 44 + 256 = 300. Reading it byte by
// byte needs no alignment, which matters because the starts follow values of another size.
static int sFuzzStart(const uint8_t* p)
{
    return (int)p[0] | (int)p[1] << 8;
}

// Each check leans on the ones before it, since FuzzFail does not return: the sizes are proved
// before any start frame is read, and the caller decodes the track only after this returns.
static void sFuzzCheckTrack(const DefFlanimCompressedData& data, int track, int frameCount)
{
    // The track number alone decides the kind: numbers below FLANIM_VEC2_TRACK_COUNT hold pairs,
    // the rest integers. The kind then fixes the value size and the two encodings allowed.
    bool vec2 = track < FLANIM_VEC2_TRACK_COUNT;
    int valueBytes = vec2 ? FLANIM_VEC2_BYTES : FLANIM_INT_BYTES;
    int frameType = vec2 ? FLANIM_ENCODING_VEC2_FRAMES : FLANIM_ENCODING_INT_FRAMES;
    int runType = vec2 ? FLANIM_ENCODING_VEC2_RUNS : FLANIM_ENCODING_INT_RUNS;
    if (data.mCompressionType == frameType)
    {
        if (data.mCompressedDataCount != frameCount * valueBytes)
            FuzzFail("a per-frame track does not hold a value for every frame");
        return;
    }
    if (data.mCompressionType != runType)
        FuzzFail("a track has an encoding of the other kind");
    // The division drops a remainder, so multiplying back exposes a ragged block. With 4-byte
    // values and 2-byte starts, 15 bytes would give 2 runs, and 2 * 6 is not 15.
    int runs = data.mCompressedDataCount / (valueBytes + FLANIM_RUN_START_BYTES);
    if (runs < 1 || runs * (valueBytes + FLANIM_RUN_START_BYTES) != data.mCompressedDataCount ||
        data.mCompressedDataCount >= frameCount * valueBytes)
        FuzzFail("a run track is empty, ragged or not smaller than per frame");
    // All the run values come first, then all the start frames in the same order.
    const uint8_t* pStarts = data.mCompressedData + runs * valueBytes;
    if (sFuzzStart(pStarts) != 0)
        FuzzFail("the first run does not start at frame 0");
    for (int i = 1; i < runs; i++)
    {
        int start = sFuzzStart(pStarts + i * FLANIM_RUN_START_BYTES);
        // The rise is strict, so every run covers at least one frame. For 10 frames, starts 0, 4,
        // 9 pass, while 0, 4, 4 and 0, 4, 10 fail.
        if (start <= sFuzzStart(pStarts + (i - 1) * FLANIM_RUN_START_BYTES) || start >= frameCount)
            FuzzFail("run start frames do not rise inside the animation");
    }
}

// The frame count is checked first because the track and action checks measure against it.
static void sFuzzCheck(const Flanim& def)
{
    if (def.mFrameCount < 1 || def.mFrameCount > FLANIM_MAX_FRAMES || def.mImageCount > MAX_IMAGES_IN_FLANIM)
        FuzzFail("a compiled flanim has a frame or image count out of range");
    for (int i = 0; i < def.mLayerCount; i++)
    {
        const Vec4I q = def.mLayers[i].mQuad;
        for (int corner : {q.x, q.y, q.z, q.w})
            if (corner < 0 || corner >= def.mVertexCount)
                FuzzFail("a layer names a vertex the flanim does not have");
    }
    for (int v = 0; v < def.mVertexCount; v++)
    {
        for (int track = 0; track < FLANIM_TRACK_COUNT; track++)
        {
            sFuzzCheckTrack(def.mVertices[v].mCompressedData[track], track, def.mFrameCount);
            for (int frame = 0; frame < def.mFrameCount && frame < FUZZ_FRAMES_READ; frame++)
            {
                // A pair is decoded only to exercise the read, and its value is dropped. An image
                // index is compared as unsigned, so that -1 turns into a huge number and one
                // comparison refuses both ends.
                if (track < FLANIM_VEC2_TRACK_COUNT)
                    FlanimGetUncompressedParamVec2(&def.mVertices[v], track, frame);
                else if (track == FLANIM_TRACK_IMAGE &&
                         (unsigned)FlanimGetUncompressedParamInt(&def.mVertices[v], track, frame) >= (unsigned)def.mImageCount)
                    FuzzFail("an image index lies outside the image table");
            }
        }
    }
    for (int i = 0; i < def.mActionCount; i++)
    {
        const DefFlanimAction& action = def.mActions[i];
        // The end frame is inclusive: with 10 frames it is at most 9, and an action of a single
        // frame is allowed. The negated comparison also refuses a rate that is NaN, which a plain
        // "<= 0" would let through.
        if (action.mStartFrame < 0 || action.mEndFrame < action.mStartFrame || action.mEndFrame >= def.mFrameCount ||
            !(action.mActionFPS > 0.0f))
            FuzzFail("an action that cannot play was compiled");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    FuzzText input(data, size);
    // The folder is set for both the reading and the building of the definition, and cleared
    // before the early return below, so it does not carry over into the next input.
    AssetSourceSetRelativeDir("res/monster/");
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpDefMayaFlanimDefMap, input.Text());
    void* pSource = pTree != nullptr ? DefinitionNewFromParseTree(pTree, gpDefMayaFlanimDefMap) : nullptr;
    AssetSourceSetRelativeDir("");
    if (pTree == nullptr)
        return 0;
    Flanim def = {};
    if (FlanimDefFromMayaDef((const DefMayaFlanim*)pSource, &def, "fuzz.anim.xml"))
    {
        sFuzzCheck(def);
        // The flanim itself is a local, so only the blocks its fields own are released, unlike the
        // source definition, which is deleted whole.
        DefinitionDeleteBlockContents(&def, gpFlanimDefMap, nullptr);
    }
    DefinitionDelete(pSource, gpDefMayaFlanimDefMap);
    DefParseTreeDestroy(pTree);
    return 0;
}
