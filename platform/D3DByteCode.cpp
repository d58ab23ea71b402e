/*
 * Packs one shader stage, its attribute and sampler maps and its GLSL text into a single blob, and
 * unpacks such a blob again. The writer starts from a zeroed header, appends the maps and the
 * text, and fills in the size last. The reader checks the header, then that the maps fit, and only
 * then hands each section to its own helper. It yields either a complete result or an empty one.
 * The writer does not check ranges, so its caller must keep within the limits the reader enforces.
 */
#include "D3DByteCode.h"

#include <algorithm>
#include <cstring>

static constexpr char kMagic[4] = {'D', '9', 'S', 'B'};
static constexpr uint16_t kVersion = 1;
static constexpr size_t kHeaderSize = 16;
static constexpr size_t kAttributeSize = 3;
static constexpr size_t kSamplerSize = 2;

std::string D3DByteCodeSamplerName(int registerIndex)
{
    return "dx_s" + std::to_string(registerIndex);
}

static void sPut32(std::vector<uint8_t>* pOut, size_t at, uint32_t value)
{
    // Shifting out the lowest byte first makes the result independent of the host's byte order:
    // 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; i++)
        (*pOut)[at + i] = (uint8_t)(value >> (8 * i));
}

static uint32_t sGet32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

std::vector<uint8_t> D3DByteCodeWrite(const D3DByteCode& code)
{
    // The zero fill also supplies bytes 13 to 15, which the reader requires to be zero.
    std::vector<uint8_t> out(kHeaderSize, 0);
    memcpy(&out[4], kMagic, sizeof(kMagic));
    out[8] = (uint8_t)kVersion;
    out[9] = (uint8_t)(kVersion >> 8);
    out[10] = (uint8_t)code.stage;
    out[11] = (uint8_t)code.attributes.size();
    out[12] = (uint8_t)code.samplers.size();
    for (const D3DByteCodeAttribute& attribute : code.attributes)
        out.insert(out.end(), {attribute.usage, attribute.usageIndex, attribute.location});
    for (const D3DByteCodeSampler& sampler : code.samplers)
        out.insert(out.end(), {sampler.registerIndex, sampler.type});
    out.insert(out.end(), code.glsl.begin(), code.glsl.end());
    out.push_back(0);
    // The total is known only now: one attribute, one sampler and 10 characters of text give 16 +
    // 3 + 2 + 10 + 1 = 32.
    sPut32(&out, 0, (uint32_t)out.size());
    return out;
}

uint32_t D3DByteCodeClaimedSize(const void* bytes, size_t available)
{
    return bytes != nullptr && available >= 4 ? sGet32((const uint8_t*)bytes) : 0;
}

static bool sReadAttributes(const uint8_t* p, int count, int stage, D3DByteCode* pOut)
{
    if (count > D3DBYTECODE_MAX_ATTRIBUTES || (stage == D3DBYTECODE_PIXEL && count != 0))
        return false;
    bool locationTaken[D3DBYTECODE_MAX_ATTRIBUTES] = {};
    for (int i = 0; i < count; i++, p += kAttributeSize)
    {
        D3DByteCodeAttribute attribute = {p[0], p[1], p[2]};
        // The location's range is tested before it is used as an index into locationTaken, so the
        // order of these tests matters.
        if (attribute.usage > D3DBYTECODE_MAX_USAGE || attribute.usageIndex > D3DBYTECODE_MAX_USAGE_INDEX ||
            attribute.location >= D3DBYTECODE_MAX_ATTRIBUTES || locationTaken[attribute.location])
            return false;
        locationTaken[attribute.location] = true;
        pOut->attributes.push_back(attribute);
    }
    return true;
}

static bool sReadSamplers(const uint8_t* p, int count, D3DByteCode* pOut)
{
    if (count > D3DBYTECODE_MAX_SAMPLERS)
        return false;
    bool registerTaken[D3DBYTECODE_MAX_SAMPLERS] = {};
    for (int i = 0; i < count; i++, p += kSamplerSize)
    {
        D3DByteCodeSampler sampler = {p[0], p[1]};
        if (sampler.registerIndex >= D3DBYTECODE_MAX_SAMPLERS || sampler.type >= D3DBYTECODE_SAMPLER_TYPE_COUNT ||
            registerTaken[sampler.registerIndex])
            return false;
        registerTaken[sampler.registerIndex] = true;
        pOut->samplers.push_back(sampler);
    }
    return true;
}

// The text runs to the blob's end: at least one character, one zero, and that zero last.
static bool sReadText(const uint8_t* p, size_t length, D3DByteCode* pOut)
{
    if (length < 2 || p[length - 1] != 0 || memchr(p, 0, length - 1) != nullptr)
        return false;
    pOut->glsl.assign((const char*)p, length - 1);
    return true;
}

bool D3DByteCodeRead(const void* bytes, size_t size, D3DByteCode* pOut)
{
    const uint8_t* p = (const uint8_t*)bytes;
    *pOut = D3DByteCode{};
    // The null and size tests come first because the later ones read the first eight bytes.
    if (p == nullptr || size < kHeaderSize || sGet32(p) != size || memcmp(p + 4, kMagic, sizeof(kMagic)) != 0)
        return false;
    int stage = p[10];
    int attributeCount = p[11];
    int samplerCount = p[12];
    if ((p[8] | p[9] << 8) != kVersion || (stage != D3DBYTECODE_VERTEX && stage != D3DBYTECODE_PIXEL) ||
        (p[13] | p[14] | p[15]) != 0)
        return false;
    // The helpers do not know where the blob ends, so this bound must hold before they run. Counts
    // of 255 reach only 16 + 765 + 510 = 1291, so the sum cannot overflow. A blob that ends right
    // after its maps passes here and fails in sReadText.
    size_t mapsEnd = kHeaderSize + attributeCount * kAttributeSize + samplerCount * kSamplerSize;
    if (mapsEnd > size)
        return false;
    pOut->stage = stage;
    bool ok = sReadAttributes(p + kHeaderSize, attributeCount, stage, pOut) &&
              sReadSamplers(p + kHeaderSize + attributeCount * kAttributeSize, samplerCount, pOut) &&
              sReadText(p + mapsEnd, size - mapsEnd, pOut);
    // The helpers append entries as they go, so a late failure leaves a partial result to wipe.
    if (!ok)
        *pOut = D3DByteCode{};
    return ok;
}
