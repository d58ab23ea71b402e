// Rectangles: floats for screen layout and hit testing, ints for pixel work. Plain values.
#pragma once

#include "math/Vector.h"

// y grows downwards; all edges inclusive. The all-zero rect is what RectIntersect gives for rects
// that do not meet.
struct RectF
{
    float x0;
    float y0;
    float x1;
    float y1;
};

// Left and top inclusive, right and bottom exclusive. Arithmetic wraps like Vec2I.
struct RectI
{
    int l;
    int t;
    int r;
    int b;
};

constexpr int RECT_CORNER_COUNT = 4;

// RectF construction.

inline RectF RectSet(float x0, float y0, float x1, float y1) { return RectF{x0, y0, x1, y1}; }
inline RectF RectSetXYWH(float x, float y, float w, float h) { return RectF{x, y, x + w, y + h}; }
inline RectF RectFromCorners(Vec2 a, Vec2 b) { return RectF{a.x, a.y, b.x, b.y}; }      // no reordering
RectF RectFromPoints(Vec2 a, Vec2 b);                                                     // normalised
RectF RectFromCenterSize(Vec2 center, Vec2 size);
inline RectF RectFFromRectI(RectI r) { return RectF{(float)r.l, (float)r.t, (float)r.r, (float)r.b}; }
RectF RectScaleAboutPoint(RectF r, Vec2 p, float scale);
inline RectF RectGrow(RectF r, float m) { return RectF{r.x0 - m, r.y0 - m, r.x1 + m, r.y1 + m}; }   // m < 0 shrinks
inline RectF RectGrowXY(RectF r, Vec2 m) { return RectF{r.x0 - m.x, r.y0 - m.y, r.x1 + m.x, r.y1 + m.y}; }
inline RectF RectOffset(RectF r, Vec2 v) { return RectF{r.x0 + v.x, r.y0 + v.y, r.x1 + v.x, r.y1 + v.y}; }
// A rect of the given size whose point at the alignment code's fractions (1-9) lies on r's.
RectF RectAlign(RectF r, Vec2 size, int alignment);
// A rect of the given size whose point at fractions pivot lies on r's point at fractions anchor.
RectF RectPlaceAtPercent(RectF r, Vec2 anchor, Vec2 size, Vec2 pivot);
// Cuts rect into cols × rows cells separated by the gaps, written row by row, left to right;
// pOut holds cols × rows rects. Returns the cell count.
int RectSlice(RectF* pOut, RectF rect, int cols, int rows, float gapX, float gapY);

// RectF queries.

inline bool RectIsNormalized(RectF r) { return r.x1 >= r.x0 && r.y1 >= r.y0; }   // false for NaN
bool RectContains(RectF r, Vec2 p);                                              // asserts r normalised
inline bool RectOverlaps(RectF a, RectF b)                                        // touching overlaps
{
    return b.x0 <= a.x1 && b.x1 >= a.x0 && b.y0 <= a.y1 && b.y1 >= a.y0;
}
inline float RectWidth(RectF r) { return r.x1 - r.x0; }
inline float RectHeight(RectF r) { return r.y1 - r.y0; }
inline Vec2 RectSize(RectF r) { return Vec2{RectWidth(r), RectHeight(r)}; }
inline Vec2 RectCenter(RectF r) { return Vec2{(r.x0 + r.x1) / 2.0f, (r.y0 + r.y1) / 2.0f}; }
Vec2 RectCenterFloor(RectF r);
Vec2 RectTopLeft(RectF r);                                                       // asserts r normalised
Vec2 RectBottomRight(RectF r);                                                   // asserts r normalised
inline Vec2 RectPointAtPercent(RectF r, Vec2 t) { return Vec2{Lerp(r.x0, r.x1, t.x), Lerp(r.y0, r.y1, t.y)}; }
// (x0, y0), (x1, y0), (x0, y1), (x1, y1).
void RectCorners(RectF r, Vec2 pOut[RECT_CORNER_COUNT]);
Vec2 RectClampPoint(RectF r, Vec2 p);
Vec2 RectRandomPoint(RectF r);                                                   // x, then y, from gRandom
inline bool operator==(RectF a, RectF b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }
inline bool operator!=(RectF a, RectF b) { return !(a == b); }

// RectF combination; each asserts that its first rect is normalised.

RectF RectInflate(RectF r, Vec2 p);                                              // grown to hold p
RectF RectUnion(RectF r0, RectF r1);
RectF RectIntersect(RectF r0, RectF r1);        // zero width or height when touching; all zero when apart

// RectI.

inline RectI RectISet(int l, int t, int r, int b) { return RectI{l, t, r, b}; }
inline int RectIWidth(RectI r) { return WrapSubInt(r.r, r.l); }
inline int RectIHeight(RectI r) { return WrapSubInt(r.b, r.t); }
inline Vec2I RectISize(RectI r) { return Vec2I{RectIWidth(r), RectIHeight(r)}; }
Vec2I RectICenter(RectI r);                                                      // truncates toward zero
inline bool RectIContains(RectI r, Vec2I p) { return r.l <= p.x && p.x < r.r && r.t <= p.y && p.y < r.b; }
inline bool RectIOverlaps(RectI a, RectI b)                                       // touching does not
{
    return a.l < b.r && a.t < b.b && b.l < a.r && b.t < a.b;
}
RectI RectIOffset(RectI r, Vec2I v);
// Per axis a coordinate below l (t) becomes l (t), else one above r (b) becomes r (b).
void RectIAddPoint(RectI* pRect, Vec2I p);
inline bool operator==(RectI a, RectI b) { return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b; }
