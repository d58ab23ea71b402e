// The harness: the base tree and a trial's run of the program.
#include "ToolOracle.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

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

// ---- Files ----

std::string ToolOracleRead(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ToolOracleWrite(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool ToolOracleEndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ToolOracleWithoutTree(std::string output, const fs::path& tree)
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

static bool sIsText(const std::string& path)
{
    for (const char* end : {".xml", ".particle", ".fontmaker", ".atlasmaker", ".xmlsound", ".xstructure"})
    {
        if (ToolOracleEndsWith(path, end))
            return true;
    }
    return false;
}

static bool sIsPicture(const std::string& path)
{
    for (const char* end : {".png", ".jpg", ".tga", ".bmp", ".tif", ".dds"})
    {
        if (ToolOracleEndsWith(path, end))
            return true;
    }
    return false;
}

// A PNG's width and height from its header; none for another file.
static bool sPngSize(const std::string& bytes, std::pair<int, int>* pSize)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return false;
    auto word = [&](size_t at) {
        return (int)((uint8_t)bytes[at] << 24 | (uint8_t)bytes[at + 1] << 16 | (uint8_t)bytes[at + 2] << 8 |
                     (uint8_t)bytes[at + 3]);
    };
    *pSize = {word(16), word(20)};
    return true;
}

static ToolOracleTargets sTargets(const fs::path& base)
{
    ToolOracleTargets targets;
    targets.mBase = base;
    for (const auto& [path, entry] : SourceTableTakeSnapshot(base))
    {
        if (!fs::is_regular_file(fs::symlink_status(base / path)))
            continue;
        std::string bytes = ToolOracleRead(base / path);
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
            std::pair<int, int> size;
            if (sPngSize(bytes, &size))
                targets.mPictureSizes[path] = size;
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
    if (!mMade)
    {
        mMade = true;
        mReady = MakeBase() && Calibrate();
    }
    *pWhy = mWhy;
    return mReady;
}

// The sources, every text in the writer's form, and the outputs the command changes made.
bool ToolOracle::MakeBase()
{
    mBase = mScratch / "base";
    SourceTableCopySources(SOURCE_TREE_WORLD | SOURCE_TREE_QUESTS | SOURCE_TREE_FONT | SOURCE_TREE_ATLAS |
                               SOURCE_TREE_CLICK | SOURCE_TREE_CONFETTI,
                           mBase);
    for (const char* file : kMoreSources)
        fs::copy_file(kRepository / file, mBase / file);
    ToolOracleWrite(mBase / "res/manifest.txt", kManifest);
    mBase = fs::canonical(mBase);
    std::vector<std::vector<std::string>> warmUps = {
        {"-text_assets", "save"}, {"-make_sdf", "res/ui/check.texture", "4"}, {"-make_atlas", "all"}, {"-make_pack"}};
    if (mCommand.mArguments[0] == "build_emscripten_assets")
        warmUps.push_back({"build_emscripten_assets"});
    if (mCommand.mDisplay)
        warmUps.push_back(mCommand.mArguments);
    for (const std::vector<std::string>& arguments : warmUps)
    {
        if (!sWarmUp(mBase, arguments, mCommand.mDisplay, mScratch / "data", &mWhy))
            return false;
    }
    fs::remove(mBase / "log.txt");
    fs::remove_all(mBase / "tmp");
    mTargets = sTargets(mBase);
    mBaseFiles = SourceTableTakeSnapshot(mBase);
    return true;
}

// The command once on the base tree: its lines, and what it says of a tree it takes.
bool ToolOracle::Calibrate()
{
    fs::path tree = Copy("calibration");
    ToolOracleTrial trial;
    trial.mCommand = mCommand;
    trial.mArguments = mCommand.mArguments;
    ToolOracleRun run = RunProgram(tree, trial, false);
    fs::remove_all(tree);
    if (run.mEnd.mExitCode != 0)
    {
        mWhy = "the command exits " + std::to_string(run.mEnd.mExitCode) + " on the base tree:\n" + run.mEnd.mOutput;
        return false;
    }
    mBaseOutput = ToolOracleWithoutTree(run.mEnd.mOutput, tree);
    mTargets.mLines = (int)std::count(mBaseOutput.begin(), mBaseOutput.end(), '\n');
    return true;
}

fs::path ToolOracle::Copy(const char* tag)
{
    fs::path copy = mScratch / (std::string(tag) + "-" + std::to_string(mCopies++));
    SourceTableCopyTree(mBase, copy);
    return fs::canonical(copy);
}

// ---- A run ----

// Whether the process runs the program and has a handler of its own for the signal (its status's
// "SigCgt" mask).
static bool sCatches(pid_t pid, int signal)
{
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || program != fs::canonical(TEST_PROGRAM, error))
        return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

ToolOracleRun ToolOracle::RunProgram(const fs::path& tree, const ToolOracleTrial& trial, bool withFault)
{
    ChildProgram program = sProgram(tree, trial.mArguments, mCommand.mDisplay, tree.string() + "-data");
    const ToolOracleFault& fault = trial.mFault;
    if (withFault && fault.mKind == TOOL_ORACLE_FILE_SIZE)
        program.mFileSizeLimit = fault.mFileSize;
    ToolOracleRun result;
    result.mTree = tree;
    result.mpTrial = &trial;
    auto start = std::chrono::steady_clock::now();
    ChildWatched run(program);
    if (withFault && fault.mKind == TOOL_ORACLE_STOP_SIGNAL)
    {
        size_t lines = (size_t)fault.mAfterLines;
        size_t bytes = 0;
        // The first moment is when the program catches the signal: before, the system ends it.
        bool reached = run.Await(
            [&](const std::string& output) {
                bytes = output.size();
                return lines == 0 ? sCatches(run.Pid(), fault.mSignal)
                                  : (size_t)std::count(output.begin(), output.end(), '\n') >= lines;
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

// ---- A trial ----

// The copy with the change, and a folder where the fault puts one.
fs::path ToolOracle::Changed(const ToolOracleTrial& trial, const char* tag, bool withFault)
{
    fs::path tree = Copy(tag);
    trial.mChange.mMake(tree);
    if (withFault && trial.mFault.mKind == TOOL_ORACLE_FOLDER_AT_OUTPUT)
    {
        std::error_code error;
        fs::remove_all(tree / trial.mFault.mOutput, error);
        ToolOracleWrite(tree / trial.mFault.mOutput / "kept", "a folder where an output goes\n");
    }
    return tree;
}

static void sRemove(const fs::path& tree)
{
    std::error_code error;
    fs::remove_all(tree, error);
    fs::remove_all(tree.string() + "-data", error);
}

ToolOracleOutcome ToolOracle::Run(const ToolOracleTrial& trial)
{
    ToolOracleOutcome outcome;
    outcome.mTrial = trial;
    fs::path tree = Changed(trial, "trial", true);
    SourceTableSnapshot before = SourceTableTakeSnapshot(tree);
    ToolOracleRun run = RunProgram(tree, trial, true);
    run.mpBase = &mBaseFiles;
    run.mpBefore = &before;
    run.mBaseOutput = mBaseOutput;
    std::unique_ptr<SourceTableSnapshot> reference;
    run.mReference = [&]() -> const SourceTableSnapshot* {
        if (trial.mFault.mKind != TOOL_ORACLE_NO_FAULT && reference == nullptr)
        {
            fs::path copy = Changed(trial, "reference", false);
            RunProgram(copy, trial, false);
            reference = std::make_unique<SourceTableSnapshot>(SourceTableTakeSnapshot(copy));
            sRemove(copy);
            outcome.mReference = true;
        }
        return reference.get();
    };
    outcome.mExitCode = run.mEnd.mExitCode;
    outcome.mSeconds = run.mSeconds;
    outcome.mOutput = run.mEnd.mOutput;
    ToolOracleJudge(run, &outcome);
    sRemove(tree);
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
