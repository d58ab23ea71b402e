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
    bool mHasNul;    // a NUL byte in the run, which would cut the text short
    int mLine;       // 1-based
};

// A property file being read: where the scan stands.
struct PropertyScan
{
    FILE* mpFile;
    const char* mpPath;
    int mLine;        // of the next character
    int mLastChar;    // the character that ended the last token
};

// Counts the line ends it takes.
static int sPropertyGetChar(PropertyScan* pScan)
{
    int c = fgetc(pScan->mpFile);
    if (c == '\n')
        pScan->mLine++;
    return c;
}

// The next run of non-space characters; false at the end of the file. A run that does not fit is
// consumed whole and refused rather than cut, so its tail never reads as the next token.
static bool sPropertyReadToken(PropertyScan* pScan, PropertyToken* pToken)
{
    int c = sPropertyGetChar(pScan);
    while (c != EOF && isspace(c))
        c = sPropertyGetChar(pScan);
    if (c == EOF)
        return false;
    int length = 0;
    pToken->mTooLong = false;
    pToken->mHasNul = false;
    pToken->mLine = pScan->mLine;
    for (; c != EOF && !isspace(c); c = sPropertyGetChar(pScan))
    {
        pToken->mHasNul |= c == 0;
        if (length < PROPERTY_NAME_SIZE - 1)
            pToken->mText[length++] = (char)c;
        else
            pToken->mTooLong = true;
    }
    pToken->mText[pToken->mTooLong ? 0 : length] = 0;
    pScan->mLastChar = c;
    return true;
}

// Past the end of the line the last token lies on.
static void sPropertySkipLine(PropertyScan* pScan)
{
    int c = pScan->mLastChar;
    while (c != EOF && c != '\n')
        c = sPropertyGetChar(pScan);
    pScan->mLastChar = c;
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

// Names and numbers alternate; a token that fails to read as a number is taken as the next name.
// A line holding a NUL byte is refused whole, with the name waiting for its number: the byte would
// cut a name short or end a number early ("7<NUL>x" would read as 7).
bool PropertyFileLoad(const char* path)
{
    FILE* file = fopen(path, "r");
    if (file == nullptr)
        return false;
    PropertyScan scan = {file, path, 1, 0};
    PropertyToken name;
    PropertyToken token;
    bool haveName = false;
    while (sPropertyReadToken(&scan, &token))
    {
        float value;
        if (token.mHasNul)
        {
            XDebugPrintf("PropertyFileLoad: '%s' line %d holds a NUL byte; the line is refused", path, token.mLine);
            sPropertySkipLine(&scan);
            haveName = false;
        }
        else if (haveName && sPropertyParseNumber(&token, &value))
        {
            sPropertyApply(path, &name, value);
            haveName = false;
        }
        else
        {
            name = token;
            haveName = true;
        }
    }
    fclose(file);
    return true;
}
