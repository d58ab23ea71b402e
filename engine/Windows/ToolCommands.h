// The tool commands of the command line, run after the application's start-up: content built
// without a window ("build_emscripten_assets" (the web build), "-make_font <file>" (repeatable),
// "-make_atlas <file.atlasmaker|all>", "-make_sdf <texture> <border>", "-make_pack" and
// "-encode_sound <in.wav> <out.ogg>" (repeatable), "-text_assets check|save" (every text
// definition and side-car of the asset folders against the form a save of it writes: "check"
// lists each that differs, "save" rewrites it so; every text export read as its import reads it;
// one that does not read is named and left alone), and
// "-contact_sheet <group> <file.png>", which draws in the window once it is attached. Each ends
// the process: 0 on success, 1 with the reason on standard error. "-edit <world>" and
// "-view <asset>" start the program in the edit mode instead of the game, laying out the world or
// showing the asset (a particle effect, flanim, font or structure).
//
// A run with any of them is no game: the game's application, which makes and saves the player's
// profile, never starts. Every command passes one check before any runs, so that one refused
// writes nothing: those made from the asset sources (all but "-encode_sound") refuse pack mode,
// and the edit mode's world or asset must be one it can take, whose source reads, as must the
// sources of what it needs. A tool run reads every source it loads strictly: one holding a value
// the reader refuses does not read, where the game takes the value's default.
//
// A command that ends by itself stops on SIGINT (Ctrl+C), SIGQUIT (Ctrl+\), SIGTERM or SIGHUP
// between its pieces (an asset, a page, a glyph, a file), before the next file is written: it says
// "<option>: stopped by <signal>; nothing more is written" and the run ends with 128 and the signal
// (130 for SIGINT, 131 for SIGQUIT, 143 for SIGTERM, 129 for SIGHUP). Every file stays whole: one
// being replaced stays as it was. The edit mode's window closes on them as on its close button.
#pragma once

#include "WinTypes.h"

#include <string>
#include <utility>
#include <vector>

struct XAsset;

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
    XAsset* pEditWorld = nullptr;               // what editWorld and viewAsset name, once checked
    XAsset* pViewAsset = nullptr;
};

// False, with the reason on standard error, when an option lacks what must follow it.
bool ToolCommandsRead(WCHAR** arguments, int count, ToolCommands* pCommands);
bool ToolCommandsAsked(const ToolCommands& commands);        // any command at all
bool ToolCommandsAny(const ToolCommands& commands);          // a command without a window
bool ToolCommandsNeedWindow(const ToolCommands& commands);   // a command that draws, then ends
// Any command that ends by itself, which stops on a stop signal (PlatformStopSignal) whenever it
// comes, the start-up's included.
bool ToolCommandsStopBySignal(const ToolCommands& commands);
// Once a stop signal came before the commands began: the line of the first command the run would
// have started, as that command says it; the exit code.
int ToolCommandsStopped(const ToolCommands& commands);
// Once the log is open, before AppInitialize: in pack mode, true, with one line on standard error,
// when a command made from the sources is asked (ToolRunSourcesRefusal). Start-up would read the
// pack first, and one that does not read would say the program goes on without it.
bool ToolCommandsRefusedInPackMode(const ToolCommands& commands);
// After AppInitialize, before any command runs: false, with one line on standard error, when a
// command made from the sources is asked where there are none (ToolRunSourcesRefusal: in pack
// mode, or with neither res/ nor sys/ found), or when the world or asset for the edit mode is none it
// can take, or its source or that of an asset it needs does not read ("<option>: <file> needs
// <asset>, which does not read (the log says why)"; what reading them said is in the log).
// A command that changes the tree then holds it to the process's end (AssetTreeHold), first
// waiting, with a line naming it, for another run that holds it: false, saying nothing, when a stop
// signal ends that wait. Otherwise the edit mode's world and asset are loaded, with what they need,
// and kept in the commands. From here on the sources are read strictly.
bool ToolCommandsCheck(ToolCommands* pCommands);
// After AppInitialize: the web build alone when asked, else every command without a window, in
// this order: fonts, atlas, SDF, sounds, text assets, pack; the exit code (a stop signal's when
// one came: the commands after it do not run).
int ToolCommandsRun(const ToolCommands& commands);
// Once the graphics back end is attached to the main window; the exit code.
int ToolCommandsRunWithWindow(const ToolCommands& commands);
// Once the window is attached: the edit mode with the world or asset the check kept.
void ToolCommandsStartEditor(const ToolCommands& commands);
