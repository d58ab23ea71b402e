// What the file replacement's own files share: its reports and the sets' hold on old files.
#pragma once

#include "XDefs.h"

#include <cstddef>

struct XFileReplaceSet;

// Keeps the failure for XFileReplaceGetFailure and reports it on the debugger output and in the log.
void XFileReplaceFail(const char* format, ...) XPRINTF_FORMAT(1, 2);
// "can't <step> '<path>': <the system's reason>", the reason read first, before another call can
// change it.
void XFileReplaceReport(const char* step, const char* path);
// The system's reason for the last call that failed (GetLastError), as the reports give it.
void XFileReplaceSystemReason(char* reason, int size);
// "xfr", hex digits, ".tmp": a name this module gives its temporary files and kept old files.
bool XFileReplaceIsTempName(const char* name);
// The folder part of a path without its last separator; "." for a bare name. MAX_PATH characters.
void XFileReplaceFolderOf(const char* path, char* folder);

// Called before a replacement makes its temporary file beside the path: in a set, the folder is
// written down for the start after a kill to sweep. False, reported, when it cannot be.
bool XFileReplaceSetWritesBeside(const char* path);

// Called by a commit before its rename over the path: in a set, the file there now is kept aside
// for an abort (or its absence noted). False, reported, when it cannot be.
bool XFileReplaceSetKeepOld(const char* path);

// The journal of the outermost set that changes a file (XFileReplaceJournal.cpp); each call is
// made with that set. Every call does nothing while no journal is kept (XFileReplaceJournalAt).
// A change written down (its path, and the name its old file is kept under, "" for none there),
// on the disk when it returns true; made at the first change. False, reported, when it cannot be:
// the change must not be made.
bool XFileReplaceJournalChange(const XFileReplaceSet* pOutermost, const char* path, const char* kept);
// The set is about to make a file of its own (a temporary file, an old file's second name) beside
// the path: its folder is written down the first time, before, so that a kill's leftovers there are
// found. False, reported, when it cannot be: the file must not be made.
bool XFileReplaceJournalWritesBeside(const XFileReplaceSet* pOutermost, const char* path);
// A folder the set made, which a start putting the set back removes when it is empty.
void XFileReplaceJournalFolder(const XFileReplaceSet* pOutermost, const char* folder);
// The last count entries, of a nested set, were undone.
void XFileReplaceJournalUndone(const XFileReplaceSet* pOutermost, size_t count);
// Its changes stand from now on, whatever ends the run; false, reported, when that cannot be
// written down.
bool XFileReplaceJournalCommitted(const XFileReplaceSet* pOutermost);
// The set ended: the journal goes, or stays (keep) for the next start to finish what it holds.
void XFileReplaceJournalEnd(const XFileReplaceSet* pOutermost, bool keep);
bool XFileReplaceJournalIsOpen();   // a set's changes are being written down
