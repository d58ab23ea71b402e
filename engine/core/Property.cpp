#include "Property.h"

#include "XAscii.h"
#include "XCrc.h"
#include "XLog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

// Constant-initialised: properties register from static initialisers before main.
static PropertyFloat* gPropertyList = nullptr;

PropertyFloat::PropertyFloat(const char* name, float defaultValue)
    : mName(name), mValue(defaultValue), mHash(strcrc32(name)), mpNext(gPropertyList)
{
    gPropertyList = this;
}

// The hash finds the candidates; the name rules out a collision.
PropertyFloat* PropertyFind(const char* name)
{
    uint32_t hash = strcrc32(name);
    for (PropertyFloat* pProperty = gPropertyList; pProperty != nullptr; pProperty = pProperty->mpNext)
    {
        if (pProperty->mHash == hash && XAsciiEqualNoCase(pProperty->mName, name))
            return pProperty;
    }
    return nullptr;
}

bool PropertySet(const char* name, float value)
{
    PropertyFloat* pProperty = PropertyFind(name);
    if (pProperty == nullptr)
        return false;
    pProperty->mValue = value;
    return true;
}

const char* PropertyFindPrefix(const char* text)
{
    if (text[0] == 0)
        return nullptr;
    for (PropertyFloat* pProperty = gPropertyList; pProperty != nullptr; pProperty = pProperty->mpNext)
    {
        if (XAsciiStartsWithNoCase(pProperty->mName, text))
            return pProperty->mName;
    }
    return nullptr;
}

struct PropertyToken
{
    char mText[PROPERTY_NAME_SIZE];
    bool mTooLong;   // the run did not fit: mText is empty
};

// The next run of non-space characters; false at the end of the file. A run that does not fit is
// consumed whole and refused rather than cut, so its tail never reads as the next token.
static bool sPropertyReadToken(FILE* file, PropertyToken* pToken)
{
    int c = fgetc(file);
    while (c != EOF && isspace(c))
        c = fgetc(file);
    if (c == EOF)
        return false;
    int length = 0;
    pToken->mTooLong = false;
    for (; c != EOF && !isspace(c); c = fgetc(file))
    {
        if (length < PROPERTY_NAME_SIZE - 1)
            pToken->mText[length++] = (char)c;
        else
            pToken->mTooLong = true;
    }
    pToken->mText[pToken->mTooLong ? 0 : length] = 0;
    return true;
}

// The whole token must be a number: "1.5x" sets nothing.
static bool sPropertyParseNumber(const PropertyToken* pToken, float* pValue)
{
    if (pToken->mTooLong || pToken->mText[0] == 0)
        return false;
    char* pEnd;
    *pValue = strtof(pToken->mText, &pEnd);
    return *pEnd == 0;
}

static void sPropertyApply(const char* path, const PropertyToken* pName, float value)
{
    if (pName->mTooLong)
        XDebugPrintf("PropertyFileLoad: name longer than %d characters in '%s' refused", PROPERTY_NAME_SIZE - 1,
                     path);
    else
        PropertySet(pName->mText, value);
}

bool PropertyFileLoad(const char* path)
{
    FILE* file = fopen(path, "r");
    if (file == nullptr)
        return false;
    PropertyToken name;
    PropertyToken number;
    bool haveName = sPropertyReadToken(file, &name);
    while (haveName && sPropertyReadToken(file, &number))
    {
        float value;
        if (sPropertyParseNumber(&number, &value))
        {
            sPropertyApply(path, &name, value);
            haveName = sPropertyReadToken(file, &name);
        }
        else
        {
            // The token that failed to read as a number is taken as the next name.
            name = number;
        }
    }
    fclose(file);
    return true;
}
