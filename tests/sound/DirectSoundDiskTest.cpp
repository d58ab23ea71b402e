// The real output path: SDL's disk driver writes what the mixer hands its callback to a file.
#include "DirectSound.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr double TONE_HZ = 440.0;
constexpr double TONE_AMPLITUDE = 0.5;
constexpr int TONE_FRAMES = SOUND_MIXER_RATE;     // one second: a whole number of periods, so the loop is seamless
constexpr uintmax_t WANTED_BYTES = (uintmax_t)SOUND_MIXER_RATE * 4;   // a second of 16-bit stereo

std::vector<int16_t> Tone()
{
    std::vector<int16_t> samples(TONE_FRAMES);
    for (int i = 0; i < TONE_FRAMES; i++)
        samples[i] = (int16_t)lrint(TONE_AMPLITUDE * 32767.0 * sin(2.0 * M_PI * TONE_HZ * i / SOUND_MIXER_RATE));
    return samples;
}

IDirectSoundBuffer* PlayLooping(IDirectSound8* pDevice, const std::vector<int16_t>& samples)
{
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, SOUND_MIXER_RATE, SOUND_MIXER_RATE * 2, 2, 16, 0};
    DWORD bytes = (DWORD)(samples.size() * 2);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, bytes, 0, &format, DS3DALG_DEFAULT};
    IDirectSoundBuffer* pBuffer = nullptr;
    EXPECT_EQ(pDevice->CreateSoundBuffer(&desc, &pBuffer, nullptr), S_OK);
    void* p = nullptr;
    DWORD locked = 0;
    EXPECT_EQ(pBuffer->Lock(0, 0, &p, &locked, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
    memcpy(p, samples.data(), locked);
    EXPECT_EQ(pBuffer->Unlock(p, locked, nullptr, 0), S_OK);
    EXPECT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    return pBuffer;
}

uintmax_t FileSize(const std::string& path)
{
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Waits for the driver's thread to have written enough; a driver that writes nothing fails
// the test after a generous bound instead of hanging it.
bool WaitForBytes(const std::string& path, uintmax_t bytes)
{
    for (int i = 0; i < 30000; i++)
    {
        if (FileSize(path) >= bytes)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::vector<int16_t> ReadSamples(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The stretch from the first to the last sound: silence mixed before the play and after the
// release carries nothing of the tone.
std::vector<int16_t> Audible(const std::vector<int16_t>& samples)
{
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0)
        first++;
    size_t last = samples.size();
    while (last > first && samples[last - 1] == 0)
        last--;
    first &= ~(size_t)1;   // whole stereo frames
    last = (last + 1) & ~(size_t)1;
    return std::vector<int16_t>(samples.begin() + (long)first, samples.begin() + (long)last);
}

// Sets a variable for the test's length, so the tests after it see the driver they expect.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        const char* old = getenv(name);
        mHadValue = old != nullptr;
        mOldValue = mHadValue ? old : "";
        setenv(name, value, 1);
    }
    ~ScopedEnvironment()
    {
        if (mHadValue)
            setenv(mName.c_str(), mOldValue.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::string mOldValue;
    bool mHadValue;
};

TEST(DirectSoundDisk, OutputFileCarriesTheTone)
{
    ScratchFolder folder("sound-disk");
    std::string path = folder.File("output.raw");
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", path.c_str());
    ScopedEnvironment delay("SDL_DISKAUDIODELAY", "1");

    IDirectSound8* pDevice = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pDevice, nullptr), S_OK);
    IDirectSoundBuffer* pBuffer = PlayLooping(pDevice, Tone());
    // The driver writes silence from the moment the device opens, faster than real time: on a busy
    // machine seconds of it can precede the play, so the wait counts from the play on.
    bool written = WaitForBytes(path, FileSize(path) + WANTED_BYTES * 2);
    pBuffer->Release();
    EXPECT_EQ(pDevice->Release(), 0u);
    ASSERT_TRUE(written);

    std::vector<int16_t> tone = Audible(ReadSamples(path));
    ASSERT_GE(tone.size(), (size_t)SOUND_MIXER_RATE);
    double sumSquares = 0.0;
    int crossings = 0;
    int unbalanced = 0;
    for (size_t i = 0; i < tone.size(); i += 2)
    {
        unbalanced += tone[i] != tone[i + 1];
        sumSquares += (double)tone[i] * tone[i];
        if (i >= 2 && (tone[i - 2] < 0) != (tone[i] < 0))
            crossings++;
    }
    EXPECT_EQ(unbalanced, 0) << "a centred mono buffer sounds the same on both sides";
    double frames = (double)tone.size() / 2;
    double rms = sqrt(sumSquares / frames) / 32768.0;
    EXPECT_NEAR(rms, TONE_AMPLITUDE / sqrt(2.0), 0.01);
    EXPECT_NEAR(crossings / 2.0 / (frames / SOUND_MIXER_RATE), TONE_HZ, 5.0);
}

} // namespace
