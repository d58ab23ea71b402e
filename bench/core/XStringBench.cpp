// XString copy, append loop and formatting against std::string on the same texts.
#include "core/XString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{

// Argument: text length; 8 fits std::string's inline buffer, 64 does not.
void StringCopyStd(benchmark::State& state)
{
    std::string source((size_t)state.range(0), 'a');
    for (auto _ : state)
    {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}

void StringCopyXString(benchmark::State& state)
{
    XString source(std::string((size_t)state.range(0), 'a').c_str());
    for (auto _ : state)
    {
        XString copy(source);
        benchmark::DoNotOptimize(copy.CStr());
    }
}

// Argument: pieces of 6 bytes appended to an empty string.
void StringAppendStd(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::string text;
        for (int i = 0; i < state.range(0); i++)
            text += "piece ";
        benchmark::DoNotOptimize(text.data());
    }
}

void StringAppendXString(benchmark::State& state)
{
    for (auto _ : state)
    {
        XString text;
        for (int i = 0; i < state.range(0); i++)
            text += "piece ";
        benchmark::DoNotOptimize(text.CStr());
    }
}

// Arguments the compiler cannot see through, so neither side gets its length folded at build time.
struct FormatArgs
{
    const char* mFolder = "res/textures";
    const char* mName = "knight";
    int mNumber = 7;
    const char* mExtension = "texture";
    FormatArgs() { benchmark::DoNotOptimize(this); }
};
#define STRING_FORMAT_ARGS "%s/%s_%03d.%s", args.mFolder, args.mName, args.mNumber, args.mExtension

void StringFormatStd(benchmark::State& state)
{
    FormatArgs args;
    for (auto _ : state)
    {
        std::string text((size_t)snprintf(nullptr, 0, STRING_FORMAT_ARGS), '\0');
        snprintf(text.data(), text.size() + 1, STRING_FORMAT_ARGS);
        benchmark::DoNotOptimize(text.data());
    }
}

void StringFormatXString(benchmark::State& state)
{
    FormatArgs args;
    for (auto _ : state)
    {
        XString text = XStringFormat(STRING_FORMAT_ARGS);
        benchmark::DoNotOptimize(text.CStr());
    }
}

BENCHMARK(StringCopyStd)->Name("StringCopy/Std")->Arg(8)->Arg(64);
BENCHMARK(StringCopyXString)->Name("StringCopy/XString_vs_Std")->Arg(8)->Arg(64);
BENCHMARK(StringAppendStd)->Name("StringAppend/Std")->Arg(10)->Arg(100);
BENCHMARK(StringAppendXString)->Name("StringAppend/XString_vs_Std")->Arg(10)->Arg(100);
BENCHMARK(StringFormatStd)->Name("StringFormat/Std");
BENCHMARK(StringFormatXString)->Name("StringFormat/XString_vs_Std");

} // namespace
