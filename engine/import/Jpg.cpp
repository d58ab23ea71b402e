#include "Jpg.h"

#include "Image.h"

#include "core/XLog.h"
#include "core/XString.h"
#include "render/TextureFormat.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg's fatal errors jump back to the decoder; every message goes to the debugger output,
// naming what was read.
struct JpgErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
    const char* name;
};

static void sJpgOutputMessage(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    XDebugPrintf("libjpeg: %s: %s", message, ((const JpgErrorManager*)cinfo->err)->name);
}

static void sJpgErrorExit(j_common_ptr cinfo)
{
    sJpgOutputMessage(cinfo);
    longjmp(((JpgErrorManager*)cinfo->err)->jump, 1);
}

// What the decoder reads at a time, for the line of a file that ends early. The decoder reads its
// image data a few bytes ahead, so a file that lacks only its EOI marker may end inside it too.
enum JpgPart
{
    JPG_PART_HEADER = 0,
    JPG_PART_IMAGE = 1,
    JPG_PART_END = 2,
};

// The whole image is handed over at the first request for data; a second request means the
// data ended early, which fails the decode instead of suspending it.
struct JpgMemorySource
{
    jpeg_source_mgr pub;
    const uint8_t* pBytes;
    size_t byteCount;
    bool handedOver;
    const char* name;                        // for messages
    JpgPart part;
};

static void sJpgReportCut(j_decompress_ptr cinfo)
{
    const JpgMemorySource* pSource = (const JpgMemorySource*)cinfo->src;
    if (pSource->part == JPG_PART_HEADER)
        XDebugLogPrintf("%s is cut short: it ends inside its header", pSource->name);
    else if (pSource->part == JPG_PART_IMAGE)
        XDebugLogPrintf("%s is cut short: it ends without its EOI marker, inside its image data at row %u of %u",
                        pSource->name, cinfo->output_scanline, cinfo->output_height);
    else
        XDebugLogPrintf("%s is cut short: it ends without its EOI marker", pSource->name);
}

static void sJpgInitSource(j_decompress_ptr cinfo)
{
    ((JpgMemorySource*)cinfo->src)->handedOver = false;
}

static boolean sJpgFillInputBuffer(j_decompress_ptr cinfo)
{
    JpgMemorySource* pSource = (JpgMemorySource*)cinfo->src;
    if (pSource->handedOver)
    {
        sJpgReportCut(cinfo);
        ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    if (pSource->byteCount == 0)
        ERREXIT(cinfo, JERR_INPUT_EMPTY);
    pSource->pub.next_input_byte = pSource->pBytes;
    pSource->pub.bytes_in_buffer = pSource->byteCount;
    pSource->handedOver = true;
    return TRUE;
}

static void sJpgSkipInputData(j_decompress_ptr cinfo, long byteCount)
{
    jpeg_source_mgr* pSource = cinfo->src;
    if (byteCount <= 0)
        return;
    while ((size_t)byteCount > pSource->bytes_in_buffer)
    {
        byteCount -= (long)pSource->bytes_in_buffer;
        sJpgFillInputBuffer(cinfo);
    }
    pSource->next_input_byte += byteCount;
    pSource->bytes_in_buffer -= (size_t)byteCount;
}

static void sJpgTermSource(j_decompress_ptr) {}

// libjpeg calls it as it reads, so a scan past the limit is refused between its header and its data.
static void sJpgMonitorProgress(j_common_ptr cinfo)
{
    j_decompress_ptr pInfo = (j_decompress_ptr)cinfo;
    if (pInfo->input_scan_number <= JPG_MAX_SCANS)
        return;
    XDebugLogPrintf("%s is refused: it has more than %d scans", ((JpgMemorySource*)pInfo->src)->name,
                    JPG_MAX_SCANS);
    longjmp(((JpgErrorManager*)cinfo->err)->jump, 1);
}

struct JpgDecoder
{
    jpeg_decompress_struct cinfo;
    JpgErrorManager error;
    JpgMemorySource source;
    jpeg_progress_mgr progress;
    const char* name;                        // for messages
    ImageSpec* pDest;
    bool allocate;                           // the file reader makes the destination's buffer
};

static bool sJpgRefuse(const JpgDecoder* pDecoder, const char* problem)
{
    XDebugPrintf("JPEG image of %d x %d refused because %s: %s", (int)pDecoder->cinfo.output_width,
                 (int)pDecoder->cinfo.output_height, problem, pDecoder->name);
    return false;
}

// What the image must be before any pixel is decoded.
static bool sJpgCheckImage(const JpgDecoder* pDecoder)
{
    const jpeg_decompress_struct& cinfo = pDecoder->cinfo;
    const ImageSpec* pDest = pDecoder->pDest;
    if (cinfo.output_components != 3)
        return sJpgRefuse(pDecoder, "it has other than 3 components");
    if ((int)cinfo.output_height > MAX_ROWS)
        return sJpgRefuse(pDecoder, XStringFormat("it has more than the %d rows JPEG images may", MAX_ROWS));
    if (pDecoder->allocate)
        return true;
    if (pDest->width != (int)cinfo.output_width || pDest->height != (int)cinfo.output_height)
        return sJpgRefuse(pDecoder, "its size differs from the texture's");
    if (pDest->pImage == nullptr || pDest->pitch < pDest->width * 4 ||
        (pDest->format != TEXTUREFORMAT_ARGB0888 && pDest->format != TEXTUREFORMAT_ARGB8888))
        return sJpgRefuse(pDecoder, "the texture has no room for it");
    return true;
}

// A row holding R, G, B triples at its start becomes B, G, R, 255, from its end backwards.
static void sJpgExpandRow(uint8_t* pRow, int width)
{
    for (int x = width - 1; x >= 0; x--)
    {
        uint8_t r = pRow[x * 3];
        uint8_t g = pRow[x * 3 + 1];
        uint8_t b = pRow[x * 3 + 2];
        pRow[x * 4] = b;
        pRow[x * 4 + 1] = g;
        pRow[x * 4 + 2] = r;
        pRow[x * 4 + 3] = 0xFF;
    }
}

static bool sJpgReadRows(JpgDecoder* pDecoder)
{
    ImageSpec* pDest = pDecoder->pDest;
    for (int row = 0; row < pDest->height; row++)
    {
        JSAMPROW pRow = pDest->pImage + (size_t)row * pDest->pitch;
        if (jpeg_read_scanlines(&pDecoder->cinfo, &pRow, 1) != 1)
            return sJpgRefuse(pDecoder, "its rows stopped coming");
        sJpgExpandRow(pRow, pDest->width);
    }
    return true;
}

static bool sJpgDecodeImage(JpgDecoder* pDecoder)
{
    jpeg_decompress_struct* pInfo = &pDecoder->cinfo;
    pDecoder->source.part = JPG_PART_HEADER;
    jpeg_read_header(pInfo, TRUE);
    jpeg_calc_output_dimensions(pInfo);
    if (!sJpgCheckImage(pDecoder))
        return false;
    if (pDecoder->allocate && !ImageSpecAllocate(pDecoder->pDest, (int)pInfo->output_width,
                                                 (int)pInfo->output_height, TEXTUREFORMAT_ARGB0888, pDecoder->name))
        return false;
    pDecoder->source.part = JPG_PART_IMAGE;
    jpeg_start_decompress(pInfo);
    if (!sJpgReadRows(pDecoder))
        return false;
    pDecoder->source.part = JPG_PART_END;
    jpeg_finish_decompress(pInfo);
    return true;
}

// Under libjpeg's error jump: nothing on this frame changes after the jump is set.
static bool sJpgDecodeGuarded(JpgDecoder* pDecoder)
{
    if (setjmp(pDecoder->error.jump))
        return false;
    jpeg_create_decompress(&pDecoder->cinfo);
    pDecoder->cinfo.src = &pDecoder->source.pub;
    pDecoder->cinfo.progress = &pDecoder->progress;
    return sJpgDecodeImage(pDecoder);
}

static bool sJpgDecode(JpgDecoder* pDecoder, const uint8_t* pBytes, int byteCount)
{
    pDecoder->cinfo.err = jpeg_std_error(&pDecoder->error.pub);
    pDecoder->error.pub.error_exit = sJpgErrorExit;
    pDecoder->error.pub.output_message = sJpgOutputMessage;
    pDecoder->error.name = pDecoder->name;
    pDecoder->source.pub.init_source = sJpgInitSource;
    pDecoder->source.pub.fill_input_buffer = sJpgFillInputBuffer;
    pDecoder->source.pub.skip_input_data = sJpgSkipInputData;
    pDecoder->source.pub.resync_to_restart = jpeg_resync_to_restart;
    pDecoder->source.pub.term_source = sJpgTermSource;
    pDecoder->progress.progress_monitor = sJpgMonitorProgress;
    pDecoder->source.pBytes = pBytes;
    pDecoder->source.byteCount = (size_t)byteCount;
    pDecoder->source.name = pDecoder->name;
    bool decoded = sJpgDecodeGuarded(pDecoder);
    jpeg_destroy_decompress(&pDecoder->cinfo);
    return decoded;
}

static bool sJpgDecodeToNewImage(const uint8_t* pBytes, int byteCount, const char* name, ImageSpec* pImage)
{
    JpgDecoder decoder = {};
    decoder.name = name;
    decoder.pDest = pImage;
    decoder.allocate = true;
    if (sJpgDecode(&decoder, pBytes, byteCount))
        return true;
    ImageSpecFree(pImage);
    return false;
}

bool JpgImportFileToImageSpec(ImageSpec* pImage, const char* path)
{
    return ImageFileDecode(path, pImage, sJpgDecodeToNewImage);
}

bool JpgImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name)
{
    JpgDecoder decoder = {};
    decoder.name = name;
    decoder.pDest = pImage;
    return sJpgDecode(&decoder, pBytes, byteCount);
}
