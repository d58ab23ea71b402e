// The properties a run must hold: how it ended, what it changed, and, by its exit code, that what it
// wrote reads back or that each output set is whole; after a kill, that the next start put the sets
// back and a run after it writes what a clean one does; of two runs at once, that one that exits 0
// leaves what a single run leaves; that nothing outside the roots is named or changed.
#include "ToolOracle.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

static const char* const kFamilyTexts[] = {
    "the run crashed or a sanitizer spoke",
    "the run outlived its limit",
    "an exit code that is neither 0, 1 nor a stop signal's",
    "a temporary file is left",
    "a stop signal ended the run without its line",
    "a stop signal did not stop the run",
    "the log's failure is said more than once",
    "the run changed a file outside its outputs",
    "exit 0, but what the run wrote does not read back",
    "exit 0 with a reader's refusal line",
    "exit 0, but a compiled file the run wrote is stale",
    "exit not 0, and an output set is neither the old one nor the new one",
    "exit not 0, and a compiled file the run wrote does not read back",
    "a compiled file lost its place on a page that stayed",
    "exit not 0 on a change every run takes, without a fault",
    "exit not 0 without a line naming the change's file",
    "the run without the fault crashed, refused the tree or left a set half made",
    "after the next start, a run of the command writes other outputs than a clean run",
    "of two runs at once one exits 0, and the outputs are not a single run's",
    "a file beside the roots changed",
    "an output or a line names a file outside the roots",
    "a file beside the roots was read",
};
static_assert(std::size(kFamilyTexts) == TOOL_ORACLE_FAMILY_COUNT);

const char* ToolOracleFamilyText(ToolOracleFamily family)
{
    return kFamilyTexts[family];
}

namespace
{

// ---- Snapshots ----

typedef std::function<bool(const std::string& path)> Holds;

bool All(const std::string&)
{
    return true;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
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

bool IsFolderOrAbsent(const SourceTableSnapshot& files, const std::string& path)
{
    std::string entry = Entry(files, path);
    return entry == "a folder" || entry == "absent";
}

// The paths the test holds whose entries differ between the two; with times, also those that
// differ only in the source times their records hold.
std::vector<std::string> Changed(const SourceTableSnapshot& before, const SourceTableSnapshot& after, const Holds& holds,
                                 bool times = true)
{
    std::set<std::string> paths;
    for (const SourceTableSnapshot* pFiles : {&before, &after})
    {
        for (const auto& [path, entry] : *pFiles)
        {
            if (!holds(path) || paths.count(path) != 0)
                continue;
            std::string a = Entry(before, path);
            std::string b = Entry(after, path);
            if (times ? a != b : ToolOracleWithoutTimes(a) != ToolOracleWithoutTimes(b))
                paths.insert(path);
        }
    }
    return std::vector<std::string>(paths.begin(), paths.end());
}

std::vector<std::string> Only(const std::vector<std::string>& paths, const Holds& holds)
{
    std::vector<std::string> kept;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(kept), holds);
    return kept;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return (char)tolower(c); });
    return text;
}

bool IsKeptName(const std::string& path)
{
    std::string name = Lower(fs::path(path).filename().string());
    return StartsWith(name, "xfr") && ToolOracleEndsWith(name, ".tmp");
}

// The paths whose entries differ, folders left out (they hold nothing a reader takes), and kept
// names (judged by themselves).
std::vector<std::string> ChangedFiles(const SourceTableSnapshot& a, const SourceTableSnapshot& b, const Holds& holds,
                                      bool times = true)
{
    return Only(Changed(a, b, holds, times), [&](const std::string& path) {
        return !(IsFolderOrAbsent(a, path) && IsFolderOrAbsent(b, path)) && !IsKeptName(path);
    });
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


// Whether the line names the path as a whole name: what follows it is no further character of a name.
bool Names(const std::string& line, const std::string& path)
{
    for (size_t at = line.find(path); at != std::string::npos; at = line.find(path, at + 1))
    {
        size_t end = at + path.size();
        if (end == line.size() || !(isalnum((unsigned char)line[end]) || line[end] == '_'))
            return true;
    }
    return false;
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

// Kept names of replacements ("xfr<hex>.tmp") anywhere in the snapshot.
std::vector<std::string> KeptNames(const SourceTableSnapshot& files)
{
    return Paths(files, IsKeptName);
}

// ---- A run being judged ----

struct Judging
{
    const ToolOracleRun& mRun;
    const ToolOracleTrial& mTrial;
    const SourceTableSnapshot& mBefore;
    SourceTableSnapshot mAfter;
    std::vector<std::string> mChanged;               // by the run (and the starts after it)
    std::vector<std::string> mChange;                // by the change, from the base tree, folders left out
    std::vector<ToolOracleSet> mSets;
    bool mAtlas;                                     // the atlas maker's run
    ToolOracleOutcome* mpOutcome;
    std::string mWhen;                               // put before each finding's detail

    void Find(ToolOracleFamily family, const std::string& detail)
    {
        mpOutcome->mFindings.push_back({family, mWhen + detail});
    }
    const fs::path& Tree() const { return mRun.mCopy.mTree; }
    const fs::path& Scratch() const { return mRun.mCopy.mWork; }
};

// ---- How a start ended ----

// An assertion and a fault's report go to the log.
void JudgeCrash(Judging& judging, const std::string& output)
{
    std::string said = output + ToolOracleRead(judging.Tree() / "log.txt");
    for (const char* crash :
         {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Unhandled Exception", "assertion failed"})
    {
        if (said.find(crash) != std::string::npos)
        {
            judging.Find(TOOL_ORACLE_CRASHED, std::string("its output or log holds \"") + crash + "\"");
            return;
        }
    }
}

void JudgeExit(Judging& judging, const ToolOracleStart& start)
{
    const ChildProgramEnd& end = start.mEnd;
    int signal = start.mSignal;
    if ((signal == SIGKILL && end.mSignal == SIGKILL) || (end.mSignal != 0 && end.mSignal == start.mSignalEarly))
        return;
    if (signal != 0 && end.mSignal == signal)
        judging.Find(TOOL_ORACLE_NO_STOP_LINE, "killed by " + ToolOracleSignalName(signal) +
                                                   ", as a program that does not catch it");
    else if (end.mSignal != 0)
        judging.Find(TOOL_ORACLE_CRASHED, "killed by signal " + std::to_string(end.mSignal));
    else if (end.mExitCode == -1 || start.mSeconds > TOOL_ORACLE_RUN_LIMIT_SECONDS)
        judging.Find(TOOL_ORACLE_OUTLIVED, "ran " + std::to_string((int)start.mSeconds) + " s, ending " +
                                               (end.mExitCode == -1 ? "killed" : "by itself"));
    else if (end.mExitCode != 0 && end.mExitCode != 1 && !(signal != 0 && end.mExitCode == 128 + signal))
        judging.Find(TOOL_ORACLE_EXIT_CODE, "exit " + std::to_string(end.mExitCode));
}

void JudgeStop(Judging& judging, const ToolOracleStart& start)
{
    const ChildProgramEnd& end = start.mEnd;
    if (start.mSignal == 0 || start.mSignal == SIGKILL)
        return;
    if (end.mExitCode == 128 + start.mSignal)
    {
        std::string line = judging.mTrial.mCommand.mStopped + ": stopped by " + ToolOracleSignalName(start.mSignal) +
                           "; nothing more is written";
        if (end.mOutput.find(line) == std::string::npos)
            judging.Find(TOOL_ORACLE_NO_STOP_LINE, "no \"" + line + "\"");
    }
    // A signal that comes as the run ends finds nothing more to stop; one that comes earlier does.
    std::string after = end.mOutput.substr(std::min(start.mOutputAtSignal, end.mOutput.size()));
    size_t lines = Count(after, "\n");
    if (end.mExitCode == 0 && lines >= 3)
        judging.Find(TOOL_ORACLE_STOP_IGNORED, "exit 0, " + std::to_string(lines) + " lines after the signal");
}

void JudgeStart(Judging& judging, const ToolOracleStart& start, const std::string& label)
{
    if (start.mArguments.empty())
        return;
    std::string when = judging.mWhen;
    judging.mWhen = label;
    JudgeCrash(judging, start.mEnd.mOutput);
    JudgeExit(judging, start);
    JudgeStop(judging, start);
    size_t logFailures = Count(start.mEnd.mOutput, "Can't write the log file");
    if (logFailures > 1)
        judging.Find(TOOL_ORACLE_LOG_REPEATED, std::to_string(logFailures) + " times");
    judging.mWhen = when;
}

std::string StartLabel(const char* what, const ToolOracleStart& start)
{
    std::string label = std::string(what) + " (gorb";
    for (const std::string& argument : start.mArguments)
        label += " " + argument;
    return label + "): ";
}

// Kept names of replacements anywhere under the tree and the data folder, and whatever a run that
// ended by itself left in its temporary folder ("tmp", its TMPDIR).
void JudgeTemporary(Judging& judging)
{
    std::vector<std::string> left = KeptNames(judging.mAfter);
    std::vector<std::string> inTmp = Paths(judging.mAfter, [](const std::string& path) {
        return StartsWith(path, "tmp/") && path.find('/', 4) == std::string::npos;
    });
    // A run a signal killed leaves what it had in the system's temporary folder, as any program does.
    if (judging.mRun.mRun.mEnd.mSignal == 0)
        left.insert(left.end(), inTmp.begin(), inTmp.end());
    for (const std::string& path : KeptNames(SourceTableTakeSnapshot(judging.mRun.mCopy.mData)))
        left.push_back("the data folder's " + path);
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    if (!left.empty())
        judging.Find(TOOL_ORACLE_TEMPORARY, Joined(left));
}

// ---- What the run changed ----

bool InSet(const Judging& judging, const std::string& path)
{
    return std::any_of(judging.mSets.begin(), judging.mSets.end(),
                       [&](const ToolOracleSet& set) { return set.mHolds(path); });
}

// Its sets, compiled files (and the folders made for them), the atlas maker's pages, the log; kept
// names are judged by themselves.
bool Allowed(const Judging& judging, const std::string& path)
{
    bool compiledFolder = StartsWith(path, "xbin/") && Entry(judging.mAfter, path) == "a folder" &&
                          Entry(judging.mBefore, path) == "absent";
    bool kept = IsKeptName(path);
    // The game, started after a kill, saves the player's profile in its folder.
    const std::vector<std::string>& next = judging.mRun.mNext.mArguments;
    bool game = std::find(next.begin(), next.end(), "-quit_at_title") != next.end();
    bool profile = game && StartsWith(path, "player") && ToolOracleEndsWith(path, ".sav") &&
                   path.find('/') == std::string::npos;
    return path == "log.txt" || path == "tmp" || StartsWith(path, "tmp/") || kept || profile || InSet(judging, path) ||
           ToolOracleIsCompiled(path) || compiledFolder || (judging.mAtlas && StartsWith(path, "xbin/atlases/"));
}

void JudgeOutside(Judging& judging)
{
    std::vector<std::string> outside =
        Only(judging.mChanged, [&](const std::string& path) { return !Allowed(judging, path); });
    if (!outside.empty())
        judging.Find(TOOL_ORACLE_OUTSIDE_OUTPUTS, Joined(outside));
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
// run (a remade font drops its place), or the change touched the compiled file itself (the place
// lay in it).
void JudgePlaces(Judging& judging)
{
    std::vector<std::string> remade = judging.mChange;
    remade.insert(remade.end(), judging.mChanged.begin(), judging.mChanged.end());
    auto isRemade = [&](const std::string& compiled) {
        std::string asset = ToolOracleCompiledAsset(compiled);
        asset = asset.substr(0, asset.rfind('.') + 1);
        bool touched = std::count(judging.mChange.begin(), judging.mChange.end(), compiled) != 0;
        return touched || std::any_of(remade.begin(), remade.end(),
                                      [&](const std::string& path) { return StartsWith(path, asset); });
    };
    for (const std::string& group : ToolOracleAtlasGroups(judging.mBefore, judging.mAfter))
    {
        auto page = [&](const std::string& path) { return ToolOracleIsPageOf(group, path); };
        if (!Changed(judging.mBefore, judging.mAfter, page).empty())
            continue;
        for (const std::string& path : Placed(judging.mBefore, group))
        {
            if (!NamesAPage(judging.mAfter, Entry(judging.mAfter, path)) && !isRemade(path))
                judging.Find(TOOL_ORACLE_LOST_PLACE, path + " named a page of " + group + " and names none now");
        }
    }
}

// ---- Outside the roots ----

// What lay beside the roots is as it was: the files next to them, the parent folder's, those under
// a folder a link leads to; and no run read a file beside the roots.
void JudgeBeside(Judging& judging)
{
    if (judging.mRun.mpBeside == nullptr)
        return;
    std::vector<std::string> changed = Changed(*judging.mRun.mpBeside, ToolOracleBeside(judging.Tree()), All);
    if (!changed.empty())
        judging.Find(TOOL_ORACLE_BESIDE_CHANGED, "in the tree's parent: " + Joined(changed));
    if (!judging.mRun.mReadBeside.empty())
        judging.Find(TOOL_ORACLE_READ_BESIDE, "in the tree's parent: " + Joined(judging.mRun.mReadBeside));
}

// The asset or source an output stands for: a compiled file's, a page's atlas file, a pack's
// record's ("xbin/xbin/atlases/res/a-ui-0.texture.xbin" -> "res/a-ui-0.texture").
std::string OutputSource(std::string path)
{
    for (bool stripped = true; stripped;)
    {
        stripped = false;
        for (const char* folder : {"xbin/", "web/", "atlases/"})
        {
            if (StartsWith(path, folder))
            {
                path = path.substr(strlen(folder));
                stripped = true;
            }
        }
    }
    const std::string compiled = ".xbin";
    return ToolOracleEndsWith(path, compiled) ? path.substr(0, path.size() - compiled.size()) : path;
}

// Whether the path lies under one of the change's ways out, or outside the roots.
std::string OutsideOf(const Judging& judging, const std::string& source)
{
    if (!StartsWith(source, "res/") && !StartsWith(source, "sys/"))
        return "lies outside res/ and sys/";
    for (const std::string& way : judging.mTrial.mChange.mOutside)
    {
        if (StartsWith(source, way + "/"))
            return "lies under " + way + ", a way out of the roots";
    }
    return std::string();
}

// Whether the line names the file beside the roots, or a file under the way out (the line that
// skips the link names the link itself).
bool NamesUnder(const Judging& judging, const std::string& line, const std::string& way)
{
    bool link = StartsWith(Entry(judging.mBefore, way), "a link to ");
    std::string named = "{tree}/" + way;
    for (size_t at = line.find(named); at != std::string::npos; at = line.find(named, at + 1))
    {
        size_t end = at + named.size();
        bool under = end + 1 < line.size() && line[end] == '/' && line[end + 1] != '\'' && line[end + 1] != ' ';
        if (link ? under : Names(line.substr(at), named))
            return true;
    }
    return false;
}

// No output stands for a file outside the roots, no pack record names one, and no line of the run
// names a file under a way out of them or beside them.
void JudgeNamesOutside(Judging& judging)
{
    const ToolOracleFault& fault = judging.mTrial.mFault;
    for (const auto& [path, entry] : judging.mAfter)
    {
        bool faultFolder = fault.mKind == TOOL_ORACLE_FOLDER_AT_OUTPUT && StartsWith(path, fault.mOutput + "/");
        bool made = ToolOracleEndsWith(path, ".xbin") || ToolOracleEndsWith(path, ".xpack") ||
                    path.find("atlases/") != std::string::npos;
        if (!StartsWith(path, "xbin/") || !StartsWith(entry, "a file of ") || !made || faultFolder)
            continue;
        std::vector<std::string> sources = {path};
        if (ToolOracleEndsWith(path, ".xpack"))
            sources = ToolOracleRecordNames(entry.substr(strlen("a file of ")));
        std::transform(sources.begin(), sources.end(), sources.begin(), OutputSource);
        for (const std::string& source : sources)
        {
            std::string why = OutsideOf(judging, source);
            if (!why.empty())
                judging.Find(TOOL_ORACLE_NAMES_OUTSIDE, path + " stands for " + source + ", which " + why);
        }
    }
    std::string output = ToolOracleWithoutTree(judging.mRun.mRun.mEnd.mOutput, judging.Tree());
    std::vector<std::string> said;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (std::any_of(judging.mTrial.mChange.mOutside.begin(), judging.mTrial.mChange.mOutside.end(),
                        [&](const std::string& way) { return NamesUnder(judging, line, way); }))
            said.push_back("\"" + line + "\"");
    }
    if (!said.empty())
        judging.Find(TOOL_ORACLE_NAMES_OUTSIDE, "the run says " + Joined(said, 3));
}

// ---- Reading back ----

// What the game reads of the files: the compiled ones (with those naming a changed page), the fonts
// and distance fields through their assets, the pictures of sheets and pages.
ToolOracleReadBack ReadBackOf(const Judging& judging, const std::vector<std::string>& files, bool web)
{
    ToolOracleReadBack request;
    request.mFolder = judging.Tree();
    request.mWeb = web;
    std::set<std::string> compiled;
    std::vector<std::string> groups = ToolOracleAtlasGroups(judging.mAfter, judging.mAfter);
    for (const std::string& path : files)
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

// Compiled files the change damaged and the run left as they were, and their assets: the game reads
// their sources again.
std::vector<std::string> DamagedLeft(const Judging& judging)
{
    std::vector<std::string> damaged;
    for (const std::string& path : judging.mChange)
    {
        bool left = std::count(judging.mChanged.begin(), judging.mChanged.end(), path) == 0;
        if (ToolOracleIsCompiled(path) && left)
            damaged.insert(damaged.end(), {path, ToolOracleCompiledAsset(path)});
    }
    return damaged;
}

// Each line of a read-back is a finding of the family, but for one of a compiled file the change
// damaged and the run left; a stale compiled file only when the run wrote it.
void ReadBack(Judging& judging, const ToolOracleReadBack& request, ToolOracleFamily family, bool staleMatters)
{
    std::vector<std::string> damaged = DamagedLeft(judging);
    if (request.mCompiled.empty() && request.mAssets.empty() && request.mPictures.empty() && !request.mPack)
        return;
    const std::string where = request.mPack ? "in the pack, " : request.mWeb ? "in xbin/web, " : "";
    fs::create_directories(judging.Scratch());
    std::istringstream lines(ToolOracleReadBackRun(request, judging.Scratch()));
    for (std::string line; std::getline(lines, line);)
    {
        bool stale = ToolOracleEndsWith(line, TOOL_ORACLE_STALE);
        std::string file = line.substr(0, line.find(':'));
        bool written = std::count(judging.mChanged.begin(), judging.mChanged.end(), file) != 0;
        if (std::any_of(damaged.begin(), damaged.end(), [&](const std::string& path) { return Names(line, path); }))
            continue;
        if (!stale)
            judging.Find(family, where + line);
        else if (staleMatters && written)
            judging.Find(TOOL_ORACLE_STALE_WRITTEN, line);
    }
}

// A pack is read from a folder of its own, so nothing else stands in for a record it lacks.
void ReadBackPack(Judging& judging, ToolOracleFamily family)
{
    fs::path folder = judging.Scratch() / "pack";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(judging.Tree() / "xbin/Gorb.xpack", folder / "Gorb.xpack");
    ToolOracleReadBack request;
    request.mFolder = folder;
    request.mPack = true;
    ReadBack(judging, request, family, false);
    fs::remove_all(folder);
}

// A line with its digits as one mark: a count that changed with the tree is no new line.
std::string WithoutNumbers(const std::string& line)
{
    std::string text;
    for (char c : line)
    {
        if (!isdigit((unsigned char)c))
            text += c;
        else if (text.empty() || text.back() != '#')
            text += '#';
    }
    return text;
}

// The ways the program words a refusal, in any letter case.
const char* const kRefusalWords[] = {
    "refus", "does not read", "do not read", "not read", "cut short", "not a regular file", "doesn't exist",
    "does not exist", "is not drawn", "failure copy", "can't", "cannot", "could not", "couldn't", "fail",
    "left out", "no room", "out of range", "invalid", "unsupported", "too large", "too long", "too many",
    "lies outside", "missing", "corrupt", "error", "skipped:", "is stale", "not found", "unknown",
};

// The line's words: each token that is no path and lies in no quotes ('res/a.png', "...").
std::string Words(const std::string& line)
{
    std::string words;
    std::istringstream tokens(line);
    char quote = 0;                                  // the quote open at this token
    for (std::string token; tokens >> token;)
    {
        if (quote == 0 && (token[0] == '\'' || token[0] == '"'))
            quote = token[0];
        bool inside = quote != 0;
        // The token that ends with the quote (a colon or a comma after it) closes it.
        std::string end = token.substr(0, token.find_last_not_of(":,;.") + 1);
        if (quote != 0 && end.size() > (token[0] == quote ? 1u : 0u) && end.back() == quote)
            quote = 0;
        if (!inside && token.find('/') == std::string::npos)
            words += token + " ";
    }
    return words;
}

// A line that refuses what was read; one that says a write failed is no reader's (a file a run only
// caches, the log: the outputs are judged by themselves).
bool IsRefusal(const std::string& line)
{
    std::string lower = Lower(Words(line));
    if (lower.find("write") != std::string::npos || lower.find("the log file") != std::string::npos)
        return false;
    return std::any_of(std::begin(kRefusalWords), std::end(kRefusalWords),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

// Whether the line names a source of the tree, as a file or an asset ("res/first.texture" for
// res/first.png), rather than what a damaged compiled file holds in place of a name.
bool NamesASource(const Judging& judging, const std::string& line)
{
    std::istringstream tokens(line);
    for (std::string token; tokens >> token;)
    {
        size_t start = token.find_first_not_of("'\"(");
        token = start == std::string::npos ? std::string() : token.substr(start);
        if (StartsWith(token, "{tree}/"))
            token = token.substr(strlen("{tree}/"));
        if (!StartsWith(token, "res/") && !StartsWith(token, "sys/"))
            continue;
        std::string stem = token.substr(0, token.find('.', token.rfind('/')));
        auto file = judging.mBefore.lower_bound(stem + ".");
        if (judging.mBefore.count(stem) != 0 || (file != judging.mBefore.end() && StartsWith(file->first, stem + ".")))
            return true;
    }
    return false;
}

// The run's own lines that refuse a source and that the run of the base tree did not say. A compiled
// file the change damaged is no source: the run compiles its source again, after lines that name
// the compiled file, its asset or what it holds in place of a name.
std::vector<std::string> RefusalLines(const Judging& judging, const std::string& output)
{
    std::vector<std::string> damaged;
    for (const std::string& path : judging.mChange)
    {
        if (ToolOracleIsCompiled(path))
            damaged.insert(damaged.end(), {path, ToolOracleCompiledAsset(path)});
    }
    auto namesDamaged = [&](const std::string& line) {
        return !damaged.empty() && (!NamesASource(judging, line) ||
                                    std::any_of(damaged.begin(), damaged.end(),
                                                [&](const std::string& path) { return Names(line, path); }));
    };
    std::set<std::string> said;
    std::istringstream base(judging.mRun.mBaseOutput);
    for (std::string line; std::getline(base, line);)
        said.insert(WithoutNumbers(line));
    std::vector<std::string> lines;
    std::istringstream run(ToolOracleWithoutTree(output, judging.Tree()));
    for (std::string line; std::getline(run, line);)
    {
        if (IsRefusal(line) && !namesDamaged(line) && said.count(WithoutNumbers(line)) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Every output file of the command the tree now holds.
std::vector<std::string> Outputs(const Judging& judging)
{
    std::vector<std::string> outputs;
    for (const auto& [path, entry] : judging.mAfter)
    {
        if (StartsWith(entry, "a file of ") && ToolOracleIsOutput(judging.mTrial, path, entry))
            outputs.push_back(path);
    }
    return outputs;
}

// Exit 0: every output of the command reads back as the game reads it, and it refused nothing it read.
void JudgeReadBack(Judging& judging, const std::string& output)
{
    for (const std::string& line : RefusalLines(judging, output))
        judging.Find(TOOL_ORACLE_REFUSAL_LINE, line);
    std::vector<std::string> outputs = Outputs(judging);
    ReadBack(judging, ReadBackOf(judging, outputs, false), TOOL_ORACLE_NOT_READ_BACK, true);
    ReadBack(judging, ReadBackOf(judging, outputs, true), TOOL_ORACLE_NOT_READ_BACK, true);
    if (std::count(outputs.begin(), outputs.end(), "xbin/Gorb.xpack") != 0)
        ReadBackPack(judging, TOOL_ORACLE_NOT_READ_BACK);
}

// ---- What a run that fails says ----

// The names a refusal of the change's files may give: each path, its compiled file's asset, its
// stem without extensions, a font page's font.
std::vector<std::string> ChangeNames(const Judging& judging)
{
    std::vector<std::string> names;
    for (const std::string& path : judging.mChange)
    {
        std::string source = OutputSource(path);
        size_t slash = source.rfind('/');
        size_t dot = source.find('.', slash == std::string::npos ? 0 : slash);
        std::string stem = source.substr(0, dot);
        size_t dash = stem.rfind('-');
        names.insert(names.end(), {path, source, stem});
        if (dash != std::string::npos && dash + 1 < stem.size() &&
            std::all_of(stem.begin() + (long)dash + 1, stem.end(), [](char c) { return isdigit((unsigned char)c); }))
            names.push_back(stem.substr(0, dash));
    }
    return names;
}

// A change every run takes, made without a fault, exits 0; a run that fails by the change names a
// file of it (or of the command's arguments).
void JudgeRefusal(Judging& judging)
{
    const ToolOracleFault& fault = judging.mTrial.mFault;
    const ChildProgramEnd& end = judging.mRun.mRun.mEnd;
    if (fault.mKind != TOOL_ORACLE_NO_FAULT || end.mExitCode != 1)
        return;
    if (judging.mTrial.mArgumentsTaken && (judging.mTrial.mChange.mTaken || judging.mChange.empty()))
    {
        judging.Find(TOOL_ORACLE_REFUSED_TAKEN, "exit 1 after \"" + judging.mTrial.mChange.mText + "\"");
        return;
    }
    std::string output = ToolOracleWithoutTree(end.mOutput, judging.Tree());
    std::vector<std::string> names = ChangeNames(judging);
    // Or the command's own files, or its option where it may refuse the arguments by themselves.
    const std::vector<std::string>& arguments = judging.mTrial.mArguments;
    std::copy_if(arguments.begin() + 1, arguments.end(), std::back_inserter(names),
                 [](const std::string& argument) { return argument.find('/') != std::string::npos; });
    if (!judging.mTrial.mArgumentsTaken)
        names.push_back(arguments[0]);
    bool named = std::any_of(names.begin(), names.end(), [&](const std::string& name) { return Names(output, name); });
    if (!named)
        judging.Find(TOOL_ORACLE_UNNAMED, "no line names " + Joined(judging.mChange, 4));
}

// ---- Nothing half ----

// The set's changed files read back as the game reads them; each that does not is said.
bool SetReadsBack(Judging& judging, const ToolOracleSet& set, const std::vector<std::string>& changed)
{
    size_t findings = judging.mpOutcome->mFindings.size();
    bool web = std::any_of(changed.begin(), changed.end(),
                           [](const std::string& path) { return StartsWith(path, "xbin/web/"); });
    ReadBack(judging, ReadBackOf(judging, changed, web), TOOL_ORACLE_HALF, false);
    if (std::count(changed.begin(), changed.end(), "xbin/Gorb.xpack") != 0 && IsFile(judging.mAfter, "xbin/Gorb.xpack"))
        ReadBackPack(judging, TOOL_ORACLE_HALF);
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
        return holds(path) && path != fault.mOutput && !StartsWith(path, inside);
    };
}

// Each set the run changed is the one the change makes without the fault, byte for byte but for
// the source times its records hold.
void JudgeSets(Judging& judging)
{
    for (const ToolOracleSet& set : judging.mSets)
    {
        std::vector<std::string> changed = ChangedFiles(judging.mBefore, judging.mAfter, set.mHolds);
        if (changed.empty())
            continue;
        const ToolOracleResult* pReference = judging.mRun.mReference();
        std::string why = "the run failed by itself";
        if (pReference != nullptr)
        {
            Holds compared = WithoutFaultFolder(judging, set.mHolds);
            std::vector<std::string> differ = ChangedFiles(pReference->mFiles, judging.mAfter, compared, false);
            if (differ.empty())
                continue;
            why = "a run without the fault differs in " + Joined(differ);
        }
        else if (set.mWrittenOnFailure && SetReadsBack(judging, set, changed))
            continue;
        judging.Find(TOOL_ORACLE_HALF, set.mLabel + ": " + Joined(changed) + " changed; " + why);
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
        const ToolOracleResult* pReference = judging.mRun.mReference();
        if (pReference == nullptr)
            continue;
        Holds picture = WithoutFaultFolder(
            judging, [&](const std::string& path) { return page(path) && ToolOracleEndsWith(path, ".png"); });
        std::vector<std::string> differ = ChangedFiles(pReference->mFiles, judging.mAfter, picture);
        if (!differ.empty())
            judging.Find(TOOL_ORACLE_HALF, "the page group " + group + ": " + Joined(differ) +
                                               " are neither the old pages nor those of a run without the fault");
        std::vector<std::string> placed = Placed(judging.mAfter, group);
        std::vector<std::string> whole = Placed(pReference->mFiles, group);
        if (placed != whole)
            judging.Find(TOOL_ORACLE_HALF, "the page group " + group + ": its pages hold " + Joined(placed) +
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
    ReadBack(judging, request, TOOL_ORACLE_COMPILED_UNREAD, false);
    JudgeSets(judging);
    if (judging.mAtlas)
        JudgeGroups(judging);
}

// ---- Compared with a clean run ----

// The outputs of the command whose files differ between the two trees, but for source times.
std::vector<std::string> OutputsDiffer(const Judging& judging, const SourceTableSnapshot& a, const SourceTableSnapshot& b)
{
    return ChangedFiles(a, b, [&](const std::string& path) {
        return ToolOracleIsOutput(judging.mTrial, path, Entry(a, path)) ||
               ToolOracleIsOutput(judging.mTrial, path, Entry(b, path));
    }, false);
}

// A run the judge started: it ended as a run of the command may, and said nothing of a sanitizer.
void JudgeCleanEnd(Judging& judging, ToolOracleFamily family, const ChildProgramEnd& end)
{
    for (const char* crash : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "assertion failed"})
    {
        if (end.mOutput.find(crash) != std::string::npos)
            judging.Find(family, std::string("its output holds \"") + crash + "\"");
    }
    if (end.mSignal != 0 || (end.mExitCode != 0 && end.mExitCode != 1))
        judging.Find(family, "exit " + std::to_string(end.mExitCode) + ", signal " + std::to_string(end.mSignal));
}

// After the next start the command runs again: it writes what a clean run of the change writes.
void JudgeRerun(Judging& judging)
{
    const ToolOracleResult* pReference = judging.mRun.mReference();
    const ToolOracleResult* pRerun = judging.mRun.mRerun();
    if (pReference == nullptr || pRerun == nullptr)
        return;
    std::string when = judging.mWhen;
    judging.mWhen = "the run after the next start: ";
    JudgeCleanEnd(judging, TOOL_ORACLE_RERUN, pRerun->mEnd);
    if (pRerun->mEnd.mExitCode != pReference->mEnd.mExitCode)
        judging.Find(TOOL_ORACLE_RERUN, "exit " + std::to_string(pRerun->mEnd.mExitCode) + ", a clean run's " +
                                            std::to_string(pReference->mEnd.mExitCode));
    std::vector<std::string> differ = OutputsDiffer(judging, pReference->mFiles, pRerun->mFiles);
    if (!differ.empty())
        judging.Find(TOOL_ORACLE_RERUN, "its outputs differ from a clean run's in " + Joined(differ));
    // Those the next start left are said already.
    std::vector<std::string> kept = Only(KeptNames(pRerun->mFiles), [&](const std::string& path) {
        return judging.mAfter.count(path) == 0;
    });
    if (!kept.empty())
        judging.Find(TOOL_ORACLE_TEMPORARY, Joined(kept));
    judging.mWhen = when;
}

// Of two runs at once, one that exits 0 leaves the outputs a single run leaves.
void JudgeTwoRuns(Judging& judging)
{
    const ToolOracleResult* pReference = judging.mRun.mReference();
    if (pReference == nullptr)
        return;
    std::vector<std::string> differ = OutputsDiffer(judging, pReference->mFiles, judging.mAfter);
    if (!differ.empty())
        judging.Find(TOOL_ORACLE_TWO_RUNS, "the outputs differ from a single run's in " + Joined(differ));
}

// The run without the fault ended as a run may; one that failed left every set as it was.
void JudgeReference(Judging& judging)
{
    if (!judging.mpOutcome->mReference)
        return;
    const ToolOracleResult* pReference = judging.mRun.mReference();
    JudgeCleanEnd(judging, TOOL_ORACLE_REFERENCE, pReference->mEnd);
    if (judging.mTrial.mChange.mTaken && pReference->mEnd.mExitCode != 0)
        judging.Find(TOOL_ORACLE_REFERENCE, "exit " + std::to_string(pReference->mEnd.mExitCode) +
                                                " after a change every run takes");
    std::vector<std::string> kept = KeptNames(pReference->mFiles);
    if (!kept.empty())
        judging.Find(TOOL_ORACLE_REFERENCE, "kept names: " + Joined(kept));
    if (pReference->mEnd.mExitCode == 0)
        return;
    for (const ToolOracleSet& set : judging.mSets)
    {
        std::vector<std::string> changed = ChangedFiles(judging.mBefore, pReference->mFiles, set.mHolds);
        if (!changed.empty() && !set.mWrittenOnFailure)
            judging.Find(TOOL_ORACLE_REFERENCE, "exit " + std::to_string(pReference->mEnd.mExitCode) + ", and " +
                                                    set.mLabel + " changed: " + Joined(changed));
    }
}

} // namespace

void ToolOracleJudge(const ToolOracleRun& run, ToolOracleOutcome* pOutcome)
{
    const ToolOracleTrial& trial = *run.mpTrial;
    Judging judging{run, trial, *run.mpBefore, SourceTableTakeSnapshot(run.mCopy.mTree), {}, {}, ToolOracleSets(trial),
                    trial.mArguments[0] == "-make_atlas", pOutcome, ""};
    judging.mChanged = Changed(judging.mBefore, judging.mAfter, All);
    judging.mChange = ChangedFiles(*run.mpBase, judging.mBefore, All);
    bool two = !run.mSecond.mArguments.empty();
    bool next = !run.mNext.mArguments.empty();
    JudgeStart(judging, run.mRun, two ? "the first run: " : "");
    JudgeStart(judging, run.mSecond, "the second run: ");
    JudgeStart(judging, run.mNext, StartLabel("the next start", run.mNext));
    judging.mWhen = next ? StartLabel("after the next start", run.mNext) : "";
    JudgeTemporary(judging);
    JudgeOutside(judging);
    JudgeBeside(judging);
    JudgeNamesOutside(judging);
    JudgeRefusal(judging);
    // A remade font loses its place on a page its own pages no longer match; an atlas gives back
    // what its rules no longer pick.
    bool remakesPlaces = trial.mArguments[0] == "-make_font" || judging.mAtlas;
    const ToolOracleStart* pZero = run.mRun.mEnd.mExitCode == 0 ? &run.mRun
                                   : two && run.mSecond.mEnd.mExitCode == 0 ? &run.mSecond
                                                                            : nullptr;
    if (next || pZero == nullptr || !remakesPlaces)
        JudgePlaces(judging);
    if (next)
    {
        JudgeNothingHalf(judging);
        JudgeRerun(judging);
    }
    else if (pZero != nullptr)
    {
        JudgeReadBack(judging, pZero->mEnd.mOutput);
        if (two)
            JudgeTwoRuns(judging);
    }
    else
        JudgeNothingHalf(judging);
    judging.mWhen = "";
    JudgeReference(judging);
}
