// The generator: the change a trial makes to its copy of the sources, and the fault of its run.
#include "ToolOracle.h"

#include "Editor/SoundImport.h"
#include "Windows/ToolCommands.h"
#include "data/DefBinPack.h"
#include "import/Image.h"
#include "sound/Sound.h"
#include "support/ImageFiles.h"
#include "support/NotRegularFile.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

// ---- Numbers ----

static uint64_t sMix(uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

ToolOracleRandom::ToolOracleRandom(uint64_t seed) : mState(sMix(seed))
{
}

uint64_t ToolOracleRandom::Next()
{
    mState += 0x9E3779B97F4A7C15ull;
    return sMix(mState);
}

int ToolOracleRandom::Below(int count)
{
    return count <= 0 ? 0 : (int)(Next() % (uint64_t)count);
}

bool ToolOracleRandom::Chance(int percent)
{
    return Below(100) < percent;
}

// ---- Files ----

// Whatever stands at the path goes, a folder with all it holds included.
static void sClear(const fs::path& path)
{
    std::error_code error;
    fs::remove_all(path, error);
}

static std::string sStem(const std::string& path)
{
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

static ToolOracleChange sNothing()
{
    return {"nothing changed", [](const fs::path&) {}, false, true};
}

// ---- Pictures at the bounds of the readers and the stored forms ----

struct PictureKind
{
    const char* mLabel;
    const char* mExtension;
    bool mZeroSize;                                  // can say it has no rows or no columns
    Bytes (*mMake)(int width, int height);
};

static const PictureKind kPictureKinds[] = {
    {"an RGBA PNG", ".png", false, [](int w, int h) { return TestPngFile(TEST_PNG_RGBA, w, h).bytes; }},
    {"an RGB PNG", ".png", false, [](int w, int h) { return TestPngFile(TEST_PNG_RGB, w, h).bytes; }},
    {"a JPEG", ".jpg", false, [](int w, int h) { return TestJpegFile(w, h, false).bytes; }},
    {"a 32-bit TGA", ".tga", true, [](int w, int h) { return TestTgaFile(w, h, TestTgaOptions{.depth = 32}).bytes; }},
    {"a 24-bit BMP", ".bmp", true, [](int w, int h) { return TestBmpFile(w, h, TestBmpOptions{}).bytes; }},
    {"an RGBA TIFF", ".tif", false, [](int w, int h) { return TestTiffFile(w, h, TestTiffOptions{.samples = 4}).bytes; }},
    {"an ARGB DDS", ".dds", false, [](int w, int h) { return TestDdsFile(w, h, TestDdsOptions{}).bytes; }},
};

// A picture of more pixels than this takes a sanitized run minutes to pack, place and draw.
constexpr int64_t QUICK_PICTURE_PIXELS = 1 << 20;
// A distance field of a picture of at most this many pixels takes minutes at the largest border.
constexpr int SDF_SMALL_PICTURE_PIXELS = 64 * 64;

struct PictureSize
{
    int mWidth;
    int mHeight;
};

// One side at a bound of MAX_ROWS (0, 1, 2, limit - 1, limit, limit + 1), the other small; both at
// once; or either side of the bytes an image may hold (IMAGE_MAX_BYTES: 99,980,000 and 100,000,000
// bytes of pixels).
static PictureSize sPictureSize(ToolOracleRandom& random)
{
    const std::vector<int> bounds = {0, 1, 2, MAX_ROWS - 1, MAX_ROWS, MAX_ROWS + 1};
    const std::vector<int> small = {1, 2, 3, 17, 64};
    switch (random.Below(8))
    {
    case 0: return {random.Pick(bounds), random.Pick(small)};
    case 1: return {random.Pick(bounds), random.Pick(bounds)};
    case 2: return random.Chance(50) ? PictureSize{4999, 5000} : PictureSize{5000, 5000};
    default: return {random.Pick(small), random.Pick(bounds)};
    }
}

// Writes the picture in place of the one at the path, named by the kind's extension.
static void sPutPicture(const fs::path& tree, const std::string& path, const PictureKind& kind, PictureSize size)
{
    sClear(tree / path);
    Bytes bytes = kind.mMake(size.mWidth, size.mHeight);
    ToolOracleWrite(tree / (sStem(path) + kind.mExtension), std::string(bytes.begin(), bytes.end()));
}

static const PictureKind& sPictureKind(ToolOracleRandom& random, PictureSize size)
{
    const PictureKind& kind = kPictureKinds[random.Below((int)std::size(kPictureKinds))];
    if ((size.mWidth == 0 || size.mHeight == 0) && !kind.mZeroSize)
        return kPictureKinds[3];
    return kind;
}

static bool sSlowPicture(PictureSize size)
{
    return (int64_t)size.mWidth * size.mHeight > QUICK_PICTURE_PIXELS;
}

static std::string sSizeText(PictureSize size)
{
    return std::to_string(size.mWidth) + " x " + std::to_string(size.mHeight);
}

static ToolOracleChange sPictureAtBound(ToolOracleRandom& random, const ToolOracleTargets& targets,
                                        const std::string& picture)
{
    std::string path = picture.empty() ? random.Pick(targets.mPictures) : picture;
    PictureSize size = sPictureSize(random);
    const PictureKind& kind = sPictureKind(random, size);
    std::string name = sStem(path) + kind.mExtension;
    return {path + " replaced by " + name + ", " + kind.mLabel + " of " + sSizeText(size),
            [path, &kind, size](const fs::path& tree) { sPutPicture(tree, path, kind, size); }, sSlowPicture(size)};
}

// A progressive JPEG of 99, 100 and 101 scans: the readers take at most 100.
static ToolOracleChange sJpegScans(ToolOracleRandom& random, const ToolOracleTargets& targets)
{
    std::string path = random.Pick(targets.mPictures);
    int scans = 99 + random.Below(3);
    std::string name = sStem(path) + ".jpg";
    return {path + " replaced by " + name + ", a progressive JPEG of 16 x 16 in " + std::to_string(scans) + " scans",
            [path, name, scans](const fs::path& tree) {
                sClear(tree / path);
                Bytes bytes = TestJpegFileOfScans(16, 16, scans).bytes;
                ToolOracleWrite(tree / name, std::string(bytes.begin(), bytes.end()));
            }};
}

// A picture whose name is one short of, at and one past what a pack record holds of an asset's
// path (127 bytes and its end), and what a folder holds of its compiled file's name (255 bytes).
static ToolOracleChange sLongName(ToolOracleRandom& random, const ToolOracleTargets&)
{
    const std::string folder = "res/ui/";
    const std::vector<size_t> lengths = {MAX_ASSET_NAME_LEN - 2 - 7, MAX_ASSET_NAME_LEN - 1 - 7, MAX_ASSET_NAME_LEN - 7,
                                         255 - 14, 255 - 13, 255 - 12};
    size_t length = random.Pick(lengths);
    std::string path = folder + std::string(length, 'n') + ".png";
    return {path + " added (a name of " + std::to_string(length) + " bytes), an RGBA PNG of 4 x 4",
            [path](const fs::path& tree) {
                Bytes bytes = TestPngFile(TEST_PNG_RGBA, 4, 4).bytes;
                ToolOracleWrite(tree / path, std::string(bytes.begin(), bytes.end()));
            }};
}

// ---- Sounds at the bounds of the WAVE reader ----

struct WaveFields
{
    int mChannels = 1;
    int mBits = 16;
    uint32_t mRate = 22050;
    uint32_t mFormatSize = 16;
    uint32_t mFrames = 441;
    int64_t mClaimedMore = 0;                        // data bytes claimed beyond those written
};

static std::string sWave(const WaveFields& fields)
{
    std::string format(fields.mFormatSize, '\0');
    auto put = [](std::string& bytes, size_t at, uint32_t value, int size) {
        for (int i = 0; i < size && at + i < bytes.size(); i++)
            bytes[at + i] = (char)(value >> (8 * i));
    };
    int frameBytes = fields.mChannels * fields.mBits / 8;
    put(format, 0, 1, 2);
    put(format, 2, (uint32_t)fields.mChannels, 2);
    put(format, 4, fields.mRate, 4);
    put(format, 8, fields.mRate * (uint32_t)frameBytes, 4);
    put(format, 12, (uint32_t)frameBytes, 2);
    put(format, 14, (uint32_t)fields.mBits, 2);
    std::string data((size_t)fields.mFrames * frameBytes, '\0');
    for (size_t i = 0; i < data.size(); i++)
        data[i] = (char)(i * 37);
    std::string chunks = "WAVEfmt " + std::string(4, '\0') + format + "data" + std::string(4, '\0') + data;
    put(chunks, 8, fields.mFormatSize, 4);
    put(chunks, 16 + fields.mFormatSize, (uint32_t)(data.size() + fields.mClaimedMore), 4);
    std::string riff = "RIFF" + std::string(4, '\0') + chunks;
    put(riff, 4, (uint32_t)chunks.size(), 4);
    return riff;
}

static ToolOracleChange sWaveAtBound(ToolOracleRandom& random, const ToolOracleTargets& targets)
{
    std::vector<std::string> waves;
    std::copy_if(targets.mSources.begin(), targets.mSources.end(), std::back_inserter(waves),
                 [](const std::string& path) { return ToolOracleEndsWith(path, ".wav"); });
    if (waves.empty())
        return sNothing();
    std::string path = random.Pick(waves);
    WaveFields fields;
    std::string what;
    switch (random.Below(5))
    {
    case 0:
        fields.mChannels = random.Below(4);
        what = std::to_string(fields.mChannels) + " channels";
        break;
    case 1:
    {
        const std::vector<int> bits = {0, 8, 16, 24, 32};
        fields.mBits = random.Pick(bits);
        what = std::to_string(fields.mBits) + " bits";
        break;
    }
    case 2:
    {
        const std::vector<uint32_t> rates = {0, SOUND_MIN_RATE - 1, SOUND_MIN_RATE, SOUND_MAX_RATE, SOUND_MAX_RATE + 1,
                                             0xFFFFFFFFu};
        fields.mRate = random.Pick(rates);
        what = "a rate of " + std::to_string(fields.mRate);
        break;
    }
    case 3:
    {
        const std::vector<uint32_t> sizes = {SOUND_IMPORT_WAV_FORMAT_MIN - 1, SOUND_IMPORT_WAV_FORMAT_MIN,
                                             SOUND_IMPORT_WAV_FORMAT_MAX, SOUND_IMPORT_WAV_FORMAT_MAX + 1};
        fields.mFormatSize = random.Pick(sizes);
        what = "a format chunk of " + std::to_string(fields.mFormatSize) + " bytes";
        break;
    }
    default:
    {
        const std::vector<uint32_t> frames = {0, 1, 2};
        const std::vector<int64_t> more = {-1, 0, 1};
        fields.mFrames = random.Pick(frames);
        fields.mClaimedMore = random.Pick(more);
        what = std::to_string(fields.mFrames) + " frames, the data chunk claiming " +
               std::to_string(fields.mClaimedMore) + " bytes more";
        break;
    }
    }
    std::string bytes = sWave(fields);
    return {path + " replaced by a WAVE file of " + what, [path, bytes](const fs::path& tree) {
                sClear(tree / path);
                ToolOracleWrite(tree / path, bytes);
            }};
}

static ToolOracleChange sNewPicture(ToolOracleRandom& random, const ToolOracleTargets&)
{
    const std::vector<std::string> folders = {"res/", "res/ui/", "res/backgrounds/", "res/particle/"};
    std::string path = random.Pick(folders) + "oracle.png";
    PictureSize size = sPictureSize(random);
    const PictureKind& kind = sPictureKind(random, size);
    std::string name = sStem(path) + kind.mExtension;
    return {name + " added, " + kind.mLabel + " of " + sSizeText(size),
            [path, &kind, size](const fs::path& tree) { sPutPicture(tree, path, kind, size); }, sSlowPicture(size)};
}

// ---- Files cut, damaged or no file at all ----

static int64_t sSizeOf(const ToolOracleTargets& targets, const std::string& path)
{
    auto found = targets.mSizes.find(path);
    return found != targets.mSizes.end() ? found->second : 0;
}

static ToolOracleChange sCut(ToolOracleRandom& random, const ToolOracleTargets& targets)
{
    const std::vector<std::string>& files = random.Chance(75) ? targets.mSources : targets.mCompiled;
    std::string path = random.Pick(files);
    int64_t size = sSizeOf(targets, path);
    const int64_t cuts[] = {0, 1, size / 2, size - 1, (int64_t)(random.Next() % (uint64_t)std::max<int64_t>(size, 1))};
    int64_t at = std::max<int64_t>(cuts[random.Below((int)std::size(cuts))], 0);
    return {path + " cut to its first " + std::to_string(at) + " bytes (of " + std::to_string(size) + ")",
            [path, at](const fs::path& tree) { fs::resize_file(tree / path, (uintmax_t)at); }};
}

// Four bytes of 0xff at a chosen place of a compiled file: a count, an offset or a float of its blob.
static ToolOracleChange sDamageCompiled(ToolOracleRandom& random, const ToolOracleTargets& targets)
{
    std::string path = random.Pick(targets.mCompiled);
    int64_t size = sSizeOf(targets, path);
    int64_t at = size > 4 ? (int64_t)(random.Next() % (uint64_t)(size - 4)) : 0;
    return {path + ": bytes " + std::to_string(at) + " to " + std::to_string(at + 3) + " set to ff",
            [path, at](const fs::path& tree) {
                std::string bytes = ToolOracleRead(tree / path);
                for (int64_t i = at; i < at + 4 && i < (int64_t)bytes.size(); i++)
                    bytes[(size_t)i] = '\xff';
                ToolOracleWrite(tree / path, bytes);
            }};
}

// A source, or a compiled file the run reads or replaces, that is no file to read.
static ToolOracleChange sNoFile(ToolOracleRandom& random, const ToolOracleTargets& targets)
{
    std::string path = random.Pick(random.Chance(80) ? targets.mSources : targets.mCompiled);
    const std::vector<NotRegularFileKind>& kinds = NotRegularFileKinds();
    int pick = random.Below((int)kinds.size() + 2);
    if (pick == (int)kinds.size())
        return {path + " removed", [path](const fs::path& tree) { sClear(tree / path); }};
    if (pick == (int)kinds.size() + 1)
        return {path + " emptied", [path](const fs::path& tree) { fs::resize_file(tree / path, 0); }};
    const NotRegularFileKind& kind = kinds[(size_t)pick];
    return {path + " replaced by " + kind.mLabel, [path, &kind](const fs::path& tree) {
                sClear(tree / path);
                kind.mMake((tree / path).string());
            }};
}

// ---- Numbers of text definitions ----

// A number at each bound a reader may hold: 0, 1, a byte's, MAX_ROWS', 16 and 32 bits' signed and
// unsigned limits and one past, a float's range, what is no number.
static const std::vector<std::string> kNumberBounds = {
    "0", "1", "-1", "2", "255", "256", "2047", "2048", "2049", "32767", "32768", "65535", "65536",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "99999999",
    "100000000", "1e39", "-1e39", "3.4028235e38", "1e-45", "nan", "inf", "-inf", "0x10", "1e", "", "1,5", " 7 "};

// The numbers of a text: each run of a number's characters inside an element that holds only
// numbers (a vector's, a colour's), by its place and length.
static std::vector<std::pair<size_t, size_t>> sNumberPlaces(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> places;
    const std::string kNumberCharacters = "0123456789.eE+-";
    for (size_t open = text.find('>'); open != std::string::npos; open = text.find('>', open + 1))
    {
        size_t close = text.find('<', open);
        if (close == std::string::npos)
            break;
        std::string inside = text.substr(open + 1, close - open - 1);
        if (inside.empty() || inside.find_first_not_of(kNumberCharacters + " \t\r\n") != std::string::npos ||
            inside.find_first_of("0123456789") == std::string::npos)
            continue;
        for (size_t at = inside.find_first_of(kNumberCharacters); at != std::string::npos;)
        {
            size_t end = inside.find_first_not_of(kNumberCharacters, at);
            end = end == std::string::npos ? inside.size() : end;
            places.emplace_back(open + 1 + at, end - at);
            at = inside.find_first_of(kNumberCharacters, end);
        }
    }
    return places;
}

// The element around a place of the text, for the change's description.
static std::string sElementAround(const std::string& text, size_t at)
{
    size_t open = text.rfind('<', at);
    size_t close = text.find('>', at);
    close = close == std::string::npos ? text.size() : text.find('>', close + 1);
    if (open == std::string::npos || close == std::string::npos)
        return "?";
    return text.substr(open, close + 1 - open);
}

// A text on one line, its line ends and tabs written as C writes them.
static std::string sOneLine(const std::string& text)
{
    std::string line;
    for (char c : text)
        line += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    return line;
}

static ToolOracleChange sReplaceText(const std::string& path, const std::string& from, const std::string& to)
{
    return {path + ": '" + sOneLine(from) + "' written '" + sOneLine(to) + "'", [path, from, to](const fs::path& tree) {
                std::string text = ToolOracleRead(tree / path);
                size_t at = text.find(from);
                if (at != std::string::npos)
                    ToolOracleWrite(tree / path, text.replace(at, from.size(), to));
            }};
}

static ToolOracleChange sNumber(ToolOracleRandom& random, const ToolOracleTargets& targets, const fs::path& base)
{
    for (int attempt = 0; attempt < 20; attempt++)
    {
        std::string path = random.Pick(targets.mTexts);
        std::string text = ToolOracleRead(base / path);
        std::vector<std::pair<size_t, size_t>> places = sNumberPlaces(text);
        if (places.empty())
            continue;
        auto [at, length] = places[(size_t)random.Below((int)places.size())];
        std::string element = sElementAround(text, at);
        std::string changed = text;
        changed.replace(at, length, random.Pick(kNumberBounds));
        std::string to = sElementAround(changed, at);
        return sReplaceText(path, element, to);
    }
    return sNothing();
}

// ---- Counts of text definitions ----

// The places of each element of the name, from its opening tag to the end of its closing one; none
// when one is not closed.
static std::vector<std::pair<size_t, size_t>> sElements(const std::string& text, const std::string& name)
{
    std::vector<std::pair<size_t, size_t>> places;
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
    {
        size_t end = text.find(close, at);
        if (end == std::string::npos)
            return {};
        places.emplace_back(at, end + close.size() - at);
    }
    return places;
}

// The names of the elements a text repeats: its arrays.
static std::vector<std::string> sRepeated(const std::string& text)
{
    std::map<std::string, int> counts;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
    {
        size_t end = text.find_first_of("> /", at);
        if (end != std::string::npos && text[end] == '>' && text[at + 1] != '/' && text[at + 1] != '?')
            counts[text.substr(at + 1, end - at - 1)]++;
    }
    std::vector<std::string> repeated;
    for (const auto& [name, count] : counts)
    {
        if (count > 1)
            repeated.push_back(name);
    }
    return repeated;
}

// An array of a text definition with none of its elements, one, or one more than it has.
static ToolOracleChange sCount(ToolOracleRandom& random, const ToolOracleTargets& targets)
{
    for (int attempt = 0; attempt < 20; attempt++)
    {
        std::string path = random.Pick(targets.mTexts);
        std::string text = ToolOracleRead(targets.mBase / path);
        std::vector<std::string> repeated = sRepeated(text);
        if (repeated.empty())
            continue;
        std::string name = random.Pick(repeated);
        std::vector<std::pair<size_t, size_t>> places = sElements(text, name);
        if (places.size() < 2)
            continue;
        int kept = random.Pick(std::vector<int>{0, 1, (int)places.size() + 1});
        std::string changed = text;
        if (kept > (int)places.size())
            changed.insert(places.back().first + places.back().second,
                           text.substr(places.back().first, places.back().second));
        for (size_t i = places.size(); i-- > (size_t)std::min<int>(kept, (int)places.size());)
            changed.erase(places[i].first, places[i].second);
        return {path + ": " + std::to_string(kept) + " <" + name + "> elements of its " + std::to_string(places.size()),
                [path, changed](const fs::path& tree) { ToolOracleWrite(tree / path, changed); }};
    }
    return sNothing();
}

// ---- The makers' settings at their limits ----

// An element's value in a settings text, or the element put before the closing tag when absent.
static std::string sWithElement(std::string text, const std::string& name, const std::string& value,
                                const std::string& closing)
{
    std::string open = "<" + name + ">";
    std::string close = "</" + name + ">";
    size_t at = text.find(open);
    if (at != std::string::npos)
    {
        size_t end = text.find(close, at);
        return text.replace(at + open.size(), end - at - open.size(), value);
    }
    size_t last = text.rfind(closing);
    return last == std::string::npos ? text : text.insert(last, "  " + open + value + close + "\n");
}

struct SettingBound
{
    const char* mName;
    std::vector<int> mValues;
    int mQuickUpTo;                                  // larger values may take minutes to draw
};

// The fields of a font maker's settings at 0, 1 and each limit the maker holds, and one past.
static const SettingBound kFontBounds[] = {
    {"fontPoints", {0, 1, 2, 185, 186, 187, 373, 374, 375, 1535, 1536, 1537, 2047, 2048, 2049}, 48},
    {"antiAliasTechnique", {-1, 0, 1, 2, 3, 4}, 4},
    {"smallCapsPoints", {-1, 0, 1, 17, 18, 19}, 19},
    {"softLineBreakOffset", {-2049, -2048, 0, 2047, 2048, 2049}, 2049},
    {"lineSpacingOffset", {-2049, -2048, 0, 2047, 2048, 2049}, 2049},
    {"usePhotoshopPointSize", {0, 1, 2}, 2},
};

static const SettingBound kFontLayerBounds[] = {
    {"generatedBorderSpace", {-1, 0, 1, 63, 64, 65, 70, 71}, 71},
    {"generatedStrokeSize", {-1, 0, 1, 3, 4, 5, 31, 32, 33}, 5},
};

static ToolOracleChange sFontSetting(ToolOracleRandom& random, const std::string& path, const fs::path& base)
{
    std::string text = ToolOracleRead(base / path);
    int which = random.Below((int)std::size(kFontBounds) + (int)std::size(kFontLayerBounds) + 2);
    if (which < (int)std::size(kFontBounds))
    {
        const SettingBound& bound = kFontBounds[which];
        int value = random.Pick(bound.mValues);
        std::string changed = sWithElement(text, bound.mName, std::to_string(value), "</DefFontMaker>");
        return {path + ": " + bound.mName + " " + std::to_string(value),
                [path, changed](const fs::path& tree) { ToolOracleWrite(tree / path, changed); }, value > bound.mQuickUpTo};
    }
    which -= (int)std::size(kFontBounds);
    if (which < (int)std::size(kFontLayerBounds))
    {
        const SettingBound& bound = kFontLayerBounds[which];
        int value = random.Pick(bound.mValues);
        size_t layerEnd = text.find("</pFontLayers>");
        std::string layer = text.substr(0, layerEnd);
        std::string changed = sWithElement(layer, bound.mName, std::to_string(value), "\n") + text.substr(layerEnd);
        return {path + ": " + bound.mName + " of the first layer " + std::to_string(value),
                [path, changed](const fs::path& tree) { ToolOracleWrite(tree / path, changed); }, value > bound.mQuickUpTo};
    }
    if (which == 0)
    {
        // 1 to 8 layers are drawn; 0 and 9 are refused.
        const std::vector<int> counts = {0, 1, 8, 9};
        int count = random.Pick(counts);
        size_t first = text.find("<pFontLayers>");
        size_t end = text.find("</pFontLayers>") + strlen("</pFontLayers>");
        std::string layer = text.substr(first, end - first);
        std::string layers;
        for (int i = 0; i < count; i++)
            layers += (i > 0 ? "\n  " : "") + layer;
        size_t last = text.rfind("</pFontLayers>") + strlen("</pFontLayers>");
        std::string changed = text.substr(0, first) + layers + text.substr(last);
        return {path + ": " + std::to_string(count) + " layers, each as the first",
                [path, changed](const fs::path& tree) { ToolOracleWrite(tree / path, changed); }};
    }
    // A face name of 31 and 32 characters (a GDI face name holds 31), and one not installed.
    const std::vector<std::string> faces = {std::string(31, 'a'), std::string(32, 'a'), "DejaVu Sans Mono:style=Book",
                                            "Liberation Sans Narrow:bold" + std::string(4, ' ')};
    std::string face = random.Pick(faces);
    std::string changed = sWithElement(text, "fontTypefaceName", face, "</DefFontMaker>");
    return {path + ": fontTypefaceName '" + face + "'",
            [path, changed](const fs::path& tree) { ToolOracleWrite(tree / path, changed); }};
}

// A "!" rule at 0, 1 and the page's 2048 and one past; a page name whose file name is one short of,
// at and past the longest a folder holds (255 bytes); a page named as another atlas file's page.
static ToolOracleChange sAtlasSetting(ToolOracleRandom& random, const std::string& path, const fs::path& base)
{
    std::string text = ToolOracleRead(base / path);
    switch (random.Below(3))
    {
    case 0:
    {
        const std::vector<int> sizes = {0, 1, 2, 255, 256, 257, 2047, 2048, 2049};
        return sReplaceText(path, "<pFileMatch>!256</pFileMatch>",
                            "<pFileMatch>!" + std::to_string(random.Pick(sizes)) + "</pFileMatch>");
    }
    case 1:
    {
        // "<file>-<page>-0.png": the file's name and "-", "-0.png" around the page's.
        std::string stem = fs::path(path).stem().string();
        int around = (int)stem.size() + 1 + 6;
        const std::vector<int> lengths = {254, 255, 256};
        int length = random.Pick(lengths);
        return sReplaceText(path, "<pageName>ui</pageName>",
                            "<pageName>" + std::string((size_t)(length - around), 'u') + "</pageName>");
    }
    default:
    {
        // The file's page "b-c" and the file "<file>-b"'s page "c" both write "<file>-b-c-0.png".
        auto file = [](const char* page, const char* rule) {
            return std::string("<DefAtlasMaker>\r\n  <pAtlasPages>\r\n    <pageName>") + page +
                   "</pageName>\r\n    <pFileMatch>" + rule + "</pFileMatch>\r\n  </pAtlasPages>\r\n</DefAtlasMaker>\r\n";
        };
        std::string firstFile = sStem(path) + "-o.atlasmaker";
        std::string secondFile = sStem(path) + "-o-b.atlasmaker";
        std::string first = file("b-c", "res/ui/*.texture");
        std::string second = file("c", "res/*.texture");
        return {firstFile + " with the page 'b-c' and " + secondFile + " with the page 'c' added",
                [firstFile, secondFile, first, second](const fs::path& tree) {
                    ToolOracleWrite(tree / firstFile, first);
                    ToolOracleWrite(tree / secondFile, second);
                }};
    }
    }
}

// ---- The folders' structure ----

static ToolOracleChange sStructure(ToolOracleRandom& random, const ToolOracleTargets& targets)
{
    switch (random.Below(5))
    {
    case 0:
        return {"res/ui2 added, a link to the folder res/ui (a second way into it)",
                [](const fs::path& tree) { fs::create_directory_symlink("ui", tree / "res/ui2"); }, false, true};
    case 1:
    {
        // Each level's a and b both lead to the next: 2^levels ways to its one picture.
        int levels = 1 + random.Below(4);
        return {"res/dag/l0 .. l" + std::to_string(levels) + " added, a and b of each level linking to the next, "
                    "one picture at the bottom",
                [levels](const fs::path& tree) {
                    for (int i = 0; i < levels; i++)
                    {
                        fs::path level = tree / ("res/dag/l" + std::to_string(i));
                        fs::create_directories(level);
                        fs::create_directory_symlink("../l" + std::to_string(i + 1), level / "a");
                        fs::create_directory_symlink("../l" + std::to_string(i + 1), level / "b");
                    }
                    Bytes bytes = TestPngFile(TEST_PNG_RGBA, 8, 8).bytes;
                    ToolOracleWrite(tree / ("res/dag/l" + std::to_string(levels)) / "bottom.png",
                           std::string(bytes.begin(), bytes.end()));
                },
                levels > 4, true};
    }
    case 2:
        return {"res replaced by a regular file named res",
                [](const fs::path& tree) {
                    sClear(tree / "res");
                    ToolOracleWrite(tree / "res", "not a folder\n");
                }};
    case 3:
    {
        // A second source of one asset, of another picture kind.
        std::string path = random.Pick(targets.mPictures);
        std::string second = sStem(path) + ".tga";
        return {second + " added beside " + path + ", a 32-bit TGA of 4 x 4",
                [second](const fs::path& tree) {
                    Bytes bytes = TestTgaFile(4, 4, TestTgaOptions{.depth = 32}).bytes;
                    ToolOracleWrite(tree / second, std::string(bytes.begin(), bytes.end()));
                }};
    }
    default:
    {
        std::string path = random.Pick(targets.mPictures);
        fs::path file(path);
        std::string capital = (file.parent_path() / ("Oracle" + file.filename().string())).string();
        return {path + " copied as " + capital + " (a capital in its name)",
                [path, capital](const fs::path& tree) { fs::copy_file(tree / path, tree / capital); }, false, true};
    }
    }
}

// ---- The tree's edge ----

static void sPictureAt(const fs::path& path)
{
    Bytes bytes = TestPngFile(TEST_PNG_RGBA, 4, 4).bytes;
    ToolOracleWrite(path, std::string(bytes.begin(), bytes.end()));
}

// A way out of the roots: a link (or a chain of links) at the path leading to a folder that holds a
// root (the root itself, the tree, the tree's parent); the parent holds a picture beside the tree,
// which a walk through the link would take.
struct WayOut
{
    const char* mLabel;
    std::vector<std::pair<const char*, const char*>> mLinks;   // path, what it leads to; the first is walked
};

static const WayOut kWaysOut[] = {
    {"the root res itself", {{"res/self", "."}}},
    {"the root sys itself, from a folder below", {{"sys/deep/up", "../.."}}},
    {"res, a folder above", {{"res/ui/back", ".."}}},
    {"the tree, holding both roots", {{"res/up", ".."}}},
    {"the tree, two folders up", {{"res/ui/up", "../.."}}},
    {"the tree's parent", {{"res/out", "../.."}}},
    {"the tree's parent through a chain of links", {{"res/hop", "hop2"}, {"res/hop2", "../sys/hop"}, {"sys/hop", "../.."}}},
    {"the tree through links in both roots", {{"sys/back", "../res/forth"}, {"res/forth", ".."}}},
};

static ToolOracleChange sWayOut(ToolOracleRandom& random)
{
    const WayOut& way = kWaysOut[random.Below((int)std::size(kWaysOut))];
    std::string text;
    std::vector<std::string> outside;
    for (const auto& [path, target] : way.mLinks)
    {
        text += std::string(text.empty() ? "" : ", ") + path + " -> " + target;
        outside.push_back(path);
    }
    return {text + " added, a way out to " + way.mLabel + "; beside.png in the tree's parent",
            [&way](const fs::path& tree) {
                for (const auto& [path, target] : way.mLinks)
                {
                    fs::create_directories((tree / path).parent_path());
                    fs::create_directory_symlink(target, tree / path);
                }
                sPictureAt(tree.parent_path() / "beside.png");
            },
            false, true, outside};
}

// A picture beside the roots that no walk may take, or a folder outside the tree that holds no root,
// reached by a link, which the walks take as it is.
static ToolOracleChange sBesideRoots(ToolOracleRandom& random)
{
    if (random.Chance(50))
        return {"oracle.png added beside res/ and sys/, and beside.png in the tree's parent",
                [](const fs::path& tree) {
                    sPictureAt(tree / "oracle.png");
                    sPictureAt(tree.parent_path() / "beside.png");
                },
                false, true, {"oracle.png"}};
    return {"res/ext added, a link to ../../outside, a folder beside the tree holding pic.png",
            [](const fs::path& tree) {
                sPictureAt(tree.parent_path() / "outside/pic.png");
                fs::create_directory_symlink("../../outside", tree / "res/ext");
            },
            false, true};
}

// ---- Work for two runs to meet in ----

// Small pictures enough for a run to write hundreds of files (compiled textures, places on a page),
// so that a second run at once meets the first's set half made.
static ToolOracleChange sManyPictures(ToolOracleRandom& random)
{
    int count = random.Pick(std::vector<int>{64, 128, 256});
    return {std::to_string(count) + " RGBA PNGs of 4 x 4 added as res/ui/oracle-<n>.png", [count](const fs::path& tree) {
                Bytes bytes = TestPngFile(TEST_PNG_RGBA, 4, 4).bytes;
                // None where the other change left no folder res/ui.
                std::error_code error;
                for (int i = 0; i < count && fs::is_directory(tree / "res/ui", error); i++)
                    ToolOracleWrite(tree / ("res/ui/oracle-" + std::to_string(i) + ".png"),
                                    std::string(bytes.begin(), bytes.end()));
            }};
}

// Both changes, one after the other.
static ToolOracleChange sAlong(const ToolOracleChange& first, const ToolOracleChange& second)
{
    auto make = [first, second](const fs::path& tree) {
        first.mMake(tree);
        second.mMake(tree);
    };
    return {first.mText + "; " + second.mText, make, first.mSlow || second.mSlow, first.mTaken && second.mTaken,
            first.mOutside};
}

// ---- A trial ----

static std::string sFirstWith(const std::vector<std::string>& files, const std::string& end)
{
    for (const std::string& file : files)
    {
        if (ToolOracleEndsWith(file, end))
            return file;
    }
    return std::string();
}

static std::vector<std::string> sAllWith(const std::vector<std::string>& files, const std::string& end)
{
    std::vector<std::string> found;
    std::copy_if(files.begin(), files.end(), std::back_inserter(found),
                 [&](const std::string& file) { return ToolOracleEndsWith(file, end); });
    return found;
}

// The trial's arguments: which font, and which texture and border of the distance field.
static std::vector<std::string> sArguments(ToolOracleRandom& random, const ToolOracleCommand& command,
                                           const ToolOracleTargets& targets, std::string* pPicture)
{
    std::vector<std::string> arguments = command.mArguments;
    if (arguments[0] == "-make_font")
        arguments[1] = random.Pick(sAllWith(targets.mSources, ".fontmaker"));
    if (arguments[0] == "-make_sdf")
    {
        *pPicture = random.Pick(targets.mPictures);
        arguments[1] = sStem(*pPicture) + ".texture";
        // One past the largest border is refused as it is read. A field's time grows with its
        // pixels times its outline's length: only a small picture's is made at the largest border
        // and with its rows at MAX_ROWS - 1, MAX_ROWS and one past.
        std::vector<int> borders = {0, 1, 2, 8, TOOL_COMMANDS_MAX_SDF_BORDER + 1};
        auto size = targets.mPictureSizes.find(*pPicture);
        int height = size != targets.mPictureSizes.end() ? size->second.second : 0;
        if (size != targets.mPictureSizes.end() && size->second.first * height <= SDF_SMALL_PICTURE_PIXELS)
        {
            borders.insert(borders.end(), {TOOL_COMMANDS_MAX_SDF_BORDER - 1, TOOL_COMMANDS_MAX_SDF_BORDER});
            for (int rows = MAX_ROWS - 1; rows <= MAX_ROWS + 2; rows++)
            {
                if ((rows - height) % 2 == 0 && rows > height)
                    borders.push_back((rows - height) / 2);
            }
        }
        arguments[2] = std::to_string(random.Pick(borders));
    }
    return arguments;
}

static bool sSlowArguments(const std::vector<std::string>& arguments)
{
    return arguments[0] == "-make_sdf" && std::stoi(arguments[2]) > 64 &&
           std::stoi(arguments[2]) <= TOOL_COMMANDS_MAX_SDF_BORDER;
}

static ToolOracleChange sChange(ToolOracleRandom& random, const ToolOracleTrial& trial,
                                const ToolOracleTargets& targets, const std::string& sdfPicture)
{
    const std::string& option = trial.mArguments[0];
    if (option == "-make_font" && random.Chance(50))
        return sFontSetting(random, trial.mArguments[1], targets.mBase);
    if (option == "-make_sdf" && random.Chance(40))
        return sPictureAtBound(random, targets, sdfPicture);
    std::string atlas = sFirstWith(targets.mSources, ".atlasmaker");
    if ((option == "-make_atlas" || option == "build_emscripten_assets") && random.Chance(20) && !atlas.empty())
        return sAtlasSetting(random, atlas, targets.mBase);
    switch (random.Below(17))
    {
    case 0: return sNothing();
    case 1:
    case 2: return sPictureAtBound(random, targets, std::string());
    case 3: return sNewPicture(random, targets);
    case 4: return sCut(random, targets);
    case 5:
    case 6: return sNoFile(random, targets);
    case 7:
    case 8: return sNumber(random, targets, targets.mBase);
    case 9: return sStructure(random, targets);
    case 10: return sJpegScans(random, targets);
    case 11: return sLongName(random, targets);
    case 12: return sWaveAtBound(random, targets);
    case 13: return sCount(random, targets);
    case 14: return sWayOut(random);
    case 15: return sBesideRoots(random);
    default: return sDamageCompiled(random, targets);
    }
}

// A moment of the run: after a line of its output, or at a change of the tree's files, early or
// deep into a set of hundreds.
static ToolOracleMoment sMoment(ToolOracleRandom& random, const ToolOracleTargets& targets, int changesPercent)
{
    ToolOracleMoment moment;
    if (random.Chance(changesPercent))
        moment.mChanges = random.Pick(std::vector<int>{1, 2, 3, 1 + random.Below(16), 1 + random.Below(64), 1 + random.Below(512)});
    else
        moment.mLines = random.Below(targets.mLines + 2);
    return moment;
}

// A write that fails at one of the outputs (the size limit at or below one's size, or a folder in
// its place), a stop signal or a kill at a moment of the run (the start after a kill or SIGQUIT
// picked), or a second run of the command at once, one of the two stopped.
static ToolOracleFault sFault(ToolOracleRandom& random, const ToolOracleTrial& trial, const ToolOracleTargets& targets,
                              const std::vector<std::string>& outputs)
{
    ToolOracleFault fault;
    int pick = random.Below(100);
    if (pick < 30)
        return fault;
    if (pick < 62)
    {
        // A kill strikes at a change of the tree's files more often: the moment a set is half made.
        bool kill = pick >= 50;
        fault.mKind = kill ? TOOL_ORACLE_KILL : TOOL_ORACLE_STOP_SIGNAL;
        fault.mSignal = kill ? SIGKILL : random.Pick(std::vector<int>{SIGINT, SIGTERM, SIGHUP, SIGQUIT});
        fault.mAt = sMoment(random, targets, kill ? 60 : 30);
        if (kill || fault.mSignal == SIGQUIT)
            fault.mNext = random.Pick(ToolOracleNextStarts(trial.mArguments));
        return fault;
    }
    if (pick < 75)
    {
        fault.mKind = TOOL_ORACLE_SECOND_RUN;
        fault.mSignal = SIGTERM;
        fault.mSecondAt = sMoment(random, targets, 50);
        fault.mSecondAt.mLines = std::max(fault.mSecondAt.mLines, fault.mSecondAt.mChanges > 0 ? 0 : 1);
        fault.mStopSecond = random.Chance(50);
        fault.mAt = sMoment(random, targets, 50);
        return fault;
    }
    if (pick < 92 || outputs.empty())
    {
        fault.mKind = TOOL_ORACLE_FILE_SIZE;
        int64_t size = outputs.empty() ? 4096 : std::max<int64_t>(sSizeOf(targets, random.Pick(outputs)), 1);
        const int64_t limits[] = {0, 1, size / 2, size - 1, size, (int64_t)(random.Next() % (uint64_t)size)};
        fault.mFileSize = limits[random.Below((int)std::size(limits))];
        return fault;
    }
    fault.mKind = TOOL_ORACLE_FOLDER_AT_OUTPUT;
    fault.mOutput = random.Pick(outputs);
    return fault;
}

std::string ToolOracleMoment::Text() const
{
    if (mChanges > 0)
        return "at the run's change " + std::to_string(mChanges) + " of the tree's files";
    if (mLines > 0)
        return "after line " + std::to_string(mLines) + " of its output";
    return "as soon as the program catches it";
}

static std::string sNextText(const std::vector<std::string>& next)
{
    std::string text;
    for (const std::string& argument : next)
        text += " " + argument;
    return next.empty() ? std::string() : ", then the next start: gorb" + text;
}

std::string ToolOracleFault::Text() const
{
    switch (mKind)
    {
    case TOOL_ORACLE_NO_FAULT: return "none";
    case TOOL_ORACLE_STOP_SIGNAL:
    case TOOL_ORACLE_KILL:
        return ToolOracleSignalName(mSignal) + " " +
               (mKind == TOOL_ORACLE_KILL && mAt.mLines == 0 && mAt.mChanges == 0 ? "as soon as the program runs"
                                                                                   : mAt.Text()) +
               sNextText(mNext);
    case TOOL_ORACLE_FILE_SIZE: return "prlimit --fsize=" + std::to_string(mFileSize);
    case TOOL_ORACLE_FOLDER_AT_OUTPUT: return mOutput + " replaced by a folder holding a file";
    case TOOL_ORACLE_SECOND_RUN:
        return "a second run started " + mSecondAt.Text() + " of the first; SIGTERM to the " +
               (mStopSecond ? "second " : "first ") +
               (mAt.mChanges > 0 ? "at the tree's change " + std::to_string(mAt.mChanges) + " from the second's start"
                                 : mAt.Text());
    }
    return "?";
}

ToolOracleTrial ToolOracleMakeTrial(const ToolOracleCommand& command, const ToolOracleTargets& targets, uint64_t seed,
                                    int index, bool slow)
{
    ToolOracleTrial trial;
    trial.mSeed = seed;
    trial.mIndex = index;
    trial.mCommand = command;
    uint64_t label = 0;
    for (const char* c = command.mLabel; *c != 0; c++)
        label = label * 131 + (uint8_t)*c;
    ToolOracleRandom random(sMix(seed) ^ sMix(label) ^ (uint64_t)index * 0x632BE59BD9B4E019ull);
    for (int attempt = 0; attempt < 50; attempt++)
    {
        std::string sdfPicture;
        trial.mArguments = sArguments(random, command, targets, &sdfPicture);
        trial.mChange = sChange(random, trial, targets, sdfPicture);
        if (slow || (!trial.mChange.mSlow && !sSlowArguments(trial.mArguments)))
            break;
    }
    // A distance field of another texture or border may be refused by them.
    trial.mArgumentsTaken = trial.mArguments[0] != "-make_sdf" || trial.mArguments == command.mArguments;
    std::vector<std::string> outputs = ToolOracleOutputsOf(trial, targets);
    trial.mFault = sFault(random, trial, targets, outputs);
    if (trial.mFault.mKind == TOOL_ORACLE_SECOND_RUN)
        trial.mChange = sAlong(trial.mChange, sManyPictures(random));
    return trial;
}

ToolOracleTrial ToolOracleUntouchedTrial(const ToolOracleCommand& command)
{
    ToolOracleTrial trial;
    trial.mIndex = -1;
    trial.mCommand = command;
    trial.mArguments = command.mArguments;
    trial.mChange = sNothing();
    return trial;
}
