// Structure import: XOB meshes and structure files turned into a structure asset's import data
// (sub-meshes with their vertices, indices and materials, bones, hard points and bounds), keeping
// the material overrides of sub-meshes whose names did not change.
#pragma once

#include "math/Vector.h"

#include <cstdint>

class XString;
struct DefHeader;
struct DefStructureImportData;
struct DefSubMesh;
struct Mat43;

constexpr int STRUCTURE_IMPORT_MAX_VERTICES = 65536;   // indices are 16-bit

// The structure type's import operation: ".xob" and ".xstructure" sources, in any case.
bool StructureImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath);
// Formats 4 and 7 unskinned, 5 skinned.
Vec3 StructureGetVertexPosition(const DefSubMesh* pSubMesh, int vertexIndex, bool skinned);
Vec3 StructureGetSkinnedVertexPosition(const uint8_t* pVertex, const Mat43* pBoneMatrices);
// One sub-mesh named after the text: its characters in the "Arial" design (or fontconfig's match
// for it) as a solid 0.4 deep, about 1 unit per em, centred on x = 0 (from the left edge when the
// text reaches no further right than 0) and on z = 0, its baseline on y = 0; bounds computed. Fails
// with a message for empty text or text too long for 16-bit indices.
bool XStructureImportTextString(const char* text, DefStructureImportData* pData);
// Meshes, bounds and sub-mesh states of import data filled by a reader.
void StructureImportComputeBounds(DefStructureImportData* pData);
