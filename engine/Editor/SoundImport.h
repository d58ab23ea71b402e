// Sound import: a sound asset's data from its source — a RIFF WAVE file (kept as PCM or encoded to
// Ogg Vorbis), an Ogg Vorbis file (taken unchanged) or an ".xmlsound" file that replaces the sound's
// definition — and, in the web build, an MP3 made by Debian's "lame" encoder.
#pragma once

class XString;
struct DefHeader;
struct DefSoundImportData;
struct DefSoundImportSpec;

constexpr int SOUND_IMPORT_WAV_FORMAT_MAX = 143;        // bytes of a "fmt " chunk we read
constexpr int SOUND_IMPORT_WAV_FORMAT_MIN = 16;         // PCM's fields end here
constexpr int SOUND_IMPORT_MAX_BYTES = 99999999;        // the heap's largest block
constexpr float SOUND_IMPORT_ENCODE_QUALITY = 0.3f;     // -encode_sound's Vorbis quality

// The sound type's import operation. False, with a message, when the source cannot be read.
bool SoundImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath);

// Each fills the record (allocated with the schema's defaults) and is false, with a message, on
// failure; the record's bits are then the caller's to free with the record.
bool ReadWav(const char* sourcePath, DefSoundImportData* pData, const DefSoundImportSpec* pSpec);
bool SoundImportOgg(const char* sourcePath, DefSoundImportData* pData, const DefSoundImportSpec* pSpec);
// The web build's MP3, made beside the asset's compiled file, read in and then deleted.
bool SoundImportMp3(const char* assetPath, const char* sourcePath, DefSoundImportData* pData,
                    const DefSoundImportSpec* pSpec);

// Runs a program with its argument vector (null-terminated; never through a shell) and waits for
// it; true when it started and exited with status 0.
bool RunProcess(const char* const* arguments);

// "-encode_sound": a WAVE file's samples as an Ogg Vorbis file whose stream serial is the CRC of
// the output's file name, so a rebuild gives the same bytes; the file's folders are made. False,
// with a message, on failure.
bool SoundEncodeWavFile(const char* wavPath, const char* oggPath);
