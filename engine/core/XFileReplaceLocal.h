// What the file replacement's own files share: its reports and the sets' hold on old files.
#pragma once

#include "XDefs.h"

// Keeps the failure for XFileReplaceGetFailure and reports it on the debugger output and in the log.
void XFileReplaceFail(const char* format, ...) XPRINTF_FORMAT(1, 2);
// "can't <step> '<path>': <the system's reason>", the reason read first, before another call can
// change it.
void XFileReplaceReport(const char* step, const char* path);
// The folder part of a path without its last separator; "." for a bare name. MAX_PATH characters.
void XFileReplaceFolderOf(const char* path, char* folder);

// Called by a commit before its rename over the path: in a set, the file there now is kept aside
// for an abort (or its absence noted). False, reported, when it cannot be.
bool XFileReplaceSetKeepOld(const char* path);
