// Rewrites a file whole: the new bytes go to a temporary file beside it, reach the disk, and then
// take the file's name in one step. A failure or a kill at any moment leaves either the old file
// or the complete new one. Temporary files are named "xfr<hex>.tmp", a name no reader looks for,
// so one left by a kill is never taken for the real file. The replacement holds its temporary file
// (opened without sharing) until it has the name, so no cleanup removes it midway.
#pragma once

#include "WinFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct XFileReplace
{
    bool mOpen;                    // between a begin that succeeded and its commit or abort
    HANDLE mFile;                  // the temporary file; null until made, or when it could not be
    bool mFailed;                  // a write failed or no temporary file could be made: the commit refuses
    HANDLE mOld;                   // the old file, while every byte written so far matches it
    uint64_t mOldSize;
    uint64_t mMatched;             // bytes written so far, all of which the old file holds too
    uint32_t mMatchedCrc;          // of those bytes, to tell whether a second reading gives them again
    bool mKept;                    // after a commit: the old file held the bytes and was left as it was
    char mPath[MAX_PATH];          // the file to replace
    char mTempPath[MAX_PATH];      // holds the new bytes until the commit renames it
};

// Every failure below is reported on the debugger output and in the log, with the file and the
// system's reason, and kept for the tools to show.

// Why the latest replacement that failed did, as its report says it ("'<file>' is not a writable
// file", "can't write '<file>': No space left on device"); empty when none failed since the clear.
const char* XFileReplaceGetFailure();
void XFileReplaceClearFailure();

// False when the path is too long, names a folder, a device or a read-only file, or no temporary
// file can be made in its folder (which must exist) and held: one that another program's cleanup
// holds for the moment of its deletion is tried again, a thousand times a millisecond apart.
bool XFileReplaceBegin(XFileReplace* pReplace, const char* path);
// The same, but a commit of exactly the bytes the file already holds leaves the file as it is, its
// time included: a save of something unchanged makes nothing look newer than what was built from it.
// While the bytes match, nothing is made: the temporary file comes at the first byte that differs
// (or at the commit), so an unchanged file in a folder this user cannot write is no failure.
// "Already holds" is decided at the commit: a file another writer put in its place meanwhile is
// replaced. The bytes that matched are read again from the old file, to be kept or copied: when
// another program cut it short or rewrote it in place meanwhile (as a copy over it does), they are
// no longer there, and the commit fails, leaving the file as that program made it.
bool XFileReplaceBeginKeepingSame(XFileReplace* pReplace, const char* path);
// After a failed write the rest is ignored; the commit then fails.
void XFileReplaceWrite(XFileReplace* pReplace, const void* data, size_t size);
// Puts the new bytes on the disk and in place of the old file (or, begun keeping the same, leaves
// an old file that already holds them). False: the old file is as it was, or as another program
// made it meanwhile, and the temporary file is gone.
bool XFileReplaceCommit(XFileReplace* pReplace);
// Drops the new bytes; the old file is untouched.
void XFileReplaceAbort(XFileReplace* pReplace);

// Begin, one write and commit.
bool XFileReplaceWithBytes(const char* path, const void* data, size_t size);
// The same begun keeping the same: a file that already holds the bytes is left as it is, its time
// included.
bool XFileReplaceWithBytesKeepingSame(const char* path, const void* data, size_t size);

// ---- Sets ----
//
// A maker's outputs as one set: the files replaced (by the calls above) and removed
// (XFileReplaceRemove) while a set is entered change together or none does. Each change keeps the
// old file aside under a temporary name beside it (a second name of the same file, so the path
// never lacks one): the commit lets the old files go, the abort puts every one back, latest change
// first, and removes the files that were new, times and bytes as they were. In between, reads find
// the new files, as a maker reading back what it wrote needs. A set is entered from its begin until
// its commit or abort; work of its own that comes in pieces between which other code writes files (a
// game saving a profile between the tools' steps) leaves it after each piece and enters it again.
// Sets nest: the changes of a set begun inside another become the outer set's at the commit.
//
// A kill (SIGKILL, a power cut) runs no abort: while a journal is kept (XFileReplaceJournalAt),
// each change is written down in it before it takes effect, and the next start puts the set back
// with XFileReplaceJournalRecover. The outermost set that changes a file makes the journal (one
// that changes nothing writes none), the sets inside it add to it, and it goes at that set's end.
struct XFileReplaceSet;

XFileReplaceSet* XFileReplaceSetBegin();          // opened and entered
void XFileReplaceSetLeave(XFileReplaceSet* pSet);   // the innermost entered set
void XFileReplaceSetEnter(XFileReplaceSet* pSet);   // a set left; it becomes the innermost
// Entered and the innermost; the set is freed. The new files stand either way. False, reported,
// when an old file could not be let go: the journal keeps it for the next start to remove, and the
// failure names it and why.
bool XFileReplaceSetCommit(XFileReplaceSet* pSet);
// False, reported, when a file could not be put back: the failure names it and where its old bytes
// are kept, and the journal keeps them for the next start to put back.
bool XFileReplaceSetAbort(XFileReplaceSet* pSet);
// Removes the file at the path; true when none is there after. In a set the file is kept aside
// for an abort. False, reported, when it cannot be removed.
bool XFileReplaceRemove(const char* path);
// A folder just made (by MakeDirectoriesInFullPath): in a set, an abort removes it again once its
// files are put back, when nothing else has come into it.
void XFileReplaceSetNoteFolder(const char* folder);

// Deletes the temporary files that replacements killed before their commit left in the folder
// (ending in '/'), and the old files sets kept aside. Those a replacement under way holds, in this
// program or another, stay; a set's kept old files are held by nothing, so only a folder no set is
// changing may be swept. Returns how many went.
int XFileReplaceRemoveLeftovers(const char* folder);

// ---- The journal ----
//
// Its first line names it; then one line for each change, written and on the disk before the change
// takes effect: "kept", the path and the name its old file is kept under, or "new" and the path of a
// file that was not there; "folder" and a folder made for them, once made; "in" and a folder the
// set is about to make its first file in (a temporary file, a second name), which the start after a
// kill sweeps, wherever the set writes; "undone" and a count for
// the entries of a nested set its abort undid; "committed" once the set's changes stand. Paths are absolute, a tab, a newline or a backslash in
// them escaped. A line a kill cut short has no newline, and its change never took effect.

// Where outermost sets keep their journal from here on; null or empty: none (only a set's own
// abort puts it back). A journal an earlier run left there fails the first change of a set: what it
// holds is put back first. Between two sets only.
void XFileReplaceJournalAt(const char* path);

// A journal as it reads: its changes that stand, in the order made (a path and the name its old
// file is kept under, "" for a file that was new; or a folder made), and whether they stood.
struct XFileReplaceJournalEntry
{
    std::string mPath;
    std::string mKept;
    bool mFolder = false;
    bool operator==(const XFileReplaceJournalEntry& other) const
    {
        return mPath == other.mPath && mKept == other.mKept && mFolder == other.mFolder;
    }
};
struct XFileReplaceJournalContents
{
    std::vector<XFileReplaceJournalEntry> mEntries;
    std::vector<std::string> mWritesIn;   // folders the set made a file in, each once, as first noted
    bool mCommitted = false;
};
// A journal's bytes read; false, with why ("is no journal of this program's", "holds a line it
// cannot take (line 3)"), for bytes no set writes. The last line, a kill's cut, is no change.
bool XFileReplaceJournalParse(const std::string& bytes, XFileReplaceJournalContents* pContents, std::string* pWhy);
// The bytes a set writes for those contents, which read back as them.
std::string XFileReplaceJournalFormat(const XFileReplaceJournalContents& contents);

// What the putting back of a journal did.
struct XFileReplaceRecovery
{
    bool mFound = false;                 // a journal was there
    bool mCommitted = false;             // of a set whose changes stood: its old files went
    int mPutBack = 0;                    // old files put back at their paths
    int mRemoved = 0;                    // files that were new, removed
    int mDropped = 0;                    // old files of a committed set, removed
    std::vector<std::string> mFolders;   // those of the changes, each ending in '/', where leftovers lie
    std::vector<std::string> mOutside;   // changes it did not touch, as they lie outside the folders it may
    std::string mFailure;                // why it is not all done; the journal then stays as it is
};
// Finishes the set a journal left by a run that ended before the set did: whole old (each change
// undone, the latest first, and each folder made for it removed when nothing else came into it),
// or, committed, its old files gone; then the journal goes. Nothing to
// do when there is no journal at the path. A journal it cannot take (not one of these sets', a line
// that reads as no entry) is left as it is, with the failure. The journal lies in the tree it
// serves, whose bytes may come from anywhere: a change is acted on only inside one of the folders
// within (as the system resolves them, links and all), and one elsewhere is left as it is, named
// in mOutside.
void XFileReplaceJournalRecover(const char* journalPath, const std::vector<std::string>& within,
                                XFileReplaceRecovery* pRecovery);
