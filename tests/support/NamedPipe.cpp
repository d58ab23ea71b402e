/*
 * Makes a FIFO and checks, in a child process, that a reader refuses it and prints the expected
 * line exactly once.
 */
#include "NamedPipe.h"

#include "ChildCheck.h"
#include "DebugOutputCapture.h"

#include <cstdio>
#include <sys/stat.h>

bool NamedPipeMake(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

static int sCountOf(const std::string& text, const std::string& line)
{
    int count = 0;
    // The search resumes behind each match, so overlapping matches are not counted. The line must
    // not be empty, or the search would never advance.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        count++;
    return count;
}

bool NamedPipeRefusedSaying(const std::function<bool()>& read, const std::string& line)
{
    ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
        DebugOutputCapture output;
        bool refused = read();
        int count = sCountOf(output.Text(), line);
        fprintf(stderr, "refused %d, the line said %d times; the output:\n%s", refused, count, output.Text().c_str());
        return refused && count == 1;
    });
    return result == CHILD_CHECK_PASSED;
}

std::string NamedPipeRefusal(const std::string& path)
{
    return "'" + path + "' is not a regular file; it is not read\n";
}
