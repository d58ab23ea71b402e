// Layout hashes: a CRC over a schema tree, stored in packs so a changed schema refuses old data.
#pragma once

#include <cstdint>

struct DefMap;

// Each DefMap enters once per computation; the result is part of the pack format.
uint32_t DefCalcLayoutHash(const DefMap* pDefMap);
