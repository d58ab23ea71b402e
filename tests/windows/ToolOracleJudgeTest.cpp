// The judge of the tool commands' harness over recorded runs, without the program: each family of
// finding fires on a run that breaks its property and stays quiet on one that holds it.
#include "ToolOracle.h"

#include "data/DefBinPack.h"
#include "support/ImageFiles.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace
{

// Entries made here stand beside those SourceTableTakeSnapshot takes from the disk, and WriteFiles
// cuts this same prefix off by its length. The wording therefore has to stay the same in all these
// places, or equal files would compare as changed.
std::string File(const std::string& bytes)
{
    return "a file of " + bytes;
}

// A compiled file's or a pack's bytes: one record of the name with the source time, and a blob.
std::string Records(const std::string& name, uint64_t sourceTime, const std::string& blob)
{
    // Zeroed first, so the unused end of the name is the same in every record; two packs that
    // should be equal then differ only in what a test varies.
    DefBinPackRecord record = {};
    // The blob follows one header and one record directly. The offset holds only as long as the
    // two size constants match the bytes of the header array and the record appended below.
    record.blobOffset = (uint32_t)(DEF_BIN_PACK_HEADER_SIZE + DEF_BIN_PACK_RECORD_SIZE);
    record.blobSize = (uint32_t)blob.size();
    record.sourceTime = sourceTime;
    // At most one byte less than the field is copied, so the zeroed last byte ends even a name
    // that is too long, which is cut.
    strncpy(record.name, name.c_str(), sizeof(record.name) - 1);
    const uint32_t header[] = {DEF_BIN_PACK_MAGIC, DEF_BIN_PACK_VERSION, 1};
    // The lengths are given because header and record hold zero bytes; a string made from the bare
    // pointer would end at the first of them.
    return std::string((const char*)header, sizeof(header)) + std::string((const char*)&record, sizeof(record)) + blob;
}

// Looks a command up by its exact label. A label that matches none gives the first command instead
// of an error, so a mistyped label in a case would judge the run as another command's.
const ToolOracleCommand& Command(const char* label)
{
    for (const ToolOracleCommand& command : ToolOracleCommands())
    {
        if (strcmp(command.mLabel, label) == 0)
            return command;
    }
    return ToolOracleCommands()[0];
}

// An end as a child program reports it: exit code, output, and the signal that ended it, here 0
// for none. Tests of a killed run set mEnd.mSignal afterwards, and mSignal of the start itself
// when the harness was the sender.
ToolOracleStart Start(std::vector<std::string> arguments, int exitCode, const std::string& output = "")
{
    ToolOracleStart start;
    start.mArguments = std::move(arguments);
    start.mEnd = {exitCode, output, 0};
    return start;
}

// A change that leaves the tree as it is. The last flag says every run has to take the change: a
// run that then exits 1 is found as TOOL_ORACLE_REFUSED_TAKEN, while after Changing() the question
// is whether its output names the changed file.
ToolOracleChange Nothing()
{
    return {"nothing changed", [](const fs::path&) {}, false, true};
}

// A change the program may refuse, as the flags keep their defaults. The function does nothing
// because the trees come from the Recorded entries: what the change did is the difference between
// mBase and mBefore.
ToolOracleChange Changing(const char* text)
{
    return {text, [](const fs::path&) {}};
}

// The signal stays 0 for a fault that sends none, such as TOOL_ORACLE_FILE_SIZE.
ToolOracleFault FaultOf(ToolOracleFaultKind kind, int signal = 0)
{
    ToolOracleFault fault;
    fault.mKind = kind;
    fault.mSignal = signal;
    return fault;
}

// A run as the harness records it: the tree after it (the files written into a scratch copy), the
// tree before it and the base tree (each, unless given, as after), how each start ended, and what a
// run without the fault and a run after the next start left.
struct Recorded
{
    // A label for Command(), which falls back to the first command when it finds none.
    const char* mCommand = "text_check";
    std::vector<std::string> mArguments;             // empty: the command's own
    // False when even the base tree may refuse the arguments; an exit of 1 is then no
    // TOOL_ORACLE_REFUSED_TAKEN.
    bool mArgumentsTaken = true;
    ToolOracleChange mChange = Nothing();
    ToolOracleFault mFault;
    SourceTableSnapshot mAfter;                      // written into the tree
    // The trees are layered: before starts as after, and base starts as before. With after "new"
    // and only mBase "old", before is "new" too, so the change made the difference; with only
    // mBefore "old", base is "old" as well and the run made it.
    SourceTableSnapshot mBefore;                     // entries other than after's ("absent": none)
    SourceTableSnapshot mBase;                       // entries other than before's
    SourceTableSnapshot mData;                       // written into the data folder
    // Left unset, the judge gets a null pointer for the tree's parent; an empty snapshot would
    // still have the parent recorded.
    std::optional<SourceTableSnapshot> mBeside;      // written beside the tree before the run
    SourceTableSnapshot mBesideAfter;                // written over it after
    std::vector<std::string> mReadBeside;
    std::string mBaseOutput;                         // the command's on the base tree
    // The argument is a placeholder: Judge puts the trial's arguments in its place.
    ToolOracleStart mRun = Start({"run"}, 0);
    ToolOracleStart mSecond;
    ToolOracleStart mNext;
    // Left unset, the judge's request for a run without the fault is answered with null; the same
    // holds for mRerun.
    std::optional<ToolOracleResult> mReference;
    std::optional<ToolOracleResult> mRerun;
};

// Puts snapshot entries on the disk in the three forms a snapshot uses: a folder, a link and a
// file. "absent" is none of them; it has a meaning only in With().
void WriteFiles(const fs::path& folder, const SourceTableSnapshot& files)
{
    // Made even when there are no files, so a case with an empty tree or data folder still has a
    // folder to be read.
    fs::create_directories(folder);
    for (const auto& [path, entry] : files)
    {
        if (entry == "a folder")
            fs::create_directories(folder / path);
        else if (entry.rfind("a link to ", 0) == 0)
        {
            // Creating a link does not create the folders above it. The target is kept as written,
            // so "res/up" linked to ".." resolves from res and leads to the tree's root.
            fs::create_directories((folder / path).parent_path());
            fs::create_directory_symlink(entry.substr(strlen("a link to ")), folder / path);
        }
        else
            ToolOracleWrite(folder / path, entry.substr(strlen("a file of ")));
    }
}

// One row of a table for ExpectFamilies. Just the named family is checked, so a run may have
// findings of other families without failing its row. An empty mDetailStart accepts any detail.
struct FamilyCase
{
    const char* mLabel;
    Recorded mRecorded;
    ToolOracleFamily mFamily;
    bool mFound;
    std::string mDetailStart = {};                   // of the finding, when found
};

// The snapshot with the other entries in place of its own.
SourceTableSnapshot With(SourceTableSnapshot files, const SourceTableSnapshot& others)
{
    for (const auto& [path, entry] : others)
    {
        // Erasing a path that is not there does nothing, so a shared mBefore may say "absent" of a
        // file that only some of its cases have.
        if (entry == "absent")
            files.erase(path);
        else
            files[path] = entry;
    }
    return files;
}

// Turns a Recorded into the ToolOracleRun the harness would hand over, passes it to
// ToolOracleJudge and compares the findings by family. The after tree, the data folder and the
// files beside the tree are real files; the before and base trees exist only as snapshots.
class ToolOracleJudgeTest : public testing::Test
{
protected:
    ToolOracleJudgeTest() : mScratch("tooloraclejudge") {}

    ToolOracleOutcome Judge(const Recorded& recorded)
    {
        // A new folder for each run judged, so no file of an earlier case shows up in the tree or
        // in its parent.
        fs::path place = mScratch.Path() / ("case-" + std::to_string(mCases++));
        // The tree lies inside the case's folder, the data and work folders next to that folder.
        // The tree's parent then holds the tree and what mBeside puts there, and nothing of the
        // harness's own.
        ToolOracleCopy copy = {place / "tree", place.string() + "-data", place.string() + "-work"};
        WriteFiles(copy.mTree, recorded.mAfter);
        WriteFiles(copy.mData, recorded.mData);
        ToolOracleTrial trial;
        trial.mCommand = Command(recorded.mCommand);
        trial.mArguments = recorded.mArguments.empty() ? trial.mCommand.mArguments : recorded.mArguments;
        trial.mArgumentsTaken = recorded.mArgumentsTaken;
        trial.mChange = recorded.mChange;
        trial.mFault = recorded.mFault;
        // Taken from the disk rather than from mAfter, so the snapshot also has what writing the
        // files brought with it. The judge can then compare before with the tree without
        // differences that no case asked for.
        SourceTableSnapshot before = With(SourceTableTakeSnapshot(copy.mTree), recorded.mBefore);
        SourceTableSnapshot base = With(before, recorded.mBase);
        // The order matters: the first state is written, its snapshot taken, and only then the
        // later state written over it. Taken after the second write, the snapshot would equal the
        // disk and no change beside the tree could be seen.
        std::optional<SourceTableSnapshot> beside;
        if (recorded.mBeside)
        {
            WriteFiles(place, *recorded.mBeside);
            beside = ToolOracleBeside(copy.mTree);
            WriteFiles(place, recorded.mBesideAfter);
        }
        ToolOracleOutcome outcome;
        outcome.mTrial = trial;
        ToolOracleRun run;
        run.mCopy = copy;
        // The run points to locals of this function, and its two functions below capture locals by
        // reference, so it must not outlive this call. The outcome returned holds its own copy of
        // the trial.
        run.mpTrial = &trial;
        run.mpBase = &base;
        run.mpBefore = &before;
        run.mpBeside = beside ? &*beside : nullptr;
        run.mReadBeside = recorded.mReadBeside;
        run.mBaseOutput = recorded.mBaseOutput;
        run.mRun = recorded.mRun;
        // Start() in the tests is often given no arguments for the run itself; the trial's are the
        // ones that count.
        run.mRun.mArguments = trial.mArguments;
        run.mSecond = recorded.mSecond;
        run.mNext = recorded.mNext;
        // The judge calls this when it wants the run without the fault. The outcome notes whether
        // there was one to give, so the flag stays as it was when the judge never asks.
        run.mReference = [&]() -> const ToolOracleResult* {
            outcome.mReference = recorded.mReference.has_value();
            return recorded.mReference ? &*recorded.mReference : nullptr;
        };
        run.mRerun = [&]() -> const ToolOracleResult* { return recorded.mRerun ? &*recorded.mRerun : nullptr; };
        ToolOracleJudge(run, &outcome);
        return outcome;
    }

    // The details of one family in the order the judge found them, which is why ExpectFamilies can
    // speak of the first.
    static std::vector<std::string> Of(const ToolOracleOutcome& outcome, ToolOracleFamily family)
    {
        std::vector<std::string> details;
        for (const ToolOracleFinding& finding : outcome.mFindings)
        {
            if (finding.mFamily == family)
                details.push_back(finding.mDetail);
        }
        return details;
    }

    // Every finding of the run, a line each, for the message of a failed expectation: it shows
    // which family fired in place of the expected one.
    static std::string Said(const ToolOracleOutcome& outcome)
    {
        std::string text;
        for (const ToolOracleFinding& finding : outcome.mFindings)
            text += std::string(ToolOracleFamilyText(finding.mFamily)) + ": " + finding.mDetail + "\n";
        return text;
    }

    // Each case's run is judged: its family found or not, the first finding's detail as it starts.
    void ExpectFamilies(const std::vector<FamilyCase>& cases)
    {
        for (const FamilyCase& c : cases)
        {
            SCOPED_TRACE(c.mLabel);
            ToolOracleOutcome outcome = Judge(c.mRecorded);
            std::vector<std::string> found = Of(outcome, c.mFamily);
            EXPECT_EQ(!found.empty(), c.mFound) << ToolOracleFamilyText(c.mFamily) << "\nfindings:\n" << Said(outcome);
            // EXPECT_EQ lets the test go on after a failure, so an empty list has to be kept away
            // from found[0].
            if (c.mFound && !found.empty())
            {
                // rfind from position 0 can match only at the start, so this asks whether the
                // detail begins with the text. An empty text matches at 0 and passes.
                EXPECT_EQ(found[0].rfind(c.mDetailStart, 0), 0u) << found[0];
            }
        }
    }

    ScratchFolder mScratch;
    // Numbers the case folders within mScratch. Each test gets a new fixture, so the count and the
    // folder start anew with it.
    int mCases = 0;
};


// ---- What a run that fails says ----

TEST_F(ToolOracleJudgeTest, ARunThatFailsWithoutAFaultSaysWhichFileOfTheChangeItRefused)
{
    const SourceTableSnapshot picture = {{"res/ui/check.png", File("new")}};
    const SourceTableSnapshot page = {{"res/font/almanac-0.png", File("new")}};
    // A run that exits 1 after a change to the given files: they are "new" in the after and before
    // trees and "old" in the base, so the change, not the run, made the difference.
    auto changed = [&](const SourceTableSnapshot& files, const char* output, ToolOracleChange change,
                       ToolOracleFault fault = {}) {
        Recorded r;
        r.mChange = change;
        r.mFault = fault;
        r.mAfter = files;
        for (const auto& [path, entry] : files)
            r.mBase[path] = File("old");
        r.mRun = Start({}, 1, output);
        return r;
    };
    // The change is the default Nothing(), so there is no file to blame and the failure itself is
    // the finding.
    Recorded refusesAll;
    refusesAll.mRun = Start({}, 1, "text assets: 21 read, 0 differ, 0 failed\n");
    Recorded takesAll;
    takesAll.mRun = Start({}, 0);
    Recorded borderRefused;
    borderRefused.mCommand = "make_sdf";
    borderRefused.mArguments = {"-make_sdf", "res/ui/mission_glow.texture", "1025"};
    borderRefused.mArgumentsTaken = false;
    borderRefused.mRun = Start({}, 1, "SdfCreate: failed to load res/ui/mission_glow.texture: with a border of 1025 ...\n");
    // The output names the texture given as the command's argument, not the picture that changed.
    // That counts as naming what was refused, so the run is not TOOL_ORACLE_UNNAMED.
    Recorded borderRefusedToo = borderRefused;
    borderRefusedToo.mChange = Changing("a picture");
    borderRefusedToo.mAfter = {{"res/ui/check.png", File("new")}};
    borderRefusedToo.mBase = {{"res/ui/check.png", File("old")}};
    // A changed file may be named by its path or by the asset made from it: check.png as
    // check.texture, the page almanac-0.png as almanac.font. The whole name has to match, so
    // check_sdf.texture does not stand for check.png. A run under a fault may fail without naming
    // the change.
    const std::vector<FamilyCase> cases = {
        {"a program that refuses a tree with no change", refusesAll, TOOL_ORACLE_REFUSED_TAKEN, true},
        {"a program that takes it", takesAll, TOOL_ORACLE_REFUSED_TAKEN, false},
        {"arguments the base tree may refuse", borderRefused, TOOL_ORACLE_REFUSED_TAKEN, false},
        {"the command's own texture refused", borderRefusedToo, TOOL_ORACLE_UNNAMED, false},
        {"a change every run takes",
         changed(picture, "{tree}/res/ui/check.png: failed\n", {"a link", [](const fs::path&) {}, false, true}),
         TOOL_ORACLE_REFUSED_TAKEN, true},
        {"the picture refused as its texture", changed(picture, "Can't load asset: 'res/ui/check.texture'\n", Changing("a picture")),
         TOOL_ORACLE_UNNAMED, false},
        {"the picture refused by its path", changed(picture, "{tree}/res/ui/check.png is cut short\n", Changing("a picture")),
         TOOL_ORACLE_UNNAMED, false},
        {"a font's page refused as the font", changed(page, "font 'res/font/almanac.font': glyph 3 lies outside\n", Changing("a page")),
         TOOL_ORACLE_UNNAMED, false},
        {"another file named", changed(picture, "Can't load asset: 'res/first.texture'\n", Changing("a picture")),
         TOOL_ORACLE_UNNAMED, true},
        {"a name that only starts as the change's", changed(picture, "res/ui/check_sdf.texture does not read\n", Changing("a picture")),
         TOOL_ORACLE_UNNAMED, true},
        {"nothing named", changed(picture, "CreateXPack: failed.\n", Changing("a picture")), TOOL_ORACLE_UNNAMED, true},
        {"a fault's failure", changed(picture, "can't write: File too large\n", Changing("a picture"), FaultOf(TOOL_ORACLE_FILE_SIZE)),
         TOOL_ORACLE_UNNAMED, false},
    };
    ExpectFamilies(cases);
}

// ---- Exit 0 ----

TEST_F(ToolOracleJudgeTest, ARunThatExitsZeroSaysNoRefusalInAnyOfItsForms)
{
    // The run's output is the base tree's line plus the line under test, so whatever is found
    // comes from the added line.
    auto saying = [](const std::string& line) {
        Recorded r;
        r.mBaseOutput = "text assets: 21 read, 0 differ, 0 failed\n";
        r.mRun = Start({}, 0, "text assets: 21 read, 0 differ, 0 failed\n" + line + "\n");
        r.mChange = Changing("a picture");
        r.mAfter = {{"res/ui/check.png", File("new")}};
        r.mBase = SourceTableSnapshot{{"res/ui/check.png", File("old")}};
        return r;
    };
    // The quiet lines mark the limits of the match. "0 failed" is a count of none, even though 22
    // read differs from the base's 21. "failure" inside an asset's name is no refusal, while
    // "reimport failed" before the same name is one. A log or compiled file that can't be written
    // is no refusal of content, and upper case counts like lower case.
    const std::vector<std::pair<const char*, bool>> lines = {
        {"Failed to read texture res/ui/check.texture", true},
        {"Failed to read texture res/ui/check.texture; font left out: it is cut short", true},
        {"Material res/a.material: 'diffuse' has no colour; it is left out", true},
        {"the texture has no room for it", true},
        {"build_emscripten_assets: res/ui/check.texture does not read", true},
        {"{tree}/res/ui/check.png is refused: it has more than 100 scans", true},
        {"CAN'T LOAD ASSET: 'res/ui/check.texture'", true},
        {"unsupported wav format: {tree}/res/a.wav", true},
        {"Pack record 'res/a' of 'Gorb.xpack' skipped: its blob lies outside the file", true},
        {"text assets: 22 read, 0 differ, 0 failed", false},
        {"Can't write the log file '{tree}/log.txt': File too large", false},
        {"XFileReplace: can't write '{tree}/xbin/sys/white_pixel.texture.xbin': File too large", false},
        {"Imported source asset {tree}/res/ui/check.png", false},
        {"Imported source asset {tree}/sys/failureflanim.png", false},
        {"Loaded 'sys/failureasset.flanim'", false},
        {"reimport failed: 'sys/failureasset.flanim'", true},
        {"font 'sys/debugfont.font': glyph 3 of layer 0 (12 0 21 16) lies outside its page", true},
        {"Content folder '{tree}/res/ui2' is another way into '{tree}/res/ui', entered already; skipped", false},
    };
    for (const auto& [line, refusal] : lines)
    {
        SCOPED_TRACE(line);
        ToolOracleOutcome outcome = Judge(saying(line));
        EXPECT_EQ(!Of(outcome, TOOL_ORACLE_REFUSAL_LINE).empty(), refusal) << Said(outcome);
    }
}

TEST_F(ToolOracleJudgeTest, ARunThatExitsZeroReadsBackEveryOutputNotOnlyThoseItChanged)
{
    Recorded r;
    r.mCommand = "make_pack";
    // Neither mBefore nor mBase is given, so the pack is the same in all three trees: the run did
    // not change it. It is still read back, and its bytes are no pack.
    r.mAfter = {{"xbin/Gorb.xpack", File("no pack at all")}};
    r.mRun = Start({}, 0, "CreateXPack: done.\n");
    ExpectFamilies({{"a pack that does not read", r, TOOL_ORACLE_NOT_READ_BACK, true, "in the pack, "}});
}

// ---- Sets ----

TEST_F(ToolOracleJudgeTest, ASetIsTheOldOneOrTheNewOneByteForByteButForSourceTimes)
{
    const std::string pack = Records("res/ui/check", 100, "blob");
    const std::string font = Records("res/font/almanac", 100, "glyphs");
    // A run that fails under a file size limit, with one file of a set given in three states:
    // before the run, after it, and as a run without the fault leaves it. An after state that
    // matches neither of the other two is a set left half.
    auto failed = [](const char* command, const std::string& path, const std::string& before, const std::string& after,
                     const std::string& reference) {
        Recorded r;
        r.mCommand = command;
        r.mFault = FaultOf(TOOL_ORACLE_FILE_SIZE);
        r.mAfter = {{path, File(after)}};
        r.mBefore = SourceTableSnapshot{{path, File(before)}};
        r.mRun = Start({}, 1);
        r.mReference = ToolOracleResult{{0, "", 0}, {{path, File(reference)}}};
        return r;
    };
    const std::string fontFile = "xbin/res/font/manatee18.font.xbin";
    // Source times are left out of the comparison: records of time 100 and 200 with the same blob
    // are the same set. "blob" and "bolb" have equal sizes and the same time, so only a comparison
    // of the bytes tells them apart.
    const std::vector<FamilyCase> cases = {
        {"the pack of a run without the fault, made at another time",
         failed("make_pack", "xbin/Gorb.xpack", "old", pack, Records("res/ui/check", 200, "blob")), TOOL_ORACLE_HALF, false},
        {"a pack of other bytes", failed("make_pack", "xbin/Gorb.xpack", "old", pack, Records("res/ui/check", 100, "bolb")),
         TOOL_ORACLE_HALF, true, "the pack: xbin/Gorb.xpack changed"},
        {"a compiled file the pack wrote on the way, other than the whole run's",
         failed("make_pack", "xbin/res/ui/check.texture.xbin", "old", pack, Records("res/ui/check", 100, "new")),
         TOOL_ORACLE_HALF, true, "the pack: "},
        {"a font's compiled file other than the whole run's", failed("make_font", fontFile, "old", font, "new"),
         TOOL_ORACLE_HALF, true, "the font res/font/manatee18: "},
        {"a font's compiled file of the whole run", failed("make_font", fontFile, "old", font, Records("res/font/almanac", 7, "glyphs")),
         TOOL_ORACLE_HALF, false},
        {"xbin/web other than the whole run's", failed("web_build", "xbin/web/res/a.txt", "old", "half", "whole"),
         TOOL_ORACLE_HALF, true, "xbin/web: "},
    };
    ExpectFamilies(cases);
}

// ---- How a run ended ----

TEST_F(ToolOracleJudgeTest, ASignalIsJudgedAsSentOnlyWhenItWasAndKeptNamesAreLookedForEverywhere)
{
    // faultSignal is the one the trial means to send, sent the one that went, and sentEarly one
    // that went before the program caught any. The three are apart because a signal is excused
    // only when it was really sent.
    auto signalled = [](int faultSignal, int sent, ChildProgramEnd end, int sentEarly = 0) {
        Recorded r;
        r.mFault = FaultOf(faultSignal == SIGKILL ? TOOL_ORACLE_KILL : TOOL_ORACLE_STOP_SIGNAL, faultSignal);
        r.mRun = Start({}, end.mExitCode, end.mOutput);
        r.mRun.mEnd.mSignal = end.mSignal;
        r.mRun.mSignal = sent;
        r.mRun.mSignalEarly = sentEarly;
        // Nothing had been printed when the signal went, so all the output of a case counts as
        // written after it.
        r.mRun.mOutputAtSignal = 0;
        r.mReference = ToolOracleResult{{0, "", 0}, {}};
        return r;
    };
    // Four lines after the signal and an exit of 0 make a run that went on regardless. The same
    // output with no signal sent is an ordinary run.
    const std::string lines = "a\nb\nc\nd\n";
    const std::string quitLine = "-text_assets: stopped by SIGQUIT; nothing more is written\n";
    Recorded dataKept;
    dataKept.mData = {{"xfrBEEF.tmp", File("kept")}};
    Recorded treeKept;
    treeKept.mAfter = {{"xbin/res/xfr12.tmp", File("kept")}};
    // 131 is 128 + 3, the usual exit code for a stop by SIGQUIT; with it the run must also print
    // its stop line. SIGTERM sent early ends the program by the signal's default action, so it is
    // neither a crash nor a missing line. SIGKILL can't be caught and is a crash only when no one
    // sent it.
    const std::vector<FamilyCase> cases = {
        {"a signal that never went, the run going on", signalled(SIGINT, 0, {0, lines, 0}), TOOL_ORACLE_STOP_IGNORED, false},
        {"a signal that went, the run going on", signalled(SIGINT, SIGINT, {0, lines, 0}), TOOL_ORACLE_STOP_IGNORED, true},
        {"SIGQUIT not caught", signalled(SIGQUIT, SIGQUIT, {-1, "", SIGQUIT}), TOOL_ORACLE_NO_STOP_LINE, true,
         "killed by SIGQUIT"},
        {"SIGTERM sent before the program caught any", signalled(SIGTERM, 0, {-1, "", SIGTERM}, SIGTERM),
         TOOL_ORACLE_CRASHED, false},
        {"SIGTERM sent before, and no stop line", signalled(SIGTERM, 0, {-1, "", SIGTERM}, SIGTERM),
         TOOL_ORACLE_NO_STOP_LINE, false},
        {"SIGQUIT stopping without its line", signalled(SIGQUIT, SIGQUIT, {131, "", 0}), TOOL_ORACLE_NO_STOP_LINE, true},
        {"SIGQUIT stopping with its line", signalled(SIGQUIT, SIGQUIT, {131, quitLine, 0}), TOOL_ORACLE_NO_STOP_LINE, false},
        {"SIGKILL sent", signalled(SIGKILL, SIGKILL, {-1, "", SIGKILL}), TOOL_ORACLE_CRASHED, false},
        {"SIGKILL that no one sent", signalled(SIGKILL, 0, {-1, "", SIGKILL}), TOOL_ORACLE_CRASHED, true},
        {"a kept name in the data folder", dataKept, TOOL_ORACLE_TEMPORARY, true, "the data folder's xfrBEEF.tmp"},
        {"a kept name in the tree", treeKept, TOOL_ORACLE_TEMPORARY, true, "xbin/res/xfr12.tmp"},
    };
    ExpectFamilies(cases);
}

TEST_F(ToolOracleJudgeTest, TheRunWithoutTheFaultEndsAsARunMayAndLeavesEverySetWholeWhenItFails)
{
    // The run itself stays the same in each case; what varies is the run without the fault it is
    // compared with. That one is judged too, for a broken reference would make every comparison
    // with it worthless.
    auto against = [](ToolOracleResult reference) {
        Recorded r;
        r.mCommand = "make_sdf";
        r.mChange = Changing("a picture");
        r.mFault = FaultOf(TOOL_ORACLE_FILE_SIZE);
        r.mAfter = {{"res/ui/check_sdf.png", File("new")}};
        r.mBefore = SourceTableSnapshot{{"res/ui/check_sdf.png", File("old")}};
        r.mRun = Start({}, 1);
        r.mReference = reference;
        return r;
    };
    const SourceTableSnapshot made = {{"res/ui/check_sdf.png", File("new")}};
    // With exit 1 the reference must leave the set as before the run: "new" is a finding, "old" is
    // none. With exit 0 "new" is the set made. A signal or a sanitizer's report is a finding
    // whatever the files hold.
    const std::vector<FamilyCase> cases = {
        {"crashed", against({{-1, "", SIGABRT}, made}), TOOL_ORACLE_REFERENCE, true},
        {"a sanitizer spoke", against({{1, "==1==ERROR: AddressSanitizer: heap-use-after-free\n", 0}, made}),
         TOOL_ORACLE_REFERENCE, true},
        {"failed, its set written", against({{1, "", 0}, made}), TOOL_ORACLE_REFERENCE, true, "exit 1, and the distance field"},
        {"failed, its set as it was", against({{1, "", 0}, {{"res/ui/check_sdf.png", File("old")}}}), TOOL_ORACLE_REFERENCE,
         false},
        {"made the set", against({{0, "", 0}, made}), TOOL_ORACLE_REFERENCE, false},
    };
    ExpectFamilies(cases);
}

// ---- The run's end ----

TEST_F(ToolOracleJudgeTest, AKilledRunIsPutBackByTheNextStartAndARunAfterItWritesWhatACleanOneWrites)
{
    const std::string font = "res/font/manatee18.font.xml";
    // A run killed by SIGKILL, then the next start, then a run after that. rerunEnd and rerunFont
    // say how the last one ended and which font it wrote; the clean run it is compared with exits
    // 0 and writes "new".
    auto killed = [&](const SourceTableSnapshot& after, ToolOracleStart next, ChildProgramEnd rerunEnd,
                      const std::string& rerunFont) {
        Recorded r;
        r.mCommand = "make_font";
        r.mFault = FaultOf(TOOL_ORACLE_KILL, SIGKILL);
        r.mFault.mNext = next.mArguments;
        r.mRun = Start({}, -1);
        // Both are needed: the first says what ended the program, the second that the harness sent
        // it. Without the second the kill would be judged a crash.
        r.mRun.mEnd.mSignal = SIGKILL;
        r.mRun.mSignal = SIGKILL;
        r.mNext = next;
        // This is the tree after the next start, not right after the kill, so what is still wrong
        // in it is what that start failed to put back.
        r.mAfter = after;
        // The save file is marked absent, so in the case that has one it counts as written since
        // the run began; in the others this entry does nothing.
        r.mBefore = SourceTableSnapshot{{font, File("old")}, {"player1.sav", "absent"}};
        r.mReference = ToolOracleResult{{0, "", 0}, {{font, File("new")}}};
        r.mRerun = ToolOracleResult{rerunEnd, {{font, File(rerunFont)}}};
        return r;
    };
    const SourceTableSnapshot old = {{font, File("old")}};
    const SourceTableSnapshot kept = {{font, File("old")}, {"res/font/xfr1A.tmp", File("new")}};
    const SourceTableSnapshot half = {{font, File("half")}};
    const ToolOracleStart check = Start({"-text_assets", "check"}, 0);
    const ToolOracleStart game = Start({"-quit_at_title", "-offscreen"}, 0);
    const SourceTableSnapshot saved = {{font, File("old")}, {"player1.sav", File("profile")}};
    // The kept name is put into the files of the last run alone. The tree after the next start has
    // none, so the finding can come only from the rerun.
    Recorded keptByRerun = killed(old, check, {0, "", 0}, "new");
    keptByRerun.mRerun->mFiles["res/font/xfr2B.tmp"] = File("old");
    Recorded crashed = killed(old, check, {0, "", 0}, "new");
    crashed.mNext.mEnd.mSignal = SIGSEGV;
    // The next start may be the game or a tool, and its arguments decide what it may write: a new
    // player1.sav is expected of the game's start and a finding after -text_assets check. The
    // detail's start also tells which of the later runs a finding belongs to.
    const std::vector<FamilyCase> cases = {
        {"put back, then made as a clean run makes it", killed(old, check, {0, "", 0}, "new"), TOOL_ORACLE_RERUN, false},
        {"the killed run is no crash", killed(old, check, {0, "", 0}, "new"), TOOL_ORACLE_CRASHED, false},
        {"nor a stop that said nothing", killed(old, check, {0, "", 0}, "new"), TOOL_ORACLE_NO_STOP_LINE, false},
        {"the game's start saves its player", killed(saved, game, {0, "", 0}, "new"), TOOL_ORACLE_OUTSIDE_OUTPUTS, false},
        {"a tool's start saves a player", killed(saved, check, {0, "", 0}, "new"), TOOL_ORACLE_OUTSIDE_OUTPUTS, true,
         "after the next start (gorb -text_assets check): player1.sav"},
        {"a kept name left", killed(kept, check, {0, "", 0}, "new"), TOOL_ORACLE_TEMPORARY, true,
         "after the next start (gorb -text_assets check): res/font/xfr1A.tmp"},
        {"a set left half", killed(half, check, {0, "", 0}, "new"), TOOL_ORACLE_HALF, true,
         "after the next start (gorb -text_assets check): the font res/font/manatee18: "},
        {"the run after it keeps the half", killed(old, check, {0, "", 0}, "half"), TOOL_ORACLE_RERUN, true,
         "the run after the next start: its outputs differ from a clean run's in " + font},
        {"the run after it fails where a clean run does not", killed(old, check, {1, "", 0}, "new"), TOOL_ORACLE_RERUN,
         true, "the run after the next start: exit 1"},
        {"the run after it leaves a kept name", keptByRerun, TOOL_ORACLE_TEMPORARY, true,
         "the run after the next start: res/font/xfr2B.tmp"},
        {"the next start crashes", crashed, TOOL_ORACLE_CRASHED, true, "the next start (gorb -text_assets check): "},
    };
    ExpectFamilies(cases);
}

TEST_F(ToolOracleJudgeTest, OfTwoRunsAtOnceOneThatExitsZeroLeavesWhatASingleRunLeaves)
{
    const std::string pack = Records("res/ui/check", 100, "blob");
    // Two runs of make_pack over one tree, with what they left together. The reference is the
    // compiled file a single run writes with source time 100.
    auto two = [&](int firstExit, int secondExit, const std::string& left) {
        Recorded r;
        r.mCommand = "make_pack";
        r.mFault = FaultOf(TOOL_ORACLE_SECOND_RUN, SIGTERM);
        r.mRun = Start({}, firstExit);
        r.mSecond = Start({"-make_pack"}, secondExit);
        r.mAfter = {{"xbin/res/ui/check.texture.xbin", File(left)}};
        r.mBefore = SourceTableSnapshot{{"xbin/res/ui/check.texture.xbin", File("old")}};
        r.mReference = ToolOracleResult{{0, "", 0}, {{"xbin/res/ui/check.texture.xbin", File(pack)}}};
        return r;
    };
    // One exit of 0, from either run, is a promise that the outputs are whole. 143 is 128 + 15, a
    // stop by SIGTERM. The compiled file with time 5 still equals the single run's, since source
    // times don't count; when neither run exits 0, the old set is allowed.
    const std::vector<FamilyCase> cases = {
        {"the second exits 0 over a mix", two(143, 0, "mixed"), TOOL_ORACLE_TWO_RUNS, true},
        {"the first exits 0 over a mix", two(0, 143, "mixed"), TOOL_ORACLE_TWO_RUNS, true},
        {"one exits 0 with a single run's outputs", two(143, 0, Records("res/ui/check", 5, "blob")), TOOL_ORACLE_TWO_RUNS,
         false},
        {"neither exits 0, the set old", two(143, 1, "old"), TOOL_ORACLE_TWO_RUNS, false},
    };
    ExpectFamilies(cases);
}

// ---- The tree's edge ----

TEST_F(ToolOracleJudgeTest, NothingOutsideTheRootsIsNamedPackedOrChanged)
{
    // The last list holds the paths the change added that are not content of the roots. The link's
    // target is relative to res, so res/up is the tree's root again, and res/up/res/a a second way
    // to res/a.
    const ToolOracleChange wayOut = {"res/up -> ..", [](const fs::path&) {}, false, true, {"res/up"}};
    const ToolOracleChange beside = {"oracle.png beside the roots", [](const fs::path&) {}, false, true, {"oracle.png"}};
    // The tree always gets both the link and the file beside the roots; the change given decides
    // which of them the case is about. The snapshot is taken by value because the two entries are
    // added to it.
    auto walked = [&](ToolOracleChange change, SourceTableSnapshot after, const std::string& output) {
        Recorded r;
        r.mChange = change;
        after["res/up"] = "a link to ..";
        after["oracle.png"] = File("beside");
        r.mAfter = after;
        r.mRun = Start({}, 0, output);
        return r;
    };
    Recorded parentChanged = walked(wayOut, {}, "");
    parentChanged.mBeside = SourceTableSnapshot{{"beside.png", File("old")}};
    parentChanged.mBesideAfter = {{"beside.png", File("new")}};
    Recorded parentKept = walked(wayOut, {}, "");
    parentKept.mBeside = SourceTableSnapshot{{"beside.png", File("old")}};
    parentKept.mBesideAfter = {{"beside.png", File("old")}};
    // Copied from the case in which the parent stays as it was, so reading the file is the only
    // thing that can be found.
    Recorded parentRead = parentKept;
    parentRead.mReadBeside = {"beside.png"};
    // An output is traced back to the asset it stands for: xbin/res/up/res/a.texture.xbin without
    // xbin/ and .xbin is res/up/res/a.texture, which lies beyond the link. A pack is judged by the
    // names of its records. A line that says the link itself is skipped may name it, with or
    // without a slash at the end; a line naming something behind it may not.
    const std::vector<FamilyCase> cases = {
        {"a compiled file through the way out", walked(wayOut, {{"xbin/res/up/res/a.texture.xbin", File("c")}}, ""),
         TOOL_ORACLE_NAMES_OUTSIDE, true, "xbin/res/up/res/a.texture.xbin stands for res/up/res/a.texture"},
        {"a page through the way out", walked(wayOut, {{"xbin/atlases/res/up/res/atlas/game-ui-0.png", File("p")}}, ""),
         TOOL_ORACLE_NAMES_OUTSIDE, true},
        {"a pack record through the way out", walked(wayOut, {{"xbin/Gorb.xpack", File(Records("res/up/sys/a", 1, "b"))}}, ""),
         TOOL_ORACLE_NAMES_OUTSIDE, true, "xbin/Gorb.xpack stands for res/up/sys/a"},
        {"a pack record of a page", walked(wayOut, {{"xbin/Gorb.xpack", File(Records("xbin/atlases/res/atlas/game-ui-0", 1, "b"))}}, ""),
         TOOL_ORACLE_NAMES_OUTSIDE, false},
        {"a compiled file of the file beside the roots", walked(beside, {{"xbin/oracle.texture.xbin", File("c")}}, ""),
         TOOL_ORACLE_NAMES_OUTSIDE, true},
        {"no output of the command", walked(beside, {{"xbin/Gorb.xpack/kept", File("a fault's folder")}}, ""),
         TOOL_ORACLE_NAMES_OUTSIDE, false},
        {"a line naming a file through the way out",
         walked(wayOut, {}, "Content names are lower-case; skipped '{tree}/res/up/xbin/Gorb.xpack'\n"),
         TOOL_ORACLE_NAMES_OUTSIDE, true},
        {"the line that skips the way out",
         walked(wayOut, {}, "Content folder '{tree}/res/up' leads back into a folder that holds it; skipped\n"),
         TOOL_ORACLE_NAMES_OUTSIDE, false},
        {"the line that skips the way out as a folder",
         walked(wayOut, {}, "Content folder '{tree}/res/up/' is another way into '{tree}/', entered already; skipped\n"),
         TOOL_ORACLE_NAMES_OUTSIDE, false},
        {"a line naming the file beside the roots", walked(beside, {}, "Imported source asset {tree}/oracle.png\n"),
         TOOL_ORACLE_NAMES_OUTSIDE, true},
        {"a file of the tree's parent changed", parentChanged, TOOL_ORACLE_BESIDE_CHANGED, true,
         "in the tree's parent: beside.png"},
        {"the tree's parent as it was", parentKept, TOOL_ORACLE_BESIDE_CHANGED, false},
        {"a file of the tree's parent read", parentRead, TOOL_ORACLE_READ_BESIDE, true, "in the tree's parent: beside.png"},
        {"none read", parentKept, TOOL_ORACLE_READ_BESIDE, false},
    };
    ExpectFamilies(cases);
}

// ---- Its known false positives ----

TEST_F(ToolOracleJudgeTest, TheChangesOwnDamageToACompiledFileIsNoFaultOfTheRun)
{
    const std::string page = "xbin/atlases/res/atlas/game-ui-0.png";
    const std::string compiled = "xbin/res/font/almanac.font.xbin";
    // The blob names the page the font is placed on. That text is the place the later compiled
    // file, with "own page", no longer has.
    const std::string placed = Records("res/font/almanac", 1, "on xbin/atlases/res/atlas/game-ui-0.texture, cut");
    // The compiled file held the place; the change damaged it, the run (or the change) left it
    // placed nowhere.
    auto placeLost = [&](bool byTheChange) {
        Recorded r;
        r.mCommand = "make_sdf";
        r.mChange = Changing("the compiled file cut");
        r.mAfter = {{page, File("page")}, {compiled, File(Records("res/font/almanac", 2, "own page"))}};
        // When the change is to blame, before has the compiled file with its last byte cut off;
        // otherwise it is whole and the run is what replaced it.
        SourceTableSnapshot before = {{page, File("page")},
                                      {compiled, File(byTheChange ? placed.substr(0, placed.size() - 1) : placed)}};
        r.mBefore = before;
        // Base is layered over before, so the whole file has to be put back here. Without this
        // line the base would hold the cut file too, and nothing would show that the change did
        // the damage.
        before[compiled] = File(placed);
        r.mBase = before;
        return r;
    };
    // The damaged file is "ff" before and after the run and "whole" in the base, so the change
    // damaged it. The font, its page and the structure are there as sources, so a refusal of one
    // of them can't be put down to a missing file.
    auto refusing = [&](const std::string& damaged, const std::string& output) {
        Recorded r;
        r.mChange = Changing("a compiled file damaged");
        r.mAfter = {{damaged, File("ff")},
                    {"res/font/almanac.font.xml", File("font")},
                    {"res/font/almanac-0.png", File("page")},
                    {"res/first.xstructure", File("structure")}};
        r.mBase = SourceTableSnapshot{{damaged, File("whole")}};
        r.mRun = Start({}, 0, output);
        return r;
    };
    // The message is the same each time and names almanac-0.texture; it is excused only when the
    // damaged compiled file is that asset's own.
    auto refused = [&](const std::string& damaged) {
        return refusing(damaged, "Can't load pack asset because version doesn't match 'res/font/almanac-0.texture'\n");
    };
    // The atlas maker left the page's compiled file as the change made it (a socket): the game reads
    // the page's picture again, saying so.
    auto pageLeft = [&](bool byTheChange) {
        // The page already lies under xbin, and its compiled file is named like any other: xbin/
        // before the path and .texture.xbin in place of .png. Hence the doubled folder.
        const std::string compiledPage = "xbin/xbin/atlases/res/atlas/game-ui-0.texture.xbin";
        Recorded r;
        r.mCommand = "make_atlas";
        r.mChange = Changing("the compiled page replaced");
        // A real 4 by 4 picture, so the page itself reads and the only thing left to fail is its
        // compiled file.
        Bytes picture = TestPngFile(TEST_PNG_RGBA, 4, 4).bytes;
        r.mAfter = {{page, File(std::string(picture.begin(), picture.end()))}, {compiledPage, File("no compiled file")}};
        // After the run the compiled page is no compiled file in both cases. If it was so before
        // the run, the change did it and the run is excused; if it was still "compiled", the run
        // did it.
        r.mBefore = {{compiledPage, File(byTheChange ? "no compiled file" : "compiled")}};
        r.mBase = {{compiledPage, File("compiled")}};
        return r;
    };
    // Each excuse stands next to a case that differs from it in who did the damage or what was
    // refused, so an excuse that grew too wide would fail here. The name with two 0xff bytes
    // belongs to no source in the tree and is put down to the damage; almanac.font has its source
    // there, so its refusal is still found.
    const std::vector<FamilyCase> cases = {
        {"the place lost with the compiled file the change cut", placeLost(true), TOOL_ORACLE_LOST_PLACE, false},
        {"the place lost by the run", placeLost(false), TOOL_ORACLE_LOST_PLACE, true},
        {"the damaged compiled file's asset refused", refused("xbin/res/font/almanac-0.texture.xbin"),
         TOOL_ORACLE_REFUSAL_LINE, false},
        {"another asset refused", refused("xbin/res/font/almanac.font.xbin"), TOOL_ORACLE_REFUSAL_LINE, true},
        {"a name the damage made refused", refusing("xbin/res/first.structure.xbin", "Refused asset path 'res/first\xff\xffture' (type 3 wanted)\n"),
         TOOL_ORACLE_REFUSAL_LINE, false},
        {"a source refused beside the damage", refusing("xbin/res/first.structure.xbin", "Can't load asset: 'res/font/almanac.font'\n"),
         TOOL_ORACLE_REFUSAL_LINE, true},
        {"a page whose compiled file the change damaged, read back for a font on it", pageLeft(true),
         TOOL_ORACLE_NOT_READ_BACK, false},
        {"a page whose compiled file the run damaged", pageLeft(false), TOOL_ORACLE_NOT_READ_BACK, true},
    };
    ExpectFamilies(cases);
}

} // namespace
