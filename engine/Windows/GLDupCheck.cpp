/*
 * Filters redundant OpenGL calls by remembering what was last sent and calling through gGL when
 * something differs. The state setters hand their arguments to sChange, which compares them with
 * entries in gStateCache and records them in the same pass. Uniform setters go through
 * sUniformChanged, which works per location on gUniformShadow and is valid for one program at a
 * time, so a program change clears it. The cache is never read back from GL: a state changed by
 * calling GL directly would leave an entry wrong and cause a needed call to be skipped. Deleting
 * an object therefore has to be reported through the Forget functions.
 */
#include "GLDupCheck.h"

#include "GLFunctions.h"

#include "core/XAssert.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

// Each entry holds the value last sent (enums and names as they are, floats by their bits);
// -1 is unknown, which no sent value equals.
struct GLStateCache
{
    int64_t mEnables[8];
    int64_t mProgram;
    int64_t mDepthMask;
    int64_t mBlendFunc[4];               // a plain blend function is its separate form with equal halves
    int64_t mBlendEquation[2];
    int64_t mCullFace;
    int64_t mDepthFunc;
    int64_t mAlphaFunc[2];
    int64_t mStencilFunc[2][3];          // front, back
    int64_t mLogicOp;
    int64_t mPolygonOffset[2];
    int64_t mPolygonMode;
    int64_t mVertexArray;
    int64_t mArrayBuffer;
    int64_t mActiveTexture;
    int64_t mTextures[NUM_DUPSTATE_TEXTURE_UNITS];
    int64_t mViewport[4];
    int64_t mClearColor[4];
};

// Bytes last sent to one uniform location of the current program.
struct GLUniformShadow
{
    // Room for the largest value the setters send per location, a 4x4 float matrix: 16 * 4 = 64
    // bytes.
    uint8_t mBytes[64];
    int mSize;
    // While false, mBytes and mSize are leftovers and must not be compared.
    bool mKnown;
};

// The one context's state: reset when the back end starts and when a context is attached.
static GLStateCache gStateCache;
static GLUniformShadow gUniformShadow[MAX_UNIFORMS];

// The position in this list is the index into mEnables, so a capability added here needs one more
// entry there.
static const GLenum kCachedCapabilities[] = {
    GL_FOG, GL_DEPTH_TEST, GL_ALPHA_TEST, GL_CULL_FACE, GL_BLEND, GL_STENCIL_TEST, GL_COLOR_LOGIC_OP,
    GL_POLYGON_OFFSET_FILL,
};
// The 8 divides by the size of an int64_t entry: 64 bytes / 8 gives the 8 entries that match the
// list.
static_assert(sizeof(kCachedCapabilities) / sizeof(kCachedCapabilities[0]) == sizeof(gStateCache.mEnables) / 8);

// Widening from an unsigned 32-bit value keeps the result between 0 and 0xFFFFFFFF, so no float
// can look like the unknown mark -1. Comparing bits also means 0.0f and -0.0f count as different
// and are sent again.
static int64_t sFloatBits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

static void sForgetUniforms()
{
    for (GLUniformShadow& shadow : gUniformShadow)
        shadow.mKnown = false;
}

// Static storage starts as zeros, which would read as known values: without this call a first
// disable or a first depth mask of GL_FALSE would be taken as already sent.
void GLDupCheckReset()
{
    // Filling every byte with 0xFF makes each entry -1, which works because the struct holds
    // nothing but int64_t.
    memset(&gStateCache, 0xFF, sizeof(gStateCache));
    for (int64_t& channel : gStateCache.mClearColor)
        channel = sFloatBits(0.0f);
    sForgetUniforms();
}

// True when the values differ from the entries, which then take them.
static bool sChange(int64_t* pEntries, std::initializer_list<int64_t> values)
{
    // The loop has no early exit, since every entry must take its new value even after a
    // difference is found. The caller must pass no more values than there are entries from
    // pEntries on.
    bool changed = false;
    for (int64_t value : values)
    {
        changed = changed || *pEntries != value;
        *pEntries++ = value;
    }
    return changed;
}

static int sCapabilityIndex(GLenum capability)
{
    for (int i = 0; i < (int)(sizeof(kCachedCapabilities) / sizeof(kCachedCapabilities[0])); i++)
    {
        if (kCachedCapabilities[i] == capability)
            return i;
    }
    XASSERTFAIL("not a cached capability");
    return 0;
}

void GLDupCheck_glEnable(GLenum capability, bool enable)
{
    if (!sChange(&gStateCache.mEnables[sCapabilityIndex(capability)], {enable ? 1 : 0}))
        return;
    if (enable)
        gGL.Enable(capability);
    else
        gGL.Disable(capability);
}

void GLDupCheck_glUseProgram(GLuint program)
{
    if (!sChange(&gStateCache.mProgram, {program}))
        return;
    gGL.UseProgram(program);
    // Uniform values belong to the program: what the shadow knows is another program's.
    sForgetUniforms();
}

GLuint GLDupCheckCurrentProgram()
{
    // The unknown mark -1 must not reach the cast, which would turn it into the name 0xFFFFFFFF.
    return gStateCache.mProgram > 0 ? (GLuint)gStateCache.mProgram : 0;
}

void GLDupCheck_glDepthMask(GLboolean mask)
{
    if (sChange(&gStateCache.mDepthMask, {mask}))
        gGL.DepthMask(mask);
}

void GLDupCheck_glBlendFunc(GLenum source, GLenum destination)
{
    // Both blend setters share these four entries. After (GL_SRC_ALPHA, GL_ONE) here, a separate
    // call with that pair for colour and alpha is skipped.
    if (sChange(gStateCache.mBlendFunc, {source, destination, source, destination}))
        gGL.BlendFunc(source, destination);
}

void GLDupCheck_glBlendFuncSeparate(GLenum source, GLenum destination, GLenum sourceAlpha, GLenum destinationAlpha)
{
    if (sChange(gStateCache.mBlendFunc, {source, destination, sourceAlpha, destinationAlpha}))
        gGL.BlendFuncSeparate(source, destination, sourceAlpha, destinationAlpha);
}

void GLDupCheck_glBlendEquation(GLenum equation)
{
    if (sChange(gStateCache.mBlendEquation, {equation, equation}))
        gGL.BlendEquation(equation);
}

void GLDupCheck_glBlendEquationSeparate(GLenum equation, GLenum equationAlpha)
{
    if (sChange(gStateCache.mBlendEquation, {equation, equationAlpha}))
        gGL.BlendEquationSeparate(equation, equationAlpha);
}

void GLDupCheck_glCullFace(GLenum face)
{
    if (sChange(&gStateCache.mCullFace, {face}))
        gGL.CullFace(face);
}

void GLDupCheck_glDepthFunc(GLenum function)
{
    if (sChange(&gStateCache.mDepthFunc, {function}))
        gGL.DepthFunc(function);
}

void GLDupCheck_glAlphaFunc(GLenum function, GLfloat reference)
{
    if (sChange(gStateCache.mAlphaFunc, {function, sFloatBits(reference)}))
        gGL.AlphaFunc(function, reference);
}

void GLDupCheck_glStencilFuncSeparate(GLenum face, GLenum function, GLint reference, GLuint mask)
{
    // Each face has its own three entries, and GL_FRONT_AND_BACK would have to update both, so it
    // is not accepted.
    XASSERT(face == GL_FRONT || face == GL_BACK);
    int64_t* pEntries = gStateCache.mStencilFunc[face == GL_FRONT ? 0 : 1];
    if (sChange(pEntries, {function, reference, mask}))
        gGL.StencilFuncSeparate(face, function, reference, mask);
}

void GLDupCheck_glLogicOp(GLenum operation)
{
    if (sChange(&gStateCache.mLogicOp, {operation}))
        gGL.LogicOp(operation);
}

void GLDupCheck_glPolygonOffset(GLfloat factor, GLfloat units)
{
    if (sChange(gStateCache.mPolygonOffset, {sFloatBits(factor), sFloatBits(units)}))
        gGL.PolygonOffset(factor, units);
}

void GLDupCheck_glPolygonMode(GLenum mode)
{
    if (sChange(&gStateCache.mPolygonMode, {mode}))
        gGL.PolygonMode(GL_FRONT_AND_BACK, mode);
}

void GLDupCheck_glBindVertexArray(GLuint vertexArray)
{
    if (sChange(&gStateCache.mVertexArray, {vertexArray}))
        gGL.BindVertexArray(vertexArray);
}

void GLDupCheck_glBindBuffer(GLenum target, GLuint buffer)
{
    // The element buffer binding belongs to the bound vertex array: it cannot be cached here.
    if (target != GL_ARRAY_BUFFER || sChange(&gStateCache.mArrayBuffer, {buffer}))
        gGL.BindBuffer(target, buffer);
}

void GLDupCheck_glActiveTexture(GLenum unit)
{
    if (sChange(&gStateCache.mActiveTexture, {unit}))
        gGL.ActiveTexture(unit);
}

void GLDupCheck_glBindTexture(int textureIndex, GLuint texture)
{
    XASSERT(textureIndex >= 0 && textureIndex < 4);
    // A skipped bind leaves the active unit as it was, so callers cannot count on textureIndex
    // being active afterwards.
    if (!sChange(&gStateCache.mTextures[textureIndex], {texture}))
        return;
    // GL binds to whichever unit is active, so the unit must be selected before the bind.
    GLDupCheck_glActiveTexture(GL_TEXTURE0 + (GLenum)textureIndex);
    gGL.BindTexture(GL_TEXTURE_2D, texture);
}

void GLDupCheck_glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (sChange(gStateCache.mViewport, {x, y, width, height}))
        gGL.Viewport(x, y, width, height);
}

void GLDupCheck_glEnableVertexAttribArray(GLuint index)
{
    XASSERT(index < (GLuint)NUM_DUPSTATE_VERTEX_ATTRIB_ENABLES);
    gGL.EnableVertexAttribArray(index);
}

void GLDupCheck_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    if (sChange(gStateCache.mClearColor, {sFloatBits(red), sFloatBits(green), sFloatBits(blue), sFloatBits(alpha)}))
        gGL.ClearColor(red, green, blue, alpha);
}

// GL may hand a deleted name out again. If the entry kept it, binding the new object of that name
// would be skipped. Entries holding another name stay valid.
static void sForget(int64_t* pEntry, GLuint name)
{
    if (*pEntry == (int64_t)name)
        *pEntry = -1;
}

void GLDupCheckForgetBuffer(GLuint buffer)
{
    sForget(&gStateCache.mArrayBuffer, buffer);
}

void GLDupCheckForgetVertexArray(GLuint vertexArray)
{
    sForget(&gStateCache.mVertexArray, vertexArray);
}

void GLDupCheckForgetTexture(GLuint texture)
{
    // One texture can be bound on several units, so all of them are checked.
    for (int64_t& unit : gStateCache.mTextures)
        sForget(&unit, texture);
}

void GLDupCheckForgetProgram(GLuint program)
{
    sForget(&gStateCache.mProgram, program);
}

// True when the value must be sent: a location without a shadow, or bytes that differ from it.
// GL ignores location -1, and so does the shadow.
static bool sUniformChanged(GLint location, GLsizei count, const void* pValues, int bytesPerLocation)
{
    if (location < 0 || count <= 0)
        return false;
    // The sum is widened so that it cannot overflow. With 128 shadows, location 126 with count 2
    // still fits (126 + 2 = 128), while 127 with count 2 does not.
    if ((int64_t)location + count > MAX_UNIFORMS)
        return true;
    bool changed = false;
    // All elements are visited even after a difference, because the caller then sends the whole
    // array and each shadow must match it. For 16-byte values at location 10, k = 2 compares bytes
    // 32 to 47 with the shadow of location 12.
    for (int k = 0; k < count; k++)
    {
        GLUniformShadow& shadow = gUniformShadow[location + k];
        const uint8_t* pBytes = (const uint8_t*)pValues + k * bytesPerLocation;
        // The size is checked before the bytes, so a 12-byte value never matches just the start of
        // a remembered 16-byte one.
        if (shadow.mKnown && shadow.mSize == bytesPerLocation && memcmp(shadow.mBytes, pBytes, bytesPerLocation) == 0)
            continue;
        changed = true;
        memcpy(shadow.mBytes, pBytes, bytesPerLocation);
        shadow.mSize = bytesPerLocation;
        shadow.mKnown = true;
    }
    return changed;
}

void GLDupCheck_glUniform4fv(GLint location, GLsizei count, const GLfloat* pValues)
{
    if (sUniformChanged(location, count, pValues, 4 * sizeof(GLfloat)))
        gGL.Uniform4fv(location, count, pValues);
}

void GLDupCheck_glUniform4iv(GLint location, GLsizei count, const GLint* pValues)
{
    if (sUniformChanged(location, count, pValues, 4 * sizeof(GLint)))
        gGL.Uniform4iv(location, count, pValues);
}

void GLDupCheck_glUniform3fv(GLint location, GLsizei count, const GLfloat* pValues)
{
    if (sUniformChanged(location, count, pValues, 3 * sizeof(GLfloat)))
        gGL.Uniform3fv(location, count, pValues);
}

void GLDupCheck_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* pValues)
{
    // The shadow keeps the bytes but not the transpose flag, so the same bytes with another flag
    // would look unchanged.
    XASSERT(!transpose);
    if (sUniformChanged(location, count, pValues, 16 * sizeof(GLfloat)))
        gGL.UniformMatrix4fv(location, count, transpose, pValues);
}

void GLDupCheck_glUniform1i(GLint location, GLint value)
{
    if (sUniformChanged(location, 1, &value, sizeof(GLint)))
        gGL.Uniform1i(location, value);
}
