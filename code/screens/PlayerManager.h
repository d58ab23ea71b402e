// The profile list: every profile file of the save folder held in memory, and saving. A profile
// file is "player<N>.sav" in the save folder, N 0..999 written without sign or leading zero: the
// 8-byte header (magic, version) and then the player record byte for byte. A save replaces the
// file whole; a file not taken as it was is first copied aside unchanged.
#pragma once

#include "core/XString.h"

#include <cstdint>
#include <cstdio>

struct Player;

constexpr int MAX_PLAYERS = 8;
constexpr int MAX_PLAYER_FILE_NUMBER = 999;
constexpr int32_t PLAYER_FILE_NUMBER_NONE = -1;     // a profile kept in memory only
constexpr uint32_t PLAYER_FILE_MAGIC = 0xACEACE00;
constexpr uint32_t PLAYER_FILE_VERSION = 30;
constexpr int PLAYER_FILE_HEADER_SIZE = 8;
constexpr long PLAYER_FILE_SIZE = 26840;            // header and record
constexpr long PLAYER_FILE_OLD_MIN_SIZE = 48;       // an older version: header and identity
constexpr int MAX_PLAYER_FILE_NOTES = 32;

// What became of a profile file that was not taken as it was.
enum PlayerFileOutcome : int32_t
{
    PLAYER_FILE_TAKEN = 0,      // as it was: no note
    PLAYER_FILE_REFUSED,        // left untouched; its number is kept from new profiles
    PLAYER_FILE_RESET,          // copied aside, then loaded as a new profile (identity kept if it could be)
    PLAYER_FILE_UPDATED,        // an older version: copied aside, identity kept, the rest new
    PLAYER_FILE_REPAIRED,       // copied aside, then each bad entry cleared or clamped
};

// For the title screen to tell the player; the log has every detail.
struct PlayerFileNote
{
    int32_t mFileNumber;
    int32_t mOutcome;           // PlayerFileOutcome
    uint32_t mVersion;          // as the file gave it; 0 when unread
    const char* mReason;        // constant text: the first thing wrong with the file
    char mCopyName[32];         // the copy aside, "" when none was made
};

class PlayerManager
{
public:
    PlayerManager();
    ~PlayerManager();                               // deletes every profile it holds

    // Loads the files in file-number order, at most MAX_PLAYERS; every file found keeps its
    // number from new profiles.
    void LoadAllPlayers();
    void LoadPlayerFile(const char* fileName);      // a bare name as found in the folder
    // Reads and checks one open file into a zeroed record; true when the record is usable. The
    // note tells how it was taken.
    bool ReadPlayerFile(FILE* pFile, Player* pPlayer, const char* path, PlayerFileNote* pNote);
    void AddPlayer(const char* name);               // creates, initialises, saves and appends one
    bool SavePlayerFile(Player* pPlayer);           // false, with a message, when the file is unchanged
    XString GetPlayerFilePath(int fileNumber);
    Player* FindPlayer(const char* name);           // the first with exactly that name, or null
    void RenamePlayer(const char* name, const char* newName);
    void DeletePlayer(const char* name);            // the last with that name, and its file
    void DeletePlayerFile(Player* pPlayer);
    Player* GetPlayerLastAccessed();                // the greatest time stamp; the first on a tie

    int32_t mNumPlayers = 0;
    Player* mPlayers[MAX_PLAYERS] = {};             // from mNumPlayers on null
    int32_t mLastFileNumber = 0;                    // the highest number seen or given
    uint8_t mFileNumberUsed[MAX_PLAYER_FILE_NUMBER + 1] = {};   // found in the folder or given
    int32_t mNumFileNotes = 0;
    PlayerFileNote mFileNotes[MAX_PLAYER_FILE_NOTES] = {};     // the first files not taken as they were
};

extern PlayerManager* gPlayerManager;   // made by the game's start-up, freed at its shutdown

// The N of a canonical profile file name "player<N>.sav", or PLAYER_FILE_NUMBER_NONE.
int PlayerFileNumberFromName(const char* fileName);
// "Player File Error: <text>" on the debugger output and in the log.
void PlayerFileError(const char* text);
