// The drawing operations: each member reduces its arguments to one of the base operations, and
// those to SpriteDrawVerts.
#include "Sprite.h"

#include "SpriteLocal.h"
#include "Texture.h"

#include "core/XAssert.h"
#include "math/Scalar.h"

static const RectF kFullUV = {0.0f, 0.0f, 1.0f, 1.0f};
// The white pixel's centre on all four corners gives its flat colour.
static const RectF kWhiteUV = {0.5f, 0.5f, 0.5f, 0.5f};

// Pixel size of the texture, the measure behind the default extents, the source cut-outs and the
// alignment below.
static Vec2 sSize(XAsset* pTexture)
{
    return TextureGetSize(pTexture);
}

// A pixel rectangle of the texture as texture coordinates.
static RectF sSourceUV(XAsset* pTexture, RectF source)
{
    Vec2 size = sSize(pTexture);
    // For a 64 by 32 texture, the source {16, 8, 32, 16} becomes {0.25, 0.25, 0.5, 0.5}. The size
    // is a divisor, so neither side may be zero.
    return RectF{source.x0 / size.x, source.y0 / size.y, source.x1 / size.x, source.y1 / size.y};
}

// The scale multiplies the size and leaves x and y alone: a 64 by 32 texture at scale 2 covers 128
// by 64 from the same corner.
static RectF sDest(XAsset* pTexture, float x, float y, float sx, float sy)
{
    Vec2 size = sSize(pTexture);
    return RectSetXYWH(x, y, size.x * sx, size.y * sy);
}

// The size comes from the source rectangle rather than the texture, so a 16 by 16 cut at scale 2
// covers 32 by 32 whatever the texture measures.
static RectF sSubRectDest(float x, float y, RectF source, float sx, float sy)
{
    return RectSetXYWH(x, y, RectWidth(source) * sx, RectHeight(source) * sy);
}

static SpriteColor sSolid(ColorRgbaI color)
{
    return SpriteColor{color, ColorRgbaI{0, 0, 0, 0}};
}

// ---- The base operations ----

void SpriteQuadFromRect(RectF rect, Vec2 pOut[4])
{
    // Corners run row by row, not around the edge. Positions and texture coordinates both take
    // this order, which pairs each corner with its own coordinate; SpriteDrawTriangle relies on it
    // too.
    pOut[0] = Vec2{rect.x0, rect.y0};
    pOut[1] = Vec2{rect.x1, rect.y0};
    pOut[2] = Vec2{rect.x0, rect.y1};
    pOut[3] = Vec2{rect.x1, rect.y1};
}

// The sprite offset is added here, after whatever transform the caller applied, so it shifts the
// result without being turned or scaled. Callers must pass corners that do not include it yet.
void SpriteDrawQuad(XAsset* pTexture, const Vec2 points[4], const Vec2 uvs[4], SpriteColor color, XAsset* pMaterial)
{
    Vec2 offset = SpriteGetOffset();
    const Vec2 moved[4] = {points[0] + offset, points[1] + offset, points[2] + offset, points[3] + offset};
    SpriteDrawVerts(moved, uvs, &color, false, pTexture, pMaterial);
}

void SpriteDrawRectUV(XAsset* pTexture, RectF dest, RectF uv, SpriteColor color, XAsset* pMaterial)
{
    Vec2 points[4];
    Vec2 uvs[4];
    SpriteQuadFromRect(dest, points);
    SpriteQuadFromRect(uv, uvs);
    SpriteDrawQuad(pTexture, points, uvs, color, pMaterial);
}

void SpriteDrawTriangle(XAsset* pTexture, const Vec2 points[3], const Vec2 uvs[3], SpriteColor color,
                        XAsset* pMaterial)
{
    // The third corner is used twice, so the quad's last edge has no length. One half of the quad
    // shrinks to zero area and the other half is the wanted triangle, which lets triangles share
    // the quad path.
    const Vec2 quad[4] = {points[0], points[1], points[2], points[2]};
    const Vec2 quadUVs[4] = {uvs[0], uvs[1], uvs[2], uvs[2]};
    SpriteDrawQuad(pTexture, quad, quadUVs, color, pMaterial);
}

// The offset moves the local corners, so it turns and scales with the transform.
void SpriteDrawMatrix(XAsset* pTexture, const Mat3& m, RectF uv, SpriteColor color, XAsset* pMaterial)
{
    // The image is centred on the origin of m, so the translation in m places its centre. The size
    // follows the part of the texture that uv covers: a 64 by 32 texture with uv {0, 0, 0.5, 1}
    // gives half extents of 16 by 16.
    Vec2 half = sSize(pTexture) * RectSize(uv) * 0.5f;
    Vec2 points[4];
    Vec2 uvs[4];
    SpriteQuadFromRect(RectOffset(RectF{-half.x, -half.y, half.x, half.y}, SpriteGetOffset()), points);
    for (Vec2& point : points)
        point = Mat3TransformPoint2D(m, point);
    SpriteQuadFromRect(uv, uvs);
    // This calls SpriteDrawVerts directly because SpriteDrawQuad would add the offset a second
    // time.
    SpriteDrawVerts(points, uvs, &color, false, pTexture, pMaterial);
}

// Unlike SpriteDrawMatrix, the rectangle is taken where it stands in the space of m instead of
// being centred, and the offset is added by SpriteDrawQuad after the transform.
void SpriteDrawRectMatrix(XAsset* pTexture, const Mat3& m, RectF dest, RectF uv, SpriteColor color,
                          XAsset* pMaterial)
{
    Vec2 points[4];
    Vec2 uvs[4];
    SpriteQuadFromRect(dest, points);
    for (Vec2& point : points)
        point = Mat3TransformPoint2D(m, point);
    SpriteQuadFromRect(uv, uvs);
    SpriteDrawQuad(pTexture, points, uvs, color, pMaterial);
}

// ---- At a point, scaled, cut out ----

void SpriteDraw(XAsset* pTexture, float x, float y)
{
    SpriteDrawColor(pTexture, x, y, gSpriteColorDefault);
}

void SpriteDrawScaled(XAsset* pTexture, float x, float y, float sx, float sy)
{
    SpriteDrawColorScaled(pTexture, x, y, gSpriteColorDefault, sx, sy);
}

void SpriteDrawColor(XAsset* pTexture, float x, float y, SpriteColor color)
{
    SpriteDrawColorScaled(pTexture, x, y, color, 1.0f, 1.0f);
}

// The plain, coloured and scaled forms above end here. The null material selects the default one.
void SpriteDrawColorScaled(XAsset* pTexture, float x, float y, SpriteColor color, float sx, float sy)
{
    SpriteDrawRectUV(pTexture, sDest(pTexture, x, y, sx, sy), kFullUV, color, nullptr);
}

void SpriteDrawSubRect(XAsset* pTexture, float x, float y, RectF source)
{
    SpriteDrawSubRectColorScaled(pTexture, x, y, source, gSpriteColorDefault, 1.0f, 1.0f);
}

void SpriteDrawSubRectScaled(XAsset* pTexture, float x, float y, RectF source, float sx, float sy)
{
    SpriteDrawSubRectColorScaled(pTexture, x, y, source, gSpriteColorDefault, sx, sy);
}

void SpriteDrawSubRectColorScaled(XAsset* pTexture, float x, float y, RectF source, SpriteColor color, float sx,
                                  float sy)
{
    // The source rectangle sets both the drawn size and the texture coordinates, so at scale 1 one
    // texel covers one unit.
    SpriteDrawRectUV(pTexture, sSubRectDest(x, y, source, sx, sy), sSourceUV(pTexture, source), color, nullptr);
}

void SpriteDrawSubRectToRect(XAsset* pTexture, RectF dest, RectF source)
{
    SpriteDrawSubRectToRectColor(pTexture, dest, source, gSpriteColorDefault);
}

// The two rectangles are independent, so the cut stretches to fill dest when their sizes differ.
void SpriteDrawSubRectToRectColor(XAsset* pTexture, RectF dest, RectF source, SpriteColor color)
{
    SpriteDrawRectUV(pTexture, dest, sSourceUV(pTexture, source), color, nullptr);
}

// The dest rectangle is in the parent's space, and the source in texture pixels.
void SpriteDrawSubRectMatrix(XAsset* pTexture, const Mat3& parent, RectF dest, RectF source, SpriteColor color)
{
    SpriteDrawRectMatrix(pTexture, parent, dest, sSourceUV(pTexture, source), color, nullptr);
}

void SpriteDrawAdditive(XAsset* pTexture, float x, float y, SpriteColor color)
{
    SpriteDrawAdditiveScaled(pTexture, x, y, color, 1.0f, 1.0f);
}

void SpriteDrawAdditiveScaled(XAsset* pTexture, float x, float y, SpriteColor color, float sx, float sy)
{
    // The geometry is the same as in SpriteDrawColorScaled; the material alone makes the
    // difference.
    SpriteDrawRectUV(pTexture, sDest(pTexture, x, y, sx, sy), kFullUV, color, SpriteAdditiveMaterial());
}

void SpriteDrawSubRectAdditiveScaled(XAsset* pTexture, float x, float y, RectF source, SpriteColor color, float sx,
                                     float sy)
{
    SpriteDrawRectUV(pTexture, sSubRectDest(x, y, source, sx, sy), sSourceUV(pTexture, source), color,
                     SpriteAdditiveMaterial());
}

// ---- Transformed ----

void SpriteDrawTransformed(XAsset* pTexture, const Mat3& m)
{
    // The translation in m gives the image's centre, not its corner.
    SpriteDrawMatrix(pTexture, m, kFullUV, gSpriteColorDefault, nullptr);
}

void SpriteDrawRotated(XAsset* pTexture, float x, float y, float angle, float sx, float sy)
{
    SpriteDrawRotatedColor(pTexture, x, y, angle, sx, sy, gSpriteColorDefault);
}

// Here x and y are the centre, around which the image turns and scales, whereas SpriteDraw takes
// them as the top left corner.
void SpriteDrawRotatedColor(XAsset* pTexture, float x, float y, float angle, float sx, float sy, SpriteColor color)
{
    Mat3 m;
    SpriteDrawMatrix(pTexture, *Mat3FromTranslationAngleScale(&m, x, y, angle, sx, sy), kFullUV, color, nullptr);
}

void SpriteDrawParentedMatrix(XAsset* pTexture, const Mat3& parent, const Mat3& local, RectF uv, SpriteColor color)
{
    Mat3 m;
    // The local matrix applies first and places the image in the parent's space; the parent then
    // carries it on. Swapping the operands would apply the local placement outside the parent.
    SpriteDrawMatrix(pTexture, *Mat3Multiply(&m, parent, local), uv, color, nullptr);
}

// Here x and y are the top left corner in the parent's space. SpriteDrawMatrix centres the image,
// so half the size is added: a 64 by 32 texture at (10, 20) has its centre at (42, 36).
void SpriteDrawParented(XAsset* pTexture, const Mat3& parent, float x, float y, SpriteColor color)
{
    Vec2 half = sSize(pTexture) * 0.5f;
    Mat3 local;
    SpriteDrawParentedMatrix(pTexture, parent, *Mat3FromTranslation(&local, x + half.x, y + half.y), kFullUV, color);
}

void SpriteDrawParentedScaledCentered(XAsset* pTexture, const Mat3& parent, float x, float y, float sx, float sy,
                                      SpriteColor color)
{
    Vec2 half = sSize(pTexture) * 0.5f;
    Mat3 local;
    // The half size is not scaled, so the centre stays where the unscaled image would have it and
    // the image grows evenly around it. A 64 by 32 texture at (0, 0) with scale 2 spans -32 to 96
    // across and -16 to 48 down.
    Mat3FromTranslationScale(&local, x + half.x, y + half.y, sx, sy);
    SpriteDrawParentedMatrix(pTexture, parent, local, kFullUV, color);
}

void SpriteDrawParentedScaled(XAsset* pTexture, const Mat3& parent, float x, float y, float sx, float sy,
                              SpriteColor color)
{
    Vec2 half = sSize(pTexture) * 0.5f;
    Mat3 local;
    // The half size is scaled as well, which keeps the top left corner at x and y. The same 64 by
    // 32 texture at (0, 0) with scale 2 has its centre at (64, 32) and spans 0 to 128 across and 0
    // to 64 down.
    Mat3FromTranslationScale(&local, x + half.x * sx, y + half.y * sy, sx, sy);
    SpriteDrawParentedMatrix(pTexture, parent, local, kFullUV, color);
}

// No half size is added, so x and y are the centre and the pivot in the parent's space.
void SpriteDrawParentedRotated(XAsset* pTexture, const Mat3& parent, float x, float y, float angle, float sx,
                               float sy, SpriteColor color)
{
    Mat3 local;
    Mat3FromTranslationAngleScale(&local, x, y, angle, sx, sy);
    SpriteDrawParentedMatrix(pTexture, parent, local, kFullUV, color);
}

void SpriteDrawParentedSubRect(XAsset* pTexture, const Mat3& parent, float x, float y, RectF source,
                               SpriteColor color)
{
    // The centre is found from the source's size, not the texture's. SpriteDrawMatrix arrives at
    // the same size by multiplying the texture coordinates back by the texture size, so the corner
    // lands on x and y.
    Vec2 center = Vec2{x, y} + RectSize(source) * 0.5f;
    Mat3 local;
    SpriteDrawParentedMatrix(pTexture, parent, *Mat3FromTranslation(&local, center.x, center.y),
                             sSourceUV(pTexture, source), color);
}

// ---- Aligned ----

static Vec2 sAlignedTopLeft(XAsset* pTexture, RectF rect, int alignment, float scale)
{
    // The scaled size is what gets aligned, so a caller must draw with the same scale it passes
    // here, or a centred or right-aligned image would miss its place.
    RectF placed = RectAlign(rect, sSize(pTexture) * scale, alignment);
    return Vec2{placed.x0, placed.y0};
}

void SpriteDrawAligned(XAsset* pTexture, RectF rect, int alignment)
{
    SpriteDrawAlignedOffset(pTexture, rect, alignment, Vec2{0.0f, 0.0f});
}

void SpriteDrawAlignedSnapped(XAsset* pTexture, RectF rect, int alignment)
{
    Vec2 p = sAlignedTopLeft(pTexture, rect, alignment, 1.0f);
    // Rounding goes down, also below zero: 2.5 becomes 2 and -0.5 becomes -1. The sprite offset is
    // added later and is not rounded.
    SpriteDraw(pTexture, std::floor(p.x), std::floor(p.y));
}

void SpriteDrawAlignedOffset(XAsset* pTexture, RectF rect, int alignment, Vec2 offset)
{
    // The offset is added after the alignment and may push the image outside the rectangle.
    Vec2 p = sAlignedTopLeft(pTexture, rect, alignment, 1.0f) + offset;
    SpriteDraw(pTexture, p.x, p.y);
}

void SpriteDrawAlignedColor(XAsset* pTexture, RectF rect, SpriteColor color, int alignment)
{
    Vec2 p = sAlignedTopLeft(pTexture, rect, alignment, 1.0f);
    SpriteDrawColor(pTexture, p.x, p.y, color);
}

void SpriteDrawAlignedScaled(XAsset* pTexture, RectF rect, int alignment, float scale)
{
    SpriteDrawAlignedColorScaled(pTexture, rect, alignment, gSpriteColorDefault, scale);
}

void SpriteDrawAlignedColorScaled(XAsset* pTexture, RectF rect, int alignment, SpriteColor color, float scale)
{
    Vec2 p = sAlignedTopLeft(pTexture, rect, alignment, scale);
    SpriteDrawColorScaled(pTexture, p.x, p.y, color, scale, scale);
}

// The rectangle is in the parent's space: the alignment is worked out there, and the resulting
// corner goes through the parent matrix.
void SpriteDrawParentedAligned(XAsset* pTexture, const Mat3& parent, RectF rect, int alignment)
{
    Vec2 p = sAlignedTopLeft(pTexture, rect, alignment, 1.0f);
    SpriteDrawParented(pTexture, parent, p.x, p.y, gSpriteColorDefault);
}

// ---- Clipped ----

// Each enabled edge that cuts the image moves its side of dest and the matching texture
// coordinate, measured against the unclipped image.
bool SpriteClipRect(XAsset* pTexture, float x, float y, const SpriteClip& clip, RectF* pDest, RectF* pUV)
{
    // This copy stays unchanged while dest shrinks, so the second edge on an axis is still
    // measured against the full width or height. An image from 100 to 164 clipped to 116 and 148
    // gets texture coordinates 16/64 = 0.25 and 48/64 = 0.75.
    const RectF whole = sDest(pTexture, x, y, 1.0f, 1.0f);
    RectF dest = whole;
    RectF uv = kFullUV;
    const RectF& c = clip.rect;
    if ((clip.flags & SPRITE_CLIP_RIGHT) && c.x1 < dest.x1)
    {
        uv.x1 = InverseLerp(whole.x0, whole.x1, c.x1);
        dest.x1 = c.x1;
    }
    if ((clip.flags & SPRITE_CLIP_LEFT) && dest.x0 < c.x0)
    {
        uv.x0 = InverseLerp(whole.x0, whole.x1, c.x0);
        dest.x0 = c.x0;
    }
    if ((clip.flags & SPRITE_CLIP_TOP) && c.y0 > dest.y0)
    {
        uv.y0 = InverseLerp(whole.y0, whole.y1, c.y0);
        dest.y0 = c.y0;
    }
    if ((clip.flags & SPRITE_CLIP_BOTTOM) && dest.y1 > c.y1)
    {
        uv.y1 = InverseLerp(whole.y0, whole.y1, c.y1);
        dest.y1 = c.y1;
    }
    *pDest = dest;
    *pUV = uv;
    // An image wholly beyond an enabled edge ends up with its coordinates meeting or crossed, and
    // the result is false. Both outputs are written even then, so callers must test the result
    // before drawing.
    return uv.x1 > uv.x0 && uv.y1 > uv.y0;
}

void SpriteDrawClipped(XAsset* pTexture, float x, float y, const SpriteClip& clip)
{
    RectF dest, uv;
    if (SpriteClipRect(pTexture, x, y, clip, &dest, &uv))
        SpriteDrawRectUV(pTexture, dest, uv, gSpriteColorDefault, nullptr);
}

void SpriteDrawClippedMatrix(XAsset* pTexture, const Mat3& m, float x, float y, const SpriteClip& clip)
{
    SpriteDrawClippedMatrixColor(pTexture, m, x, y, gSpriteColorDefault, clip);
}

// Clipping happens before the transform, in the space of x and y, so the clip rectangle turns and
// scales along with the image.
void SpriteDrawClippedMatrixColor(XAsset* pTexture, const Mat3& m, float x, float y, SpriteColor color,
                                  const SpriteClip& clip)
{
    RectF dest, uv;
    if (SpriteClipRect(pTexture, x, y, clip, &dest, &uv))
        SpriteDrawRectMatrix(pTexture, m, dest, uv, color, nullptr);
}

RectF* SpriteUVFromStrip(RectF* pOut, int x, int y, int numCols, int numRows)
{
    // Columns and rows count from zero. The check also rules out a count of zero, which would be a
    // divisor below. Cell x 1, y 0 of a strip of 4 columns and 2 rows gives {0.25, 0, 0.5, 0.5}.
    XASSERT(x >= 0 && x < numCols && y >= 0 && y < numRows);
    *pOut = RectF{(float)x / (float)numCols, (float)y / (float)numRows, (float)(x + 1) / (float)numCols,
                  (float)(y + 1) / (float)numRows};
    return pOut;
}

// ---- Solid shapes ----

void SpriteFillRect(RectF rect, ColorRgbaI color)
{
    SpriteDrawRectUV(SpriteWhitePixel(), rect, kWhiteUV, sSolid(color), nullptr);
}

void SpriteFillRectMatrix(const Mat3& m, RectF rect, ColorRgbaI color)
{
    SpriteDrawRectMatrix(SpriteWhitePixel(), m, rect, kWhiteUV, sSolid(color), nullptr);
}

// Left and right take the full height, top and bottom what lies between them.
static void sOutlineStrips(RectF rect, RectF pOut[4])
{
    // The strips are one unit thick and lie inside the rectangle. They do not overlap when it is
    // at least 2 units wide and high, so a translucent colour is not blended twice at the corners.
    // For {0, 0, 10, 6} the top strip runs from 1 to 9.
    pOut[0] = RectF{rect.x0, rect.y0, rect.x0 + 1.0f, rect.y1};
    pOut[1] = RectF{rect.x1 - 1.0f, rect.y0, rect.x1, rect.y1};
    pOut[2] = RectF{rect.x0 + 1.0f, rect.y0, rect.x1 - 1.0f, rect.y0 + 1.0f};
    pOut[3] = RectF{rect.x0 + 1.0f, rect.y1 - 1.0f, rect.x1 - 1.0f, rect.y1};
}

void SpriteDrawRectOutline(RectF rect, ColorRgbaI color)
{
    RectF strips[4];
    sOutlineStrips(rect, strips);
    for (const RectF& strip : strips)
        SpriteFillRect(strip, color);
}

void SpriteDrawRectOutlineMatrix(const Mat3& m, RectF rect, ColorRgbaI color)
{
    RectF strips[4];
    // The strips are cut before the transform, so the line thickness scales with m.
    sOutlineStrips(rect, strips);
    for (const RectF& strip : strips)
        SpriteFillRectMatrix(m, strip, color);
}

void SpriteDrawOrientedRect(Vec2 center, Vec2 direction, Vec2 size, ColorRgbaI color)
{
    // A unit square is scaled to size, then turned, then moved to the centre. Scaling has to come
    // before turning, or a long thin shape would be skewed, and moving comes last so that the
    // centre itself is not scaled or turned.
    Mat3 m = MAT3_IDENTITY;
    Mat3ScaleXY(&m, size.x, size.y);
    Mat3PreRotate(&m, Rotation2DFromDirection(direction));
    Mat3Translate(&m, center);
    Vec2 points[4];
    Vec2 uvs[4];
    SpriteQuadFromRect(RectF{-0.5f, -0.5f, 0.5f, 0.5f}, points);
    for (Vec2& point : points)
        point = Mat3TransformPoint2D(m, point);
    SpriteQuadFromRect(kWhiteUV, uvs);
    SpriteDrawQuad(SpriteWhitePixel(), points, uvs, sSolid(color), nullptr);
}

// Equal ends have no direction: drawing one would write NaN corners.
void SpriteDrawLine(Vec2 p0, Vec2 p1, Vec2 offset, ColorRgbaI color)
{
    Vec2 along = p1 - p0;
    if (along.x == 0.0f && along.y == 0.0f)
        return;
    // The line is a rectangle 2 units thick around the midpoint, its x size lying along the
    // direction. From (0, 0) to (30, 40) the centre is (15, 20), the direction (0.6, 0.8) and the
    // size 50 by 2.
    SpriteDrawOrientedRect((p0 + p1) * 0.5f + offset, Norm(along), Vec2{Len(along), 2.0f}, color);
}
