/*
 * Keeps one settings record, read from XML in the save folder and pushed out to the sound volumes
 * and the usage service. The field table drives reading, default creation, writing and deletion,
 * so a new saved setting needs a row there. GameSettingsLoad has to run before applying or saving,
 * because both work through the shared gGameSettings pointer.
 */
#include "GameSettings.h"

#include "data/DefMap.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefParseWrite.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XPlatform.h"
#include "core/XString.h"
#include "net/Analytics.h"
#include "sound/Sound.h"

#include <cstddef>

GameSettings* gGameSettings = nullptr;   // from GameSettingsLoad to GameSettingsFree

// The test encounter index is never saved: it lives while the program runs and starts at zero in
// every new or loaded record.
static DefField sGameSettingsFields[] = {
    DEF_BOOL(GameSettings, MuteMusic, false),
    DEF_BOOL(GameSettings, MuteSound, false),
    DEF_STRING(GameSettings, AnalyticsHost, ""),
    DEF_STRING(GameSettings, AnalyticsEventId, ""),
    DEF_STRING(GameSettings, AnalyticsScreenViewId, ""),
};
static DefMap sGameSettingsDefMap =
    DefMapRunTime(DefMapMake("GameSettings", sizeof(GameSettings), sGameSettingsFields),
                  offsetof(GameSettings, mTestEncounterIndex), sizeof(GameSettings::mTestEncounterIndex));
// Globals in one file are initialised in order, so the map above is complete before its address is
// registered.
DefMap* gpGameSettingsDefMap = RegisterDefMapBeforeMain(&sGameSettingsDefMap);

static XString sGameSettingsPath()
{
    // Folder and file name are joined with nothing between them, so the folder string has to end
    // in its own separator.
    return XStringFormat("%sgamesettings.xml", XGetSaveGameFolder());
}

void GameSettingsLoad()
{
    // Releases any earlier record first, so loading again does not leak it.
    GameSettingsFree();
    XString path = sGameSettingsPath();
    gGameSettings = (GameSettings*)DefinitionLoadFromXMLFile(gpGameSettingsDefMap, path.CStr());
    if (gGameSettings == nullptr)
        gGameSettings = (GameSettings*)DefinitionNew(gpGameSettingsDefMap);
    GameSettingsApply();
}

// A value written over several lines: the blanks around it are the file's formatting, not the
// value's.
static bool sSetAnalyticsService()
{
    return AnalyticsSetService(XStringTrimBlanks(gGameSettings->AnalyticsHost),
                               XStringTrimBlanks(gGameSettings->AnalyticsEventId),
                               XStringTrimBlanks(gGameSettings->AnalyticsScreenViewId));
}

// The values themselves are never logged: a tracking id is the owner's business.
static void sGameSettingsApplyAnalytics()
{
    if (sSetAnalyticsService())
        return;
    XDebugLogPrintf("GameSettings: the usage service's settings are refused (the host must be a name or address "
                    "with an optional :port, no setting may hold blanks inside, each under %d bytes); no usage "
                    "events are sent",
                    ANALYTICS_SETTING_SIZE);
    AnalyticsSetService("", "", "");
}

void GameSettingsApply()
{
    // With only MuteSound set, the sound call gets 0.0 for effects and 0.85 for music.
    float effects = gGameSettings->MuteSound ? 0.0f : GAME_SETTINGS_VOLUME;
    float music = gGameSettings->MuteMusic ? 0.0f : GAME_SETTINGS_VOLUME;
    SoundSetVolumes(effects, music);
    sGameSettingsApplyAnalytics();
}

void GameSettingsSave()
{
    XASSERT(gGameSettings);
    XString path = sGameSettingsPath();
    DefParseTree* pTree = DefParseTreeNewFromDefinition(gGameSettings, gpGameSettingsDefMap);
    if (!DefXMLWriteParseTreeFile(pTree, gpGameSettingsDefMap, path.CStr()))
        XDebugPrintf("Failed to write file: '%s'", path.CStr());
    // The tree is destroyed here whether or not the write succeeded.
    DefParseTreeDestroy(pTree);
}

void GameSettingsApplyAndSave()
{
    // Applied first, so a failed write still leaves the new choice in effect for this run.
    GameSettingsApply();
    GameSettingsSave();
}

void GameSettingsFree()
{
    // The null test lets this run before the first load, or twice in a row.
    if (gGameSettings != nullptr)
        DefinitionDelete(gGameSettings, gpGameSettingsDefMap);
    gGameSettings = nullptr;
    AnalyticsSetService("", "", "");
}
