#include "FuzzSupport.h"

#include "core/XAssert.h"
#include "data/DataSystem.h"

#include "WinDebug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    if (!sStarted)
        DataSystemInitForApp();
    sStarted = true;
}

void FuzzFail(const char* what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}
