// Overlap tests of 10,000 pairs of convex shapes (circles, boxes and polygons of up to 8 points)
// placed at random: IntersectShape2Shape2 against Box2D's b2TestOverlap on the same shapes at
// identity transforms. The verdicts are compared first; pairs within 0.05 of touching are left out,
// as Box2D's polygons carry a skin of b2_polygonRadius. Without Box2D the program holds no cases of
// this file.
#if GORB_HAVE_BOX2D

#include "math/Shape2.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr int OVERLAP_PAIRS = 10000;
constexpr float OVERLAP_TOUCH_MARGIN = 0.05f;
constexpr int OVERLAP_MAX_POINTS = 8;

struct OverlapShape
{
    Shape2 ours;
    std::unique_ptr<b2Shape> theirs;
    float radius;       // a circle's, else 0
};

struct OverlapData
{
    std::vector<OverlapShape> a;
    std::vector<OverlapShape> b;
    bool sameVerdicts = false;
    int overlapping = 0;
};

OverlapShape MakeShape(std::mt19937* pRandom)
{
    std::uniform_real_distribution<float> place(-10.0f, 10.0f);
    std::uniform_real_distribution<float> size(0.3f, 3.0f);
    std::uniform_int_distribution<int> kind(0, 2);
    OverlapShape shape;
    Vec2 center = {place(*pRandom), place(*pRandom)};
    int which = kind(*pRandom);
    if (which == 0)
    {
        float radius = size(*pRandom);
        shape.ours = Shape2MakeCircle(center, radius);
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p.Set(center.x, center.y);
        circle->m_radius = radius;
        shape.theirs = std::move(circle);
        shape.radius = radius;
        return shape;
    }
    shape.radius = 0.0f;
    auto polygon = std::make_unique<b2PolygonShape>();
    if (which == 1)
    {
        float hw = size(*pRandom), hh = size(*pRandom);
        shape.ours = Shape2MakeBox(RectF{center.x - hw, center.y - hh, center.x + hw, center.y + hh});
        polygon->SetAsBox(hw, hh, b2Vec2(center.x, center.y), 0.0f);
    }
    else
    {
        // Points on a circle at increasing angles: convex, counter-clockwise.
        std::uniform_int_distribution<int> count(3, OVERLAP_MAX_POINTS);
        int n = count(*pRandom);
        float radius = size(*pRandom);
        std::uniform_real_distribution<float> jitter(0.1f, 0.9f);
        Vec2 points[OVERLAP_MAX_POINTS];
        b2Vec2 b2Points[OVERLAP_MAX_POINTS];
        for (int i = 0; i < n; i++)
        {
            float angle = 6.2831853f * ((float)i + jitter(*pRandom)) / (float)n;
            points[i] = Vec2{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
            b2Points[i].Set(points[i].x, points[i].y);
        }
        shape.ours = Shape2MakePolygon(points, n);
        polygon->Set(b2Points, n);
    }
    shape.theirs = std::move(polygon);
    return shape;
}

// How far apart the two shapes are (negative: how deep a circle reaches in); 0 when cores overlap.
float Gap(const OverlapShape& a, const OverlapShape& b)
{
    b2DistanceInput input;
    input.proxyA.Set(a.theirs.get(), 0);
    input.proxyB.Set(b.theirs.get(), 0);
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (output.distance <= 0.0f)
        return 0.0f;
    // Box2D keeps its polygons' skin in the proxies' radii; without radii the distance is between cores.
    return output.distance - a.radius - b.radius;
}

OverlapData& Data()
{
    static std::unique_ptr<OverlapData> sData;
    if (sData != nullptr)
        return *sData;
    sData = std::make_unique<OverlapData>();
    std::mt19937 random(41);
    b2Transform identity;
    identity.SetIdentity();
    sData->sameVerdicts = true;
    while ((int)sData->a.size() < OVERLAP_PAIRS)
    {
        OverlapShape a = MakeShape(&random);
        OverlapShape b = MakeShape(&random);
        float gap = Gap(a, b);
        if (gap != 0.0f && std::fabs(gap) <= OVERLAP_TOUCH_MARGIN)
            continue;
        bool ours = IntersectShape2Shape2(a.ours, b.ours);
        bool theirs = b2TestOverlap(a.theirs.get(), 0, b.theirs.get(), 0, identity, identity);
        sData->sameVerdicts = sData->sameVerdicts && ours == theirs;
        sData->overlapping += ours ? 1 : 0;
        sData->a.push_back(std::move(a));
        sData->b.push_back(std::move(b));
    }
    return *sData;
}

void OverlapOurs(benchmark::State& state)
{
    OverlapData& data = Data();
    if (!data.sameVerdicts)
    {
        state.SkipWithError("verdicts differ from Box2D's");
        return;
    }
    for (auto _ : state)
    {
        int hits = 0;
        for (int i = 0; i < OVERLAP_PAIRS; i++)
            hits += IntersectShape2Shape2(data.a[i].ours, data.b[i].ours) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["overlapping"] = (double)data.overlapping;
}

void OverlapBox2D(benchmark::State& state)
{
    OverlapData& data = Data();
    if (!data.sameVerdicts)
    {
        state.SkipWithError("verdicts differ from ours");
        return;
    }
    b2Transform identity;
    identity.SetIdentity();
    for (auto _ : state)
    {
        int hits = 0;
        for (int i = 0; i < OVERLAP_PAIRS; i++)
            hits += b2TestOverlap(data.a[i].theirs.get(), 0, data.b[i].theirs.get(), 0, identity, identity) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["overlapping"] = (double)data.overlapping;
}

} // namespace

BENCHMARK(OverlapOurs)->Name("ShapeOverlap/IntersectShape2Shape2_vs_b2TestOverlap");
BENCHMARK(OverlapBox2D)->Name("ShapeOverlap/b2TestOverlap");

#endif
