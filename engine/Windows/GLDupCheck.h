// The OpenGL state cache: every state change of the back end goes through it, and a set equal
// to the value last sent makes no driver call. Uniform sets compare against a shadow of the
// current program's values.
#pragma once

#include <GL/glew.h>

constexpr int NUM_DUPSTATE_TEXTURE_UNITS = 4;
constexpr int NUM_DUPSTATE_VERTEX_ATTRIB_ENABLES = 16;
constexpr int MAX_UNIFORMS = 128;     // uniform locations with a shadow; higher ones are always sent

// Every entry unknown, so the first set of each reaches GL; the clear colour starts at GL's
// default (0, 0, 0, 0). Once per context, before it is used.
void GLDupCheckReset();

// Fog, depth test, alpha test, face culling, blending, stencil test, colour logic operation,
// polygon offset fill.
void GLDupCheck_glEnable(GLenum capability, bool enable);
void GLDupCheck_glUseProgram(GLuint program);           // a change forgets the uniform shadow
GLuint GLDupCheckCurrentProgram();                      // 0 when none or unknown
void GLDupCheck_glDepthMask(GLboolean mask);
void GLDupCheck_glBlendFunc(GLenum source, GLenum destination);
void GLDupCheck_glBlendFuncSeparate(GLenum source, GLenum destination, GLenum sourceAlpha, GLenum destinationAlpha);
void GLDupCheck_glBlendEquation(GLenum equation);
void GLDupCheck_glBlendEquationSeparate(GLenum equation, GLenum equationAlpha);
void GLDupCheck_glCullFace(GLenum face);
void GLDupCheck_glDepthFunc(GLenum function);
void GLDupCheck_glAlphaFunc(GLenum function, GLfloat reference);
void GLDupCheck_glStencilFuncSeparate(GLenum face, GLenum function, GLint reference, GLuint mask);   // FRONT or BACK
void GLDupCheck_glLogicOp(GLenum operation);
void GLDupCheck_glPolygonOffset(GLfloat factor, GLfloat units);
void GLDupCheck_glPolygonMode(GLenum mode);             // both faces
void GLDupCheck_glBindVertexArray(GLuint vertexArray);
void GLDupCheck_glBindBuffer(GLenum target, GLuint buffer);   // ARRAY_BUFFER cached; others always sent
void GLDupCheck_glActiveTexture(GLenum unit);
void GLDupCheck_glBindTexture(int textureIndex, GLuint texture);   // unit 0 to 3, made active first
void GLDupCheck_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
// Attribute enables belong to the bound vertex array, so they always reach GL.
void GLDupCheck_glEnableVertexAttribArray(GLuint index);
void GLDupCheck_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);

// GL unbinds a deleted object: entries that record it as bound become unknown.
void GLDupCheckForgetBuffer(GLuint buffer);
void GLDupCheckForgetVertexArray(GLuint vertexArray);
void GLDupCheckForgetTexture(GLuint texture);
void GLDupCheckForgetProgram(GLuint program);

// Uniforms of the current program. Each location remembers the bytes last sent (a matrix or an
// array element's value), so a set of the same bytes is skipped.
void GLDupCheck_glUniform4fv(GLint location, GLsizei count, const GLfloat* pValues);
void GLDupCheck_glUniform4iv(GLint location, GLsizei count, const GLint* pValues);
void GLDupCheck_glUniform3fv(GLint location, GLsizei count, const GLfloat* pValues);
void GLDupCheck_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* pValues);
void GLDupCheck_glUniform1i(GLint location, GLint value);
