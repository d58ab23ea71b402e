// Editors reshape a loaded definition's variable arrays in place: elements of any "variablearray"
// field are added, deleted and moved, given the record and the field's descriptor. Elements lie
// back to back in one XMalloc block; an empty array has a null pointer and count 0.
#pragma once

struct DefField;

// size elements with their defaults into an empty array; 0 leaves it empty.
void DefinitionVariableArrayInitToSize(void* pDefinition, const DefField* pField, int size);
// A new element with its defaults at position 0..count (count appends). The block is made anew:
// pointers into the old one are invalid afterwards.
void DefinitionVariableArrayAddItem(void* pDefinition, const DefField* pField, int position);
// What the element owns is freed. The only element leaves a null pointer and count 0; otherwise
// the later elements move down and the vacated last slot is filled with 0xFD, the block's size
// unchanged.
void DefinitionVariableArrayDeleteItem(void* pDefinition, const DefField* pField, int position);
// The elements between the two positions shift by one towards the old one; nothing is allocated.
void DefinitionVariableArrayMoveItem(void* pDefinition, const DefField* pField, int currentPosition, int newPosition);
// Frees what one element of the field owns: its text or its sub-structure's contents.
void DefinitionDeleteVariableArrayField(void* pElement, const DefField* pField);
