#include "AssetFilter.h"

#include "AssetType.h"
#include "Editor/AtlasMaker.h"
#include "core/XLog.h"

#include <cstring>

// ---- Parsing ----

// Entries in the two groups of the finished filter; together never more than the filter holds.
struct AssetFilterTerms
{
    AssetFilterEntry inclusions[ASSET_FILTER_MAX_ENTRIES];
    AssetFilterEntry others[ASSET_FILTER_MAX_ENTRIES];
    int inclusionCount;
    int otherCount;
    bool overflow;
};

static void sAssetFilterAdd(AssetFilterTerms* pTerms, int32_t kind, const char* pattern)
{
    if (pTerms->inclusionCount + pTerms->otherCount == ASSET_FILTER_MAX_ENTRIES)
    {
        pTerms->overflow = true;
        return;
    }
    bool inclusion = kind <= ASSET_FILTER_INCLUSION_FILTER;
    AssetFilterEntry* pEntry =
        inclusion ? &pTerms->inclusions[pTerms->inclusionCount++] : &pTerms->others[pTerms->otherCount++];
    pEntry->kind = kind;
    pEntry->pattern = pattern;
}

// A body without ':' is a name pattern and a type pattern; "key:value" names one kind. An empty
// body or value adds nothing: an empty pattern would match every asset.
static void sAssetFilterAddBody(AssetFilterTerms* pTerms, int32_t baseKind, const char* body)
{
    const char* colon = StringFindNoCase(body, ":");
    if (colon == nullptr)
    {
        if (body[0] == 0)
            return;
        sAssetFilterAdd(pTerms, baseKind, body);
        sAssetFilterAdd(pTerms, baseKind + 1, body);
        return;
    }
    const char* value = colon + 1;
    XString key(body, (int)(colon - body));
    if (value[0] == 0)
        return;
    if (strcmp(key, "filter") == 0)
        sAssetFilterAdd(pTerms, baseKind + 2, value);
    else if (strcmp(key, "type") == 0)
        sAssetFilterAdd(pTerms, baseKind + 1, value);
}

static void sAssetFilterAddTerm(AssetFilterTerms* pTerms, const char* term)
{
    if (term[0] == '!')
        sAssetFilterAddBody(pTerms, ASSET_FILTER_EXCLUSION_NAME, term + 1);
    else if (term[0] == '+')
        sAssetFilterAddBody(pTerms, ASSET_FILTER_INCLUSION_NAME, term + 1);
    else if (StringFindNoCase(term, ":") != nullptr)
        sAssetFilterAddBody(pTerms, ASSET_FILTER_REQUIREMENT_NAME, term);
    else
        sAssetFilterAddBody(pTerms, ASSET_FILTER_INCLUSION_NAME, term);
}

// Terms are the non-empty pieces between commas, spaces and line feeds.
static void sAssetFilterParseTerms(AssetFilterTerms* pTerms, const char* filterText)
{
    for (const char* p = filterText; *p != 0;)
    {
        size_t length = strcspn(p, ", \n");
        if (length > 0)
            sAssetFilterAddTerm(pTerms, XString(p, (int)length));
        p += length;
        if (*p != 0)
            p++;
    }
}

int AssetFilterParse(const char* filterText, AssetFilter* pFilter)
{
    AssetFilterTerms terms = {};
    sAssetFilterParseTerms(&terms, filterText);
    if (terms.overflow)
        XDebugPrintf("Asset filter '%s' needs more than %d entries; the rest is left out", filterText,
                     ASSET_FILTER_MAX_ENTRIES);
    *pFilter = AssetFilter();
    for (int i = 0; i < terms.inclusionCount; i++)
        pFilter->entries[pFilter->count++] = terms.inclusions[i];
    for (int i = 0; i < terms.otherCount; i++)
        pFilter->entries[pFilter->count++] = terms.others[i];
    return pFilter->count;
}

// ---- Matching ----

bool AssetFilterMatch(const char* text, const char* pattern)
{
    const char* rest = text;
    for (const char* p = pattern; *p != 0;)
    {
        size_t length = strcspn(p, "*");
        if (length > 0)
        {
            const char* found = StringFindNoCase(rest, XString(p, (int)length));
            if (found == nullptr)
                return false;
            rest = found + length;
        }
        p += length;
        if (*p != 0)
            p++;
    }
    return true;
}

// ---- Evaluating ----

enum AssetFilterAction
{
    ASSET_FILTER_NO_ACTION,
    ASSET_FILTER_INCLUDE_ON_MATCH,           // included from here on when the pattern matches
    ASSET_FILTER_EXCLUDE_ON_MATCH,           // excluded when not yet included or when it matches
    ASSET_FILTER_REQUIRE_MATCH,              // excluded when not yet included or when it does not match
    ASSET_FILTER_REQUIRE_INCLUDED            // excluded when not yet included
};

enum AssetFilterSubject
{
    ASSET_FILTER_PATH,
    ASSET_FILTER_TYPE_NAME
};

struct AssetFilterRule
{
    AssetFilterAction action;
    AssetFilterSubject subject;
};

// By kind. Kinds 9 and 10 are only stored: an entry from data changes nothing.
static const AssetFilterRule sAssetFilterRules[] = {
    {ASSET_FILTER_INCLUDE_ON_MATCH, ASSET_FILTER_PATH},  {ASSET_FILTER_INCLUDE_ON_MATCH, ASSET_FILTER_TYPE_NAME},
    {ASSET_FILTER_NO_ACTION, ASSET_FILTER_PATH},         {ASSET_FILTER_EXCLUDE_ON_MATCH, ASSET_FILTER_PATH},
    {ASSET_FILTER_EXCLUDE_ON_MATCH, ASSET_FILTER_TYPE_NAME}, {ASSET_FILTER_REQUIRE_INCLUDED, ASSET_FILTER_PATH},
    {ASSET_FILTER_REQUIRE_MATCH, ASSET_FILTER_PATH},     {ASSET_FILTER_REQUIRE_MATCH, ASSET_FILTER_TYPE_NAME},
    {ASSET_FILTER_REQUIRE_INCLUDED, ASSET_FILTER_PATH},  {ASSET_FILTER_NO_ACTION, ASSET_FILTER_PATH},
    {ASSET_FILTER_NO_ACTION, ASSET_FILTER_PATH},
};

static AssetFilterRule sAssetFilterRule(int32_t kind)
{
    bool known = kind >= 0 && kind < (int32_t)(sizeof(sAssetFilterRules) / sizeof(sAssetFilterRules[0]));
    return known ? sAssetFilterRules[kind] : AssetFilterRule{ASSET_FILTER_NO_ACTION, ASSET_FILTER_PATH};
}

// Applies one entry; false when it ends the evaluation with the asset excluded.
static bool sAssetFilterApply(const AssetFilterEntry& entry, const char* assetPath, const char* typeName,
                              bool* pIncluded)
{
    AssetFilterRule rule = sAssetFilterRule(entry.kind);
    const char* subject = rule.subject == ASSET_FILTER_PATH ? assetPath : typeName;
    switch (rule.action)
    {
    case ASSET_FILTER_INCLUDE_ON_MATCH:
        *pIncluded = *pIncluded || AssetFilterMatch(subject, entry.pattern);
        return true;
    case ASSET_FILTER_EXCLUDE_ON_MATCH: return *pIncluded && !AssetFilterMatch(subject, entry.pattern);
    case ASSET_FILTER_REQUIRE_MATCH: return *pIncluded && AssetFilterMatch(subject, entry.pattern);
    case ASSET_FILTER_REQUIRE_INCLUDED: return *pIncluded;
    case ASSET_FILTER_NO_ACTION: return true;
    }
    return true;
}

bool AssetPassesFilter(const char* assetPath, int32_t assetType, const AssetFilter* pFilter)
{
    if (pFilter->count == 0)
        return true;
    const char* typeName = AssetTypeGetName(assetType);
    // A filter that starts with inclusions takes only what they include.
    bool included = pFilter->entries[0].kind > ASSET_FILTER_INCLUSION_FILTER;
    for (int i = 0; i < pFilter->count; i++)
    {
        if (!sAssetFilterApply(pFilter->entries[i], assetPath, typeName, &included))
            return false;
    }
    return included;
}
