// The atlas maker: packs textures and the glyphs of fonts, picked from the asset catalog by the
// rules of an ".atlasmaker" file, onto 2048 × 2048 pages. Each page is written cropped as
// "<xbin>/atlases/<atlas maker name>-<page name>-<n>.png" with its page texture beside it, and
// every packed texture and font is rewritten to point into its page. Progress and every problem
// go to the debugger output.
#pragma once

#include "core/XString.h"
#include "data/TextureSchema.h"

#include <string>
#include <vector>

struct DefAtlasMaker;
struct XAsset;

constexpr int ATLAS_MAX_PAGES = 100;            // per page group
constexpr int ATLAS_MIN_WRITE_SIZE = 8;         // a page image is never written smaller

// What the last run gave: whether it made its files, and, when one was refused, the line saying
// why. Held outside the engine's heap, as it outlives the run.
struct AtlasMakerResult
{
    bool made;
    std::string refusal;                        // "res/atlas/game.atlasmaker: pageName 'ui' is given twice"
    int groups = 0;                             // page groups gone through
    int groupsMade = 0;                         // of those, made anew (the rest were left as they were)
    int pages = 0;                              // the pages of the groups made anew
};

// One ".atlasmaker" file by asset path; the first scans every asset file first. Before anything is
// scanned, read or written, the file is checked against what the maker can do: at least one page,
// each with a name that makes a file of the atlas folder and no other page's, at least one rule,
// and each rule one it can apply ('!' followed by a whole number of pixels 1..2048, '-' followed by
// a pattern, or a pattern); one it cannot take is refused with one line naming the file, the field
// and its value. A page group is made again only when its rules take other assets than its pages
// hold (what no page can take aside), one of its assets' sources changed since, or an asset lost
// its place on the pages; one its rules no longer take is given back its own picture with the
// group's files. False when the file cannot be read or is
// refused, or a page or compiled file cannot be written; assets left out for their own reasons are
// reported but are no failure. A group's files (its pages, their textures' compiled files, those
// of the assets on them) are one set: they all change, or the group fails and every one stays as
// it was. A stop signal (PlatformStopSignal) ends it between two assets, with "AtlasMaker:
// stopped." and false: the groups made stay; the one under way is left as it was, or, once it
// has written a page, made to its end first.
bool AtlasMakerMake(const char* path);
bool AtlasMakerMakeNoScan(const char* path);
// The check alone, of a file read (path is its asset path): false with the line in *pRefusal.
bool AtlasMakerCheck(const DefAtlasMaker* pMaker, const char* path, XString* pRefusal);
const AtlasMakerResult& AtlasMakerGetResult();

// AtlasMakerMake a piece at a time, so the tools' window goes on drawing and shows how far it got:
// the scan, then one page group a step (a page says every 64 assets and every font tried how far
// it got).
enum AtlasMakerPhase
{
    ATLAS_MAKER_IDLE,                           // none started, or the last one ended
    ATLAS_MAKER_SCANNING,                       // the asset files are looked for
    ATLAS_MAKER_MAKING,                         // a page group is made
};

struct AtlasMakerProgress
{
    AtlasMakerPhase phase;
    int group;                                  // the page group made next, from 0
    int groupCount;
    std::string pageName;                       // of that group
};

// Reads and checks the file: false when it ended there (the result says why). One file at a time:
// none may be under way.
bool AtlasMakerStart(const char* path);
bool AtlasMakerStep();                          // true while there is more to do
AtlasMakerProgress AtlasMakerGetProgress();
void AtlasMakerStop();                          // the page groups made stay; the run fails
bool AtlasMakerBuildAll();                      // every ".atlasmaker" file under "res/"
// OS path ending in '/', walked as the scan walks it: every file is checked before any is made,
// and one refused fails the run with nothing made.
bool AtlasMakerSearchFolder(const XString& folder);

// Loads a texture or font writable from its source, as a pack is written, and gives it back the
// place on an atlas page that its fresh compiled file holds (a compile knows nothing of pages); the
// compiled file is then written again with it. A font without a place gets back the pixels of its
// page images that a page had taken. False when no writable data could be loaded or the compiled
// file could not be written.
bool AtlasMakerReloadKeepingPlace(XAsset* pAsset);

// The rules of a page: "-pattern" gives matching page assets back to the pool, "!n" (n >= 1, digits
// only; any other text after '!' does nothing) gives back textures wider or taller than n, any
// other text moves matching pool assets onto the page. A font's layer texture only leaves the pool: it goes with its font; so does a texture
// any structure draws with, as a structure cannot draw from a page (one that a page took before is
// compiled afresh by the next run).
void AtlasApplyFileMatch(const char* rule, std::vector<XAsset*>* pPool, std::vector<XAsset*>* pPage);
// '*' any run of characters, '?' any one, '/' and '\' alike, the rest exact; the whole path.
// A pattern is a path from a file and is read in lower case, as asset paths are.
bool AtlasWildcardMatch(const char* pattern, const char* path);
// Textures before fonts, larger textures first; equal ones keep their order.
void AtlasAssetOrder(std::vector<XAsset*>* pAssets);

// The leftmost place where pattern occurs in text, comparing ASCII letters without regard to
// case; text itself for an empty pattern, null when it does not occur.
const char* StringFindNoCase(const char* text, const char* pattern);
