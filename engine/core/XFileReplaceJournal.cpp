#include "XFileReplace.h"
#include "XFileReplaceLocal.h"

#include "XAssert.h"
#include "XPlatform.h"

#include "WinProcess.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// Its first line; a file that begins otherwise is no journal of these sets.
static const char kJournalHeader[] = "XFileReplace journal 1";

// The journal of the outermost set that changed a file, from its first change to its end.
struct XFileReplaceJournal
{
    std::string mPath;                   // where it is written; empty: no journal is kept
    HANDLE mFile = nullptr;              // open while a set has one
    const XFileReplaceSet* mpOwner = nullptr;
    bool mBroken = false;                // an entry may be cut short: nothing more is added
    bool mMadeFolder = false;            // its folder was made for it, and goes with it when empty
    std::set<std::string> mWritesIn;     // the folders written down as ones the set makes files in
};

static XFileReplaceJournal gXFileReplaceJournal;   // its path set by the tree's owner; one set's at a time

void XFileReplaceJournalAt(const char* path)
{
    XASSERT(gXFileReplaceJournal.mFile == nullptr);
    gXFileReplaceJournal.mPath = path != nullptr ? path : "";
}

// ---- Entries ----

// A separator or an escape in a path is escaped, so any path reads back whole.
static std::string sJournalEscape(const std::string& path)
{
    std::string escaped;
    for (char c : path)
    {
        if (c == '\\' || c == '\t' || c == '\n')
            escaped += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : "\\n";
        else
            escaped += c;
    }
    return escaped;
}

static bool sJournalUnescape(const std::string& escaped, std::string* pPath)
{
    pPath->clear();
    for (size_t i = 0; i < escaped.size(); i++)
    {
        char c = escaped[i];
        if (c == '\\')
        {
            c = ++i < escaped.size() ? escaped[i] : 0;
            if (c != '\\' && c != 't' && c != 'n')
                return false;
            c = c == 't' ? '\t' : c == 'n' ? '\n' : '\\';
        }
        *pPath += c;
    }
    return !pPath->empty();
}

// A path as it stays true after the run: one relative to the working folder is made whole.
static std::string sJournalAbsolute(const char* path)
{
    if (path[0] == '/')
        return path;
    char folder[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof(folder), folder);
    return length > 0 && length < sizeof(folder) ? std::string(folder) + "/" + path : std::string(path);
}

// ---- Writing ----

// Made beside it under a temporary name, its header on the disk, then given its name: the folder
// holds the journal on the disk before the set's first change.
static HANDLE sJournalMake(const std::string& path, bool* pMadeFolder)
{
    char folder[MAX_PATH];
    char temp[MAX_PATH];
    XFileReplaceFolderOf(path.c_str(), folder);
    *pMadeFolder = CreateDirectoryA(folder, nullptr);
    if (GetTempFileNameA(folder, "xfr", 0, temp) == 0)
    {
        XFileReplaceReport("make the journal", path.c_str());
        if (*pMadeFolder)
            RemoveDirectoryA(folder);
        return nullptr;
    }
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string header = std::string(kJournalHeader) + "\n";
    bool made = file != INVALID_HANDLE_VALUE && WriteFile(file, header.data(), (DWORD)header.size(), nullptr, nullptr) &&
                FlushFileBuffers(file) &&
                MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (made)
        return file;
    XFileReplaceReport("make the journal", path.c_str());
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    DeleteFileA(temp);
    if (*pMadeFolder)
        RemoveDirectoryA(folder);
    return nullptr;
}

// One journal at a time: an earlier run's that is still there holds what the next start puts back,
// and is never written over.
static bool sJournalOpen(const XFileReplaceSet* pOwner)
{
    XFileReplaceJournal& journal = gXFileReplaceJournal;
    if (GetFileAttributesA(journal.mPath.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        XFileReplaceFail("can't begin a journal: '%s', of an earlier run, is still there; the next start puts back "
                         "what it holds",
                         journal.mPath.c_str());
        return false;
    }
    journal.mFile = sJournalMake(journal.mPath, &journal.mMadeFolder);
    journal.mpOwner = pOwner;
    journal.mBroken = journal.mFile == nullptr;
    return !journal.mBroken;
}

// The entry is on the disk when this returns true. After one that failed, none is added: the
// journal ends at the last whole entry.
static bool sJournalAppend(const XFileReplaceSet* pOwner, const std::string& entry)
{
    XFileReplaceJournal& journal = gXFileReplaceJournal;
    if (journal.mPath.empty())
        return true;
    if (journal.mFile == nullptr && !journal.mBroken && !sJournalOpen(pOwner))
        return false;
    XASSERT(journal.mpOwner == pOwner);
    if (journal.mBroken)
        return false;
    std::string line = entry + "\n";
    if (WriteFile(journal.mFile, line.data(), (DWORD)line.size(), nullptr, nullptr) && FlushFileBuffers(journal.mFile))
        return true;
    XFileReplaceReport("write the journal", journal.mPath.c_str());
    journal.mBroken = true;
    return false;
}

bool XFileReplaceJournalChange(const XFileReplaceSet* pOwner, const char* path, const char* kept)
{
    std::string entry = kept[0] != 0 ? "kept\t" + sJournalEscape(sJournalAbsolute(path)) + "\t" +
                                           sJournalEscape(sJournalAbsolute(kept))
                                     : "new\t" + sJournalEscape(sJournalAbsolute(path));
    return sJournalAppend(pOwner, entry);
}

bool XFileReplaceJournalWritesBeside(const XFileReplaceSet* pOwner, const char* path)
{
    XFileReplaceJournal& journal = gXFileReplaceJournal;
    char folder[MAX_PATH];
    std::string named = sJournalAbsolute(path);
    if (journal.mPath.empty() || named.size() >= MAX_PATH)
        return true;
    XFileReplaceFolderOf(named.c_str(), folder);
    if (journal.mWritesIn.count(folder) != 0)
        return true;
    if (!sJournalAppend(pOwner, "in\t" + sJournalEscape(folder)))
        return false;
    journal.mWritesIn.insert(folder);
    return true;
}

void XFileReplaceJournalFolder(const XFileReplaceSet* pOwner, const char* folder)
{
    sJournalAppend(pOwner, "folder\t" + sJournalEscape(sJournalAbsolute(folder)));
}

void XFileReplaceJournalUndone(const XFileReplaceSet* pOwner, size_t count)
{
    if (count > 0 && gXFileReplaceJournal.mpOwner == pOwner)
        sJournalAppend(pOwner, "undone\t" + std::to_string(count));
}

bool XFileReplaceJournalCommitted(const XFileReplaceSet* pOwner)
{
    return gXFileReplaceJournal.mpOwner != pOwner || sJournalAppend(pOwner, "committed");
}

void XFileReplaceJournalEnd(const XFileReplaceSet* pOwner, bool keep)
{
    XFileReplaceJournal& journal = gXFileReplaceJournal;
    if (journal.mpOwner != pOwner)
        return;
    if (journal.mFile != nullptr)
        CloseHandle(journal.mFile);
    if (!keep && journal.mFile != nullptr && DeleteFileA(journal.mPath.c_str()) && journal.mMadeFolder)
    {
        char folder[MAX_PATH];
        XFileReplaceFolderOf(journal.mPath.c_str(), folder);
        RemoveDirectoryA(folder);
    }
    journal.mFile = nullptr;
    journal.mpOwner = nullptr;
    journal.mBroken = false;
    journal.mMadeFolder = false;
    journal.mWritesIn.clear();
}

bool XFileReplaceJournalIsOpen()
{
    return gXFileReplaceJournal.mFile != nullptr;
}

// ---- Reading ----

// The kept name is one this module gives, beside its path.
static bool sJournalKeptBeside(const XFileReplaceJournalEntry& entry)
{
    char folder[MAX_PATH];
    char keptFolder[MAX_PATH];
    if (entry.mPath.size() >= MAX_PATH || entry.mKept.size() >= MAX_PATH)
        return false;
    XFileReplaceFolderOf(entry.mPath.c_str(), folder);
    XFileReplaceFolderOf(entry.mKept.c_str(), keptFolder);
    size_t slash = entry.mKept.rfind('/');
    return strcmp(folder, keptFolder) == 0 && slash != std::string::npos &&
           XFileReplaceIsTempName(entry.mKept.c_str() + slash + 1);
}

// One line: a change ("kept", its path and kept name; "new" and its path; "folder" and one made), a
// nested set's entries that were undone ("undone" and how many) or the mark of a commit.
static bool sJournalReadLine(const std::string& line, XFileReplaceJournalContents* pContents)
{
    std::vector<std::string> fields;
    for (size_t at = 0;;)
    {
        size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            break;
        at = tab + 1;
    }
    std::vector<XFileReplaceJournalEntry>& entries = pContents->mEntries;
    XFileReplaceJournalEntry entry;
    if (fields[0] == "committed" && fields.size() == 1)
        pContents->mCommitted = true;
    else if (fields[0] == "undone" && fields.size() == 2 && !fields[1].empty() && fields[1].size() < 20 &&
             fields[1].find_first_not_of("0123456789") == std::string::npos &&
             strtoull(fields[1].c_str(), nullptr, 10) <= entries.size())
        entries.resize(entries.size() - strtoull(fields[1].c_str(), nullptr, 10));
    else if (fields[0] == "in" && fields.size() == 2 && sJournalUnescape(fields[1], &entry.mPath) &&
             entry.mPath[0] == '/')
        pContents->mWritesIn.push_back(entry.mPath);
    else if ((fields[0] == "new" || fields[0] == "folder") && fields.size() == 2 &&
             sJournalUnescape(fields[1], &entry.mPath) && entry.mPath[0] == '/')
    {
        entry.mFolder = fields[0] == "folder";
        entries.push_back(entry);
    }
    else if (fields[0] == "kept" && fields.size() == 3 && sJournalUnescape(fields[1], &entry.mPath) &&
             sJournalUnescape(fields[2], &entry.mKept) && entry.mPath[0] == '/' && sJournalKeptBeside(entry))
        entries.push_back(entry);
    else
        return false;
    return true;
}

// Each folder once, where it was first noted; a journal's lines may be many, so no search per line.
static void sJournalFirstOfEach(std::vector<std::string>* pFolders)
{
    std::set<std::string> seen;
    auto repeated = [&seen](const std::string& folder) { return !seen.insert(folder).second; };
    pFolders->erase(std::remove_if(pFolders->begin(), pFolders->end(), repeated), pFolders->end());
}

// Whole lines only: the last, cut short by the kill, never took effect.
bool XFileReplaceJournalParse(const std::string& bytes, XFileReplaceJournalContents* pContents, std::string* pWhy)
{
    *pContents = XFileReplaceJournalContents();
    size_t end = bytes.find('\n');
    bool header = end == std::string::npos ? std::string(kJournalHeader).compare(0, bytes.size(), bytes) == 0
                                           : bytes.compare(0, end, kJournalHeader) == 0;
    if (!header)
    {
        *pWhy = "is no journal of this program's";
        return false;
    }
    int number = 1;
    for (size_t at = end + 1; end != std::string::npos && (end = bytes.find('\n', at)) != std::string::npos;
         at = end + 1)
    {
        number++;
        if (!sJournalReadLine(bytes.substr(at, end - at), pContents))
        {
            *pWhy = "holds a line it cannot take (line " + std::to_string(number) + "); it is left as it is";
            return false;
        }
    }
    sJournalFirstOfEach(&pContents->mWritesIn);
    return true;
}

// A nested set's undone entries are gone from the contents: what stands is written as made, the
// folders it writes in first.
std::string XFileReplaceJournalFormat(const XFileReplaceJournalContents& contents)
{
    std::string bytes = std::string(kJournalHeader) + "\n";
    for (const std::string& folder : contents.mWritesIn)
        bytes += "in\t" + sJournalEscape(folder) + "\n";
    for (const XFileReplaceJournalEntry& entry : contents.mEntries)
    {
        if (entry.mFolder)
            bytes += "folder\t" + sJournalEscape(entry.mPath) + "\n";
        else if (entry.mKept.empty())
            bytes += "new\t" + sJournalEscape(entry.mPath) + "\n";
        else
            bytes += "kept\t" + sJournalEscape(entry.mPath) + "\t" + sJournalEscape(entry.mKept) + "\n";
    }
    return contents.mCommitted ? bytes + "committed\n" : bytes;
}

// ---- Recovery ----

static bool sJournalFail(XFileReplaceRecovery* pRecovery, const char* journalPath, const std::string& why)
{
    pRecovery->mFailure = "'" + std::string(journalPath) + "' " + why;
    return false;
}

static std::string sJournalReason()
{
    char reason[256];
    XFileReplaceSystemReason(reason, (int)sizeof(reason));
    return reason;
}

// The old file back at its path. A kept name already gone was never made, or is back already; one
// still there after the rename is the path's own file (a rename between two names of one file does
// nothing), which has to go.
static bool sJournalPutBack(const XFileReplaceJournalEntry& entry, XFileReplaceRecovery* pRecovery)
{
    const char* kept = entry.mKept.c_str();
    const char* path = entry.mPath.c_str();
    if (GetFileAttributesA(kept) == INVALID_FILE_ATTRIBUTES)
        return true;
    if (!MoveFileExA(kept, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        pRecovery->mFailure = "can't put '" + entry.mPath + "' back: " + sJournalReason() + "; its old bytes are kept in '" +
                              entry.mKept + "'";
        return false;
    }
    pRecovery->mPutBack++;
    if (GetFileAttributesA(kept) == INVALID_FILE_ATTRIBUTES || DeleteFileA(kept) || GetLastError() == ERROR_FILE_NOT_FOUND)
        return true;
    pRecovery->mFailure = "can't remove '" + entry.mKept + "', a second name of '" + entry.mPath + "': " + sJournalReason();
    return false;
}

static bool sJournalRemove(const std::string& path, int* pCount, XFileReplaceRecovery* pRecovery)
{
    if (DeleteFileA(path.c_str()))
        (*pCount)++;
    else if (GetLastError() != ERROR_FILE_NOT_FOUND)
    {
        pRecovery->mFailure = "can't remove '" + path + "': " + sJournalReason();
        return false;
    }
    return true;
}

// Its files' leftovers first; one that holds anything else stays.
static void sJournalRemoveFolder(const std::string& folder)
{
    XFileReplaceRemoveLeftovers((folder + "/").c_str());
    RemoveDirectoryA(folder.c_str());
}

// Where a journal may act: the folders it serves, as the system resolves them.
typedef std::vector<XFileIdentity> JournalFolders;

static JournalFolders sJournalIdentities(const std::vector<std::string>& within)
{
    JournalFolders folders;
    for (const std::string& folder : within)
    {
        XFileIdentity identity;
        if (XFileGetIdentity(folder.c_str(), &identity))
            folders.push_back(identity);
    }
    return folders;
}

static bool sJournalIsOneOf(const XFileIdentity& identity, const JournalFolders& folders)
{
    for (const XFileIdentity& folder : folders)
    {
        if (XFileIdentityEqual(identity, folder))
            return true;
    }
    return false;
}

// Whether the path lies inside one of the folders: its nearest folder that is there, or one above
// that as the system climbs from it (".." leaves a link where it leads, not where it stood), is one
// of them. A set names no "." or ".." in its paths.
static bool sJournalInside(const std::string& path, const JournalFolders& folders)
{
    std::string named = path + "/";
    if (named.find("/./") != std::string::npos || named.find("/../") != std::string::npos || path.size() >= MAX_PATH)
        return false;
    char folder[MAX_PATH];
    XFileReplaceFolderOf(path.c_str(), folder);
    XFileIdentity identity;
    while (!XFileGetIdentity(folder, &identity))
    {
        if (strcmp(folder, "/") == 0)
            return false;
        std::string below = folder;
        XFileReplaceFolderOf(below.c_str(), folder);
    }
    for (std::string at = folder; !sJournalIsOneOf(identity, folders);)
    {
        XFileIdentity above;
        at += "/..";
        if (at.size() >= MAX_PATH || !XFileGetIdentity(at.c_str(), &above) || XFileIdentityEqual(above, identity))
            return false;
        identity = above;
    }
    return true;
}

// Committed, the old files go; otherwise each change is undone, the latest first. A change outside
// the folders is left as it is.
static bool sJournalReplay(const XFileReplaceJournalContents& read, const JournalFolders& within,
                           XFileReplaceRecovery* pRecovery)
{
    bool done = true;
    for (auto entry = read.mEntries.rbegin(); entry != read.mEntries.rend(); ++entry)
    {
        if (!sJournalInside(entry->mPath, within))
            pRecovery->mOutside.push_back(entry->mPath);
        else if (entry->mFolder)
        {
            if (!read.mCommitted)
                sJournalRemoveFolder(entry->mPath);
        }
        else if (read.mCommitted)
            done = (entry->mKept.empty() || sJournalRemove(entry->mKept, &pRecovery->mDropped, pRecovery)) && done;
        else if (entry->mKept.empty())
            done = sJournalRemove(entry->mPath, &pRecovery->mRemoved, pRecovery) && done;
        else
            done = sJournalPutBack(*entry, pRecovery) && done;
    }
    return done;
}

// The folders the entries name inside those it serves, each once, for the leftovers of the run to
// be looked for.
static std::vector<std::string> sJournalFolders(const XFileReplaceJournalContents& read, const JournalFolders& within)
{
    std::set<std::string> folders;
    for (const XFileReplaceJournalEntry& entry : read.mEntries)
    {
        if (entry.mFolder || !sJournalInside(entry.mPath, within))
            continue;
        char folder[MAX_PATH];
        XFileReplaceFolderOf(entry.mPath.c_str(), folder);
        folders.insert(strcmp(folder, "/") == 0 ? folder : std::string(folder) + "/");
    }
    for (const std::string& folder : read.mWritesIn)
    {
        if (sJournalInside(folder + "/x", within))
            folders.insert(folder == "/" ? folder : folder + "/");
    }
    return std::vector<std::string>(folders.begin(), folders.end());
}

void XFileReplaceJournalRecover(const char* journalPath, const std::vector<std::string>& within,
                                XFileReplaceRecovery* pRecovery)
{
    *pRecovery = XFileReplaceRecovery();
    std::string bytes;
    if (!PlatformReadWholeFile(journalPath, &bytes))
    {
        pRecovery->mFound = GetLastError() != ERROR_FILE_NOT_FOUND;
        if (pRecovery->mFound)
            sJournalFail(pRecovery, journalPath, "can't be read: " + sJournalReason());
        return;
    }
    pRecovery->mFound = true;
    XFileReplaceJournalContents read;
    std::string why;
    if (!XFileReplaceJournalParse(bytes, &read, &why))
    {
        sJournalFail(pRecovery, journalPath, why);
        return;
    }
    JournalFolders folders = sJournalIdentities(within);
    pRecovery->mCommitted = read.mCommitted;
    pRecovery->mFolders = sJournalFolders(read, folders);
    if (sJournalReplay(read, folders, pRecovery) && !DeleteFileA(journalPath) && GetLastError() != ERROR_FILE_NOT_FOUND)
        sJournalFail(pRecovery, journalPath, "can't be removed: " + sJournalReason());
}
