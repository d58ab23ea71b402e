/*
 * Builds axis-aligned boxes, grows and moves them, and tests points and other boxes against them.
 * The tests rely on p0 being at or below p1 on each axis, and nothing here sorts the corners, so a
 * negative radius gives an inverted box. BBoxCorners and BBoxOutcode turn a box into the indexed
 * points and bit masks that plane and ray tests work from.
 */
#include "BBox.h"

BBox BBoxFromCenterRadius(Vec3 center, float radius)
{
    Vec3 extent = {radius, radius, radius};
    return BBox{center - extent, center + extent};
}

BBox BBoxFromTriangle(Vec3 a, Vec3 b, Vec3 c)
{
    // A zero-size box at a already has its corners in order, which BBoxAddPoint needs.
    BBox box = {a, a};
    BBoxAddPoint(&box, b);
    BBoxAddPoint(&box, c);
    return box;
}

static void sExtendAxis(float* pLow, float* pHigh, float value)
{
    // One value moves at most one end, so low <= high must hold beforehand: from low 9 and high
    // -9, adding 5 would change low alone.
    if (value < *pLow)
        *pLow = value;
    else if (value > *pHigh)
        *pHigh = value;
}

void BBoxAddPoint(BBox* pBox, Vec3 p)
{
    sExtendAxis(&pBox->p0.x, &pBox->p1.x, p.x);
    sExtendAxis(&pBox->p0.y, &pBox->p1.y, p.y);
    sExtendAxis(&pBox->p0.z, &pBox->p1.z, p.z);
}

void BBoxOffset(BBox* pBox, Vec3 v)
{
    pBox->p0 += v;
    pBox->p1 += v;
}

void BBoxCorners(const BBox& box, Vec3 pOut[BBOX_CORNER_COUNT])
{
    for (int k = 0; k < BBOX_CORNER_COUNT; k++)
    {
        // Corner 5 is binary 101, so it takes x and z from p1 and y from p0.
        pOut[k] = Vec3{(k & 1) ? box.p1.x : box.p0.x, (k & 2) ? box.p1.y : box.p0.y,
                       (k & 4) ? box.p1.z : box.p0.z};
    }
}

bool BBoxContainsPoint(const BBox& box, Vec3 p)
{
    return box.p0.x <= p.x && p.x <= box.p1.x && box.p0.y <= p.y && p.y <= box.p1.y && box.p0.z <= p.z &&
           p.z <= box.p1.z;
}

bool BBoxContainsBBox(const BBox& a, const BBox& b)
{
    return a.p0.x <= b.p0.x && a.p0.y <= b.p0.y && a.p0.z <= b.p0.z && a.p1.x >= b.p1.x && a.p1.y >= b.p1.y &&
           a.p1.z >= b.p1.z;
}

bool BBoxOverlaps(const BBox& a, const BBox& b)
{
    // A gap on one axis is enough to part the boxes; the strict comparison lets equal faces
    // overlap.
    if (a.p0.x > b.p1.x || b.p0.x > a.p1.x)
        return false;
    if (a.p0.y > b.p1.y || b.p0.y > a.p1.y)
        return false;
    return !(a.p0.z > b.p1.z || b.p0.z > a.p1.z);
}

// The bit for beyond the minimum, the bit for beyond the maximum, or 0.
static uint32_t sAxisOutcode(float value, float low, float high, uint32_t below, uint32_t above)
{
    if (value > high)
        return above;
    return value < low ? below : 0;
}

uint32_t BBoxOutcode(const BBox& box, Vec3 p)
{
    return sAxisOutcode(p.x, box.p0.x, box.p1.x, BBOX_OUT_X_BELOW, BBOX_OUT_X_ABOVE) |
           sAxisOutcode(p.y, box.p0.y, box.p1.y, BBOX_OUT_Y_BELOW, BBOX_OUT_Y_ABOVE) |
           sAxisOutcode(p.z, box.p0.z, box.p1.z, BBOX_OUT_Z_BELOW, BBOX_OUT_Z_ABOVE);
}

BBoxI BBoxIFromCenterRadius(Vec3I center, int radius)
{
    Vec3I extent = {radius, radius, radius};
    return BBoxI{center - extent, center + extent};
}
