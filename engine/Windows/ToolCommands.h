// The tool commands of the command line, run after the application's start-up: content built
// without a window ("build_emscripten_assets" (the web build), "-make_font <file>" (repeatable),
// "-make_atlas <file.atlasmaker|all>", "-make_sdf <texture> <border>", "-make_pack" and
// "-encode_sound <in.wav> <out.ogg>" (repeatable), and
// "-contact_sheet <group> <file.png>", which draws in the window once it is attached. Each ends
// the process: 0 on success, 1 with the reason on standard error.
#pragma once

#include "WinTypes.h"

#include <string>
#include <utility>
#include <vector>

constexpr int TOOL_COMMANDS_MAX_SDF_BORDER = 1024;

struct ToolCommands
{
    bool buildWebAssets = false;
    std::vector<std::string> fontFiles;         // absolute: start-up moves the working folder
    std::string atlasFile;                      // absolute, or "all"; empty when not asked
    std::string sdfTexture;                     // absolute; empty when not asked
    int sdfBorder = 0;
    bool makePack = false;
    std::vector<std::pair<std::string, std::string>> soundFiles;   // (WAVE, Ogg), absolute
    std::string contactGroup;                   // empty when no contact sheet is asked
    std::string contactFile;                    // absolute
};

// False, with the reason on standard error, when an option lacks what must follow it.
bool ToolCommandsRead(WCHAR** arguments, int count, ToolCommands* pCommands);
bool ToolCommandsAny(const ToolCommands& commands);          // a command without a window
bool ToolCommandsNeedWindow(const ToolCommands& commands);
// After AppInitialize: the web build alone when asked, else every command without a window in
// the order above; the exit code.
int ToolCommandsRun(const ToolCommands& commands);
// Once the graphics back end is attached to the main window; the exit code.
int ToolCommandsRunWithWindow(const ToolCommands& commands);
