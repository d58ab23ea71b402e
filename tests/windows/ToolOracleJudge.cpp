// The properties a run must hold: how it ended, what it changed, and, by its exit code, that what it
// wrote reads back or that each output set is whole.
#include "ToolOracle.h"

#include <algorithm>
#include <csignal>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// ---- Families of findings ----

const char kCrashed[] = "the run crashed or a sanitizer spoke";
const char kOutlived[] = "the run outlived its limit";
const char kExitCode[] = "an exit code that is neither 0, 1 nor a stop signal's";
const char kTemporary[] = "a temporary file is left";
const char kNoStopLine[] = "a stop signal ended the run without its line";
const char kStopIgnored[] = "a stop signal did not stop the run";
const char kLogRepeated[] = "the log's failure is said more than once";
const char kOutside[] = "the run changed a file outside its outputs";
const char kNotReadBack[] = "exit 0, but what the run wrote does not read back";
const char kRefusalLine[] = "exit 0 with a reader's refusal line";
const char kStale[] = "exit 0, but a compiled file the run wrote is stale";
const char kHalf[] = "exit not 0, and an output set is neither the old one nor the new one";
const char kCompiledUnread[] = "exit not 0, and a compiled file the run wrote does not read back";
const char kLostPlace[] = "a compiled file lost its place on a page that stayed";

// ---- Snapshots ----

typedef std::function<bool(const std::string& path)> Holds;

bool All(const std::string&)
{
    return true;
}

bool StartsWith(const std::string& text, const char* start)
{
    return text.rfind(start, 0) == 0;
}

std::string Entry(const SourceTableSnapshot& files, const std::string& path)
{
    auto found = files.find(path);
    return found != files.end() ? found->second : std::string("absent");
}

bool IsFile(const SourceTableSnapshot& files, const std::string& path)
{
    return StartsWith(Entry(files, path), "a file of ");
}

// The paths the test holds whose entries differ between the two.
std::vector<std::string> Changed(const SourceTableSnapshot& before, const SourceTableSnapshot& after, const Holds& holds)
{
    std::set<std::string> paths;
    for (const SourceTableSnapshot* pFiles : {&before, &after})
    {
        for (const auto& [path, entry] : *pFiles)
        {
            if (holds(path) && Entry(before, path) != Entry(after, path))
                paths.insert(path);
        }
    }
    return std::vector<std::string>(paths.begin(), paths.end());
}

std::vector<std::string> Paths(const SourceTableSnapshot& files, const Holds& holds)
{
    std::vector<std::string> paths;
    for (const auto& [path, entry] : files)
    {
        if (holds(path))
            paths.push_back(path);
    }
    return paths;
}

std::vector<std::string> Only(const std::vector<std::string>& paths, const Holds& holds)
{
    std::vector<std::string> kept;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(kept), holds);
    return kept;
}

std::string Joined(const std::vector<std::string>& paths, size_t most = 8)
{
    std::string text;
    for (size_t i = 0; i < paths.size() && i < most; i++)
        text += (i > 0 ? ", " : "") + paths[i];
    if (paths.size() > most)
        text += " and " + std::to_string(paths.size() - most) + " more";
    return text.empty() ? "nothing" : text;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        count++;
    return count;
}

// Compiled files that name a page of the group.
std::vector<std::string> Placed(const SourceTableSnapshot& files, const std::string& group)
{
    std::vector<std::string> placed;
    for (const auto& [path, entry] : files)
    {
        if (ToolOracleIsCompiled(path) && !ToolOracleIsPageOf(group, path) && ToolOracleNamesPageOf(group, entry))
            placed.push_back(path);
    }
    return placed;
}

// ---- A run being judged ----

struct Judging
{
    const ToolOracleRun& mRun;
    const ToolOracleTrial& mTrial;
    const SourceTableSnapshot& mBefore;
    SourceTableSnapshot mAfter;
    std::vector<std::string> mChanged;               // by the run
    std::vector<ToolOracleSet> mSets;
    bool mAtlas;                                     // the atlas maker's run
    ToolOracleOutcome* mpOutcome;

    void Find(const char* family, const std::string& detail) { mpOutcome->mFindings.push_back({family, detail}); }
    fs::path Scratch() const { return mRun.mTree.string() + "-data"; }
};

// ---- How the run ended ----

void JudgeCrash(Judging& judging)
{
    // An assertion and a fault's report go to the log.
    std::string said = judging.mRun.mEnd.mOutput + ToolOracleRead(judging.mRun.mTree / "log.txt");
    for (const char* crash :
         {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Unhandled Exception", "assertion failed"})
    {
        if (said.find(crash) != std::string::npos)
        {
            judging.Find(kCrashed, std::string("its output or log holds \"") + crash + "\"");
            return;
        }
    }
}

void JudgeExit(Judging& judging)
{
    const ChildProgramEnd& end = judging.mRun.mEnd;
    const ToolOracleFault& fault = judging.mTrial.mFault;
    bool signalled = judging.mRun.mSignalled;
    if (signalled && end.mSignal == fault.mSignal)
        judging.Find(kNoStopLine, "killed by the signal, as a program that does not catch it");
    else if (end.mSignal != 0)
        judging.Find(kCrashed, "killed by signal " + std::to_string(end.mSignal));
    else if (end.mExitCode == -1 || judging.mRun.mSeconds > TOOL_ORACLE_RUN_LIMIT_SECONDS)
        judging.Find(kOutlived, "ran " + std::to_string((int)judging.mRun.mSeconds) + " s, ending " +
                                    (end.mExitCode == -1 ? "killed" : "by itself"));
    else if (end.mExitCode != 0 && end.mExitCode != 1 && !(signalled && end.mExitCode == 128 + fault.mSignal))
        judging.Find(kExitCode, "exit " + std::to_string(end.mExitCode));
}

void JudgeStop(Judging& judging)
{
    const ChildProgramEnd& end = judging.mRun.mEnd;
    const ToolOracleFault& fault = judging.mTrial.mFault;
    if (!judging.mRun.mSignalled)
        return;
    if (end.mExitCode == 128 + fault.mSignal)
    {
        std::string line = judging.mTrial.mCommand.mStopped + ": stopped by " +
                           (fault.mSignal == SIGINT ? "SIGINT" : "SIGTERM") + "; nothing more is written";
        if (end.mOutput.find(line) == std::string::npos)
            judging.Find(kNoStopLine, "no \"" + line + "\"");
    }
    // A signal that comes as the run ends finds nothing more to stop; one that comes earlier does.
    std::string after = end.mOutput.substr(std::min(judging.mRun.mOutputAtSignal, end.mOutput.size()));
    size_t lines = Count(after, "\n");
    if (end.mExitCode == 0 && lines >= 3)
        judging.Find(kStopIgnored, "exit 0, " + std::to_string(lines) + " lines after the signal");
}

// Temporary files of replacements ("xfr<hex>.tmp") anywhere under the tree, and whatever is left in
// the run's temporary folder ("tmp", its TMPDIR).
std::vector<std::string> TemporaryFiles(const fs::path& tree)
{
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error))
    {
        std::string name = it->path().filename().string();
        bool replacement = StartsWith(name, "xfr") && ToolOracleEndsWith(name, ".tmp");
        if (replacement || it->path().parent_path() == tree / "tmp")
            found.push_back(it->path().lexically_relative(tree).string());
    }
    return found;
}

void JudgeEnd(Judging& judging)
{
    JudgeCrash(judging);
    JudgeExit(judging);
    JudgeStop(judging);
    size_t logFailures = Count(judging.mRun.mEnd.mOutput, "Can't write the log file");
    if (logFailures > 1)
        judging.Find(kLogRepeated, std::to_string(logFailures) + " times");
    std::vector<std::string> left = TemporaryFiles(judging.mRun.mTree);
    if (!left.empty())
        judging.Find(kTemporary, Joined(left));
}

// ---- What the run changed ----

bool InSet(const Judging& judging, const std::string& path)
{
    return std::any_of(judging.mSets.begin(), judging.mSets.end(),
                       [&](const ToolOracleSet& set) { return set.mHolds(path); });
}

// Its sets, compiled files (and the folders made for them), the atlas maker's pages, the log.
bool Allowed(const Judging& judging, const std::string& path)
{
    bool compiledFolder = StartsWith(path, "xbin/") && Entry(judging.mAfter, path) == "a folder" &&
                          Entry(judging.mBefore, path) == "absent";
    return path == "log.txt" || path == "tmp" || StartsWith(path, "tmp/") || InSet(judging, path) ||
           ToolOracleIsCompiled(path) || compiledFolder || (judging.mAtlas && StartsWith(path, "xbin/atlases/"));
}

void JudgeOutside(Judging& judging)
{
    std::vector<std::string> outside =
        Only(judging.mChanged, [&](const std::string& path) { return !Allowed(judging, path); });
    if (!outside.empty())
        judging.Find(kOutside, Joined(outside));
}

// Whether the entry (a compiled file's bytes) names a page of any group.
bool NamesAPage(const SourceTableSnapshot& after, const std::string& entry)
{
    std::vector<std::string> groups = ToolOracleAtlasGroups(after, after);
    return std::any_of(groups.begin(), groups.end(),
                       [&](const std::string& group) { return ToolOracleNamesPageOf(group, entry); });
}

// Every compiled file that named a page of a group whose pages stayed names a page still (another
// group's when that took it), unless its asset's sources were written anew, by the change or the
// run (a remade font drops its place).
void JudgePlaces(Judging& judging)
{
    std::vector<std::string> remade = Changed(*judging.mRun.mpBase, judging.mBefore, All);
    remade.insert(remade.end(), judging.mChanged.begin(), judging.mChanged.end());
    auto isRemade = [&](const std::string& compiled) {
        std::string asset = ToolOracleCompiledAsset(compiled);
        asset = asset.substr(0, asset.rfind('.') + 1);
        return std::any_of(remade.begin(), remade.end(), [&](const std::string& path) { return StartsWith(path, asset.c_str()); });
    };
    for (const std::string& group : ToolOracleAtlasGroups(judging.mBefore, judging.mAfter))
    {
        auto page = [&](const std::string& path) { return ToolOracleIsPageOf(group, path); };
        if (!Changed(judging.mBefore, judging.mAfter, page).empty())
            continue;
        for (const std::string& path : Placed(judging.mBefore, group))
        {
            if (!NamesAPage(judging.mAfter, Entry(judging.mAfter, path)) && !isRemade(path))
                judging.Find(kLostPlace, path + " named a page of " + group + " and names none now");
        }
    }
}

// ---- Reading back ----

// What the game reads of the changed files: the compiled ones (with those naming a changed page),
// the fonts and distance fields through their assets, the pictures of sheets and pages.
ToolOracleReadBack ReadBackOf(const Judging& judging, const std::vector<std::string>& changed, bool web)
{
    ToolOracleReadBack request;
    request.mFolder = judging.mRun.mTree;
    request.mWeb = web;
    std::set<std::string> compiled;
    std::vector<std::string> groups = ToolOracleAtlasGroups(judging.mAfter, judging.mAfter);
    for (const std::string& path : changed)
    {
        if (!IsFile(judging.mAfter, path) || StartsWith(path, "xbin/web/") != web)
            continue;
        if (ToolOracleEndsWith(path, ".xbin"))
            compiled.insert(path);
        else if (ToolOracleEndsWith(path, ".png"))
            request.mPictures.push_back(path);
        if (ToolOracleEndsWith(path, ".font.xml"))
            request.mAssets.push_back(path.substr(0, path.size() - 4));
        if (StartsWith(path, "res/") && ToolOracleEndsWith(path, ".png"))
            request.mAssets.push_back(path.substr(0, path.size() - 4) + ".texture");
        for (const std::string& group : groups)
        {
            if (ToolOracleIsPageOf(group, path))
            {
                std::vector<std::string> placed = Placed(judging.mAfter, group);
                compiled.insert(placed.begin(), placed.end());
            }
        }
    }
    request.mCompiled.assign(compiled.begin(), compiled.end());
    return request;
}

// Each line of a read-back is a finding of the family; a stale compiled file only when it matters.
void ReadBack(Judging& judging, const ToolOracleReadBack& request, const char* family, bool staleMatters)
{
    if (request.mCompiled.empty() && request.mAssets.empty() && request.mPictures.empty() && !request.mPack)
        return;
    const std::string where = request.mPack ? "in the pack, " : request.mWeb ? "in xbin/web, " : "";
    std::istringstream lines(ToolOracleReadBackRun(request, judging.Scratch()));
    for (std::string line; std::getline(lines, line);)
    {
        bool stale = ToolOracleEndsWith(line, TOOL_ORACLE_STALE);
        if (!stale)
            judging.Find(family, where + line);
        else if (staleMatters)
            judging.Find(kStale, line);
    }
}

// A pack is read from a folder of its own, so nothing else stands in for a record it lacks.
void ReadBackPack(Judging& judging, const char* family)
{
    fs::path folder = judging.Scratch() / "pack";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(judging.mRun.mTree / "xbin/Gorb.xpack", folder / "Gorb.xpack");
    ToolOracleReadBack request;
    request.mFolder = folder;
    request.mPack = true;
    ReadBack(judging, request, family, false);
    fs::remove_all(folder);
}

// The run's own lines that refuse a source and that the run of the base tree did not say. A compiled
// file the change damaged is no source: the run compiles its source again.
std::vector<std::string> RefusalLines(const Judging& judging)
{
    std::vector<std::string> damaged = Only(Changed(*judging.mRun.mpBase, judging.mBefore, All),
                                            [](const std::string& path) { return StartsWith(path, "xbin/"); });
    auto namesDamaged = [&](const std::string& line) {
        return std::any_of(damaged.begin(), damaged.end(),
                           [&](const std::string& path) { return line.find(path) != std::string::npos; });
    };
    const char* const refusals[] = {"refused", "does not read", "not read", "cut short", "not a regular file",
                                    "doesn't exist", "is not drawn", "failure copy", "Can't load", "can't read",
                                    "cannot read", "failed to read", "failed to load"};
    std::vector<std::string> lines;
    std::istringstream output(ToolOracleWithoutTree(judging.mRun.mEnd.mOutput, judging.mRun.mTree));
    for (std::string line; std::getline(output, line);)
    {
        bool refusal = std::any_of(std::begin(refusals), std::end(refusals),
                                   [&](const char* word) { return line.find(word) != std::string::npos; });
        if (refusal && !namesDamaged(line) && judging.mRun.mBaseOutput.find(line) == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// Exit 0: what it wrote reads back as the game reads it, and it refused nothing it read.
void JudgeReadBack(Judging& judging)
{
    for (const std::string& line : RefusalLines(judging))
        judging.Find(kRefusalLine, line);
    ReadBack(judging, ReadBackOf(judging, judging.mChanged, false), kNotReadBack, true);
    ReadBack(judging, ReadBackOf(judging, judging.mChanged, true), kNotReadBack, true);
    if (std::count(judging.mChanged.begin(), judging.mChanged.end(), "xbin/Gorb.xpack") != 0 &&
        IsFile(judging.mAfter, "xbin/Gorb.xpack"))
        ReadBackPack(judging, kNotReadBack);
}

// ---- Nothing half ----

// The set's changed files read back as the game reads them; each that does not is said.
bool SetReadsBack(Judging& judging, const ToolOracleSet& set, const std::vector<std::string>& changed)
{
    size_t findings = judging.mpOutcome->mFindings.size();
    bool web = std::any_of(changed.begin(), changed.end(),
                           [](const std::string& path) { return StartsWith(path, "xbin/web/"); });
    ReadBack(judging, ReadBackOf(judging, changed, web), kHalf, false);
    if (std::count(changed.begin(), changed.end(), "xbin/Gorb.xpack") != 0 && IsFile(judging.mAfter, "xbin/Gorb.xpack"))
        ReadBackPack(judging, kHalf);
    for (size_t i = findings; i < judging.mpOutcome->mFindings.size(); i++)
        judging.mpOutcome->mFindings[i].mDetail = set.mLabel + ": " + judging.mpOutcome->mFindings[i].mDetail;
    return judging.mpOutcome->mFindings.size() == findings;
}

// The set's paths but the folder the fault put where an output goes, while it stands as it was: a
// run without the fault has none there.
Holds WithoutFaultFolder(const Judging& judging, const Holds& holds)
{
    const ToolOracleFault& fault = judging.mTrial.mFault;
    if (fault.mKind != TOOL_ORACLE_FOLDER_AT_OUTPUT || Entry(judging.mAfter, fault.mOutput) != "a folder")
        return holds;
    std::string inside = fault.mOutput + "/";
    return [holds, fault, inside](const std::string& path) {
        return holds(path) && path != fault.mOutput && !StartsWith(path, inside.c_str());
    };
}

bool IsFolderOrAbsent(const SourceTableSnapshot& files, const std::string& path)
{
    std::string entry = Entry(files, path);
    return entry == "a folder" || entry == "absent";
}

// The paths whose entries differ, folders left out: they hold nothing a reader takes.
std::vector<std::string> ChangedFiles(const SourceTableSnapshot& a, const SourceTableSnapshot& b, const Holds& holds)
{
    return Only(Changed(a, b, holds), [&](const std::string& path) {
        return !(IsFolderOrAbsent(a, path) && IsFolderOrAbsent(b, path));
    });
}

std::vector<std::string> FilePaths(const SourceTableSnapshot& files, const Holds& holds)
{
    return Only(Paths(files, holds), [&](const std::string& path) { return Entry(files, path) != "a folder"; });
}

// Each set the run changed is the one the change makes without the fault: byte for byte, or for
// what is not written the same each time, the same files reading back.
void JudgeSets(Judging& judging)
{
    for (const ToolOracleSet& set : judging.mSets)
    {
        std::vector<std::string> changed = ChangedFiles(judging.mBefore, judging.mAfter, set.mHolds);
        if (changed.empty())
            continue;
        const SourceTableSnapshot* pReference = judging.mRun.mReference();
        std::string why = "the run failed by itself";
        if (pReference != nullptr)
        {
            Holds compared = WithoutFaultFolder(judging, set.mHolds);
            std::vector<std::string> differ = ChangedFiles(*pReference, judging.mAfter, compared);
            bool sameFiles = FilePaths(*pReference, compared) == FilePaths(judging.mAfter, compared);
            if (set.mSameEachRun ? differ.empty() : sameFiles && SetReadsBack(judging, set, changed))
                continue;
            why = "a run without the fault differs in " + Joined(differ);
        }
        else if (set.mWrittenOnFailure && SetReadsBack(judging, set, changed))
            continue;
        judging.Find(kHalf, set.mLabel + ": " + Joined(changed) + " changed; " + why);
    }
}

// A page group whose pages changed holds the pages the change makes without the fault, and the
// same assets: those whose compiled files name its pages.
void JudgeGroups(Judging& judging)
{
    for (const std::string& group : ToolOracleAtlasGroups(judging.mBefore, judging.mAfter))
    {
        auto page = [&](const std::string& path) { return ToolOracleIsPageOf(group, path); };
        if (Changed(judging.mBefore, judging.mAfter, page).empty())
            continue;
        const SourceTableSnapshot* pReference = judging.mRun.mReference();
        if (pReference == nullptr)
            continue;
        Holds picture = WithoutFaultFolder(
            judging, [&](const std::string& path) { return page(path) && ToolOracleEndsWith(path, ".png"); });
        std::vector<std::string> differ = ChangedFiles(*pReference, judging.mAfter, picture);
        if (!differ.empty())
            judging.Find(kHalf, "the page group " + group + ": " + Joined(differ) +
                                    " are neither the old pages nor those of a run without the fault");
        std::vector<std::string> placed = Placed(judging.mAfter, group);
        std::vector<std::string> whole = Placed(*pReference, group);
        if (placed != whole)
            judging.Find(kHalf, "the page group " + group + ": its pages hold " + Joined(placed) +
                                    ", those of a run without the fault " + Joined(whole));
    }
}

// Exit not 0: each compiled file it wrote is whole by itself, each set is the old one or the new.
void JudgeNothingHalf(Judging& judging)
{
    std::vector<std::string> written = Only(judging.mChanged, [&](const std::string& path) {
        return (ToolOracleIsCompiled(path) && IsFile(judging.mAfter, path)) || StartsWith(path, "xbin/atlases/");
    });
    ToolOracleReadBack request = ReadBackOf(judging, written, false);
    request.mPictures.clear();
    ReadBack(judging, request, kCompiledUnread, false);
    JudgeSets(judging);
    if (judging.mAtlas)
        JudgeGroups(judging);
}

} // namespace

void ToolOracleJudge(const ToolOracleRun& run, ToolOracleOutcome* pOutcome)
{
    const ToolOracleTrial& trial = *run.mpTrial;
    Judging judging{run, trial, *run.mpBefore, SourceTableTakeSnapshot(run.mTree), {}, ToolOracleSets(trial),
                    trial.mArguments[0] == "-make_atlas", pOutcome};
    judging.mChanged = Changed(judging.mBefore, judging.mAfter, All);
    JudgeEnd(judging);
    JudgeOutside(judging);
    // A remade font loses its place on a page its own pages no longer match; an atlas gives back
    // what its rules no longer pick.
    bool remakesPlaces = trial.mArguments[0] == "-make_font" || judging.mAtlas;
    bool exitZero = run.mEnd.mExitCode == 0;
    if (!exitZero || !remakesPlaces)
        JudgePlaces(judging);
    if (exitZero)
        JudgeReadBack(judging);
    else
        JudgeNothingHalf(judging);
}
