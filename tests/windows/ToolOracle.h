// A property harness over the tool commands, run on the program itself. A seeded generator makes
// one change to a scratch copy of a small tree of sources (a picture or a sound at the bounds a
// reader or a stored form holds, a source that cannot be opened as a file, a file cut at a chosen
// byte, a number, an array or a maker's setting at its limits, a name as long as a record or a
// folder holds, a second way into a folder) and picks a fault for the run (a write that fails at
// one file of an output set, a stop signal after a chosen line); the command runs, and two
// properties are checked:
// - a run that exits 0 wrote what the game's own readers read back, without a refusal line;
// - a run that exits otherwise left every output set whole, the old one or the new one (as the
//   same change without the fault makes it), and no temporary file anywhere.
// The tests are in ToolOracleTest.cpp.
#pragma once

#include "SourceTable.h"
#include "support/ChildRun.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// ---- The generator ----

// The same numbers for the same seed on every machine.
class ToolOracleRandom
{
public:
    explicit ToolOracleRandom(uint64_t seed);
    uint64_t Next();
    int Below(int count);                            // 0 .. count - 1
    bool Chance(int percent);
    template <typename T>
    const T& Pick(const std::vector<T>& values)
    {
        return values[(size_t)Below((int)values.size())];
    }

private:
    uint64_t mState;
};

// What a change or a fault works on: the base tree's files by role, as paths inside it.
struct ToolOracleTargets
{
    std::filesystem::path mBase;                     // the tree itself
    std::vector<std::string> mFiles;                 // every file
    std::vector<std::string> mPictures;              // picture sources of textures
    std::vector<std::string> mTexts;                 // text definitions, side-cars and settings
    std::vector<std::string> mSources;               // every source file of res/ and sys/
    std::vector<std::string> mCompiled;              // compiled files under xbin/, not the web build's
    std::map<std::string, int64_t> mSizes;           // of every file
    std::map<std::string, std::pair<int, int>> mPictureSizes;   // of each PNG picture: width, height
    int mLines = 0;                                  // the command's lines of output on the tree
};

// One change made to the copy before the run.
struct ToolOracleChange
{
    std::string mText;                               // what was done, as a person would do it again
    std::function<void(const std::filesystem::path& tree)> mMake;
    bool mSlow = false;                              // a run that may take minutes: left out of CI
};

enum ToolOracleFaultKind
{
    TOOL_ORACLE_NO_FAULT,
    TOOL_ORACLE_STOP_SIGNAL,                         // after the program's n-th line of output
    TOOL_ORACLE_FILE_SIZE,                           // RLIMIT_FSIZE of the run
    TOOL_ORACLE_FOLDER_AT_OUTPUT,                    // a non-empty folder where an output goes
};

struct ToolOracleFault
{
    ToolOracleFaultKind mKind = TOOL_ORACLE_NO_FAULT;
    int mSignal = 0;
    int mAfterLines = 0;                             // 0: as soon as the program catches it
    long long mFileSize = -1;
    std::string mOutput;                             // the folder's path
    std::string Text() const;
};

// A command of the program the harness runs: its arguments (the font, the texture and border of a
// distance field are picked for each trial).
struct ToolOracleCommand
{
    const char* mLabel;                              // the test's name
    std::vector<std::string> mArguments;
    bool mDisplay = false;                           // draws in a window
    std::string mStopped;                            // the option its stop line names
};

const std::vector<ToolOracleCommand>& ToolOracleCommands();
// A failed test names the command by its label.
void PrintTo(const ToolOracleCommand& command, std::ostream* pOut);

// One trial of a seed: the command, its change, its fault.
struct ToolOracleTrial
{
    uint64_t mSeed = 0;
    int mIndex = 0;
    ToolOracleCommand mCommand;
    std::vector<std::string> mArguments;             // the command's, with the font, texture and border picked
    ToolOracleChange mChange;
    ToolOracleFault mFault;
};

// The trial the seed's generator makes at the index for the command; slow changes only when asked.
ToolOracleTrial ToolOracleMakeTrial(const ToolOracleCommand& command, const ToolOracleTargets& targets,
                                    uint64_t seed, int index, bool slow);

// The outputs a fault may hit: what the base tree holds of the trial's sets and compiled files, and
// the outputs a run may add.
std::vector<std::string> ToolOracleOutputsOf(const ToolOracleTrial& trial, const ToolOracleTargets& targets);

// ---- Output sets ----

// Files of the tree that change together: a maker's set, a pack, a sheet.
struct ToolOracleSet
{
    std::string mLabel;
    std::function<bool(const std::string& path)> mHolds;
    // Its files written the same by the same run each time (pictures, text definitions), compared
    // byte for byte with a run of the change without the fault; the rest are checked by reading.
    bool mSameEachRun = true;
    bool mWrittenOnFailure = false;                  // a run that fails by what it read still writes it
};

// The sets a trial's command writes; everything else of the tree it leaves as it was, but for
// compiled files (each whole by itself) and the atlas maker's page groups.
std::vector<ToolOracleSet> ToolOracleSets(const ToolOracleTrial& trial);
// A compiled file of the program's own folder (not the web build's).
bool ToolOracleIsCompiled(const std::string& path);
// The atlas page groups whose pages either tree holds, each by its pages' common start
// ("xbin/atlases/res/atlas/game-ui").
std::vector<std::string> ToolOracleAtlasGroups(const SourceTableSnapshot& a, const SourceTableSnapshot& b);
// A page of the group, or its compiled page texture.
bool ToolOracleIsPageOf(const std::string& group, const std::string& path);
// Whether a snapshot's entry (a compiled file's bytes) names a page of the group.
bool ToolOracleNamesPageOf(const std::string& group, const std::string& entry);

// ---- Reading back ----

// What the game's own readers are asked to read, in a child of its own: the game started in the
// folder (a pack folder holds only "Gorb.xpack"), each asset loaded through the catalog and checked
// (a texture decoded by the reader of stored images or found at its place on its page, a font's
// glyphs found on their pages), each picture read with the PNG file reader.
struct ToolOracleReadBack
{
    std::filesystem::path mFolder;
    bool mPack = false;                              // every record of the folder's pack
    bool mWeb = false;                               // the compiled files are the web build's
    std::vector<std::string> mCompiled;              // compiled files of the tree (its own paths)
    std::vector<std::string> mAssets;                // asset paths, loaded as the game loads them
    std::vector<std::string> mPictures;              // files of the tree
};

// The end of the line for a compiled file the game would not use, as its source changed since.
constexpr char TOOL_ORACLE_STALE[] = "is stale: the game compiles its source again";

// A line for each thing that did not read back, naming it and why; empty when all did.
std::string ToolOracleReadBackRun(const ToolOracleReadBack& request, const std::filesystem::path& scratch);

// The asset a compiled file holds ("xbin/web/res/a.texture.xbin" -> "res/a.texture").
std::string ToolOracleCompiledAsset(const std::string& compiled);

// ---- Files ----

std::string ToolOracleRead(const std::filesystem::path& path);    // "" when it cannot be read
void ToolOracleWrite(const std::filesystem::path& path, const std::string& bytes);   // its folders made
bool ToolOracleEndsWith(const std::string& text, const std::string& end);
// The output with the tree's path written "{tree}", so runs in two copies say the same.
std::string ToolOracleWithoutTree(std::string output, const std::filesystem::path& tree);

// ---- The harness ----

// A sanitized start takes seconds, a busy machine's more; a run of the base tree takes some ten.
constexpr int TOOL_ORACLE_RUN_LIMIT_SECONDS = 300;

struct ToolOracleFinding
{
    std::string mFamily;                             // the property it breaks and how
    std::string mDetail;
};

struct ToolOracleOutcome
{
    ToolOracleTrial mTrial;
    int mExitCode = 0;
    double mSeconds = 0;
    bool mReference = false;                         // a run without the fault was made to compare
    std::vector<ToolOracleFinding> mFindings;
    std::string mOutput;
    std::string Report() const;                      // the seed, the change, the fault and each finding
};

// A run of a trial's command in a copy of the base tree, as the properties see it.
struct ToolOracleRun
{
    std::filesystem::path mTree;
    const ToolOracleTrial* mpTrial = nullptr;
    const SourceTableSnapshot* mpBase = nullptr;     // the base tree
    const SourceTableSnapshot* mpBefore = nullptr;   // the copy with the change, before the run
    std::string mBaseOutput;                         // what the command says on the base tree ("{tree}" its path)
    ChildProgramEnd mEnd;
    double mSeconds = 0;
    bool mSignalled = false;
    size_t mOutputAtSignal = 0;                      // bytes of output when the signal was sent
    // The copy as a run of the change without the fault leaves it, made when first asked; null for
    // a trial without a fault.
    std::function<const SourceTableSnapshot*()> mReference;
};

// The two properties and how the run ended: each finding goes into the outcome.
void ToolOracleJudge(const ToolOracleRun& run, ToolOracleOutcome* pOutcome);

// A base tree made once (a small copy of the repository's sources with every output made, as a
// developer's tree is), and trials on copies of it.
class ToolOracle
{
public:
    ToolOracle(const ToolOracleCommand& command, const std::filesystem::path& scratch);
    bool Ready(std::string* pWhy);                   // makes the base tree on first call
    const ToolOracleTargets& Targets() const { return mTargets; }
    ToolOracleOutcome Run(const ToolOracleTrial& trial);

private:
    bool MakeBase();
    bool Calibrate();
    std::filesystem::path Copy(const char* tag);
    std::filesystem::path Changed(const ToolOracleTrial& trial, const char* tag, bool withFault);
    ToolOracleRun RunProgram(const std::filesystem::path& tree, const ToolOracleTrial& trial, bool withFault);

    ToolOracleCommand mCommand;
    std::filesystem::path mScratch;
    std::filesystem::path mBase;
    ToolOracleTargets mTargets;
    SourceTableSnapshot mBaseFiles;
    std::string mBaseOutput;                         // what the command says on the base tree
    bool mMade = false;
    bool mReady = false;
    std::string mWhy;
    int mCopies = 0;
};
