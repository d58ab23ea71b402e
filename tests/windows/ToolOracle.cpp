// The harness: the base tree and a trial's run of the program.
#include "ToolOracle.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

std::string ToolOracleSignalName(int signal)
{
    return std::string("SIG") + sigabbrev_np(signal);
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

static void sRemove(const ToolOracleCopy& copy)
{
    std::error_code error;
    for (const fs::path& folder : {copy.mTree.parent_path(), copy.mData, copy.mWork})
        fs::remove_all(folder, error);
}

bool ToolOracle::Ready(std::string* pWhy)
{
    if (!mMade)
    {
        mMade = true;
        mReady = MakeBase() && Calibrate();
        mAccessTimes = AccessTimesTell();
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
    ToolOracleCopy copy = Copy("calibration");
    ToolOracleTrial trial;
    trial.mCommand = mCommand;
    trial.mArguments = mCommand.mArguments;
    ToolOracleStart run = RunProgram(copy, trial, trial.mArguments, false);
    sRemove(copy);
    if (run.mEnd.mExitCode != 0)
    {
        mWhy = "the command exits " + std::to_string(run.mEnd.mExitCode) + " on the base tree:\n" + run.mEnd.mOutput;
        return false;
    }
    mBaseOutput = ToolOracleWithoutTree(run.mEnd.mOutput, copy.mTree);
    mTargets.mLines = (int)std::count(mBaseOutput.begin(), mBaseOutput.end(), '\n');
    return true;
}

// The tree goes one level down, so that its parent is a folder of the trial's own: what lies there
// beside the tree is the trial's, and a way out of the tree leads nowhere else.
ToolOracleCopy ToolOracle::Copy(const char* tag)
{
    std::string name = std::string(tag) + "-" + std::to_string(mCopies++);
    fs::path tree = mScratch / name / "tree";
    SourceTableCopyTree(mBase, tree);
    return {fs::canonical(tree), mScratch / (name + "-data"), mScratch / (name + "-work")};
}

SourceTableSnapshot ToolOracleBeside(const fs::path& tree)
{
    SourceTableSnapshot beside;
    const std::string name = tree.filename().string();
    for (auto& [path, entry] : SourceTableTakeSnapshot(tree.parent_path()))
    {
        if (path != name && path.rfind(name + "/", 0) != 0)
            beside[path] = entry;
    }
    return beside;
}

// ---- Reads beside the roots ----

// Access times, and a file's access time set back to its modification time: a file system mounted
// "relatime" notes the next read of it then, as it does a new file's first.
static bool sTimes(const fs::path& file, struct stat* pInfo)
{
    return lstat(file.c_str(), pInfo) == 0 && S_ISREG(pInfo->st_mode);
}

static void sUnread(const fs::path& file)
{
    struct stat info;
    if (!sTimes(file, &info))
        return;
    const struct timespec times[2] = {info.st_mtim, info.st_mtim};
    utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

static bool sReadSince(const fs::path& file)
{
    struct stat info;
    return sTimes(file, &info) && (info.st_atim.tv_sec > info.st_mtim.tv_sec ||
                                   (info.st_atim.tv_sec == info.st_mtim.tv_sec && info.st_atim.tv_nsec > info.st_mtim.tv_nsec));
}

// Whether a read shows in the scratch folder's access times (not under "noatime").
bool ToolOracle::AccessTimesTell()
{
    fs::path probe = mScratch / "access-time-probe";
    ToolOracleWrite(probe, "read me\n");
    sUnread(probe);
    ToolOracleRead(probe);
    bool tell = sReadSince(probe);
    fs::remove(probe);
    return tell;
}

// The files beside the roots no run may read: the tree's parent's and those next to res/ and sys/
// (the log, the sheet and the program's own files left out), by their paths in the parent.
static std::vector<std::string> sBesideFiles(const fs::path& tree)
{
    std::vector<std::string> files;
    const std::string name = tree.filename().string();
    for (const fs::path& folder : {tree.parent_path(), tree})
    {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            std::string file = it->path().filename().string();
            bool own = file == "log.txt" || file.rfind("sheet", 0) == 0 || file.rfind("player", 0) == 0;
            std::error_code entryError;
            if (it->is_regular_file(entryError) && !it->is_symlink(entryError) && !own)
                files.push_back(folder == tree ? name + "/" + file : file);
        }
    }
    return files;
}

// ---- A run ----

// Whether the process still runs the program (it has not ended, nor become another program).
static bool sRunsProgram(pid_t pid)
{
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return !error && program == fs::canonical(TEST_PROGRAM, error);
}

// Whether the process runs the program and has a handler of its own for the signal (its status's
// "SigCgt" mask).
static bool sCatches(pid_t pid, int signal)
{
    if (!sRunsProgram(pid))
        return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

// The changes a run makes to the tree's files, as inotify tells them: a file or folder made,
// renamed or removed anywhere in it (the run's temporary folder and its log left out), each a
// moment of a set under way. Folders made during the run are watched as they come.
class TreeWatch
{
public:
    explicit TreeWatch(const fs::path& tree) : mTree(tree)
    {
        mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (mFd < 0)
            return;
        Add(tree);
        std::error_code error;
        for (fs::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error))
        {
            // A link is not followed, to a folder nor round a loop.
            std::error_code entryError;
            bool folder = !it->is_symlink(entryError) && it->is_directory(entryError);
            if (folder && it->path() != tree / "tmp")
                Add(it->path());
            if (it->path() == tree / "tmp")
                it.disable_recursion_pending();
        }
    }
    ~TreeWatch()
    {
        if (mFd >= 0)
            close(mFd);
    }
    TreeWatch(const TreeWatch&) = delete;
    TreeWatch& operator=(const TreeWatch&) = delete;

    int Fd() const { return mFd; }

    // The changes so far, those waiting read.
    int Changes()
    {
        alignas(inotify_event) char buffer[16384];
        ssize_t got;
        while (mFd >= 0 && (got = read(mFd, buffer, sizeof(buffer))) > 0)
        {
            for (char* at = buffer; at < buffer + got; at += sizeof(inotify_event) + ((inotify_event*)at)->len)
                Note(*(const inotify_event*)at);
        }
        return mChanges;
    }

private:
    void Add(const fs::path& folder)
    {
        int watch = inotify_add_watch(mFd, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
        if (watch >= 0)
            mFolders[watch] = folder;
    }

    void Note(const inotify_event& event)
    {
        auto folder = mFolders.find(event.wd);
        if (folder == mFolders.end() || event.len == 0)
            return;
        fs::path path = folder->second / event.name;
        if (path == mTree / "log.txt" || path == mTree / "tmp")
            return;
        mChanges++;
        if ((event.mask & (IN_CREATE | IN_MOVED_TO)) && (event.mask & IN_ISDIR))
            Add(path);
    }

    fs::path mTree;
    int mFd = -1;
    int mChanges = 0;
    std::map<int, fs::path> mFolders;   // by watch
};

// Waits for the moment in the run; true when it came while the run still runs the program and, for
// a signal it should catch at its start, once it catches it: a signal sent before or after would
// find no run to stop.
static bool sAwait(ChildWatched& run, TreeWatch* pWatch, const ToolOracleMoment& moment, int signal, size_t* pBytes)
{
    bool atStart = moment.mLines == 0 && moment.mChanges == 0;
    bool reached = run.Await(
        [&](const std::string& output) {
            *pBytes = output.size();
            if (atStart)
                return signal == 0 || signal == SIGKILL ? sRunsProgram(run.Pid()) : sCatches(run.Pid(), signal);
            if (moment.mChanges > 0)
                return pWatch != nullptr && pWatch->Changes() >= moment.mChanges;
            return (size_t)std::count(output.begin(), output.end(), '\n') >= (size_t)moment.mLines;
        },
        TOOL_ORACLE_RUN_LIMIT_SECONDS, pWatch != nullptr ? pWatch->Fd() : -1);
    return reached && sRunsProgram(run.Pid());
}

// A stop signal sent while the program catches none yet (SIGINT always is one) is noted apart.
static void sSignalAt(ChildWatched& run, TreeWatch* pWatch, const ToolOracleMoment& moment, int signal,
                      ToolOracleStart* pStart)
{
    size_t bytes = 0;
    if (!sAwait(run, pWatch, moment, signal, &bytes))
        return;
    // What the program wrote before the signal, read to its end: a program past its last line (its
    // exit's leak check takes a while) is said to have ended, not to go on after the signal.
    bytes = run.ReadNow().size();
    bool early = signal != SIGKILL && !sCatches(run.Pid(), SIGINT);
    if (run.Signal(signal))
    {
        (early ? pStart->mSignalEarly : pStart->mSignal) = signal;
        pStart->mOutputAtSignal = bytes;
    }
}

static double sSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

ToolOracleStart ToolOracle::RunProgram(const ToolOracleCopy& copy, const ToolOracleTrial& trial,
                                       const std::vector<std::string>& arguments, bool withFault)
{
    ChildProgram program = sProgram(copy.mTree, arguments, mCommand.mDisplay, copy.mData);
    const ToolOracleFault& fault = trial.mFault;
    if (withFault && fault.mKind == TOOL_ORACLE_FILE_SIZE)
        program.mFileSizeLimit = fault.mFileSize;
    bool signals = withFault && (fault.mKind == TOOL_ORACLE_STOP_SIGNAL || fault.mKind == TOOL_ORACLE_KILL);
    // Watching from before the start, so that no change goes uncounted.
    std::unique_ptr<TreeWatch> watch = signals && fault.mAt.mChanges > 0 ? std::make_unique<TreeWatch>(copy.mTree) : nullptr;
    ToolOracleStart result;
    result.mArguments = arguments;
    auto start = std::chrono::steady_clock::now();
    ChildWatched run(program);
    if (signals)
        sSignalAt(run, watch.get(), fault.mAt, fault.mSignal, &result);
    result.mEnd = run.End(TOOL_ORACLE_RUN_LIMIT_SECONDS);
    result.mSeconds = sSince(start);
    return result;
}

// The second run starts at the moment of the first, then one of the two is stopped at a moment
// of its own lines or of the tree's changes; the other is read meanwhile on a thread of its own, so
// that neither waits on a full pipe.
void ToolOracle::RunTwo(const ToolOracleCopy& copy, const ToolOracleTrial& trial, ToolOracleRun* pRun)
{
    const ToolOracleFault& fault = trial.mFault;
    std::unique_ptr<TreeWatch> watch = fault.mSecondAt.mChanges > 0 ? std::make_unique<TreeWatch>(copy.mTree) : nullptr;
    ToolOracleStart& first = pRun->mRun;
    ToolOracleStart& second = pRun->mSecond;
    first.mArguments = second.mArguments = trial.mArguments;
    auto start = std::chrono::steady_clock::now();
    ChildWatched firstRun(sProgram(copy.mTree, trial.mArguments, mCommand.mDisplay, copy.mData));
    size_t bytes = 0;
    bool together = sAwait(firstRun, watch.get(), fault.mSecondAt, 0, &bytes);
    if (!together)
    {
        first.mEnd = firstRun.End(TOOL_ORACLE_RUN_LIMIT_SECONDS);
        first.mSeconds = sSince(start);
        second.mArguments.clear();
        return;
    }
    auto secondStart = std::chrono::steady_clock::now();
    // The stop's moment counts the changes either run makes from the second's start.
    std::unique_ptr<TreeWatch> stopWatch = fault.mAt.mChanges > 0 ? std::make_unique<TreeWatch>(copy.mTree) : nullptr;
    ChildWatched secondRun(sProgram(copy.mTree, trial.mArguments, mCommand.mDisplay, copy.mData));
    ChildWatched& stopped = fault.mStopSecond ? secondRun : firstRun;
    ChildWatched& other = fault.mStopSecond ? firstRun : secondRun;
    ToolOracleStart& otherStart = fault.mStopSecond ? first : second;
    std::thread reader([&] { otherStart.mEnd = other.End(TOOL_ORACLE_RUN_LIMIT_SECONDS); });
    ToolOracleStart& stoppedStart = fault.mStopSecond ? second : first;
    sSignalAt(stopped, stopWatch.get(), fault.mAt, fault.mSignal, &stoppedStart);
    stoppedStart.mEnd = stopped.End(TOOL_ORACLE_RUN_LIMIT_SECONDS);
    reader.join();
    first.mSeconds = sSince(start);
    second.mSeconds = sSince(secondStart);
}

// The command without the fault in a copy of its own.
ToolOracleResult ToolOracle::RunClean(const ToolOracleCopy& copy, const ToolOracleTrial& trial)
{
    ToolOracleResult result;
    result.mEnd = RunProgram(copy, trial, trial.mArguments, false).mEnd;
    result.mEnd.mOutput = ToolOracleWithoutTree(result.mEnd.mOutput, copy.mTree);
    result.mFiles = SourceTableTakeSnapshot(copy.mTree);
    return result;
}

// ---- A trial ----

// The copy with the change, and a folder where the fault puts one.
ToolOracleCopy ToolOracle::Changed(const ToolOracleTrial& trial, const char* tag, bool withFault)
{
    ToolOracleCopy copy = Copy(tag);
    trial.mChange.mMake(copy.mTree);
    if (withFault && trial.mFault.mKind == TOOL_ORACLE_FOLDER_AT_OUTPUT)
    {
        // None where the change left no folder for it (res a file).
        std::error_code error;
        fs::path folder = copy.mTree / trial.mFault.mOutput;
        fs::remove_all(folder, error);
        if (fs::create_directories(folder, error))
            ToolOracleWrite(folder / "kept", "a folder where an output goes\n");
    }
    return copy;
}

std::vector<std::vector<std::string>> ToolOracleNextStarts(const std::vector<std::string>& arguments)
{
    return {arguments, {"-text_assets", "check"}, {"-quit_at_title", "-offscreen"}};
}

// A kill or SIGQUIT that went is followed by the next start.
static bool sNextStart(const ToolOracleTrial& trial, const ToolOracleStart& run)
{
    return !trial.mFault.mNext.empty() && run.mSignal != 0;
}

// What each start said, one after the other, for a failure's report.
static std::string sOutputs(const ToolOracleRun& run)
{
    std::string output = run.mRun.mEnd.mOutput;
    const std::pair<const char*, const ToolOracleStart*> more[] = {{"the second run", &run.mSecond},
                                                                   {"the next start", &run.mNext}};
    for (const auto& [label, pStart] : more)
    {
        if (!pStart->mArguments.empty())
            output += std::string("\n---- ") + label + ", exit " + std::to_string(pStart->mEnd.mExitCode) + " ----\n" +
                      pStart->mEnd.mOutput;
    }
    return output;
}

ToolOracleOutcome ToolOracle::Run(const ToolOracleTrial& trial)
{
    ToolOracleOutcome outcome;
    outcome.mTrial = trial;
    ToolOracleCopy copy = Changed(trial, "trial", true);
    SourceTableSnapshot before = SourceTableTakeSnapshot(copy.mTree);
    SourceTableSnapshot beside = ToolOracleBeside(copy.mTree);
    ToolOracleRun run;
    run.mCopy = copy;
    run.mpTrial = &trial;
    run.mpBase = &mBaseFiles;
    run.mpBefore = &before;
    run.mpBeside = &beside;
    run.mBaseOutput = mBaseOutput;
    // Set after the snapshots, which read them.
    std::vector<std::string> besideFiles = sBesideFiles(copy.mTree);
    for (const std::string& file : besideFiles)
        sUnread(copy.mTree.parent_path() / file);
    if (trial.mFault.mKind == TOOL_ORACLE_SECOND_RUN)
        RunTwo(copy, trial, &run);
    else
        run.mRun = RunProgram(copy, trial, trial.mArguments, true);
    if (sNextStart(trial, run.mRun))
        run.mNext = RunProgram(copy, trial, trial.mFault.mNext, false);
    for (const std::string& file : besideFiles)
    {
        if (mAccessTimes && sReadSince(copy.mTree.parent_path() / file))
            run.mReadBeside.push_back(file);
    }
    std::unique_ptr<ToolOracleResult> reference;
    run.mReference = [&]() -> const ToolOracleResult* {
        if (trial.mFault.mKind != TOOL_ORACLE_NO_FAULT && reference == nullptr)
        {
            ToolOracleCopy clean = Changed(trial, "reference", false);
            reference = std::make_unique<ToolOracleResult>(RunClean(clean, trial));
            sRemove(clean);
            outcome.mReference = true;
        }
        return reference.get();
    };
    std::unique_ptr<ToolOracleResult> rerun;
    run.mRerun = [&]() -> const ToolOracleResult* {
        if (rerun == nullptr)
            rerun = std::make_unique<ToolOracleResult>(RunClean(copy, trial));
        return rerun.get();
    };
    outcome.mExitCode = run.mRun.mEnd.mExitCode;
    outcome.mSeconds = run.mRun.mSeconds;
    outcome.mOutput = sOutputs(run);
    ToolOracleJudge(run, &outcome);
    sRemove(copy);
    return outcome;
}

std::string ToolOracleOutcome::Report() const
{
    std::ostringstream text;
    text << (mTrial.mIndex >= 0 ? "seed " + std::to_string(mTrial.mSeed) + ", trial " + std::to_string(mTrial.mIndex)
                                : std::string("the base tree as it is"))
         << " of " << mTrial.mCommand.mLabel << ": gorb";
    for (const std::string& argument : mTrial.mArguments)
        text << " '" << argument << "'";
    text << "\n  change: " << mTrial.mChange.mText << "\n  fault: " << mTrial.mFault.Text() << "\n  exit "
         << mExitCode << " after " << (int)mSeconds << " s" << (mReference ? ", compared with a run without the fault" : "")
         << "\n";
    for (const ToolOracleFinding& finding : mFindings)
        text << "  " << ToolOracleFamilyText(finding.mFamily) << ": " << finding.mDetail << "\n";
    if (mTrial.mIndex >= 0)
        text << "  again: GORB_TOOL_ORACLE=" << mTrial.mSeed << ":1:" << mTrial.mIndex
             << " test_windows --gtest_filter='ToolOracle/ToolOracleTest.*/" << mTrial.mCommand.mLabel << "'\n";
    return text.str();
}
