#include "FuzzSupport.h"

#include "core/XAssert.h"
#include "data/AssetSource.h"
#include "data/DataSystem.h"

#include "WinDebug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

static void sFuzzAssertCrash(const char* expression, const char* message, const char* file, int line,
                             const char* function)
{
    fprintf(stderr, "assertion failed '%s' %s\n%s (%s:%d)\n", expression, message, function, file, line);
    abort();
}

// Outside input is expected to fail often; its messages would only slow the run down.
static void sFuzzQuiet(const char*) {}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    XAssertSetHook(sFuzzAssertCrash);
    PlatformSetDebugOutputHook(sFuzzQuiet);
    return 0;
}

FuzzText::FuzzText(const uint8_t* data, size_t size) : mpText((char*)malloc(size + 1)), mSize(size)
{
    memcpy(mpText, data, size);
    mpText[size] = 0;
}

FuzzText::~FuzzText()
{
    free(mpText);
}

void FuzzStartDataSystem()
{
    static bool sStarted = false;
    if (sStarted)
        return;
    DataSystemInitForApp();
    AssetSourceInitForApp();
    sStarted = true;
}

static std::filesystem::path gFuzzScratch;   // made on first use; removed at exit

static void sFuzzRemoveScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(gFuzzScratch, ignored);
}

std::string FuzzScratchPath(const char* name)
{
    if (gFuzzScratch.empty())
    {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
        gFuzzScratch = base / ("gorb-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(gFuzzScratch);
        atexit(sFuzzRemoveScratch);
    }
    return (gFuzzScratch / name).string();
}

std::string FuzzReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FuzzWriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write((const char*)data, (std::streamsize)size);
}

void FuzzFail(const char* what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}
