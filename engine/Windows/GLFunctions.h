// The OpenGL entry points the back end calls, as one table: every call goes through gGL, so tests
// can put counting wrappers in front of the driver's functions.
#pragma once

#include <GL/glew.h>

#include <type_traits>

#define GL_FUNCTION_LIST(X)                                                                                \
    X(ActiveTexture) X(AlphaFunc) X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BindFramebuffer)    \
    X(BindTexture) X(BindVertexArray) X(BlendEquation) X(BlendEquationSeparate) X(BlendFunc)                \
    X(BlendFuncSeparate) X(BufferData) X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(CompileShader)    \
    X(CompressedTexImage2D) X(CreateProgram) X(CreateShader) X(CullFace) X(DeleteBuffers)                   \
    X(DeleteFramebuffers) X(DeleteProgram) X(DeleteShader) X(DeleteTextures) X(DeleteVertexArrays)          \
    X(DepthFunc) X(DepthMask) X(Disable) X(DisableVertexAttribArray) X(DrawArrays) X(DrawElements) X(DrawElementsBaseVertex) X(Enable) \
    X(EnableVertexAttribArray) X(FramebufferTexture2D) X(GenBuffers) X(GenFramebuffers) X(GenTextures)      \
    X(GenVertexArrays) X(GetActiveUniform) X(GetAttachedShaders) X(GetAttribLocation) X(GetError)           \
    X(GetFloatv) X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv)                   \
    X(GetUniformLocation) X(LinkProgram) X(LogicOp) X(MapBuffer) X(MapBufferRange) X(PixelStorei) X(PolygonMode)              \
    X(PolygonOffset) X(ReadBuffer) X(ReadPixels) X(ShaderSource) X(StencilFuncSeparate) X(TexImage2D)       \
    X(TexParameterf) X(TexParameteri) X(Uniform1i) X(Uniform3fv) X(Uniform4fv) X(Uniform4iv)               \
    X(UniformMatrix3fv) X(UniformMatrix4fv) X(UnmapBuffer) X(UseProgram) X(VertexAttribPointer) X(Viewport)

enum GLFunctionId
{
#define GL_FUNCTION_ID(name) GL_FN_##name,
    GL_FUNCTION_LIST(GL_FUNCTION_ID)
#undef GL_FUNCTION_ID
    GL_FN_COUNT
};

struct GLFunctions
{
#define GL_FUNCTION_MEMBER(name) std::decay_t<decltype(gl##name)> name;
    GL_FUNCTION_LIST(GL_FUNCTION_MEMBER)
#undef GL_FUNCTION_MEMBER
};

extern GLFunctions gGL;   // filled by GLFunctionsLoad while a context is current

// Loads the extension entry points of the current context and fills gGL; false when a core
// entry point is missing.
bool GLFunctionsLoad();
