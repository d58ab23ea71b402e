/*
 * Gives the targets their set-up, their scratch files and a shared round-trip check. libFuzzer
 * calls the initializer before the first input, and from then on a failed assertion aborts the
 * process, as FuzzFail does. The engine start and the scratch folder are made on first use and
 * kept for the process, because one process runs many inputs. The round trip goes through files in
 * that folder, which later inputs overwrite.
 */
#include "FuzzSupport.h"

#include "core/XAssert.h"
#include "data/AssetSource.h"
#include "data/DataSystem.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefParseWrite.h"
#include "data/DefXML.h"
#include "data/Definition.h"

#include "WinDebug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Prints straight to stderr, as the engine's debug output is silenced, then aborts so that
// libFuzzer sees a crash.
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

// The extra byte holds the terminator, so an empty input still gives a valid empty text. The size
// kept is the input's: for the bytes 'a', 0, 'b' it is 3, though the text ends after 'a'.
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
    // With an error code the removal reports failure instead of throwing, and an exception leaving
    // an exit handler would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(gFuzzScratch, ignored);
}

std::string FuzzScratchPath(const char* name)
{
    if (gFuzzScratch.empty())
    {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running side by side apart: process 4321 gets
        // "gorb-fuzz-4321".
        gFuzzScratch = base / ("gorb-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(gFuzzScratch);
        // Registered after the global path was constructed, so it runs before that path is
        // destroyed.
        atexit(sFuzzRemoveScratch);
    }
    return (gFuzzScratch / name).string();
}

std::string FuzzReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    // A missing file inserts nothing, which leaves the empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void FuzzWriteFile(const std::string& path, const void* data, size_t size)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a caller opens it by name.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write((const char*)data, (std::streamsize)size);
}

void FuzzFail(const char* what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}

// The text of a definition; false when the writer refuses it (items nested past what is read).
static bool sFuzzWriteText(const void* pDefinition, const DefMap* pDefMap, const std::string& path, std::string* pText)
{
    if (!DefinitionSaveToXMLFile(pDefinition, pDefMap, path.c_str()))
        return false;
    *pText = FuzzReadFile(path);
    return true;
}

// A refusal of the first write ends the check quietly, but once a text exists, a refusal to write
// it again is a failure.
void FuzzCheckTextRoundTrip(const void* pDefinition, const DefMap* pDefMap)
{
    static const std::string sWritten = FuzzScratchPath("written.xml");
    static const std::string sRewritten = FuzzScratchPath("rewritten.xml");
    std::string text;
    if (!sFuzzWriteText(pDefinition, pDefMap, sWritten, &text))
        return;
    // Strict parsing is a global switch, held on for reading and building only. The failure in
    // between aborts, so it needs no reset.
    DefParseSetStrict(true);
    DefParseTree* pParseTree = DefXMLReadParseTreeFromFile(pDefMap, sWritten.c_str());
    if (pParseTree == nullptr)
        FuzzFail("a definition's text form does not read");
    void* pRead = DefinitionNewFromParseTree(pParseTree, pDefMap);
    DefParseTreeDestroy(pParseTree);
    DefParseSetStrict(false);
    std::string again;
    bool written = sFuzzWriteText(pRead, pDefMap, sRewritten, &again);
    DefinitionDelete(pRead, pDefMap);
    if (!written || again != text)
        FuzzFail("a definition's text form reads back as another definition");
}
