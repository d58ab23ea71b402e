// User settings: music off and sound effects off, and where usage events go, kept in a small file
// in the save folder, applied to the sound front end's class volumes and the usage service, and
// written back when a switch changes.
#pragma once

#include <cstdint>

struct DefMap;

constexpr float GAME_SETTINGS_VOLUME = 0.85f;   // of a class that is not muted

struct GameSettings
{
    bool MuteMusic;
    bool MuteSound;
    // The usage service: its host ("name" or "name:port") and the tracking ids of events and of
    // screen views; events are sent only while the host and the id they need are set.
    const char* AnalyticsHost;
    const char* AnalyticsEventId;
    const char* AnalyticsScreenViewId;
    int32_t mTestEncounterIndex;    // the developer pick list's choice; never saved
};

extern GameSettings* gGameSettings;   // from GameSettingsLoad to GameSettingsFree
extern DefMap* gpGameSettingsDefMap;

// The file or, when it is missing or malformed, the defaults; nothing is written.
void GameSettingsLoad();
void GameSettingsApply();
void GameSettingsSave();              // a failure is reported and changes nothing
void GameSettingsApplyAndSave();
void GameSettingsFree();             // also sets the usage service back to none
