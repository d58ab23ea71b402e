// Texts dense in entities, from 256 KB to 4 MB, read by our reader and by pugixml: reading must
// grow linearly with the text (the complexity fit reports the growth).
#include "data/XmlReader.h"

#include "core/XString.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#if GORB_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace
{

// One element whose text is the piece repeated up to the size; the piece decodes to "<b>&".
const char ENTITY_PIECE[] = "&lt;b&gt;&amp;";
const char DECODED_PIECE[] = "<b>&";

std::string EntityText(int64_t size)
{
    std::string text = "<a>";
    while ((int64_t)text.size() < size)
        text += ENTITY_PIECE;
    return text + "</a>";
}

bool IsDecoded(const char* text, size_t length, const std::string& source)
{
    size_t pieces = (source.size() - strlen("<a></a>")) / strlen(ENTITY_PIECE);
    if (length != pieces * strlen(DECODED_PIECE))
        return false;
    for (size_t i = 0; i < length; i += strlen(DECODED_PIECE))
    {
        if (memcmp(text + i, DECODED_PIECE, strlen(DECODED_PIECE)) != 0)
            return false;
    }
    return true;
}

XString OursRead(const std::string& text)
{
    XmlReader reader;
    XmlReaderInit(&reader);
    XString decoded;
    if (XmlReaderOpenMemory(&reader, text.c_str()) && XmlReadExpectOpenTag(&reader, "a"))
        XmlReadText(&reader, &decoded);
    XmlReaderDispose(&reader);
    return decoded;
}

template <typename Read>
void RunOnEntityText(benchmark::State& state, Read read)
{
    std::string text = EntityText(state.range(0));
    for (auto _ : state)
        read(text);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
}

void EntityTextXmlReader(benchmark::State& state)
{
    std::string text = EntityText(state.range(0));
    XString decoded = OursRead(text);
    if (!IsDecoded(decoded.CStr(), (size_t)decoded.Length(), text))
        state.SkipWithError("the text read back is not the decoded text");
    RunOnEntityText(state, [](const std::string& text) { benchmark::DoNotOptimize(OursRead(text).CStr()); });
}

#define ENTITY_TEXT_SIZES RangeMultiplier(2)->Range(256 << 10, 4 << 20)->Complexity()->Unit(benchmark::kMillisecond)
BENCHMARK(EntityTextXmlReader)->Name("EntityText/XmlReader_vs_PugiXml")->ENTITY_TEXT_SIZES;

#if GORB_HAVE_PUGIXML

// pugixml decodes in place, so it parses a copy each time, as ours reads the text given.
size_t PugiRead(const std::string& text, std::string* pDecoded)
{
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    const char* decoded = document.first_child().child_value();
    size_t length = strlen(decoded);
    if (pDecoded != nullptr)
        pDecoded->assign(decoded, length);
    return length;
}

void EntityTextPugiXml(benchmark::State& state)
{
    std::string text = EntityText(state.range(0));
    std::string decoded;
    PugiRead(text, &decoded);
    if (!IsDecoded(decoded.c_str(), decoded.size(), text))
        state.SkipWithError("pugixml read back other text");
    RunOnEntityText(state, [](const std::string& text) { benchmark::DoNotOptimize(PugiRead(text, nullptr)); });
}

BENCHMARK(EntityTextPugiXml)->Name("EntityText/PugiXml")->ENTITY_TEXT_SIZES;

#endif

} // namespace
