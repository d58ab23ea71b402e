/*
 * Builds, places, divides and combines rectangles given and returned by value. Alignment is
 * reduced to placement by fractions, and placement to interpolation along each axis. The float
 * functions that compare edges mostly assert that the rect is normalised, since low and high edges
 * mean nothing otherwise. The int functions widen or wrap their sums so that extreme coordinates
 * do not overflow.
 */
#include "Rect.h"

#include "Rand.h"

#include "core/XAssert.h"
#include "render/Alignment.h"

#include <cstdint>

RectF RectFromPoints(Vec2 a, Vec2 b)
{
    // The corners may come in any order: (5, 1) and (2, 4) give the edges 2, 1, 5, 4.
    Vec2 low = Min(a, b);
    Vec2 high = Max(a, b);
    return RectF{low.x, low.y, high.x, high.y};
}

RectF RectFromCenterSize(Vec2 center, Vec2 size)
{
    return RectFromCorners(center - size / 2.0f, center + size / 2.0f);
}

RectF RectScaleAboutPoint(RectF r, Vec2 p, float scale)
{
    // Each edge's distance from p is multiplied, so p keeps its place in the rect. A negative
    // scale swaps the edges and leaves the rect unnormalised.
    return RectF{p.x + (r.x0 - p.x) * scale, p.y + (r.y0 - p.y) * scale, p.x + (r.x1 - p.x) * scale,
                 p.y + (r.y1 - p.y) * scale};
}

RectF RectAlign(RectF r, Vec2 size, int alignment)
{
    Vec2 percent = AlignmentGetOffsetPercent(alignment);
    // The same fractions serve as anchor and pivot, so a corner meets the same corner and a centre
    // meets the centre.
    return RectPlaceAtPercent(r, percent, size, percent);
}

RectF RectPlaceAtPercent(RectF r, Vec2 anchor, Vec2 size, Vec2 pivot)
{
    // In a rect from 0 to 100, a size of 20 with anchor and pivot 0.5 starts at 50 - 10 = 40 and
    // ends at 60.
    float x0 = Lerp(r.x0, r.x1, anchor.x) - Lerp(0.0f, size.x, pivot.x);
    float y0 = Lerp(r.y0, r.y1, anchor.y) - Lerp(0.0f, size.y, pivot.y);
    return RectF{x0, y0, x0 + size.x, y0 + size.y};
}

int RectSlice(RectF* pOut, RectF rect, int cols, int rows, float gapX, float gapY)
{
    XASSERT(cols > 0 && rows > 0);
    // Only the gaps between cells are taken off, none at the borders. A width of 100 in 3 columns
    // with gap 5 gives cells of 30 at 0, 35 and 70, the last ending at 100.
    float w = (RectWidth(rect) - gapX * (float)(cols - 1)) / (float)cols;
    float h = (RectHeight(rect) - (float)(rows - 1) * gapY) / (float)rows;
    float stepX = gapX + w;
    float stepY = gapY + h;
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < cols; j++)
        {
            float x = rect.x0 + (float)j * stepX;
            float y = rect.y0 + (float)i * stepY;
            pOut[j + cols * i] = RectF{x, y, x + w, y + h};
        }
    }
    return cols * rows;
}

bool RectContains(RectF r, Vec2 p)
{
    XASSERT(RectIsNormalized(r));
    return r.x0 <= p.x && p.x <= r.x1 && r.y0 <= p.y && p.y <= r.y1;
}

Vec2 RectCenterFloor(RectF r)
{
    Vec2 center = RectCenter(r);
    // Floor rounds down for negative centres too: -0.5 becomes -1, not 0.
    return Vec2{std::floor(center.x), std::floor(center.y)};
}

Vec2 RectTopLeft(RectF r)
{
    XASSERT(RectIsNormalized(r));
    return Vec2{r.x0, r.y0};
}

Vec2 RectBottomRight(RectF r)
{
    XASSERT(RectIsNormalized(r));
    return Vec2{r.x1, r.y1};
}

void RectCorners(RectF r, Vec2 pOut[RECT_CORNER_COUNT])
{
    pOut[0] = Vec2{r.x0, r.y0};
    pOut[1] = Vec2{r.x1, r.y0};
    pOut[2] = Vec2{r.x0, r.y1};
    pOut[3] = Vec2{r.x1, r.y1};
}

Vec2 RectClampPoint(RectF r, Vec2 p)
{
    // Clamp asserts that its limits are in order, so r must be normalised here as well.
    return Vec2{Clamp(p.x, r.x0, r.x1), Clamp(p.y, r.y0, r.y1)};
}

Vec2 RectRandomPoint(RectF r)
{
    // Two statements: the x draw must come first.
    float x = RandFloatRange(r.x0, r.x1);
    float y = RandFloatRange(r.y0, r.y1);
    return Vec2{x, y};
}

RectF RectInflate(RectF r, Vec2 p)
{
    XASSERT(RectIsNormalized(r));
    // Each Vec2 is used as an interval on one axis, x its low end and y its high end; hence the
    // crossed order in the result.
    Vec2 xRange = {r.x0, r.x1};
    Vec2 yRange = {r.y0, r.y1};
    RangeExtend(&xRange, p.x);
    RangeExtend(&yRange, p.y);
    return RectF{xRange.x, yRange.x, xRange.y, yRange.y};
}

RectF RectUnion(RectF r0, RectF r1)
{
    XASSERT(RectIsNormalized(r0));
    // An all-zero rect is not treated as empty: it counts as the point (0, 0), and the union
    // stretches to reach it.
    return RectF{MinFloat(r0.x0, r1.x0), MinFloat(r0.y0, r1.y0), MaxFloat(r0.x1, r1.x1), MaxFloat(r0.y1, r1.y1)};
}

RectF RectIntersect(RectF r0, RectF r1)
{
    XASSERT(RectIsNormalized(r0));
    RectF result = {MaxFloat(r0.x0, r1.x0), MaxFloat(r0.y0, r1.y0), MinFloat(r0.x1, r1.x1), MinFloat(r0.y1, r1.y1)};
    // The comparison is strict so that touching rects keep their shared edge: 0 to 5 and 5 to 9
    // give 5 to 5.
    if (result.x1 < result.x0 || result.y1 < result.y0)
        return RectF{0.0f, 0.0f, 0.0f, 0.0f};
    return result;
}

Vec2I RectICenter(RectI r)
{
    // Summed in 64 bits so edges near the int limits cannot overflow; the division truncates.
    return Vec2I{(int)(((int64_t)r.l + r.r) / 2), (int)(((int64_t)r.t + r.b) / 2)};
}

RectI RectIOffset(RectI r, Vec2I v)
{
    return RectI{WrapAddInt(r.l, v.x), WrapAddInt(r.t, v.y), WrapAddInt(r.r, v.x), WrapAddInt(r.b, v.y)};
}

void RectIAddPoint(RectI* pRect, Vec2I p)
{
    // At most one edge per axis moves, so the rect must start with l <= r and t <= b, for example
    // with both corners on the first point. An inverted rect would take the point on one edge
    // only.
    if (p.x < pRect->l)
        pRect->l = p.x;
    else if (p.x > pRect->r)
        pRect->r = p.x;
    if (p.y < pRect->t)
        pRect->t = p.y;
    else if (p.y > pRect->b)
        pRect->b = p.y;
}
