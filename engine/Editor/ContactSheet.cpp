#include "ContactSheet.h"

#include "ContactSheetLocal.h"

#include "app/AppInterface.h"
#include "app/GameState.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "import/Image.h"
#include "import/Png.h"
#include "render/Alignment.h"
#include "render/Font.h"
#include "render/GraphicsInterface.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

#include "WinSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

static const char kManifestPath[] = "res/manifest.txt";
static const char kLabelFontPath[] = "sys/debugfont.font";
// Screens of rows in one picture file: image viewers refuse much taller pictures, and a part
// stays well inside the largest image block. A longer sheet goes on in "<name>-2.png" and on.
constexpr int CONTACT_PART_SCREENS = 20;
constexpr ColorRgbaI CONTACT_PAGE = {59, 51, 66, 255};
constexpr ColorRgbaI CONTACT_TITLE = {242, 201, 76, 255};

struct ContactSheet
{
    std::vector<ContactCell> mCells;
    int mDrawn;
    int mFailed;
    int mPageWidth;
    int mPageHeight;
    int mHeight;                // of the whole sheet
};

// The fields of a manifest row: path, group, status, origin, note.
static std::vector<std::string> sSplitRow(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start))
    {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// The paths of the group's `make` rows in manifest order; false, with the reason, when the
// manifest cannot be read or has no row of the group.
static bool sReadGroupPaths(const char* group, std::vector<std::string>* pPaths)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    if (!AssetUtilReadFileBytes(kManifestPath, &pBytes, &size))
    {
        fprintf(stderr, "-contact_sheet: cannot read %s\n", kManifestPath);
        return false;
    }
    std::istringstream file(std::string((const char*)pBytes, (size_t)size));
    XFree(pBytes);
    bool known = false;
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields = sSplitRow(line);
        if (fields.size() < 3 || fields[1] != group)
            continue;
        known = true;
        if (fields[2] == "make")
            pPaths->push_back(fields[0]);
    }
    if (!known)
        fprintf(stderr, "-contact_sheet: %s has no group \"%s\"\n", kManifestPath, group);
    return known;
}

// Through the catalog as the game loads it; null for a path the catalog refuses. A texture's atlas
// link is checked as its first draw would check it: a font's page whose glyphs moved onto an atlas
// page is loaded again from its source, and counts as failed when that fails. What the asset refers
// to is loaded too: one that holds its failure copy (its source missing or refused, a font's page,
// a sound's permutation) is drawn or played in its place, so the row fails, naming it in *pWhy.
static XAsset* sLoadRow(const std::string& path, bool* pFailed, std::string* pWhy)
{
    XAsset* pAsset = nullptr;
    if (!AssetPtrFromPathChecked(path.c_str(), 0, &pAsset) || pAsset == nullptr)
    {
        *pFailed = true;
        return nullptr;
    }
    AssetGetPtr(pAsset);
    if (pAsset->assetType == ASSET_TYPE_TEXTURE)
        TextureCheckAtlas(pAsset);
    *pFailed = pAsset->assetLocation == ASSET_LOCATION_FAILURE;
    XAsset* pReferred = *pFailed ? nullptr : AssetUtilLoadReferences(pAsset);
    if (pReferred != nullptr)
    {
        *pFailed = true;
        *pWhy = std::string(" needs ") + pReferred->assetPath.CStr() + ", which does not read";
    }
    return pAsset;
}

static void sAddRows(ContactSheet* pSheet, const std::vector<std::string>& paths, XAsset* pLabelFont)
{
    for (size_t i = 0; i < paths.size() && PlatformStopSignal() == 0; i++)
    {
        const std::string& path = paths[i];
        bool failed = false;
        std::string why;
        XAsset* pAsset = sLoadRow(path, &failed, &why);
        if (failed)
        {
            printf("failed: %s%s\n", path.c_str(), why.c_str());
            pSheet->mFailed++;
        }
        else
            pSheet->mDrawn++;
        ContactSheetAddCells(path.c_str(), pAsset, failed, (float)pSheet->mPageWidth, pLabelFont, &pSheet->mCells);
    }
}

// Cells flow left to right in rows, rows down one tall sheet, under the title; a cell that
// would cross into the next part starts a row at that part's top.
static void sLayout(ContactSheet* pSheet, float top)
{
    float x = CONTACT_MARGIN, y = top, rowHeight = 0.0f;
    float right = (float)pSheet->mPageWidth - CONTACT_MARGIN;
    float partHeight = (float)(CONTACT_PART_SCREENS * pSheet->mPageHeight);
    float partEnd = partHeight;
    for (ContactCell& cell : pSheet->mCells)
    {
        if (x > CONTACT_MARGIN && x + cell.mSize.x > right)
        {
            x = CONTACT_MARGIN;
            y += rowHeight + CONTACT_MARGIN;
            rowHeight = 0.0f;
        }
        if (y + cell.mSize.y > partEnd - CONTACT_MARGIN && y > partEnd - partHeight + CONTACT_MARGIN)
        {
            x = CONTACT_MARGIN;
            y = partEnd + CONTACT_MARGIN;
            rowHeight = 0.0f;
            partEnd += partHeight;
        }
        cell.mPos = Vec2{x, y};
        x += cell.mSize.x + CONTACT_MARGIN;
        rowHeight = std::max(rowHeight, cell.mSize.y);
    }
    pSheet->mHeight = (int)std::ceil(y + rowHeight + CONTACT_MARGIN);
}

// One band of the sheet drawn as a frame of the screen, the sheet moved up by the band's top,
// and read back before the frame is presented. A cell across two bands is drawn in both.
static bool sDrawBand(const ContactSheet& sheet, int top, const char* title, XAsset* pLabelFont, uint32_t* pPixels)
{
    if (!gGraphicsInterface->StartFrame() || !gGraphicsInterface->BeginScene())
        return false;
    float width = (float)sheet.mPageWidth, height = (float)sheet.mPageHeight;
    gGraphicsInterface->SetViewport(RectI{0, 0, sheet.mPageWidth, sheet.mPageHeight});
    SpriteDrawBegin();
    const Vec2 corners[4] = {{0.0f, (float)-top}, {width, (float)-top}, {0.0f, height - (float)top},
                             {width, height - (float)top}};
    SpriteSetScreenQuadTransform(corners);
    SpriteFillRect(RectF{0.0f, (float)top, width, (float)top + height}, CONTACT_PAGE);
    DrawString(title, CONTACT_MARGIN, CONTACT_MARGIN, pLabelFont, CONTACT_TITLE, TA_TOP_LEFT);
    for (size_t i = 0; i < sheet.mCells.size(); i++)
    {
        const ContactCell& cell = sheet.mCells[i];
        if (cell.mPos.y < (float)top + height && cell.mPos.y + cell.mSize.y > (float)top)
            ContactSheetDrawCell(cell, (uint32_t)i, pLabelFont);
    }
    SpriteResetScreenTransform();
    SpriteDrawEnd();
    bool read = gGraphicsInterface->ReadRenderTarget(pPixels, sheet.mPageWidth, sheet.mPageHeight);
    gGraphicsInterface->EndScene();
    return read;
}

// The part's rows, drawn a band at a time.
static bool sDrawPart(const ContactSheet& sheet, int top, int rows, const char* title, XAsset* pLabelFont,
                      ImageSpec* pImage)
{
    if (!ImageSpecAllocate(pImage, sheet.mPageWidth, rows, TEXTUREFORMAT_ARGB0888, "contact sheet"))
        return false;
    std::vector<uint32_t> band((size_t)sheet.mPageWidth * (size_t)sheet.mPageHeight);
    bool drawn = true;
    for (int done = 0; done < rows && drawn; done += sheet.mPageHeight)
    {
        // A stop signal leaves the part undrawn.
        if (PlatformStopSignal() != 0)
            return false;
        drawn = sDrawBand(sheet, top + done, title, pLabelFont, band.data());
        int bandRows = std::min(sheet.mPageHeight, rows - done);
        memcpy(pImage->pImage + (size_t)done * pImage->pitch, band.data(), (size_t)bandRows * pImage->pitch);
    }
    if (!drawn)
        fprintf(stderr, "-contact_sheet: the graphics back end did not draw or read back the sheet\n");
    return drawn;
}

// The file of a part: the one asked for, then "<name>-2.png" and on.
static std::string sPartFile(const std::string& outputFile, int part)
{
    if (part == 0)
        return outputFile;
    bool png = outputFile.size() > 4 && outputFile.compare(outputFile.size() - 4, 4, ".png") == 0;
    std::string stem = png ? outputFile.substr(0, outputFile.size() - 4) : outputFile;
    return stem + "-" + std::to_string(part + 1) + (png ? ".png" : "");
}

static bool sWriteSheet(const ContactSheet& sheet, const char* title, XAsset* pLabelFont, const char* outputFile)
{
    int partHeight = CONTACT_PART_SCREENS * sheet.mPageHeight;
    for (int part = 0; part * partHeight < sheet.mHeight; part++)
    {
        std::string file = sPartFile(outputFile, part);
        int top = part * partHeight;
        ImageSpec image = {};
        // A stop signal while the part was drawn leaves it unwritten, and those after it.
        bool written = sDrawPart(sheet, top, std::min(partHeight, sheet.mHeight - top), title, pLabelFont, &image) &&
                       PlatformStopSignal() == 0 && PngWriteImageSpecToFile(&image, file.c_str());
        ImageSpecFree(&image);
        if (!written && PlatformStopSignal() != 0)
            return false;
        if (!written)
        {
            fprintf(stderr, "-contact_sheet: cannot write %s\n", file.c_str());
            return false;
        }
        if (part > 0)
            fprintf(stderr, "-contact_sheet: the sheet goes on in %s\n", file.c_str());
    }
    return true;
}

// The parts are one set: every one is written, and the parts an older, longer sheet left after
// them go, or none changes. An old part the commit cannot let go, or a part the abort cannot put
// back, fails the run with a line naming it.
static bool sWriteSheetParts(const ContactSheet& sheet, const char* title, XAsset* pLabelFont, const char* outputFile)
{
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    bool written = sWriteSheet(sheet, title, pLabelFont, outputFile);
    int parts = (sheet.mHeight + CONTACT_PART_SCREENS * sheet.mPageHeight - 1) / (CONTACT_PART_SCREENS * sheet.mPageHeight);
    for (int part = parts; written && XFileExists(sPartFile(outputFile, part).c_str()); part++)
        written = XFileReplaceRemove(sPartFile(outputFile, part).c_str());
    bool ended = written ? XFileReplaceSetCommit(pSet) : XFileReplaceSetAbort(pSet);
    if (!ended)
        fprintf(stderr, "-contact_sheet: %s\n", XFileReplaceGetFailure());
    return written && ended;
}

bool ContactSheetRun(const char* group, const char* outputFile)
{
    std::vector<std::string> paths;
    if (!sReadGroupPaths(group, &paths))
        return false;
    // A sheet drawn with an engine asset's failure copy would look drawn and show nothing true.
    // What reading them says goes to the log too, where the refusal points for the reason.
    XLogCopyDebugOutput(true);
    XAsset* pUnread = AssetUtilLoadEngineAssets(nullptr, 0);
    XLogCopyDebugOutput(false);
    if (pUnread != nullptr)
    {
        fprintf(stderr, "-contact_sheet: the sheet is drawn with %s, which does not read (the log says why)\n",
                pUnread->assetPath.CStr());
        return false;
    }
    ContactSheet sheet = {};
    sheet.mPageWidth = gAppInterface->mWidth;
    sheet.mPageHeight = gAppInterface->mHeight;
    XAsset* pLabelFont = AssetPtrFromPath(kLabelFontPath, ASSET_TYPE_FONT);
    // The game's pools live for the sheet only.
    bool ownGame = !GameIsInitialized();
    if (ownGame)
        GameInitialize(nullptr);
    sAddRows(&sheet, paths, pLabelFont);
    bool written = true;
    if (!sheet.mCells.empty() && PlatformStopSignal() == 0)
    {
        // A tall sheet takes a while to draw and write.
        printf("%s: drawing %d rows\n", group, (int)paths.size());
        fflush(stdout);
        std::string title = std::string(group) + ": " + std::to_string(paths.size()) + " shipped assets";
        sLayout(&sheet, CONTACT_MARGIN * 2.0f + CONTACT_LINE_HEIGHT);
        written = sWriteSheetParts(sheet, title.c_str(), pLabelFont, outputFile);
    }
    if (ownGame)
        GameDispose();
    // The counts of a sheet a stop signal cut short would pass for the group's.
    if (PlatformStopSignal() != 0)
        return false;
    printf("%s: %d drawn, %d failed\n", group, sheet.mDrawn, sheet.mFailed);
    fflush(stdout);
    return written && sheet.mFailed == 0;
}
