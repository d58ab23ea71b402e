/*
 * Swaps the file at a path for one of the forms a test wants to find there, and runs the check of
 * a reader against it. Success is judged by looking at the path itself without following links, so
 * broken links count as put.
 */
#include "SourceForm.h"

#include "ChildCheck.h"
#include "NamedPipe.h"

#include <fstream>
#include <system_error>

const SourceFormRow& SourceFormRowOf(SourceForm form)
{
    for (const SourceFormRow& row : kSourceFormsThatDoNotRead)
    {
        if (row.mForm == form)
            return row;
    }
    // Reached by the link to a file, the one form outside the table.
    return kSourceFormLinkToFile;
}

bool SourceFormPut(const std::filesystem::path& path, SourceForm form)
{
    std::error_code error;
    if (form == SOURCE_FORM_LINK_TO_FILE)
    {
        std::filesystem::path real = path.string() + ".real";
        std::filesystem::rename(path, real, error);
        // The target is a bare file name, which resolves in the link's own folder.
        std::filesystem::create_symlink(real.filename(), path, error);
        return !error;
    }
    std::filesystem::remove_all(path, error);
    switch (form)
    {
    case SOURCE_FORM_FOLDER: std::filesystem::create_directory(path, error); break;
    case SOURCE_FORM_DANGLING_LINK: std::filesystem::create_symlink(path.string() + ".nowhere", path, error); break;
    case SOURCE_FORM_DEVICE_LINK: std::filesystem::create_symlink("/dev/null", path, error); break;
    case SOURCE_FORM_LINK_LOOP: std::filesystem::create_symlink(path.filename(), path, error); break;
    case SOURCE_FORM_NAMED_PIPE: return NamedPipeMake(path.string());
    default: break;
    }
    // For the removed form nothing may be left at the path; for the others something must be.
    return !error && (form == SOURCE_FORM_REMOVED) != std::filesystem::exists(std::filesystem::symlink_status(path));
}

bool SourceNoFolderPut(const std::filesystem::path& path, const SourceNoFolderRow& row)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
    // A regular file comes first, giving the link to a file something to move aside.
    std::ofstream(path) << "no folder\n";
    return std::filesystem::is_regular_file(path, error) && (row.mFile || SourceFormPut(path, row.mForm));
}

bool SourceFormCheck(SourceForm form, const std::function<bool()>& check)
{
    if (form != SOURCE_FORM_NAMED_PIPE)
        return check();
    return ChildCheckRun([] { return true; }, check) == CHILD_CHECK_PASSED;
}
