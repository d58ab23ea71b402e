// The sound import: WAVE files read as PCM and stored as asked, Ogg sources taken whole, ".xmlsound"
// files replacing the definition, and the web build's MP3 made by "lame" (stand-in scripts on PATH
// that succeed, fail or write nothing, and the real encoder when it is installed).
#include "Editor/SoundImport.h"

#include "Windows/WindowsApp.h"
#include "core/XString.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/Definition.h"
#include "data/SoundSchema.h"
#include "sound/SoundOgg.h"

#include "support/AssetFixture.h"
#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/NamedPipe.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{

// Emits the low byte first and shifts down, which is the byte order of RIFF fields. LE(22050, 4)
// is 0x5622 and gives 22 56 00 00. A count of 2 drops the upper half, so 0xFFFE becomes FE FF.
std::string LE(uint32_t value, int count)
{
    std::string bytes;
    for (int i = 0; i < count; i++, value >>= 8)
        bytes += (char)(value & 0xFF);
    return bytes;
}

// A chunk with its pad byte when odd; a claimed size replaces the body's own.
std::string Chunk(const char* id, const std::string& body, int64_t claimedSize = -1)
{
    // The claim is 64 bits wide so that -1 can mean "none given" while 0xFFFFFFFF, the largest
    // size the field holds, can still be claimed.
    uint32_t size = claimedSize >= 0 ? (uint32_t)claimedSize : (uint32_t)body.size();
    // The id has to supply four characters, as exactly four are copied. The pad byte follows the
    // real body's length, not the claimed one, and is left out of the size field: a body of "x"
    // gives size 1 and two bytes after it.
    return std::string(id, 4) + LE(size, 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// Builds the 16 plain fields' bytes and then forces the body to the size asked for. A size of 14
// cuts off the bits field, while 17, 18 or 144 adds zero bytes, so the tests can make format
// chunks that are too short, odd or too long.
std::string Format(int format, int channels, int rate, int bits, int size = 16)
{
    // Multiplies before dividing: 2 channels of 16 bits give 4 bytes a frame, 1 of 24 gives 3.
    // Zero channels give a frame of 0 bytes, a header the reader has to refuse before it counts
    // frames.
    int frameBytes = channels * bits / 8;
    std::string body = LE(format, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate * frameBytes, 4) + LE(frameBytes, 2) +
                       LE(bits, 2);
    body.resize((size_t)size, '\0');
    return Chunk("fmt ", body);
}

// An extensible format chunk: the plain fields, 22 more bytes (the valid bits and the channel mask)
// and the sub-format GUID, its format tag in its first four bytes, then those every such GUID has.
std::string Extensible(int subFormat, int channels, int rate, int bits,
                       const std::string& guidTail = std::string("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12))
{
    // The body comes to 40 bytes: 16 of plain fields, 2 holding the length 22, then 2 of valid
    // bits, 4 of mask and 16 of GUID. The tail must be 12 bytes for that length to be true, and
    // its default is built with an explicit count because it contains zero bytes.
    int frameBytes = channels * bits / 8;
    // Sets one bit for each channel: 1 channel gives 1, 2 give 3 and 6 give 0x3F.
    uint32_t mask = (1u << channels) - 1;
    return Chunk("fmt ", LE(0xFFFE, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate * frameBytes, 4) + LE(frameBytes, 2) +
                             LE(bits, 2) + LE(22, 2) + LE(bits, 2) + LE(mask, 4) + LE(subFormat, 4) + guidTail);
}

// The size counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size itself. It is
// worked out from the whole input, so a test that later cuts the string keeps a header promising
// the full length.
std::string Riff(const std::string& chunks)
{
    return "RIFF" + LE(4 + (uint32_t)chunks.size(), 4) + "WAVE" + chunks;
}

// A short 8-bit rising and falling tone.
std::string EightBitTone(int frames)
{
    std::string samples;
    // One period is 40 samples: it climbs from 128 to 204 in steps of 4, peaks at 208 at i = 20
    // and falls to 132 at i = 39. The values depend on the index alone, so two calls with the same
    // count give equal bytes and a test can rebuild what it expects.
    for (int i = 0; i < frames; i++)
        samples += (char)(128 + (i % 40 < 20 ? i % 20 : 20 - i % 20) * 4);
    return samples;
}

// The asset tree is the working folder, so the web build's files land inside it.
class SoundImportTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
        mpOutput = std::make_unique<DebugOutputCapture>();
        const char* path = getenv("PATH");
        // Kept so that TearDown can put the variable back and StandInLame can extend it; an unset
        // PATH is kept as empty text.
        mPath = path != nullptr ? path : "";
    }

    void TearDown() override
    {
        // The web switch and PATH belong to the whole process, not to the fixture, so a value left
        // behind would change how the next test imports.
        gTargetWeb = false;
        setenv("PATH", mPath.c_str(), 1);
        // The header goes before the base class's TearDown, while the data system it was made with
        // is still there.
        if (mpHeader != nullptr)
            DefHeaderFree(mpHeader);
        mpOutput.reset();
        AssetFixture::TearDown();
    }

    std::string File(const char* name) const { return TreePath(name); }

    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // when the path is returned. An existing file of that name is replaced, but a missing folder
    // is not created.
    std::string Write(const char* name, const std::string& bytes)
    {
        std::string path = File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The file through the sound type's import; the sound side-car's text, when given, is its
    // parse tree.
    bool Import(const char* name, const std::string& bytes, const char* sideCar = nullptr)
    {
        std::string path = Write(name, bytes);
        // Frees the header of the previous import, and with it what Data() and Definition()
        // pointed to. A test that needs the earlier bytes, such as an Ogg stream to feed back in,
        // has to copy them into a string first.
        if (mpHeader != nullptr)
            DefHeaderFree(mpHeader);
        // Without a side-car the definition starts from its defaults, which is what makes a WAVE
        // source come out as Ogg. The side-car is how a test asks for PCM.
        mpHeader = sideCar != nullptr ? DefHeaderLoadFromXMLFile(gpSoundDefMap, Write("x.sound.xml", sideCar).c_str())
                                      : DefHeaderNew(gpSoundDefMap);
        // The asset's name is the same whatever the source is called, so the web build's output is
        // at one known path, the one Mp3Left looks at.
        return SoundImportFromSource("res/sound_new/x.sound", mpHeader, XString(path.c_str()));
    }

    // Usable only after an Import, since mpHeader starts as null. The pointer lasts until the next
    // Import or TearDown.
    Sound* Definition() const { return (Sound*)mpHeader->pDefinition; }
    // Null when the import was refused, so check the result of Import before reading through it.
    const DefSoundImportData* Data() const { return Definition()->pSoundImportData; }

    // A stand-in encoder on PATH: it records its arguments, then runs the script's body.
    void StandInLame(const char* body)
    {
        // The script's body sees the importer's arguments by position: $1 is "--quiet", $2 the
        // source and $3 the MP3 to write. Each argument is recorded on a line of its own, which
        // shows whether one holding a space or a quote arrived whole. A second call overwrites the
        // script.
        std::filesystem::create_directories(mTree.Path() / "bin");
        std::string script = File("bin/lame");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << File("arguments.txt") << "\"\n"
                              << body << "\n";
        // A file made by a stream has no execute permission, and without it the PATH search would
        // pass over the script.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (File("bin") + ":" + mPath).c_str(), 1);
    }

    // True when the encoder's output still lies in the tree. The import reads that file into
    // memory and should remove it, whether it succeeds or fails.
    bool Mp3Left() const
    {
        return std::filesystem::exists(mTree.Path() / "xbin/web/res/sound_new/x.sound.xbin.mp3");
    }

    std::string mPath;
    // Owned by the fixture: replaced by each Import and freed at the latest in TearDown.
    DefHeader* mpHeader = nullptr;
    std::unique_ptr<DebugOutputCapture> mpOutput;   // made once the data system has started
};

// Covers both storage forms from the same bytes: the default import encodes to Ogg, while the PCM
// one must keep the 8-bit samples untouched. The decoded size shows the difference, 4410 bytes for
// 2205 mono frames as Ogg and 2205 as PCM.
TEST_F(SoundImportTest, AListChunkBeforeTheFormatImportsAndEightBitMonoBecomesOgg)
{
    std::string samples = EightBitTone(2205);
    // The length 18 is spelled out because the text contains zero bytes that would end it early: 4
    // for INFO, 4 for ISFT, 4 of size, 5 of text and its own pad byte.
    std::string wav = Riff(Chunk("LIST", std::string("INFOISFT\x05\0\0\0gorb!\0", 18)) + Format(1, 1, 22050, 8) + Chunk("data", samples));
    ASSERT_TRUE(Import("x.wav", wav)) << mpOutput->Text();
    EXPECT_EQ(Data()->soundStorageFormat, SOUND_STORAGE_OGG);
    EXPECT_EQ(std::string((const char*)Data()->bits, 4), "OggS");
    EXPECT_EQ(Data()->sampleRate, 22050);
    EXPECT_EQ(Data()->numChannels, 1);
    // Decoded as 16 bits.
    EXPECT_EQ(Data()->decodedSize, 2205 * 2);

    ASSERT_TRUE(Import("x.wav", wav, "<Sound><soundFormat>PCM</soundFormat><volume>0.5</volume></Sound>\n"));
    EXPECT_EQ(Definition()->volume, 0.5f);
    EXPECT_EQ(Data()->soundStorageFormat, SOUND_STORAGE_PCM);
    EXPECT_EQ(Data()->bitsPerSample, 8);
    ASSERT_EQ(Data()->bitsCount, (int)samples.size());
    EXPECT_EQ(Data()->decodedSize, (int)samples.size());
    EXPECT_EQ(std::string((const char*)Data()->bits, samples.size()), samples);
}

// Calls ReadWav directly with a false size of 0xFFFFFFFF. The reader must limit itself to the
// bytes present and then round down to whole frames, or it would store a broken last frame.
TEST_F(SoundImportTest, TheDataChunkGivesOnlyTheWholeFramesTheFileHolds)
{
    std::string samples(101, '\x10');
    // Made and deleted by the test itself, since no header owns it; both calls must name the same
    // definition map.
    DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    DefSoundImportSpec pcm = {SOUND_STORAGE_PCM};
    std::string path = Write("long.wav", Riff(Format(1, 2, 8000, 16) + Chunk("data", samples, 0xFFFFFFFF)));
    ASSERT_TRUE(ReadWav(path.c_str(), pData, &pcm)) << mpOutput->Text();
    // 101 bytes and its pad byte: 25 frames of 4 bytes.
    EXPECT_EQ(pData->bitsCount, 100);
    EXPECT_EQ(pData->decodedSize, 100);
    EXPECT_EQ(pData->numChannels, 2);
    DefinitionDelete(pData, gpDefSoundImportDataDefMap);
}

// A source whose own header promises more than the file holds: the game takes what is there, as
// before; a tool run, reading strictly, refuses it with a line naming the file and what is short.
// A part the reader cannot do without is refused by both, with the same line.
TEST_F(SoundImportTest, ASourceCutShortIsTakenByTheGameAndRefusedByATool)
{
    // The cut positions below follow from the layout: 12 bytes of RIFF header, 24 of format chunk
    // and 8 of data header put the samples at byte 44. Cutting at 60 therefore leaves 16 of the
    // 1764 bytes. With the 40-byte extensible format they start at 68, so a cut at 100 leaves 32.
    std::string samples(1764, '\x20');
    std::string wave = Riff(Format(1, 1, 22050, 16) + Chunk("data", samples));
    std::string tagged = Riff(Format(1, 1, 22050, 16) + Chunk("data", samples) + Chunk("LIST", std::string(40, 'i')));
    std::string odd = Riff(Format(1, 1, 8000, 8) + Chunk("data", EightBitTone(101)));
    ASSERT_TRUE(Import("tone.wav", Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(44100)))));
    // Copied out because the imports in the loop free the header that holds these bytes.
    std::string ogg((const char*)Data()->bits, (size_t)Data()->bitsCount);
    // Every Ogg page starts with "OggS", so the last match is taken as the start of the final
    // page. The cases cut just inside it or exactly before it.
    size_t lastPage = ogg.rfind("OggS");
    struct Case
    {
        const char* label;
        const char* name;
        std::string bytes;
        bool gameReads;
        bool toolReads;
        std::string what;                    // after "<file> is cut short: "; empty for none
    };
    const Case cases[] = {
        {"data chunk past the end", "x.wav", wave.substr(0, 60), true, false,
         "its data chunk holds 1764 bytes, the file 16"},
        {"data chunk claiming the most", "x.wav", Riff(Format(1, 1, 22050, 16) + Chunk("data", samples, 0xFFFFFFFF)),
         true, false, "its data chunk holds 4294967295 bytes, the file 1764"},
        {"data chunk of an extensible format past the end", "x.wav",
         Riff(Extensible(1, 2, 44100, 16) + Chunk("data", samples)).substr(0, 100), true, false,
         "its data chunk holds 1764 bytes, the file 32"},
        {"a chunk after the samples cut", "x.wav", tagged.substr(0, tagged.size() - 10), true, false,
         "its RIFF chunk holds " + std::to_string(tagged.size() - 8) + " bytes, the file " +
             std::to_string(tagged.size() - 18)},
        {"format chunk cut", "x.wav", wave.substr(0, 12 + 8 + 6), false, false,
         "its fmt chunk holds 16 bytes, the file 6"},
        {"a chunk before the format cut", "x.wav", Riff(Chunk("LIST", std::string(40, 'i'))).substr(0, 12 + 8 + 20),
         false, false, "its LIST chunk holds 40 bytes, the file 20"},
        {"only the last pad byte missing", "x.wav", odd.substr(0, odd.size() - 1), true, true, ""},
        {"Ogg cut inside its last page", "x.ogg", ogg.substr(0, ogg.size() - 5), true, false,
         "its last page holds " + std::to_string(ogg.size() - 5 - lastPage) + " of its " +
             std::to_string(ogg.size() - lastPage) + " bytes"},
        {"Ogg without its last page", "x.ogg", ogg.substr(0, lastPage), true, false, "its stream ends "},
        {"Ogg whole", "x.ogg", ogg, true, true, ""},
    };
    for (const Case& c : cases)
    {
        for (bool strict : {false, true})
        {
            SCOPED_TRACE(std::string(c.label) + (strict ? ", in a tool run" : ", in the game"));
            DefParseSetStrict(strict);
            // Drops the previous run's output, which would otherwise satisfy or spoil the searches
            // for the refusal line.
            mpOutput->Clear();
            bool reads = strict ? c.toolReads : c.gameReads;
            EXPECT_EQ(Import(c.name, c.bytes), reads) << mpOutput->Text();
            std::string line = File(c.name) + " is cut short: " + c.what;
            // A source taken despite its short data must be taken silently, so the game's runs
            // check that no such line appears. When the import is refused, the search is for a
            // beginning only, which lets the case of the missing last page stop at "its stream
            // ends ".
            if (reads)
                EXPECT_EQ(mpOutput->Text().find(" is cut short: "), std::string::npos) << mpOutput->Text();
            else
                EXPECT_NE(mpOutput->Text().find(line), std::string::npos) << mpOutput->Text();
        }
    }
    // The strict setting is not part of what TearDown restores, so a test that turns it on also
    // turns it off at its end.
    DefParseSetStrict(false);
}

// The stream with its last page's granule position, the length it claims, set anew.
std::string WithLastGranule(std::string ogg, int64_t granule)
{
    size_t at = ogg.rfind("OggS");
    // The granule position is 8 bytes, low byte first, at offset 6 of the page header. The string
    // was passed by value, so the caller's stream stays as it was for the next case.
    for (int i = 0; i < 8; i++)
        ogg[at + 6 + i] = (char)(granule >> (8 * i));
    // Byte 26 of a page header is its segment count, and that many table bytes follow the fixed
    // 27. A page with 10 segments has a header of 37 bytes. The body is then everything left,
    // which holds only because this is the last page.
    ogg_page page = {(unsigned char*)&ogg[at], 27 + (uint8_t)ogg[at + 26], nullptr, 0};
    page.body = page.header + page.header_len;
    page.body_len = (long)(ogg.size() - at) - page.header_len;
    // The page's checksum covers the granule position. Left stale, it would make the page read as
    // damaged, and the test would no longer reach the check on the claimed length.
    ogg_page_checksum_set(&page);
    return ogg;
}

// A stream's length is its last granule position: one its packets cannot decode to is refused, in
// the game as in a tool run, with a line naming the file.
TEST_F(SoundImportTest, AnOggClaimingMoreThanItsPacketsHoldIsRefused)
{
    ASSERT_TRUE(Import("tone.wav", Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(44100)))));
    std::string ogg((const char*)Data()->bits, (size_t)Data()->bitsCount);
    struct Case
    {
        const char* label;
        int64_t frames;
        bool reads;
    };
    const Case cases[] = {
        {"as encoded", 44100, true},
        {"a few frames more, as a padded end may", 44200, true},
        {"hours of sound", 500000000, false},
    };
    for (const Case& c : cases)
    {
        for (bool strict : {false, true})
        {
            SCOPED_TRACE(std::string(c.label) + (strict ? ", in a tool run" : ", in the game"));
            DefParseSetStrict(strict);
            mpOutput->Clear();
            ASSERT_EQ(Import("x.ogg", WithLastGranule(ogg, c.frames)), c.reads) << mpOutput->Text();
            std::string line = File("x.ogg") + " is refused: its stream claims " + std::to_string(c.frames) +
                               " frames, more than its ";
            // Ties the line to the outcome both ways: present when the stream is refused, absent
            // when it is taken.
            EXPECT_EQ(mpOutput->Text().find(line) != std::string::npos, !c.reads) << mpOutput->Text();
            if (c.reads)
            {
                // The size follows the claimed length, 2 bytes for each mono frame: a claim of
                // 44200 gives 88400, although only 44100 frames were encoded.
                EXPECT_EQ(Data()->decodedSize, c.frames * 2);
            }
        }
    }
    DefParseSetStrict(false);
}

// Each refusal is one line naming the file and saying why: "<what failed>: <file>: <why>".
TEST_F(SoundImportTest, BrokenOrUnplayableWaveFilesAreRefusedSayingWhy)
{
    // Sixty-four bytes are whole frames for most of the formats below, so a refusal comes from the
    // field the case breaks. The last case turns on the pad byte: "abc" fills 4 bytes of file with
    // it, yet the chunk's own size of 3 is what counts.
    std::string tone = EightBitTone(64);
    struct Case
    {
        const char* label;
        std::string bytes;
        const char* what;
        std::string why;
    };
    const Case cases[] = {
        {"renamed file", std::string("ID3\x04") + std::string(60, 'x'), "failed to read wav file (riff)",
         "it is no RIFF WAVE file"},
        {"RIFF of another form", "RIFF" + LE(20, 4) + "AVI " + Format(1, 1, 8000, 8), "failed to read wav file (riff)",
         "it is no RIFF WAVE file"},
        {"short header", "RIFF", "failed to read wav file (riff)", "it holds 4 bytes, less than a RIFF header's 12"},
        {"no data chunk", Riff(Format(1, 1, 8000, 8) + Chunk("LIST", "INFO")), "failed to read wav file (wave)",
         "it has no data chunk"},
        {"ends inside a chunk header", Riff(Format(1, 1, 8000, 8) + "dat"), "failed to read wav file (wave)",
         "it ends 3 bytes into a chunk's header of 8"},
        {"format of 144 bytes", Riff(Format(1, 1, 8000, 8, 144) + Chunk("data", tone)), "failed to read wav format",
         "its fmt chunk holds 144 bytes; the reader takes 16 to 143"},
        {"format of 14 bytes", Riff(Format(1, 1, 8000, 8, 14) + Chunk("data", tone)), "failed to read wav format",
         "its fmt chunk holds 14 bytes; the reader takes 16 to 143"},
        {"data before the format", Riff(Chunk("data", tone) + Format(1, 1, 8000, 8)), "failed to read wav format",
         "its data chunk comes before any fmt chunk"},
        {"IEEE float", Riff(Format(3, 1, 8000, 32) + Chunk("data", tone)), "unsupported wav format",
         "its format tag is 3 (IEEE float); the game plays PCM"},
        {"a format tag of no name", Riff(Format(0x1234, 1, 8000, 16) + Chunk("data", tone)), "unsupported wav format",
         "its format tag is 4660; the game plays PCM"},
        {"24 bits", Riff(Format(1, 1, 8000, 24) + Chunk("data", tone)), "unsupported wav format",
         "its samples have 24 bits; the game plays 8 or 16"},
        {"three channels", Riff(Format(1, 3, 8000, 16) + Chunk("data", tone)), "unsupported wav format",
         "it has 3 channels; the game plays 1 or 2"},
        {"no channels", Riff(Format(1, 0, 8000, 16) + Chunk("data", tone)), "unsupported wav format",
         "it has 0 channels; the game plays 1 or 2"},
        {"rate 0", Riff(Format(1, 1, 0, 8) + Chunk("data", tone)), "unsupported wav format",
         "its rate is 0 Hz; the game plays 100 to 200000"},
        {"chunk past the end", Riff(Chunk("LIST", "INFO", 5000) + Format(1, 1, 8000, 8)),
         "failed to read unknown wav data", "its LIST chunk runs past the file's end"},
        {"empty data", Riff(Format(1, 1, 8000, 8) + Chunk("data", "")), "failed to read wav data",
         "its data chunk holds no frame"},
        {"less than a frame", Riff(Format(1, 2, 8000, 16) + Chunk("data", "abc")), "failed to read wav data",
         "its data chunk holds 3 bytes, less than a frame of 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpOutput->Clear();
        EXPECT_FALSE(Import("x.wav", c.bytes));
        // The closing line break pins the end of the message, so extra words after the reason fail
        // the test too.
        std::string line = std::string(c.what) + ": " + File("x.wav") + ": " + c.why + "\n";
        EXPECT_NE(mpOutput->Text().find(line), std::string::npos) << mpOutput->Text();
        // A refused file must leave no half-filled sound data on the definition.
        EXPECT_EQ(Data(), nullptr);
    }
    // A file named to -encode_sound that is not there is said as such.
    struct Missing
    {
        const char* label;
        // Puts the state under test at the given path, after the loop has cleared it.
        std::function<void(const std::string&)> put;
        const char* why;
    } missing[] = {
        {"nothing", [](const std::string&) {}, "the file doesn't exist"},
        {"a link to nothing", [&](const std::string& path) { std::filesystem::create_symlink(File("none"), path); },
         "the file is a link to nothing"},
    };
    for (const Missing& m : missing)
    {
        SCOPED_TRACE(m.label);
        mpOutput->Clear();
        // Removes the WAVE file left by the cases above. For a symbolic link this takes away the
        // link itself, not its target.
        std::filesystem::remove(File("x.wav"));
        m.put(File("x.wav"));
        // Import would write the file first, so the reader is called directly. It gets no data or
        // spec to fill because it has to refuse before it needs either.
        EXPECT_FALSE(ReadWav(File("x.wav").c_str(), nullptr, nullptr));
        EXPECT_NE(mpOutput->Text().find("failed to read wav file (riff): " + File("x.wav") + ": " + m.why + "\n"),
                  std::string::npos)
            << mpOutput->Text();
    }
}

// Sound tools write 24-bit and multi-channel PCM with an extensible fmt chunk, its sub-format a GUID
// whose first four bytes are the format tag: PCM in it reads as PCM in a plain chunk does, in the
// game, in a tool run and through -encode_sound, and any other is refused naming the sub-format.
TEST_F(SoundImportTest, AnExtensibleFormatReadsAsThePlainOneOfItsSubFormat)
{
    const std::string stereo16(400, '\x21');
    // Follows a sub-format of 1, so the GUID's first four bytes alone would pass for PCM. The case
    // shows that the remaining bytes are compared as well. The expected text prints the second and
    // third fields low byte first, so 01 02 03 04 reads 0201-0403.
    const std::string guidOfNoTag("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    struct Case
    {
        const char* label;
        std::string bytes;
        int channels;                        // as read; 0 when refused
        int bits;
        std::string samples;
        std::string line;                    // the refusal, after "<what>: <file>: "
    };
    const Case cases[] = {
        {"16-bit mono", Riff(Extensible(1, 1, 22050, 16) + Chunk("data", stereo16)), 1, 16, stereo16, ""},
        {"16-bit stereo", Riff(Extensible(1, 2, 44100, 16) + Chunk("data", stereo16)), 2, 16, stereo16, ""},
        {"8-bit mono", Riff(Extensible(1, 1, 8000, 8) + Chunk("data", EightBitTone(301))), 1, 8, EightBitTone(301),
         ""},
        {"24-bit mono", Riff(Extensible(1, 1, 48000, 24) + Chunk("data", std::string(300, '\x10'))), 0, 0, "",
         "unsupported wav format: <file>: its samples have 24 bits; the game plays 8 or 16"},
        {"16-bit of six channels", Riff(Extensible(1, 6, 48000, 16) + Chunk("data", std::string(240, '\x10'))), 0, 0,
         "", "unsupported wav format: <file>: it has 6 channels; the game plays 1 or 2"},
        {"IEEE float", Riff(Extensible(3, 2, 48000, 32) + Chunk("data", std::string(240, '\x10'))), 0, 0, "",
         "unsupported wav format: <file>: its extensible fmt chunk names the sub-format 3 (IEEE float); the game "
         "plays PCM"},
        {"a sub-format that is no format tag",
         Riff(Extensible(1, 1, 8000, 16, guidOfNoTag + std::string(4, '\0')) + Chunk("data", stereo16)), 0, 0, "",
         "unsupported wav format: <file>: its extensible fmt chunk names the sub-format "
         "{00000001-0201-0403-0506-070800000000}, which is no format tag; the game plays PCM"},
        {"an extensible chunk without its sub-format", Riff(Format(0xFFFE, 1, 8000, 16, 18) + Chunk("data", stereo16)),
         0, 0, "",
         "failed to read wav format: <file>: its fmt chunk is extensible and holds 18 bytes, not the 40 that names "
         "its sub-format"},
    };
    for (const Case& c : cases)
    {
        for (int reader = 0; reader < 3; reader++)
        {
            static const char* const kReaders[] = {"in the game", "in a tool run", "through -encode_sound"};
            SCOPED_TRACE(std::string(c.label) + ", " + kReaders[reader]);
            // The game reads leniently; the tool run and the encoder command both read strictly.
            DefParseSetStrict(reader > 0);
            mpOutput->Clear();
            std::string line = c.line;
            if (!line.empty())
                line.replace(line.find("<file>"), 6, File("x.wav"));
            // The first two readers ask for PCM so that the stored bytes can be compared with the
            // input. The third writes an Ogg file instead and leaves the fixture's header alone,
            // so Data() says nothing about it yet.
            bool read = reader < 2 ? Import("x.wav", c.bytes, "<Sound><soundFormat>PCM</soundFormat></Sound>\n")
                                   : SoundEncodeWavFile(Write("x.wav", c.bytes).c_str(), File("x.ogg").c_str());
            ASSERT_EQ(read, c.channels != 0) << mpOutput->Text();
            if (!read)
            {
                EXPECT_NE(mpOutput->Text().find(line + "\n"), std::string::npos) << mpOutput->Text();
                continue;
            }
            if (reader == 2)
            {
                // Imports the encoder's file to learn its channels and length. The bytes are read
                // before Import writes the same path again.
                ASSERT_TRUE(Import("x.ogg", mTree.Read("x.ogg")));
            }
            EXPECT_EQ(Data()->numChannels, c.channels);
            // Ogg decodes to 16 bits.
            int frames = (int)c.samples.size() / (c.channels * c.bits / 8);
            // The 301 mono samples of 8 bits stay 301 bytes as PCM but decode to 602 from Ogg. For
            // 16-bit stereo, 400 bytes are 100 frames and both ways give 400.
            EXPECT_EQ(Data()->decodedSize, reader < 2 ? (int)c.samples.size() : frames * c.channels * 2);
            if (reader < 2)
            {
                EXPECT_EQ(Data()->bitsPerSample, c.bits);
                EXPECT_EQ(std::string((const char*)Data()->bits, (size_t)Data()->bitsCount), c.samples);
            }
        }
    }
    DefParseSetStrict(false);
}

// A reader that forgot the pad byte would look for the next chunk one byte early and take a zero
// as the start of its id. The odd chunks sit before the format, between format and data, and in
// the format itself, since each may be skipped by different code.
TEST_F(SoundImportTest, AnOddChunkIsFollowedByItsPadByte)
{
    std::string samples = EightBitTone(300);
    const struct
    {
        const char* label;
        std::string wav;
    } kCases[] = {
        {"odd chunks around the format",
         Riff(Chunk("LIST", "INFOabc") + Format(1, 1, 11025, 8) + Chunk("junk", "x") + Chunk("data", samples))},
        {"an odd format", Riff(Format(1, 1, 11025, 8, 17) + Chunk("data", samples))},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Import("x.wav", c.wav, "<Sound><soundFormat>PCM</soundFormat></Sound>\n")) << mpOutput->Text();
        EXPECT_EQ(std::string((const char*)Data()->bits, (size_t)Data()->bitsCount), samples);
    }
}

// An Ogg source must be stored byte for byte, not decoded and encoded again, while its rate and
// decoded size are still read from the stream: 4000 mono frames give 8000 bytes.
TEST_F(SoundImportTest, OggSourcesAreTakenWholeAndOtherKindsAreRefused)
{
    ASSERT_TRUE(Import("x.wav", Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(4000)))));
    std::string ogg((const char*)Data()->bits, (size_t)Data()->bitsCount);
    ASSERT_TRUE(Import("x.ogg", ogg)) << mpOutput->Text();
    EXPECT_EQ(Data()->soundStorageFormat, SOUND_STORAGE_OGG);
    EXPECT_EQ(std::string((const char*)Data()->bits, (size_t)Data()->bitsCount), ogg);
    EXPECT_EQ(Data()->sampleRate, 22050);
    EXPECT_EQ(Data()->decodedSize, 8000);

    // Each refusal says why, in the game as in a tool run.
    const struct
    {
        const char* label;
        const char* name;
        std::string bytes;
        std::string line;                    // after the file's path
    } kRefused[] = {
        {"an empty file", "x.ogg", "", "failed to read ogg file: <file>: it is empty"},
        {"no stream", "y.ogg", "not a stream at all", "<file> is refused: it is no Ogg Vorbis stream"},
    };
    for (const auto& c : kRefused)
    {
        for (bool strict : {false, true})
        {
            SCOPED_TRACE(std::string(c.label) + (strict ? ", in a tool run" : ", in the game"));
            DefParseSetStrict(strict);
            mpOutput->Clear();
            EXPECT_FALSE(Import(c.name, c.bytes));
            std::string line = c.line;
            line.replace(line.find("<file>"), 6, File(c.name));
            EXPECT_NE(mpOutput->Text().find(line + "\n"), std::string::npos) << mpOutput->Text();
        }
    }
    DefParseSetStrict(false);
    mpOutput->Clear();
    // The kind is chosen by the file's extension, so an MP3 source is turned away although the web
    // build stores MP3.
    EXPECT_FALSE(Import("x.mp3", "ID3"));
    EXPECT_NE(mpOutput->Text().find("unknown sound file type"), std::string::npos) << mpOutput->Text();
}

// The source's own text becomes the definition, with no samples read: its pitch range and both
// permutations must arrive, and a parse tree with them. Text that breaks off inside a tag must
// fail the import.
TEST_F(SoundImportTest, AnXmlSoundReplacesTheDefinition)
{
    ASSERT_TRUE(Import("x.xmlsound", "<Sound><pitchRange>2</pitchRange><permutation><soundasset>"
                                     "res/sound_new/x_01.sound</soundasset></permutation><permutation><soundasset>"
                                     "res/sound_new/x_02.sound</soundasset></permutation></Sound>\n"))
        << mpOutput->Text();
    EXPECT_EQ(Definition()->pitchRange, 2.0f);
    EXPECT_EQ(Definition()->permutationCount, 2);
    ASSERT_NE(mpHeader->pParseTree, nullptr);
    mpOutput->Clear();
    EXPECT_FALSE(Import("x.xmlsound", "<Sound><pitchRange>2</pitch"));
    EXPECT_NE(mpOutput->Text().find("failed to read xmlsound"), std::string::npos) << mpOutput->Text();
}

TEST_F(SoundImportTest, TheWebBuildStoresTheEncodersMp3AndLeavesNoFile)
{
    gTargetWeb = true;
    std::string wav = Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(2000)));
    StandInLame("printf 'ID3mp3' > \"$3\"");
    // The name holds a quote and a space, either of which would break a command line pasted
    // together for a shell.
    ASSERT_TRUE(Import("it's here.wav", wav)) << mpOutput->Text();
    EXPECT_EQ(Data()->soundStorageFormat, SOUND_STORAGE_MP3);
    EXPECT_EQ(std::string((const char*)Data()->bits, (size_t)Data()->bitsCount), "ID3mp3");
    // An MP3 is stored as the encoder made it, and the rate and decoded size stay 0.
    EXPECT_EQ(Data()->sampleRate, 0);
    EXPECT_EQ(Data()->decodedSize, 0);
    EXPECT_FALSE(Mp3Left());
    // Each argument whole, the quote in the source's name with it.
    EXPECT_EQ(mTree.Read("arguments.txt"),
              "--quiet\n" + File("it's here.wav") + "\n" + File("xbin/web/res/sound_new/x.sound.xbin.mp3") + "\n");

    // The encoder cannot read Ogg: it is handed a decoded copy, removed afterwards.
    gTargetWeb = false;
    ASSERT_TRUE(Import("x.wav", wav));
    std::string ogg((const char*)Data()->bits, (size_t)Data()->bitsCount);
    gTargetWeb = true;
    // Copies the first four bytes of whatever it was given, so the result names the source's kind:
    // "RIFF" for the decoded copy, "OggS" had the stream been passed on.
    StandInLame("head -c 4 \"$2\" > \"$3\"");
    ASSERT_TRUE(Import("x.ogg", ogg)) << mpOutput->Text();
    EXPECT_EQ(std::string((const char*)Data()->bits, (size_t)Data()->bitsCount), "RIFF");
    EXPECT_FALSE(std::filesystem::exists(mTree.Path() / "xbin/web/res/sound_new/x.sound.xbin.mp3.wav"));
}

TEST_F(SoundImportTest, AFailingOrSilentEncoderFailsTheImport)
{
    gTargetWeb = true;
    std::string wav = Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(2000)));
    // Three ways to fail: an error status with part of a file written, success with no file, and
    // success with an empty file. The exit status alone is thus not enough for the import, and the
    // partial file must be removed as well.
    const char* bodies[] = {"printf 'ID3partial' > \"$3\"; exit 1", "exit 0", "printf '' > \"$3\""};
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body);
        StandInLame(body);
        mpOutput->Clear();
        EXPECT_FALSE(Import("x.wav", wav));
        EXPECT_NE(mpOutput->Text().find("failed to convert to mp3"), std::string::npos) << mpOutput->Text();
        EXPECT_FALSE(Mp3Left());
    }
    setenv("PATH", File("nowhere").c_str(), 1);
    EXPECT_FALSE(Import("x.wav", wav));
}

TEST_F(SoundImportTest, TheRealEncoderMakesAnMp3)
{
    std::string found;
    // Goes through sh because "command" is built into the shell and not a program to run. A
    // non-zero status means no encoder was found, and the test is skipped, not failed.
    if (ChildRunProgram({"sh", "-c", "command -v lame"}, &found) != 0)
        GTEST_SKIP() << "lame is not installed (scripts/setup test installs it)";
    gTargetWeb = true;
    std::string wav = Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(22050)));
    ASSERT_TRUE(Import("x.wav", wav)) << mpOutput->Text();
    // Also guards the reads of the first bytes below; an assertion stops the test here if there is
    // too little data.
    ASSERT_GT(Data()->bitsCount, 100);
    // An ID3 tag or an MPEG frame's sync bits.
    const uint8_t* pBits = Data()->bits;
    // A frame starts with eleven set bits: a full 0xFF and the top three bits of the next byte.
    // The pair FF FB passes, since FB & E0 is E0.
    EXPECT_TRUE(std::string((const char*)pBits, 3) == "ID3" || (pBits[0] == 0xFF && (pBits[1] & 0xE0) == 0xE0));
    EXPECT_FALSE(Mp3Left());
}

// The same samples under the same file name give the same bytes in any folder, so encoding is
// repeatable, while another file name changes the stream. A missing source must fail without
// leaving an output file.
TEST_F(SoundImportTest, EncodedFilesDependOnTheirNameAndSamplesOnly)
{
    std::string wav = Write("in.wav", Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(5000))));
    ASSERT_TRUE(SoundEncodeWavFile(wav.c_str(), File("a/track.ogg").c_str())) << mpOutput->Text();
    ASSERT_TRUE(SoundEncodeWavFile(wav.c_str(), File("b/track.ogg").c_str()));
    ASSERT_TRUE(SoundEncodeWavFile(wav.c_str(), File("b/other.ogg").c_str()));
    std::string first = mTree.Read("a/track.ogg");
    EXPECT_EQ(first.substr(0, 4), "OggS");
    EXPECT_EQ(first, mTree.Read("b/track.ogg"));
    EXPECT_NE(first, mTree.Read("b/other.ogg"));

    ASSERT_TRUE(Import("a/track.ogg", first));
    EXPECT_EQ(Data()->decodedSize, 10000);
    EXPECT_FALSE(SoundEncodeWavFile(File("missing.wav").c_str(), File("a/none.ogg").c_str()));
    EXPECT_FALSE(std::filesystem::exists(mTree.Path() / "a/none.ogg"));
}

// Encoding again leaves an output that already holds the encoded bytes as it is (the same file, its
// time included), so nothing built from it looks out of date; other samples replace it.
TEST_F(SoundImportTest, EncodingTheSameSamplesAgainLeavesTheFileAlone)
{
    std::string ogg = File("music/track.ogg");
    // The count alone decides the samples, so 5000 twice gives identical input and 4000 gives
    // different input.
    auto tone = [](int frames) { return Riff(Format(1, 1, 22050, 8) + Chunk("data", EightBitTone(frames))); };
    struct Case
    {
        const char* mLabel;
        int mFrames;   // of the second encoding; the first has 5000
        bool mKept;
    } cases[] = {
        {"the same samples", 5000, true},
        {"other samples", 4000, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string wav = Write("in.wav", tone(5000));
        ASSERT_TRUE(SoundEncodeWavFile(wav.c_str(), ogg.c_str())) << mpOutput->Text();
        // Set back a day so that a rewrite shows in the time even where the file system keeps
        // coarse timestamps.
        const auto aged = std::filesystem::last_write_time(ogg) - std::chrono::hours(24);
        std::filesystem::last_write_time(ogg, aged);
        struct stat before = {};
        ASSERT_EQ(stat(ogg.c_str(), &before), 0);
        // Rewrites the input even when its samples are the same, so keeping the output has to rest
        // on the encoded bytes and not on which file is newer.
        Write("in.wav", tone(c.mFrames));
        ASSERT_TRUE(SoundEncodeWavFile(wav.c_str(), ogg.c_str())) << mpOutput->Text();
        struct stat after = {};
        ASSERT_EQ(stat(ogg.c_str(), &after), 0);
        // The inode tells a replaced file from a kept one, which the time alone would not prove.
        // Other samples must give a new file, not new contents in the old one.
        EXPECT_EQ(after.st_ino == before.st_ino, c.mKept);
        EXPECT_EQ(std::filesystem::last_write_time(ogg) == aged, c.mKept);
    }
}

// A named pipe at a sound's source is refused at once with its line, whatever reads it: the WAVE
// reader, the Ogg reader, or the web build's encoder, which is then never started (the stand-in
// would read the pipe, and record that it ran).
TEST_F(SoundImportTest, ANamedPipeSourceIsRefusedAtOnceWithItsLine)
{
    StandInLame("cat \"$2\" > \"$3\"");
    struct Case
    {
        const char* mLabel;
        const char* mName;
        bool mWeb;
    } cases[] = {
        {"a wave source", "pipe.wav", false},
        {"an Ogg source", "pipe.ogg", false},
        {"a wave source for the web build's encoder", "web.wav", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::string path = File(c.mName);
        // Each case has a name of its own, so every pipe is made fresh at an unused path.
        ASSERT_TRUE(NamedPipeMake(path));
        gTargetWeb = c.mWeb;
        // Import cannot be used here: its Write would open the pipe for writing and wait for a
        // reader. The test therefore makes and frees its own header and calls the importer
        // directly.
        DefHeader* pHeader = DefHeaderNew(gpSoundDefMap);
        EXPECT_TRUE(NamedPipeRefusedSaying(
            [&] { return !SoundImportFromSource("res/sound_new/x.sound", pHeader, XString(path.c_str())); },
            NamedPipeRefusal(path)));
        DefHeaderFree(pHeader);
        EXPECT_FALSE(std::filesystem::exists(File("arguments.txt"))) << "the encoder ran";
    }
}

}  // namespace
