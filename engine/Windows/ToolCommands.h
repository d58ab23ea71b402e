// The tool commands of the command line, run after the application's start-up: content built
// without a window ("build_emscripten_assets" (the web build), "-make_font <file>" (repeatable),
// "-make_atlas <file.atlasmaker|all>", "-make_sdf <texture> <border>", "-make_pack" and
// "-encode_sound <in.wav> <out.ogg>" (repeatable), "-text_assets check|save" (every text
// definition and side-car of the asset folders against the form a save of it writes: "check"
// lists each that differs, "save" rewrites it so), and
// "-contact_sheet <group> <file.png>", which draws in the window once it is attached. Each ends
// the process: 0 on success, 1 with the reason on standard error. "-edit <world>" and
// "-view <asset>" start the program in the edit mode instead of the game, laying out the world or
// showing the asset (a particle effect, flanim, font or structure).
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
    std::string editWorld;                      // absolute; empty when not asked
    std::string viewAsset;                      // absolute; empty when not asked
    std::string textAssets;                     // "check" or "save"; empty when not asked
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
// Once the window is attached: the edit mode with the world or asset asked for; false, with the
// reason on standard error, when it names none the edit mode can take or one whose source does
// not read (nothing is restarted).
bool ToolCommandsStartEditor(const ToolCommands& commands);
