#include "AssetTree.h"

#include "AssetSource.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XPlatform.h"

#include "WinProcess.h"
#include "WinSignal.h"

#include <cstring>
#include <string>
#include <vector>

// In xbin/, which no reader or scan of content takes a file of this name from.
static const char kAssetTreeJournal[] = "xbin/outputs.journal";

// A start's putting back takes a moment; a maker of the menu waits that long before it refuses.
constexpr DWORD ASSET_TREE_BRIEF_MS = 2000;
// How often a waiting run looks again: soon enough for a stop signal to end it at once.
constexpr DWORD ASSET_TREE_POLL_MS = 20;

// From a hold to its let-go (the process's end lets it go too); the folder it holds.
static HANDLE gAssetTreeHold = nullptr;
static std::string gAssetTreeFolder;
static bool gAssetTreeSaidUnheld = false;   // a folder that keeps no hold is said once a run

// "pid 4242 (gorb -make_atlas all)", "pid 4242" for one that is ending, or "another run" when the
// system does not say; *pProcessId is 0 then.
static XString sAssetTreeHolder(const char* folder, DWORD* pProcessId)
{
    std::string commandLine;
    *pProcessId = 0;
    if (!PlatformFolderHolder(folder, pProcessId, &commandLine))
        return XString("another run");
    if (commandLine.empty())
        return XStringFormat("pid %u", (unsigned)*pProcessId);
    return XStringFormat("pid %u (%s)", (unsigned)*pProcessId, commandLine.c_str());
}

// ---- Putting back ----

// The temporary files and kept old files in the folder and in its own sub-folders, never through a
// link out of it; how many went.
static int sAssetTreeSweep(const std::string& folder)
{
    int removed = XFileReplaceRemoveLeftovers(folder.c_str());
    XFindFileData find;
    if (!XFindFirstFile(folder.c_str(), &find))
        return removed;
    do
    {
        const char* name = XFindFileGetName(&find);
        if (XFindFileIsDirectory(&find) && !XFindFileIsLink(&find) && strcmp(name, ".") != 0 && strcmp(name, "..") != 0)
            removed += sAssetTreeSweep(folder + name + "/");
    } while (XFindNextFile(&find));
    XFindClose(&find);
    return removed;
}

// Every place a set of the tree's runs writes: the source roots and the compiled folder, and
// whatever folder the journal names besides (a contact sheet's).
static int sAssetTreeSweepAll(const XFileReplaceRecovery& recovery)
{
    int removed = 0;
    for (const std::string& root : {gAssetTreeFolder + "/res/", std::string(AssetSourceGetSysRoot()) + "/sys/",
                                    gAssetTreeFolder + "/xbin/"})
        removed += sAssetTreeSweep(root);
    for (const std::string& folder : recovery.mFolders)
        removed += XFileReplaceRemoveLeftovers(folder.c_str());
    return removed;
}

// The folders a journal of the tree may act in: the tree, and its roots wherever their links lead.
static std::vector<std::string> sAssetTreeFolders()
{
    return {gAssetTreeFolder, gAssetTreeFolder + "/res", gAssetTreeFolder + "/xbin",
            std::string(AssetSourceGetSysRoot()) + "/sys"};
}

// One line, when there was anything to put back or remove; another for the changes it left.
static void sAssetTreeSay(const XFileReplaceRecovery& recovery, int removed)
{
    const char* folder = gAssetTreeFolder.c_str();
    if (!recovery.mOutside.empty())
        XDebugLogPrintf("Can't put back what a run stopped before its end changed outside %s (%d files, '%s' among "
                        "them): they are left as they are",
                        folder, (int)recovery.mOutside.size(), recovery.mOutside[0].c_str());
    if (!recovery.mFailure.empty())
        XDebugLogPrintf("Can't put back the files of a run stopped before its end in %s: %s; the next start tries "
                        "again",
                        folder, recovery.mFailure.c_str());
    else if (recovery.mFound && !recovery.mCommitted)
        XDebugLogPrintf("Put back the files of a run stopped before its end in %s: %d old files back, %d new files "
                        "removed, %d temporary files removed",
                        folder, recovery.mPutBack, recovery.mRemoved, removed);
    else if (recovery.mFound)
        XDebugLogPrintf("Finished a run stopped once its files were made in %s: %d old files it kept aside removed, "
                        "%d temporary files removed",
                        folder, recovery.mDropped, removed);
    else if (removed > 0)
        XDebugLogPrintf("Removed %d temporary files that a run stopped before its end left in %s", removed, folder);
}

// Under the hold, before any source is read; from then on the sets keep their journal in the tree.
static void sAssetTreePutBack()
{
    std::string journal = gAssetTreeFolder + "/" + kAssetTreeJournal;
    XFileReplaceRecovery recovery;
    XFileReplaceJournalRecover(journal.c_str(), sAssetTreeFolders(), &recovery);
    sAssetTreeSay(recovery, sAssetTreeSweepAll(recovery));
    XFileReplaceJournalAt(journal.c_str());
}

// ---- The hold ----

// Held, or refused as another's: ERROR_SHARING_VIOLATION, which a wait waits out.
static bool sAssetTreeTake(const std::string& folder)
{
    HANDLE hold = PlatformHoldFolder(folder.c_str());
    if (hold == INVALID_HANDLE_VALUE)
        return false;
    gAssetTreeHold = hold;
    gAssetTreeFolder = folder;
    return true;
}

// A folder that keeps no hold (a file system without such locks) leaves the run unheld: nothing is
// put back, as another run may be under way, and no journal is kept, as another's may be there.
static void sAssetTreeSayUnheld(const char* folder)
{
    if (gAssetTreeSaidUnheld)
        return;
    char reason[256];
    XLastErrorText(reason, (int)sizeof(reason));
    XDebugLogPrintf("Can't hold the tree %s (%s): runs on it may mix their files, and none that was stopped is put "
                    "back",
                    folder, reason);
    gAssetTreeSaidUnheld = true;
}

// Looks again until the tree is free, a stop signal comes (a command) or the brief wait is over (a
// maker); says whom it waits for, again whenever another takes the tree meanwhile.
static bool sAssetTreeAwait(AssetTreeWait wait, const char* who, const std::string& folder, XString* pHolder)
{
    DWORD said = (DWORD)-1;
    for (DWORD waited = 0;; waited += ASSET_TREE_POLL_MS)
    {
        DWORD holder = 0;
        *pHolder = sAssetTreeHolder(folder.c_str(), &holder);
        if (wait == ASSET_TREE_BRIEFLY && waited >= ASSET_TREE_BRIEF_MS)
            return false;
        if (wait == ASSET_TREE_WAIT && PlatformStopSignal() != 0)
        {
            *pHolder = XString();
            return false;
        }
        // A holder that has just ended is named by no one: the line stays that of the one before.
        if (wait == ASSET_TREE_WAIT && holder != said && (holder != 0 || said == (DWORD)-1))
        {
            XDebugLogPrintf("%s: waits for %s, which holds this tree", who, pHolder->CStr());
            said = holder;
        }
        Sleep(ASSET_TREE_POLL_MS);
        if (sAssetTreeTake(folder) || GetLastError() != ERROR_SHARING_VIOLATION)
            return true;
    }
}

bool AssetTreeHold(AssetTreeWait wait, const char* who, XString* pHolder)
{
    std::string folder = AssetSourceGetWorkingDirectory();
    *pHolder = XString();
    if (gAssetTreeHold != nullptr && folder == gAssetTreeFolder)
        return true;
    AssetTreeLetGo();
    bool taken = sAssetTreeTake(folder);
    if (!taken && GetLastError() == ERROR_SHARING_VIOLATION)
    {
        if (wait == ASSET_TREE_TRY)
        {
            DWORD holder = 0;
            *pHolder = sAssetTreeHolder(folder.c_str(), &holder);
            return false;
        }
        if (!sAssetTreeAwait(wait, who, folder, pHolder))
            return false;
        taken = gAssetTreeHold != nullptr;
    }
    if (taken)
        sAssetTreePutBack();
    else
        sAssetTreeSayUnheld(folder.c_str());
    return true;
}

void AssetTreeLetGo()
{
    if (gAssetTreeHold == nullptr)
        return;
    XFileReplaceJournalAt(nullptr);
    CloseHandle(gAssetTreeHold);
    gAssetTreeHold = nullptr;
    gAssetTreeFolder.clear();
}

void AssetTreePutBackAtStart()
{
    XString holder;
    if (gAssetTreeHold == nullptr && AssetTreeHold(ASSET_TREE_TRY, "", &holder))
        AssetTreeLetGo();
}
