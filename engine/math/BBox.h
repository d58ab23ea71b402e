// Axis-aligned boxes in 3-D. Containment and overlap include the faces.
#pragma once

#include "math/Vector.h"

#include <cstdint>

struct BBox
{
    Vec3 p0;            // minimum corner
    Vec3 p1;            // maximum corner
};

struct BBoxI
{
    Vec3I p0;
    Vec3I p1;
};

constexpr int BBOX_CORNER_COUNT = 8;

// Outcode bits: the faces a point lies beyond, at most one per axis. The z pair runs the other way
// about from x and y.
constexpr uint32_t BBOX_OUT_X_ABOVE = 0x01;
constexpr uint32_t BBOX_OUT_X_BELOW = 0x02;
constexpr uint32_t BBOX_OUT_Y_ABOVE = 0x04;
constexpr uint32_t BBOX_OUT_Y_BELOW = 0x08;
constexpr uint32_t BBOX_OUT_Z_BELOW = 0x10;
constexpr uint32_t BBOX_OUT_Z_ABOVE = 0x20;

inline BBox BBoxSet(Vec3 p0, Vec3 p1) { return BBox{p0, p1}; }
BBox BBoxFromCenterRadius(Vec3 center, float radius);
BBox BBoxFromTriangle(Vec3 a, Vec3 b, Vec3 c);
// Per axis a coordinate below p0 becomes p0's, else one above p1 becomes p1's.
void BBoxAddPoint(BBox* pBox, Vec3 p);
void BBoxOffset(BBox* pBox, Vec3 v);
inline Vec3 BBoxSize(const BBox& box) { return box.p1 - box.p0; }
inline Vec3 BBoxCenter(const BBox& box) { return (box.p0 + box.p1) * 0.5f; }
// Corner k takes x from p1 when bit 0 of k is set, y with bit 1, z with bit 2.
void BBoxCorners(const BBox& box, Vec3 pOut[BBOX_CORNER_COUNT]);
bool BBoxContainsPoint(const BBox& box, Vec3 p);
bool BBoxContainsBBox(const BBox& a, const BBox& b);
bool BBoxOverlaps(const BBox& a, const BBox& b);                    // touching overlaps
uint32_t BBoxOutcode(const BBox& box, Vec3 p);
BBoxI BBoxIFromCenterRadius(Vec3I center, int radius);
