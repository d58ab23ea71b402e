/*
 * Registers attribute tables before main and gives each one an array that finds a field directly
 * by its tag. A field's offset is its tag. AttribTableRegistryInitForApp resolves the fields' type
 * names and builds the arrays, and lookups by tag assert that this has happened.
 * AttribTableRegistryDisposeForApp frees the arrays but keeps the registrations.
 */
#include "AttribTable.h"

#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XMemory.h"

#include <cstring>

// Filled by static initialisation before main; zero-initialised, so safe from the first registration.
static AttribTable* gAttribTableLookup[MAX_NUM_ATTRIB_TABLES];
static int gAttribTableLookupCount;

// Hands the table back so that a global's initialiser can make the call, which is how registration
// gets to run before main.
AttribTable* RegisterAttribTableBeforeMain(AttribTable* pAttribTable)
{
    XASSERT(gAttribTableLookupCount < MAX_NUM_ATTRIB_TABLES);
    gAttribTableLookup[gAttribTableLookupCount++] = pAttribTable;
    return pAttribTable;
}

void AttribTableRegistryInitForApp()
{
    for (int i = 0; i < gAttribTableLookupCount; i++)
        AttribTableInit(gAttribTableLookup[i]);
}

void AttribTableRegistryDisposeForApp()
{
    for (int i = 0; i < gAttribTableLookupCount; i++)
    {
        XFree(gAttribTableLookup[i]->pLookupTable);
        // Cleared because AttribTableInit asserts a null pointer; with it reset, the tables can be
        // initialised again.
        gAttribTableLookup[i]->pLookupTable = nullptr;
        gAttribTableLookup[i]->lookupTableSize = 0;
    }
}

// Attribute names become element names of the text form.
static void sAttribFieldCheck(const AttribField* pAttribField)
{
    XASSERT(strchr(pAttribField->fieldName, ' ') == NULL);
    XASSERT(strchr(pAttribField->fieldName, '<') == NULL);
    XASSERT(strchr(pAttribField->fieldName, '>') == NULL);
    XASSERT(strchr(pAttribField->fieldName, '&') == NULL);
    XASSERT(strchr(pAttribField->fieldName, '\"') == NULL);
    // The unsigned cast lets one comparison reject negative tags as well: -1 becomes 4294967295,
    // far above the limit.
    XASSERT((uint32_t)pAttribField->offset < (uint32_t)ATTRIB_TAG_LIMIT);
}

void AttribTableInit(AttribTable* pAttribTable)
{
    XASSERTMSG(pAttribTable->pLookupTable == nullptr, "attribute table initialised twice");
    // Starting from 0 gives a table without fields a size of 1, so it still gets an array and
    // counts as initialised.
    int32_t highest = 0;
    for (int i = 0; i < pAttribTable->attribFieldCount; i++)
    {
        AttribField* pAttribField = &pAttribTable->pAttribFields[i];
        sAttribFieldCheck(pAttribField);
        pAttribField->pDefMap = DefMapFromTypeString(pAttribField->typeName);
        XASSERTMSG(pAttribField->pDefMap, "an attribute names an unknown type");
        highest = pAttribField->offset > highest ? pAttribField->offset : highest;
    }
    // Tags 0, 3 and 7 give a size of 8; the slots at 1, 2, 4, 5 and 6 stay null from the zeroed
    // allocation.
    pAttribTable->lookupTableSize = highest + 1;
    pAttribTable->pLookupTable = (AttribField**)XMallocZero(pAttribTable->lookupTableSize * (int)sizeof(AttribField*));
    for (int i = 0; i < pAttribTable->attribFieldCount; i++)
        pAttribTable->pLookupTable[pAttribTable->pAttribFields[i].offset] = &pAttribTable->pAttribFields[i];
}

// Null means the tag isn't declared, whether it lies outside the array or in a gap between tags.
AttribField* AttribTagGetField(const AttribTable* pAttribTable, int32_t tag)
{
    XASSERTMSG(pAttribTable->pLookupTable, "attribute table not initialised");
    if (tag < 0 || tag >= pAttribTable->lookupTableSize)
        return nullptr;
    return pAttribTable->pLookupTable[tag];
}

DefMap* AttribTagGetDefMap(const AttribTable* pAttribTable, int32_t tag)
{
    AttribField* pAttribField = AttribTagGetField(pAttribTable, tag);
    return pAttribField ? pAttribField->pDefMap : nullptr;
}

// Unlike the type and name lookups, this asserts on an undeclared tag, because a DefValue has no
// way to say that nothing was found.
DefValue AttribTagGetDefault(const AttribTable* pAttribTable, int32_t tag)
{
    const AttribField* pAttribField = AttribTagGetField(pAttribTable, tag);
    XASSERT(pAttribField);
    return pAttribField->defaultValue;
}

const char* AttribTagGetName(const AttribTable* pAttribTable, int32_t tag)
{
    const AttribField* pAttribField = AttribTagGetField(pAttribTable, tag);
    return pAttribField ? pAttribField->fieldName : nullptr;
}

// Searches the fields in declaration order, ignoring case, and returns the first match. The -1 for
// an unknown name is a tag that AttribTagGetField answers with null.
int32_t AttribTagFromName(const AttribTable* pAttribTable, const char* name)
{
    for (int i = 0; i < pAttribTable->attribFieldCount; i++)
    {
        if (XAsciiEqualNoCase(pAttribTable->pAttribFields[i].fieldName, name))
            return pAttribTable->pAttribFields[i].offset;
    }
    return -1;
}
