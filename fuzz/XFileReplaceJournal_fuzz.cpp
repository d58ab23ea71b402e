// A set's journal as a tree holds it, whatever its bytes: refused or read, never an assertion; what
// is read is written back as bytes that read as it again, and those are the bytes it writes again.
// Only the reading is driven here: the putting back acts on the files a journal names.
#include "FuzzSupport.h"

#include "core/XFileReplace.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes((const char*)data, size);
    XFileReplaceJournalContents contents;
    std::string why;
    if (!XFileReplaceJournalParse(bytes, &contents, &why))
    {
        if (why.empty())
            FuzzFail("a refused journal says nothing of why");
        return 0;
    }
    for (const XFileReplaceJournalEntry& entry : contents.mEntries)
    {
        if (entry.mPath.empty() || entry.mPath[0] != '/')
            FuzzFail("a change read without its absolute path");
    }
    std::string written = XFileReplaceJournalFormat(contents);
    XFileReplaceJournalContents again;
    if (!XFileReplaceJournalParse(written, &again, &why) || !(again.mEntries == contents.mEntries) ||
        again.mCommitted != contents.mCommitted || XFileReplaceJournalFormat(again) != written)
        FuzzFail("a journal read and written again reads otherwise");
    return 0;
}
