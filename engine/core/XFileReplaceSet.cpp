#include "XFileReplace.h"
#include "XFileReplaceLocal.h"

#include "XAssert.h"

#include "WinProcess.h"

#include <string>
#include <vector>

// One change of a set: the path, and the name its old file is kept under ("" when none was there).
struct XFileReplaceSetChange
{
    std::string mPath;
    std::string mOld;
};

struct XFileReplaceSet
{
    std::vector<XFileReplaceSetChange> mChanges;   // in the order made
    std::vector<std::string> mFolders;             // made while it was entered, in that order
    XFileReplaceSet* mpOuter;                      // the set entered when this one was; null for none
    bool mEntered;
};

static XFileReplaceSet* gpXFileReplaceSet = nullptr;   // the innermost set entered; null outside every set

XFileReplaceSet* XFileReplaceSetBegin()
{
    XFileReplaceSet* pSet = new XFileReplaceSet{{}, {}, nullptr, false};
    XFileReplaceSetEnter(pSet);
    return pSet;
}

void XFileReplaceSetLeave(XFileReplaceSet* pSet)
{
    XASSERT(pSet == gpXFileReplaceSet);
    gpXFileReplaceSet = pSet->mpOuter;
    pSet->mpOuter = nullptr;
    pSet->mEntered = false;
}

void XFileReplaceSetEnter(XFileReplaceSet* pSet)
{
    XASSERT(!pSet->mEntered);
    pSet->mpOuter = gpXFileReplaceSet;
    pSet->mEntered = true;
    gpXFileReplaceSet = pSet;
}

// The outermost set entered, which keeps the journal of the changes of every set inside it.
static const XFileReplaceSet* sXFileReplaceSetOutermost()
{
    const XFileReplaceSet* pSet = gpXFileReplaceSet;
    while (pSet->mpOuter != nullptr)
        pSet = pSet->mpOuter;
    return pSet;
}

// An old file the set no longer needs; one that cannot go is said, and stays in the journal for
// the next start to let go.
static bool sXFileReplaceSetDropOld(const XFileReplaceSetChange& change)
{
    if (change.mOld.empty() || DeleteFileA(change.mOld.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
        return true;
    char reason[256];
    XFileReplaceSystemReason(reason, (int)sizeof(reason));
    XFileReplaceFail("can't remove the old file of '%s' kept aside as '%s': %s; the next start on its tree removes it",
                     change.mPath.c_str(), change.mOld.c_str(), reason);
    return false;
}

// Marked committed first: from then on a kill leaves the new files, and the next start lets the old
// ones go. Unmarked, the old files stay, and that start puts the set back whole old.
static bool sXFileReplaceSetLetGo(const XFileReplaceSet* pSet)
{
    if (!XFileReplaceJournalCommitted(pSet))
    {
        XFileReplaceJournalEnd(pSet, true);
        return false;
    }
    bool dropped = true;
    for (const XFileReplaceSetChange& change : pSet->mChanges)
        dropped = sXFileReplaceSetDropOld(change) && dropped;
    XFileReplaceJournalEnd(pSet, !dropped);
    return dropped;
}

bool XFileReplaceSetCommit(XFileReplaceSet* pSet)
{
    XFileReplaceSet* pOuter = pSet->mpOuter;
    XFileReplaceSetLeave(pSet);
    bool committed = true;
    if (pOuter != nullptr)
    {
        pOuter->mChanges.insert(pOuter->mChanges.end(), pSet->mChanges.begin(), pSet->mChanges.end());
        pOuter->mFolders.insert(pOuter->mFolders.end(), pSet->mFolders.begin(), pSet->mFolders.end());
    }
    else
        committed = sXFileReplaceSetLetGo(pSet);
    delete pSet;
    return committed;
}

// The old file back at its path, or the new one gone. A rename between two names of one file does
// nothing: an old file whose replacement never took the path keeps a second name, which goes.
static bool sXFileReplaceSetPutBack(const XFileReplaceSetChange& change)
{
    const char* old = change.mOld.c_str();
    const char* path = change.mPath.c_str();
    bool back = change.mOld.empty() ? DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND
                                    : MoveFileExA(old, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
                                          (GetFileAttributesA(old) == INVALID_FILE_ATTRIBUTES || DeleteFileA(old));
    if (back)
        return true;
    char reason[256];
    XFileReplaceSystemReason(reason, (int)sizeof(reason));
    if (change.mOld.empty())
        XFileReplaceFail("can't remove '%s', new in a set that failed: %s", path, reason);
    else
        XFileReplaceFail("can't put '%s' back as it was: %s; its old bytes are kept in '%s'%s", path, reason, old,
                         XFileReplaceJournalIsOpen() ? " until the next start on its tree puts them back" : "");
    return false;
}

// What was not put back stays in the journal for the next start. Folders go deepest first, as they
// were made from the top down, and after the journal, which may lie in one; one that holds anything
// stays.
bool XFileReplaceSetAbort(XFileReplaceSet* pSet)
{
    const XFileReplaceSet* pOutermost = sXFileReplaceSetOutermost();
    XFileReplaceSetLeave(pSet);
    bool back = true;
    for (auto change = pSet->mChanges.rbegin(); change != pSet->mChanges.rend(); ++change)
        back = sXFileReplaceSetPutBack(*change) && back;
    if (pOutermost == pSet)
        XFileReplaceJournalEnd(pSet, !back);
    for (auto folder = pSet->mFolders.rbegin(); folder != pSet->mFolders.rend(); ++folder)
        RemoveDirectoryA(folder->c_str());
    if (pOutermost != pSet && back)
        XFileReplaceJournalUndone(pOutermost, pSet->mChanges.size() + pSet->mFolders.size());
    delete pSet;
    return back;
}

// Written down once made: a kill before that leaves it, empty, which harms nothing.
void XFileReplaceSetNoteFolder(const char* folder)
{
    if (gpXFileReplaceSet == nullptr)
        return;
    XFileReplaceJournalFolder(sXFileReplaceSetOutermost(), folder);
    gpXFileReplaceSet->mFolders.push_back(folder);
}

bool XFileReplaceSetWritesBeside(const char* path)
{
    return gpXFileReplaceSet == nullptr || XFileReplaceJournalWritesBeside(sXFileReplaceSetOutermost(), path);
}

// The old file's second name; false, with no name, when there is no file at the path.
static bool sXFileReplaceSetLinkOld(const char* path, std::string* pOld, bool* pFailed)
{
    char folder[MAX_PATH];
    char old[MAX_PATH];
    XFileReplaceFolderOf(path, folder);
    // Nothing there, nothing to keep: the set makes no file of its own beside it.
    *pFailed = false;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
        return false;
    *pFailed = !XFileReplaceSetWritesBeside(path);
    if (*pFailed)
        return false;
    if (PlatformLinkToTempFileName(path, folder, "xfr", old) != 0)
    {
        *pOld = old;
        return true;
    }
    *pFailed = GetLastError() != ERROR_FILE_NOT_FOUND;
    if (*pFailed)
        XFileReplaceReport("keep the old file aside for", path);
    return false;
}

// Written down before it takes effect; a change the journal could not hold is not made.
static bool sXFileReplaceSetRecord(const char* path, const std::string& old)
{
    if (!XFileReplaceJournalChange(sXFileReplaceSetOutermost(), path, old.c_str()))
    {
        if (!old.empty())
            DeleteFileA(old.c_str());
        return false;
    }
    gpXFileReplaceSet->mChanges.push_back(XFileReplaceSetChange{path, old});
    return true;
}

bool XFileReplaceSetKeepOld(const char* path)
{
    if (gpXFileReplaceSet == nullptr)
        return true;
    std::string old;
    bool failed = false;
    sXFileReplaceSetLinkOld(path, &old, &failed);
    return !failed && sXFileReplaceSetRecord(path, old);
}

// Outside a set the file goes; in one it keeps a second name for an abort first.
bool XFileReplaceRemove(const char* path)
{
    if (gpXFileReplaceSet == nullptr)
    {
        if (DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND)
            return true;
        XFileReplaceReport("remove", path);
        return false;
    }
    std::string old;
    bool failed = false;
    if (!sXFileReplaceSetLinkOld(path, &old, &failed))
        return !failed;
    if (!sXFileReplaceSetRecord(path, old))
        return false;
    if (DeleteFileA(path))
        return true;
    XFileReplaceReport("remove", path);
    return false;
}
