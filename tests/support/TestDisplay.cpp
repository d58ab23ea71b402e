#include "TestDisplay.h"

#include "ChildRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// A loaded machine may take long to start a server; only a hang outlasts this.
constexpr int kStartSeconds = 120;
constexpr int kStopSeconds = 30;

pid_t gServer = 0;   // the server this process started, until it is reaped

// The server's arguments: the test display's size and depth, no network, no reset when its last
// client leaves (a reset turns away a client connecting meanwhile, as the game does just after a
// test's probe of the display), and the display number it found free written to the pipe once it
// takes connections.
std::vector<std::string> ServerArguments(int numberPipe)
{
    return {"Xvfb", "-displayfd", std::to_string(numberPipe), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            "-noreset"};
}

// In the forked child: the server, ended with the program that started it. Only calls that are
// safe after fork.
[[noreturn]] void ExecServer(pid_t parent, int numberPipe, int log, std::vector<char*>& argv)
{
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
        _exit(127);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull < 0 || dup2(devNull, STDIN_FILENO) < 0 || dup2(log, STDOUT_FILENO) < 0 ||
        dup2(log, STDERR_FILENO) < 0 || fcntl(numberPipe, F_SETFD, 0) != 0)
        _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The number the server writes once it listens; -1 when it ended first or said nothing in time.
int ReadDisplayNumber(int fd)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    std::string text;
    while (text.find('\n') == std::string::npos)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return -1;
        pollfd entry = {fd, POLLIN, 0};
        int ready = poll(&entry, 1, (int)left.count());
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[32];
        ssize_t got = ready > 0 ? read(fd, buffer, sizeof(buffer)) : -1;
        if (got <= 0)
            return -1;
        text.append(buffer, (size_t)got);
    }
    char* pEnd = nullptr;
    long number = strtol(text.c_str(), &pEnd, 10);
    return pEnd != text.c_str() && *pEnd == '\n' && number >= 0 ? (int)number : -1;
}

// Waits for the server to end, killing it past the limit.
void Reap(pid_t server)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kStopSeconds);
    int status = 0;
    for (;;)
    {
        pid_t reaped = waitpid(server, &status, WNOHANG);
        if (reaped == server || (reaped < 0 && errno != EINTR))
            return;
        if (std::chrono::steady_clock::now() >= end)
        {
            kill(server, SIGKILL);
            waitpid(server, &status, 0);
            return;
        }
        usleep(10 * 1000);
    }
}

} // namespace

bool TestDisplayStart(std::string* pError)
{
    int numberPipe[2];
    FILE* log = tmpfile();
    if (log == nullptr || pipe2(numberPipe, O_CLOEXEC) != 0)
    {
        *pError = std::string("no pipe or file for the display server: ") + strerror(errno);
        if (log != nullptr)
            fclose(log);
        return false;
    }
    std::vector<std::string> arguments = ServerArguments(numberPipe[1]);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    fflush(nullptr);
    pid_t server = fork();
    if (server == 0)
        ExecServer(parent, numberPipe[1], fileno(log), argv);
    close(numberPipe[1]);
    int number = server > 0 ? ReadDisplayNumber(numberPipe[0]) : -1;
    close(numberPipe[0]);
    if (number < 0)
    {
        if (server > 0)
        {
            kill(server, SIGKILL);
            Reap(server);
        }
        *pError = "the virtual display server (Xvfb, from the package xvfb) did not start:\n" + ChildReadOutput(log);
        fclose(log);
        return false;
    }
    fclose(log);
    gServer = server;
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    // No window goes to a compositor the program was started under.
    unsetenv("WAYLAND_DISPLAY");
    return true;
}

void TestDisplayStop()
{
    if (gServer <= 0)
        return;
    kill(gServer, SIGTERM);
    Reap(gServer);
    gServer = 0;
}
