// A set's journal of 4 K to 64 K folders read by our reader and by a plain split of its lines:
// every start reads a journal it finds before anything else, and one dropped in a tree may be
// large, so reading must grow linearly with it (the complexity fit reports the growth).
#include "core/XFileReplace.h"

#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// Each folder named twice, as a set notes the folders it writes in, then a new file in each.
std::string Journal(int64_t folders)
{
    std::string bytes = "XFileReplace journal 1\n";
    for (int pass = 0; pass < 2; pass++)
    {
        for (int64_t i = 0; i < folders; i++)
            bytes += "in\t/tree/res/f" + std::to_string(i) + "\n";
    }
    for (int64_t i = 0; i < folders; i++)
        bytes += "new\t/tree/res/f" + std::to_string(i) + "/a.png\n";
    return bytes;
}

// The baseline: the lines after the header split at their tab, each folder kept once where it was
// first named and each change counted, without our checks of names and escapes.
size_t SplitRead(const std::string& bytes, std::vector<std::string>* pFolders)
{
    std::set<std::string> seen;
    size_t changes = 0;
    for (size_t at = bytes.find('\n') + 1, end; (end = bytes.find('\n', at)) != std::string::npos; at = end + 1)
    {
        size_t tab = bytes.find('\t', at);
        std::string kind = bytes.substr(at, tab - at);
        std::string path = bytes.substr(tab + 1, end - tab - 1);
        if (kind != "in")
            changes++;
        else if (seen.insert(path).second)
            pFolders->push_back(path);
    }
    return changes;
}

template <typename Read>
void RunOnJournal(benchmark::State& state, Read read)
{
    std::string bytes = Journal(state.range(0));
    for (auto _ : state)
        read(bytes);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}

void JournalXFileReplace(benchmark::State& state)
{
    std::string bytes = Journal(state.range(0));
    XFileReplaceJournalContents contents;
    std::string why;
    std::vector<std::string> folders;
    size_t changes = SplitRead(bytes, &folders);
    if (!XFileReplaceJournalParse(bytes, &contents, &why) || contents.mWritesIn != folders ||
        contents.mEntries.size() != changes)
        state.SkipWithError("the journal read otherwise than its lines say");
    RunOnJournal(state, [](const std::string& bytes) {
        XFileReplaceJournalContents contents;
        std::string why;
        benchmark::DoNotOptimize(XFileReplaceJournalParse(bytes, &contents, &why));
    });
}

void JournalSplitLines(benchmark::State& state)
{
    RunOnJournal(state, [](const std::string& bytes) {
        std::vector<std::string> folders;
        benchmark::DoNotOptimize(SplitRead(bytes, &folders));
    });
}

#define JOURNAL_SIZES RangeMultiplier(4)->Range(4 << 10, 64 << 10)->Complexity()->Unit(benchmark::kMillisecond)
BENCHMARK(JournalXFileReplace)->Name("Journal/XFileReplace_vs_SplitLines")->JOURNAL_SIZES;
BENCHMARK(JournalSplitLines)->Name("Journal/SplitLines")->JOURNAL_SIZES;

} // namespace
