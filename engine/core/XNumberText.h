// Numbers as text: floats written so they read back equal, and parsing with range checks.
// Independent of the C locale; blanks are space, tab, carriage return and line feed.
#pragma once

#include <cstdint>

// Room for the text of any int64, uint64 or float, with its terminator.
constexpr int XNUMBER_TEXT_SIZE = 32;

// Each writes a terminated text into buffer (XNUMBER_TEXT_SIZE bytes) and returns its length.
// A float gets the shortest text that reads back to the same value ("0.1", "1.2345678", "1e+20").
int XNumberTextFromFloat(char* buffer, float value);
int XNumberTextFromInt(char* buffer, int64_t value);
int XNumberTextFromUInt(char* buffer, uint64_t value);

// Each skips blanks at *pText, reads one number (an optional sign, then decimal digits; a float
// may have a fraction and an exponent) and moves *pText behind it. False, with *pText unchanged,
// when no number stands there or it lies outside the range: a float must be finite, so "inf",
// "nan" and what overflows (1e999) are no floats here, although scanf's "%g" takes them.
bool XNumberTextReadInt(const char** pText, int64_t min, int64_t max, int64_t* pValue);
bool XNumberTextReadUInt64(const char** pText, uint64_t* pValue);
bool XNumberTextReadFloat(const char** pText, float* pValue);

bool XNumberTextIsBlankChar(char c);
const char* XNumberTextSkipBlanks(const char* text);
bool XNumberTextIsBlank(const char* text);   // nothing but blanks up to the terminator
