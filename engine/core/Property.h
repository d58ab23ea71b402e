// Named float properties, set at start-up from the property files.
#pragma once

#include <cstdint>

// Declared as globals: each registers itself when constructed and stays registered for good.
// Readers use mValue directly.
struct PropertyFloat
{
    PropertyFloat(const char* name, float defaultValue);
    PropertyFloat(const PropertyFloat&) = delete;
    PropertyFloat& operator=(const PropertyFloat&) = delete;

    const char* mName;       // not copied: static text
    float mValue;
    uint32_t mHash;          // strcrc32 of mName
    PropertyFloat* mpNext;   // the next older property
};

// Longest name a property file may hold, terminator included.
constexpr int PROPERTY_NAME_SIZE = 80;

PropertyFloat* PropertyFind(const char* name);        // ignoring ASCII letter case; null when none
bool PropertySet(const char* name, float value);      // false when no property has the name
// Name of the newest property beginning with text (ignoring ASCII case); null for "" or none.
const char* PropertyFindPrefix(const char* text);
// Lines "name number"; unknown names are ignored. A line holding a NUL byte is refused whole:
// nothing on it is set, not even before the byte, nor a name from the line before waiting for its
// number. False when the file cannot be opened.
bool PropertyFileLoad(const char* path);
