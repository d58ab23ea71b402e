// The pack maker: every asset the catalog holds from sources or packs, compiled afresh from its
// sources and written in catalog order as the application's pack, "xbin/<pack file name>".
// Progress goes to the debugger output. Compiling mode only.
//
// The tools make it a piece at a time between frames, so the window keeps drawing and shows how
// far it got; the command line makes it in one go.
#pragma once

#include "core/XString.h"

#include <cstdint>
#include <string>

XString XPackMakerPackPath();   // OS path of the pack it writes

enum XPackMakerPhase
{
    XPACK_MAKER_IDLE,                        // none started, or the last one ended
    XPACK_MAKER_SCANNING,                    // the asset files are looked for
    XPACK_MAKER_PURGING,                     // each asset gives up what it held
    XPACK_MAKER_COMPILING,                   // each asset is compiled from its sources
    XPACK_MAKER_WRITING,                     // the file is written
};

struct XPackMakerProgress
{
    XPackMakerPhase phase;
    int done;                                // assets through the current phase
    int total;                               // assets in the pack; 0 until scanned
};

// What the last pack made: its path, assets and bytes. Written false, `what` is the line that said
// so: "Failed to write xpack file" when the file's write failed, with what the write gave as the
// reason; "Failed to write a compiled file" when one written on the way failed, with its reason;
// "Can't make xpack file" when the pack was refused before (a definition naming an asset the
// pack lacks, the reason then), or "Can't make xpack file: <asset> does not read" for the first
// asset whose sources do not read, whose reader said why on the output (no reason kept); "The pack
// is written, but an old file of its set is left beside it" with the file and why. A file of a
// pack not written that could not be put back adds its line to the reason.
struct XPackMakerResult
{
    bool written;
    std::string path;
    int assets;
    uint64_t bytes;
    std::string what;
    std::string failure;
};

// Starts a pack: "CreateXPack: scanning..." follows at the first step. False when one is under way.
bool XPackMakerStart();
// Works on for about budgetMs (at least one asset or phase); true while there is more to do. The
// last step writes the file, ending with "CreateXPack: done.", or "CreateXPack: failed." when the
// pack is not written.
bool XPackMakerStep(uint32_t budgetMs);
XPackMakerProgress XPackMakerGetProgress();
const XPackMakerResult& XPackMakerGetResult();   // of the last pack that ended
// Drops a pack under way: nothing is written, "CreateXPack: stopped." is printed.
void XPackMakerStop();

// Start and steps to the end. False, after the result's line, when the pack could not be written:
// an asset whose sources do not read, a definition that names an asset the pack lacks (nothing is
// written then), or a write that failed. A stop signal (PlatformStopSignal) ends it between two assets
// with "CreateXPack: stopped.", writing nothing. The compiled files it writes on the way and the
// pack are one set: a pack not written, or stopped, leaves every one of them as it was.
bool CreateXPack();
