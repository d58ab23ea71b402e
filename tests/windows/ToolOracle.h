// A property harness over the tool commands, run on the program itself. A seeded generator makes
// one change to a scratch copy of a small tree of sources (a picture or a sound at the bounds a
// reader or a stored form holds, a source that cannot be opened as a file, a file cut at a chosen
// byte, a number, an array or a maker's setting at its limits, a name as long as a record or a
// folder holds, a second way into a folder, a way out of the roots, a file beside them) and picks a
// fault for the run (a write that fails at one file of an output set, a stop signal or a kill after
// a chosen line or at a chosen change of the tree's files, a second run at once); the command runs,
// and these properties are checked:
// - a run that exits 0 wrote what the game's own readers read back, without a refusal line, and
//   one of a change every run takes, without a fault, exits 0;
// - a run that exits otherwise says which file of the change it refused, or left every output set
//   whole, the old one or the new one (as the same change without the fault makes it), and no
//   temporary file anywhere;
// - a killed run is put back by the next start, whole old or whole new, and a run after it writes
//   what a clean run writes; of two runs at once, one that exits 0 leaves what a single run leaves;
// - nothing outside the roots is named, packed or changed.
// The tests are in ToolOracleTest.cpp, the judge's own in ToolOracleJudgeTest.cpp.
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
    bool mTaken = false;                             // every command takes it: without a fault it exits 0
    // Paths of the tree that lead out of its roots (links) or lie beside them: no output and no line
    // of the run names anything under them.
    std::vector<std::string> mOutside = {};
};

enum ToolOracleFaultKind
{
    TOOL_ORACLE_NO_FAULT,
    TOOL_ORACLE_STOP_SIGNAL,                         // one the program catches, SIGQUIT among them
    TOOL_ORACLE_KILL,                                // SIGKILL, as the OOM killer or a power cut ends it
    TOOL_ORACLE_FILE_SIZE,                           // RLIMIT_FSIZE of the run
    TOOL_ORACLE_FOLDER_AT_OUTPUT,                    // a non-empty folder where an output goes
    TOOL_ORACLE_SECOND_RUN,                          // the command started again on the tree while it runs
};

// When something happens to a run: after its n-th line of output, or at its n-th change to the
// tree's files (a file or folder made, renamed or removed), the moment a set's file is replaced.
struct ToolOracleMoment
{
    int mLines = 0;                                  // 0 with no changes: as soon as it catches the signal
    int mChanges = 0;                                // 0: counted by lines
    std::string Text() const;
};

struct ToolOracleFault
{
    ToolOracleFaultKind mKind = TOOL_ORACLE_NO_FAULT;
    int mSignal = 0;                                 // a second run's: SIGTERM to one of the two
    // When the signal goes (a second run's: by the stopped run's lines, or the tree's changes from
    // the second's start)
    ToolOracleMoment mAt;
    ToolOracleMoment mSecondAt;                      // when a second run starts, by the first's
    bool mStopSecond = false;                        // the signal goes to the second run, else to the first
    std::vector<std::string> mNext;                  // the start after a kill or SIGQUIT; empty: none
    long long mFileSize = -1;
    std::string mOutput;                             // the folder's path
    std::string Text() const;
};

// The starts after a kill: the same command, the text check, the game's start from the sources.
std::vector<std::vector<std::string>> ToolOracleNextStarts(const std::vector<std::string>& arguments);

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
    bool mArgumentsTaken = true;                     // the base tree takes them: no change, no fault exits 0
    ToolOracleChange mChange;
    ToolOracleFault mFault;
};

// The trial the seed's generator makes at the index for the command; slow changes only when asked.
ToolOracleTrial ToolOracleMakeTrial(const ToolOracleCommand& command, const ToolOracleTargets& targets,
                                    uint64_t seed, int index, bool slow);

// The command on the base tree as it is, without a fault (its index -1).
ToolOracleTrial ToolOracleUntouchedTrial(const ToolOracleCommand& command);

// The outputs a fault may hit: what the base tree holds of the trial's sets and compiled files, and
// the outputs a run may add.
std::vector<std::string> ToolOracleOutputsOf(const ToolOracleTrial& trial, const ToolOracleTargets& targets);

// ---- Output sets ----

// Files of the tree that change together: a maker's set, a pack, a sheet.
// Files of the tree that change together: a maker's set, a pack, a sheet. Each is compared with a run
// of the change without the fault byte for byte, but for the times of sources a compiled file or a
// pack holds (ToolOracleWithoutTimes): the change was made at another moment there.
struct ToolOracleSet
{
    std::string mLabel;
    std::function<bool(const std::string& path)> mHolds;
    bool mWrittenOnFailure = false;                  // a run that fails by what it read still writes it
};

// The sets a trial's command writes; everything else of the tree it leaves as it was, but for
// compiled files (each whole by itself) and the atlas maker's page groups.
std::vector<ToolOracleSet> ToolOracleSets(const ToolOracleTrial& trial);
// Whether the path (its entry in the tree after the run) is one the command writes: a file of its
// sets, a page of a group or a compiled file placed on one, a compiled file a pack writes.
bool ToolOracleIsOutput(const ToolOracleTrial& trial, const std::string& path, const std::string& entry);
// A snapshot's entry with the source times of its pack records (a compiled file's, a pack's) zeroed.
std::string ToolOracleWithoutTimes(const std::string& entry);
// The asset paths a pack's or a compiled file's records name ("res/ui/check.texture"); none for
// other bytes.
std::vector<std::string> ToolOracleRecordNames(const std::string& bytes);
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
std::string ToolOracleSignalName(int signal);          // "SIGQUIT"
// The output with the tree's path written "{tree}", so runs in two copies say the same.
std::string ToolOracleWithoutTree(std::string output, const std::filesystem::path& tree);

// ---- The harness ----

// A sanitized start takes seconds, a busy machine's more; a run of the base tree takes some ten.
constexpr int TOOL_ORACLE_RUN_LIMIT_SECONDS = 300;

// Where a trial's copy lies: the tree in a folder of its own (its parent, which also holds what lies
// beside it), its data folder and the judge's scratch beside that.
struct ToolOracleCopy
{
    std::filesystem::path mTree;                     // <scratch>/<tag>-<n>/tree
    std::filesystem::path mData;                     // <scratch>/<tag>-<n>-data, the program's XDG_DATA_HOME
    std::filesystem::path mWork;                     // <scratch>/<tag>-<n>-work, the read-backs'
};

// What lies beside the tree: its parent's entries but the tree's, by their paths inside the parent.
// (What lies beside the roots inside the tree is judged with the rest of the tree.)
SourceTableSnapshot ToolOracleBeside(const std::filesystem::path& tree);

// The property a finding breaks and how.
enum ToolOracleFamily
{
    TOOL_ORACLE_CRASHED,
    TOOL_ORACLE_OUTLIVED,
    TOOL_ORACLE_EXIT_CODE,
    TOOL_ORACLE_TEMPORARY,
    TOOL_ORACLE_NO_STOP_LINE,
    TOOL_ORACLE_STOP_IGNORED,
    TOOL_ORACLE_LOG_REPEATED,
    TOOL_ORACLE_OUTSIDE_OUTPUTS,
    TOOL_ORACLE_NOT_READ_BACK,
    TOOL_ORACLE_REFUSAL_LINE,
    TOOL_ORACLE_STALE_WRITTEN,
    TOOL_ORACLE_HALF,
    TOOL_ORACLE_COMPILED_UNREAD,
    TOOL_ORACLE_LOST_PLACE,
    TOOL_ORACLE_REFUSED_TAKEN,
    TOOL_ORACLE_UNNAMED,
    TOOL_ORACLE_REFERENCE,
    TOOL_ORACLE_RERUN,
    TOOL_ORACLE_TWO_RUNS,
    TOOL_ORACLE_BESIDE_CHANGED,
    TOOL_ORACLE_NAMES_OUTSIDE,
    TOOL_ORACLE_READ_BESIDE,
    TOOL_ORACLE_FAMILY_COUNT
};

const char* ToolOracleFamilyText(ToolOracleFamily family);

struct ToolOracleFinding
{
    ToolOracleFamily mFamily;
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

// One start of the program in a trial, as it ended.
struct ToolOracleStart
{
    std::vector<std::string> mArguments;             // empty: there was none
    ChildProgramEnd mEnd;
    double mSeconds = 0;
    int mSignal = 0;                                 // sent while it ran the program; 0: none
    // Sent before the program caught any stop signal (its start-up): what the signal ended is no
    // stop the program should have made its own.
    int mSignalEarly = 0;
    size_t mOutputAtSignal = 0;                      // bytes of output when it was sent
};

// A run of the command and the tree it left.
struct ToolOracleResult
{
    ChildProgramEnd mEnd;
    SourceTableSnapshot mFiles;
};

// A run of a trial's command in a copy of the base tree, as the properties see it.
struct ToolOracleRun
{
    ToolOracleCopy mCopy;
    const ToolOracleTrial* mpTrial = nullptr;
    const SourceTableSnapshot* mpBase = nullptr;     // the base tree
    const SourceTableSnapshot* mpBefore = nullptr;   // the copy with the change, before the run
    const SourceTableSnapshot* mpBeside = nullptr;   // what lay beside the roots before (ToolOracleBeside)
    // Files beside the roots (in the tree's parent, or next to res/ and sys/) that the runs read, as
    // their access times tell where the file system keeps them; by their paths in the parent.
    std::vector<std::string> mReadBeside;
    std::string mBaseOutput;                         // what the command says on the base tree ("{tree}" its path)
    ToolOracleStart mRun;
    ToolOracleStart mSecond;                         // a second run at once
    ToolOracleStart mNext;                           // the start after a kill or SIGQUIT
    // A run of the change without the fault in a copy of its own, made when first asked; null for
    // a trial without a fault.
    std::function<const ToolOracleResult*()> mReference;
    // After a next start, the command run again on the tree once the judge has looked at it; made
    // when first asked.
    std::function<const ToolOracleResult*()> mRerun;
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
    bool AccessTimesTell();
    bool Calibrate();
    ToolOracleCopy Copy(const char* tag);
    ToolOracleCopy Changed(const ToolOracleTrial& trial, const char* tag, bool withFault);
    ToolOracleStart RunProgram(const ToolOracleCopy& copy, const ToolOracleTrial& trial,
                               const std::vector<std::string>& arguments, bool withFault);
    void RunTwo(const ToolOracleCopy& copy, const ToolOracleTrial& trial, ToolOracleRun* pRun);
    ToolOracleResult RunClean(const ToolOracleCopy& copy, const ToolOracleTrial& trial);

    ToolOracleCommand mCommand;
    std::filesystem::path mScratch;
    std::filesystem::path mBase;
    ToolOracleTargets mTargets;
    SourceTableSnapshot mBaseFiles;
    std::string mBaseOutput;                         // what the command says on the base tree
    bool mMade = false;
    bool mReady = false;
    bool mAccessTimes = false;                       // a read of a file shows in its access time here
    std::string mWhy;
    int mCopies = 0;
};
