// Hash map against the standard and (when installed) Abseil maps on the same keys: 1024 entries, as
// the engine's large maps hold, with the table sized for them up front.
#include "core/XMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#if GORB_HAVE_ABSL
#include <absl/container/flat_hash_map.h>
#endif

namespace
{

constexpr int MAP_SIZE = 1024;

std::vector<int> SequentialKeys()
{
    std::vector<int> keys(MAP_SIZE);
    for (int i = 0; i < MAP_SIZE; i++)
        keys[i] = i;
    return keys;
}

std::vector<int> RandomKeys()
{
    std::mt19937 random(5489);
    std::vector<int> keys(MAP_SIZE);
    for (int& key : keys)
        key = (int)random();
    return keys;
}

// Paths as the asset catalog keys them: folders, a numbered name and a type extension.
std::vector<std::string> AssetPaths()
{
    static const char* const folders[] = {"res/textures/monsters/", "res/flanims/knights/", "res/sounds/combat/",
                                          "sys/materials/", "res/particles/effects/"};
    static const char* const types[] = {".texture", ".flanim", ".sound", ".material", ".particle"};
    std::vector<std::string> paths;
    for (int i = 0; i < MAP_SIZE; i++)
        paths.push_back(std::string(folders[i % 5]) + "asset_" + std::to_string(i) + types[(i / 5) % 5]);
    return paths;
}

std::vector<XString> AsXStrings(const std::vector<std::string>& texts)
{
    std::vector<XString> strings;
    for (const std::string& text : texts)
        strings.push_back(XString(text.c_str()));
    return strings;
}

// Finds and erases visit the keys in another order than the inserts.
template <typename K>
std::vector<K> Shuffled(std::vector<K> keys)
{
    std::shuffle(keys.begin(), keys.end(), std::mt19937(1234));
    return keys;
}

// Keys equal to the given ones that share no storage with them: a lookup compares two texts, as a
// lookup of a path made elsewhere does.
template <typename K>
std::vector<K> Fresh(const std::vector<K>& keys)
{
    return keys;
}

template <>
std::vector<XString> Fresh(const std::vector<XString>& keys)
{
    std::vector<XString> fresh;
    for (const XString& key : keys)
        fresh.push_back(XString(key.CStr()));
    return fresh;
}

// One interface over the maps, so each benchmark body is written once.
template <typename K>
struct XMapBenchMap
{
    typedef K Key;
    XMapBenchMap() { mMap.SetNumBuckets(MAP_SIZE); }
    void Insert(const K& key) { mMap.Set(key, 1); }
    const int* Find(const K& key) const { return mMap.Find(key); }
    void Erase(const K& key) { mMap.RemoveAt(key); }
    void Clear() { mMap.RemoveAll(); }
    XMap<K, int> mMap;
};

template <typename Map>
struct StdBenchMap
{
    typedef typename Map::key_type Key;
    StdBenchMap() { mMap.reserve(MAP_SIZE); }
    void Insert(const Key& key) { mMap[key] = 1; }
    const int* Find(const Key& key) const
    {
        auto found = mMap.find(key);
        return found != mMap.end() ? &found->second : nullptr;
    }
    void Erase(const Key& key) { mMap.erase(key); }
    void Clear() { mMap.clear(); }
    Map mMap;
};

template <typename Map>
void InsertClear(benchmark::State& state, const std::vector<typename Map::Key>& keys)
{
    Map map;
    for (auto _ : state)
    {
        for (const auto& key : keys)
            map.Insert(key);
        map.Clear();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

template <typename Map>
void Find(benchmark::State& state, const std::vector<typename Map::Key>& keys)
{
    Map map;
    for (const auto& key : keys)
        map.Insert(key);
    std::vector<typename Map::Key> order = Shuffled(Fresh(keys));
    for (const auto& key : order)
    {
        if (map.Find(key) == nullptr)
        {
            state.SkipWithError("a key inserted is not found");
            break;
        }
    }
    for (auto _ : state)
    {
        for (const auto& key : order)
            benchmark::DoNotOptimize(map.Find(key));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

// Erasing needs the keys in, so each round inserts them again: compare with InsertClear.
template <typename Map>
void InsertErase(benchmark::State& state, const std::vector<typename Map::Key>& keys)
{
    Map map;
    std::vector<typename Map::Key> order = Shuffled(Fresh(keys));
    for (auto _ : state)
    {
        for (const auto& key : keys)
            map.Insert(key);
        for (const auto& key : order)
            map.Erase(key);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

constexpr int OPERATION_COUNT = 3;

template <typename Map>
void RegisterOperation(int operation, const char* pKeysName, const char* pMapName,
                       const std::vector<typename Map::Key>& keys)
{
    typedef void (*Run)(benchmark::State&, const std::vector<typename Map::Key>&);
    static const struct
    {
        const char* mName;
        Run mRun;
    } operations[OPERATION_COUNT] = {
        {"InsertClear", InsertClear<Map>}, {"Find", Find<Map>}, {"InsertErase", InsertErase<Map>}};
    std::string name = std::string("Map") + operations[operation].mName + pKeysName + "/" + pMapName;
    benchmark::RegisterBenchmark(name.c_str(), operations[operation].mRun, keys);
}

// Operation first, then keys, then map, so the figures to compare sit together. Each map takes the
// same keys in its own key type.
template <typename XK, typename SK>
void RegisterKeys(const char* pKeysName, const std::vector<XK>& xmapKeys, const std::vector<SK>& keys)
{
    for (int operation = 0; operation < OPERATION_COUNT; operation++)
    {
        RegisterOperation<XMapBenchMap<XK>>(operation, pKeysName, "XMap_vs_StdUnorderedMap", xmapKeys);
        RegisterOperation<StdBenchMap<std::unordered_map<SK, int>>>(operation, pKeysName, "StdUnorderedMap", keys);
#if GORB_HAVE_ABSL
        RegisterOperation<StdBenchMap<absl::flat_hash_map<SK, int>>>(operation, pKeysName, "AbslFlatHashMap", keys);
#endif
    }
}

bool RegisterAll()
{
    RegisterKeys("IntSequential", SequentialKeys(), SequentialKeys());
    RegisterKeys("IntRandom", RandomKeys(), RandomKeys());
    RegisterKeys("AssetPath", AsXStrings(AssetPaths()), AssetPaths());
    return true;
}

const bool sRegistered = RegisterAll();

}   // namespace
