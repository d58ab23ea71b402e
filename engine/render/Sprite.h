// Sprites: the batcher that every 2-D draw ends in (quads of one texture and one material
// collected into a dynamic vertex buffer and drawn together), and the drawing operations that
// reduce a texture placed on the screen to such quads. Screen pixels, origin top left, y down;
// texture coordinates 0..1 across the whole texture. Every draw happens inside a span
// (SpriteDrawBegin ... SpriteDrawEnd), which the renderer opens.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "render/Color.h"

struct MaterialState;
struct XAsset;

constexpr int MAX_SPRITE_PER_DRAW = 1024;      // quads in one draw call

// Edges of a clip region that clip; the others let the sprite through.
enum SpriteClipEdge
{
    SPRITE_CLIP_RIGHT = 1,    // x1
    SPRITE_CLIP_LEFT = 2,     // x0
    SPRITE_CLIP_TOP = 4,      // y0
    SPRITE_CLIP_BOTTOM = 8,   // y1
};

struct SpriteClip
{
    RectF rect;
    int flags;                // SpriteClipEdge bits
};

// ---- The batcher ----

// The renderer's start and end. The graphics buffers are not released here: they live as long as
// the back end does, and are made again at a span start when the back end no longer knows them.
void SpriteInitForApp();
void SpriteDisposeForApp();
void SpriteDrawBegin();
void SpriteDrawEnd();                          // draws what is pending
// One quad: four points and texture coordinates in strip order (top left, top right, bottom
// left, bottom right), one colour or, with perVertexColors, four. Null texture: the material's
// own; null material: sys/sprite.material.
void SpriteDrawVerts(const Vec2 points[4], const Vec2 uvs[4], const SpriteColor* pColors, bool perVertexColors,
                     XAsset* pTexture, XAsset* pMaterial);
// Draws and empties the batch if it holds sprites; for anything that changes global state or
// draws on its own and must see earlier sprites first.
void SpriteDrawBuffers();
void SpriteSetOffset(float x, float y);        // added to every position by the drawing operations
Vec2 SpriteGetOffset();
MaterialState* SpriteGetDefaultMaterialInCache();
MaterialState* SpriteGetMaterialInCache(XAsset* pMaterial);   // bound on first use
MaterialState* SpritePutMaterialInCache(XAsset* pMaterial);
void SpriteReleaseMaterialCache();             // the next span binds the default material again
// A material or shader asset was unloaded: the cached states are dropped and built again on next use.
void SpriteOnMaterialDetach();
void SpriteOnShaderDetach();
// Later sprites are drawn through the projective map taking the screen's corners to these four
// (strip order); the reset goes back to the plain screen. Both draw what is pending first.
void SpriteSetScreenQuadTransform(const Vec2 corners[4]);
void SpriteResetScreenTransform();

// ---- Drawing operations ----
// W × H is the texture's size in pixels; a pixel rectangle r is in texels and becomes the
// texture coordinates r / (W, H). Members without a colour draw the texture as it is; the
// additive ones use sys/spriteadditive.material, the others the default material.

void SpriteQuadFromRect(RectF rect, Vec2 pOut[4]);   // (x0, y0), (x1, y0), (x0, y1), (x1, y1)

// The four the others reduce to (the triangle repeats its third point).
void SpriteDrawRectUV(XAsset* pTexture, RectF dest, RectF uv, SpriteColor color, XAsset* pMaterial);
void SpriteDrawQuad(XAsset* pTexture, const Vec2 points[4], const Vec2 uvs[4], SpriteColor color, XAsset* pMaterial);
void SpriteDrawTriangle(XAsset* pTexture, const Vec2 points[3], const Vec2 uvs[3], SpriteColor color,
                        XAsset* pMaterial);
// The used part of the texture at its pixel size, centred on the origin, through m.
void SpriteDrawMatrix(XAsset* pTexture, const Mat3& m, RectF uv, SpriteColor color, XAsset* pMaterial);
void SpriteDrawRectMatrix(XAsset* pTexture, const Mat3& m, RectF dest, RectF uv, SpriteColor color,
                          XAsset* pMaterial);

// The texture's top left at (x, y).
void SpriteDraw(XAsset* pTexture, float x, float y);
void SpriteDrawScaled(XAsset* pTexture, float x, float y, float sx, float sy);
void SpriteDrawColor(XAsset* pTexture, float x, float y, SpriteColor color);
void SpriteDrawColorScaled(XAsset* pTexture, float x, float y, SpriteColor color, float sx, float sy);
void SpriteDrawSubRect(XAsset* pTexture, float x, float y, RectF source);
void SpriteDrawSubRectScaled(XAsset* pTexture, float x, float y, RectF source, float sx, float sy);
void SpriteDrawSubRectColorScaled(XAsset* pTexture, float x, float y, RectF source, SpriteColor color, float sx,
                                  float sy);
void SpriteDrawSubRectToRect(XAsset* pTexture, RectF dest, RectF source);
void SpriteDrawSubRectToRectColor(XAsset* pTexture, RectF dest, RectF source, SpriteColor color);
// A pixel rectangle of the texture into a destination rectangle under the parent transform.
void SpriteDrawSubRectMatrix(XAsset* pTexture, const Mat3& parent, RectF dest, RectF source, SpriteColor color);
void SpriteDrawAdditive(XAsset* pTexture, float x, float y, SpriteColor color);
void SpriteDrawAdditiveScaled(XAsset* pTexture, float x, float y, SpriteColor color, float sx, float sy);
void SpriteDrawSubRectAdditiveScaled(XAsset* pTexture, float x, float y, RectF source, SpriteColor color, float sx,
                                     float sy);

// Centred on the transform's origin.
void SpriteDrawTransformed(XAsset* pTexture, const Mat3& m);
// Centred at (x, y), turned by the angle in radians.
void SpriteDrawRotated(XAsset* pTexture, float x, float y, float angle, float sx, float sy);
void SpriteDrawRotatedColor(XAsset* pTexture, float x, float y, float angle, float sx, float sy, SpriteColor color);

// In the parent's space.
void SpriteDrawParentedMatrix(XAsset* pTexture, const Mat3& parent, const Mat3& local, RectF uv, SpriteColor color);
// The texture's top left at (x, y).
void SpriteDrawParented(XAsset* pTexture, const Mat3& parent, float x, float y, SpriteColor color);
// Scaled about the centre of the unscaled image placed at (x, y).
void SpriteDrawParentedScaledCentered(XAsset* pTexture, const Mat3& parent, float x, float y, float sx, float sy,
                                      SpriteColor color);
// The scaled image's top left at (x, y).
void SpriteDrawParentedScaled(XAsset* pTexture, const Mat3& parent, float x, float y, float sx, float sy,
                              SpriteColor color);
void SpriteDrawParentedRotated(XAsset* pTexture, const Mat3& parent, float x, float y, float angle, float sx,
                               float sy, SpriteColor color);   // centred at (x, y)
// The cut-out's top left at (x, y).
void SpriteDrawParentedSubRect(XAsset* pTexture, const Mat3& parent, float x, float y, RectF source,
                               SpriteColor color);

// Placed in the rectangle by an alignment code 1-9.
void SpriteDrawAligned(XAsset* pTexture, RectF rect, int alignment);
void SpriteDrawAlignedSnapped(XAsset* pTexture, RectF rect, int alignment);   // on whole pixels
void SpriteDrawAlignedOffset(XAsset* pTexture, RectF rect, int alignment, Vec2 offset);
void SpriteDrawAlignedColor(XAsset* pTexture, RectF rect, SpriteColor color, int alignment);
void SpriteDrawAlignedScaled(XAsset* pTexture, RectF rect, int alignment, float scale);
void SpriteDrawAlignedColorScaled(XAsset* pTexture, RectF rect, int alignment, SpriteColor color, float scale);
void SpriteDrawParentedAligned(XAsset* pTexture, const Mat3& parent, RectF rect, int alignment);

// The texture at (x, y) cut by the clip region's enabled edges; nothing when nothing is left.
void SpriteDrawClipped(XAsset* pTexture, float x, float y, const SpriteClip& clip);
void SpriteDrawClippedMatrix(XAsset* pTexture, const Mat3& m, float x, float y, const SpriteClip& clip);
void SpriteDrawClippedMatrixColor(XAsset* pTexture, const Mat3& m, float x, float y, SpriteColor color,
                                  const SpriteClip& clip);
// True when something of the texture at (x, y) is left inside the clip region.
bool SpriteClipRect(XAsset* pTexture, float x, float y, const SpriteClip& clip, RectF* pDest, RectF* pUV);
// Cell (x, y) of a texture cut into numCols × numRows cells.
RectF* SpriteUVFromStrip(RectF* pOut, int x, int y, int numCols, int numRows);

// Solid shapes in one colour.
void SpriteFillRect(RectF rect, ColorRgbaI color);
void SpriteFillRectMatrix(const Mat3& m, RectF rect, ColorRgbaI color);
// A frame one pixel wide inside the rectangle.
void SpriteDrawRectOutline(RectF rect, ColorRgbaI color);
void SpriteDrawRectOutlineMatrix(const Mat3& m, RectF rect, ColorRgbaI color);
// size.x × size.y about center, its x axis along the unit direction.
void SpriteDrawOrientedRect(Vec2 center, Vec2 direction, Vec2 size, ColorRgbaI color);
// Two pixels thick, moved by offset; nothing for equal ends.
void SpriteDrawLine(Vec2 p0, Vec2 p1, Vec2 offset, ColorRgbaI color);
