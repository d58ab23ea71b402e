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
#include "sound/Sound.h"

#include <cstddef>

GameSettings* gGameSettings = nullptr;   // from GameSettingsLoad to GameSettingsFree

// Only the two switches are saved; the test encounter index lives while the program runs and
// starts at zero in every new or loaded record.
static DefField sGameSettingsFields[] = {
    DEF_BOOL(GameSettings, MuteMusic, false),
    DEF_BOOL(GameSettings, MuteSound, false),
};
static DefMap sGameSettingsDefMap =
    DefMapRunTime(DefMapMake("GameSettings", sizeof(GameSettings), sGameSettingsFields),
                  offsetof(GameSettings, mTestEncounterIndex), sizeof(GameSettings::mTestEncounterIndex));
DefMap* gpGameSettingsDefMap = RegisterDefMapBeforeMain(&sGameSettingsDefMap);

static XString sGameSettingsPath()
{
    return XStringFormat("%sgamesettings.xml", XGetSaveGameFolder());
}

void GameSettingsLoad()
{
    GameSettingsFree();
    XString path = sGameSettingsPath();
    gGameSettings = (GameSettings*)DefinitionLoadFromXMLFile(gpGameSettingsDefMap, path.CStr());
    if (gGameSettings == nullptr)
        gGameSettings = (GameSettings*)DefinitionNew(gpGameSettingsDefMap);
    GameSettingsApply();
}

void GameSettingsApply()
{
    float effects = gGameSettings->MuteSound ? 0.0f : GAME_SETTINGS_VOLUME;
    float music = gGameSettings->MuteMusic ? 0.0f : GAME_SETTINGS_VOLUME;
    SoundSetVolumes(effects, music);
}

void GameSettingsSave()
{
    XASSERT(gGameSettings);
    XString path = sGameSettingsPath();
    DefParseTree* pTree = DefParseTreeNewFromDefinition(gGameSettings, gpGameSettingsDefMap);
    if (!DefXMLWriteParseTreeFile(pTree, gpGameSettingsDefMap, path.CStr()))
        XDebugPrintf("Failed to write file: '%s'", path.CStr());
    DefParseTreeDestroy(pTree);
}

void GameSettingsApplyAndSave()
{
    GameSettingsApply();
    GameSettingsSave();
}

void GameSettingsFree()
{
    if (gGameSettings != nullptr)
        DefinitionDelete(gGameSettings, gpGameSettingsDefMap);
    gGameSettings = nullptr;
}
