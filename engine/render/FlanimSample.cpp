/*
 * Turns a layer of a flanim definition into four drawable corners, or into a position, scale and
 * angles when the layer is rigid. The frame samplers first vet the layer, then read its vertex
 * tracks; the frame-time versions sample the frame before and, for a non-zero fraction, the frame
 * after, and blend the two. A quad whose corners all name one vertex is a shape, built from the
 * image's size and a matrix, while a deforming quad reads points and uvs from its own four
 * vertices. Results go only to the caller's output.
 */
#include "FlanimSample.h"

#include "FlanimDef.h"
#include "FlanimTrack.h"
#include "Texture.h"

#include "core/XLog.h"
#include "data/AssetUtil.h"
#include "math/Mat3.h"

#include <cstring>

// Corner order of a quad: top-left, top-right, bottom-left, bottom-right.
static const Vec2 sFlanimCornerUVs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

// The layer when its quad names vertices the definition has and a shape's corners agree.
static const DefFlanimLayer* sFlanimUsableLayer(const Flanim* pDef, int layerIndex)
{
    if (layerIndex < 0 || layerIndex >= pDef->mLayerCount || pDef->mVertices == nullptr)
        return nullptr;
    const DefFlanimLayer* pLayer = &pDef->mLayers[layerIndex];
    const int corners[4] = {pLayer->mQuad.x, pLayer->mQuad.y, pLayer->mQuad.z, pLayer->mQuad.w};
    for (int corner : corners)
    {
        if (corner < 0 || corner >= pDef->mVertexCount)
            return nullptr;
    }
    // Equal first two corners mark a shape, so {5, 5, 5, 5} passes, {5, 5, 6, 7} is refused and
    // {4, 5, 6, 7} is a deforming quad. The samplers compare only x and y afterwards and rely on
    // this check for the rest.
    bool shape = pLayer->mQuad.x == pLayer->mQuad.y;
    if (shape && (pLayer->mQuad.y != pLayer->mQuad.z || pLayer->mQuad.z != pLayer->mQuad.w))
        return nullptr;
    return pLayer;
}

static XAsset* sFlanimImageAt(const Flanim* pDef, const DefFlanimVertexList* pVertex, int frame)
{
    int index = FlanimGetUncompressedParamInt(pVertex, FLANIM_TRACK_IMAGE, frame);
    // A vertex without an image track reads as -1 and ends here too.
    if (index < 0)
    {
        XDebugPrintf("image index <0 (%d)", index);
        return nullptr;
    }
    if (index >= pDef->mImageCount || pDef->mImages == nullptr)
    {
        XDebugPrintf("image index >end (%d >= %d)", index, pDef->mImageCount);
        return nullptr;
    }
    return pDef->mImages[index];
}

static Vec2 sFlanimImageSize(XAsset* pImage)
{
    return pImage != nullptr ? TextureGetSize(pImage) : Vec2{0.0f, 0.0f};
}

static void sFlanimShapeCorners(const Flanim* pDef, Vec2 size, Vec2 corners[4])
{
    if (pDef->mToonBoom)
    {
        // Sizes in image heights; an image-less shape (never drawn) keeps a point.
        float a = size.y > 0.0f ? size.x / size.y : 0.0f;
        // The height is one unit and the width the aspect ratio: a 200 by 100 image gives a = 2
        // and corners from (-1, -0.5) to (1, 0.5), which leaves the drawn size to the scale track.
        float h = size.y > 0.0f ? 0.5f : 0.0f;
        corners[0] = {-a / 2, -h}, corners[1] = {a / 2, -h}, corners[2] = {-a / 2, h}, corners[3] = {a / 2, h};
    }
    else if (pDef->mTransformFromCenter)
    {
        // With the origin in the middle, the matrix turns and scales the image about its centre;
        // in the last branch it does so about the top-left corner.
        float w = size.x / 2, h = size.y / 2;
        corners[0] = {-w, -h}, corners[1] = {w, -h}, corners[2] = {-w, h}, corners[3] = {w, h};
    }
    else
        corners[0] = {0, 0}, corners[1] = {size.x, 0}, corners[2] = {0, size.y}, corners[3] = {size.x, size.y};
}

bool FlanimGetTransformAtFrame(const Flanim* pDef, int layerIndex, int frame, DefFlanimTransform* pOut)
{
    memset((void*)pOut, 0, sizeof(DefFlanimTransform));
    const DefFlanimLayer* pLayer = sFlanimUsableLayer(pDef, layerIndex);
    if (pLayer == nullptr)
        return false;
    // Colours, image and flags come from the first corner's vertex even for a deforming quad; the
    // other three vertices give only points and uvs.
    const DefFlanimVertexList* pVertex = &pDef->mVertices[pLayer->mQuad.x];
    pOut->mSpriteColor.mColorNormal = FlanimTrackColorFromInt(FlanimGetUncompressedParamInt(pVertex, FLANIM_TRACK_COLOR, frame));
    pOut->mSpriteColor.mColorAdditive =
        FlanimTrackColorFromInt(FlanimGetUncompressedParamInt(pVertex, FLANIM_TRACK_ADDITIVE, frame));
    pOut->mImage = sFlanimImageAt(pDef, pVertex, frame);
    pOut->mFlags = FlanimGetUncompressedParamInt(pVertex, FLANIM_TRACK_FLAGS, frame);
    if (pLayer->mQuad.x != pLayer->mQuad.y)
    {
        const int corners[4] = {pLayer->mQuad.x, pLayer->mQuad.y, pLayer->mQuad.z, pLayer->mQuad.w};
        for (int i = 0; i < 4; i++)
        {
            pOut->mVertex[i].mPoint = FlanimGetUncompressedParamVec2(&pDef->mVertices[corners[i]], FLANIM_TRACK_POINT, frame);
            pOut->mVertex[i].mUV = FlanimGetUncompressedParamVec2(&pDef->mVertices[corners[i]], FLANIM_TRACK_UV, frame);
        }
        return true;
    }
    Mat3 m;
    Mat3FromPosAxisAnglesScale(&m, FlanimGetUncompressedParamVec2(pVertex, FLANIM_TRACK_POINT, frame),
                               FlanimGetUncompressedParamVec2(pVertex, FLANIM_TRACK_ANGLES, frame),
                               FlanimGetUncompressedParamVec2(pVertex, FLANIM_TRACK_SCALE, frame));
    Vec2 corners[4];
    // The image must be read before this, as its size sets the corners. Without one the size is
    // zero and all four corners fall on the layer's position.
    sFlanimShapeCorners(pDef, sFlanimImageSize(pOut->mImage), corners);
    for (int i = 0; i < 4; i++)
    {
        pOut->mVertex[i].mPoint = Mat3TransformPoint2D(m, corners[i]);
        pOut->mVertex[i].mUV = sFlanimCornerUVs[i];
    }
    return true;
}

bool FlanimGetShapeTransformAtFrame(const Flanim* pDef, int layerIndex, int frame, FlanimShapeTransform* pOut)
{
    memset((void*)pOut, 0, sizeof(FlanimShapeTransform));
    const DefFlanimLayer* pLayer = sFlanimUsableLayer(pDef, layerIndex);
    if (pLayer == nullptr || pLayer->mQuad.x != pLayer->mQuad.y)
        return false;
    const DefFlanimVertexList* pVertex = &pDef->mVertices[pLayer->mQuad.x];
    pOut->mColor = FlanimTrackColorFromInt(FlanimGetUncompressedParamInt(pVertex, FLANIM_TRACK_COLOR, frame));
    pOut->mAdditive = FlanimTrackColorFromInt(FlanimGetUncompressedParamInt(pVertex, FLANIM_TRACK_ADDITIVE, frame));
    pOut->mImage = sFlanimImageAt(pDef, pVertex, frame);
    pOut->mFlags = FlanimGetUncompressedParamInt(pVertex, FLANIM_TRACK_FLAGS, frame);
    pOut->mPosition = FlanimGetUncompressedParamVec2(pVertex, FLANIM_TRACK_POINT, frame);
    pOut->mScale = FlanimGetUncompressedParamVec2(pVertex, FLANIM_TRACK_SCALE, frame);
    pOut->mAngles = FlanimGetUncompressedParamVec2(pVertex, FLANIM_TRACK_ANGLES, frame);
    // Without an image there is no size to apply, so the scale stays as the track holds it.
    if (pOut->mImage == nullptr)
        return true;
    Vec2 size = TextureGetSize(pOut->mImage);
    if (pDef->mToonBoom)
    {
        // Here the axes span the whole image, so points from -0.5 to 0.5 cover it. An image of
        // zero height keeps the track's scale, which avoids a division by zero.
        if (size.y > 0.0f)
            pOut->mScale.x *= size.x / size.y;
        return true;
    }
    // The scale becomes half-sizes: a 200 by 100 image at scale 1 gives (100, 50), so points from
    // -1 to 1 on each axis cover the image.
    pOut->mScale = Vec2{pOut->mScale.x * size.x / 2, pOut->mScale.y * size.y / 2};
    if (!pDef->mTransformFromCenter)
    {
        // The origin sits on the image's corner: move it to the centre, one half-size along each axis.
        Mat3 m;
        Mat3FromPosAxisAnglesScale(&m, pOut->mPosition, pOut->mAngles, pOut->mScale);
        // This needs the scale already in half-sizes: at position (10, 20) with zero angles and
        // scale (100, 50), the point (1, 1) lands on (110, 70), the image's centre.
        pOut->mPosition = Mat3TransformPoint2D(m, Vec2{1.0f, 1.0f});
    }
    return true;
}

bool FlanimGetTransformAtFrameTime(const Flanim* pDef, int layerIndex, const FlanimFrameTime& frameTime,
                                   DefFlanimTransform* pOut)
{
    if (!FlanimGetTransformAtFrame(pDef, layerIndex, frameTime.mFrameIndexBefore, pOut))
        return false;
    // Nothing is drawn without an image, so there is nothing to blend. Likewise, when only the
    // later frame lacks one, the earlier pose holds until that frame is reached.
    if (frameTime.mFraction == 0.0f || pOut->mImage == nullptr)
        return true;
    DefFlanimTransform after;
    if (!FlanimGetTransformAtFrame(pDef, layerIndex, frameTime.mFrameIndexAfter, &after) || after.mImage == nullptr)
        return true;
    // Poses that cannot blend switch halfway: a fraction of 0.4 keeps the earlier frame whole, 0.5
    // takes the later one, its image and flags included.
    if (!FlanimTransformsNotBlendable(*pOut, after))
        FlanimTransformLerp(pOut, *pOut, after, frameTime.mFraction);
    else if (frameTime.mFraction >= 0.5f)
        *pOut = after;
    return true;
}

bool FlanimGetShapeTransformAtFrameTime(const Flanim* pDef, int layerIndex, const FlanimFrameTime& frameTime,
                                        FlanimShapeTransform* pOut)
{
    if (!FlanimGetShapeTransformAtFrame(pDef, layerIndex, frameTime.mFrameIndexBefore, pOut))
        return false;
    FlanimShapeTransform after;
    // Unlike the quad version, this blends without comparing images or winding, so it never snaps
    // to the later frame.
    if (frameTime.mFraction != 0.0f &&
        FlanimGetShapeTransformAtFrame(pDef, layerIndex, frameTime.mFrameIndexAfter, &after))
        FlanimShapeTransformLerp(pOut, *pOut, after, frameTime.mFraction);
    return true;
}

void FlanimTransformLerp(DefFlanimTransform* pOut, const DefFlanimTransform& a, const DefFlanimTransform& b, float t)
{
    // The result is built in a local because copying a straight into pOut would overwrite b when
    // pOut is b.
    DefFlanimTransform out = a;
    for (int i = 0; i < 4; i++)
    {
        out.mVertex[i].mPoint = Lerp(a.mVertex[i].mPoint, b.mVertex[i].mPoint, t);
        out.mVertex[i].mUV = Lerp(a.mVertex[i].mUV, b.mVertex[i].mUV, t);
    }
    out.mSpriteColor.mColorNormal = ColorRgbaILerp(a.mSpriteColor.mColorNormal, b.mSpriteColor.mColorNormal, t);
    out.mSpriteColor.mColorAdditive = ColorRgbaILerp(a.mSpriteColor.mColorAdditive, b.mSpriteColor.mColorAdditive, t);
    *pOut = out;
}

void FlanimShapeTransformLerp(FlanimShapeTransform* pOut, const FlanimShapeTransform& a, const FlanimShapeTransform& b,
                              float t)
{
    FlanimShapeTransform out = a;
    out.mPosition = Lerp(a.mPosition, b.mPosition, t);
    out.mScale = Lerp(a.mScale, b.mScale, t);
    // Angles blend component by component as plain numbers, with no wrapping at a full turn.
    out.mAngles = Lerp(a.mAngles, b.mAngles, t);
    out.mColor = ColorRgbaILerp(a.mColor, b.mColor, t);
    out.mAdditive = ColorRgbaILerp(a.mAdditive, b.mAdditive, t);
    *pOut = out;
}

// The sign of the cross product of the top and left edges tells which way the quad faces:
// mirroring one axis flips it, and a quad collapsed to a line or point gives 0.
static float sFlanimWinding(const DefFlanimTransform& t)
{
    return Cross(t.mVertex[1].mPoint - t.mVertex[0].mPoint, t.mVertex[2].mPoint - t.mVertex[0].mPoint);
}

bool FlanimTransformsNotBlendable(const DefFlanimTransform& a, const DefFlanimTransform& b)
{
    float windingA = sFlanimWinding(a);
    float windingB = sFlanimWinding(b);
    // Blending between opposite signs would squeeze the quad flat on the way. A winding of 0
    // conflicts with neither sign, so a collapsed quad can still grow into a full one.
    if ((windingA < 0.0f && windingB > 0.0f) || (windingA > 0.0f && windingB < 0.0f))
        return true;
    // Past this line both images exist and differ, so only then are their sizes compared.
    if (a.mImage == b.mImage || a.mImage == nullptr || b.mImage == nullptr)
        return false;
    Vec2 sizeA = TextureGetSize(a.mImage);
    Vec2 sizeB = TextureGetSize(b.mImage);
    return sizeA.x != sizeB.x || sizeA.y != sizeB.y;
}

void FlanimGetBoundsAtFrame(XAsset* pFlanim, const char* prefix, int frame, RectF* pOut)
{
    const Flanim* pDef = FlanimGetDef(pFlanim);
    size_t prefixLength = prefix != nullptr ? strlen(prefix) : 0;
    bool started = false;
    *pOut = RectF{0.0f, 0.0f, 0.0f, 0.0f};
    for (int layer = 0; layer < pDef->mLayerCount; layer++)
    {
        const char* name = pDef->mLayers[layer].mLayerName;
        // A layer without a name matches only when no prefix is given.
        if (prefixLength > 0 && (name == nullptr || strncmp(name, prefix, prefixLength) != 0))
            continue;
        DefFlanimTransform transform;
        // Only refused layers are left out; a layer without an image still adds its points.
        if (!FlanimGetTransformAtFrame(pDef, layer, frame, &transform))
            continue;
        // The first point replaces the zero rectangle instead of inflating it, otherwise the
        // origin would always be inside: points (5, 5) and (8, 9) give bounds from 5 to 8 and 5 to
        // 9.
        for (const DefFlanimVertex& vertex : transform.mVertex)
        {
            *pOut = started ? RectInflate(*pOut, vertex.mPoint) : RectFromCorners(vertex.mPoint, vertex.mPoint);
            started = true;
        }
    }
}
