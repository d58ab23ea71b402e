// The table of source defects: every kind of source file the program reads (each source extension
// and side-car of the registered asset types, each text definition, the makers' settings files),
// a small tree of real sources holding one of each, the defects such a file can have, and the
// commands that load it. The tests over it are in SourceTableTest.cpp.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// A field of a text source as the file holds it, and the form a defect writes in its place, "%s"
// standing for the value ("<Range>12</Range>" written "<Range>%s</Range>").
struct SourceField
{
    const char* mText = nullptr;
    const char* mForm = nullptr;
};

// How the game uses an asset of the kind while it runs.
enum SourceGameUse
{
    SOURCE_GAME_VIEW,        // the Util menu's viewer shows the asset
    SOURCE_GAME_WORLD,       // the edit mode lays out the world
    SOURCE_GAME_SOUND,       // a sound played
    SOURCE_GAME_MAKER,       // read only by the menu's maker; the game goes on around it
};

// Sources of the repository a tree holds besides the engine's sys/, as a mask.
enum SourceTreeGroups
{
    SOURCE_TREE_WORLD = 1 << 0,       // the first world, its crates, light and sky box
    SOURCE_TREE_QUESTS = 1 << 1,      // the quests panel's flanim and pictures
    SOURCE_TREE_FONT = 1 << 2,        // a font, its pages and its maker's settings
    SOURCE_TREE_ATLAS = 1 << 3,       // the game's atlas maker settings
    SOURCE_TREE_CLICK = 1 << 4,       // a button's click and its side-car
    SOURCE_TREE_FOOTSTEPS = 1 << 5,   // the footsteps' sound set and its sounds
    SOURCE_TREE_TUNE = 1 << 6,        // a short tune
    SOURCE_TREE_CONFETTI = 1 << 7,    // the confetti and its picture
};

// One kind of source file, as a file of the fixture tree. A null argument means no command of that
// column loads the kind.
struct SourceKind
{
    const char* mLabel = nullptr;               // also the test's name
    const char* mSuffix = nullptr;              // what the registry calls the kind: ".png", ".texture.xml", ".light.xml"
    const char* mFile = nullptr;                // the file of the tree the defects change
    const char* mAsset = nullptr;               // what a refusal names: the asset, or the settings file itself
    int mTree = 0;                        // SourceTreeGroups the tree holds
    bool mOptional = false;                   // a side-car: without it the asset takes its defaults
    bool mNamed = false;                      // a definition or a side-car of the tree names the asset
    SourceField mNumber = {};              // a number field; null text for none
    SourceField mName = {};                // an enumeration field; null text for none
    const char* mEdit = nullptr;                // -edit <world>
    const char* mView = nullptr;                // -view <asset>
    const char* mSdf = nullptr;                 // -make_sdf <texture> 2
    const char* mFontMaker = nullptr;           // -make_font <file> and the menu's Font Maker
    const char* mAtlasMaker = nullptr;          // -make_atlas <file> and the menu's Atlas Maker
    bool mPacked = false;                     // -make_pack, build_emscripten_assets and the menu's XPACK Maker
    bool mChecked = false;                    // -text_assets check
    bool mSheet = false;                      // -contact_sheet of a group holding the asset
    bool mWebAtlas = false;                   // build_emscripten_assets reads it to build the atlases
    SourceGameUse mGameUse = SOURCE_GAME_VIEW;
    const char* mGameAsset = nullptr;           // what the game views, lays out or plays
    void (*mVariant)(const std::filesystem::path& tree) = nullptr;   // makes the tree hold this kind; null: it does
};

const std::vector<SourceKind>& SourceTableKinds();
// A failed test names the kind by its label.
void PrintTo(const SourceKind& kind, std::ostream* pOut);
// Kinds of source the registry names that no fixture can hold, each with the reason.
const std::map<std::string, std::string>& SourceTableNoFixture();

// A defect made in the kind's file of a copy of the tree.
struct SourceDefect
{
    const char* mLabel = nullptr;
    // Whether it can be made in a file of the kind: a field to change, a file that must be there.
    bool (*mApplies)(const SourceKind& kind) = nullptr;
    void (*mMake)(const std::filesystem::path& file, const SourceKind& kind) = nullptr;
    bool mGone = false;               // no file is left: only a reader that looks for it by name misses it
};

const std::vector<SourceDefect>& SourceTableDefects();

// A tool command of the command line that loads kinds of source.
struct SourceCommand
{
    const char* mLabel;
    std::vector<std::string> (*mArguments)(const SourceKind& kind);   // empty: it loads no such file
    // Whether it looks for the kind's file by name (its argument, what that needs, a definition
    // naming it), not only among the files it finds.
    bool (*mNames)(const SourceKind& kind);
    // Lines that name a source it refused; "{asset}" stands for the kind's asset, "{tree}" for the copy.
    std::vector<const char*> mRefusals;
    const char* mWrites;              // what it writes even when it fails (a sheet); null for nothing
};

const std::vector<SourceCommand>& SourceTableCommands();

// A menu maker's run as the Game Editor's Util menu starts it, in a running game: whether it made
// its output, and the line its popup shows when it did not ("" for none of its own).
struct SourceMaker
{
    const char* mLabel;
    bool (*mLoads)(const SourceKind& kind);
    bool (*mNames)(const SourceKind& kind);   // as a command's
    bool (*mRun)(const SourceKind& kind, std::string* pShown);
    std::vector<const char*> mRefusals;   // as a command's, in the output or the popup
};

const std::vector<SourceMaker>& SourceTableMakers();

// The engine's sys/ and the repository sources of the groups (SourceTreeGroups), copied into the tree.
void SourceTableCopySources(int groups, const std::filesystem::path& tree);
// The tree of the kind: the engine's sys/ and the repository sources the kind's asset needs, with
// a manifest whose group "table" holds the asset, every text in the writer's form and every
// compiled file, atlas page and web file made, as a developer's tree is.
bool SourceTableMakeTree(const SourceKind& kind, const std::filesystem::path& tree, std::string* pWhy);
// A copy of a tree keeping every file's time, so the compiled files stay fresh.
void SourceTableCopyTree(const std::filesystem::path& from, const std::filesystem::path& to);

// Every entry below the folder by its path inside it: a file by its bytes, anything else by its kind.
typedef std::map<std::string, std::string> SourceTableSnapshot;
SourceTableSnapshot SourceTableTakeSnapshot(const std::filesystem::path& folder);
// The paths that differ, but the log and the one allowed; "" when none.
std::string SourceTableChanges(const SourceTableSnapshot& before, const SourceTableSnapshot& after,
                               const char* allowed = nullptr);

// Whether the defect is one the command meets in a file of the kind.
bool SourceTableMeets(const SourceDefect& defect, const SourceKind& kind, bool (*names)(const SourceKind& kind));

// The text with "{asset}", "{file}" and "{tree}" put in.
std::string SourceTableFill(const std::string& text, const SourceKind& kind, const std::filesystem::path& tree);
// Whether the output holds one of the lines, filled in.
bool SourceTableSays(const std::string& output, const std::vector<const char*>& lines, const SourceKind& kind,
                     const std::filesystem::path& tree);
