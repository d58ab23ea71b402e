// The program as a user starts it, given what the system sends a process from outside. Under a
// file-size limit (RLIMIT_FSIZE, set in the child; the test ignores no signal) a write past it fails
// as any failed write does, with its line, and the program goes on: the log, a save, a compiled
// file and each maker's output. A tool command given Ctrl+C (SIGINT) or SIGTERM once its run is
// under way ends soon with the line saying so and the shell's code for it, and the edit mode closes
// as its window's close does. Every file stays whole: an older one stays byte for byte as it was,
// a new one is not half written, and no temporary file is left.
#include "import/TextureImport.h"
#include "render/TextureFormat.h"
#include "support/ChildRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A start takes seconds, some more on a busy machine.
constexpr int SIGNALS_PROGRAM_LIMIT_SECONDS = 300;

const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Temporary files of replacements ("xfr<hex>.tmp") anywhere under the folder, and whatever is left
// in the run's temporary folder ("tmp", its TMPDIR).
std::vector<std::string> TemporaryFiles(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        std::string name = entry.path().filename().string();
        bool replacement = name.rfind("xfr", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (replacement || entry.path().parent_path() == folder / "tmp")
            found.push_back(entry.path().string());
    }
    return found;
}

// The same numbers each time.
uint32_t NextNoise(uint32_t* pState)
{
    *pState = *pState * 1664525u + 1013904223u;
    return *pState;
}

void WritePicture(const fs::path& path, int size, const std::function<uint32_t(int x, int y)>& pixel)
{
    std::vector<uint32_t> pixels((size_t)size * size);
    for (int y = 0; y < size; y++)
    {
        for (int x = 0; x < size; x++)
            pixels[(size_t)y * size + x] = pixel(x, y);
    }
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(TextureWritePngFile(path.c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), size * 4, size, size));
}

// A white disc on clear pixels; its distance field takes seconds at 512 pixels.
void WriteDisc(const fs::path& path, int size)
{
    WritePicture(path, size, [size](int x, int y) {
        int dx = x - size / 2, dy = y - size / 2;
        return dx * dx + dy * dy < size * size * 3 / 20 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
}

// Opaque noise, which no PNG makes much smaller than its pixels.
void WriteNoisePicture(const fs::path& path, int size, uint32_t seed = 7)
{
    uint32_t state = seed;
    WritePicture(path, size, [&](int, int) { return 0xFF000000u | (NextNoise(&state) >> 8); });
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

    // Without a display: what opens a window does so offscreen.
    ChildWatched* Start(const fs::path& tree, std::vector<std::string> arguments, long long fileSizeLimit = -1)
    {
        ChildProgram program;
        arguments.insert(arguments.begin(), TEST_PROGRAM);
        program.mArguments = arguments;
        program.mFolder = tree;
        fs::create_directories(tree / "tmp");
        program.mEnvironment = {"XDG_DATA_HOME=" + (tree / "data").string(), "TMPDIR=" + (tree / "tmp").string(),
                                "DISPLAY", "WAYLAND_DISPLAY"};

        program.mFileSizeLimit = fileSizeLimit;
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

struct StopCase
{
    const char* mLabel;
    std::function<std::vector<std::string>(const fs::path& tree)> mArguments;
    std::function<void(const fs::path& tree)> mPrepare;   // more content, older outputs
    // What shows the run under way, with work left for seconds.
    std::function<bool(const fs::path& tree, const std::string& output)> mUnderWay;
    int mSignal;
    const char* mStopped;             // the option the line names; null: the window closes, exit 0
    std::vector<const char*> mKept;   // files that stay byte for byte as they were
    // What shows that the run went no further, beyond the files kept; null for nothing more.
    std::function<bool(const fs::path& tree, const std::string& output)> mWentNoFurther;
};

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

TEST_F(ProgramSignalsTest, AStopSignalEndsAToolRunSoonLeavingEveryFileWhole)
{
    const StopCase cases[] = {
        {"-make_pack", Fixed({"-make_pack"}), Older({"xbin/Gorb.xpack"}), Says("CreateXPack: purging..."), SIGINT,
         "-make_pack", {"xbin/Gorb.xpack"}, nullptr},
        {"-make_atlas", Fixed({"-make_atlas", "all"}), Older({"xbin/atlases/res/atlas/game-ui-0.png"}),
         Says("AtlasMaker: making page characters"), SIGTERM, "-make_atlas", {"xbin/atlases/res/atlas/game-ui-0.png"},
         AtlasWentNoFurther},
        {"build_emscripten_assets", Fixed({"build_emscripten_assets"}),
         Older({"xbin/web/atlases/res/atlas/game-ui-0.png"}), Says("building emscripten assets..."), SIGINT,
         "build_emscripten_assets", {"xbin/web/atlases/res/atlas/game-ui-0.png"}, WebBuildWentNoFurther},
        {"-make_font", FontArguments, Older({"res/font/manatee36.font.xml"}), Says(" generation time: "), SIGTERM,
         "-make_font", {"res/font/manatee36.font.xml"}, nullptr},
        {"-make_sdf", Fixed({"-make_sdf", "res/ui/disc.png", "64"}),
         [](const fs::path& tree) {
             WriteDisc(tree / "res/ui/disc.png", 512);
             Older({"res/ui/disc_sdf.png"})(tree);
         },
         Says("/res/ui/disc.png\n"), SIGINT, "-make_sdf", {"res/ui/disc_sdf.png"}, nullptr},
        {"-encode_sound", Fixed(SoundArguments(40)),
         [](const fs::path& tree) {
             WriteNoiseWave(tree / "noise.wav");
             Older({"sound/40.ogg"})(tree);
         },
         [](const fs::path& tree, const std::string&) { return fs::exists(tree / "sound/1.ogg"); }, SIGTERM,
         "-encode_sound", {"sound/40.ogg"}, nullptr},
        {"-text_assets", Fixed({"-text_assets", "save"}), WriteTextAssets,
         [](const fs::path& tree, const std::string&) { return Read(tree / "res/aaa.particle") != kBareLineEnds; },
         SIGINT, "-text_assets", {"sys/zz.particle"}, nullptr},
        {"-contact_sheet", Fixed({"-offscreen", "-contact_sheet", "monsters", "sheet.png"}), Older({"sheet.png"}),
         Says("/res/monster/"), SIGTERM, "-contact_sheet", {"sheet.png"}, nullptr},
        {"-view", Fixed({"-offscreen", "-view", "res/font/manatee18.font"}), [](const fs::path&) {},
         Says("AppInitialize time"), SIGINT, nullptr, {}, nullptr},
        {"-edit", Fixed({"-offscreen", "-edit", "res/first.world"}), [](const fs::path&) {},
         Says("AppInitialize time"), SIGTERM, nullptr, {}, nullptr},
    };
    for (const StopCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        fs::path tree = Tree(c.mLabel, true);
        c.mPrepare(tree);
        std::vector<std::string> before;
        for (const char* kept : c.mKept)
            before.push_back(Read(tree / kept));
        ChildWatched* pRun = Start(tree, c.mArguments(tree));
        ASSERT_TRUE(pRun->Await([&](const std::string& output) { return c.mUnderWay(tree, output); },
                                SIGNALS_PROGRAM_LIMIT_SECONDS))
            << pRun->End(SIGNALS_PROGRAM_LIMIT_SECONDS).mOutput;
        ASSERT_TRUE(pRun->Signal(c.mSignal));
        ChildProgramEnd end = pRun->End(SIGNALS_PROGRAM_LIMIT_SECONDS);
        if (c.mStopped == nullptr)
        {
            EXPECT_EQ(end.mExitCode, 0) << end.mOutput;
            EXPECT_EQ(end.mOutput.find("stopped by"), std::string::npos) << end.mOutput;
        }
        else
        {
            EXPECT_EQ(end.mExitCode, 128 + c.mSignal) << end.mOutput;
            const char* name = c.mSignal == SIGINT ? "SIGINT" : "SIGTERM";
            std::string line = std::string(c.mStopped) + ": stopped by " + name + "; nothing more is written\n";
            EXPECT_NE(end.mOutput.find(line), std::string::npos) << end.mOutput;
        }
        for (size_t i = 0; i < c.mKept.size(); i++)
            EXPECT_EQ(Read(tree / c.mKept[i]), before[i]) << c.mKept[i];
        EXPECT_TRUE(c.mWentNoFurther == nullptr || c.mWentNoFurther(tree, end.mOutput)) << end.mOutput;
        EXPECT_EQ(TemporaryFiles(tree), std::vector<std::string>{});
    }
}

} // namespace
