// What can stand where a source file belongs besides the file itself: the forms that are no
// regular file, which a tool run refuses as a source that does not read, and a link to the file,
// which reads as the file does.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

enum SourceForm
{
    SOURCE_FORM_REMOVED,
    SOURCE_FORM_FOLDER,
    SOURCE_FORM_DANGLING_LINK,
    SOURCE_FORM_DEVICE_LINK,                 // a link to /dev/null
    SOURCE_FORM_NAMED_PIPE,
    SOURCE_FORM_LINK_LOOP,                   // a link to itself
    SOURCE_FORM_LINK_TO_FILE,                // the file kept beside under another name, a link in its place
};

struct SourceFormRow
{
    SourceForm mForm;
    const char* mLabel;
    const char* mReason;                     // in what reading it says; "" for a form that reads
};

inline constexpr SourceFormRow kSourceFormsThatDoNotRead[] = {
    {SOURCE_FORM_REMOVED, "removed", "doesn't exist"},
    {SOURCE_FORM_FOLDER, "a folder", "not a regular file"},
    {SOURCE_FORM_DANGLING_LINK, "a dangling link", "is a link to nothing"},
    {SOURCE_FORM_DEVICE_LINK, "a link to a device", "not a regular file"},
    {SOURCE_FORM_NAMED_PIPE, "a named pipe", "not a regular file"},
    {SOURCE_FORM_LINK_LOOP, "a link loop", "Too many levels of symbolic links"},
};

// A test parameter is named by its label.
inline void PrintTo(const SourceFormRow& row, std::ostream* pStream)
{
    *pStream << row.mLabel;
}

inline constexpr SourceFormRow kSourceFormLinkToFile = {SOURCE_FORM_LINK_TO_FILE, "a link to the file", ""};

// The row of a form that does not read.
const SourceFormRow& SourceFormRowOf(SourceForm form);

// Puts the form at the path in place of the file there (a link to the file needs one); false when
// it cannot. The file a link leads to is "<path>.real", which stands for no asset.
bool SourceFormPut(const std::filesystem::path& path, SourceForm form);
// What can stand at a folder's name and is no folder: a regular file, a link to one, and the forms
// of a source that do not read but the folder itself.
struct SourceNoFolderRow
{
    const char* mLabel;
    bool mFile;                              // a regular file; else the form, put over one
    SourceForm mForm;
};

inline constexpr SourceNoFolderRow kSourceNoFolders[] = {
    {"a regular file", true, SOURCE_FORM_REMOVED},
    {"a link to /dev/null", false, SOURCE_FORM_DEVICE_LINK},
    {"a dangling link", false, SOURCE_FORM_DANGLING_LINK},
    {"a named pipe", false, SOURCE_FORM_NAMED_PIPE},
    {"a link to a file", false, SOURCE_FORM_LINK_TO_FILE},
    {"a link to itself", false, SOURCE_FORM_LINK_LOOP},
};

// Puts the row's form at the path, in place of whatever is there; false when it cannot.
bool SourceNoFolderPut(const std::filesystem::path& path, const SourceNoFolderRow& row);

// Runs a check of a reader over the form: in a bounded child for a named pipe, which a reader that
// waited on it would hang, else here. Whether it passed; the check says why it did not on
// standard error.
bool SourceFormCheck(SourceForm form, const std::function<bool()>& check);
