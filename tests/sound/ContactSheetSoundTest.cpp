// A sound on the contact sheet: its decoded samples read in pieces into the lowest and highest
// value of each column of its waveform, labelled with its length, rate, channels and peak,
// whatever way it is stored; a sound made only of permutations is a card naming their number.
#include "SoundFixture.h"

#include "Editor/ContactSheetLocal.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr int RATE = 8000;
constexpr float PAGE_WIDTH = 1024.0f;

// One second: a 2 kHz square wave of the amplitude (both signs in every column of the waveform),
// or a steady value, then silence from the half on.
std::vector<int16_t> HalfSounding(int channels, bool square, int16_t amplitude, bool leftOnly)
{
    std::vector<int16_t> samples((size_t)RATE * channels);
    for (int frame = 0; frame < RATE / 2; frame++)
    {
        int16_t value = square && (frame / 2) % 2 == 1 ? (int16_t)-amplitude : amplitude;
        for (int channel = 0; channel < channels; channel++)
            samples[(size_t)frame * channels + channel] = leftOnly && channel > 0 ? 0 : value;
    }
    return samples;
}

class ContactSheetSound : public SoundFixture
{
protected:
    std::vector<ContactCell> Cells(XAsset* pSound)
    {
        std::vector<ContactCell> cells;
        ContactSheetAddCells(pSound->assetPath.CStr(), pSound, false, PAGE_WIDTH,
                             AssetPtrFromPath("sys/debugfont.font", ASSET_TYPE_FONT), &cells);
        return cells;
    }
};

TEST_F(ContactSheetSound, TheWaveformSpansEachColumnsSamplesAndTheLabelGivesLengthAndPeak)
{
    struct Case
    {
        const char* label;
        TestSoundSpec spec;
        std::vector<int16_t> samples;
        float low;            // of the sounding half's columns
        float high;
        float tolerance;      // Ogg Vorbis is lossy
        const char* info;
    };
    TestSoundSpec mono, stereo, ogg, eightBit;
    mono.mRate = stereo.mRate = ogg.mRate = eightBit.mRate = RATE;
    stereo.mChannels = 2;
    ogg.mOgg = true;
    eightBit.mEightBit = true;
    const Case cases[] = {
        {"16-bit mono", mono, HalfSounding(1, true, 16384, false), -0.5f, 0.5f, 0.0f,
         "1.00 s, 8000 Hz, mono, peak 0.50 (-6.0 dB)"},
        {"16-bit stereo, left only", stereo, HalfSounding(2, true, 16384, true), -0.5f, 0.5f, 0.0f,
         "1.00 s, 8000 Hz, stereo, peak 0.50 (-6.0 dB)"},
        // The stored bytes of this fixture are 128 plus the value's low seven bits.
        {"8-bit", eightBit, HalfSounding(1, false, 96, false), 0.0f, 0.75f, 0.0f,
         "1.00 s, 8000 Hz, mono, peak 0.75 (-2.5 dB)"},
        {"Ogg Vorbis", ogg, HalfSounding(1, true, 16384, false), -0.5f, 0.5f, 0.2f, "1.00 s, 8000 Hz, mono"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        XAsset* pSound = MakeSound((std::string("res/test/") + std::to_string(&c - cases) + ".sound").c_str(),
                                   c.samples, c.spec);
        std::vector<ContactCell> cells = Cells(pSound);
        ASSERT_EQ(cells.size(), 1u);
        const ContactCell& cell = cells[0];
        EXPECT_EQ(cell.mKind, CONTACT_CELL_SOUND);
        ASSERT_EQ(cell.mLabels.size(), 1u);
        EXPECT_NE(cell.mLabels[0].find(c.info), std::string::npos) << cell.mLabels[0];
        size_t columns = cell.mWave.size() / 2;
        ASSERT_EQ((float)columns, cell.mBoxSize.x) << "a column per pixel of the box";
        int wrong = 0;
        for (size_t column = 0; column < columns; column++)
        {
            // The columns around the half may hold both; the ends of a lossy stream ring a little.
            float edge = (float)column / (float)columns;
            if (std::fabs(edge - 0.5f) < 0.01f || (c.tolerance > 0.0f && (edge < 0.02f || edge > 0.98f)))
                continue;
            bool sounding = edge < 0.5f;
            float low = cell.mWave[column * 2], high = cell.mWave[column * 2 + 1];
            float tolerance = c.tolerance + 1e-6f;
            wrong += std::fabs(low - (sounding ? c.low : 0.0f)) > tolerance ||
                     std::fabs(high - (sounding ? c.high : 0.0f)) > tolerance;
        }
        EXPECT_EQ(wrong, 0) << "of " << columns << " columns";
    }
}

TEST_F(ContactSheetSound, ASoundOfPermutationsOnlyIsACardNamingTheirNumber)
{
    XAsset* pA = MakeSound("res/test/a.sound", HalfSounding(1, true, 1000, false));
    XAsset* pB = MakeSound("res/test/b.sound", HalfSounding(1, true, 1000, false));
    TestSoundSpec spec;
    spec.mPermutations = {pA, pB};
    std::vector<ContactCell> cells = Cells(MakeSound("res/test/either.sound", {}, spec));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].mKind, CONTACT_CELL_CARD);
    ASSERT_FALSE(cells[0].mLabels.empty());
    EXPECT_EQ(cells[0].mLabels.back(), "sound of 2 permutations");
}

}  // namespace
