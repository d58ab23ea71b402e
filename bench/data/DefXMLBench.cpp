// Text definitions read and written on the same bytes as pugixml: an array of 50,000 ints, and
// about 1 MB of records with mixed fields (int, float, text, vector, bool, enumeration, colour).
// Each side goes all the way between text and typed values, and writes its file through the same
// safe replacement (a temporary file flushed to the disk, then renamed). Bytes per second count the
// text.
#include "data/DefXML.h"

#include "BenchDataSystem.h"
#include "core/EnumTable.h"
#include "core/XFileReplace.h"
#include "core/XMemory.h"
#include "core/XNumberText.h"
#include "data/DefMap.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefParseWrite.h"
#include "data/Definition.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#if GORB_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace
{

constexpr int INT_COUNT = 50000;
// Chosen with the record's size: 4500 records come to about 1 MB of text, some 230 bytes each.
// Changing a field or this count moves the size that the benchmark names state.
constexpr int ENTRY_COUNT = 4500;

// The pointer and its count belong together: DEF_ARRAY below ties them, and the count must be set
// along with the array.
struct BenchIntList
{
    int32_t* pValues;
    int32_t mValueCount;
};

// The member's name is also the element's name in the text, one element per value, which is why
// the pugixml side looks for children called pValues.
DefField sBenchIntListFields[] = {DEF_ARRAY(BenchIntList, pValues, mValueCount, "int")};
DefMap sBenchIntListDefMap = DefMapMake("BenchIntList", sizeof(BenchIntList), sBenchIntListFields);
// Registration happens as this global is initialised. Within one file globals are initialised in
// the order written, so the fields and the map must stay above it.
DefMap* gpBenchIntListDefMap = RegisterDefMapBeforeMain(&sBenchIntListDefMap);

// The entry with the null name ends the table. The values 0 to 3 are those NewWorld produces with
// i % 4.
const EnumTableEntry sBenchKinds[] = {{0, "Rock"}, {1, "Tree"}, {2, "Water"}, {3, "Wall"}, {0, nullptr}};

struct BenchEntry
{
    int32_t mId;
    float mWeight;
    const char* mName;
    Vec3 mPosition;
    bool mActive;
    int32_t mKind;
    ColorRgbaI mTint;
};

// This table drives our reader and writer, and its length enters the element count in
// OursTreeHoldsInput. A field added here also needs a place in EntriesMatch, PugiEntry and the
// pugixml reader and writer, or the two sides no longer do the same work.
DefField sBenchEntryFields[] = {
    DEF_INT(BenchEntry, mId, 0),
    DEF_FLOAT(BenchEntry, mWeight, 0.0f),
    DEF_STRING(BenchEntry, mName, ""),
    DEF_STRUCT(BenchEntry, mPosition, Vec3, nullptr),
    DEF_BOOL(BenchEntry, mActive, false),
    DEF_ENUM(BenchEntry, mKind, 0, sBenchKinds),
    DEF_STRUCT(BenchEntry, mTint, ColorRgbaI, nullptr),
};
DefMap sBenchEntryDefMap = DefMapMake("BenchEntry", sizeof(BenchEntry), sBenchEntryFields);
DefMap* gpBenchEntryDefMap = RegisterDefMapBeforeMain(&sBenchEntryDefMap);

struct BenchWorld
{
    BenchEntry* pEntries;
    int32_t mEntryCount;
};

// The element type is given by name, "BenchEntry", which is the name the map above is made with.
DefField sBenchWorldFields[] = {DEF_ARRAY(BenchWorld, pEntries, mEntryCount, "BenchEntry")};
DefMap sBenchWorldDefMap = DefMapMake("BenchWorld", sizeof(BenchWorld), sBenchWorldFields);
DefMap* gpBenchWorldDefMap = RegisterDefMapBeforeMain(&sBenchWorldDefMap);

// The process id keeps benchmark programs running side by side from overwriting each other's
// files.
std::string BenchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / ("gorb-bench-" + std::to_string(getpid()) + "-" + name)).string();
}

// Binary mode keeps the bytes as written, which the comparison in OursWritesInput needs. A file
// that does not open gives an empty string.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void* NewIntList()
{
    BenchIntList* pList = (BenchIntList*)DefinitionNew(gpBenchIntListDefMap);
    pList->mValueCount = INT_COUNT;
    pList->pValues = (int32_t*)XMalloc(INT_COUNT * (int)sizeof(int32_t));
    for (int i = 0; i < INT_COUNT; i++)
        pList->pValues[i] = (int32_t)((uint32_t)i * 2654435761u) >> 8;
    return pList;
}

void* NewWorld()
{
    BenchWorld* pWorld = (BenchWorld*)DefinitionNew(gpBenchWorldDefMap);
    pWorld->mEntryCount = ENTRY_COUNT;
    pWorld->pEntries = (BenchEntry*)XMalloc(ENTRY_COUNT * (int)sizeof(BenchEntry));
    for (int i = 0; i < ENTRY_COUNT; i++)
    {
        BenchEntry* pEntry = &pWorld->pEntries[i];
        // XMalloc leaves the block unset, so the defaults go in first; otherwise mName would be a
        // stray pointer when its address is passed on below.
        DefinitionFillBlockWithDefaults(pEntry, gpBenchEntryDefMap);
        pEntry->mId = i;
        pEntry->mWeight = (float)i * 0.37f;
        char name[32];
        snprintf(name, sizeof(name), "entry %d", i);
        // The buffer lasts for one pass of the loop, so the entry needs a copy of the text.
        DefDeepCopyString(&pEntry->mName, name);
        pEntry->mPosition = Vec3{(float)i * 1.5f, (float)i * -0.25f, (float)i * 0.1f};
        pEntry->mActive = i % 3 == 0;
        pEntry->mKind = i % 4;
        // The casts keep the low eight bits: entry 100 gets 100, 200, 300 - 256 = 44 and an alpha
        // of 255.
        pEntry->mTint = ColorRgbaI{(uint8_t)i, (uint8_t)(i * 2), (uint8_t)(i * 3), 255};
    }
    return pWorld;
}

// One input: its schema, a definition and the text our writer makes of it.
struct BenchInput
{
    const DefMap* mpDefMap;
    // Held without a destructor to free it: RunOnInput deletes it at its end, and copies of the
    // struct share it.
    void* mpDefinition;
    std::string mText;
};

// The text goes through a real file because the writer being measured saves to a path. The file is
// removed at once; the text stays in memory for the readers.
BenchInput MakeInput(const DefMap* pDefMap, void* (*newDefinition)())
{
    BenchInput input = {pDefMap, newDefinition(), ""};
    std::string path = BenchPath("input.xml");
    DefinitionSaveToXMLFile(input.mpDefinition, pDefMap, path.c_str());
    input.mText = ReadWholeFile(path);
    std::filesystem::remove(path);
    return input;
}

// Runs step on the input once per iteration; bytes per second count the input's text. The check
// runs once before timing and must find what the input holds.
template <typename Check, typename Step>
void RunOnInput(benchmark::State& state, const DefMap* pDefMap, void* (*newDefinition)(), Check check, Step step)
{
    // Must come before the input is made, since building and saving a definition uses the data
    // system.
    BenchDataSystemStart();
    BenchInput input = MakeInput(pDefMap, newDefinition);
    std::string path = BenchPath("output.xml");
    // A failed check skips the timed loop but still reaches the clean-up below.
    if (!check(input, path.c_str()))
        state.SkipWithError("the values do not match the input's");
    for (auto _ : state)
    {
        // Each write makes its file anew: ours leaves a file that already holds its bytes
        // alone, which would time a comparison against the baseline's write.
        state.PauseTiming();
        // Read steps leave no file, and removing a missing one does nothing. They go through the
        // same pause, so reading benchmarks share its overhead on both sides.
        std::filesystem::remove(path);
        state.ResumeTiming();
        step(input, path.c_str());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)input.mText.size());
    std::filesystem::remove(path);
    // Deleted last, as the steps and the check read from it.
    DefinitionDelete(input.mpDefinition, pDefMap);
}


bool IntsMatch(const BenchInput& input, const int32_t* pValues, size_t count)
{
    const BenchIntList* pList = (const BenchIntList*)input.mpDefinition;
    // The count is compared first, so std::equal never runs past the shorter array.
    return count == (size_t)pList->mValueCount && std::equal(pValues, pValues + count, pList->pValues);
}

// The two overloads let EntriesMatch compare names whether a record holds a plain pointer or a
// std::string.
const char* NameText(const char* name)
{
    return name;
}

const char* NameText(const std::string& name)
{
    return name.c_str();
}

// Field by field, so each side can hold the values in its own record.
template <typename Entry>
bool EntriesMatch(const BenchInput& input, const Entry* pEntries, size_t count)
{
    const BenchWorld* pWorld = (const BenchWorld*)input.mpDefinition;
    // Tested before the loop, which indexes both arrays up to count.
    if (count != (size_t)pWorld->mEntryCount)
        return false;
    for (size_t i = 0; i < count; i++)
    {
        const BenchEntry& a = pWorld->pEntries[i];
        const Entry& b = pEntries[i];
        // Floats are compared exactly, without a tolerance, so a number's text must carry enough
        // digits to give back the same value.
        if (a.mId != b.mId || a.mWeight != b.mWeight || strcmp(a.mName, NameText(b.mName)) != 0 ||
            a.mPosition != b.mPosition || a.mActive != b.mActive || a.mKind != b.mKind ||
            memcmp(&a.mTint, &b.mTint, sizeof(ColorRgbaI)) != 0)
            return false;
    }
    return true;
}

// Two stages: text to a tree of names and values, then the tree to typed fields by the schema. The
// tree is destroyed before the definition is used, and the caller must delete the definition.
void* OursRead(const BenchInput& input)
{
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(input.mpDefMap, input.mText.c_str());
    void* pDefinition = DefinitionNewFromParseTree(pParseTree, input.mpDefMap);
    DefParseTreeDestroy(pParseTree);
    return pDefinition;
}

// The path is unused, but checks and steps share one signature so that RunOnInput can drive
// readers and writers alike.
bool OursReadsInts(const BenchInput& input, const char*)
{
    BenchIntList* pList = (BenchIntList*)OursRead(input);
    bool match = IntsMatch(input, pList->pValues, (size_t)pList->mValueCount);
    DefinitionDelete(pList, input.mpDefMap);
    return match;
}

bool OursReadsEntries(const BenchInput& input, const char*)
{
    BenchWorld* pWorld = (BenchWorld*)OursRead(input);
    bool match = EntriesMatch(input, pWorld->pEntries, (size_t)pWorld->mEntryCount);
    DefinitionDelete(pWorld, input.mpDefMap);
    return match;
}

// What a walk of either tree reads: every element's name and text.
struct TreeSum
{
    int64_t mElements = 0;
    int64_t mBytes = 0;
    bool operator==(const TreeSum&) const = default;
};

// Counts the items below the root and not the root itself, depth first; PugiWalk must follow the
// same rule for the sums to be equal.
void OursWalk(const DefParseTree* pParseTree, TreeSum* pSum)
{
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        pSum->mElements++;
        pSum->mBytes += pNode->mValue->name.Length() + pNode->mValue->value.Length();
        if (pNode->mValue->pSubTree)
            OursWalk(pNode->mValue->pSubTree, pSum);
    }
}

TreeSum OursParseTreeSum(const BenchInput& input)
{
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(input.mpDefMap, input.mText.c_str());
    TreeSum sum;
    // Without a tree the sum stays at zero, which cannot match an input that has elements.
    if (pParseTree)
        OursWalk(pParseTree, &sum);
    DefParseTreeDestroy(pParseTree);
    return sum;
}

// Every element of the mixed input, the root's children and theirs: two levels of items.
bool OursTreeHoldsInput(const BenchInput& input, const char*)
{
    const BenchWorld* pWorld = (const BenchWorld*)input.mpDefinition;
    // Each entry is one element plus one for each of its seven fields: 4500 x 8 = 36000.
    return OursParseTreeSum(input).mElements == (int64_t)pWorld->mEntryCount * (1 + (int64_t)std::size(sBenchEntryFields));
}

void ReadDefinition(const BenchInput& input, const char*)
{
    void* pDefinition = OursRead(input);
    benchmark::DoNotOptimize(pDefinition);
    // Freeing is part of the timed step, as is destroying the tree inside OursRead.
    DefinitionDelete(pDefinition, input.mpDefMap);
}

// Stops after the first stage, so the difference from ReadDefinition is the cost of filling typed
// fields.
void ReadParseTree(const BenchInput& input, const char*)
{
    DefParseTree* pParseTree = DefXMLReadParseTreeFromMemory(input.mpDefMap, input.mText.c_str());
    benchmark::DoNotOptimize(pParseTree);
    DefParseTreeDestroy(pParseTree);
}

void WriteDefinition(const BenchInput& input, const char* path)
{
    benchmark::DoNotOptimize(DefinitionSaveToXMLFile(input.mpDefinition, input.mpDefMap, path));
}

// The input's text was made by the same writer from the same definition.
bool OursWritesInput(const BenchInput& input, const char* path)
{
    // Writes through the timed step itself, so the bytes checked come from the code that is
    // measured.
    WriteDefinition(input, path);
    return ReadWholeFile(path) == input.mText;
}

void DefXMLReadIntArray50k(benchmark::State& state)
{
    RunOnInput(state, gpBenchIntListDefMap, NewIntList, OursReadsInts, ReadDefinition);
}

void DefXMLReadMixed1MB(benchmark::State& state)
{
    RunOnInput(state, gpBenchWorldDefMap, NewWorld, OursReadsEntries, ReadDefinition);
}

void DefXMLParseTreeMixed1MB(benchmark::State& state)
{
    RunOnInput(state, gpBenchWorldDefMap, NewWorld, OursTreeHoldsInput, ReadParseTree);
}

void DefXMLWriteIntArray50k(benchmark::State& state)
{
    RunOnInput(state, gpBenchIntListDefMap, NewIntList, OursWritesInput, WriteDefinition);
}

void DefXMLWriteMixed1MB(benchmark::State& state)
{
    RunOnInput(state, gpBenchWorldDefMap, NewWorld, OursWritesInput, WriteDefinition);
}

#if GORB_HAVE_PUGIXML

// The same typed values, filled from pugixml's document.
struct PugiEntry
{
    int32_t mId;
    float mWeight;
    // A string of its own, because the pugixml document holding the text is gone when
    // PugiReadEntries returns. The member names match BenchEntry so that EntriesMatch takes either
    // record.
    std::string mName;
    Vec3 mPosition;
    bool mActive;
    int32_t mKind;
    ColorRgbaI mTint;
};

template <typename T>
void PugiReadNumbers(const char* text, T* pValues, int count)
{
    for (int i = 0; i < count; i++)
    {
        char* end;
        // strtod skips leading blanks and sets end just past the number, where the next one
        // starts. "10 20 30 255" gives its four values in four passes. With no number left it
        // answers 0 and does not advance, so remaining values become 0.
        pValues[i] = (T)strtod(text, &end);
        text = end;
    }
}

PugiEntry PugiReadEntry(const pugi::xml_node& node)
{
    PugiEntry entry = {};
    entry.mId = node.child("mId").text().as_int();
    entry.mWeight = node.child("mWeight").text().as_float();
    entry.mName = node.child("mName").text().as_string();
    // Fills the vector from x onward, so its three floats must lie one after another.
    PugiReadNumbers(node.child("mPosition").text().as_string(), &entry.mPosition.x, 3);
    entry.mActive = node.child("mActive").text().as_int() != 0;
    const EnumTableEntry* pKind = EnumTableFindName(sBenchKinds, node.child("mKind").text().as_string());
    // A missing or unknown name falls back to 0, the same default the schema gives mKind.
    entry.mKind = pKind ? pKind->mValue : 0;
    int tint[4];
    PugiReadNumbers(node.child("mTint").text().as_string(), tint, 4);
    entry.mTint = ColorRgbaI{(uint8_t)tint[0], (uint8_t)tint[1], (uint8_t)tint[2], (uint8_t)tint[3]};
    return entry;
}

void PugiReadInts(const BenchInput& input, std::vector<int32_t>* pValues)
{
    pugi::xml_document document;
    // load_buffer parses a private copy, so the input's text is intact for the next iteration.
    document.load_buffer(input.mText.data(), input.mText.size());
    pValues->clear();
    // By default pugixml drops the declaration and comments, so the first child is the root
    // element.
    for (pugi::xml_node node : document.first_child().children("pValues"))
        pValues->push_back(node.text().as_int());
}

void PugiReadEntries(const BenchInput& input, std::vector<PugiEntry>* pEntries)
{
    pugi::xml_document document;
    document.load_buffer(input.mText.data(), input.mText.size());
    // Clearing keeps the vector's capacity, so iterations after the first reuse its storage.
    pEntries->clear();
    for (pugi::xml_node node : document.first_child().children("pEntries"))
        pEntries->push_back(PugiReadEntry(node));
}

void PugiWalk(const pugi::xml_node& parent, TreeSum* pSum)
{
    for (pugi::xml_node node : parent.children())
    {
        // pugixml keeps text as child nodes of their own; counting them would give more elements
        // than our tree has items.
        if (node.type() != pugi::node_element)
            continue;
        pSum->mElements++;
        // child_value answers an empty string for an element without text, so strlen always has
        // something to read.
        pSum->mBytes += (int64_t)strlen(node.name()) + (int64_t)strlen(node.child_value());
        PugiWalk(node, pSum);
    }
}

TreeSum PugiParseAndWalk(const BenchInput& input)
{
    pugi::xml_document document;
    document.load_buffer(input.mText.data(), input.mText.size());
    TreeSum sum;
    PugiWalk(document.first_child(), &sum);
    return sum;
}

void PugiXmlReadIntArray50k(benchmark::State& state)
{
    std::vector<int32_t> values;
    // The vector lives outside the lambda so that check can look at what the same read has just
    // filled.
    auto read = [&values](const BenchInput& input, const char*) {
        PugiReadInts(input, &values);
        benchmark::DoNotOptimize(values.data());
    };
    auto check = [&](const BenchInput& input, const char*) {
        read(input, nullptr);
        return IntsMatch(input, values.data(), values.size());
    };
    RunOnInput(state, gpBenchIntListDefMap, NewIntList, check, read);
}

void PugiXmlReadMixed1MB(benchmark::State& state)
{
    std::vector<PugiEntry> entries;
    auto read = [&entries](const BenchInput& input, const char*) {
        PugiReadEntries(input, &entries);
        benchmark::DoNotOptimize(entries.data());
    };
    auto check = [&](const BenchInput& input, const char*) {
        read(input, nullptr);
        return EntriesMatch(input, entries.data(), entries.size());
    };
    RunOnInput(state, gpBenchWorldDefMap, NewWorld, check, read);
}

// Both sides walk the same elements and read the same bytes.
void PugiXmlParseTreeMixed1MB(benchmark::State& state)
{
    // Ours serves as the reference here: equal element and byte counts show that both parsers saw
    // the same content.
    auto check = [](const BenchInput& input, const char*) { return PugiParseAndWalk(input) == OursParseTreeSum(input); };
    RunOnInput(state, gpBenchWorldDefMap, NewWorld, check, [](const BenchInput& input, const char*) {
        benchmark::DoNotOptimize(PugiParseAndWalk(input));
    });
}

void PugiSetNumbers(pugi::xml_node node, const float* pValues, int count)
{
    // Room for four numbers, so count must not exceed 4; the one caller passes 3.
    char text[4 * XNUMBER_TEXT_SIZE];
    int length = 0;
    for (int i = 0; i < count; i++)
    {
        if (i > 0)
            text[length++] = ' ';
        // Each number starts where the last one ended, after a space, and the returned length
        // moves the position on.
        length += XNumberTextFromFloat(text + length, pValues[i]);
    }
    node.text().set(text);
}

void PugiWriteEntry(pugi::xml_node parent, const BenchEntry& entry)
{
    pugi::xml_node node = parent.append_child("pEntries");
    // Children are appended in the order of sBenchEntryFields, so both writers put out the same
    // fields in the same sequence.
    node.append_child("mId").text().set(entry.mId);
    node.append_child("mWeight").text().set(entry.mWeight);
    node.append_child("mName").text().set(entry.mName);
    PugiSetNumbers(node.append_child("mPosition"), &entry.mPosition.x, 3);
    node.append_child("mActive").text().set(entry.mActive ? 1 : 0);
    // Written as the kind's name, which PugiReadEntry looks up again in the same table.
    node.append_child("mKind").text().set(EnumTableGetName(sBenchKinds, entry.mKind));
    // Four values of at most 255 need 15 characters and the terminator, well within the buffer.
    char tint[64];
    snprintf(tint, sizeof(tint), "%d %d %d %d", entry.mTint.r, entry.mTint.g, entry.mTint.b, entry.mTint.a);
    node.append_child("mTint").text().set(tint);
}

// pugixml's output, replaced on the disk as ours is.
class PugiReplaceWriter : public pugi::xml_writer
{
public:
    explicit PugiReplaceWriter(XFileReplace* pReplace) : mpReplace(pReplace) {}
    // pugixml calls this with successive pieces of the output, and each goes straight into the
    // pending replacement.
    void write(const void* data, size_t size) override { XFileReplaceWrite(mpReplace, data, size); }

private:
    // Borrowed: the replacement must outlive the writer, as it does in PugiSave.
    XFileReplace* mpReplace;
};

bool PugiSave(const pugi::xml_document& document, const char* path)
{
    XFileReplace replace;
    if (!XFileReplaceBegin(&replace, path))
        return false;
    PugiReplaceWriter writer(&replace);
    // save hands over everything it has buffered before it returns, so the commit below comes
    // after the last byte.
    document.save(writer, "  ");
    return XFileReplaceCommit(&replace);
}

void PugiWriteInts(const BenchInput& input, const char* path)
{
    const BenchIntList* pList = (const BenchIntList*)input.mpDefinition;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("BenchIntList");
    // One element per value directly under the root, the layout PugiReadInts expects when the
    // check reads it back.
    for (int i = 0; i < pList->mValueCount; i++)
        root.append_child("pValues").text().set(pList->pValues[i]);
    benchmark::DoNotOptimize(PugiSave(document, path));
}

void PugiWriteWorld(const BenchInput& input, const char* path)
{
    const BenchWorld* pWorld = (const BenchWorld*)input.mpDefinition;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("BenchWorld");
    for (int i = 0; i < pWorld->mEntryCount; i++)
        PugiWriteEntry(root, pWorld->pEntries[i]);
    benchmark::DoNotOptimize(PugiSave(document, path));
}

// What pugixml wrote reads back, through pugixml, as the input's values.
BenchInput WrittenText(const BenchInput& input, const char* path)
{
    // The copy shares the definition's pointer and replaces just the text, so it must not delete
    // the definition; the readers then parse the new text while the match still compares with the
    // input's values.
    BenchInput written = input;
    written.mText = ReadWholeFile(path);
    return written;
}

void PugiXmlWriteIntArray50k(benchmark::State& state)
{
    // Goes a full round: write, read the file back, compare. This also covers the number and name
    // texts, which the timed step does not look at.
    auto check = [](const BenchInput& input, const char* path) {
        std::vector<int32_t> values;
        PugiWriteInts(input, path);
        PugiReadInts(WrittenText(input, path), &values);
        return IntsMatch(input, values.data(), values.size());
    };
    RunOnInput(state, gpBenchIntListDefMap, NewIntList, check, PugiWriteInts);
}

void PugiXmlWriteMixed1MB(benchmark::State& state)
{
    auto check = [](const BenchInput& input, const char* path) {
        std::vector<PugiEntry> entries;
        PugiWriteWorld(input, path);
        PugiReadEntries(WrittenText(input, path), &entries);
        return EntriesMatch(input, entries.data(), entries.size());
    };
    RunOnInput(state, gpBenchWorldDefMap, NewWorld, check, PugiWriteWorld);
}

#endif

// The part of the name before the slash is the same for both sides of a pair and must stay so for
// their figures to be matched.
#define DEF_XML_BENCH(function, name) BENCHMARK(function)->Name(name)->Unit(benchmark::kMillisecond)
DEF_XML_BENCH(DefXMLReadIntArray50k, "ReadIntArray50k/DefXML_vs_PugiXml");
DEF_XML_BENCH(DefXMLReadMixed1MB, "ReadMixed1MB/DefXML_vs_PugiXml");
DEF_XML_BENCH(DefXMLParseTreeMixed1MB, "ParseTreeMixed1MB/DefXML_vs_PugiXml");
DEF_XML_BENCH(DefXMLWriteIntArray50k, "WriteIntArray50k/DefXML_vs_PugiXml");
DEF_XML_BENCH(DefXMLWriteMixed1MB, "WriteMixed1MB/DefXML_vs_PugiXml");
#if GORB_HAVE_PUGIXML
// Without pugixml these are left out, and our side's benchmarks still run alone.
DEF_XML_BENCH(PugiXmlReadIntArray50k, "ReadIntArray50k/PugiXml");
DEF_XML_BENCH(PugiXmlReadMixed1MB, "ReadMixed1MB/PugiXml");
DEF_XML_BENCH(PugiXmlParseTreeMixed1MB, "ParseTreeMixed1MB/PugiXml");
DEF_XML_BENCH(PugiXmlWriteIntArray50k, "WriteIntArray50k/PugiXml");
DEF_XML_BENCH(PugiXmlWriteMixed1MB, "WriteMixed1MB/PugiXml");
#endif

} // namespace
