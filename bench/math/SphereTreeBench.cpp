// Sphere-tree queries against a linear scan of the same spheres, with the tree built from leaves
// in random order and sorted along x (the degenerate case: a deep, unbalanced tree).
#include "math/Intersect.h"
#include "math/Random.h"
#include "math/SphereTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

// A registered benchmark hands one query function to TreeQueries or ScanQueries, which makes a
// scene of the size given by the benchmark's argument and times batches of 64 queries over it. A
// query picks its ray or probe by index, writes a pointer for each hit into a buffer reused by all
// queries, and returns the number of hits. Those counts are summed into a value the compiler must
// keep, so the queries cannot be optimised away. Making the scene and building the tree happen
// before the timed loop.
const int QUERY_COUNT = 64;
// Equal to the largest scene registered below, so even a query that hits every sphere fits.
const int RESULT_CAPACITY = 4096;
const float WORLD_SIZE = 1000.0f;

// A flat world of objects of radius 1 to 10, and the rays and probe spheres cast into it.
struct Scene
{
    std::vector<Sphere> mSpheres;
    std::vector<Ray> mRays;
    std::vector<Sphere> mProbes;
};

Scene MakeScene(int count)
{
    Random r;
    Scene scene;
    for (int i = 0; i < count; i++)
    {
        Vec3 center = {RandomFloatRange(&r, 0, WORLD_SIZE), RandomFloatRange(&r, 0, WORLD_SIZE),
                       RandomFloatRange(&r, -5, 5)};
        scene.mSpheres.push_back(Sphere{RandomFloatRange(&r, 1, 10), center});
    }
    // The queries are drawn after the spheres from the same generator, so the number of spheres
    // also decides where the rays and probes lie.
    for (int i = 0; i < QUERY_COUNT; i++)
    {
        Vec3 from = {RandomFloatRange(&r, 0, WORLD_SIZE), RandomFloatRange(&r, 0, WORLD_SIZE), 0};
        Vec3 to = {RandomFloatRange(&r, 0, WORLD_SIZE), RandomFloatRange(&r, 0, WORLD_SIZE), 0};
        // Rays run in the plane z = 0 while centres lie up to 5 off it, so some spheres can never
        // be hit by a ray: one at z 4 with radius 2 ends at z 2.
        scene.mRays.push_back(Ray{from, Norm(to - from)});
        scene.mProbes.push_back(Sphere{20, to});
    }
    return scene;
}

// Runs the queries over a tree of the scene's spheres, linked in the given order.
template <typename Query>
void TreeQueries(benchmark::State& state, bool sorted, Query query)
{
    // The application-wide setup comes before the first tree call, and its counterpart runs only
    // after the tree has been disposed.
    SphereTreeInitForApp();
    Scene scene = MakeScene((int)state.range(0));
    // A copy is sorted, so the scene itself keeps its drawn order.
    std::vector<Sphere> order = scene.mSpheres;
    if (sorted)
        std::sort(order.begin(), order.end(), [](const Sphere& a, const Sphere& b) { return a.center.x < b.center.x; });
    SphereTree tree;
    SphereTreeInit(&tree);
    // The loop variable must stay a reference: the tree is given the address of each element as
    // its user pointer. For the same reason order may not be resized or sorted from here on.
    for (const Sphere& sphere : order)
        SphereTreeAddSphere(&tree, sphere, (void*)&sphere);
    SphereTreeUpdate(&tree);
    std::vector<void*> results(RESULT_CAPACITY);
    int found = 0;
    for (auto _ : state)
    {
        for (int q = 0; q < QUERY_COUNT; q++)
            found += query(&tree, scene, q, results.data());
        benchmark::DoNotOptimize(found);
    }
    // An item is one query, not one sphere, so the rates of tree and scan compare directly at
    // equal scene size.
    state.SetItemsProcessed(state.iterations() * QUERY_COUNT);
    SphereTreeDispose(&tree);
    SphereTreeDisposeForApp();
}

template <typename Hits>
int LinearScan(const Scene& scene, void** ppResults, Hits hits)
{
    int count = 0;
    // Once the buffer is full the capacity test comes first and skips the hit test, so nothing is
    // written past the end. The stored pointers refer into the scene's own vector and hold only as
    // long as the scene does.
    for (const Sphere& sphere : scene.mSpheres)
    {
        if (count < RESULT_CAPACITY && hits(sphere))
            ppResults[count++] = (void*)&sphere;
    }
    return count;
}

template <typename Query>
void ScanQueries(benchmark::State& state, Query query)
{
    Scene scene = MakeScene((int)state.range(0));
    std::vector<void*> results(RESULT_CAPACITY);
    int found = 0;
    // The same loop as in TreeQueries, so the two differ in the query alone.
    for (auto _ : state)
    {
        for (int q = 0; q < QUERY_COUNT; q++)
            found += query(scene, q, results.data());
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * QUERY_COUNT);
}

int TreeRay(const SphereTree* pTree, const Scene& scene, int q, void** ppResults)
{
    return SphereTreeIntersectRay(pTree, scene.mRays[q], ppResults, RESULT_CAPACITY);
}

int TreeSphere(const SphereTree* pTree, const Scene& scene, int q, void** ppResults)
{
    return SphereTreeIntersectSphere(pTree, scene.mProbes[q], ppResults, RESULT_CAPACITY);
}

int ScanRay(const Scene& scene, int q, void** ppResults)
{
    // The lambda keeps a reference to the ray, which is fine because LinearScan uses it only
    // during the call.
    const Ray& ray = scene.mRays[q];
    return LinearScan(scene, ppResults, [&ray](const Sphere& s) { return IntersectRaySphere(ray, s); });
}

int ScanSphere(const Scene& scene, int q, void** ppResults)
{
    const Sphere& probe = scene.mProbes[q];
    return LinearScan(scene, ppResults, [&probe](const Sphere& s) { return IntersectSphereSphere(probe, s); });
}

void QueryRay_SphereTreeRandom(benchmark::State& state) { TreeQueries(state, false, TreeRay); }
void QueryRay_SphereTreeSorted(benchmark::State& state) { TreeQueries(state, true, TreeRay); }
void QueryRay_LinearScan(benchmark::State& state) { ScanQueries(state, ScanRay); }
void QuerySphere_SphereTreeRandom(benchmark::State& state) { TreeQueries(state, false, TreeSphere); }
void QuerySphere_SphereTreeSorted(benchmark::State& state) { TreeQueries(state, true, TreeSphere); }
void QuerySphere_LinearScan(benchmark::State& state) { ScanQueries(state, ScanSphere); }

} // namespace

// The range doubles from 16 to 4096, giving nine scene sizes; the benchmark reads the current one
// through state.range(0).
BENCHMARK(QueryRay_SphereTreeRandom)->Name("QueryRay/SphereTreeRandom_vs_LinearScan")->RangeMultiplier(2)->Range(16, 4096);
BENCHMARK(QueryRay_SphereTreeSorted)->Name("QueryRay/SphereTreeSorted_vs_LinearScan")->RangeMultiplier(2)->Range(16, 4096);
BENCHMARK(QueryRay_LinearScan)->Name("QueryRay/LinearScan")->RangeMultiplier(2)->Range(16, 4096);
BENCHMARK(QuerySphere_SphereTreeRandom)->Name("QuerySphere/SphereTreeRandom_vs_LinearScan")->RangeMultiplier(2)->Range(16, 4096);
BENCHMARK(QuerySphere_SphereTreeSorted)->Name("QuerySphere/SphereTreeSorted_vs_LinearScan")->RangeMultiplier(2)->Range(16, 4096);
BENCHMARK(QuerySphere_LinearScan)->Name("QuerySphere/LinearScan")->RangeMultiplier(2)->Range(16, 4096);
