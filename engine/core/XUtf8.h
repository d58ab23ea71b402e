// Walking, measuring, decoding and encoding UTF-8 text. Positions point into zero-terminated text.
// Continuation bytes, overlong forms and surrogates are not validated: text decodes as it is.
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
int Xutf8_codepoint_length(int codePoint);     // 1 to 4 bytes
// Writes the 1 to 4 bytes of Xutf8_codepoint_length, no terminator; returns the position after them.
char* Xutf8_append(char* out, int codePoint);
