/*
 * Turns a result code into its symbolic name or a sentence about it by a linear search of one
 * constant table. Both public lookups share that search, so a new row serves both; they differ in
 * the field they return and in the fallback for a code without a row.
 */
#include "DxErr.h"

#include "D3DX9Shader.h"

struct DxErrorText
{
    HRESULT mResult;
    const char* mName;
    const char* mDescription;
};

// The codes the Direct3D 9 and D3DX stand-ins return.
static const DxErrorText kErrors[] = {
    {D3D_OK, "S_OK", "The call succeeded."},
    {D3DERR_NOTFOUND, "D3DERR_NOTFOUND", "The requested item was not found."},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST", "The device has been lost but cannot be reset at this time."},
    {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET", "The device has been lost but can be reset at this time."},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE", "This device does not support the queried technique."},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL", "Invalid call."},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY", "Out of video memory."},
    {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA", "The data is invalid."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Ran out of memory."},
    {E_FAIL, "E_FAIL", "An undetermined error occurred."},
};

// Matches the whole 32-bit code, so a code without its own row gives null even when it is a
// success code. The pointer leads into the static table and is not freed.
static const DxErrorText* sFind(HRESULT result)
{
    for (const DxErrorText& entry : kErrors)
        if (entry.mResult == result)
            return &entry;
    return nullptr;
}

const char* DXGetErrorStringA(HRESULT result)
{
    const DxErrorText* pEntry = sFind(result);
    return pEntry != nullptr ? pEntry->mName : "Unknown";
}

const char* DXGetErrorDescriptionA(HRESULT result)
{
    const DxErrorText* pEntry = sFind(result);
    return pEntry != nullptr ? pEntry->mDescription : "";
}
