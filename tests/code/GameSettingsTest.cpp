#include "code/GameSettings.h"

#include "net/Analytics.h"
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

// The music switch is written with the sound switch and the usage host as they were; the next
// start applies it at once.
TEST_F(GameSettingsTest, ToggledMusicIsSavedAndAppliedAtTheNextLoad)
{
    Write("<GameSettings>\n  <MuteSound>1</MuteSound>\n  <AnalyticsHost>example.org</AnalyticsHost>\n</GameSettings>\n");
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
    EXPECT_NE(saved.find("<AnalyticsHost>example.org</AnalyticsHost>"), std::string::npos) << saved;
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

// The event hit carries the event id the service was given; an empty one sends nothing.
std::string EventId()
{
    std::string hit = AnalyticsEventHit("x", 0).CStr();
    size_t at = hit.find("tid=") + 4;
    return hit.substr(at, hit.find('&', at) - at);
}

// The usage service takes the file's host and ids at each load and loses them with the settings;
// settings it refuses leave it without any, and the log names none of their values.
TEST_F(GameSettingsTest, UsageServiceSettingsAreTakenOrRefusedUnlogged)
{
    struct Case
    {
        const char* label;
        std::string text;
        const char* eventId;    // what the service holds after the load
        bool refused;
    } cases[] = {
        {"host and ids", "<GameSettings><AnalyticsHost>127.0.0.1:8080</AnalyticsHost><AnalyticsEventId>UA-7</AnalyticsEventId>"
                         "<AnalyticsScreenViewId>UA-8</AnalyticsScreenViewId></GameSettings>", "UA-7", false},
        {"none", "<GameSettings><MuteMusic>1</MuteMusic></GameSettings>", "", false},
        {"empty host", "<GameSettings><AnalyticsHost></AnalyticsHost><AnalyticsEventId>UA-7</AnalyticsEventId></GameSettings>",
         "UA-7", false},
        {"host with a path", "<GameSettings><AnalyticsHost>secret.example/x</AnalyticsHost>"
                             "<AnalyticsEventId>UA-7</AnalyticsEventId></GameSettings>", "", true},
        {"id too long", "<GameSettings><AnalyticsHost>example.org</AnalyticsHost><AnalyticsEventId>UA-7" +
                            std::string(ANALYTICS_SETTING_SIZE, '7') + "</AnalyticsEventId></GameSettings>",
         "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(AnalyticsSetService("", "UA-1", ""));
        Write(c.text);
        DebugOutputCapture output;
        GameSettingsLoad();
        EXPECT_EQ(EventId(), c.eventId);
        EXPECT_EQ(output.Text().find("refused") != std::string::npos, c.refused) << output.Text();
        EXPECT_EQ(output.Text().find("secret"), std::string::npos);
        EXPECT_EQ(output.Text().find("UA-7"), std::string::npos);
        GameSettingsFree();
        EXPECT_EQ(EventId(), "");
    }
}

// The three settings written by hand over several lines: the blanks around each value are the
// file's formatting and go; blanks inside a value refuse the settings with the one line that names
// no value.
TEST_F(GameSettingsTest, UsageSettingsLoseTheBlanksAroundThemAndRefuseBlanksInside)
{
    struct Case
    {
        const char* label;
        const char* host;
        const char* eventId;
        const char* screenViewId;
        const char* takenEventId;   // null: refused
    } cases[] = {
        {"each over three lines", "\n    127.0.0.1:8080\n  ", "\n    UA-7\n  ", "\r\n\tUA-8\r\n", "UA-7"},
        {"spaces around", " 127.0.0.1 ", "  UA-7 ", "UA-8", "UA-7"},
        {"only blanks", "\n  ", "\n  ", "\n", ""},
        {"a space inside the event id", "127.0.0.1", "UA secret", "UA-8", nullptr},
        {"a line break inside the screen-view id", "127.0.0.1", "UA-7", "UA\nsecret", nullptr},
        {"a space inside the host", "127.0.0.1 secret", "UA-7", "UA-8", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(AnalyticsSetService("", "UA-1", ""));
        Write(std::string("<GameSettings>\n  <AnalyticsHost>") + c.host + "</AnalyticsHost>\n  <AnalyticsEventId>" +
              c.eventId + "</AnalyticsEventId>\n  <AnalyticsScreenViewId>" + c.screenViewId +
              "</AnalyticsScreenViewId>\n</GameSettings>\n");
        DebugOutputCapture output;
        GameSettingsLoad();
        EXPECT_EQ(EventId(), c.takenEventId != nullptr ? c.takenEventId : "");
        if (c.takenEventId != nullptr && c.takenEventId[0] != 0)
        {
            EXPECT_NE(std::string(AnalyticsScreenViewHit().CStr()).find("tid=UA-8&"), std::string::npos);
        }
        size_t refusal = output.Text().find("settings are refused");
        EXPECT_EQ(refusal != std::string::npos, c.takenEventId == nullptr) << output.Text();
        EXPECT_EQ(output.Text().find("secret"), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find("settings are refused", refusal + 1), std::string::npos) << "one line only";
    }
}

TEST_F(GameSettingsTest, SavingWithoutSettingsAsserts)
{
    EXPECT_XASSERT(GameSettingsSave(), "gGameSettings");
}

}   // namespace
