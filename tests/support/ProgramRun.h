// The program itself started as a child process, the way a user starts it from a shell: in a
// folder of its own, its output taken whole, under a bounded wait.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun
{
    int mExitCode;              // -1 when it died by a signal or did not end within the wait
    std::string mOutput;        // standard output and standard error, as they were written
};

// Runs the program with the arguments (its name is put first) in the folder. Each "NAME=value" of
// the environment list is set over this process's environment, each bare "NAME" is unset. A run
// not ended after limitSeconds is killed with every process it started.
ProgramRun ProgramRunIn(const std::filesystem::path& program, const std::filesystem::path& folder,
                        const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                        int limitSeconds);
