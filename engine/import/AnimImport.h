// Animation import: ".xan" files (an XML frame naming the animated bones around a text block of
// one transform per bone per frame) turned into an animation asset's keys.
#pragma once

class XString;
struct DefAnimImportData;
struct DefHeader;

constexpr int ANIM_IMPORT_MAX_BONES = 512;     // the root included
constexpr int ANIM_IMPORT_XAN_VERSION = 2;

// The animation type's import operation.
bool AnimImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath);
// Into import data made with its defaults; false, leaving what was filled for the caller to free.
bool AnimReadXan(const char* path, DefAnimImportData* pData);
bool AnimReadXanText(const char* text, DefAnimImportData* pData);
