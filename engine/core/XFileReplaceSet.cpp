#include "XFileReplace.h"
#include "XFileReplaceLocal.h"

#include "XAssert.h"
#include "XLog.h"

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

// An old file the set no longer needs; one that cannot go stays a leftover of its name.
static void sXFileReplaceSetDropOld(const XFileReplaceSetChange& change)
{
    if (!change.mOld.empty() && !DeleteFileA(change.mOld.c_str()))
        XFileReplaceReport("remove the old file kept aside", change.mOld.c_str());
}

void XFileReplaceSetCommit(XFileReplaceSet* pSet)
{
    XFileReplaceSet* pOuter = pSet->mpOuter;
    XFileReplaceSetLeave(pSet);
    if (pOuter != nullptr)
    {
        pOuter->mChanges.insert(pOuter->mChanges.end(), pSet->mChanges.begin(), pSet->mChanges.end());
        pOuter->mFolders.insert(pOuter->mFolders.end(), pSet->mFolders.begin(), pSet->mFolders.end());
    }
    else
    {
        for (const XFileReplaceSetChange& change : pSet->mChanges)
            sXFileReplaceSetDropOld(change);
    }
    delete pSet;
}

// The failure the maker reports is the one that made it abort: a failed putting back is only
// logged, and leaves the old file under its temporary name.
static void sXFileReplaceSetPutBack(const XFileReplaceSetChange& change)
{
    bool back = change.mOld.empty()
                    ? DeleteFileA(change.mPath.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND
                    : MoveFileExA(change.mOld.c_str(), change.mPath.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!back)
        XDebugLogPrintf("XFileReplace: can't put '%s' back as it was (error %u); its old file is '%s'",
                        change.mPath.c_str(), (unsigned)GetLastError(), change.mOld.c_str());
}

// Deepest first, as they were made from the top down; one that holds anything stays.
void XFileReplaceSetAbort(XFileReplaceSet* pSet)
{
    XFileReplaceSetLeave(pSet);
    for (auto change = pSet->mChanges.rbegin(); change != pSet->mChanges.rend(); ++change)
        sXFileReplaceSetPutBack(*change);
    for (auto folder = pSet->mFolders.rbegin(); folder != pSet->mFolders.rend(); ++folder)
        RemoveDirectoryA(folder->c_str());
    delete pSet;
}

void XFileReplaceSetNoteFolder(const char* folder)
{
    if (gpXFileReplaceSet != nullptr)
        gpXFileReplaceSet->mFolders.push_back(folder);
}

// The old file's second name; false, with no name, when there is no file at the path.
static bool sXFileReplaceSetLinkOld(const char* path, std::string* pOld, bool* pFailed)
{
    char folder[MAX_PATH];
    char old[MAX_PATH];
    XFileReplaceFolderOf(path, folder);
    *pFailed = false;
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

bool XFileReplaceSetKeepOld(const char* path)
{
    if (gpXFileReplaceSet == nullptr)
        return true;
    std::string old;
    bool failed = false;
    sXFileReplaceSetLinkOld(path, &old, &failed);
    if (!failed)
        gpXFileReplaceSet->mChanges.push_back(XFileReplaceSetChange{path, old});
    return !failed;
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
    bool removed = DeleteFileA(path);
    if (!removed)
        XFileReplaceReport("remove", path);
    gpXFileReplaceSet->mChanges.push_back(XFileReplaceSetChange{path, old});
    return removed;
}
