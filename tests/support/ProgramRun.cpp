#include "ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

constexpr int kPollMilliseconds = 20;

// This process's environment with the list's changes: "NAME=value" set, a bare "NAME" unset.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> entries;
    for (char** pEntry = environ; *pEntry != nullptr; pEntry++)
        entries.push_back(*pEntry);
    for (const std::string& change : changes)
    {
        std::string prefix = change.substr(0, change.find('=')) + "=";
        std::erase_if(entries, [&](const std::string& entry) { return entry.compare(0, prefix.size(), prefix) == 0; });
        if (change.find('=') != std::string::npos)
            entries.push_back(change);
    }
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The child's exit code once it ended, or -1 after killing its group at the limit.
int AwaitChild(pid_t child, int limitSeconds)
{
    int status = 0;
    for (long waited = 0; waited < limitSeconds * 1000L; waited += kPollMilliseconds)
    {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 && errno != EINTR)
            return -1;
        usleep(kPollMilliseconds * 1000);
    }
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

} // namespace

ProgramRun ProgramRunIn(const std::filesystem::path& program, const std::filesystem::path& folder,
                        const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                        int limitSeconds)
{
    ProgramRun run = {-1, ""};
    std::string outputPath = (std::filesystem::temp_directory_path() / "gorb-run-XXXXXX").string();
    int output = mkstemp(outputPath.data());
    if (output < 0)
        return run;
    // Made before the fork: the child only calls what is safe between a fork and an exec.
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> entries = ChildEnvironment(environment);
    std::vector<char*> argv = Pointers(words);
    std::vector<char*> envp = Pointers(entries);
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0)
    {
        // A group of its own, so that a kill reaches whatever it started too.
        setpgid(0, 0);
        if (chdir(folder.c_str()) == 0 && dup2(output, STDOUT_FILENO) >= 0 && dup2(output, STDERR_FILENO) >= 0)
            execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(output);
    if (child > 0)
    {
        setpgid(child, child);
        run.mExitCode = AwaitChild(child, limitSeconds);
    }
    std::ifstream file(outputPath, std::ios::binary);
    run.mOutput.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::filesystem::remove(outputPath);
    return run;
}
