/*
 * Compiles a text animation export into a Flanim whose vertex tracks are stored per frame or as
 * runs, whichever takes fewer bytes. FlanimImportFromSource loads the XML, has
 * FlanimDefFromMayaDef build into a local Flanim and moves the result into the asset's header. The
 * build checks rates, frame ranges, quads and totals first, because the later steps index and
 * allocate by them without testing again. Each vertex is then filled to the full frame count,
 * packed track by track into a scratch buffer and encoded. FlanimBuild carries the image table
 * through these steps; its overflow is found after building has begun and undoes the build.
 */
#include "FlanimImport.h"

#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/Definition.h"
#include "data/FlanimSchema.h"
#include "render/FlanimTrack.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// The largest block XMalloc hands out.
constexpr int64_t FLANIM_IMPORT_MAX_BLOCK_BYTES = 99999999;

// What a frame of the export leaves out: marked by these values, filled from the frames before.
constexpr float FLANIM_SOURCE_UNSET = 12345.0f;
// A frame that names this asset counts as giving no image, and sFlanimFillFrames keeps the image
// before it. The match is by asset pointer.
static const char sFlanimDefaultImagePath[] = "sys/defaultflanim.texture";

// The values a vertex starts from before its first frame gives any.
static const DefMayaFlanimFrame sFlanimFirstFrame = {
    {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {255, 255, 255, 255}, {0, 0, 0, 0}, nullptr, -1,
};

// Tracks 0-3 in track order.
static Vec2 DefMayaFlanimFrame::* const sFlanimVec2Tracks[FLANIM_VEC2_TRACK_COUNT] = {
    &DefMayaFlanimFrame::p, &DefMayaFlanimFrame::u, &DefMayaFlanimFrame::s, &DefMayaFlanimFrame::k,
};

struct FlanimBuild
{
    // Receives the image table while vertices are encoded; mImages must already have room for
    // MAX_IMAGES_IN_FLANIM entries.
    Flanim* pDef;
    XAsset* pDefaultImage;
    // Set once an image finds no slot. Encoding carries on with index -1 and FlanimDefFromMayaDef
    // discards the result at the end, so the steps between need no error path.
    bool imagesOverflowed;
};

// Returns false in every case, so a check can report and leave in one statement. XPRINTF_FORMAT
// names argument 2 as the format and 3 as the first of its values.
static bool sFlanimRefuse(const char* sourceName, const char* format, ...) XPRINTF_FORMAT(2, 3);
static bool sFlanimRefuse(const char* sourceName, const char* format, ...)
{
    char reason[256];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    XDebugPrintf("Flanim export '%s' refused: %s", sourceName, reason);
    return false;
}

void FlanimParseActionName(const char* name, float* pFps, XString* pName)
{
    // The last underscore decides: "run_left_fps7.5" gives "run_left" and 7.5, while
    // "walk_fps12_b" is tried at "_b", does not match and keeps its whole name with rate 0.
    const char* underscore = strrchr(name, '_');
    float fps = 0.0f;
    // sscanf stops after the number, so text behind it is dropped with the suffix. A negative or
    // infinite rate is returned as read; sFlanimCheckActions refuses it.
    if (underscore != nullptr && sscanf(underscore, "_fps%f", &fps) == 1)
    {
        *pFps = fps;
        *pName = XString(name, (int)(underscore - name));
        return;
    }
    *pFps = 0.0f;
    *pName = XString(name);
}

// ---- Checking the export ----

static bool sFlanimCheckActions(const DefMayaFlanim* pSource, const char* sourceName)
{
    for (int i = 0; i < pSource->actLst.actCount; i++)
    {
        const DefMayaFlanimAction& action = pSource->actLst.act[i];
        float fps = 0.0f;
        XString name;
        FlanimParseActionName(action.name, &fps, &name);
        // isfinite is needed beside the comparison: sscanf also accepts "inf" and "nan", and
        // neither is below 0.
        if (!std::isfinite(fps) || fps < 0.0f)
            return sFlanimRefuse(sourceName, "action '%s' has a rate below 0", action.name);
        if (action.end < action.start)
            return sFlanimRefuse(sourceName, "action '%s' ends (%d) before it starts (%d)", action.name, action.end,
                                 action.start);
        // With start and end known to be in order, these two tests bound the whole range. Frames
        // count from 0, so a 30-frame export takes actions within 0..29.
        if (action.start < 0 || action.end >= pSource->frcnt)
            return sFlanimRefuse(sourceName, "action '%s' frames %d..%d lie outside 0..%d", action.name, action.start,
                                 action.end, pSource->frcnt - 1);
    }
    return true;
}

static bool sFlanimCheckLayer(const DefMayaFlanimLayer& layer, const char* sourceName)
{
    // A layer without quads is built as one layer with all four corners on its vertex 0, so that
    // vertex has to exist.
    if (layer.qCount == 0 && layer.vCount != 1)
        return sFlanimRefuse(sourceName, "layer '%s' has no quad and %d vertices, not one", layer.n, layer.vCount);
    // Quad {2, 2, 2, 2} passes as a one-vertex shape and {2, 2, 3, 3} is refused; {0, 1, 1, 2}
    // passes, since the first two corners differ.
    for (int i = 0; i < layer.qCount; i++)
    {
        const Vec4I q = layer.q[i];
        const int corners[4] = {q.x, q.y, q.z, q.w};
        for (int corner : corners)
        {
            // Corners are numbered within their own layer. sFlanimBuildLayers shifts them to the
            // flanim's vertex list without another test.
            if (corner < 0 || corner >= layer.vCount)
                return sFlanimRefuse(sourceName, "layer '%s' quad %d names vertex %d of %d", layer.n, i, corner,
                                     layer.vCount);
        }
        // Equal first corners mark a shape driven by one vertex: all four must be that vertex.
        if (q.x == q.y && (q.y != q.z || q.z != q.w))
            return sFlanimRefuse(sourceName, "layer '%s' quad %d repeats its first corner", layer.n, i);
    }
    return true;
}

// Layer and vertex totals of the compiled flanim; false when they are more than it can hold.
static bool sFlanimCountLayers(const DefMayaFlanim* pSource, const char* sourceName, int* pLayers, int* pVertices)
{
    // Summed in 64 bits, so the totals cannot wrap before they are compared with the limit.
    int64_t layers = 0;
    int64_t vertices = 0;
    for (int i = 0; i < pSource->mLayerCount; i++)
    {
        const DefMayaFlanimLayer& layer = pSource->l[i];
        if (!sFlanimCheckLayer(layer, sourceName))
            return false;
        // A layer of 3 quads becomes 3 compiled layers, one without quads becomes 1. This must
        // match quadCount in sFlanimBuildLayers, which fills an array of this size.
        layers += layer.qCount > 0 ? layer.qCount : 1;
        vertices += layer.vCount;
    }
    // The limit is far below the int maximum, so passing here also keeps the casts below and the
    // int byte counts in FlanimDefFromMayaDef from overflowing.
    if (layers * (int64_t)sizeof(DefFlanimLayer) > FLANIM_IMPORT_MAX_BLOCK_BYTES ||
        vertices * (int64_t)sizeof(DefFlanimVertexList) > FLANIM_IMPORT_MAX_BLOCK_BYTES)
        return sFlanimRefuse(sourceName, "%lld layers and %lld vertices are too many", (long long)layers,
                             (long long)vertices);
    *pLayers = (int)layers;
    *pVertices = (int)vertices;
    return true;
}

static bool sFlanimCheckSource(const DefMayaFlanim* pSource, const char* sourceName)
{
    if (!std::isfinite(pSource->fps) || pSource->fps <= 0.0f)
        return sFlanimRefuse(sourceName, "its rate %g is not above 0", (double)pSource->fps);
    // Tested before the actions, whose ranges are measured against this count. The upper bound
    // keeps the last possible run start, 65533, within a uint16.
    if (pSource->frcnt < 1 || pSource->frcnt > FLANIM_MAX_FRAMES)
        return sFlanimRefuse(sourceName, "its frame count %d is outside 1..%d", pSource->frcnt, FLANIM_MAX_FRAMES);
    return sFlanimCheckActions(pSource, sourceName);
}

// ---- Tracks ----

// The vertex's frames with every value given: a gap takes the last given value, and frames past
// the end of a short vertex repeat its last frame.
static void sFlanimFillFrames(const FlanimBuild& build, const DefMayaFlanimVertex& vertex, int frameCount,
                              DefMayaFlanimFrame* pOut)
{
    // Carries the newest given value of each track forward. With 5, a gap and 7 given and a frame
    // count of 5, the output is 5, 5, 7, 7, 7. A vertex with no frames gets the start values
    // throughout.
    DefMayaFlanimFrame last = sFlanimFirstFrame;
    for (int frame = 0; frame < frameCount && frame < vertex.fCount; frame++)
    {
        const DefMayaFlanimFrame& given = vertex.f[frame];
        for (Vec2 DefMayaFlanimFrame::*track : sFlanimVec2Tracks)
        {
            // x decides for the pair: when it holds the mark, y is skipped with it.
            if ((given.*track).x != FLANIM_SOURCE_UNSET)
                last.*track = given.*track;
        }
        // Four zeros mark a gap in the colour, so such a frame keeps the colour before it.
        if (given.c.r != 0 || given.c.g != 0 || given.c.b != 0 || given.c.a != 0)
            last.c = given.c;
        // The additive colour has another gap mark, black with alpha 255; four zeros count as
        // given here.
        if (given.add.r != 0 || given.add.g != 0 || given.add.b != 0 || given.add.a != 255)
            last.add = given.add;
        if (given.i != build.pDefaultImage)
            last.i = given.i;
        // f has no gap mark and is taken from each frame as it stands.
        last.f = given.f;
        pOut[frame] = last;
    }
    for (int frame = vertex.fCount < 0 ? 0 : vertex.fCount; frame < frameCount; frame++)
        pOut[frame] = last;
}

// Index of the image in the table, appended when new; -1 once the table is full.
static int sFlanimGetOrAddImage(FlanimBuild* pBuild, XAsset* pImage)
{
    // Linear search by pointer, so repeated uses share one slot. A null image, which a vertex has
    // until it gives one, takes a slot like the others.
    Flanim* pDef = pBuild->pDef;
    for (int i = 0; i < pDef->mImageCount; i++)
    {
        if (pDef->mImages[i] == pImage)
            return i;
    }
    if (pDef->mImageCount >= MAX_IMAGES_IN_FLANIM)
    {
        pBuild->imagesOverflowed = true;
        return -1;
    }
    pDef->mImages[pDef->mImageCount] = pImage;
    return pDef->mImageCount++;
}

// Values as stored, frame by frame (valueBytes each), written per frame or as runs, whichever is
// smaller; a tie stays per frame.
static void sFlanimEncodeTrack(const uint8_t* pValues, int frameCount, int valueBytes, int perFrameType, int runType,
                               DefFlanimCompressedData* pOut)
{
    // The first pass counts runs to size the block, the second writes them. Values are compared as
    // bytes, so 0.0 and -0.0 are different values and start separate runs.
    int runs = 0;
    for (int frame = 0; frame < frameCount; frame++)
        runs += frame == 0 || memcmp(pValues + frame * valueBytes, pValues + (frame - 1) * valueBytes, valueBytes) != 0;
    int runBytes = runs * (valueBytes + FLANIM_RUN_START_BYTES);
    // With 4-byte values and 2-byte starts, 10 frames in 3 runs cost 3 * 6 = 18 bytes against 40
    // and become runs; 6 frames in 4 runs cost 24 against 24 and stay per frame.
    if (runBytes >= frameCount * valueBytes)
    {
        pOut->mCompressionType = perFrameType;
        pOut->mCompressedDataCount = frameCount * valueBytes;
        pOut->mCompressedData = (uint8_t*)XMallocZeroOrNull(pOut->mCompressedDataCount);
        if (pOut->mCompressedDataCount > 0)
            memcpy(pOut->mCompressedData, pValues, (size_t)pOut->mCompressedDataCount);
        return;
    }
    pOut->mCompressionType = runType;
    pOut->mCompressedDataCount = runBytes;
    pOut->mCompressedData = (uint8_t*)XMallocZeroOrNull(runBytes);
    // The values of all runs come first, then their start frames in the same order.
    uint8_t* pStarts = pOut->mCompressedData + runs * valueBytes;
    int run = 0;
    for (int frame = 0; frame < frameCount; frame++)
    {
        // This test must agree with the count in the first pass, or the writes would run past
        // their part of the block.
        if (frame > 0 && memcmp(pValues + frame * valueBytes, pValues + (frame - 1) * valueBytes, valueBytes) == 0)
            continue;
        memcpy(pOut->mCompressedData + run * valueBytes, pValues + frame * valueBytes, (size_t)valueBytes);
        FlanimTrackPutU16(pStarts + run * FLANIM_RUN_START_BYTES, (uint16_t)frame);
        run++;
    }
}

// The image case can add to the image table, so the order of these calls fixes the image numbers.
static int32_t sFlanimIntValue(FlanimBuild* pBuild, const DefMayaFlanimFrame& frame, int track)
{
    switch (track)
    {
    case FLANIM_TRACK_COLOR:
        return FlanimTrackIntFromColor(frame.c);
    case FLANIM_TRACK_ADDITIVE:
        return FlanimTrackIntFromColor(frame.add);
    case FLANIM_TRACK_IMAGE:
        return sFlanimGetOrAddImage(pBuild, frame.i);
    default:
        return frame.f;
    }
}

// The eight tracks in track order, so images are numbered by first use, frame by frame.
static void sFlanimCompressVertex(FlanimBuild* pBuild, const DefMayaFlanimFrame* pFrames, int frameCount,
                                  uint8_t* pScratch, DefFlanimVertexList* pOut)
{
    for (int track = 0; track < FLANIM_VEC2_TRACK_COUNT; track++)
    {
        for (int frame = 0; frame < frameCount; frame++)
        {
            Vec2 value = pFrames[frame].*sFlanimVec2Tracks[track];
            FlanimTrackPutVec2(pScratch + frame * FLANIM_VEC2_BYTES, value);
        }
        sFlanimEncodeTrack(pScratch, frameCount, FLANIM_VEC2_BYTES, FLANIM_ENCODING_VEC2_FRAMES,
                           FLANIM_ENCODING_VEC2_RUNS, &pOut->mCompressedData[track]);
    }
    // These tracks reuse the scratch buffer that sFlanimBuildLayers sized for Vec2 values, so
    // FLANIM_INT_BYTES must not exceed FLANIM_VEC2_BYTES.
    for (int track = FLANIM_VEC2_TRACK_COUNT; track < FLANIM_TRACK_COUNT; track++)
    {
        for (int frame = 0; frame < frameCount; frame++)
            FlanimTrackPutU32(pScratch + frame * FLANIM_INT_BYTES, (uint32_t)sFlanimIntValue(pBuild, pFrames[frame], track));
        sFlanimEncodeTrack(pScratch, frameCount, FLANIM_INT_BYTES, FLANIM_ENCODING_INT_FRAMES, FLANIM_ENCODING_INT_RUNS,
                           &pOut->mCompressedData[track]);
    }
}

// ---- Building ----

static void sFlanimBuildActions(const DefMayaFlanim* pSource, Flanim* pDef)
{
    pDef->mActionCount = pSource->actLst.actCount;
    pDef->mActions = (DefFlanimAction*)XMallocZeroOrNull(pDef->mActionCount * (int)sizeof(DefFlanimAction));
    for (int i = 0; i < pDef->mActionCount; i++)
    {
        const DefMayaFlanimAction& source = pSource->actLst.act[i];
        DefFlanimAction* pAction = &pDef->mActions[i];
        float fps = 0.0f;
        XString name;
        FlanimParseActionName(source.name, &fps, &name);
        DefDeepCopyString(&pAction->mActionName, name.CStr());
        // Needs mFlanimFPS to be set already. In a 24 fps flanim "walk" gets 24 and "walk_fps12"
        // gets 12; "walk_fps0" also falls back to 24.
        pAction->mActionFPS = fps == 0.0f ? pDef->mFlanimFPS : fps;
        pAction->mStartFrame = source.start;
        pAction->mEndFrame = source.end;
    }
}

// Copied rather than moved, so the source keeps what its schema frees.
static void sFlanimBuildEvents(const DefMayaFlanim* pSource, Flanim* pDef)
{
    pDef->mEventCount = pSource->eventCount;
    pDef->mEvents = (DefFlanimEvent*)XMallocZeroOrNull(pDef->mEventCount * (int)sizeof(DefFlanimEvent));
    for (int i = 0; i < pDef->mEventCount; i++)
    {
        DefDeepCopyString(&pDef->mEvents[i].mEventName, pSource->event[i].name);
        pDef->mEvents[i].mEventFrame = pSource->event[i].frame;
        pDef->mEvents[i].mEventTrack = pSource->event[i].track;
    }
}

static void sFlanimBuildLayers(FlanimBuild* pBuild, const DefMayaFlanim* pSource)
{
    Flanim* pDef = pBuild->pDef;
    int frameCount = pDef->mFrameCount;
    // One pair of buffers serves all vertices; each fill rewrites all frameCount entries, so
    // nothing carries over from the vertex before.
    DefMayaFlanimFrame* pFrames = (DefMayaFlanimFrame*)XMalloc(frameCount * (int)sizeof(DefMayaFlanimFrame));
    uint8_t* pScratch = (uint8_t*)XMalloc(frameCount * FLANIM_VEC2_BYTES);
    int layerIndex = 0;
    int vertexBase = 0;
    for (int i = 0; i < pSource->mLayerCount; i++)
    {
        const DefMayaFlanimLayer& source = pSource->l[i];
        int quadCount = source.qCount > 0 ? source.qCount : 1;
        for (int quad = 0; quad < quadCount; quad++)
        {
            DefFlanimLayer* pLayer = &pDef->mLayers[layerIndex++];
            DefDeepCopyString(&pLayer->mLayerName, source.n);
            Vec4I q = source.qCount > 0 ? source.q[quad] : Vec4I{0, 0, 0, 0};
            // With 4 vertices in earlier layers, corners {0, 1, 2, 3} become {4, 5, 6, 7}.
            // vertexBase moves on once per source layer, because its quads share its vertices.
            pLayer->mQuad = Vec4I{q.x + vertexBase, q.y + vertexBase, q.z + vertexBase, q.w + vertexBase};
        }
        for (int v = 0; v < source.vCount; v++)
        {
            sFlanimFillFrames(*pBuild, source.v[v], frameCount, pFrames);
            sFlanimCompressVertex(pBuild, pFrames, frameCount, pScratch, &pDef->mVertices[vertexBase + v]);
        }
        vertexBase += source.vCount;
    }
    XFree(pScratch);
    XFree(pFrames);
}

bool FlanimDefFromMayaDef(const DefMayaFlanim* pSource, Flanim* pDef, const char* sourceName)
{
    int layerCount = 0;
    int vertexCount = 0;
    // These checks run before the first write to pDef, so a refusal here leaves it as it came.
    if (!sFlanimCheckSource(pSource, sourceName) || !sFlanimCountLayers(pSource, sourceName, &layerCount, &vertexCount))
        return false;
    // Rate and frame count are set first: sFlanimBuildActions falls back on the rate and
    // sFlanimBuildLayers takes its frame count from pDef.
    pDef->mFlanimFPS = pSource->fps;
    pDef->mFrameCount = pSource->frcnt;
    pDef->mToonBoom = pSource->toonboom;
    pDef->mTransformFromCenter = pSource->centertransform;
    sFlanimBuildActions(pSource, pDef);
    sFlanimBuildEvents(pSource, pDef);
    pDef->mLayerCount = layerCount;
    pDef->mLayers = (DefFlanimLayer*)XMallocZeroOrNull(layerCount * (int)sizeof(DefFlanimLayer));
    pDef->mVertexCount = vertexCount;
    pDef->mVertices = (DefFlanimVertexList*)XMallocZeroOrNull(vertexCount * (int)sizeof(DefFlanimVertexList));
    pDef->mImages = (XAsset**)XMallocZero(MAX_IMAGES_IN_FLANIM * (int)sizeof(XAsset*));
    FlanimBuild build = {pDef, AssetPtrFromPath(sFlanimDefaultImagePath, ASSET_TYPE_TEXTURE), false};
    sFlanimBuildLayers(&build, pSource);
    if (build.imagesOverflowed)
    {
        // pDef owns blocks by now, so they are freed through the schema before the struct is
        // cleared.
        DefinitionDeleteBlockContents(pDef, gpFlanimDefMap, nullptr);
        memset((void*)pDef, 0, sizeof(Flanim));
        return sFlanimRefuse(sourceName, "it uses more than %d images", MAX_IMAGES_IN_FLANIM);
    }
    if (pDef->mImageCount == 0)
    {
        XFree(pDef->mImages);
        pDef->mImages = nullptr;
    }
    return true;
}

bool FlanimImportFromSource(const char*, DefHeader* pDefHeader, const XString& sourcePath)
{
    DefHeader* pSource = DefHeaderLoadFromXMLFile(gpDefMayaFlanimDefMap, sourcePath);
    if (pSource == nullptr)
        return false;
    // Built aside, so a refused export leaves the header's present definition in place.
    Flanim built = {};
    bool compiled = FlanimDefFromMayaDef((const DefMayaFlanim*)pSource->pDefinition, &built, sourcePath);
    // Built from the export's defaults, it is kept as no compiled file.
    pDefHeader->flags |= pSource->flags & DEF_HEADER_TOOK_DEFAULTS;
    // The source can go once its flags are read, because the build copied the names and encoded
    // the tracks into blocks of their own.
    DefHeaderFree(pSource);
    if (!compiled)
        return false;
    // A compiled flanim keeps no text form.
    Flanim* pDef = (Flanim*)pDefHeader->pDefinition;
    // Frees the old blocks before the assignment overwrites the pointers to them. The assignment
    // hands the new blocks to the header, so built must not be freed afterwards.
    DefinitionDeleteBlockContents(pDef, gpFlanimDefMap, nullptr);
    *pDef = built;
    DefParseTreeDestroy(pDefHeader->pParseTree);
    pDefHeader->pParseTree = nullptr;
    return true;
}
