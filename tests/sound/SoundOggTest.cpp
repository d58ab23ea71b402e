/*
 * Encodes short sine waves to Ogg Vorbis in memory and checks what comes back through the reader,
 * byte for byte where the results must agree and within an error bound where the codec is lossy. A
 * PcmSound supplies the record, SoundConvertPcmToOgg rewrites it in place, SoundOggGetInfo then
 * sets its fields from the stream, and DecodeAll or a hand-driven SoundOggReader reads the
 * samples. The order matters: until SoundOggGetInfo runs, decodedSize still holds the size of the
 * source PCM. The later tests cut, damage or relabel streams, or build bare pages with the
 * OggPages helpers, to pin down what is reported and what reads as silence.
 */
#include "sound/SoundOgg.h"

#include "OggPages.h"

#include "core/XMemory.h"
#include "core/XString.h"
#include "data/SoundSchema.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The two soundStorageFormat values these tests rely on: conversion takes a record marked with the
// first and leaves the second on it, and it refuses a record that already carries the second.
constexpr int STORAGE_PCM = 1;
constexpr int STORAGE_OGG = 2;

// A sound record as the importer leaves it: PCM bits in a heap block the record owns.
struct PcmSound
{
    DefSoundImportData mData = {};

    PcmSound(int rate, int channels, int bits, int frames)
    {
        mData.sampleRate = rate;
        mData.numChannels = channels;
        mData.bitsPerSample = bits;
        mData.soundStorageFormat = STORAGE_PCM;
        // In bytes: 30000 frames of 16-bit stereo take 30000 * 2 * 16 / 8 = 120000. For PCM the
        // stored and the decoded size are the same; they part once the record is converted.
        mData.decodedSize = frames * channels * bits / 8;
        mData.bitsCount = mData.decodedSize;
        // The destructor frees whatever block bits points to by then, be it this PCM or the stream
        // a conversion put in its place, so a test must not leave a pointer here that XFree can't
        // take.
        mData.bits = (uint8_t*)XMallocOrNull(mData.bitsCount);
        // A 440 Hz tone at half of full scale, which leaves headroom at both depths; 8-bit samples
        // stay within about 64 to 192. Each further channel is shifted by one radian, so swapped
        // or merged channels would show up in a comparison.
        for (int i = 0; i < frames * channels; i++)
            WriteSample(i, 0.5 * sin(2.0 * M_PI * 440.0 * (i / channels) / rate + (i % channels)));
    }
    ~PcmSound() { XFree(mData.bits); }

    void WriteSample(int index, double value)
    {
        if (mData.bitsPerSample == 8)
        {
            // 8-bit PCM is unsigned with silence at 128, unlike the signed 16-bit form below.
            mData.bits[index] = (uint8_t)lrint(128.0 + value * 127.0);
            return;
        }
        int16_t sample = (int16_t)lrint(value * 32767.0);
        memcpy(mData.bits + index * 2, &sample, 2);
    }
    // Brings both depths to the same -1 to 1 scale, so a 16-bit decode can be held against an
    // 8-bit source: a stored 192 gives (192 - 128) / 128 = 0.5, and so does a 16-bit 16384.
    double SampleAt(int index) const
    {
        if (mData.bitsPerSample == 8)
            return (mData.bits[index] - 128) / 128.0;
        int16_t sample;
        memcpy(&sample, mData.bits + index * 2, 2);
        return sample / 32768.0;
    }
};

// Reads the stream from its start in a single call. The size in bytes comes from the caller and
// not from the record, so tests can ask a cut or garbled stream for more than it can give.
std::vector<int16_t> DecodeAll(DefSoundImportData* pData, int decodedSize)
{
    std::vector<int16_t> samples(decodedSize / 2);
    // Without an asset the reader's messages call the data "a stream in memory", which the
    // damaged-stream test looks for.
    SoundOggReader* pReader = SoundOggReaderNew(nullptr, pData);
    SoundOggReaderRead(pReader, 0, samples.data(), decodedSize);
    SoundOggReaderFree(pReader);
    return samples;
}

class SoundOggTest : public MemoryFixture
{
};

TEST_F(SoundOggTest, RoundTripKeepsRateChannelsLengthAndTheWave)
{
    struct Case
    {
        const char* label;
        int rate;
        int channels;
        int bits;
        int frames;
    };
    const Case cases[] = {
        {"16-bit mono, one second", 44100, 1, 16, 44100},
        {"16-bit stereo", 22050, 2, 16, 30000},
        {"8-bit mono", 11025, 1, 8, 20000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PcmSound sound(c.rate, c.channels, c.bits, c.frames);
        int pcmSize = sound.mData.decodedSize;
        // Conversion replaces the samples in the record, so a second, identical sound is kept to
        // compare with.
        PcmSound original(c.rate, c.channels, c.bits, c.frames);
        ASSERT_TRUE(SoundConvertPcmToOgg(sound.mData));
        EXPECT_EQ(sound.mData.soundStorageFormat, STORAGE_OGG);
        EXPECT_EQ(sound.mData.sampleRate, c.rate);
        EXPECT_EQ(sound.mData.numChannels, c.channels);
        EXPECT_EQ(sound.mData.decodedSize, pcmSize);
        EXPECT_EQ(memcmp(sound.mData.bits, "OggS", 4), 0);

        ASSERT_TRUE(SoundOggGetInfo(sound.mData));
        EXPECT_EQ(sound.mData.sampleRate, c.rate);
        EXPECT_EQ(sound.mData.numChannels, c.channels);
        // Decoding yields 16-bit samples whatever the source was: the 8-bit case goes in as 20000
        // bytes and is reported as 40000.
        EXPECT_EQ(sound.mData.bitsPerSample, 16);
        EXPECT_EQ(sound.mData.decodedSize, c.frames * 2 * c.channels);

        // Encoder bytes vary, so the decoded wave is compared: lossy, but close to the original.
        std::vector<int16_t> decoded = DecodeAll(&sound.mData, sound.mData.decodedSize);
        double error = 0.0, signal = 0.0;
        for (size_t i = 0; i < decoded.size(); i++)
        {
            double expected = original.SampleAt((int)i);
            error += (decoded[i] / 32768.0 - expected) * (decoded[i] / 32768.0 - expected);
            signal += expected * expected;
        }
        // Root of error energy over signal energy, so the bound is relative: the sine's RMS is
        // about 0.35 of full scale, and the RMS error must stay below a tenth of that, about
        // 0.035.
        EXPECT_LT(sqrt(error / signal), 0.1);
    }
}

// A sound compiled again keeps its bytes, so a compile that fails elsewhere changes no compiled
// file: nothing in the stream may come from the clock, which is waited on to move.
TEST_F(SoundOggTest, TheSameSamplesConvertToTheSameBytesAtAnyTime)
{
    PcmSound first(22050, 1, 16, 4096);
    ASSERT_TRUE(SoundConvertPcmToOgg(first.mData));
    // Taken after the first conversion, so once the clock differs from this value it also differs
    // from any second that conversion could have seen.
    const time_t converted = time(nullptr);
    // The bound runs on the steady clock, so a wall clock that stands still ends in a failed
    // assertion instead of a hang.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (time(nullptr) == converted && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(time(nullptr), converted) << "the clock did not move";
    PcmSound second(22050, 1, 16, 4096);
    ASSERT_TRUE(SoundConvertPcmToOgg(second.mData));
    // Must stop the test on a mismatch, because the memcmp below reads the first stream's length
    // from both blocks.
    ASSERT_EQ(second.mData.bitsCount, first.mData.bitsCount);
    EXPECT_EQ(memcmp(second.mData.bits, first.mData.bits, first.mData.bitsCount), 0);
}

TEST_F(SoundOggTest, StreamCarriesTheEncoderComment)
{
    PcmSound sound(22050, 2, 16, 4096);
    ASSERT_TRUE(SoundConvertPcmToOgg(sound.mData));
    SoundOggReader* pReader = SoundOggReaderNew(nullptr, &sound.mData);
    ASSERT_NE(pReader->mVorbisFile, nullptr);
    // -1 asks for the current logical stream. The comment belongs to the vorbisfile handle, so it
    // has to be examined before the reader is freed.
    vorbis_comment* pComment = ov_comment(pReader->mVorbisFile, -1);
    ASSERT_EQ(pComment->comments, 1);
    EXPECT_EQ(std::string(pComment->user_comments[0]), "ENCODER=x");
    SoundOggReaderFree(pReader);
}

TEST_F(SoundOggTest, PiecewiseAndSeekingReadsEqualOneWholeRead)
{
    PcmSound sound(22050, 2, 16, 50000);
    ASSERT_TRUE(SoundConvertPcmToOgg(sound.mData));
    ASSERT_TRUE(SoundOggGetInfo(sound.mData));
    std::vector<int16_t> whole = DecodeAll(&sound.mData, sound.mData.decodedSize);

    std::vector<int16_t> pieces(whole.size());
    SoundOggReader* pReader = SoundOggReaderNew(nullptr, &sound.mData);
    // Every size is a multiple of the 4-byte stereo frame, as the reader requires. The sizes run
    // from a single frame to 10000 frames, and the last piece is trimmed to what remains of the
    // 200000 bytes.
    const int pieceSizes[] = {4, 8192, 1236, 40000};
    int offset = 0;
    for (int i = 0; offset < sound.mData.decodedSize; i++)
    {
        int size = std::min(pieceSizes[i % 4], sound.mData.decodedSize - offset);
        SoundOggReaderRead(pReader, offset, (char*)pieces.data() + offset, size);
        offset += size;
    }
    EXPECT_EQ(pieces, whole);

    // Backwards to the start of a loop, then forwards into the middle.
    const int jumps[] = {0, 123456, 4000};
    // Jumps are byte offsets, so 123456 is frame 30864 and element 61728 of the whole read. The
    // same reader serves all of them, each starting away from where the previous read stopped.
    for (int jump : jumps)
    {
        SCOPED_TRACE(jump);
        std::vector<int16_t> slice(2000);
        SoundOggReaderRead(pReader, jump, slice.data(), 4000);
        EXPECT_TRUE(std::equal(slice.begin(), slice.end(), whole.begin() + jump / 2));
    }
    SoundOggReaderFree(pReader);
}

TEST_F(SoundOggTest, ShortSoundsFitTheirStream)
{
    // A stream's headers alone are far larger than these sounds' PCM.
    const int frameCounts[] = {0, 1, 10, 1500};
    // Even an empty sound must convert and report a decoded size of 0. The stream's size can't be
    // bounded by the PCM's: one byte of sound still becomes a stream of over 1000 bytes.
    for (int frames : frameCounts)
    {
        SCOPED_TRACE(frames);
        PcmSound sound(8000, 1, 8, frames);
        ASSERT_TRUE(SoundConvertPcmToOgg(sound.mData));
        EXPECT_GT(sound.mData.bitsCount, 1000);
        ASSERT_TRUE(SoundOggGetInfo(sound.mData));
        EXPECT_EQ(sound.mData.decodedSize, frames * 2);
    }
}

TEST_F(SoundOggTest, UnencodableRecordsStayAsTheyAre)
{
    struct Case
    {
        const char* label;
        int bits;
        int channels;
        int rate;
        int storage;
    };
    const Case cases[] = {
        {"24-bit", 24, 1, 22050, STORAGE_PCM},
        {"no channels", 16, 0, 22050, STORAGE_PCM},
        {"no rate", 16, 1, 0, STORAGE_PCM},
        {"already Ogg", 16, 1, 22050, STORAGE_OGG},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Built valid and altered afterwards, since the constructor divides by the rate and lays
        // out samples by depth and channel count.
        PcmSound sound(22050, 1, 16, 100);
        sound.mData.bitsPerSample = c.bits;
        sound.mData.numChannels = c.channels;
        sound.mData.sampleRate = c.rate;
        sound.mData.soundStorageFormat = c.storage;
        DefSoundImportData before = sound.mData;
        DebugOutputCapture capture;
        EXPECT_FALSE(SoundConvertPcmToOgg(sound.mData));
        // Compares the whole record, the bits pointer included, so a refusal must neither swap the
        // block nor touch a field. The destructor then still frees the original block.
        EXPECT_EQ(memcmp(&before, &sound.mData, sizeof(before)), 0);
        EXPECT_NE(capture.Text().find("can't encode sound"), std::string::npos);
    }
}

TEST_F(SoundOggTest, DamagedStreamsReadAsSilence)
{
    PcmSound sound(22050, 1, 16, 200000);
    ASSERT_TRUE(SoundConvertPcmToOgg(sound.mData));
    ASSERT_TRUE(SoundOggGetInfo(sound.mData));
    int decodedSize = sound.mData.decodedSize;

    // Cut after the headers: the first part still decodes, the rest is silence.
    sound.mData.bitsCount = sound.mData.bitsCount * 3 / 4;
    DebugOutputCapture capture;
    std::vector<int16_t> cut = DecodeAll(&sound.mData, decodedSize);
    EXPECT_NE(cut[100], 0) << capture.Text();
    EXPECT_EQ(cut.back(), 0);
    EXPECT_NE(capture.Text().find("ogg stream (a stream in memory) ends "), std::string::npos);

    // A record of two channels over a mono stream.
    sound.mData.bitsCount = sound.mData.bitsCount * 4 / 3;
    sound.mData.numChannels = 2;
    capture.Clear();
    // A stream that disagrees with its record on the channel count is not played at all: the 64
    // bytes asked for come back as 32 zero samples.
    EXPECT_EQ(DecodeAll(&sound.mData, 64), std::vector<int16_t>(32, 0));
    EXPECT_NE(capture.Text().find("ogg stream doesn't match its sound"), std::string::npos);

    // Not a stream at all.
    memset(sound.mData.bits, 0x5A, (size_t)sound.mData.bitsCount);
    EXPECT_FALSE(SoundOggGetInfo(sound.mData));
    // Emptied before each new damage, so a message can only come from the read that follows.
    capture.Clear();
    std::vector<int16_t> garbage = DecodeAll(&sound.mData, 64);
    EXPECT_EQ(garbage, std::vector<int16_t>(32, 0));
    EXPECT_NE(capture.Text().find("failed to read ogg (a stream in memory): it is no Ogg Vorbis stream"),
              std::string::npos)
        << capture.Text();
}

// A stream that ends as it began is whole; one the file stops short of says what is missing.
TEST_F(SoundOggTest, AStreamIsWholeOnlyWithEveryPageItsEndAndItsLastPacket)
{
    const std::string whole = OggPages(7, {30, 4000, 200}, true);
    const size_t lastPage = OggPageStarts(whole).back();
    // An Ogg page carries at most 255 * 255 = 65025 bytes, so the 70000-byte packet has to
    // continue on a second page. Start 1 is its first page and start 2 its continuation; cutting
    // at start 2 leaves half a packet.
    const std::string spanning = OggPages(7, {30, 70000, 10}, true);
    ASSERT_EQ(OggPageStarts(spanning).size(), 4u) << "the long packet spans two pages";
    struct Case
    {
        const char* label;
        std::string bytes;
        std::string what;                    // empty when whole
    };
    // Data that isn't Ogg counts as whole with no message, so the function is no format check.
    // Trailing bytes are ignored when they can't begin a page, as with "junk", but "Og" starts the
    // capture pattern "OggS" and counts as a page cut short. Every stream in the data needs its
    // own end, not just the first.
    const Case cases[] = {
        {"whole", whole, ""},
        {"junk after the end", whole + "junk", ""},
        {"not Ogg at all", "not a stream at all, whatever it is", ""},
        {"cut inside its last page", whole.substr(0, whole.size() - 50),
         "its last page holds " + std::to_string(whole.size() - 50 - lastPage) + " of its " +
             std::to_string(whole.size() - lastPage) + " bytes"},
        {"cut inside its last page's header", whole.substr(0, lastPage + 10), "its last page stops inside its header"},
        {"cut inside the capture pattern", whole + "Og", "its last page stops inside its header"},
        {"without its end-of-stream page", OggPages(7, {30, 4000, 200}, false),
         "its stream ends without its end-of-stream page"},
        {"cut between the pages of a packet", spanning.substr(0, OggPageStarts(spanning)[2]),
         "its stream ends inside a packet"},
        {"marked ended inside a packet",
         OggPageMarkedLast(spanning.substr(0, OggPageStarts(spanning)[2]), OggPageStarts(spanning)[1]),
         "its stream ends inside a packet"},
        {"a second stream without its end", whole + OggPages(8, {30, 200}, false),
         "its stream ends without its end-of-stream page"},
        {"two whole streams", whole + OggPages(8, {30, 200}, true), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // An exact-size copy, so a look past the end is caught.
        std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        XString what;
        EXPECT_EQ(SoundOggIsWhole(bytes.data(), (int)bytes.size(), &what), c.what.empty());
        EXPECT_EQ(std::string(what.CStr()), c.what);
    }
}

// The frames a stream's packets decode to, however many its pages claim.
int64_t DecodableFrames(DefSoundImportData* pData)
{
    SoundOggReader* pReader = SoundOggReaderNew(nullptr, pData);
    int64_t bytes = 0;
    char buffer[4096];
    int section = 0;
    // ov_read returns 0 at the end and a negative code for a gap in the data; a gap adds nothing
    // and reading goes on. The arguments ask for little-endian, two-byte, signed samples, hence
    // the division by 2 * channels.
    for (long got; (got = ov_read(pReader->mVorbisFile, buffer, sizeof(buffer), 0, 2, 1, &section)) != 0;)
        bytes += got > 0 ? got : 0;
    SoundOggReaderFree(pReader);
    return bytes / (2 * pData->numChannels);
}

// A looping sound is read in pieces to its end and on from its start: the second pass gives the
// first's bytes, whatever the stream claims of its length. One claiming more frames than its packets
// decode is silent past its real end, and only there; one whose first audio page and last page fail
// their check sums claims positions its packets do not give, and once vorbisfile has been asked for
// such a position it fails every later seek: it is read again from its start all the same.
TEST_F(SoundOggTest, ALoopingReadHearsItsSecondPassAsItsFirst)
{
    constexpr int FRAME_BYTES = 4;           // 16-bit stereo
    PcmSound sound(8000, 2, 16, 80000);
    ASSERT_TRUE(SoundConvertPcmToOgg(sound.mData));
    const std::string encoded((const char*)sound.mData.bits, (size_t)sound.mData.bitsCount);
    const std::vector<size_t> pages = OggPageStarts(encoded);
    // The headers fill pages 0 and 1, so pages[2], damaged in the last case, is the first page of
    // audio.
    ASSERT_GE(pages.size(), 5u) << "headers, then at least three pages of audio";
    const int64_t real = DecodableFrames(&sound.mData);
    struct Case
    {
        const char* label;
        std::string bytes;
        int64_t claimed;                     // frames the stream claims; -1: as its pages fall
    };
    const Case cases[] = {
        {"a frame less than its packets decode", OggPageClaiming(encoded, pages.back(), real - 1), real - 1},
        {"what its packets decode", OggPageClaiming(encoded, pages.back(), real), real},
        {"a frame more than its packets decode", OggPageClaiming(encoded, pages.back(), real + 1), real + 1},
        {"its first audio page and its last skipped",
         OggPageDamaged(OggPageDamaged(encoded, pages[2]), pages.back()), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        // A copy of the record pointed at the vector's bytes: sound keeps its own block to free,
        // and each case starts from the same fields.
        DefSoundImportData data = sound.mData;
        data.bits = bytes.data();
        data.bitsCount = (int32_t)bytes.size();
        ASSERT_TRUE(SoundOggGetInfo(data));
        const int size = data.decodedSize;
        if (c.claimed >= 0)
        {
            EXPECT_EQ(size, c.claimed * FRAME_BYTES);
        }
        // Bytes that can hold real sound. Were 80000 frames decodable and 80001 claimed, this
        // would be 320000 of 320004 bytes, and the last frame must be zeros. When fewer are
        // claimed it equals the size, and the silence check covers an empty range.
        const int64_t heard = std::min<int64_t>(DecodableFrames(&data) * FRAME_BYTES, size);
        DebugOutputCapture capture;
        std::vector<int16_t> whole = DecodeAll(&data, size);
        EXPECT_NE(whole[100], 0);
        EXPECT_TRUE(std::all_of(whole.begin() + heard / 2, whole.end(), [](int16_t s) { return s == 0; }))
            << "silence past the real end";

        std::vector<int16_t> passes(whole.size() * 2);
        SoundOggReader* pReader = SoundOggReaderNew(nullptr, &data);
        for (int at = 0; at < 2 * size;)
        {
            int offset = at % size;
            // Stops each read at the end of the sound, so the next one begins at offset 0 as a
            // loop does. One reader serves both passes, because the state the first pass leaves
            // behind is what the second depends on.
            int count = std::min(8192, size - offset);
            SoundOggReaderRead(pReader, offset, (char*)passes.data() + at, count);
            at += count;
        }
        SoundOggReaderFree(pReader);
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), passes.begin())) << "the first pass";
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), passes.begin() + whole.size())) << "the second pass";
    }
}

TEST_F(SoundOggTest, ReadsMustKeepToWholeFrames)
{
    PcmSound sound(22050, 2, 16, 1000);
    ASSERT_TRUE(SoundConvertPcmToOgg(sound.mData));
    SoundOggReader* pReader = SoundOggReaderNew(nullptr, &sound.mData);
    char buffer[8];
    // A stereo frame is 4 bytes: offset 2 starts in the middle of one and a size of 6 ends in the
    // middle of one. The expected text is the reader's own condition, so rewording that assertion
    // means changing it here as well.
    EXPECT_XASSERT(SoundOggReaderRead(pReader, 2, buffer, 4), "offsetFromStart % (2 * vi->channels) == 0");
    EXPECT_XASSERT(SoundOggReaderRead(pReader, 0, buffer, 6), "readSize % (2 * vi->channels) == 0");
    SoundOggReaderFree(pReader);
}

} // namespace
