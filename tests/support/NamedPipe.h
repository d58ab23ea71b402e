// A named pipe that nobody writes, put where a reader looks for a file: a reader that opens it as a
// file waits for ever. The reader runs in a bounded child (as ChildCheckRun runs its check), so one
// that waits fails its test at the child's limit rather than hanging it.
#pragma once

#include <functional>
#include <string>

// Makes the pipe at the path, which must not exist yet; false when it cannot.
bool NamedPipeMake(const std::string& path);

// Runs read in a bounded child with the debugger output captured: whether read returned true (it
// refused the pipe, or read nothing from it) and the output holds the line exactly once. What the
// child saw goes to standard error.
bool NamedPipeRefusedSaying(const std::function<bool()>& read, const std::string& line);

// The line with which a reader of the engine refuses what is no regular file, newline included.
std::string NamedPipeRefusal(const std::string& path);
