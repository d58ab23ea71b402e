// D3DX 9's text meshes: a string in the font selected into a memory context, its outlines
// flattened and filled, extruded into a solid. The mesh lives in system memory (the device is
// not used): positions and normals (D3DFVF_XYZ | D3DFVF_NORMAL), 16-bit indices while the
// vertices fit them, else 32-bit ones (D3DXMESH_32BIT).
//
// Units are the font's em: an em is 1 whatever the font's height. The front faces lie at z = 0,
// the back faces at z = -extrusion; the first character's pen starts at x = 0 on the baseline y = 0.
#pragma once

#include "D3D9.h"
#include "WinGdi.h"

constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_NORMAL = 0x010;

class ID3DXMesh
{
public:
    virtual ULONG Release() = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    virtual DWORD GetNumBytesPerVertex() = 0;
    virtual DWORD GetOptions() = 0;
    virtual HRESULT LockVertexBuffer(DWORD flags, void** ppData) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD flags, void** ppData) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;

protected:
    virtual ~ID3DXMesh() = default;
};

// Deviation: the largest distance, in ems, between a curve and the chords standing for it (0
// takes one font design unit). Adjacency and glyph metrics are not made: both must be null.
// D3DERR_INVALIDCALL without a font, text, or with a negative deviation or extrusion.
HRESULT D3DXCreateTextA(IDirect3DDevice9* pDevice, HDC dc, const char* text, float deviation, float extrusion,
                        ID3DXMesh** ppMesh, void** ppAdjacency, void* pGlyphMetrics);
