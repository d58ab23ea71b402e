#include "Property.h"

#include "XAscii.h"
#include "XCrc.h"
#include "XLog.h"
#include "XPlatform.h"

#include <cctype>
#include <cmath>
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

// A property file being read, one line at a time.
struct PropertyScan
{
    FILE* mpFile;
    const char* mpPath;
    int mLine;        // 1-based, of the line being read
    long mLeft;       // bytes of that line not read yet, its line end included
};

// Reads the next line through once and, unless it holds a NUL byte, steps back to its start so
// that its tokens can be read; false at the end of the file or when the file cannot step back.
static bool sPropertyStartLine(PropertyScan* pScan, bool* pHasNul)
{
    long start = ftell(pScan->mpFile);
    long length = 0;
    *pHasNul = false;
    int c;
    while ((c = fgetc(pScan->mpFile)) != EOF)
    {
        length++;
        *pHasNul |= c == 0;
        if (c == '\n')
            break;
    }
    if (length == 0)
        return false;
    pScan->mLine++;
    pScan->mLeft = length;
    if (*pHasNul || (start >= 0 && fseek(pScan->mpFile, start, SEEK_SET) == 0))
        return true;
    XDebugPrintf("PropertyFileLoad: '%s' cannot be read again from line %d; the rest is ignored", pScan->mpPath,
                 pScan->mLine);
    return false;
}

static int sPropertyGetChar(PropertyScan* pScan)
{
    if (pScan->mLeft == 0)
        return EOF;
    pScan->mLeft--;
    return fgetc(pScan->mpFile);
}

// The next run of non-space characters of the line; false at its end. A run that does not fit is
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
    for (; c != EOF && !isspace(c); c = sPropertyGetChar(pScan))
    {
        if (length < PROPERTY_NAME_SIZE - 1)
            pToken->mText[length++] = (char)c;
        else
            pToken->mTooLong = true;
    }
    pToken->mText[pToken->mTooLong ? 0 : length] = 0;
    return true;
}

// The whole token must be a finite number: "1.5x" sets nothing, nor do "nan", "inf" and what
// overflows, which strtof takes.
static bool sPropertyParseNumber(const PropertyToken* pToken, float* pValue)
{
    if (pToken->mTooLong || pToken->mText[0] == 0)
        return false;
    char* pEnd;
    *pValue = strtof(pToken->mText, &pEnd);
    return *pEnd == 0 && std::isfinite(*pValue);
}

static void sPropertyApply(const char* path, const PropertyToken* pName, float value)
{
    if (pName->mTooLong)
        XDebugPrintf("PropertyFileLoad: name longer than %d characters in '%s' refused", PROPERTY_NAME_SIZE - 1,
                     path);
    else
        PropertySet(pName->mText, value);
}

// Names and numbers alternate, across line ends too; a token that fails to read as a number is
// taken as the next name. A line holding a NUL byte is refused whole: nothing on it is set, and a
// name waiting for its number is dropped. The byte would cut a name short or end a number early
// ("7<NUL>x" would read as 7).
bool PropertyFileLoad(const char* path)
{
    FILE* file = XFileOpenToRead(path);
    if (file == nullptr)
        return false;
    PropertyScan scan = {file, path, 0, 0};
    PropertyToken name;
    PropertyToken token;
    bool haveName = false;
    bool hasNul;
    while (sPropertyStartLine(&scan, &hasNul))
    {
        if (hasNul)
        {
            XDebugPrintf("PropertyFileLoad: '%s' line %d holds a NUL byte; the line is refused", path, scan.mLine);
            haveName = false;
            continue;
        }
        while (sPropertyReadToken(&scan, &token))
        {
            float value;
            if (haveName && sPropertyParseNumber(&token, &value))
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
    }
    fclose(file);
    return true;
}
