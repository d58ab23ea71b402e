// What every fuzz target shares. Linked into each target, it makes a failed engine assertion a
// crash the fuzzer records (with the input saved) and keeps the engine's messages quiet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The input as a terminated text in a block of exactly size + 1 bytes, so that a read past the
// terminator is caught. Bytes after a NUL in the input stay behind it.
class FuzzText
{
public:
    FuzzText(const uint8_t* data, size_t size);
    ~FuzzText();
    FuzzText(const FuzzText&) = delete;
    FuzzText& operator=(const FuzzText&) = delete;

    const char* Text() const { return mpText; }
    size_t Size() const { return mSize; }

private:
    char* mpText;
    size_t mSize;
};

// Starts the definition system (schemas, attribute tables, parse trees, the asset catalog) and
// the asset sources, as the application does, on the first call.
void FuzzStartDataSystem();

// A path in a private folder (on a memory file system where there is one), removed at exit.
std::string FuzzScratchPath(const char* name);
std::string FuzzReadFile(const std::string& path);   // "" when missing
void FuzzWriteFile(const std::string& path, const void* data, size_t size);

struct DefMap;
// A definition read from outside bytes (a blob, a pack record) written as its text form, read back
// strictly and written again: the same text, or the run fails. A binary form that holds what no
// text holds (a float that is not finite) would read back as another definition.
void FuzzCheckTextRoundTrip(const void* pDefinition, const DefMap* pDefMap);

// Fails the run, with the input saved, when a property the target checks does not hold.
[[noreturn]] void FuzzFail(const char* what);
