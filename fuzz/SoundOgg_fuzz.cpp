// The Ogg Vorbis reader over any stored stream: whether it is whole, the facts SoundOggGetInfo
// finds, then the decoded sound read in pieces, and read as a looping sound streams it, each of which
// must equal one whole read. A stream that does not open reads as silence. Decoding stops at a bound,
// so a stream claiming hours stays quick.
#include "FuzzSupport.h"

#include "core/XString.h"
#include "data/SoundSchema.h"
#include "sound/SoundOgg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

constexpr int FUZZ_MAX_DECODED_BYTES = 1 << 18;

// vorbisfile itself loses a few bytes on some damaged headers (its own ov_fopen does too). A fast
// unwind stops in libvorbis, which keeps no frame pointers, so the stack may not show vorbisfile.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

static std::vector<uint8_t> sRead(DefSoundImportData* pSound, int size, int pieceFrames, int frameBytes)
{
    std::vector<uint8_t> decoded((size_t)size);
    SoundOggReader* pReader = SoundOggReaderNew(nullptr, pSound);
    for (int offset = 0; offset < size;)
    {
        int piece = std::min(pieceFrames * frameBytes, size - offset);
        SoundOggReaderRead(pReader, offset, decoded.data() + offset, piece);
        offset += piece;
    }
    SoundOggReaderFree(pReader);
    return decoded;
}

// As a looping sound streams: pieces to the end, on past it from the start, twice over; the second
// pass, pieced otherwise, must give the first's bytes.
static std::vector<uint8_t> sReadLooping(DefSoundImportData* pSound, int size, int pieceFrames, int frameBytes)
{
    std::vector<uint8_t> passes((size_t)size * 2);
    SoundOggReader* pReader = SoundOggReaderNew(nullptr, pSound);
    int piece = pieceFrames * frameBytes;
    for (int at = 0; at < 2 * size;)
    {
        int offset = at % size;
        int count = std::min(piece, size - offset);
        SoundOggReaderRead(pReader, offset, passes.data() + at, count);
        at += count;
    }
    SoundOggReaderFree(pReader);
    return std::vector<uint8_t>(passes.begin() + size, passes.end());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    // An exact-size copy, so a read past the stream's end is caught.
    uint8_t* pBytes = (uint8_t*)malloc(size > 0 ? size : 1);
    memcpy(pBytes, data, size);
    DefSoundImportData sound = {};
    sound.soundStorageFormat = SOUND_STORAGE_OGG;
    sound.bits = pBytes;
    sound.bitsCount = (int32_t)size;
    sound.numChannels = 1;
    SoundOggGetInfo(sound);

    // As a tool run reads the stream first: a cut one is named.
    XString cut;
    if (SoundOggIsWhole(pBytes, (int)size, &cut) != cut.IsEmpty())
        FuzzFail("a cut stream without its reason, or a whole one with one");

    int frameBytes = 2 * sound.numChannels;
    int decodedSize = std::min(sound.decodedSize, FUZZ_MAX_DECODED_BYTES);
    decodedSize = std::max(decodedSize - decodedSize % frameBytes, frameBytes);
    int pieceFrames = size > 0 ? data[0] % 97 + 1 : 1;
    std::vector<uint8_t> whole = sRead(&sound, decodedSize, INT_MAX / 8, frameBytes);
    if (sRead(&sound, decodedSize, pieceFrames, frameBytes) != whole)
        FuzzFail("reading in pieces differs from one whole read");
    if (sReadLooping(&sound, decodedSize, pieceFrames, frameBytes) != whole)
        FuzzFail("a looping read's second pass differs from the first");
    free(pBytes);
    return 0;
}
