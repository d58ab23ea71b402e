// GLSL shaders on OpenGL: shader text with its includes expanded, compiling and linking one
// program per shader asset, and the program's constant table.
#pragma once

#include "core/XString.h"
#include "render/GraphicsInterface.h"

#include <GL/glew.h>

struct DefShaderConstantTable;
struct Shader;

constexpr int GL_SHADER_MAX_INCLUDE_DEPTH = 16;   // deeper nesting (an include cycle) stops with a message

// The file with every "#include" line replaced by the included file's expanded text; each file's
// bare and "./" names resolve against that file's own folder. A file that cannot be read, or an
// include nested deeper than the limit, is left out with a message and *pComplete (when given)
// becomes false.
XString GLLoadShaderText(const char* path, bool* pComplete = nullptr);
// For the shader importer: the expanded text as a new XMalloc block with its NUL, and its length
// with the NUL. False, with null and 0, when the text is empty or a file of it could not be read.
bool GLReadShaderFile(const char* fullPath, char** ppText, int* pByteCount);

// "#define GLSL" and the stage's define go in front of the text (after the version line GL
// wants first). 0 on failure, logged with the compiler's log.
GLuint GLLoadShader(GLenum kind, const char* text, const char* assetPath);
// The attribute names are bound to their fixed locations before linking; 0 on failure.
GLuint GLLinkProgram(GLuint vertexShader, GLuint fragmentShader);

// One program for both stages of a shader definition, recorded in the back end's pool, with its
// constant table (for the pixel stage); 0 when a stage has no text or does not compile or link.
GraphicsHandle GLCreateShaderProgram(const Shader* pShader, DefShaderConstantTable* pConstantTable,
                                     const char* assetPath);
void GLReleaseShaderProgram(GraphicsHandle program);
