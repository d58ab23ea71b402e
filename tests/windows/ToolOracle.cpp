// The harness: the base tree, a trial's run of the program and the two properties it must hold.
#include "ToolOracle.h"

#include "support/ScratchFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

// A sanitized start takes seconds, a busy machine's more; a run of the base tree takes some ten.
constexpr int TOOL_ORACLE_RUN_LIMIT_SECONDS = 300;

static const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

const std::vector<ToolOracleCommand>& ToolOracleCommands()
{
    static const std::vector<ToolOracleCommand> kCommands = {
        {"make_font", {"-make_font", "res/font/manatee18.fontmaker"}, false, "-make_font"},
        {"make_atlas", {"-make_atlas", "all"}, false, "-make_atlas"},
        {"make_pack", {"-make_pack"}, false, "-make_pack"},
        {"make_sdf", {"-make_sdf", "res/ui/check.texture", "4"}, false, "-make_sdf"},
        {"web_build", {"build_emscripten_assets"}, false, "build_emscripten_assets"},
        {"text_check", {"-text_assets", "check"}, false, "-text_assets"},
        {"contact_sheet", {"-contact_sheet", "oracle", "sheet.png"}, true, "-contact_sheet"},
    };
    return kCommands;
}

void PrintTo(const ToolOracleCommand& command, std::ostream* pOut)
{
    *pOut << command.mLabel;
}

// ---- Families of findings ----

static const char kCrashed[] = "the run crashed or a sanitizer spoke";
static const char kOutlived[] = "the run outlived its limit";
static const char kExitCode[] = "an exit code that is neither 0, 1 nor a stop signal's";
static const char kTemporary[] = "a temporary file is left";
static const char kNoStopLine[] = "a stop signal ended the run without its line";
static const char kStopIgnored[] = "a stop signal did not stop the run";
static const char kLogRepeated[] = "the log's failure is said more than once";
static const char kOutside[] = "the run changed a file outside its outputs";
static const char kNotReadBack[] = "exit 0, but what the run wrote does not read back";
static const char kRefusalLine[] = "exit 0 with a reader's refusal line";
static const char kStale[] = "exit 0, but a compiled file the run wrote is stale";
static const char kHalf[] = "exit not 0, and an output set is neither the old one nor the new one";
static const char kCompiledUnread[] = "exit not 0, and a compiled file the run wrote does not read back";
static const char kLostPlace[] = "a compiled file lost its place on a page that stayed";

// ---- Files ----

static std::string sRead(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

static void sWrite(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

static bool sEndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

static std::string sEntry(const SourceTableSnapshot& files, const std::string& path)
{
    auto found = files.find(path);
    return found != files.end() ? found->second : std::string("absent");
}

// The paths whose entries differ between the two, of those the test holds.
static std::vector<std::string> sChanged(const SourceTableSnapshot& before, const SourceTableSnapshot& after,
                                         const std::function<bool(const std::string&)>& holds)
{
    std::set<std::string> paths;
    for (const SourceTableSnapshot* pFiles : {&before, &after})
    {
        for (const auto& [path, entry] : *pFiles)
        {
            if (holds(path) && sEntry(before, path) != sEntry(after, path))
                paths.insert(path);
        }
    }
    return std::vector<std::string>(paths.begin(), paths.end());
}

static SourceTableSnapshot sHeld(const SourceTableSnapshot& files, const std::function<bool(const std::string&)>& holds)
{
    SourceTableSnapshot held;
    for (const auto& [path, entry] : files)
    {
        if (holds(path))
            held[path] = entry;
    }
    return held;
}

static std::string sJoined(const std::vector<std::string>& paths, size_t most = 8)
{
    std::string text;
    for (size_t i = 0; i < paths.size() && i < most; i++)
        text += (i > 0 ? ", " : "") + paths[i];
    if (paths.size() > most)
        text += " and " + std::to_string(paths.size() - most) + " more";
    return text;
}

// The output with the tree's path written "{tree}", so runs in two copies say the same.
static std::string sWithoutTree(std::string output, const fs::path& tree)
{
    const std::string path = tree.string();
    for (size_t at = output.find(path); at != std::string::npos; at = output.find(path, at))
        output.replace(at, path.size(), "{tree}");
    return output;
}

// ---- The base tree ----

// The sources besides the groups of the source table: a font of one layer that goes onto the
// atlas's "ui" page group.
static const char* const kMoreSources[] = {"res/font/almanac.font.xml", "res/font/almanac-0.png",
                                           "res/font/almanac.fontmaker"};

// The contact sheet's group: one asset of each kind the tree holds.
static const char kManifest[] = "res/first.structure\toracle\tmake\ttable\tthe crate\n"
                                "res/first.texture\toracle\tmake\ttable\tthe crate's picture\n"
                                "res/font/almanac.font\toracle\tmake\ttable\ta font\n"
                                "res/font/manatee18.font\toracle\tmake\ttable\ta font\n"
                                "res/particle/confetti.particle\toracle\tmake\ttable\tan effect\n"
                                "res/sound_new/button_click.sound\toracle\tmake\ttable\ta sound\n"
                                "res/ui/check.texture\toracle\tmake\ttable\ta picture\n"
                                "res/ui/mission.flanim\toracle\tmake\ttable\ta flanim\n";

ToolOracle::ToolOracle(const ToolOracleCommand& command, const fs::path& scratch)
    : mCommand(command), mScratch(scratch)
{
}

struct ToolOracle::RunResult
{
    ChildProgramEnd mEnd;
    double mSeconds = 0;
    bool mSignalled = false;
    size_t mOutputAtSignal = 0;                      // bytes of output when the signal was sent
};

static bool sIsText(const std::string& path)
{
    for (const char* end : {".xml", ".particle", ".fontmaker", ".atlasmaker", ".xmlsound", ".xstructure"})
    {
        if (sEndsWith(path, end))
            return true;
    }
    return false;
}

static bool sIsPicture(const std::string& path)
{
    for (const char* end : {".png", ".jpg", ".tga", ".bmp", ".tif", ".dds"})
    {
        if (sEndsWith(path, end))
            return true;
    }
    return false;
}

// A PNG's height from its header; 0 for none.
static int sPngHeight(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return 0;
    return (uint8_t)bytes[20] << 24 | (uint8_t)bytes[21] << 16 | (uint8_t)bytes[22] << 8 | (uint8_t)bytes[23];
}

static ToolOracleTargets sTargets(const fs::path& base)
{
    ToolOracleTargets targets;
    targets.mBase = base;
    for (const auto& [path, entry] : SourceTableTakeSnapshot(base))
    {
        if (!fs::is_regular_file(fs::symlink_status(base / path)))
            continue;
        std::string bytes = sRead(base / path);
        targets.mFiles.push_back(path);
        targets.mSizes[path] = (int64_t)bytes.size();
        bool source = path.rfind("res/", 0) == 0 || path.rfind("sys/", 0) == 0;
        if (source)
            targets.mSources.push_back(path);
        if (source && sIsText(path))
            targets.mTexts.push_back(path);
        if (source && sIsPicture(path) && path.find("_sdf.") == std::string::npos)
        {
            targets.mPictures.push_back(path);
            targets.mPictureHeights[path] = sPngHeight(bytes);
        }
        if (ToolOracleIsCompiled(path))
            targets.mCompiled.push_back(path);
    }
    return targets;
}

static ChildProgram sProgram(const fs::path& tree, const std::vector<std::string>& arguments, bool display,
                             const fs::path& data)
{
    ChildProgram program;
    program.mArguments = {TEST_PROGRAM};
    program.mArguments.insert(program.mArguments.end(), arguments.begin(), arguments.end());
    program.mFolder = tree;
    fs::create_directories(tree / "tmp");
    fs::create_directories(data);
    program.mEnvironment = {"XDG_DATA_HOME=" + data.string(), "TMPDIR=" + (tree / "tmp").string()};
    if (!display)
        program.mEnvironment.insert(program.mEnvironment.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
    return program;
}

static bool sWarmUp(const fs::path& tree, const std::vector<std::string>& arguments, bool display,
                    const fs::path& data, std::string* pWhy)
{
    ChildWatched run(sProgram(tree, arguments, display, data));
    ChildProgramEnd end = run.End(TOOL_ORACLE_RUN_LIMIT_SECONDS);
    if (end.mExitCode == 0)
        return true;
    *pWhy = arguments[0] + " on the base tree exits " + std::to_string(end.mExitCode) + ":\n" + end.mOutput;
    return false;
}

bool ToolOracle::Ready(std::string* pWhy)
{
    if (mMade)
    {
        *pWhy = mWhy;
        return mReady;
    }
    mMade = true;
    mBase = mScratch / "base";
    SourceTableCopySources(SOURCE_TREE_WORLD | SOURCE_TREE_QUESTS | SOURCE_TREE_FONT | SOURCE_TREE_ATLAS |
                               SOURCE_TREE_CLICK | SOURCE_TREE_CONFETTI,
                           mBase);
    for (const char* file : kMoreSources)
        fs::copy_file(kRepository / file, mBase / file);
    sWrite(mBase / "res/manifest.txt", kManifest);
    mBase = fs::canonical(mBase);
    std::vector<std::vector<std::string>> warmUps = {
        {"-text_assets", "save"}, {"-make_sdf", "res/ui/check.texture", "4"}, {"-make_atlas", "all"}, {"-make_pack"}};
    if (mCommand.mArguments[0] == "build_emscripten_assets")
        warmUps.push_back({"build_emscripten_assets"});
    if (mCommand.mDisplay)
        warmUps.push_back(mCommand.mArguments);
    fs::path data = mScratch / "data";
    for (const std::vector<std::string>& arguments : warmUps)
    {
        if (!sWarmUp(mBase, arguments, mCommand.mDisplay, data, &mWhy))
            return false;
    }
    fs::remove(mBase / "log.txt");
    fs::remove_all(mBase / "tmp");
    mTargets = sTargets(mBase);
    // The command once as it is, for its lines and what it says on a tree it takes.
    fs::path tree = Copy("calibration");
    ToolOracleTrial trial;
    trial.mCommand = mCommand;
    trial.mArguments = mCommand.mArguments;
    RunResult run = RunProgram(tree, trial, false);
    fs::remove_all(tree);
    if (run.mEnd.mExitCode != 0)
    {
        mWhy = "the command exits " + std::to_string(run.mEnd.mExitCode) + " on the base tree:\n" + run.mEnd.mOutput;
        return false;
    }
    mBaseOutput = sWithoutTree(run.mEnd.mOutput, tree);
    mTargets.mLines = (int)std::count(mBaseOutput.begin(), mBaseOutput.end(), '\n');
    mReady = true;
    return true;
}

fs::path ToolOracle::Copy(const char* tag)
{
    fs::path copy = mScratch / (std::string(tag) + "-" + std::to_string(mCopies++));
    SourceTableCopyTree(mBase, copy);
    return fs::canonical(copy);
}

// ---- A run ----

ToolOracle::RunResult ToolOracle::RunProgram(const fs::path& tree, const ToolOracleTrial& trial, bool withFault)
{
    ChildProgram program = sProgram(tree, trial.mArguments, mCommand.mDisplay, tree.string() + "-data");
    const ToolOracleFault& fault = trial.mFault;
    if (withFault && fault.mKind == TOOL_ORACLE_FILE_SIZE)
        program.mFileSizeLimit = fault.mFileSize;
    RunResult result;
    auto start = std::chrono::steady_clock::now();
    ChildWatched run(program);
    if (withFault && fault.mKind == TOOL_ORACLE_STOP_SIGNAL)
    {
        size_t lines = (size_t)fault.mAfterLines;
        size_t bytes = 0;
        bool reached = lines == 0 || run.Await(
                                         [&](const std::string& output) {
                                             bytes = output.size();
                                             return (size_t)std::count(output.begin(), output.end(), '\n') >= lines;
                                         },
                                         TOOL_ORACLE_RUN_LIMIT_SECONDS);
        if (reached && run.Signal(fault.mSignal))
        {
            result.mSignalled = true;
            result.mOutputAtSignal = bytes;
        }
    }
    result.mEnd = run.End(TOOL_ORACLE_RUN_LIMIT_SECONDS);
    result.mSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// ---- The properties ----

namespace
{

struct Judging
{
    const fs::path& mTree;
    const ToolOracleTrial& mTrial;
    const SourceTableSnapshot& mBefore;
    const SourceTableSnapshot& mAfter;
    ToolOracleOutcome* mpOutcome;

    void Find(const char* family, const std::string& detail) { mpOutcome->mFindings.push_back({family, detail}); }
};

bool sSays(const std::string& output, const char* text)
{
    return output.find(text) != std::string::npos;
}

size_t sCount(const std::string& output, const std::string& text)
{
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
        count++;
    return count;
}

// How the run ended, whatever it wrote.
void JudgeEnd(Judging& judging, const ChildProgramEnd& end, double seconds, bool signalled, size_t outputAtSignal)
{
    const std::string& output = end.mOutput;
    // An assertion and a fault's report go to the log.
    std::string said = output + sRead(judging.mTree / "log.txt");
    const char* const crashes[] = {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Unhandled Exception",
                                   "assertion failed"};
    for (const char* crash : crashes)
    {
        if (sSays(said, crash))
        {
            judging.Find(kCrashed, std::string("its output or log holds \"") + crash + "\"");
            break;
        }
    }
    int code = end.mExitCode;
    const ToolOracleFault& fault = judging.mTrial.mFault;
    if (signalled && end.mSignal == fault.mSignal)
        judging.Find(kNoStopLine, "killed by the signal, as a program that does not catch it");
    else if (end.mSignal != 0)
        judging.Find(kCrashed, "killed by signal " + std::to_string(end.mSignal));
    else if (code == -1)
        judging.Find(kOutlived, "still running after " + std::to_string((int)seconds) + " s");
    else if (code != 0 && code != 1 && !(signalled && code == 128 + fault.mSignal))
        judging.Find(kExitCode, "exit " + std::to_string(code));
    if (signalled && code == 128 + fault.mSignal)
    {
        std::string line = judging.mTrial.mCommand.mStopped + ": stopped by " +
                           (fault.mSignal == SIGINT ? "SIGINT" : "SIGTERM") + "; nothing more is written";
        if (!sSays(output, line.c_str()))
            judging.Find(kNoStopLine, "no \"" + line + "\"");
    }
    if (signalled && code == 0)
    {
        std::string after = output.substr(std::min(outputAtSignal, output.size()));
        size_t lines = (size_t)std::count(after.begin(), after.end(), '\n');
        if (lines >= 3)
            judging.Find(kStopIgnored, "exit 0, " + std::to_string(lines) + " lines after the signal");
    }
    if (sCount(output, "Can't write the log file") > 1)
        judging.Find(kLogRepeated, std::to_string(sCount(output, "Can't write the log file")) + " times");
    std::vector<std::string> left = ScratchTemporaryFiles(judging.mTree);
    if (!left.empty())
        judging.Find(kTemporary, sJoined(left));
}

// The run's own lines that refuse something and that the run of the base tree did not say.
std::vector<std::string> sRefusalLines(const std::string& output, const std::string& baseOutput)
{
    const char* const refusals[] = {"refused", "does not read", "not read", "cut short", "not a regular file",
                                    "doesn't exist", "is not drawn", "failure copy", "Can't load", "can't read",
                                    "cannot read", "failed to read", "failed to load"};
    std::vector<std::string> lines;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);)
    {
        bool refusal = std::any_of(std::begin(refusals), std::end(refusals),
                                   [&](const char* word) { return line.find(word) != std::string::npos; });
        if (refusal && baseOutput.find(line) == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

// What the game reads of the changed files: the compiled ones (with those naming a changed page),
// the fonts and distance fields through their assets, the pictures of sheets and pages.
static ToolOracleReadBack sReadBackOf(const fs::path& tree, const std::vector<std::string>& changed,
                                      const SourceTableSnapshot& after, bool web)
{
    ToolOracleReadBack request;
    request.mFolder = tree;
    request.mWeb = web;
    std::set<std::string> compiled;
    std::vector<std::string> groups = ToolOracleAtlasGroups(after, after);
    for (const std::string& path : changed)
    {
        if (after.count(path) == 0 || after.at(path).rfind("a file of ", 0) != 0)
            continue;
        bool webFile = path.rfind("xbin/web/", 0) == 0;
        if (webFile != web)
            continue;
        if (sEndsWith(path, ".xbin"))
            compiled.insert(path);
        else if (sEndsWith(path, ".png"))
            request.mPictures.push_back(path);
        if (sEndsWith(path, ".font.xml"))
            request.mAssets.push_back(path.substr(0, path.size() - 4));
        if (path.rfind("res/", 0) == 0 && sEndsWith(path, ".png"))
            request.mAssets.push_back(path.substr(0, path.size() - 4) + ".texture");
        for (const std::string& group : groups)
        {
            if (!ToolOracleIsPageOf(group, path))
                continue;
            for (const auto& [file, entry] : after)
            {
                if (ToolOracleIsCompiled(file) && ToolOracleNamesPageOf(group, entry))
                    compiled.insert(file);
            }
        }
    }
    request.mCompiled.assign(compiled.begin(), compiled.end());
    return request;
}

// The lines of a read-back, each a finding of the family; stale compiled files only when asked.
static void sReadBackFindings(Judging& judging, const std::string& said, const char* family, bool staleMatters)
{
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
    {
        bool stale = sEndsWith(line, TOOL_ORACLE_STALE);
        if (stale && staleMatters)
            judging.Find(kStale, line);
        else if (!stale)
            judging.Find(family, line);
    }
}

static void sReadBack(Judging& judging, const ToolOracleReadBack& request, const fs::path& scratch, const char* family,
                      bool staleMatters)
{
    if (request.mCompiled.empty() && request.mAssets.empty() && request.mPictures.empty() && !request.mPack)
        return;
    sReadBackFindings(judging, ToolOracleReadBackRun(request, scratch), family, staleMatters);
}

// A pack is read from a folder of its own, so nothing else stands in for a record it lacks.
static void sReadBackPack(Judging& judging, const fs::path& scratch, const char* family)
{
    fs::path folder = scratch / "pack";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(judging.mTree / "xbin/Gorb.xpack", folder / "Gorb.xpack");
    ToolOracleReadBack request;
    request.mFolder = folder;
    request.mPack = true;
    sReadBack(judging, request, scratch, family, false);
    fs::remove_all(folder);
}

// Every compiled file that named a page of a group whose pages stayed names it still, unless the
// run wrote its asset's sources anew (a remade font drops its place).
static void sJudgePlaces(Judging& judging, const std::vector<std::string>& changed)
{
    auto remade = [&](const std::string& compiled) {
        std::string asset = ToolOracleCompiledAsset(compiled) + ".";
        return std::any_of(changed.begin(), changed.end(),
                           [&](const std::string& path) { return path.rfind(asset, 0) == 0; });
    };
    for (const std::string& group : ToolOracleAtlasGroups(judging.mBefore, judging.mAfter))
    {
        auto pages = [&](const std::string& path) { return ToolOracleIsPageOf(group, path); };
        if (!sChanged(judging.mBefore, judging.mAfter, pages).empty())
            continue;
        for (const auto& [path, entry] : judging.mBefore)
        {
            if (ToolOracleIsCompiled(path) && !ToolOracleIsPageOf(group, path) && ToolOracleNamesPageOf(group, entry) &&
                !ToolOracleNamesPageOf(group, sEntry(judging.mAfter, path)) && !remade(path))
                judging.Find(kLostPlace, path + " named a page of " + group + " and names none now");
        }
    }
}

typedef std::function<const SourceTableSnapshot*()> ReferenceRun;

// The set's changed files read back as the game reads them; each that does not is said.
static bool sReadsBack(Judging& judging, const ToolOracleSet& set, const std::vector<std::string>& changed)
{
    size_t findings = judging.mpOutcome->mFindings.size();
    fs::path scratch = judging.mTree.string() + "-data";
    bool web = std::any_of(changed.begin(), changed.end(),
                           [](const std::string& path) { return path.rfind("xbin/web/", 0) == 0; });
    const char* family = kHalf;
    sReadBack(judging, sReadBackOf(judging.mTree, changed, judging.mAfter, web), scratch, family, false);
    if (std::count(changed.begin(), changed.end(), "xbin/Gorb.xpack") != 0 && judging.mAfter.count("xbin/Gorb.xpack"))
        sReadBackPack(judging, scratch, family);
    for (size_t i = findings; i < judging.mpOutcome->mFindings.size(); i++)
        judging.mpOutcome->mFindings[i].mDetail = set.mLabel + ": " + judging.mpOutcome->mFindings[i].mDetail;
    return judging.mpOutcome->mFindings.size() == findings;
}

// Each set changed by a run that failed is the old one, or the one the change makes without the
// fault: byte for byte, or for what is not written the same each time, the same files reading back.
static void sJudgeSets(Judging& judging, const std::vector<ToolOracleSet>& sets, const ReferenceRun& referenceRun)
{
    for (const ToolOracleSet& set : sets)
    {
        std::vector<std::string> changed = sChanged(judging.mBefore, judging.mAfter, set.mHolds);
        if (changed.empty())
            continue;
        const SourceTableSnapshot* pReference = referenceRun();
        SourceTableSnapshot held = sHeld(judging.mAfter, set.mHolds);
        std::string why = "the run failed by itself";
        if (pReference != nullptr)
        {
            SourceTableSnapshot whole = sHeld(*pReference, set.mHolds);
            std::vector<std::string> differ = sChanged(whole, held, set.mHolds);
            bool sameFiles = std::equal(held.begin(), held.end(), whole.begin(), whole.end(),
                                        [](const auto& a, const auto& b) { return a.first == b.first; });
            if (set.mSameEachRun ? differ.empty() : sameFiles && sReadsBack(judging, set, changed))
                continue;
            why = "a run without the fault differs in " + sJoined(differ);
        }
        else if (set.mWrittenOnFailure)
            continue;
        judging.Find(kHalf, set.mLabel + ": " + sJoined(changed) + " changed; " + why);
    }
}

// A page group whose pages changed holds the pages the change makes without the fault, and the
// same assets: those whose compiled files name its pages.
static void sJudgeGroups(Judging& judging, const ReferenceRun& referenceRun)
{
    for (const std::string& group : ToolOracleAtlasGroups(judging.mBefore, judging.mAfter))
    {
        auto pictures = [&](const std::string& path) { return ToolOracleIsPageOf(group, path) && sEndsWith(path, ".png"); };
        if (sChanged(judging.mBefore, judging.mAfter, [&](const std::string& path) {
                return ToolOracleIsPageOf(group, path);
            }).empty())
            continue;
        const SourceTableSnapshot* pReference = referenceRun();
        if (pReference == nullptr)
            continue;
        std::vector<std::string> differ = sChanged(*pReference, judging.mAfter, pictures);
        if (!differ.empty())
            judging.Find(kHalf, "the page group " + group + ": pages " + sJoined(differ) +
                                    " are neither the old ones nor those of a run without the fault");
        auto members = [&](const SourceTableSnapshot& files) {
            std::vector<std::string> named;
            for (const auto& [path, entry] : files)
            {
                if (ToolOracleIsCompiled(path) && !ToolOracleIsPageOf(group, path) && ToolOracleNamesPageOf(group, entry))
                    named.push_back(path);
            }
            return named;
        };
        std::vector<std::string> placed = members(judging.mAfter);
        std::vector<std::string> whole = members(*pReference);
        if (placed != whole)
            judging.Find(kHalf, "the page group " + group + ": its pages hold " + sJoined(placed) +
                                    ", a run without the fault " + sJoined(whole));
    }
}

void ToolOracle::Judge(const fs::path& tree, const ToolOracleTrial& trial, const SourceTableSnapshot& before,
                       const RunResult& run, ToolOracleOutcome* pOutcome)
{
    SourceTableSnapshot after = SourceTableTakeSnapshot(tree);
    Judging judging{tree, trial, before, after, pOutcome};
    JudgeEnd(judging, run.mEnd, run.mSeconds, run.mSignalled, run.mOutputAtSignal);
    std::vector<ToolOracleSet> sets = ToolOracleSets(trial);
    bool atlas = trial.mArguments[0] == "-make_atlas";
    auto inSet = [&](const std::string& path) {
        return std::any_of(sets.begin(), sets.end(), [&](const ToolOracleSet& set) { return set.mHolds(path); });
    };
    // Compiled files are made in folders of their own.
    auto compiledFolder = [&](const std::string& path) {
        return path.rfind("xbin/", 0) == 0 && sEntry(after, path) == "a folder" && sEntry(before, path) == "absent";
    };
    auto allowed = [&](const std::string& path) {
        return path == "log.txt" || path.rfind("tmp/", 0) == 0 || path == "tmp" || inSet(path) ||
               ToolOracleIsCompiled(path) || compiledFolder(path) || (atlas && path.rfind("xbin/atlases/", 0) == 0);
    };
    std::vector<std::string> changed = sChanged(before, after, [](const std::string&) { return true; });
    std::vector<std::string> outside;
    std::copy_if(changed.begin(), changed.end(), std::back_inserter(outside),
                 [&](const std::string& path) { return !allowed(path); });
    if (!outside.empty())
        judging.Find(kOutside, sJoined(outside));
    // A remade font loses its place on a page its own pages no longer match; an atlas gives back
    // what its rules no longer pick.
    bool remakesPlaces = trial.mArguments[0] == "-make_font" || atlas;
    if (run.mEnd.mExitCode != 0 || !remakesPlaces)
        sJudgePlaces(judging, changed);
    if (run.mEnd.mExitCode == 0)
    {
        for (const std::string& line : sRefusalLines(
                 sWithoutTree(run.mEnd.mOutput, tree), mBaseOutput))
            judging.Find(kRefusalLine, line);
        sReadBack(judging, sReadBackOf(tree, changed, after, false), tree.string() + "-data", kNotReadBack, true);
        sReadBack(judging, sReadBackOf(tree, changed, after, true), tree.string() + "-data", kNotReadBack, true);
        if (std::count(changed.begin(), changed.end(), "xbin/Gorb.xpack") != 0 && after.count("xbin/Gorb.xpack") != 0)
            sReadBackPack(judging, tree.string() + "-data", kNotReadBack);
        return;
    }
    // Each compiled file is whole by itself.
    std::vector<std::string> compiled;
    std::copy_if(changed.begin(), changed.end(), std::back_inserter(compiled),
                 [&](const std::string& path) { return ToolOracleIsCompiled(path) && after.count(path) != 0; });
    std::vector<std::string> pages;
    std::copy_if(changed.begin(), changed.end(), std::back_inserter(pages),
                 [](const std::string& path) { return path.rfind("xbin/atlases/", 0) == 0; });
    compiled.insert(compiled.end(), pages.begin(), pages.end());
    ToolOracleReadBack request = sReadBackOf(tree, compiled, after, false);
    request.mPictures.clear();
    sReadBack(judging, request, tree.string() + "-data", kCompiledUnread, false);
    std::unique_ptr<SourceTableSnapshot> reference;
    auto referenceRun = [&]() -> const SourceTableSnapshot* {
        if (trial.mFault.mKind == TOOL_ORACLE_NO_FAULT)
            return nullptr;
        if (reference == nullptr)
        {
            fs::path copy = Copy("reference");
            trial.mChange.mMake(copy);
            RunProgram(copy, trial, false);
            reference = std::make_unique<SourceTableSnapshot>(SourceTableTakeSnapshot(copy));
            fs::remove_all(copy);
            fs::remove_all(copy.string() + "-data");
            pOutcome->mReference = true;
        }
        return reference.get();
    };
    sJudgeSets(judging, sets, referenceRun);
    if (atlas)
        sJudgeGroups(judging, referenceRun);
}

ToolOracleOutcome ToolOracle::Run(const ToolOracleTrial& trial)
{
    ToolOracleOutcome outcome;
    outcome.mTrial = trial;
    fs::path tree = Copy("trial");
    trial.mChange.mMake(tree);
    if (trial.mFault.mKind == TOOL_ORACLE_FOLDER_AT_OUTPUT)
    {
        std::error_code error;
        fs::remove_all(tree / trial.mFault.mOutput, error);
        sWrite(tree / trial.mFault.mOutput / "kept", "a folder where an output goes\n");
    }
    SourceTableSnapshot before = SourceTableTakeSnapshot(tree);
    RunResult run = RunProgram(tree, trial, true);
    outcome.mExitCode = run.mEnd.mExitCode;
    outcome.mSeconds = run.mSeconds;
    outcome.mOutput = run.mEnd.mOutput;
    Judge(tree, trial, before, run, &outcome);
    std::error_code error;
    fs::remove_all(tree, error);
    fs::remove_all(tree.string() + "-data", error);
    return outcome;
}

std::string ToolOracleOutcome::Report() const
{
    std::ostringstream text;
    text << "seed " << mTrial.mSeed << ", trial " << mTrial.mIndex << " of " << mTrial.mCommand.mLabel << ": gorb";
    for (const std::string& argument : mTrial.mArguments)
        text << " '" << argument << "'";
    text << "\n  change: " << mTrial.mChange.mText << "\n  fault: " << mTrial.mFault.Text() << "\n  exit "
         << mExitCode << " after " << (int)mSeconds << " s" << (mReference ? ", compared with a run without the fault" : "")
         << "\n";
    for (const ToolOracleFinding& finding : mFindings)
        text << "  " << finding.mFamily << ": " << finding.mDetail << "\n";
    text << "  again: GORB_TOOL_ORACLE=" << mTrial.mSeed << ":1:" << mTrial.mIndex
         << " test_windows --gtest_filter='ToolOracle/ToolOracleTest.*/" << mTrial.mCommand.mLabel << "'\n";
    return text.str();
}
