// User settings: music off and sound effects off, kept in a small file in the save folder,
// applied to the sound front end's class volumes and written back when a switch changes.
#pragma once

#include <cstdint>

struct DefMap;

constexpr float GAME_SETTINGS_VOLUME = 0.85f;   // of a class that is not muted

struct GameSettings
{
    bool MuteMusic;
    bool MuteSound;
    int32_t mTestEncounterIndex;    // the developer pick list's choice; never saved
};

extern GameSettings* gGameSettings;   // from GameSettingsLoad to GameSettingsFree
extern DefMap* gpGameSettingsDefMap;

// The file or, when it is missing or malformed, the defaults; nothing is written.
void GameSettingsLoad();
void GameSettingsApply();
void GameSettingsSave();              // a failure is reported and changes nothing
void GameSettingsApplyAndSave();
void GameSettingsFree();
