// Walking, measuring, decoding and encoding UTF-8 text. Positions point into zero-terminated text.
// The plain forms are for our own strings: continuation bytes, overlong forms and surrogates are
// not validated, text decodes as it is, and the walkers assert a valid lead byte. Text from
// outside (files, saves, the network, the command line) is walked with the tolerant forms.
#pragma once

// 1 to 4 for a lead byte (0x00 counts as 1), 0 for a byte that cannot start a sequence.
int Xutf8_sequence_length(const char* str);
bool Xutf8_is_invalid_lead_char(const char* str);
// Decodes one character and moves past it. A sequence cut short by the terminator, or a byte that
// cannot start one, decodes as its first byte alone and moves one byte.
int Xutf8_decode_next(const char** pStr);
int Xutf8_peek_next(const char* str);          // asserts a valid lead byte; does not move
const char* Xutf8_next(const char* str);       // asserts a valid lead byte
int Xutf8_count_chars(const char* str);        // characters before the terminator

// Tolerant forms: a character whose bytes are not valid UTF-8 (a continuation byte where a
// character should start, a sequence broken or cut short, an overlong form, a surrogate, a value
// beyond U+10FFFF) reads as U+FFFD and is stepped over one byte at a time. They never assert and
// never read past the terminator.
constexpr int XUTF8_REPLACEMENT_CHAR = 0xFFFD;
int Xutf8_decode_next_tolerant(const char** pStr);
int Xutf8_peek_next_tolerant(const char* str);
const char* Xutf8_next_tolerant(const char* str);
int Xutf8_codepoint_length(int codePoint);     // 1 to 4 bytes
// Writes the 1 to 4 bytes of Xutf8_codepoint_length, no terminator; returns the position after them.
char* Xutf8_append(char* out, int codePoint);
