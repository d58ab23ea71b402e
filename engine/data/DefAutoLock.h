// The usual way engine code reads an asset's definition: a scope lock that loads on demand and
// keeps the data from being purged until the scope ends.
#pragma once

#include <cstdint>

struct XAsset;

class DefAutoLock
{
public:
    // A null asset takes the type's null asset; the definition goes to *ppDefinition.
    DefAutoLock(XAsset* pAsset, int32_t assetType, void** ppDefinition);
    ~DefAutoLock();
    DefAutoLock(const DefAutoLock&) = delete;
    DefAutoLock& operator=(const DefAutoLock&) = delete;

private:
    XAsset* mpAsset;
};
