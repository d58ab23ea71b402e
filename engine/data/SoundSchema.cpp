/*
 * Describes sound assets and their import settings. A Sound holds playback values, an array of
 * permutations that each refer to a sound asset, and a pointer to the imported samples. The import
 * settings form a map of their own, tied to the rest only by the shared format table.
 */
#include "SoundSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "core/EnumTable.h"

static const EnumTableEntry sSoundFormatTable[] = {
    {0, "UNKNOWN"}, {1, "PCM"}, {2, "OGG"}, {3, "WAV"}, {4, "XMLSOUND"}, {5, "MP3"}, {0, nullptr},
};

// bits holds bitsCount bytes and carries the hardware-buffer flag; soundStorageFormat tells how
// those bytes are encoded.
static DefField sDefSoundImportDataFields[] = {
    DEF_INT(DefSoundImportData, sampleRate, 0),
    DEF_INT(DefSoundImportData, bitsPerSample, 0),
    DEF_INT(DefSoundImportData, numChannels, 0),
    DEF_INT(DefSoundImportData, decodedSize, 0),
    DEF_ENUM(DefSoundImportData, soundStorageFormat, 0, sSoundFormatTable),
    DefFlags(DEF_ARRAY(DefSoundImportData, bits, bitsCount, "uint8"), DEF_FLAG_HW_BUFFER),
};
static DefMap sDefSoundImportDataDefMap = DefMapMake("DefSoundImportData", sizeof(DefSoundImportData),
                                                     sDefSoundImportDataFields);
DefMap* gpDefSoundImportDataDefMap = RegisterDefMapBeforeMain(&sDefSoundImportDataDefMap);

static DefField sDefSoundPermutationFields[] = {
    DEF_ASSET(DefSoundPermutation, soundasset, ASSET_TYPE_SOUND, ""),
};
static DefMap sDefSoundPermutationDefMap = DefMapMake("DefSoundPermutation", sizeof(DefSoundPermutation),
                                                      sDefSoundPermutationFields);
DefMap* gpDefSoundPermutationDefMap = RegisterDefMapBeforeMain(&sDefSoundPermutationDefMap);

// Starts at 2, OGG, where the imported data starts at 0, UNKNOWN: settings left out ask for OGG,
// but stored samples claim no format until one is set.
static DefField sDefSoundImportSpecFields[] = {
    DEF_ENUM(DefSoundImportSpec, soundFormat, 2, sSoundFormatTable),
};
static DefMap sDefSoundImportSpecDefMap = DefMapMake("DefSoundImportSpec", sizeof(DefSoundImportSpec),
                                                     sDefSoundImportSpecFields);
DefMap* gpDefSoundImportSpecDefMap = RegisterDefMapBeforeMain(&sDefSoundImportSpecDefMap);

// A sound that sets nothing gets volume 1, pitch range 0, maxSimulatanious 3 and a minimum overlap
// time of 50 ms.
static DefField sSoundFields[] = {
    DEF_FLOAT(Sound, pitchRange, 0.0f),
    DEF_FLOAT(Sound, volume, 1.0f),
    DEF_INT(Sound, maxSimulatanious, 3),
    DEF_INT(Sound, minOverlapTime, 50),
    DEF_ARRAY(Sound, permutation, permutationCount, "DefSoundPermutation"),
    DefFlags(DEF_SUBDEF(Sound, pSoundImportData, "DefSoundImportData", nullptr), DEF_FLAG_NO_TEXT),
};
static DefMap sSoundDefMap = DefMapMake("Sound", sizeof(Sound), sSoundFields, 0, ASSET_TYPE_SOUND);
DefMap* gpSoundDefMap = RegisterDefMapBeforeMain(&sSoundDefMap);
