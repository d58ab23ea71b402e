// Each kind of entry that is no regular file, made where a reader looks for one: what a reader that
// takes only a regular file (a link to one included) must refuse, and never wait on.
#pragma once

#include <string>
#include <vector>

struct NotRegularFileKind
{
    const char* mLabel;
    bool (*mMake)(const std::string& path);   // at a path that does not exist yet; false when it cannot
};

// A named pipe, a folder, a socket, a link to nothing, a loop of links, and links to /dev/null,
// /dev/zero and a named pipe.
const std::vector<NotRegularFileKind>& NotRegularFileKinds();
