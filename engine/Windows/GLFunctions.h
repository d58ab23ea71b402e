// The OpenGL entry points the back end calls, as one table: every call goes through gGL, so tests
// can put counting wrappers in front of the driver's functions. Each entry names the version that
// made it core (major * 10 + minor) and the extension that gives it to an older context (0: none);
// a context that offers less is refused at the attach rather than called through a null pointer.
#pragma once

#include "core/XString.h"

#include <GL/glew.h>

#include <type_traits>

#define GL_FUNCTION_LIST(X)                                                                                    \
    X(ActiveTexture, 13, 0) X(AlphaFunc, 10, 0) X(AttachShader, 20, 0) X(BindAttribLocation, 20, 0)             \
    X(BindBuffer, 15, 0) X(BindFramebuffer, 30, "GL_ARB_framebuffer_object") X(BindTexture, 11, 0)              \
    X(BindVertexArray, 30, "GL_ARB_vertex_array_object") X(BlendEquation, 14, 0)                                \
    X(BlendEquationSeparate, 20, 0) X(BlendFunc, 10, 0) X(BlendFuncSeparate, 14, 0) X(BufferData, 15, 0)        \
    X(BufferSubData, 15, 0) X(Clear, 10, 0) X(ClearColor, 10, 0) X(CompileShader, 20, 0)                        \
    X(CompressedTexImage2D, 13, 0) X(CreateProgram, 20, 0) X(CreateShader, 20, 0) X(CullFace, 10, 0)            \
    X(DeleteBuffers, 15, 0) X(DeleteFramebuffers, 30, "GL_ARB_framebuffer_object") X(DeleteProgram, 20, 0)      \
    X(DeleteShader, 20, 0) X(DeleteTextures, 11, 0) X(DeleteVertexArrays, 30, "GL_ARB_vertex_array_object")     \
    X(DepthFunc, 10, 0) X(DepthMask, 10, 0) X(Disable, 10, 0) X(DrawArrays, 11, 0)                              \
    X(DrawElementsBaseVertex, 32, "GL_ARB_draw_elements_base_vertex") X(Enable, 10, 0)                          \
    X(EnableVertexAttribArray, 20, 0) X(FramebufferTexture2D, 30, "GL_ARB_framebuffer_object")                  \
    X(GenBuffers, 15, 0) X(GenFramebuffers, 30, "GL_ARB_framebuffer_object") X(GenTextures, 11, 0)              \
    X(GenVertexArrays, 30, "GL_ARB_vertex_array_object") X(GetActiveUniform, 20, 0) X(GetAttribLocation, 20, 0) \
    X(GetError, 10, 0) X(GetFloatv, 10, 0) X(GetProgramInfoLog, 20, 0) X(GetProgramiv, 20, 0)                   \
    X(GetShaderInfoLog, 20, 0) X(GetShaderiv, 20, 0) X(GetString, 10, 0) X(GetUniformLocation, 20, 0)           \
    X(LinkProgram, 20, 0) X(LogicOp, 11, 0) X(MapBuffer, 15, 0) X(MapBufferRange, 30, "GL_ARB_map_buffer_range") \
    X(PixelStorei, 10, 0) X(PolygonMode, 10, 0) X(PolygonOffset, 11, 0) X(ReadBuffer, 10, 0)                    \
    X(ReadPixels, 10, 0) X(ShaderSource, 20, 0) X(StencilFuncSeparate, 20, 0) X(TexImage2D, 10, 0)              \
    X(TexParameterf, 10, 0) X(TexParameteri, 10, 0) X(Uniform1i, 20, 0) X(Uniform3fv, 20, 0)                    \
    X(Uniform4fv, 20, 0) X(Uniform4iv, 20, 0) X(UniformMatrix3fv, 20, 0) X(UniformMatrix4fv, 20, 0)             \
    X(UnmapBuffer, 15, 0) X(UseProgram, 20, 0) X(VertexAttribPointer, 20, 0) X(Viewport, 10, 0)

enum GLFunctionId
{
#define GL_FUNCTION_ID(name, version, extension) GL_FN_##name,
    GL_FUNCTION_LIST(GL_FUNCTION_ID)
#undef GL_FUNCTION_ID
    GL_FN_COUNT
};

struct GLFunctions
{
#define GL_FUNCTION_MEMBER(name, version, extension) std::decay_t<decltype(gl##name)> name;
    GL_FUNCTION_LIST(GL_FUNCTION_MEMBER)
#undef GL_FUNCTION_MEMBER
};

extern GLFunctions gGL;   // filled by GLFunctionsLoad while a context is current

// What a context offers the back end.
struct GLContextOffer
{
    int mVersion;                                // major * 10 + minor
    bool (*pfnHasExtension)(const char* name);   // the driver advertises it
};

// What the back end calls and needs that the table or the context lacks, each followed by what
// would give it, in one line; empty when nothing is lacking. Beside the entry points, the back
// end sets fixed-function state (a compatibility context) and swizzles luminance targets.
XString GLFunctionsLacking(const GLFunctions& table, const GLContextOffer& offer);
// The current context advertises the extension.
bool GLContextHasExtension(const char* name);
// Loads the entry points of the current context into gGL; false, with one line saying what the
// context lacks, when it cannot run the back end.
bool GLFunctionsLoad();
