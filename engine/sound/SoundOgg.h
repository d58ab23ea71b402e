// Ogg Vorbis conversion: PCM encoded for storage, and stored streams decoded piece by piece.
// Decoded sound is always 16-bit signed little-endian PCM with interleaved channels.
#pragma once

#include <cstdint>

struct DefSoundImportData;
struct OggVorbis_File;
struct SoundInstance;
struct XAsset;
class XString;

// The decoder of one stream. It reads the stored bytes of its asset's sound data, or of a
// record in memory when it has no asset.
struct SoundOggReader
{
    OggVorbis_File* mVorbisFile;    // null when the stream did not open: reads give silence
    XAsset* mAsset;
    DefSoundImportData* mSoundData; // read directly when mAsset is null
    int32_t mPosition;              // next byte of the stored stream to read
    int64_t mNextFrame;             // the frame a read gives without seeking; -1 after a failed seek
};

// Replaces the record's PCM bits by an Ogg Vorbis stream of the same audio (VBR, quality 0.4)
// and marks it OGG; false, with the record unchanged, when it cannot be encoded.
bool SoundConvertPcmToOgg(DefSoundImportData& soundData);
// The same at a VBR quality of -0.1..1 with the given stream serial: equal input, quality and
// serial give equal bytes, so rebuilt content stays the same.
bool SoundEncodePcmToOgg(DefSoundImportData& soundData, float quality, int serial);
// Fills rate, channels, 16 bits and decodedSize from the record's Ogg Vorbis bits; false when
// the stream does not open, its chained streams differ, it decodes to more than 2 GB or claims
// more frames than its packets hold (*pWhy, when given, then says which).
bool SoundOggGetInfo(DefSoundImportData& soundData, XString* pWhy = nullptr);

// Whether stored bytes hold their streams whole: each logical stream closed by its end-of-stream
// page, no packet left open, no page cut off. When not, *pWhat says what is missing ("its last page
// holds 100 of its 4000 bytes"). Bytes that are no Ogg pages at all are for the decoder to refuse.
bool SoundOggIsWhole(const uint8_t* pBytes, int byteCount, XString* pWhat);

// The instance's decoder over its played sound; the first read opens it.
void SoundOggReadBits(SoundInstance& instance, int offset, void* pDestination, int size);
void SoundOggReaderOpen(SoundInstance& instance);
void SoundOggReaderClose(SoundInstance& instance);   // nothing when it has none

// A reader over an asset's sound data (pSoundData null) or over a record (pAsset null). Never
// null: a stream that does not open is reported once and reads as silence.
SoundOggReader* SoundOggReaderNew(XAsset* pAsset, DefSoundImportData* pSoundData);
void SoundOggReaderFree(SoundOggReader* pReader);
// Decodes size bytes from the byte offset of the decoded sound; both are multiples of a frame.
// Sequential reads never seek. Past the stream's real end the rest is silence, and only there: a
// read from before it (a loop's start) decodes again.
void SoundOggReaderRead(SoundOggReader* pReader, int offset, void* pDestination, int size);
const DefSoundImportData* SoundOggReaderGetSoundData(const SoundOggReader* pReader);
