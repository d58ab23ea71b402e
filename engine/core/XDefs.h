// Compiler helpers shared by every module.
#pragma once

// Lets the compiler check printf-style calls: the format's argument number and the first value's.
#define XPRINTF_FORMAT(formatIndex, firstArgIndex) __attribute__((format(printf, formatIndex, firstArgIndex)))

#define XARRAY_COUNT(array) ((int)(sizeof(array) / sizeof((array)[0])))
