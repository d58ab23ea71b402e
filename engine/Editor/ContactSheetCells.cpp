// The contact sheet's cells: what each asset type is shown as, and its drawing through the same
// sprite, flanim, particle and font calls the game makes.
#include "ContactSheetLocal.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"
#include "data/SoundSchema.h"
#include "math/Mat4.h"
#include "math/Random.h"
#include "math/Scalar.h"
#include "render/Alignment.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/FlanimSample.h"
#include "render/Font.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "sound/Sound.h"
#include "sound/SoundOgg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Also the least width of a cell, see sAppend.
constexpr Vec2 CONTACT_TILE = {192.0f, 150.0f};       // a texture's or a flanim frame's box
constexpr Vec2 CONTACT_PARTICLE_BOX = {320.0f, 220.0f};
constexpr float CONTACT_WAVE_HEIGHT = 96.0f;
constexpr float CONTACT_CHECKER = 8.0f;
constexpr int CONTACT_FLANIM_FRAMES = 4;
// Frames, not bytes: one frame holds a sample for each channel, so 16-bit stereo needs a buffer of
// 65536 bytes.
constexpr int CONTACT_SOUND_CHUNK_FRAMES = 16384;
constexpr int CONTACT_PARTICLE_MOMENTS = 3;
// Steps of 10 ms after a system that keeps going starts: its first burst, its middle and a
// settled moment. One that ends within the span is shown at a sixth, a half and five sixths of
// its life.
static const int kParticleSteps[CONTACT_PARTICLE_MOMENTS] = {10, 50, 150};
// Three seconds of steps. It bounds the trial run in sParticleLife, so an endless effect cannot
// hang the sheet.
constexpr int CONTACT_PARTICLE_SPAN = 300;

// The bytes \xC2\xA2 form one UTF-8 character, which sFitHead must keep whole.
static const char kFontSample[] = "The quick brown fox jumps over the lazy dog. 0123456789 12\xC2\xA2 !?&%";

constexpr ColorRgbaI CONTACT_LABEL = {244, 239, 230, 255};
constexpr ColorRgbaI CONTACT_FAILED = {255, 107, 94, 255};
constexpr ColorRgbaI CONTACT_CHECKER_DARK = {106, 100, 112, 255};
constexpr ColorRgbaI CONTACT_CHECKER_LIGHT = {133, 126, 140, 255};
constexpr ColorRgbaI CONTACT_NIGHT = {27, 21, 34, 255};
constexpr ColorRgbaI CONTACT_SLATE = {92, 102, 112, 255};
constexpr ColorRgbaI CONTACT_WAVE = {79, 163, 199, 255};

// ---- Labels ----

static float sTextWidth(XAsset* pFont, const std::string& text)
{
    return FontGetStringWidth(pFont, text.c_str());
}

// The text, or its end behind "..", as fits the width; cuts fall between UTF-8 characters.
static std::string sFitTail(XAsset* pFont, const std::string& text, float width)
{
    if (sTextWidth(pFont, text) <= width)
        return text;
    // The cut moves forward from the start, so the first tail that fits is the longest one. If
    // none fits the result is "..", even where that is wider than the width.
    for (size_t cut = 1; cut < text.size(); cut++)
    {
        // Bytes of the form 10xxxxxx continue a character; a tail starting at one would be broken
        // UTF-8.
        if (((unsigned char)text[cut] & 0xC0) == 0x80)
            continue;
        std::string tail = ".." + text.substr(cut);
        if (sTextWidth(pFont, tail) <= width)
            return tail;
    }
    return "..";
}

// The text's start as fits the width.
static std::string sFitHead(XAsset* pFont, const std::string& text, float width)
{
    size_t length = text.size();
    while (length > 0 && FontGetStringWidthN(pFont, text.c_str(), (int)length) > width)
    {
        // Stepping back one byte may land inside a character, so the inner loop goes on to its
        // lead byte, which is then left out as well. With "12" followed by a two-byte character,
        // length goes 4, 3, 2 and the head is "12".
        length--;
        while (length > 0 && ((unsigned char)text[length] & 0xC0) == 0x80)
            length--;
    }
    return text.substr(0, length);
}

// The path without "res/", on one line, or as its folder and its name when one is too narrow.
static void sAddPathLines(XAsset* pFont, const char* path, float width, std::vector<std::string>* pLines)
{
    std::string shown = strncmp(path, "res/", 4) == 0 ? path + 4 : path;
    size_t slash = shown.rfind('/');
    // Without a slash there is nothing to split, so a name that is too wide is shortened on its
    // one line.
    if (sTextWidth(pFont, shown) <= width || slash == std::string::npos)
    {
        pLines->push_back(sFitTail(pFont, shown, width));
        return;
    }
    // The slash stays with the folder: "res/ui/icons/star.png" becomes "ui/icons/" and "star.png".
    // Each half is shortened on its own, so a long folder does not cost the name any characters.
    pLines->push_back(sFitTail(pFont, shown.substr(0, slash + 1), width));
    pLines->push_back(sFitTail(pFont, shown.substr(slash + 1), width));
}

// ---- Cells of each type ----

static ContactCell sCell(ContactCellKind kind, XAsset* pAsset, bool failed, Vec2 box, int boxCount)
{
    // Zeroed first, so labels, moments, wave and bounds start empty for the adders to fill, and
    // the position stays zero until the layout sets it.
    ContactCell cell = {};
    cell.mKind = kind;
    cell.mAsset = pAsset;
    cell.mFailed = failed;
    cell.mBoxSize = box;
    cell.mBoxCount = boxCount;
    return cell;
}

// Sizes the cell for its boxes and label, then appends it.
static void sAppend(ContactCell cell, std::vector<ContactCell>* pCells)
{
    // A margin goes between boxes but not after the last; the layout adds the one between cells.
    // ContactSheetDrawCell steps from box to box by the same sum, so the two must change together.
    float boxesWidth = (float)cell.mBoxCount * cell.mBoxSize.x + (float)std::max(cell.mBoxCount - 1, 0) * CONTACT_MARGIN;
    cell.mSize.x = std::max(boxesWidth, CONTACT_TILE.x);
    // The height counts the labels present now, so all of them must be added before this call.
    cell.mSize.y = cell.mBoxSize.y + CONTACT_LABEL_GAP + (float)cell.mLabels.size() * CONTACT_LINE_HEIGHT;
    // Room for the "FAILED" line that ContactSheetDrawCell writes under the labels.
    if (cell.mFailed)
        cell.mSize.y += CONTACT_LINE_HEIGHT;
    pCells->push_back(std::move(cell));
}

static void sAddTexture(const char* path, XAsset* pAsset, bool failed, float, XAsset* pFont,
                        std::vector<ContactCell>* pCells)
{
    ContactCell cell = sCell(CONTACT_CELL_TEXTURE, pAsset, failed, CONTACT_TILE, 1);
    Vec2 size = TextureGetSize(pAsset);
    // The box says it is a texture.
    std::string shown(path);
    // The suffix is 8 characters long; the strict comparison leaves a path of nothing but the
    // suffix as it is.
    if (shown.size() > 8 && shown.compare(shown.size() - 8, 8, ".texture") == 0)
        shown.resize(shown.size() - 8);
    sAddPathLines(pFont, shown.c_str(), CONTACT_TILE.x, &cell.mLabels);
    cell.mLabels.push_back(XStringFormat("%d x %d", (int)size.x, (int)size.y).CStr());
    sAppend(std::move(cell), pCells);
}

// One cell per action (the whole animation when it has none), its first, last and two
// evenly spaced frames between, all fitted in the same place.
static void sAddFlanimAction(const char* path, XAsset* pAsset, bool failed, const char* action, XAsset* pFont,
                             std::vector<ContactCell>* pCells)
{
    ContactCell cell = sCell(CONTACT_CELL_FLANIM, pAsset, failed, CONTACT_TILE, CONTACT_FLANIM_FRAMES);
    cell.mAction = action != nullptr ? action : "";
    int start = 0, count = 1;
    float fps = 0.0f;
    // Start and count are preset to a single frame at 0, and the call receives them as its
    // outputs. A null action stands for the whole animation.
    FlanimFindAction(pAsset, action, &start, &count, &fps);
    std::string frames;
    for (int i = 0; i < CONTACT_FLANIM_FRAMES; i++)
    {
        // Spreads four picks over the range with both ends included: ten frames from 20 give 20,
        // 23, 26 and 29. A short action repeats frames: two frames from 0 give 0, 0, 1 and 1. The
        // numbers count from the start of the animation, not of the action.
        int frame = start + (int)std::lround((double)(count - 1) * i / (CONTACT_FLANIM_FRAMES - 1));
        RectF bounds;
        FlanimGetBoundsAtFrame(pAsset, nullptr, frame, &bounds);
        // The first frame's bounds are taken as they are, since a union with the zeroed rectangle
        // would pull the origin in. Sharing one union gives the four boxes the same scale and
        // position, so movement between frames stays visible.
        cell.mBounds = i == 0 ? bounds : RectUnion(cell.mBounds, bounds);
        cell.mMoments.push_back(frame);
        frames += XStringFormat(" %d", frame).CStr();
    }
    // The width of the four boxes with the margins between them, as sAppend works it out, so the
    // labels do not stick out of the cell.
    float width = (float)CONTACT_FLANIM_FRAMES * (CONTACT_TILE.x + CONTACT_MARGIN) - CONTACT_MARGIN;
    cell.mLabels.push_back(sFitTail(pFont, strncmp(path, "res/", 4) == 0 ? path + 4 : path, width));
    std::string name = action != nullptr ? XStringFormat("\"%s\"", action).CStr() : "(whole animation)";
    cell.mLabels.push_back(sFitTail(pFont, name + ", frames" + frames, width));
    sAppend(std::move(cell), pCells);
}

static void sAddFlanim(const char* path, XAsset* pAsset, bool failed, float, XAsset* pFont,
                       std::vector<ContactCell>* pCells)
{
    const Flanim* pDef = FlanimGetDef(pAsset);
    // A count of zero leaves the loop below without a turn, so exactly one of the two paths adds
    // cells.
    if (pDef->mActionCount <= 0)
        sAddFlanimAction(path, pAsset, failed, nullptr, pFont, pCells);
    for (int i = 0; i < pDef->mActionCount; i++)
        sAddFlanimAction(path, pAsset, failed, pDef->mActions[i].mActionName, pFont, pCells);
}

// The steps a fresh system runs before it ends; 0 when it is still going after the span.
static int sParticleLife(XAsset* pParticle)
{
    ParticleSystem* pSystem = ParticleCreateAtVec2(pParticle, Vec2{0.0f, 0.0f});
    if (pSystem == nullptr)
        return 0;
    int steps = 0;
    // A trial run at the origin that is never drawn; sDrawParticleMoment creates systems of its
    // own. A system that ends on the very last step of the span still counts as ended.
    while (steps < CONTACT_PARTICLE_SPAN && !pSystem->mDone)
    {
        ParticleUpdate(pSystem);
        steps++;
    }
    int life = pSystem->mDone ? steps : 0;
    ParticleDestroy(pSystem);
    return life;
}

static void sAddParticle(const char* path, XAsset* pAsset, bool failed, float, XAsset* pFont,
                         std::vector<ContactCell>* pCells)
{
    ContactCell cell = sCell(CONTACT_CELL_PARTICLE, pAsset, failed, CONTACT_PARTICLE_BOX, CONTACT_PARTICLE_MOMENTS);
    int life = sParticleLife(pAsset);
    // Multiplying before dividing keeps the integer fractions exact enough: a life of 60 gives 10,
    // 30 and 50. A life of 1 would give 0 each time, so the maximum makes it run at least one
    // step.
    for (int i = 0; i < CONTACT_PARTICLE_MOMENTS; i++)
        cell.mMoments.push_back(life > 0 ? std::max(1, life * (2 * i + 1) / (2 * CONTACT_PARTICLE_MOMENTS))
                                         : kParticleSteps[i]);
    float width = CONTACT_PARTICLE_MOMENTS * (CONTACT_PARTICLE_BOX.x + CONTACT_MARGIN) - CONTACT_MARGIN;
    cell.mLabels.push_back(sFitTail(pFont, strncmp(path, "res/", 4) == 0 ? path + 4 : path, width));
    std::string span = life > 0 ? XStringFormat("it ends after %d", life).CStr()
                                : XStringFormat("still going after %d", CONTACT_PARTICLE_SPAN).CStr();
    cell.mLabels.push_back(XStringFormat("after %d, %d and %d steps of 10 ms (%s)", cell.mMoments[0], cell.mMoments[1],
                                         cell.mMoments[2], span.c_str())
                               .CStr());
    sAppend(std::move(cell), pCells);
}

static void sAddFont(const char* path, XAsset* pAsset, bool failed, float pageWidth, XAsset* pFont,
                     std::vector<ContactCell>* pCells)
{
    // The cell spans the page between its margins, so a font gets a row to itself.
    float width = pageWidth - 2.0f * CONTACT_MARGIN;
    int height = FontGetHeight(pAsset);
    // The 8 extra pixels are the 4 on each side by which sDrawFont insets the text; the sample's
    // width below gives up the same 8.
    ContactCell cell = sCell(CONTACT_CELL_FONT, pAsset, failed, Vec2{width, (float)height + 8.0f}, 1);
    // Measured with the font on show, which also draws the sample, while the label is measured
    // with pFont.
    cell.mText = sFitHead(pAsset, kFontSample, width - 8.0f);
    cell.mLabels.push_back(sFitTail(pFont, XStringFormat("%s, %d pixels high", path, height).CStr(), width));
    sAppend(std::move(cell), pCells);
}

// Reads the decoded samples in pieces into the lowest and highest value per column; false for
// data that does not play.
static bool sSoundWave(XAsset* pSound, int columns, std::vector<float>* pWave, float* pPeak)
{
    const DefSoundImportData* pData = SoundGetDef(pSound)->pSoundImportData;
    // Leaving here opens nothing and does not touch pWave or pPeak, so sAddSound can fall back to
    // a card.
    if (pData == nullptr || !SoundDataIsPlayable(pData))
        return false;
    int sampleBytes = pData->bitsPerSample / 8;
    int frameBytes = pData->numChannels * sampleBytes;
    // Frames count moments in time, whatever the channels: 176400 bytes of 16-bit stereo are 44100
    // frames of 4 bytes.
    int64_t frames = pData->decodedSize / frameBytes;
    // Set up by hand with just the sound, for reading and not for playing. The same instance
    // serves all the chunks, so a decoder attached to it lasts until the close after the loop.
    SoundInstance instance = {};
    instance.mPlayedSound = pSound;
    instance.mSound = pSound;
    std::vector<uint8_t> chunk((size_t)CONTACT_SOUND_CHUNK_FRAMES * frameBytes);
    // Two values per column, the lowest at column * 2 and the highest after it. Both start at 0,
    // so the lowest is never above 0 nor the highest below it, and a column that no frame falls
    // into, as in a very short sound, stays flat.
    pWave->assign((size_t)columns * 2, 0.0f);
    *pPeak = 0.0f;
    for (int64_t first = 0; first < frames; first += CONTACT_SOUND_CHUNK_FRAMES)
    {
        // The last chunk is cut to what is left: 40000 frames are read as 16384, 16384 and 7232.
        int count = (int)std::min<int64_t>(CONTACT_SOUND_CHUNK_FRAMES, frames - first);
        SoundReadBits(instance, (int)(first * frameBytes), chunk.data(), count * frameBytes);
        // Runs over single samples, the channels interleaved. Dividing i by the channel count
        // gives the frame, so the samples of both stereo channels widen the same column.
        for (int i = 0; i < count * pData->numChannels; i++)
        {
            // Either format is scaled to -1 up to just under 1: a 16-bit -32768 and an 8-bit 0
            // both become -1.
            const uint8_t* pSample = &chunk[(size_t)i * sampleBytes];
            // 16-bit samples are signed little-endian, 8-bit ones unsigned about 128.
            float value = sampleBytes == 2 ? (float)(int16_t)(pSample[0] | pSample[1] << 8) / 32768.0f
                                           : ((float)pSample[0] - 128.0f) / 128.0f;
            // Worked out in 64 bits, as frames times columns can pass the range of an int. For
            // 44100 frames on 1000 columns, frame 22050 falls in column 500 and the last frame,
            // 44099, in 999, so the index stays below columns.
            size_t column = (size_t)((first + i / pData->numChannels) * columns / frames);
            (*pWave)[column * 2] = std::min((*pWave)[column * 2], value);
            (*pWave)[column * 2 + 1] = std::max((*pWave)[column * 2 + 1], value);
            *pPeak = std::max(*pPeak, std::fabs(value));
        }
    }
    // Only a sound read through a decoder has this set; without it there is no reader to close.
    if (instance.mDecoderData != nullptr)
        SoundOggReaderClose(instance);
    return true;
}

static std::string sSoundInfo(XAsset* pSound, float peak)
{
    // Used without a null check: sAddSound calls this only after sSoundWave has returned true,
    // which requires the data.
    const DefSoundImportData* pData = SoundGetDef(pSound)->pSoundImportData;
    int frameBytes = pData->numChannels * pData->bitsPerSample / 8;
    float seconds = (float)(pData->decodedSize / frameBytes) / (float)pData->sampleRate;
    // Relative to full scale: a peak of 1 is 0 dB, 0.5 is about -6 dB. Silence has no logarithm
    // and is set to minus infinity directly.
    float decibels = peak > 0.0f ? 20.0f * std::log10(peak) : -INFINITY;
    return XStringFormat("%.2f s, %d Hz, %s, peak %.2f (%.1f dB)", seconds, pData->sampleRate,
                         pData->numChannels == 1 ? "mono" : "stereo", peak, decibels)
        .CStr();
}

static void sAddCard(const char* path, XAsset* pAsset, bool failed, const char* what, XAsset* pFont,
                     std::vector<ContactCell>* pCells)
{
    // A box of no height: the cell consists of its labels, and ContactSheetDrawCell skips the box
    // drawing.
    ContactCell cell = sCell(CONTACT_CELL_CARD, pAsset, failed, Vec2{CONTACT_TILE.x, 0.0f}, 1);
    sAddPathLines(pFont, path, CONTACT_TILE.x, &cell.mLabels);
    cell.mLabels.push_back(sFitTail(pFont, what, CONTACT_TILE.x));
    sAppend(std::move(cell), pCells);
}

// A sound made only of permutations has no samples of its own: they are rows of their own.
static void sAddSound(const char* path, XAsset* pAsset, bool failed, float pageWidth, XAsset* pFont,
                      std::vector<ContactCell>* pCells)
{
    float width = pageWidth - 2.0f * CONTACT_MARGIN;
    ContactCell cell = sCell(CONTACT_CELL_SOUND, pAsset, failed, Vec2{width, CONTACT_WAVE_HEIGHT}, 1);
    float peak = 0.0f;
    // One column per pixel of the box, which is how sDrawSound lays them out. When there are no
    // samples to read, the cell prepared above is dropped and a card takes its place.
    if (!sSoundWave(pAsset, (int)width, &cell.mWave, &peak))
    {
        int permutations = SoundGetDef(pAsset)->permutationCount;
        sAddCard(path, pAsset, failed, XStringFormat("sound of %d permutations", permutations).CStr(), pFont, pCells);
        return;
    }
    cell.mLabels.push_back(sFitTail(pFont, std::string(path) + ", " + sSoundInfo(pAsset, peak), width));
    sAppend(std::move(cell), pCells);
}

// One signature for all adders, so the table can hold them; those with a fixed box size leave the
// page width unnamed.
typedef void (*ContactAddFunc)(const char* path, XAsset* pAsset, bool failed, float pageWidth, XAsset* pFont,
                               std::vector<ContactCell>* pCells);

static const struct
{
    int32_t mAssetType;
    ContactAddFunc mAdd;
} kContactAdders[] = {
    {ASSET_TYPE_TEXTURE, sAddTexture}, {ASSET_TYPE_FLANIM, sAddFlanim}, {ASSET_TYPE_PARTICLE, sAddParticle},
    {ASSET_TYPE_FONT, sAddFont},       {ASSET_TYPE_SOUND, sAddSound},
};

// Looks the asset's type up in kContactAdders and lets that adder append one or more cells; types
// not in the table get a card with their name. A failed asset that is not null takes the same way,
// so its failure copy is drawn and marked. The cells keep the asset pointer, which must stay valid
// until they are drawn.
void ContactSheetAddCells(const char* path, XAsset* pAsset, bool failed, float pageWidth, XAsset* pLabelFont,
                          std::vector<ContactCell>* pCells)
{
    if (pAsset == nullptr)
    {
        // Failed whatever the caller passed, and the cell's asset stays null, which works because
        // a card draws nothing from it.
        sAddCard(path, nullptr, true, "not an asset path", pLabelFont, pCells);
        return;
    }
    for (const auto& adder : kContactAdders)
    {
        if (adder.mAssetType == pAsset->assetType)
        {
            adder.mAdd(path, pAsset, failed, pageWidth, pLabelFont, pCells);
            return;
        }
    }
    sAddCard(path, pAsset, failed, XStringFormat("%s, loaded", AssetTypeGetName(pAsset->assetType)).CStr(),
             pLabelFont, pCells);
}

// ---- Drawing ----

static void sFillChecker(RectF box)
{
    SpriteFillRect(box, CONTACT_CHECKER_DARK);
    int columns = (int)std::ceil(RectWidth(box) / CONTACT_CHECKER);
    int rows = (int)std::ceil(RectHeight(box) / CONTACT_CHECKER);
    for (int row = 0; row < rows; row++)
    {
        // Starting at 0 on even rows and 1 on odd ones staggers the light squares over the dark
        // fill.
        for (int column = row % 2; column < columns; column += 2)
        {
            float x = box.x0 + (float)column * CONTACT_CHECKER;
            float y = box.y0 + (float)row * CONTACT_CHECKER;
            // Clipped at the box's edge, since its size need not be a multiple of 8: a height of
            // 150 takes 19 rows, the last one 6 pixels high.
            SpriteFillRect(RectF{x, y, std::min(x + CONTACT_CHECKER, box.x1), std::min(y + CONTACT_CHECKER, box.y1)},
                           CONTACT_CHECKER_LIGHT);
        }
    }
}

// At its own size, shrunk to fit, centred on whole pixels.
static void sDrawTexture(const ContactCell& cell, RectF box, int)
{
    sFillChecker(box);
    Vec2 size = TextureGetSize(cell.mAsset);
    // An empty texture leaves just the checker, and the divisions below need sizes above zero.
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // The 1 in the list keeps small textures from being enlarged. In the 192 x 150 box a 384 x 150
    // texture gets scale 0.5 and is drawn at 192 x 75.
    float scale = std::min({1.0f, RectWidth(box) / size.x, RectHeight(box) / size.y});
    Vec2 drawn = {std::round(size.x * scale), std::round(size.y * scale)};
    float x = std::floor(box.x0 + (RectWidth(box) - drawn.x) / 2.0f);
    float y = std::floor(box.y0 + (RectHeight(box) - drawn.y) / 2.0f);
    SpriteDrawRectUV(cell.mAsset, RectSetXYWH(x, y, drawn.x, drawn.y), RectF{0.0f, 0.0f, 1.0f, 1.0f},
                     SpriteColorSet(255, 255, 255, 255), nullptr);
}

// The frame shown without in-betweens, its layers' bounds over all the cell's frames fitted in
// the box at most at their own size.
static void sDrawFlanimFrame(const ContactCell& cell, RectF box, int boxIndex)
{
    sFillChecker(box);
    FlanimInstance* pFlanim = FlanimCreate(cell.mAsset);
    if (pFlanim == nullptr)
        return;
    // Must come before the time is set, which is worked out from the start frame and frame count
    // of the action being played. The empty name kept in the cell turns back into null, the whole
    // animation.
    FlanimPlayAction(pFlanim, cell.mAction.empty() ? nullptr : cell.mAction.c_str(), FLANIM_PLAY_CLAMP, 1.0f);
    pFlanim->mNoInterpolation = true;
    // mMoments holds frames of the whole animation, while the time is a fraction of the action.
    // Frame 23 in ten frames from 20 gives 3.25 / 9, about 0.36; the last, 29, would give 9.25 / 9
    // and is held at 1. A single frame takes time 0, as its divisor would be 0.
    int frame = cell.mMoments[(size_t)boxIndex];
    // A quarter past the frame, so rounding cannot show its neighbour.
    pFlanim->mTime = pFlanim->mFrameCount > 1
                         ? std::min(1.0f, ((float)(frame - pFlanim->mStartFrame) + 0.25f) / (float)(pFlanim->mFrameCount - 1))
                         : 0.0f;
    Vec2 size = RectSize(cell.mBounds);
    float scale = 1.0f;
    // The 4 pixels taken off leave 2 free on each side. Empty bounds keep scale 1 and avoid a
    // division by zero.
    if (size.x > 0.0f && size.y > 0.0f)
        scale = std::min({1.0f, (RectWidth(box) - 4.0f) / size.x, (RectHeight(box) - 4.0f) / size.y});
    Vec2 center = RectCenter(box);
    Vec2 middle = RectCenter(cell.mBounds);
    FlanimSetScale(pFlanim, scale, scale);
    // Puts the middle of the scaled bounds on the box's centre: with a middle of (40, -20) and
    // scale 0.5 the position is the centre minus (20, -10).
    FlanimSetPosition(pFlanim, Vec2{center.x - middle.x * scale, center.y - middle.y * scale});
    FlanimDraw(pFlanim);
    FlanimDestroy(pFlanim);
}

// A fresh system run for the moment's steps, placed a little below the box's middle since most
// effects rise from their spot.
static void sDrawParticleMoment(const ContactCell& cell, RectF box, int boxIndex)
{
    SpriteFillRect(box, CONTACT_NIGHT);
    ParticleSystem* pSystem = ParticleCreateAtVec2(cell.mAsset, Vec2{0.0f, 0.0f});
    if (pSystem == nullptr)
        return;
    // Each box starts over from step 0 and does not continue the box before it, so the third one
    // of a lasting effect runs all 150 steps. A system that ends sooner stops there.
    for (int step = 0; step < cell.mMoments[(size_t)boxIndex] && !pSystem->mDone; step++)
        ParticleUpdate(pSystem);
    // The system is simulated at the origin and moved into the box only when drawn; 0.6 of the 220
    // pixel height puts the spot 132 pixels below the top.
    Mat4 place;
    Mat4FromTranslation(&place, Vec3{RectCenter(box).x, box.y0 + RectHeight(box) * 0.6f, 0.0f});
    ParticleDrawMatrix(pSystem, place);
    ParticleDestroy(pSystem);
}

static void sDrawFont(const ContactCell& cell, RectF box, int)
{
    SpriteFillRect(box, CONTACT_SLATE);
    DrawString(cell.mText.c_str(), box.x0 + 4.0f, box.y0 + 4.0f, cell.mAsset, ColorRgbaI{255, 255, 255, 255},
               TA_TOP_LEFT);
}

static void sDrawSound(const ContactCell& cell, RectF box, int)
{
    SpriteFillRect(box, CONTACT_NIGHT);
    float middle = std::floor(RectCenter(box).y);
    // Two pixels stay free above and below a full-scale wave: a height of 96 gives 46 each way.
    float half = RectHeight(box) / 2.0f - 2.0f;
    SpriteFillRect(RectF{box.x0, middle, box.x1, middle + 1.0f}, CONTACT_SLATE);
    for (size_t column = 0; column * 2 + 1 < cell.mWave.size(); column++)
    {
        // Screen y grows downwards, so the highest value gives the top. With 46 pixels each way, a
        // high of 0.5 reaches 23 pixels up. The extra pixel at the bottom keeps a silent column
        // visible as a line one pixel high.
        float x = box.x0 + (float)column;
        float top = middle - std::round(cell.mWave[column * 2 + 1] * half);
        float bottom = middle - std::round(cell.mWave[column * 2] * half) + 1.0f;
        SpriteFillRect(RectF{x, top, x + 1.0f, bottom}, CONTACT_WAVE);
    }
}

// Fills the card's slot in the table below; cards have boxes of no height, so ContactSheetDrawCell
// does not get to call it.
static void sDrawCard(const ContactCell&, RectF, int) {}

typedef void (*ContactDrawFunc)(const ContactCell& cell, RectF box, int boxIndex);

// Indexed by ContactCellKind.
static const ContactDrawFunc kContactDrawers[CONTACT_CELL_KIND_COUNT] = {
    sDrawTexture, sDrawFlanimFrame, sDrawParticleMoment, sDrawFont, sDrawSound, sDrawCard,
};

void ContactSheetDrawCell(const ContactCell& cell, uint32_t number, XAsset* pLabelFont)
{
    // Seeded from the cell's number, so random values drawn from gRandom repeat each time the cell
    // is drawn. A cell that crosses two bands is drawn once in each, and its halves have to match.
    // Seeding happens once per cell, not per box.
    RandomSeed(&gRandom, number + 1);
    for (int i = 0; i < cell.mBoxCount && cell.mBoxSize.y > 0.0f; i++)
    {
        float x = cell.mPos.x + (float)i * (cell.mBoxSize.x + CONTACT_MARGIN);
        kContactDrawers[cell.mKind](cell, RectSetXYWH(x, cell.mPos.y, cell.mBoxSize.x, cell.mBoxSize.y), i);
    }
    // Follows the height sAppend worked out: box, gap, then one line height per label. A change to
    // either side needs the same change in the other.
    float y = cell.mPos.y + cell.mBoxSize.y + CONTACT_LABEL_GAP;
    ColorRgbaI color = cell.mFailed ? CONTACT_FAILED : CONTACT_LABEL;
    for (const std::string& line : cell.mLabels)
    {
        DrawString(line.c_str(), cell.mPos.x, y, pLabelFont, color, TA_TOP_LEFT);
        y += CONTACT_LINE_HEIGHT;
    }
    // After the loop y stands on the extra line that sAppend reserved for failed cells.
    if (cell.mFailed)
        DrawString("FAILED", cell.mPos.x, y, pLabelFont, color, TA_TOP_LEFT);
}
