// The UTF-8 helpers over any bytes: the tolerant walkers never assert or read past the end, what
// they decode encodes and decodes again to the same characters, and on valid text they agree with
// the plain walkers and give the bytes back.
#include "FuzzSupport.h"

#include "core/XUtf8.h"

#include <cstring>
#include <vector>

static std::vector<int> sFuzzDecodeTolerant(const char* text)
{
    std::vector<int> codePoints;
    for (const char* p = text; *p != 0; p = Xutf8_next_tolerant(p))
        codePoints.push_back(Xutf8_peek_next_tolerant(p));
    return codePoints;
}

static std::vector<int> sFuzzDecodePlain(const char* text)
{
    std::vector<int> codePoints;
    for (const char* p = text; *p != 0; p = Xutf8_next(p))
        codePoints.push_back(Xutf8_peek_next(p));
    return codePoints;
}

static std::string sFuzzEncode(const std::vector<int>& codePoints)
{
    std::string bytes;
    for (int codePoint : codePoints)
    {
        char out[4];
        int length = (int)(Xutf8_append(out, codePoint) - out);
        if (length != Xutf8_codepoint_length(codePoint))
            FuzzFail("append wrote another length than it announced");
        bytes.append(out, (size_t)length);
    }
    return bytes;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzText input(data, size);
    std::vector<int> tolerant = sFuzzDecodeTolerant(input.Text());
    const char* p = input.Text();
    while (Xutf8_decode_next(&p) != 0)
    {
    }
    Xutf8_count_chars(input.Text());

    std::string encoded = sFuzzEncode(tolerant);
    FuzzText again((const uint8_t*)encoded.data(), encoded.size());
    if (sFuzzDecodeTolerant(again.Text()) != tolerant)
        FuzzFail("decoded characters encode to text that decodes otherwise");
    // Valid text: nothing was replaced but what the text spelled out itself.
    if (encoded == input.Text())
    {
        if (sFuzzDecodePlain(input.Text()) != tolerant)
            FuzzFail("the plain walkers read valid text otherwise");
        if (Xutf8_count_chars(input.Text()) != (int)tolerant.size())
            FuzzFail("counting disagrees with walking on valid text");
    }
    return 0;
}
