#include "code/GameSettings.h"

#include "sound/Sound.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// In compiling mode the save folder is the working folder, the fixture's own.
class GameSettingsTest : public GameFixture
{
protected:
    void TearDown() override
    {
        GameSettingsFree();
        GameFixture::TearDown();
    }

    void Write(const std::string& text) { std::ofstream(mFolder.File("gamesettings.xml"), std::ios::binary) << text; }
    std::string Read() const { return mFolder.Read("gamesettings.xml"); }
    bool FileExists() const { return std::filesystem::exists(mFolder.File("gamesettings.xml")); }
    float EffectsVolume() const { return SoundGetAppData()->mEffectsVolume; }
    float MusicVolume() const { return SoundGetAppData()->mMusicVolume; }
};

TEST_F(GameSettingsTest, MissingOrBrokenFileGivesTheDefaultsAndWritesNothing)
{
    struct Case
    {
        const char* label;
        const char* text;    // null: no file
    } cases[] = {
        {"no file", nullptr},
        {"malformed", "<GameSettings><MuteMusic>1</MuteSound>"},
        {"another type", "<Sound><volume>0.5</volume></Sound>"},
        {"empty", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(mFolder.File("gamesettings.xml"));
        if (c.text != nullptr)
            Write(c.text);
        SoundSetVolumes(0.3f, 0.3f);
        DebugOutputCapture quiet;
        GameSettingsLoad();
        ASSERT_NE(gGameSettings, nullptr);
        EXPECT_FALSE(gGameSettings->MuteMusic);
        EXPECT_FALSE(gGameSettings->MuteSound);
        EXPECT_EQ(gGameSettings->mTestEncounterIndex, 0);
        EXPECT_FLOAT_EQ(EffectsVolume(), 0.85f);
        EXPECT_FLOAT_EQ(MusicVolume(), 0.85f);
        EXPECT_EQ(FileExists(), c.text != nullptr);
        if (c.text != nullptr)
        {
            EXPECT_EQ(Read(), c.text);
        }
    }
}

// The music switch is written with the sound switch as it was; the next start applies it at once.
TEST_F(GameSettingsTest, ToggledMusicIsSavedAndAppliedAtTheNextLoad)
{
    Write("<GameSettings>\n  <MuteSound>1</MuteSound>\n</GameSettings>\n");
    GameSettingsLoad();
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.85f);
    gGameSettings->MuteMusic = !gGameSettings->MuteMusic;
    gGameSettings->mTestEncounterIndex = 17;
    GameSettingsApplyAndSave();
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    std::string saved = Read();
    EXPECT_NE(saved.find("<MuteMusic>1</MuteMusic>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<MuteSound>1</MuteSound>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("TestEncounter"), std::string::npos) << saved;

    SoundSetVolumes(0.85f, 0.85f);
    GameSettingsLoad();
    EXPECT_TRUE(gGameSettings->MuteMusic);
    EXPECT_TRUE(gGameSettings->MuteSound);
    EXPECT_EQ(gGameSettings->mTestEncounterIndex, 0);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f);
}

// A folder where the file should be: the write fails, is reported, and the settings stay.
TEST_F(GameSettingsTest, FailedSaveIsReportedAndChangesNothing)
{
    GameSettingsLoad();
    std::filesystem::create_directory(mFolder.File("gamesettings.xml"));
    gGameSettings->MuteSound = true;
    DebugOutputCapture output;
    GameSettingsApplyAndSave();
    EXPECT_NE(output.Text().find("Failed to write file: 'gamesettings.xml'"), std::string::npos) << output.Text();
    EXPECT_TRUE(std::filesystem::is_directory(mFolder.File("gamesettings.xml")));
    EXPECT_TRUE(gGameSettings->MuteSound);
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f);
}

TEST_F(GameSettingsTest, SavingWithoutSettingsAsserts)
{
    EXPECT_XASSERT(GameSettingsSave(), "gGameSettings");
}

}   // namespace
