// The program as a user starts it, given what the system sends a process from outside. Under a
// file-size limit (RLIMIT_FSIZE, set in the child; the test ignores no signal) a write past it fails
// as any failed write does, with its line, and the program goes on: the log, a save, a compiled
// file and each maker's output. A tool command given Ctrl+C (SIGINT), Ctrl+\ (SIGQUIT), SIGTERM or
// SIGHUP at any moment from the program's first step on (its start-up, its video's start, its
// pieces) ends soon with the line saying so and the shell's code for it, and the game and the edit
// mode close as their window's close does, the game saving. Every file stays whole: an older one
// stays byte for byte as it was, a new one is not half written, and no temporary file is left.
#include "import/TextureImport.h"
#include "render/TextureFormat.h"
#include "support/ChildRun.h"
#include "support/ProgramTree.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace ProgramTree;

// A start takes seconds, some more on a busy machine.
constexpr int SIGNALS_PROGRAM_LIMIT_SECONDS = 300;

const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

// A white disc on clear pixels; its distance field takes seconds at 512 pixels.
void WriteDisc(const fs::path& path, int size)
{
    WritePicture(path, size, [size](int x, int y) {
        int dx = x - size / 2, dy = y - size / 2;
        return dx * dx + dy * dy < size * size * 3 / 20 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
}

// Twenty seconds of mono 16-bit noise at 44.1 kHz.
void WriteNoiseWave(const fs::path& path)
{
    const uint32_t samples = 44100 * 20;
    std::string bytes = "RIFF";
    auto add = [&](uint32_t value, int size) {
        for (int i = 0; i < size; i++)
            bytes.push_back((char)(value >> (8 * i)));
    };
    add(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    add(16, 4), add(1, 2), add(1, 2), add(44100, 4), add(88200, 4), add(2, 2), add(16, 2);
    bytes += "data";
    add(samples * 2, 4);
    uint32_t state = 12345;
    for (uint32_t i = 0; i < samples; i++)
        add(NextNoise(&state) >> 16, 2);
    Write(path, bytes);
}

// An older output of a command, which a run that fails or stops leaves as it is.
auto Older(std::vector<const char*> paths)
{
    return [paths](const fs::path& tree) {
        for (const char* path : paths)
            Write(tree / path, std::string("an older ") + path);
    };
}

std::string WithTree(std::string text, const fs::path& tree)
{
    const std::string mark = "{tree}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), tree.string());
    return text;
}

class ProgramSignalsTest : public testing::Test
{
protected:
    // A folder of its own for each case: a copy of the game's content, or only sys/ and what the
    // case adds.
    fs::path Tree(const char* label, bool gameContent)
    {
        fs::path tree = mScratch.Path() / label;
        fs::create_directories(tree / "sys");
        const char* const folders[] = {"res", "sys"};
        for (size_t i = 0; gameContent && i < std::size(folders); i++)
            fs::copy(kRepository / folders[i], tree / folders[i], fs::copy_options::recursive);
        return fs::canonical(tree);
    }

    // Without a display (what opens a window does so offscreen), or on the one named.
    ChildWatched* Start(const fs::path& tree, std::vector<std::string> arguments, long long fileSizeLimit = -1,
                        const std::string& display = "")
    {
        ChildProgram program = Program(TEST_PROGRAM, tree, std::move(arguments), fileSizeLimit);
        if (!display.empty())
            std::replace(program.mEnvironment.begin(), program.mEnvironment.end(), std::string("DISPLAY"),
                         "DISPLAY=" + display);
        mRun = std::make_unique<ChildWatched>(program);
        return mRun.get();
    }

    ScratchFolder mScratch{"signals"};
    std::unique_ptr<ChildWatched> mRun;
};

// ---- The file-size limit ----

constexpr long long LOG_LIMIT = 200LL << 20;

// An older profile of 48 bytes: the game copies it aside and writes it anew, 26,840 bytes.
void WriteOlderProfile(const fs::path& tree)
{
    std::string bytes = {'\x00', '\xce', '\xea', '\xac', 29, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'O', 'l', 'd'};
    bytes.resize(48, '\0');
    Write(tree / "player1.sav", bytes);
}

// A few sources of the makers' own, whose outputs outgrow the limits below. The atlas page holds
// four pictures of noise, each of whose compiled files stays within the page's limit.
void WriteMakerSources(const fs::path& tree)
{
    for (uint32_t i = 0; i < 4; i++)
        WriteNoisePicture(tree / ("res/ui/noise-" + std::to_string(i) + ".png"), 128, 7 + i);
    WriteDisc(tree / "res/ui/disc.png", 128);
    Write(tree / "res/atlas/t.atlasmaker",
          "<DefAtlasMaker><pAtlasPages><pageName>ui</pageName><pFileMatch>res/ui/noise-*.texture</pFileMatch>"
          "</pAtlasPages></DefAtlasMaker>\n");
    fs::create_directories(tree / "res/font");
    fs::copy_file(kRepository / "res/font/manatee12.fontmaker", tree / "res/font/manatee12.fontmaker");
    WriteNoiseWave(tree / "noise.wav");
}

struct LimitCase
{
    const char* mLabel;
    bool mGameContent;
    std::function<void(const fs::path& tree)> mPrepare;
    std::vector<std::string> mArguments;
    long long mLimit;                    // bytes a file of the run may reach
    int mExitCode;
    std::string mLine;                   // "{tree}" stands for the folder's path
    std::vector<const char*> mKept;      // files that stay byte for byte as they were
    std::vector<const char*> mAbsent;    // files that are not made
};

TEST_F(ProgramSignalsTest, AWritePastTheFileSizeLimitFailsWithItsLineAndTheRunGoesOn)
{
    const std::vector<std::string> kGame = {"-offscreen", "-quit_at_title"};
    const LimitCase cases[] = {
        {"the log", true,
         [](const fs::path& tree) {
             // A profile cut short, whose refusal is logged; the log 10 bytes short of the limit.
             Write(tree / "player5.sav", "cut");
             Write(tree / "log.txt", "");
             fs::resize_file(tree / "log.txt", LOG_LIMIT - 10);
         },
         kGame, LOG_LIMIT, 0, "Can't write the log file '{tree}/log.txt': File too large\n", {}, {}},
        {"a save", true, WriteOlderProfile, kGame, 20000, 0,
         "Player File Error: Can't write player file: player1.sav\n", {"player1.sav"}, {}},
        {"a compiled file", true,
         [](const fs::path& tree) { WriteNoisePicture(tree / "res/titlescreen.png", 512); }, kGame, 256 << 10, 0,
         "Failed to write xbin file: '{tree}/xbin/res/titlescreen.texture.xbin'\n", {},
         {"xbin/res/titlescreen.texture.xbin"}},
        {"the pack", false,
         [](const fs::path& tree) {
             WriteMakerSources(tree);
             Older({"xbin/Gorb.xpack"})(tree);
         },
         {"-make_pack"}, 128 << 10, 1, "Failed to write xpack file\n", {"xbin/Gorb.xpack"}, {}},
        {"an atlas page", false,
         [](const fs::path& tree) {
             WriteMakerSources(tree);
             Older({"xbin/atlases/res/atlas/t-ui-0.png"})(tree);
         },
         {"-make_atlas", "res/atlas/t.atlasmaker"}, 128 << 10, 1,
         "AtlasMaker: failed to png write {tree}/xbin/atlases/res/atlas/t-ui-0.png\n",
         {"xbin/atlases/res/atlas/t-ui-0.png"}, {}},
        {"a font's page", false,
         [](const fs::path& tree) {
             WriteMakerSources(tree);
             Older({"res/font/manatee12-0.png"})(tree);
         },
         {"-make_font", "res/font/manatee12.fontmaker"}, 8 << 10, 1, "failed to write res/font/manatee12-0.png\n",
         {"res/font/manatee12-0.png"}, {"res/font/manatee12.font.xml"}},
        {"a distance field", false,
         [](const fs::path& tree) {
             WriteMakerSources(tree);
             Older({"res/ui/disc_sdf.png"})(tree);
         },
         {"-make_sdf", "res/ui/disc.png", "8"}, 8 << 10, 1, "SdfCreate: failed to write {tree}/res/ui/disc_sdf.png\n",
         {"res/ui/disc_sdf.png"}, {}},
        {"an encoded sound", false,
         [](const fs::path& tree) {
             WriteMakerSources(tree);
             Older({"noise.ogg"})(tree);
         },
         {"-encode_sound", "noise.wav", "noise.ogg"}, 128 << 10, 1,
         "Failed to encode {tree}/noise.wav as {tree}/noise.ogg\n", {"noise.ogg"}, {}},
        {"a contact sheet", true, Older({"sheet.png"}), {"-offscreen", "-contact_sheet", "fonts", "sheet.png"},
         256 << 10, 1, "-contact_sheet: cannot write {tree}/sheet.png\n", {"sheet.png"}, {}},
    };
    for (const LimitCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        fs::path tree = Tree(c.mLabel, c.mGameContent);
        c.mPrepare(tree);
        std::vector<std::string> before;
        for (const char* kept : c.mKept)
            before.push_back(Read(tree / kept));
        ChildProgramEnd end = Start(tree, c.mArguments, c.mLimit)->End(SIGNALS_PROGRAM_LIMIT_SECONDS);
        EXPECT_EQ(end.mExitCode, c.mExitCode) << end.mOutput;
        EXPECT_NE(end.mOutput.find(WithTree(c.mLine, tree)), std::string::npos) << end.mOutput;
        for (size_t i = 0; i < c.mKept.size(); i++)
            EXPECT_EQ(Read(tree / c.mKept[i]), before[i]) << c.mKept[i];
        for (const char* absent : c.mAbsent)
            EXPECT_FALSE(fs::exists(tree / absent)) << absent;
        EXPECT_EQ(TemporaryFiles(tree), std::vector<std::string>{});
    }
}

// ---- Stop signals ----

// Every font settings file of the content, in name order.
std::vector<std::string> FontArguments(const fs::path& tree)
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(tree / "res/font"))
    {
        if (entry.path().extension() == ".fontmaker")
            files.push_back("res/font/" + entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> arguments;
    for (const std::string& file : files)
        arguments.insert(arguments.end(), {"-make_font", file});
    return arguments;
}

std::vector<std::string> SoundArguments(int count)
{
    std::vector<std::string> arguments;
    for (int i = 1; i <= count; i++)
        arguments.insert(arguments.end(), {"-encode_sound", "noise.wav", "sound/" + std::to_string(i) + ".ogg"});
    return arguments;
}

// A particle effect in the written form but for its line ends, which "-text_assets save" rewrites.
const char kBareLineEnds[] = "<Particle>\n  <emitter>\n  </emitter>\n</Particle>\n";

// Text definitions for "-text_assets save" to go through in path order: first one it rewrites,
// then many more, and last another it would rewrite.
void WriteTextAssets(const fs::path& tree)
{
    Write(tree / "res/aaa.particle", kBareLineEnds);
    std::string particle = Read(tree / "res/particle/torch.particle");
    for (int i = 0; i < 1000; i++)
        Write(tree / "res/many" / ("p" + std::to_string(i) + ".particle"), particle);
    Write(tree / "sys/zz.particle", kBareLineEnds);
}

auto Says(const char* line)
{
    return [line](const fs::path&, const std::string& output) { return output.find(line) != std::string::npos; };
}

auto Fixed(std::vector<std::string> arguments)
{
    return [arguments](const fs::path&) { return arguments; };
}

// The atlas maker stopped while it picked the textures of its first page group, the characters',
// reading each: it compiled none of the monsters', which come after some two hundred others, and
// began no other group.
bool AtlasWentNoFurther(const fs::path& tree, const std::string& output)
{
    return !fs::exists(tree / "xbin/res/monster") && output.find("AtlasMaker: making page ui") == std::string::npos;
}

// The web build stopped while it compiled the sources: some picture of res/ has no compiled file.
bool WebBuildWentNoFurther(const fs::path& tree, const std::string&)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree / "res"))
    {
        fs::path relative = fs::relative(entry.path(), tree);
        fs::path compiled = tree / "xbin/web" / relative.replace_extension(".texture.xbin");
        if (entry.path().extension() == ".png" && !fs::exists(compiled))
            return true;
    }
    return false;
}

using Sign = std::function<bool(const fs::path& tree, const std::string& output)>;

// Where a stop signal lands, once what shows that the moment has come is seen.
enum StopWhen
{
    STOP_AT_START,         // the program runs its own first steps, before its start-up
    STOP_IN_VIDEO_START,   // SDL's video start waits on the display, one of the test's that never answers
    STOP_ON_SIGN,          // the run shows its sign, on its output or in its folder
    STOP_READER_GONE,      // the same, then its output is read no more: the terminal under "| tee" closed
};

struct StopMoment
{
    const char* mLabel;
    StopWhen mWhen;
    int mSignal;
    Sign mSign = nullptr;   // STOP_ON_SIGN's and STOP_READER_GONE's
};

StopMoment AtStart(int signal)
{
    return {"at its start", STOP_AT_START, signal};
}

StopMoment InVideoStart(int signal)
{
    return {"in the video's start", STOP_IN_VIDEO_START, signal};
}

StopMoment On(const char* line, int signal)
{
    return {line, STOP_ON_SIGN, signal, Says(line)};
}

StopMoment On(const char* label, Sign sign, int signal)
{
    return {label, STOP_ON_SIGN, signal, std::move(sign)};
}

StopMoment ReaderGoneOn(const char* line, int signal)
{
    return {"its output's reader gone", STOP_READER_GONE, signal, Says(line)};
}

// As the program names it, from the C library's abbreviation.
std::string SignalName(int signal)
{
    return std::string("SIG") + sigabbrev_np(signal);
}

// A mask of /proc/<pid>/status ("SigIgn", "SigCgt": hex, bit signal - 1); 0 when there is none.
uint64_t SignalMask(const std::string& process, const char* name)
{
    std::ifstream status(process + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind(name, 0) == 0 && line.size() > strlen(name) + 1)
            return std::stoull(line.substr(strlen(name) + 1), nullptr, 16);
    }
    return 0;
}

bool Has(uint64_t mask, int signal)
{
    return (mask >> (signal - 1) & 1) != 0;
}

// The program runs its own first steps: it ignores SIGXFSZ, which the test does not (checked at
// the test's start), so that the child before its exec, a copy of the test, shows no such thing.
bool RunsItsFirstSteps(pid_t pid)
{
    std::string process = "/proc/" + std::to_string(pid);
    std::error_code error;
    fs::path program = fs::read_symlink(process + "/exe", error);
    return !error && program == fs::canonical(TEST_PROGRAM) && Has(SignalMask(process, "SigIgn:"), SIGXFSZ);
}

bool AwaitFirstSteps(pid_t pid)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(SIGNALS_PROGRAM_LIMIT_SECONDS);
    while (!RunsItsFirstSteps(pid))
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// An X display of the test's own, on an abstract socket as the X library looks for one first: it
// takes the program's connection and never answers, so the program's video start waits in it until
// the display goes, then finds no display.
class SilentDisplay
{
public:
    SilentDisplay()
    {
        mListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int tries = 0; mListener >= 0 && tries < 1000 && mNumber == 0; tries++)
        {
            int number = 1000 + (int)((getpid() + tries) % 60000);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            memcpy(address.sun_path + 1, path.data(), path.size());
            socklen_t size = (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(mListener, (const sockaddr*)&address, size) == 0 && listen(mListener, 4) == 0)
                mNumber = number;
        }
    }
    ~SilentDisplay()
    {
        for (int fd : {mConnection, mListener})
        {
            if (fd >= 0)
                close(fd);
        }
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    std::string Name() const { return mNumber == 0 ? "" : ":" + std::to_string(mNumber); }

    bool AwaitConnection()
    {
        pollfd entry = {mListener, POLLIN, 0};
        if (mNumber == 0 || poll(&entry, 1, SIGNALS_PROGRAM_LIMIT_SECONDS * 1000) != 1)
            return false;
        mConnection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        return mConnection >= 0;
    }

private:
    int mListener = -1;
    int mConnection = -1;
    int mNumber = 0;   // 0 until bound
};

struct StopCase
{
    const char* mLabel;
    std::function<std::vector<std::string>(const fs::path& tree)> mArguments;
    std::function<void(const fs::path& tree)> mPrepare;   // more content, older outputs
    const char* mStopped;             // the option the line names; null: the window closes, exit 0
    std::vector<const char*> mKept;   // files that stay byte for byte as they were
    // What shows, beyond the files kept, that a run stopped on a sign went no further; null for
    // nothing more. Stopped before its start-up ended, a tool run compiled nothing (CompiledNothing).
    Sign mWentNoFurther;
    // What a window's close did (the game saves); null for nothing to see.
    Sign mClosed;
    // Each with work left for seconds: a signal at each moment that matters, the four spread over
    // them.
    std::vector<StopMoment> mMoments;
};

// The game saved the older profile in its own version on its close.
bool ProfileSaved(const fs::path& tree, const std::string&)
{
    std::string saved = Read(tree / "player1.sav");
    return saved.size() > 48 && saved.compare(0, 4, std::string{'\x00', '\xce', '\xea', '\xac'}) == 0;
}

// The drawing stopped before the sheet's first part was written: nor is its second.
bool SheetWentNoFurther(const fs::path& tree, const std::string&)
{
    return !fs::exists(tree / "sheet-2.png");
}

// No file under xbin/ but the older outputs kept there.
bool CompiledNothing(const fs::path& tree, const std::vector<const char*>& kept)
{
    if (!fs::exists(tree / "xbin"))
        return true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree / "xbin"))
    {
        fs::path relative = fs::relative(entry.path(), tree);
        bool older = std::any_of(kept.begin(), kept.end(), [&](const char* path) { return relative == path; });
        if (entry.is_regular_file() && !older)
            return false;
    }
    return true;
}

// The moment's sign seen and the signal sent; the display, for the video's start, goes after the
// signal, so that the start the program waits in ends with the signal already noted.
void SendAtMoment(ChildWatched* pRun, const fs::path& tree, const StopMoment& moment, SilentDisplay* pDisplay)
{
    bool come = false;
    if (moment.mWhen == STOP_AT_START)
        come = AwaitFirstSteps(pRun->Pid());
    else if (moment.mWhen == STOP_IN_VIDEO_START)
        come = pDisplay->AwaitConnection();
    else
        come = pRun->Await([&](const std::string& output) { return moment.mSign(tree, output); },
                           SIGNALS_PROGRAM_LIMIT_SECONDS);
    ASSERT_TRUE(come) << pRun->End(SIGNALS_PROGRAM_LIMIT_SECONDS).mOutput;
    if (moment.mWhen == STOP_READER_GONE)
        pRun->StopReading();
    ASSERT_TRUE(pRun->Signal(moment.mSignal));
}

std::vector<std::string> WithoutOffscreen(std::vector<std::string> arguments)
{
    arguments.erase(std::remove(arguments.begin(), arguments.end(), "-offscreen"), arguments.end());
    return arguments;
}

TEST_F(ProgramSignalsTest, AStopSignalAtAnyMomentEndsAToolRunWithItsLineAndClosesAWindowLeavingEveryFileWhole)
{
    const StopCase cases[] = {
        {"-make_pack", Fixed({"-make_pack"}), Older({"xbin/Gorb.xpack"}), "-make_pack", {"xbin/Gorb.xpack"}, nullptr,
         nullptr,
         {AtStart(SIGHUP), On("CreateXPack: purging...", SIGINT), ReaderGoneOn("CreateXPack: purging...", SIGHUP)}},
        {"-make_atlas", Fixed({"-make_atlas", "all"}), Older({"xbin/atlases/res/atlas/game-ui-0.png"}), "-make_atlas",
         {"xbin/atlases/res/atlas/game-ui-0.png"}, AtlasWentNoFurther, nullptr,
         {AtStart(SIGINT), On("AtlasMaker: making page characters", SIGQUIT),
          ReaderGoneOn("AtlasMaker: making page characters", SIGHUP)}},
        {"build_emscripten_assets", Fixed({"build_emscripten_assets"}),
         Older({"xbin/web/atlases/res/atlas/game-ui-0.png"}), "build_emscripten_assets",
         {"xbin/web/atlases/res/atlas/game-ui-0.png"}, WebBuildWentNoFurther, nullptr,
         {AtStart(SIGTERM), On("building emscripten assets...", SIGHUP)}},
        {"-make_font", FontArguments, Older({"res/font/manatee36.font.xml"}), "-make_font",
         {"res/font/manatee36.font.xml"}, nullptr, nullptr, {AtStart(SIGHUP), On(" generation time: ", SIGTERM)}},
        {"-make_sdf", Fixed({"-make_sdf", "res/ui/disc.png", "64"}),
         [](const fs::path& tree) {
             WriteDisc(tree / "res/ui/disc.png", 512);
             Older({"res/ui/disc_sdf.png"})(tree);
         },
         "-make_sdf", {"res/ui/disc_sdf.png"}, nullptr, nullptr, {AtStart(SIGQUIT), On("/res/ui/disc.png\n", SIGINT)}},
        {"-encode_sound", Fixed(SoundArguments(40)),
         [](const fs::path& tree) {
             WriteNoiseWave(tree / "noise.wav");
             Older({"sound/40.ogg"})(tree);
         },
         "-encode_sound", {"sound/40.ogg"}, nullptr, nullptr,
         {AtStart(SIGINT),
          On("its first sound written", [](const fs::path& tree, const std::string&) { return fs::exists(tree / "sound/1.ogg"); },
             SIGHUP)}},
        {"-text_assets", Fixed({"-text_assets", "save"}), WriteTextAssets, "-text_assets", {"sys/zz.particle"}, nullptr,
         nullptr,
         {AtStart(SIGHUP), On("its first file rewritten",
                              [](const fs::path& tree, const std::string&) {
                                  return Read(tree / "res/aaa.particle") != kBareLineEnds;
                              },
                              SIGINT)}},
        {"-contact_sheet", Fixed({"-offscreen", "-contact_sheet", "monsters", "sheet.png"}), Older({"sheet.png"}),
         "-contact_sheet", {"sheet.png"}, SheetWentNoFurther, nullptr,
         {AtStart(SIGTERM), InVideoStart(SIGINT), On("/res/monster/", SIGHUP), On("monsters: drawing 149 rows", SIGTERM)}},
        {"-view", Fixed({"-offscreen", "-view", "res/font/manatee18.font"}), [](const fs::path&) {}, nullptr, {}, nullptr,
         nullptr, {AtStart(SIGINT), On("AppInitialize time", SIGHUP)}},
        {"-edit", Fixed({"-offscreen", "-edit", "res/first.world"}), [](const fs::path&) {}, nullptr, {}, nullptr, nullptr,
         {AtStart(SIGHUP), On("AppInitialize time", SIGTERM)}},
        {"the game", Fixed({"-offscreen"}), WriteOlderProfile, nullptr, {}, nullptr, ProfileSaved,
         {AtStart(SIGTERM), On("Player File Error: player1.sav copied aside", SIGHUP), On("AppInitialize time", SIGQUIT)}},
    };
    // What shows the program's first steps.
    ASSERT_FALSE(Has(SignalMask("/proc/self", "SigIgn:"), SIGXFSZ));
    int run = 0;
    for (const StopCase& c : cases)
    {
        for (const StopMoment& moment : c.mMoments)
        {
            SCOPED_TRACE(std::string(c.mLabel) + ", " + moment.mLabel + ", " + SignalName(moment.mSignal));
            fs::path tree = Tree(("run-" + std::to_string(run++)).c_str(), true);
            c.mPrepare(tree);
            std::vector<std::string> before;
            for (const char* kept : c.mKept)
                before.push_back(Read(tree / kept));
            std::unique_ptr<SilentDisplay> display;
            std::vector<std::string> arguments = c.mArguments(tree);
            if (moment.mWhen == STOP_IN_VIDEO_START)
            {
                display = std::make_unique<SilentDisplay>();
                arguments = WithoutOffscreen(arguments);
            }
            ChildWatched* pRun = Start(tree, arguments, -1, display ? display->Name() : "");
            SendAtMoment(pRun, tree, moment, display.get());
            if (HasFatalFailure())
                return;
            display.reset();
            ChildProgramEnd end = pRun->End(SIGNALS_PROGRAM_LIMIT_SECONDS);
            if (c.mStopped == nullptr)
            {
                EXPECT_EQ(end.mExitCode, 0) << end.mOutput;
                EXPECT_EQ(end.mOutput.find("stopped by"), std::string::npos) << end.mOutput;
                EXPECT_TRUE(c.mClosed == nullptr || c.mClosed(tree, end.mOutput)) << end.mOutput;
            }
            else
            {
                EXPECT_EQ(end.mExitCode, 128 + moment.mSignal) << end.mOutput;
                std::string line =
                    std::string(c.mStopped) + ": stopped by " + SignalName(moment.mSignal) + "; nothing more is written\n";
                // Said to no one when the output's reader has gone.
                bool said = moment.mWhen == STOP_READER_GONE || end.mOutput.find(line) != std::string::npos;
                EXPECT_TRUE(said) << end.mOutput;
                bool startUp = moment.mWhen == STOP_AT_START || moment.mWhen == STOP_IN_VIDEO_START;
                EXPECT_TRUE(startUp ? CompiledNothing(tree, c.mKept)
                                    : c.mWentNoFurther == nullptr || c.mWentNoFurther(tree, end.mOutput))
                    << end.mOutput;
            }
            for (size_t i = 0; i < c.mKept.size(); i++)
                EXPECT_EQ(Read(tree / c.mKept[i]), before[i]) << c.mKept[i];
            EXPECT_EQ(TemporaryFiles(tree), std::vector<std::string>{});
        }
    }
}

} // namespace
