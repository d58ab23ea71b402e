// ASCII-only letter case, independent of the C locale: names and paths compare alike everywhere.
#pragma once

constexpr char XAsciiToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
}

bool XAsciiEqualNoCase(const char* a, const char* b);
int XAsciiCompareNoCase(const char* a, const char* b);   // < 0, 0, > 0 as strcmp on folded bytes
bool XAsciiStartsWithNoCase(const char* text, const char* prefix);
