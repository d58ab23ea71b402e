// Attribute reads as a particle system makes them every step: a sparse emitter map of eight set
// tags read across all its float and track tags, against a standard map holding the same values.
#include "data/AttribMap.h"

#include "BenchDataSystem.h"
#include "data/DefValueType.h"
#include "data/ParticleSchema.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace
{

// Tags an emitter typically sets, and the ones a step reads (set or not).
const int SET_TAGS[] = {PARTICLE_ATTRIB_SPAWN_RATE,   PARTICLE_ATTRIB_PARTICLE_DURATION, PARTICLE_ATTRIB_LAUNCH_SPEED,
                        PARTICLE_ATTRIB_VELOCITY_Y,   PARTICLE_ATTRIB_ALPHA,             PARTICLE_ATTRIB_SCALE,
                        PARTICLE_ATTRIB_SPIN_SPEED,   PARTICLE_ATTRIB_DRAG};
const int READ_TAGS[] = {PARTICLE_ATTRIB_SPAWN_RATE,   PARTICLE_ATTRIB_PARTICLE_DURATION, PARTICLE_ATTRIB_LAUNCH_SPEED,
                         PARTICLE_ATTRIB_VELOCITY_X,   PARTICLE_ATTRIB_VELOCITY_Y,        PARTICLE_ATTRIB_RED,
                         PARTICLE_ATTRIB_ALPHA,        PARTICLE_ATTRIB_SCALE,             PARTICLE_ATTRIB_SPIN_SPEED,
                         PARTICLE_ATTRIB_WOBBLE_RATE,  PARTICLE_ATTRIB_DRAG,              PARTICLE_ATTRIB_FLIP_SPEED};

void AttribMapGetTrack(benchmark::State& state)
{
    BenchDataSystemStart();
    AttribMap map = {};
    for (int tag : SET_TAGS)
        AttribMapSetDef(&gParticleAttribTable, &map, tag, nullptr);
    for (auto _ : state)
    {
        for (int tag : READ_TAGS)
            benchmark::DoNotOptimize(AttribMapGetDef(&gParticleAttribTable, &map, gpDefScalarTrackDefMap, tag));
    }
    AttribMapFree(&gParticleAttribTable, &map);
}
BENCHMARK(AttribMapGetTrack)->Name("AttribMapGetTrack/AttribMap_vs_StdUnorderedMap");

// The same reads from a standard map that holds every set tag and falls back to a default table.
void StdUnorderedMapGetTrack(benchmark::State& state)
{
    BenchDataSystemStart();
    std::vector<DefScalarTrack> values(sizeof(SET_TAGS) / sizeof(SET_TAGS[0]));
    std::unordered_map<int, const DefScalarTrack*> map;
    for (size_t i = 0; i < values.size(); i++)
        map[SET_TAGS[i]] = &values[i];
    for (auto _ : state)
    {
        for (int tag : READ_TAGS)
        {
            auto found = map.find(tag);
            benchmark::DoNotOptimize(found != map.end() ? found->second
                                                        : AttribTagGetDefault(&gParticleAttribTable, tag).pBlock);
        }
    }
}
BENCHMARK(StdUnorderedMapGetTrack)->Name("AttribMapGetTrack/StdUnorderedMap");

} // namespace
