/*
 * Edits the variable array of a definition in place: sizes an empty one, and inserts, removes or
 * moves single elements. The field describes where the pointer and count lie and how large an
 * element is, and both are updated together after each change of length. Elements are relocated as
 * raw bytes, so the texts and blocks they own move with them and are neither copied nor freed.
 * Arrays are allocated without spare room, so every insertion allocates anew, while an empty array
 * is a null pointer with count 0.
 */
#include "DefinitionVariableArray.h"

#include "DefMap.h"
#include "Definition.h"

#include "core/XAssert.h"
#include "core/XMemory.h"

#include <algorithm>
#include <cstring>

// A vacated slot: recognisable garbage, never a valid pointer or count.
static const uint8_t DEF_VACATED_BYTE = 0xFD;

static size_t sElementSize(const DefField* pField)
{
    return (size_t)DefinitionGetSize(pField->pSubDefMap);
}

static uint8_t* sElements(void* pDefinition, const DefField* pField)
{
    return DefSlotRead<uint8_t*>(DefFieldGetAddress(pDefinition, pField));
}

static int32_t sCount(void* pDefinition, const DefField* pField)
{
    return DefSlotRead<int32_t>(DefFieldGetCountAddress(pDefinition, pField));
}

// Pointer and count are written as a pair, since the rest of the definition code takes the count
// as the number of readable elements behind the pointer.
static void sSetArray(void* pDefinition, const DefField* pField, void* pElements, int32_t count)
{
    DefSlotWrite<void*>(DefFieldGetAddress(pDefinition, pField), pElements);
    DefSlotWrite<int32_t>(DefFieldGetCountAddress(pDefinition, pField), count);
}

// Frees what one element owns, not the array. The element's bytes stay behind with dangling
// pointers, so the caller must overwrite or release them.
void DefinitionDeleteVariableArrayField(void* pElement, const DefField* pField)
{
    const DefMap* pElementMap = pField->pSubDefMap;
    if (!DefTypeIsDeepStructure(pElementMap))
        return;
    if (pElementMap->defType == DT_STRING)
        DefinitionDeleteString(DefSlotRead<const char*>(pElement), pField->defaultValue.pText);
    else
        DefinitionDeleteBlockContents(pElement, pElementMap, nullptr);
}

void DefinitionVariableArrayInitToSize(void* pDefinition, const DefField* pField, int size)
{
    int32_t count = sCount(pDefinition, pField);
    XASSERT(0 == count && 0 <= size && "0 == *pcount && 0 <= size");
    // Only an empty array may be sized, because the old pointer is overwritten without being
    // freed. Size 0 is accepted and leaves the array empty with no allocation.
    if (size <= 0 || count != 0)
        return;
    size_t elementSize = sElementSize(pField);
    uint8_t* pElements = (uint8_t*)XMalloc((int)(elementSize * (size_t)size));
    // The new memory is uninitialised, so each element is filled before the array is attached to
    // the definition.
    for (int i = 0; i < size; i++)
        DefinitionFillArrayItemWithDefaults(pElements + elementSize * (size_t)i, pField);
    sSetArray(pDefinition, pField, pElements, size);
}

void DefinitionVariableArrayAddItem(void* pDefinition, const DefField* pField, int position)
{
    int32_t count = sCount(pDefinition, pField);
    // A position equal to the count is valid and appends.
    XASSERT(position >= 0 && position <= count && "position >= 0 && position <= *pcount");
    if (position < 0 || position > count)
        return;
    size_t elementSize = sElementSize(pField);
    uint8_t* pOld = sElements(pDefinition, pField);
    uint8_t* pNew = (uint8_t*)XMalloc((int)(elementSize * (size_t)(count + 1)));
    if (count > 0)
    {
        memcpy(pNew, pOld, elementSize * (size_t)position);
        // Leaves a gap of one element. With 3 elements and position 1, element 0 keeps its place,
        // elements 1 and 2 go to 2 and 3, and slot 1 is then filled with defaults.
        memcpy(pNew + elementSize * (size_t)(position + 1), pOld + elementSize * (size_t)position,
               elementSize * (size_t)(count - position));
    }
    DefinitionFillArrayItemWithDefaults(pNew + elementSize * (size_t)position, pField);
    sSetArray(pDefinition, pField, pNew, count + 1);
    // Releases only the old array's memory. What its elements owned now belongs to the new array,
    // so freeing them individually here would leave that array dangling.
    XFree(pOld);
}

void DefinitionVariableArrayDeleteItem(void* pDefinition, const DefField* pField, int position)
{
    int32_t count = sCount(pDefinition, pField);
    XASSERT(position >= 0 && position < count && "position >= 0 && position < *pcount");
    if (position < 0 || position >= count)
        return;
    size_t elementSize = sElementSize(pField);
    uint8_t* pElements = sElements(pDefinition, pField);
    uint8_t* pElement = pElements + elementSize * (size_t)position;
    // Must run before the bytes are shifted, as the shift overwrites the only pointers to what
    // this element owns.
    DefinitionDeleteVariableArrayField(pElement, pField);
    if (count == 1)
    {
        XFree(pElements);
        // The last element takes the allocation with it, which keeps the rule that count 0 goes
        // with a null pointer.
        sSetArray(pDefinition, pField, nullptr, 0);
        return;
    }
    // The ranges overlap, hence memmove. With 4 elements and position 1, two elements move down
    // from 2 and 3 to 1 and 2, and slot 3 is then overwritten as vacated. Removing the last
    // element moves nothing.
    memmove(pElement, pElement + elementSize, elementSize * (size_t)(count - 1 - position));
    memset(pElements + elementSize * (size_t)(count - 1), DEF_VACATED_BYTE, elementSize);
    // The allocation keeps its old size; only the count shrinks.
    sSetArray(pDefinition, pField, pElements, count - 1);
}

void DefinitionVariableArrayMoveItem(void* pDefinition, const DefField* pField, int currentPosition, int newPosition)
{
    int32_t count = sCount(pDefinition, pField);
    XASSERT(currentPosition >= 0 && currentPosition < count && "currentPosition >= 0 && currentPosition < count");
    XASSERT(newPosition >= 0 && newPosition < count && "newPosition >= 0 && newPosition < count");
    XASSERT(newPosition != currentPosition && "newPosition != currentPosition");
    if (currentPosition < 0 || currentPosition >= count || newPosition < 0 || newPosition >= count)
        return;
    size_t elementSize = sElementSize(pField);
    uint8_t* pElements = sElements(pDefinition, pField);
    // Only the elements from low to high change place. In A B C D, moving 0 to 2 gives B C A D,
    // and moving 2 to 0 gives C A B D. The count and the array's address stay as they are.
    int low = std::min(currentPosition, newPosition);
    int high = std::max(currentPosition, newPosition);
    uint8_t* pFirst = pElements + elementSize * (size_t)low;
    uint8_t* pEnd = pElements + elementSize * (size_t)(high + 1);
    // One rotation of the bytes in place: forwards the moved element travels to the end of the
    // span, backwards the span's last element comes to its front.
    if (newPosition > currentPosition)
        std::rotate(pFirst, pFirst + elementSize, pEnd);
    else
        std::rotate(pFirst, pEnd - elementSize, pEnd);
}
