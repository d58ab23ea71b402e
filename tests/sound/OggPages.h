// Ogg pages for the tests of the Ogg readers: streams made by libogg itself, and pages of a stream
// given another end, another granule position, or damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The pages of one logical stream: each packet (of the given size) flushed onto pages of its own, so
// a packet longer than a page's most spans two; with `ended` the last packet ends the stream.
std::string OggPages(int serial, const std::vector<int>& packetSizes, bool ended);
// Where each page starts, found by its capture pattern.
std::vector<size_t> OggPageStarts(const std::string& bytes);
// The page at `start` marked as its stream's last, its check sum made again.
std::string OggPageMarkedLast(std::string bytes, size_t start);
// The page at `start` claiming the stream runs to `frames`, its check sum made again.
std::string OggPageClaiming(std::string bytes, size_t start, int64_t frames);
// A byte of the page's body changed: its check sum no longer holds, so a decoder skips the page.
std::string OggPageDamaged(std::string bytes, size_t start);
