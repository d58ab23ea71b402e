// The DirectX error-text library: a result code's name and a sentence on what it means.
#pragma once

#include "WinTypes.h"

// "Unknown" and an empty description for a code the library does not know.
const char* DXGetErrorStringA(HRESULT result);
const char* DXGetErrorDescriptionA(HRESULT result);
