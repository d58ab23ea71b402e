/*
 * Reads the version, the bone names and the key text of a XAN file through XmlReader, then splits
 * the key text into lines and fills one BoneTransform per bone per frame. The names must come
 * first, because the bone count in the key text is checked against them. AnimReadXan and
 * AnimReadXanText differ only in where the text comes from. AnimImportFromSource reads into fresh
 * import data and gives it to the animation only when everything was read.
 */
#include "AnimImport.h"

#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XNumberText.h"
#include "core/XString.h"
#include "data/AnimSchema.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/XmlReader.h"
#include "math/Mat3.h"
#include "math/RigidTransform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

constexpr int XAN_LINE_MAX = 255;              // a value line of three numbers fits many times over
constexpr int XAN_HEADER_LINES = 4;            // bone count, frame count, two ignored
constexpr int XAN_LINES_PER_BONE = 5;          // scale, three rotation rows, translation
constexpr int XAN_LINES_PER_FRAME = 2;         // an ignored line, the root's translation
// The limit also keeps the byte count passed to XMallocZero within an int.
constexpr int64_t XAN_MAX_KEYS = 1 << 21;      // 80 MB of keys: one block

// Lines are separated by any run of CR and LF, so blank lines vanish.
struct XanLines
{
    const char* pCursor;
    const char* pEnd;
};

// Hands out a pointer into the text, not terminated, and a length without the line end:
// "a\r\n\r\nb" gives "a", then "b", then false. A line holding only spaces still counts as a line.
static bool sXanNextLine(XanLines* pLines, const char** ppStart, int* pLength)
{
    while (pLines->pCursor < pLines->pEnd && (*pLines->pCursor == '\r' || *pLines->pCursor == '\n'))
        pLines->pCursor++;
    if (pLines->pCursor == pLines->pEnd)
        return false;
    *ppStart = pLines->pCursor;
    while (pLines->pCursor < pLines->pEnd && *pLines->pCursor != '\r' && *pLines->pCursor != '\n')
        pLines->pCursor++;
    *pLength = (int)(pLines->pCursor - *ppStart);
    return true;
}

// Takes the cursor by value, so counting ahead leaves the caller's position alone.
static int64_t sXanCountLines(XanLines lines)
{
    const char* pStart;
    int length;
    int64_t count = 0;
    while (sXanNextLine(&lines, &pStart, &length))
        count++;
    return count;
}

// The next line as a terminated string; a line too long for any value fails.
static bool sXanCopyLine(XanLines* pLines, char (&line)[XAN_LINE_MAX + 1])
{
    const char* pStart;
    int length;
    // The length limit leaves room for the terminating NUL in the caller's array.
    if (!sXanNextLine(pLines, &pStart, &length) || length > XAN_LINE_MAX)
        return false;
    memcpy(line, pStart, (size_t)length);
    line[length] = 0;
    return true;
}

// Exactly three finite numbers separated by blanks: a NaN or an infinity in a key would spread
// through every bone below it.
static bool sXanReadLine(XanLines* pLines, float* pValues)
{
    char line[XAN_LINE_MAX + 1];
    if (!sXanCopyLine(pLines, line))
        return false;
    const char* text = line;
    for (int i = 0; i < 3; i++)
    {
        // The blank demanded before the second and third number stops "1-2 3" from passing as 1,
        // -2 and 3.
        if ((i > 0 && !XNumberTextIsBlankChar(*text)) || !XNumberTextReadFloat(&text, &pValues[i]))
            return false;
    }
    // Anything but blanks after the third number fails, so a line of four numbers is refused.
    return XNumberTextIsBlank(text);
}

// A whole number (its first word); anything out of the 64-bit range fails.
static bool sXanReadCount(XanLines* pLines, int64_t* pValue)
{
    char line[XAN_LINE_MAX + 1];
    if (!sXanCopyLine(pLines, line))
        return false;
    char* pEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would fail a good number.
    errno = 0;
    long long value = strtoll(line, &pEnd, 10);
    if (pEnd == line || errno != 0)
        return false;
    *pValue = value;
    return true;
}

static bool sXanSkipLine(XanLines* pLines)
{
    const char* pStart;
    int length;
    return sXanNextLine(pLines, &pStart, &length);
}

// Scale, the rotation rows (for row vectors: transposed into ours) and the translation.
static bool sXanReadBone(XanLines* pLines, BoneTransform* pOut)
{
    // Row 0 is the scale, rows 1 to 3 the rotation, row 4 the translation.
    float values[XAN_LINES_PER_BONE][3];
    for (float* pRow : values)
    {
        if (!sXanReadLine(pLines, pRow))
            return false;
    }
    Mat3 rows, rotation;
    Mat3FromRows(&rows, Vec3{values[1][0], values[1][1], values[1][2]}, Vec3{values[2][0], values[2][1], values[2][2]},
                 Vec3{values[3][0], values[3][1], values[3][2]});
    // For a quarter turn taking x to y the file's first row is 0 1 0; the transpose makes it the
    // first column, as column vectors need.
    Mat3Transpose(&rotation, rows);
    QuatFromMat3(&pOut->r, rotation);
    pOut->s = Vec3{values[0][0], values[0][1], values[0][2]};
    pOut->t = Vec3{values[4][0], values[4][1], values[4][2]};
    return true;
}

static bool sAnimExtractDataFromText(const XString& text, DefAnimImportData* pData)
{
    XanLines lines = {text.CStr(), text.CStr() + strlen(text.CStr())};
    int64_t boneCount, frameCount;
    if (!sXanReadCount(&lines, &boneCount) || !sXanReadCount(&lines, &frameCount))
        return false;
    // The file's count leaves out the root, which sXanReadBoneList added: 2 bones here go with 3
    // names. Passing these checks also bounds both counts, so the casts to int below lose nothing.
    if (boneCount + 1 != pData->boneNameCount || frameCount < 1 || frameCount > XAN_MAX_KEYS)
        return false;
    int n = (int)boneCount;
    int frames = (int)frameCount;
    // What the frames need must be there before anything is allocated for them.
    int64_t needed = XAN_HEADER_LINES - 2 + (int64_t)frames * (XAN_LINES_PER_FRAME + (int64_t)n * XAN_LINES_PER_BONE);
    // With 2 bones and 10 frames there are 30 keys, and needed is 2 + 10 * (2 + 2 * 5) = 122
    // lines. The header counts for 2 because its two count lines are already consumed.
    int64_t keys64 = (int64_t)frames * (n + 1);
    // Lines beyond the needed ones are accepted and ignored.
    if (keys64 > XAN_MAX_KEYS || sXanCountLines(lines) < needed)
        return false;
    int keys = (int)keys64;
    // Counts and block are stored before parsing, so after a failure halfway the caller can still
    // free them through pData.
    pData->frameCount = frames;
    pData->boneTransformCount = keys;
    pData->pBoneTransforms = (BoneTransform*)XMallocZero(keys * (int)sizeof(BoneTransform));
    // The two ignored header lines; the count above has shown that they exist.
    sXanSkipLine(&lines);
    sXanSkipLine(&lines);
    for (int f = 0; f < frames; f++)
    {
        // Keys lie frame after frame, root first: bone b of frame f is at f * (n + 1) + b, so with
        // 2 bones frame 4 starts at 12.
        BoneTransform* pFrame = &pData->pBoneTransforms[(size_t)f * (n + 1)];
        float t[3];
        if (!sXanSkipLine(&lines) || !sXanReadLine(&lines, t))
            return false;
        // The file gives the root a translation only; its rotation and scale stay neutral.
        pFrame[0] = BoneTransform{QUAT_IDENTITY, Vec3{t[0], t[1], t[2]}, Vec3{1.0f, 1.0f, 1.0f}};
        for (int b = 1; b <= n; b++)
        {
            if (!sXanReadBone(&lines, &pFrame[b]))
                return false;
        }
    }
    return true;
}

// Does not check for room: sXanReadBoneList does so before adding each name from the file.
static void sXanAddBoneName(DefAnimImportData* pData, const char* name)
{
    DefAnimBoneName& entry = pData->pBoneNames[pData->boneNameCount++];
    DefinitionSetHashedName(&entry.boneName, &entry.boneNameHash, name);
    entry.structBoneIndex = -1;
}

static bool sXanReadBoneList(XmlReader* pReader, DefAnimImportData* pData)
{
    pData->pBoneNames = (DefAnimBoneName*)XMallocZero(ANIM_IMPORT_MAX_BONES * (int)sizeof(DefAnimBoneName));
    // The root takes index 0, matching the first key of each frame.
    sXanAddBoneName(pData, "Root[0]");
    // A close tag that does not match must leave the token in place, so that the BONE open tag is
    // still there for the next call. Any other content fails there, which ends the loop.
    while (!XmlReadExpectCloseTag(pReader, "BONELIST"))
    {
        XString name;
        if (!XmlReadExpectOpenTag(pReader, "BONE") || !XmlReadText(pReader, &name) ||
            pData->boneNameCount >= ANIM_IMPORT_MAX_BONES)
            return false;
        sXanAddBoneName(pData, name);
        if (!XmlReadExpectCloseTag(pReader, "BONE"))
            return false;
    }
    return true;
}

static bool sXanRead(XmlReader* pReader, DefAnimImportData* pData)
{
    int version = 0;
    XString text;
    // The chain stops at the first failure, so the elements must appear in exactly this order and
    // nothing after a wrong version is read.
    return XmlReadExpectOpenTag(pReader, "Root") && XmlReadExpectOpenTag(pReader, "VERSION") &&
           XmlReadTextInt(pReader, &version) && version == ANIM_IMPORT_XAN_VERSION &&
           XmlReadExpectCloseTag(pReader, "VERSION") && XmlReadExpectOpenTag(pReader, "BONELIST") &&
           sXanReadBoneList(pReader, pData) && XmlReadExpectOpenTag(pReader, "DATA") &&
           XmlReadText(pReader, &text) && sAnimExtractDataFromText(text, pData) &&
           XmlReadExpectCloseTag(pReader, "DATA") && XmlReadExpectCloseTag(pReader, "Root");
}

bool AnimReadXan(const char* path, DefAnimImportData* pData)
{
    XmlReader reader;
    XmlReaderInit(&reader);
    // No early return, so the reader is disposed after a failed open or read too.
    bool read = XmlReaderOpenFile(&reader, path) && sXanRead(&reader, pData);
    XmlReaderDispose(&reader);
    return read;
}

bool AnimReadXanText(const char* text, DefAnimImportData* pData)
{
    XmlReader reader;
    XmlReaderInit(&reader);
    bool read = XmlReaderOpenMemory(&reader, text) && sXanRead(&reader, pData);
    XmlReaderDispose(&reader);
    return read;
}

bool AnimImportFromSource(const char*, DefHeader* pDefHeader, const XString& sourcePath)
{
    // Reading into separate data keeps the animation's present keys intact when the file turns out
    // bad.
    DefAnimImportData* pData = (DefAnimImportData*)DefinitionNew(gpDefAnimImportDataDefMap);
    if (!AnimReadXan(sourcePath, pData))
    {
        XDebugPrintf("anim reimport reading xan '%s'", sourcePath.CStr());
        DefinitionDelete(pData, gpDefAnimImportDataDefMap);
        return false;
    }
    Animation* pDef = (Animation*)pDefHeader->pDefinition;
    // The old data goes before its pointer is overwritten; from then on the animation holds pData.
    if (pDef->pAnimImportData != nullptr)
        DefinitionDelete(pDef->pAnimImportData, gpDefAnimImportDataDefMap);
    pDef->pAnimImportData = pData;
    pDef->runTimeData = nullptr;
    return true;
}
