/*
 * Turns shader files into linked GL programs in two separate passes. The import pass expands
 * includes recursively into one block of text, sharing the asset layer's relative folder as global
 * state that is set again after each include. The run-time pass takes the text stored in a shader
 * definition, compiles both stages, links them and reads the active uniforms back into a constant
 * table. Failures come back as 0, false or a cleared completeness flag, and GL objects made on the
 * way are deleted first.
 */
#include "GLShader.h"

#include "GLDupCheck.h"
#include "GLFunctions.h"
#include "OpenGLInterface.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "data/AssetSource.h"
#include "data/AssetUtil.h"
#include "data/AttribTable.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"

#include <cstdio>
#include <cstring>

// GLSL wants its version first; shader files leave it out so one file serves both back ends.
static const char kVersionLine[] = "#version 120\n";
// The limit holds for each file on its own, not for the expanded text. A larger file reads as
// empty, which sExpand treats as unreadable.
static constexpr long kMaxShaderFileBytes = 4 * 1024 * 1024;

static XString sReadFile(const char* path)
{
    FILE* pFile = XFileOpenToRead(path);
    if (pFile == nullptr)
        return XString();
    XString text;
    char buffer[4096];
    long total = 0;
    size_t count;
    // Growth stops at the first block past the limit, so a huge file is never held whole. A file
    // of exactly 4194304 bytes still passes.
    while ((count = fread(buffer, 1, sizeof(buffer), pFile)) > 0 && total <= kMaxShaderFileBytes)
    {
        text += XString(buffer, (int)count);
        total += (long)count;
    }
    fclose(pFile);
    return total <= kMaxShaderFileBytes ? text : XString();
}

// The folder part with its '/', or empty.
static XString sFolderOf(const char* path)
{
    const char* pSlash = strrchr(path, '/');
    // The slash is kept: "shaders/sky.fx" gives "shaders/", and "sky.fx" gives an empty folder.
    return pSlash != nullptr ? XString(path, (int)(pSlash - path + 1)) : XString();
}

static const char* sSkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}

// The name of an include line ("name" or <name>), or false for any other line.
static bool sIncludeName(const char* pLine, int length, XString* pName)
{
    // The line is copied to get a NUL at its end; otherwise the search for the closing mark could
    // run on into later lines.
    XString line(pLine, length);
    const char* p = sSkipBlanks(line.CStr());
    if (strncmp(p, "#include", 8) != 0)
        return false;
    p = sSkipBlanks(p + 8);
    // The closing mark must match the opening one. A line with neither, or with no closing mark,
    // is not an include and stays in the text as it is.
    char close = *p == '"' ? '"' : (*p == '<' ? '>' : 0);
    const char* pEnd = close != 0 ? strchr(p + 1, close) : nullptr;
    if (pEnd == nullptr)
        return false;
    *pName = XString(p + 1, (int)(pEnd - p - 1));
    return true;
}

// Expansion state of one top-level file: the text so far and whether every file was read.
struct GLShaderExpansion
{
    XString text;
    // Starts true and is only ever cleared, so one failed include at any depth marks the whole
    // expansion.
    bool complete;
};

// Declared early because sAppendLine and sExpand call each other, once per include level.
static void sExpand(const char* path, int depth, GLShaderExpansion* pOut);

static void sAppendLine(GLShaderExpansion* pOut, const char* pLine, int length, const XString& folder, int depth)
{
    XString name;
    if (!sIncludeName(pLine, length, &name))
    {
        pOut->text += XString(pLine, length);
        pOut->text += "\n";
        return;
    }
    // The name resolves against the relative folder in force now, so that folder must be the
    // including file's own.
    sExpand(AssetUtilResolveRelativePath(name), depth + 1, pOut);
    // The included file made its own folder the relative one.
    AssetSourceSetRelativeDir(folder);
}

static void sExpand(const char* path, int depth, GLShaderExpansion* pOut)
{
    // A file that includes itself would otherwise recurse until the stack runs out.
    if (depth > GL_SHADER_MAX_INCLUDE_DEPTH)
    {
        XDebugPrintf("OpenGl shader includes nest too deep at: %s", path);
        pOut->complete = false;
        return;
    }
    XString source = sReadFile(path);
    // An empty file cannot be told from a failed read here, so an empty include also makes the
    // result incomplete.
    if (source.IsEmpty())
    {
        XDebugPrintf("OpenGl shader failed to read file: %s", path);
        pOut->complete = false;
        return;
    }
    XString folder = sFolderOf(path);
    AssetSourceSetRelativeDir(folder);
    for (const char* pLine = source.CStr(); *pLine != 0;)
    {
        const char* pEnd = strchr(pLine, '\n');
        int length = pEnd != nullptr ? (int)(pEnd - pLine) : (int)strlen(pLine);
        // Windows line ends are reduced to a plain newline: for "ab\r\n" length is 3, lineLength
        // is 2, and the step below moves 4 characters.
        int lineLength = length > 0 && pLine[length - 1] == '\r' ? length - 1 : length;
        sAppendLine(pOut, pLine, lineLength, folder, depth);
        // A last line without a newline moves exactly to the NUL and ends the loop. sAppendLine
        // still ends it with a newline, so an included file cannot run into the line after its
        // include.
        pLine += pEnd != nullptr ? length + 1 : length;
    }
}

XString GLLoadShaderText(const char* path, bool* pComplete)
{
    GLShaderExpansion expansion = {XString(), true};
    sExpand(path, 0, &expansion);
    // The relative folder outlives this call, so it is cleared; later lookups would otherwise
    // resolve against the last shader's folder.
    AssetSourceSetRelativeDir(XString());
    if (pComplete != nullptr)
        *pComplete = expansion.complete;
    return expansion.text;
}

// An empty or partial text would import as a shader that can never compile.
bool GLReadShaderFile(const char* fullPath, char** ppText, int* pByteCount)
{
    XDebugPrintf("Compiling opengl shader %s", fullPath);
    bool complete = false;
    XString text = GLLoadShaderText(fullPath, &complete);
    *ppText = nullptr;
    *pByteCount = 0;
    if (!complete || text.IsEmpty())
        return false;
    int bytes = text.Length() + 1;
    *ppText = (char*)XMalloc(bytes);
    memcpy(*ppText, text.CStr(), (size_t)bytes);
    *pByteCount = bytes;
    return true;
}

// ---- Compiling and linking ----

static XString sShaderLog(GLuint shader)
{
    GLint length = 0;
    gGL.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating NUL in the length, so 1 means an empty log and 0 means none.
    if (length <= 1)
        return XString();
    char* pLog = (char*)XMalloc(length);
    gGL.GetShaderInfoLog(shader, length, nullptr, pLog);
    XString log(pLog);
    XFree(pLog);
    return log;
}

static XString sProgramLog(GLuint program)
{
    GLint length = 0;
    gGL.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return XString();
    char* pLog = (char*)XMalloc(length);
    gGL.GetProgramInfoLog(program, length, nullptr, pLog);
    XString log(pLog);
    XFree(pLog);
    return log;
}

GLuint GLLoadShader(GLenum kind, const char* text, const char* assetPath)
{
    XASSERT(kind == GL_VERTEX_SHADER || kind == GL_FRAGMENT_SHADER);
    bool vertex = kind == GL_VERTEX_SHADER;
    // GL joins the four strings in order. The null length array passed below means each one is
    // read up to its NUL, which is why sStageText checks for one.
    const char* sources[] = {kVersionLine, "#define GLSL\n",
                             vertex ? "#define HAVE_VERTEX_SHADER\n" : "#define HAVE_PIXEL_SHADER\n", text};
    GLuint shader = gGL.CreateShader(kind);
    gGL.ShaderSource(shader, 4, sources, nullptr);
    gGL.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    XString log = sShaderLog(shader);
    if (!log.IsEmpty())
        XDebugLogPrintf("Could not compile %s shader %s:\n%s\n", vertex ? "vertex" : "pixel", assetPath, log.CStr());
    gGL.DeleteShader(shader);
    return 0;
}

GLuint GLLinkProgram(GLuint vertexShader, GLuint fragmentShader)
{
    GLuint program = gGL.CreateProgram();
    gGL.AttachShader(program, vertexShader);
    gGL.AttachShader(program, fragmentShader);
    // Bindings take effect only at the next link. Fixed locations let a vertex array built for one
    // program serve every other.
    for (int attribute = 0; attribute < GL_ATTRIB_COUNT; attribute++)
        gGL.BindAttribLocation(program, (GLuint)attribute, kGLAttributeNames[attribute]);
    gGL.LinkProgram(program);
    GLint linked = GL_FALSE;
    gGL.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return program;
    XString log = sProgramLog(program);
    if (!log.IsEmpty())
        XDebugLogPrintf("Could not link program:\n%s\n", log.CStr());
    gGL.DeleteProgram(program);
    return 0;
}

// ---- The program of a shader definition ----

static const char* sStageText(const DefShaderType& stage)
{
    const DefShaderImportData* pImport = stage.pShaderImportData;
    if (pImport == nullptr || pImport->pCompiledShaderOpenGL == nullptr || pImport->compiledShaderOpenGLSize <= 0)
        return nullptr;
    // The text is an outside file: it must end inside its array.
    const char* pText = (const char*)pImport->pCompiledShaderOpenGL;
    // The search is bounded by the stored size, so text without a NUL is refused rather than read
    // past its end.
    return memchr(pText, 0, (size_t)pImport->compiledShaderOpenGLSize) != nullptr ? pText : nullptr;
}

static GLuint sCompileAndLink(const char* vertexText, const char* pixelText, const char* assetPath)
{
    GLuint vertexShader = GLLoadShader(GL_VERTEX_SHADER, vertexText, assetPath);
    if (vertexShader == 0)
        return 0;
    GLuint fragmentShader = GLLoadShader(GL_FRAGMENT_SHADER, pixelText, assetPath);
    GLuint program = fragmentShader != 0 ? GLLinkProgram(vertexShader, fragmentShader) : 0;
    // A linked program keeps its shaders alive until it is deleted itself.
    gGL.DeleteShader(vertexShader);
    // The vertex shader is released even when the pixel stage failed, in which case there is no
    // second shader to delete.
    if (fragmentShader != 0)
        gGL.DeleteShader(fragmentShader);
    return program;
}

// Array uniforms are listed by their first element's name.
static XString sUniformBaseName(const char* name)
{
    const char* pBracket = strchr(name, '[');
    // "lights[0]" becomes "lights", the form looked up in the material table; GL accepts the bare
    // name for the first element's location.
    return pBracket != nullptr ? XString(name, (int)(pBracket - name)) : XString(name);
}

static bool sTableEntry(GLuint program, GLint index, int* pTextureUnit, DefShaderConstant* pOut)
{
    char name[100];
    GLint size = 0;
    GLenum type = 0;
    gGL.GetActiveUniform(program, (GLuint)index, sizeof(name), nullptr, &size, &type, name);
    XString baseName = sUniformBaseName(name);
    int tag = AttribTagFromName(&gMaterialAttribTable, baseName);
    // Returning before pOut is written leaves the slot free for the next uniform and uses up no
    // texture unit.
    if (tag < 0)
    {
        XDebugPrintf("Unknown shader constant '%s'", baseName.CStr());
        return false;
    }
    pOut->registerIndex = gGL.GetUniformLocation(program, baseName);
    pOut->registerCount = size;
    pOut->materialTag = tag;
    // A sampler's count is the texture unit it is given, in uniform order.
    if (AttribTagGetDefMap(&gMaterialAttribTable, tag)->defType == DT_ASSET_PTR)
        pOut->registerCount = (*pTextureUnit)++;
    return true;
}

static DefShaderConstantTable sBuildConstantTable(GLuint program)
{
    GLint active = 0;
    gGL.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    DefShaderConstantTable table = {};
    // Sized for every active uniform, though unknown ones are skipped, so constantCount may end
    // below the allocation. The caller owns the block.
    table.pConstants = (DefShaderConstant*)XMallocZeroOrNull(active * (int)sizeof(DefShaderConstant));
    int textureUnit = 0;
    for (GLint i = 0; i < active; i++)
    {
        // Kept entries stay packed: if the second of three uniforms is unknown, the third goes
        // into slot 1.
        if (sTableEntry(program, i, &textureUnit, &table.pConstants[table.constantCount]))
            table.constantCount++;
    }
    if (table.constantCount == 0)
    {
        XFree(table.pConstants);
        table.pConstants = nullptr;
    }
    return table;
}

GraphicsHandle GLCreateShaderProgram(const Shader* pShader, DefShaderConstantTable* pConstantTable,
                                     const char* assetPath)
{
    // A shader that was never compiled has no text at all; one with half of it is damaged.
    const char* vertexText = sStageText(pShader->shaders[GRAPHICS_STAGE_VERTEX]);
    if (vertexText == nullptr)
        return 0;
    const char* pixelText = sStageText(pShader->shaders[GRAPHICS_STAGE_PIXEL]);
    if (pixelText == nullptr)
    {
        XDebugPrintf("Shader %s has no OpenGL text for its pixel stage", assetPath);
        return 0;
    }
    GLuint program = sCompileAndLink(vertexText, pixelText, assetPath);
    if (program == 0)
        return 0;
    // The pool record is made only after a successful link, so a failure leaves neither a record
    // nor a changed constant table.
    GraphicsHandle handle = GLAddBufferData(program, GLBUFFER_PROGRAM);
    OpenGLBufferData* pRecord = GLGetBufferData(handle, GLBUFFER_PROGRAM);
    *pConstantTable = sBuildConstantTable(program);
    // GL reports -1 for an attribute the program does not use, so each location is asked for
    // rather than assumed from the binding.
    for (int attribute = 0; attribute < GL_ATTRIB_COUNT; attribute++)
        pRecord->mAttribLocations[attribute] = gGL.GetAttribLocation(program, kGLAttributeNames[attribute]);
    return handle;
}

void GLReleaseShaderProgram(GraphicsHandle program)
{
    OpenGLBufferData* pRecord = GLGetBufferData(program, GLBUFFER_PROGRAM);
    gGL.DeleteProgram(pRecord->mGLName);
    // GL may give a deleted name to a later program, so the state cache must drop it. The record
    // is freed last because its name is still read here.
    GLDupCheckForgetProgram(pRecord->mGLName);
    DataArrayFree(&gOpenGLInterface->mBuffers, pRecord);
}
