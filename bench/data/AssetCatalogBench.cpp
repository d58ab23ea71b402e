// Handle lookups as definitions and code make them: 2048 asset paths written in mixed case with
// either separator, each normalised and looked up. The baseline normalises the same way into a
// std::string and looks it up in a std::unordered_map sized for the paths.
#include "data/AssetCatalog.h"

#include "data/AssetType.h"
#include "data/DataSystem.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int PATH_COUNT = 2048;

struct BenchPath
{
    // Kept in mixed case with mixed separators, so that normalising has work to do in each lookup.
    std::string written;                     // as a file spells it
    int32_t type;
};

std::vector<BenchPath> BenchPaths()
{
    static const char* const folders[] = {"Res\\Textures\\Monsters\\", "res/flanims/Knights/", "RES/sounds/combat/",
                                          "sys\\Materials/", "res/particles/effects/"};
    static const char* const extensions[] = {".Texture", ".flanim", ".SOUND", ".material", ".particle"};
    // Runs parallel to extensions: one index picks both, so the two lists must keep the same
    // order.
    static const int32_t types[] = {ASSET_TYPE_TEXTURE, ASSET_TYPE_FLANIM, ASSET_TYPE_SOUND, ASSET_TYPE_MATERIAL,
                                    ASSET_TYPE_PARTICLE};
    std::vector<BenchPath> paths;
    // The folder changes with each path and the extension after every five, so 25 paths in a row
    // cover each pairing. Path 7 takes folder 2 and extension 1:
    // "RES/sounds/combat/Asset_7.flanim". The number keeps paths distinct even after case and
    // separators are folded.
    for (int i = 0; i < PATH_COUNT; i++)
        paths.push_back({std::string(folders[i % 5]) + "Asset_" + std::to_string(i) + extensions[(i / 5) % 5],
                         types[(i / 5) % 5]});
    return paths;
}

std::string NormalizedStd(const std::string& path)
{
    std::string normal = path;
    for (char& c : normal)
        c = c == '\\' ? '/' : (char)std::tolower((unsigned char)c);
    return normal;
}

void AssetCatalogFindMixedCase(benchmark::State& state)
{
    DataSystemInitForApp();
    std::vector<BenchPath> paths = BenchPaths();
    std::vector<XString> written;
    for (const BenchPath& path : paths)
    {
        // Asking for a pointer by path is what makes the path known to the catalog; the check
        // below fails if a lookup does not find it. The XString is built here so that the timed
        // loop pays for the lookup and not for making its argument.
        AssetPtrFromPath(path.written.c_str(), path.type);
        written.push_back(XString(path.written.c_str()));
    }
    for (const XString& path : written)
    {
        if (AssetCatalogFindAsset(path) == nullptr)
            state.SkipWithError("a path was not found");
    }
    for (auto _ : state)
    {
        for (const XString& path : written)
            benchmark::DoNotOptimize(AssetCatalogFindAsset(path));
    }
    state.SetItemsProcessed(state.iterations() * PATH_COUNT);
    DataSystemDisposeForApp();
}
BENCHMARK(AssetCatalogFindMixedCase)->Name("FindMixedCase/AssetCatalog_vs_StdUnorderedMap");

void StdUnorderedMapFindMixedCase(benchmark::State& state)
{
    std::vector<BenchPath> paths = BenchPaths();
    // The map points into paths, which must not grow once this is filled, or the pointers would
    // dangle.
    std::unordered_map<std::string, const BenchPath*> map;
    map.reserve(PATH_COUNT);
    for (const BenchPath& path : paths)
        map.emplace(NormalizedStd(path.written), &path);
    for (const BenchPath& path : paths)
    {
        if (map.find(NormalizedStd(path.written)) == map.end())
            state.SkipWithError("a path was not found");
    }
    // Normalising stays inside the timed loop, because the catalog's lookup is also handed the
    // path as written.
    for (auto _ : state)
    {
        for (const BenchPath& path : paths)
            benchmark::DoNotOptimize(map.find(NormalizedStd(path.written)));
    }
    state.SetItemsProcessed(state.iterations() * PATH_COUNT);
}
BENCHMARK(StdUnorderedMapFindMixedCase)->Name("FindMixedCase/StdUnorderedMap");

} // namespace
