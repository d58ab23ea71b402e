/*
 * Keeps the list of profiles and moves each one between memory and its numbered file. Loading
 * checks the header, reads or resets the record, repairs it, and copies the original file aside
 * before a changed record may join the list; a refused file yields no profile. Used file numbers
 * are tracked apart from the list, so a file that fails to load still blocks its number. The
 * manager owns the records it lists, while gPlayer merely points at one of them, so loading
 * restores that pointer and deleting clears it.
 */
#include "PlayerManager.h"

#include "Player.h"
#include "PlayerRepair.h"

#include "code/GameNew.h"
#include "core/XAssert.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XPlatform.h"

#include <cstring>
#include <ctime>

PlayerManager* gPlayerManager = nullptr;

struct PlayerFileHeader
{
    uint32_t mMagic;
    uint32_t mVersion;
};

// Two 4-byte fields and the 26832-byte record make a file of 26840 bytes.
static_assert(sizeof(PlayerFileHeader) == PLAYER_FILE_HEADER_SIZE &&
                  PLAYER_FILE_SIZE == PLAYER_FILE_HEADER_SIZE + (long)sizeof(Player),
              "the profile file is the header and the record");

// Bytes of an older version that are read: the header and the identity.
constexpr size_t PLAYER_FILE_OLD_IDENTITY_SIZE = offsetof(Player, mPennies);
// The header's 8 bytes plus 40 bytes of identity make 48, the least an older file must hold.
static_assert(PLAYER_FILE_OLD_MIN_SIZE == PLAYER_FILE_HEADER_SIZE + (long)PLAYER_FILE_OLD_IDENTITY_SIZE,
              "an older file is recognised by its header and identity");

constexpr int PLAYER_FILE_COPY_ATTEMPTS = 100;

void PlayerFileError(const char* text)
{
    XDebugLogPrintf("Player File Error: %s", text);
}

// "<reason>: <path>", reported, and noted as what became of the file and why.
static void sPlayerFileReport(PlayerFileNote* pNote, int32_t outcome, const char* reason, const char* path)
{
    // The note keeps the reason pointer itself and not a copy, so the text must outlive the note;
    // string literals do. A later report on the same note replaces the earlier outcome.
    char text[XLOG_MESSAGE_SIZE];
    XSnprintf(text, sizeof(text), "%s: %s", reason, path);
    PlayerFileError(text);
    pNote->mOutcome = outcome;
    pNote->mReason = reason;
}

// Accepts just the spelling that GetPlayerFilePath produces, so a name and its number match one to
// one. "player12.sav" gives 12, while "player012.sav" and "player.sav" give none. The suffix must
// end the name, which keeps copies such as "player7.sav.bad" from being loaded as profiles.
int PlayerFileNumberFromName(const char* fileName)
{
    static const char kPrefix[] = "player";
    static const char kSuffix[] = ".sav";
    if (strncmp(fileName, kPrefix, sizeof(kPrefix) - 1) != 0)
        return PLAYER_FILE_NUMBER_NONE;
    const char* pDigits = fileName + sizeof(kPrefix) - 1;
    int number = 0;
    int length = 0;
    // At most three digits, and a leading zero only in "0" itself.
    while (pDigits[length] >= '0' && pDigits[length] <= '9' && length < 4)
    {
        number = number * 10 + (pDigits[length] - '0');
        length++;
    }
    bool canonical = length >= 1 && length <= 3 && (pDigits[0] != '0' || length == 1) &&
                     strcmp(pDigits + length, kSuffix) == 0;
    return canonical ? number : PLAYER_FILE_NUMBER_NONE;
}

// ---- The list ----

PlayerManager::PlayerManager() {}

PlayerManager::~PlayerManager()
{
    for (int i = 0; i < mNumPlayers; i++)
        GameDelete(mPlayers[i]);
    mNumPlayers = 0;
}

XString PlayerManager::GetPlayerFilePath(int fileNumber)
{
    return XStringFormat("%splayer%d.sav", XGetSaveGameFolder(), fileNumber);
}

// Callers pass a valid number, since it indexes the table unchecked. Noting the same number twice
// changes nothing.
static void sPlayerManagerNoteNumber(PlayerManager* pList, int fileNumber)
{
    pList->mFileNumberUsed[fileNumber] = 1;
    if (fileNumber > pList->mLastFileNumber)
        pList->mLastFileNumber = fileNumber;
}

void PlayerManager::LoadAllPlayers()
{
    // A save killed before its commit leaves its temporary file; the profile itself is whole.
    XFileReplaceRemoveLeftovers(XGetSaveGameFolder());
    XFindFileData find;
    // The first pass only collects numbers, because a directory may list its files in any order.
    if (XFindFirstFile(XGetSaveGameFolder(), &find))
    {
        do
        {
            int number = PlayerFileNumberFromName(XFindFileGetName(&find));
            if (number != PLAYER_FILE_NUMBER_NONE)
                sPlayerManagerNoteNumber(this, number);
        } while (XFindNextFile(&find));
        XFindClose(&find);
    }
    // Loading by ascending number gives the list a stable order. Once the list is full the
    // remaining files are not read, but their numbers stay reserved by the first pass.
    for (int number = 0; number <= MAX_PLAYER_FILE_NUMBER && mNumPlayers < MAX_PLAYERS; number++)
    {
        if (mFileNumberUsed[number])
            LoadPlayerFile(XStringFormat("player%d.sav", number).CStr());
    }
}

// ---- Reading ----

static long sPlayerFileSize(FILE* pFile)
{
    if (fseek(pFile, 0, SEEK_END) != 0)
        return -1;
    long size = ftell(pFile);
    // Rewinds so that the next read starts at the header. A failure gives -1, which the caller
    // refuses as too small.
    return fseek(pFile, 0, SEEK_SET) == 0 ? size : -1;
}

static bool sPlayerFileRead(FILE* pFile, void* pBuffer, size_t size)
{
    return fread(pBuffer, 1, size, pFile) == size;
}

// Only the identity of an older version is read; the rest starts afresh.
static void sPlayerFileReadOlder(FILE* pFile, long size, Player* pPlayer, const char* path, PlayerFileNote* pNote)
{
    // The size is tested first, so a file cut off inside the identity is refused and not half
    // read.
    if (size < PLAYER_FILE_OLD_MIN_SIZE)
        sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Player file too small to update", path);
    else if (!sPlayerFileRead(pFile, pPlayer, PLAYER_FILE_OLD_IDENTITY_SIZE))
        sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Can't read player file to update", path);
    else
    {
        sPlayerFileReport(pNote, PLAYER_FILE_UPDATED, "Player file is an older version", path);
        // Init leaves the number, time and name alone, so the identity just read survives; the
        // rest of the record is still zero from its construction.
        pPlayer->Init();
    }
}

static void sPlayerFileReadCurrent(FILE* pFile, long size, Player* pPlayer, const char* path, PlayerFileNote* pNote)
{
    // With a wrong size nothing is read, not even the identity, and the defaults go into a blank
    // record.
    if (size != PLAYER_FILE_SIZE)
    {
        sPlayerFileReport(pNote, PLAYER_FILE_RESET, "Player file is wrong size", path);
        pPlayer->Init();
    }
    else if (!sPlayerFileRead(pFile, pPlayer, sizeof(Player)))
        sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Can't read player file", path);
    else if (!pPlayer->IsValid())
    {
        sPlayerFileReport(pNote, PLAYER_FILE_RESET, "Player not valid - resetting", path);
        // The full record was read here, so the identity is kept and everything behind it is
        // cleared before the defaults are set.
        pPlayer->Reset();
    }
}

bool PlayerManager::ReadPlayerFile(FILE* pFile, Player* pPlayer, const char* path, PlayerFileNote* pNote)
{
    // Starts as taken; the first check that fails replaces it. Reset and updated files also return
    // true, and only a refusal returns false.
    pNote->mOutcome = PLAYER_FILE_TAKEN;
    long size = sPlayerFileSize(pFile);
    PlayerFileHeader header;
    if (size < PLAYER_FILE_HEADER_SIZE)
        sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Player file is too small", path);
    else if (!sPlayerFileRead(pFile, &header, sizeof(header)))
        sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Can't read player file header", path);
    else if (header.mMagic != PLAYER_FILE_MAGIC)
        sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Player file is corrupted", path);
    else
    {
        // Noted before the comparison because the name of an older file's copy contains the
        // version.
        pNote->mVersion = header.mVersion;
        // A newer version is refused outright, since its layout is unknown here.
        if (header.mVersion > PLAYER_FILE_VERSION)
            sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Player file is wrong version", path);
        else if (header.mVersion < PLAYER_FILE_VERSION)
            sPlayerFileReadOlder(pFile, size, pPlayer, path, pNote);
        else
            sPlayerFileReadCurrent(pFile, size, pPlayer, path, pNote);
    }
    return pNote->mOutcome != PLAYER_FILE_REFUSED;
}

// ---- Copies aside ----

// "player<N>.sav.bad" (".v<version>" for an older one), numbered on when that name is taken.
static bool sPlayerFileCopyName(const PlayerFileNote& note, XString* pPath)
{
    XString base = note.mOutcome == PLAYER_FILE_UPDATED
                       ? XStringFormat("player%d.sav.v%u", note.mFileNumber, (unsigned)note.mVersion)
                       : XStringFormat("player%d.sav.bad", note.mFileNumber);
    // The first try uses the plain name and later ones add a number: "player3.sav.bad", then
    // "player3.sav.bad.2", up to ".100". When all of them exist the function gives up.
    for (int attempt = 1; attempt <= PLAYER_FILE_COPY_ATTEMPTS; attempt++)
    {
        XString name = attempt == 1 ? base : XStringFormat("%s.%d", base.CStr(), attempt);
        *pPath = XStringFormat("%s%s", XGetSaveGameFolder(), name.CStr());
        if (!XFileExists(pPath->CStr()))
            return true;
    }
    return false;
}

static bool sPlayerFileCopyBytes(FILE* pFile, const char* copyPath)
{
    XFileReplace copy;
    // Reading has moved the file position, so the copy must go back to the start to include the
    // header.
    if (fseek(pFile, 0, SEEK_SET) != 0 || !XFileReplaceBegin(&copy, copyPath))
        return false;
    char buffer[16384];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), pFile)) > 0)
        XFileReplaceWrite(&copy, buffer, read);
    // fread returns 0 both at the end and on an error, so the two are told apart here; a partial
    // copy is abandoned.
    if (ferror(pFile))
    {
        XFileReplaceAbort(&copy);
        return false;
    }
    return XFileReplaceCommit(&copy);
}

// The file as it was, under a name no earlier copy has; false (reported) when none could be made.
static bool sPlayerFileCopyAside(FILE* pFile, PlayerFileNote* pNote, const char* path)
{
    XString copyPath;
    if (!sPlayerFileCopyName(*pNote, &copyPath) || !sPlayerFileCopyBytes(pFile, copyPath.CStr()))
    {
        // Turning the outcome into a refusal makes the caller drop the changed record, so it can't
        // later be saved over a file that has no copy.
        sPlayerFileReport(pNote, PLAYER_FILE_REFUSED, "Can't copy player file aside; left as it is", path);
        return false;
    }
    // The copy's path was built as the folder followed by the name, so skipping the folder's
    // length leaves the name.
    const char* pName = copyPath.CStr() + strlen(XGetSaveGameFolder());
    XSnprintf(pNote->mCopyName, sizeof(pNote->mCopyName), "%s", pName);
    char text[XLOG_MESSAGE_SIZE];
    XSnprintf(text, sizeof(text), "%s copied aside to %s", path, pNote->mCopyName);
    PlayerFileError(text);
    return true;
}

static void sPlayerManagerKeepNote(PlayerManager* pList, const PlayerFileNote& note)
{
    // Files taken as they were need no note, and further notes are dropped once the array is full.
    if (note.mOutcome != PLAYER_FILE_TAKEN && pList->mNumFileNotes < MAX_PLAYER_FILE_NOTES)
        pList->mFileNotes[pList->mNumFileNotes++] = note;
}

// Read, mended, and copied aside unless taken as it was; null when refused.
static Player* sPlayerManagerReadOpenFile(PlayerManager* pList, FILE* pFile, const char* path, PlayerFileNote* pNote)
{
    // The constructor zeroes the record, which the reset and update paths rely on.
    Player* pPlayer = GameNew<Player>();
    if (pList->ReadPlayerFile(pFile, pPlayer, path, pNote))
    {
        const char* pReason = nullptr;
        // Repair also runs on reset and updated records, but then the earlier outcome and reason
        // stay.
        if (PlayerRepair(pPlayer, path, &pReason) > 0 && pNote->mOutcome == PLAYER_FILE_TAKEN)
        {
            pNote->mOutcome = PLAYER_FILE_REPAIRED;
            pNote->mReason = pReason;
        }
        // A file taken unchanged skips the copy; for the others a failed copy falls through to the
        // deletion below.
        if (pNote->mOutcome == PLAYER_FILE_TAKEN || sPlayerFileCopyAside(pFile, pNote, path))
            return pPlayer;
    }
    GameDelete(pPlayer);
    return nullptr;
}

// Loads one file and adds it to the list if it yields a record. Taking the number from the name
// matters when a file was duplicated by hand: if "player5.sav" holds a stored 3, keeping the 3
// would make later saves overwrite "player3.sav".
void PlayerManager::LoadPlayerFile(const char* fileName)
{
    int number = PlayerFileNumberFromName(fileName);
    if (number == PLAYER_FILE_NUMBER_NONE)
        return;
    // Even a file that fails to load keeps its number from new profiles.
    sPlayerManagerNoteNumber(this, number);
    XString path = GetPlayerFilePath(number);
    PlayerFileNote note = {number, PLAYER_FILE_TAKEN, 0, nullptr, ""};
    // Reading may make the record current for a moment; the application picks the current one.
    Player* pCurrent = gPlayer;
    Player* pPlayer = nullptr;
    FILE* pFile = XFileOpenToRead(path.CStr());
    if (pFile == nullptr)
        sPlayerFileReport(&note, PLAYER_FILE_REFUSED, "Can't open player file for reading", path.CStr());
    else
    {
        pPlayer = sPlayerManagerReadOpenFile(this, pFile, path.CStr(), &note);
        fclose(pFile);
    }
    // Init and Reset set gPlayer to the record being read, which may since have been deleted, so
    // the earlier pointer is put back on every path.
    gPlayer = pCurrent;
    sPlayerManagerKeepNote(this, note);
    if (pPlayer == nullptr)
        return;
    // The number in the file's name wins over the stored one.
    pPlayer->mFileNumber = number;
    XASSERT(mNumPlayers < MAX_PLAYERS);
    mPlayers[mNumPlayers++] = pPlayer;
}

// ---- New profiles and saving ----

static int sPlayerManagerLowestFreeNumber(const PlayerManager* pList)
{
    for (int number = 0; number <= MAX_PLAYER_FILE_NUMBER; number++)
    {
        if (!pList->mFileNumberUsed[number])
            return number;
    }
    return PLAYER_FILE_NUMBER_NONE;
}

// The number after the highest seen, else the lowest with no file; none when all are taken.
static int sPlayerManagerNewFileNumber(PlayerManager* pList)
{
    // With 7 as the highest number the next is 8, even if 2 is free; gaps are used only when the
    // top is reached. Deleting a profile does not clear its used flag, so its number is not handed
    // out again by this manager.
    int number = pList->mLastFileNumber < MAX_PLAYER_FILE_NUMBER ? pList->mLastFileNumber + 1
                                                                 : sPlayerManagerLowestFreeNumber(pList);
    if (number == PLAYER_FILE_NUMBER_NONE)
    {
        PlayerFileError("Every player file number is taken: the new profile is kept in memory only");
        return PLAYER_FILE_NUMBER_NONE;
    }
    sPlayerManagerNoteNumber(pList, number);
    return number;
}

// The identity is filled in before Init, which keeps it and also makes the new profile current. A
// failed save is reported, yet the profile still joins the list.
void PlayerManager::AddPlayer(const char* name)
{
    XASSERT(mNumPlayers < MAX_PLAYERS);
    // Allows names of at most 30 characters, which fit the 32-byte field with their terminator.
    XASSERTMSG(strlen(name) < MAX_PLAYER_NAME_LENGTH - 1, "aName.Length() < MAX_PLAYER_NAME_LENGTH - 1");
    Player* pPlayer = GameNew<Player>();
    pPlayer->mCreationTime = (uint32_t)time(nullptr);
    strcpy(pPlayer->mName, name);
    pPlayer->mFileNumber = sPlayerManagerNewFileNumber(this);
    pPlayer->Init();
    SavePlayerFile(pPlayer);
    mPlayers[mNumPlayers++] = pPlayer;
}

bool PlayerManager::SavePlayerFile(Player* pPlayer)
{
    // Such a profile lives in memory only; without this test it would have no proper file name.
    if (pPlayer->mFileNumber == PLAYER_FILE_NUMBER_NONE)
    {
        PlayerFileError("A profile without a file number is not saved");
        return false;
    }
    XASSERT(pPlayer->mFileNumber >= 0 && pPlayer->mFileNumber <= MAX_PLAYER_FILE_NUMBER);
    XString path = GetPlayerFilePath(pPlayer->mFileNumber);
    // The folder must exist before the replacement can be started.
    MakeDirectoriesInFullPath(path.CStr());
    XFileReplace replace;
    char text[XLOG_MESSAGE_SIZE];
    // Every quit saves the profile, most often unchanged: a file that already holds it stays, and
    // nothing waits for the disk.
    if (!XFileReplaceBeginKeepingSame(&replace, path.CStr()))
    {
        XSnprintf(text, sizeof(text), "Can't open player file for writing: %s", path.CStr());
        PlayerFileError(text);
        return false;
    }
    // The current version is written whatever version the profile was loaded from, so an updated
    // profile is read as a current one next time.
    const PlayerFileHeader header = {PLAYER_FILE_MAGIC, PLAYER_FILE_VERSION};
    XFileReplaceWrite(&replace, &header, sizeof(header));
    XFileReplaceWrite(&replace, pPlayer, sizeof(Player));
    // The results of the writes are not looked at; the commit decides whether the save succeeded.
    if (!XFileReplaceCommit(&replace))
    {
        XSnprintf(text, sizeof(text), "Can't write player file: %s", path.CStr());
        PlayerFileError(text);
        return false;
    }
    return true;
}

// ---- Look-ups, renaming and deleting ----

Player* PlayerManager::FindPlayer(const char* name)
{
    // Names are compared exactly, including case, and the first match is returned.
    for (int i = 0; i < mNumPlayers; i++)
    {
        if (strcmp(mPlayers[i]->mName, name) == 0)
            return mPlayers[i];
    }
    return nullptr;
}

void PlayerManager::RenamePlayer(const char* name, const char* newName)
{
    XASSERT(strlen(newName) < MAX_PLAYER_NAME_LENGTH - 1);
    Player* pPlayer = FindPlayer(name);
    XASSERT(pPlayer != nullptr);
    strcpy(pPlayer->mName, newName);
    // The file is named by number, so a new name changes only its contents.
    SavePlayerFile(pPlayer);
}

void PlayerManager::DeletePlayer(const char* name)
{
    int index = -1;
    for (int i = 0; i < mNumPlayers; i++)
    {
        if (strcmp(mPlayers[i]->mName, name) == 0)
            index = i;
    }
    XASSERTMSG(index >= 0, "aPlayerIndex >= 0");
    Player* pPlayer = mPlayers[index];
    // The file goes first because its path comes from the record, and gPlayer is cleared before
    // the record it may point to is freed.
    DeletePlayerFile(pPlayer);
    if (gPlayer == pPlayer)
        gPlayer = nullptr;
    GameDelete(pPlayer);
    // Closes the gap and keeps the order: deleting index 0 of three moves entries 1 and 2 to 0 and
    // 1, and the last place becomes null.
    for (int i = index; i + 1 < mNumPlayers; i++)
        mPlayers[i] = mPlayers[i + 1];
    mPlayers[--mNumPlayers] = nullptr;
}

void PlayerManager::DeletePlayerFile(Player* pPlayer)
{
    // A profile without a number has no file to remove. Copies put aside earlier are left in the
    // folder.
    if (pPlayer->mFileNumber != PLAYER_FILE_NUMBER_NONE)
        remove(GetPlayerFilePath(pPlayer->mFileNumber).CStr());
}

// Picks the profile with the greatest creation time; on a tie the earlier one in the list stays.
// The list must not be empty.
Player* PlayerManager::GetPlayerLastAccessed()
{
    Player* pLatest = nullptr;
    for (int i = 0; i < mNumPlayers; i++)
    {
        if (pLatest == nullptr || mPlayers[i]->mCreationTime > pLatest->mCreationTime)
            pLatest = mPlayers[i];
    }
    XASSERTMSG(pLatest != nullptr, "aPlayerLastAccessed != NULL");
    return pLatest;
}
