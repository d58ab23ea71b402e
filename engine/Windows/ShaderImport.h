// Shader reimport: both stages of a shader asset from one source file, compiled for Direct3D 9
// and kept as text for OpenGL, which compiles at run time.
#pragma once

class XString;
struct DefHeader;

// The shader type's import operation. A stage without a profile or entry point compiles "vs_3_0"
// "MainVS" and "ps_3_0" "MainPS". False, with a message, when a stage fails; a stage imported
// before it keeps its new data.
bool ShaderImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath);
