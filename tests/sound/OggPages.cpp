/*
 * Builds Ogg streams in memory with libogg and edits single pages of them. OggPageStarts supplies
 * the offsets that the editing functions take, and each of those returns a changed copy. A changed
 * header needs its checksum made again, while damage leaves the old one in place.
 */
#include "OggPages.h"

#include <ogg/ogg.h>

constexpr int OGG_PAGE_HEADER_SIZE = 27;     // up to the segment count; the lacing values follow
constexpr int OGG_PAGE_GRANULE_AT = 6;

std::string OggPages(int serial, const std::vector<int>& packetSizes, bool ended)
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    std::string bytes;
    for (size_t i = 0; i < packetSizes.size(); i++)
    {
        // One repeated lowercase letter per packet, so a body can't contain the "OggS" that
        // OggPageStarts searches for.
        std::vector<unsigned char> body((size_t)packetSizes[i], (unsigned char)('a' + i));
        bool last = i + 1 == packetSizes.size();
        ogg_packet packet = {body.data(), packetSizes[i], i == 0, ended && last, (ogg_int64_t)i, (ogg_int64_t)i};
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        // Flushing forces out a page that isn't full; a long packet needs several rounds.
        while (ogg_stream_flush(&stream, &page) != 0)
        {
            bytes.append((const char*)page.header, (size_t)page.header_len);
            bytes.append((const char*)page.body, (size_t)page.body_len);
        }
    }
    ogg_stream_clear(&stream);
    return bytes;
}

std::vector<size_t> OggPageStarts(const std::string& bytes)
{
    std::vector<size_t> starts;
    for (size_t at = bytes.find("OggS"); at != std::string::npos; at = bytes.find("OggS", at + 1))
        starts.push_back(at);
    return starts;
}

static size_t sOggPageBodyAt(const std::string& bytes, size_t start)
{
    // The last fixed header byte counts the lacing values, one byte each: with 2 of them the body
    // starts 29 bytes in.
    return start + OGG_PAGE_HEADER_SIZE + (unsigned char)bytes[start + OGG_PAGE_HEADER_SIZE - 1];
}

static void sOggPageSetChecksum(std::string* pBytes, size_t start)
{
    ogg_page page;
    page.header = (unsigned char*)&(*pBytes)[start];
    page.header_len = (long)(sOggPageBodyAt(*pBytes, start) - start);
    page.body = page.header + page.header_len;
    page.body_len = 0;
    // Lacing values add up to the body's length: 255 + 45 for 300 bytes.
    for (int i = 0; i < page.header[OGG_PAGE_HEADER_SIZE - 1]; i++)
        page.body_len += page.header[OGG_PAGE_HEADER_SIZE + i];
    ogg_page_checksum_set(&page);
}

std::string OggPageMarkedLast(std::string bytes, size_t start)
{
    bytes[start + 5] |= 0x04;
    sOggPageSetChecksum(&bytes, start);
    return bytes;
}

std::string OggPageClaiming(std::string bytes, size_t start, int64_t frames)
{
    // Lowest byte first.
    for (int i = 0; i < 8; i++)
        bytes[start + OGG_PAGE_GRANULE_AT + i] = (char)(frames >> (8 * i));
    sOggPageSetChecksum(&bytes, start);
    return bytes;
}

std::string OggPageDamaged(std::string bytes, size_t start)
{
    // The body needs at least 11 bytes.
    bytes[sOggPageBodyAt(bytes, start) + 10] ^= 0x55;
    return bytes;
}
