// The text of one value of a definition: numbers, vectors, rectangles and colours as numbers
// separated by spaces, enumerations and attribute tags by name (never a number), texts as they
// are, and asset references. A written text reads back to an equal value; a value without a
// name, which no reading gives, is written as its number and reads as nothing.
#pragma once

#include <cstdint>

class XString;
struct DefField;
struct DefMap;

// Bytes of the largest one-value type (Vec8).
constexpr int DEF_VALUE_MAX_SIZE = 32;

// pType is a one-value type (DefTypeCanBeInArray); pField supplies the flags, the name table or
// attribute table, and the asset type (for an array element, the array's field).
//
// Reading stores the value in pValue (DefinitionGetSize(pType) bytes); a text becomes a new
// XMalloc copy. Numbers must lie in their type's range, floats be finite, and nothing but blanks
// may follow them.
// False, with pValue unchanged, when the text does not convert.
bool DefValueTextRead(const DefMap* pType, const DefField* pField, const char* text, void* pValue);
void DefValueTextWrite(const DefMap* pType, const DefField* pField, const void* pValue, XString* pText);

// Whether the field's int is written by name: an enumeration's row or an attribute tag. Only a
// value with a name reads, so it is the only value such a field may hold.
bool DefValueTextIsNamed(const DefMap* pType, const DefField* pField);
bool DefValueTextHasName(const DefField* pField, int32_t value);
