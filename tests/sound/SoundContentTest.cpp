// The shipped sounds and music as the game loads them: effects are short levelled 16-bit PCM that
// start and end in silence (the looping one repeats without a seam; each kind's weighted loudness is
// measured by scripts/check-content); loops of 90 s or more join without a click and stingers end
// in silence, all below the effects; every shipped
// sound of the manifest imports with playable data, and the permutation sets name their rows.
#include "Editor/SoundImport.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/Definition.h"
#include "data/SoundSchema.h"
#include "sound/Sound.h"
#include "sound/SoundOgg.h"

#include "support/AssetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kRepository = TEST_REPOSITORY_DIR;
constexpr double kPeakLimit = 0.8913;              // -1 dBFS
constexpr double kEffectSecondsMax = 4.0;          // longer sounds would stream
constexpr int kSilentEnd = 64;                     // a one-shot's first and last sample, at most

double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

double Rms(const std::vector<int16_t>& samples, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < samples.size(); i++)
        sum += (double)samples[i] * samples[i];
    return std::sqrt(sum / std::max<size_t>(samples.size() - from, 1)) / 32768.0;
}

int Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs((int)s));
    return peak;
}

// Whether the track, played again from its start after its end, steps at the join no further than
// it steps anywhere in the frames around it (per channel): a click is a step far larger than its
// neighbours'. Lossy coding leaves each end its own small error, so the bound is the neighbours'.
bool JoinsSmoothly(const std::vector<int16_t>& samples, int channels)
{
    constexpr size_t kAround = 64;
    size_t frames = samples.size() / (size_t)channels;
    for (int c = 0; c < channels; c++)
    {
        int join = 0, elsewhere = 0;
        for (size_t i = frames - kAround; i + 1 < frames + kAround; i++)
        {
            int step = std::abs(samples[((i + 1) % frames) * channels + c] - samples[(i % frames) * channels + c]);
            if (i == frames - 1)
                join = step;
            else
                elsewhere = std::max(elsewhere, step);
        }
        if (join > elsewhere)
            return false;
    }
    return true;
}

// Whether a recipe loops.
struct Recipe
{
    bool mLoop = false;
};

std::map<std::string, Recipe> ReadRecipes()
{
    std::map<std::string, Recipe> recipes;
    for (const auto& entry : std::filesystem::directory_iterator(kRepository / "art/sound"))
    {
        if (entry.path().extension() != ".sox")
            continue;
        Recipe recipe;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);)
        {
            recipe.mLoop |= line.rfind("loop ", 0) == 0;
        }
        recipes[entry.path().stem().string()] = recipe;
    }
    return recipes;
}

// The manifest's shipped rows of the sounds group.
std::vector<std::string> ShippedSounds()
{
    std::vector<std::string> paths;
    std::ifstream manifest(kRepository / "res/manifest.txt");
    for (std::string line; std::getline(manifest, line);)
    {
        std::stringstream fields(line);
        std::string path, group, status;
        std::getline(fields, path, '\t');
        std::getline(fields, group, '\t');
        std::getline(fields, status, '\t');
        if (group == "sounds" && status == "make")
            paths.push_back(path);
    }
    return paths;
}

// The repository's sounds and music copied into the fixture's tree and compiled from there.
class SoundContentTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        for (const char* folder : {"res/sound_new", "res/music"})
            std::filesystem::copy(kRepository / folder, mTree.Path() / folder, std::filesystem::copy_options::recursive);
        StartSources();
    }

    // A source WAVE file's samples as it is stored.
    std::vector<int16_t> ReadEffect(const std::string& name, DefSoundImportData* pData)
    {
        DefSoundImportSpec pcm = {SOUND_STORAGE_PCM};
        std::string path = (kRepository / "res/sound_new" / (name + ".wav")).string();
        if (!ReadWav(path.c_str(), pData, &pcm) || pData->bitsPerSample != 16)
            return {};
        const int16_t* pSamples = (const int16_t*)pData->bits;
        return std::vector<int16_t>(pSamples, pSamples + pData->bitsCount / 2);
    }

    // A sound asset's decoded samples, loaded through the catalog; its record's facts in *pData.
    std::vector<int16_t> Decode(const std::string& path, DefSoundImportData* pFacts)
    {
        XAsset* pAsset = AssetPtrFromPath(path.c_str(), ASSET_TYPE_SOUND);
        Sound* pSound = SoundGetDef(pAsset);
        if (pSound == nullptr || pSound->pSoundImportData == nullptr)
            return {};
        *pFacts = *pSound->pSoundImportData;
        std::vector<int16_t> samples((size_t)pFacts->decodedSize / 2);
        SoundOggReader* pReader = SoundOggReaderNew(pAsset, nullptr);
        SoundOggReaderRead(pReader, 0, samples.data(), pFacts->decodedSize);
        SoundOggReaderFree(pReader);
        return samples;
    }
};

TEST_F(SoundContentTest, EffectsAreShortLevelledPcmStartingAndEndingInSilence)
{
    std::map<std::string, Recipe> recipes = ReadRecipes();
    ASSERT_GE(recipes.size(), 50u);
    for (const auto& [name, recipe] : recipes)
    {
        SCOPED_TRACE(name);
        DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
        std::vector<int16_t> samples = ReadEffect(name, pData);
        ASSERT_FALSE(samples.empty());
        EXPECT_EQ(pData->numChannels, 1);
        EXPECT_LE(samples.size(), kEffectSecondsMax * pData->sampleRate);
        int peak = Peak(samples);
        EXPECT_LE(peak, kPeakLimit * 32768);
        EXPECT_GT(Decibels(peak / 32768.0), -30.0) << "nearly silent";
        if (recipe.mLoop)
        {
            EXPECT_TRUE(JoinsSmoothly(samples, 1));
            std::vector<int16_t> head(samples.begin(), samples.begin() + pData->sampleRate / 100);
            EXPECT_GT(Decibels(Rms(head)), -40.0) << "a loop that fades in is no seamless loop";
        }
        else
        {
            EXPECT_LE(std::abs((int)samples.front()), kSilentEnd);
            EXPECT_LE(std::abs((int)samples.back()), kSilentEnd);
        }
        DefinitionDelete(pData, gpDefSoundImportDataDefMap);
    }
}

TEST_F(SoundContentTest, LoopsJoinWithoutAClickAndStingersEndInSilenceBelowTheEffects)
{
    struct Track
    {
        const char* name;
        bool loops;
    };
    const Track tracks[] = {
        {"abandoned village-short", false}, {"bard in the valley", true}, {"fantasy victory", false},
        {"hunt, fight and flee", true}, {"in the halls of the dead-short", false}, {"kings market at noon", true},
        {"victory and peace-short", false},
    };
    double quietestEffect = 0.0;
    for (const auto& [name, recipe] : ReadRecipes())
    {
        DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
        quietestEffect = std::min(quietestEffect, Decibels(Rms(ReadEffect(name, pData))));
        DefinitionDelete(pData, gpDefSoundImportDataDefMap);
    }
    for (const Track& track : tracks)
    {
        SCOPED_TRACE(track.name);
        DefSoundImportData facts = {};
        std::vector<int16_t> samples = Decode(std::string("res/music/") + track.name + ".sound", &facts);
        ASSERT_FALSE(samples.empty());
        EXPECT_EQ(facts.soundStorageFormat, SOUND_STORAGE_OGG);
        int channels = facts.numChannels;
        double seconds = (double)samples.size() / channels / facts.sampleRate;
        EXPECT_LE(Peak(samples), kPeakLimit * 32768);
        EXPECT_LT(Decibels(Rms(samples)), quietestEffect);
        if (track.loops)
        {
            EXPECT_GE(seconds, 90.0);           // a run hears no block over and over
            EXPECT_LE(seconds, 120.0);          // each second of it is committed
            EXPECT_TRUE(JoinsSmoothly(samples, channels));
        }
        else
        {
            EXPECT_GE(seconds, 3.0);
            EXPECT_LE(seconds, 12.0);
            size_t lastTwentieth = samples.size() - (size_t)(facts.sampleRate / 20 * channels);
            EXPECT_LT(Decibels(Rms(samples, lastTwentieth)), -60.0);
        }
    }
}

TEST_F(SoundContentTest, EveryShippedSoundImportsPlayableAndSetsNameTheirRows)
{
    std::vector<std::string> paths = ShippedSounds();
    ASSERT_GE(paths.size(), 63u);
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        Sound* pSound = SoundGetDef(AssetPtrFromPath(path.c_str(), ASSET_TYPE_SOUND));
        ASSERT_NE(pSound, nullptr);
        if (pSound->permutationCount > 0)
        {
            for (int i = 0; i < pSound->permutationCount; i++)
            {
                std::string row = AssetGetPath(pSound->permutation[i].soundasset).CStr();
                EXPECT_NE(std::find(paths.begin(), paths.end(), row), paths.end()) << row;
            }
            continue;
        }
        EXPECT_TRUE(SoundDataIsPlayable(pSound->pSoundImportData));
    }
    const std::pair<const char*, int> sets[] = {{"res/sound_new/footstep_grass.sound", 4},
                                                {"res/sound_new/player_got_hit.sound", 3}};
    for (const auto& [path, count] : sets)
        EXPECT_EQ(SoundGetDef(AssetPtrFromPath(path, ASSET_TYPE_SOUND))->permutationCount, count) << path;
}

}  // namespace
