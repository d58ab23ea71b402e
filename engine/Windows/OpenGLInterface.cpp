#include "OpenGLInterface.h"

#include "GLDupCheck.h"
#include "GLFunctions.h"
#include "GLMaterial.h"
#include "GLRenderState.h"
#include "GLShader.h"

#include "app/AppInterface.h"
#include "core/Profiler.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/DefMap.h"
#include "data/ShaderSchema.h"
#include "data/TextureSchema.h"
#include "render/Material.h"
#include "render/Shader.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"

#include "WinDisplay.h"
#include "WinUser.h"

#include <algorithm>
#include <cstring>
#include <vector>

OpenGLInterface* gOpenGLInterface = nullptr;

const char* const kGLAttributeNames[GL_ATTRIB_COUNT] = {"Position", "Normal", "Color0", "Color1", "TexCoord0",
                                                        "TexCoord1"};

OpenGLInterface* OpenGLInterfaceCreate()
{
    gOpenGLInterface = new OpenGLInterface();
    gGraphicsInterface = gOpenGLInterface;
    return gOpenGLInterface;
}

OpenGLBufferData* GLGetBufferData(GraphicsHandle handle, OpenGLBufferType type)
{
    OpenGLBufferData* pData = DataArrayGet(&gOpenGLInterface->mBuffers, handle);
    XASSERT(pData != nullptr && pData->mType == type);
    return pData;
}

GraphicsHandle GLAddBufferData(GLuint name, OpenGLBufferType type)
{
    OpenGLBufferData* pData = DataArrayAlloc(&gOpenGLInterface->mBuffers);
    pData->mGLName = name;
    pData->mType = type;
    return DataArrayGetId(pData);
}

void OpenGLInterface::GraphicsInterfaceInit()
{
    DataArrayInitialize(&mBuffers, GL_BUFFER_POOL_SIZE, "glbuffers");
    GLDupCheckReset();
}

// Gives back the context and the window's device context, those there are.
static void sReleaseContext(OpenGLInterface* pGL)
{
    if (pGL->mRenderingContext != nullptr)
    {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(pGL->mRenderingContext);
        pGL->mRenderingContext = nullptr;
    }
    if (pGL->mDeviceContext != nullptr)
    {
        ReleaseDC(pGL->mWindow, pGL->mDeviceContext);
        pGL->mDeviceContext = nullptr;
    }
}

void OpenGLInterface::GraphicsInterfaceDispose()
{
    DataArrayDispose(&mBuffers);
    sReleaseContext(this);
    gOpenGLInterface = nullptr;
    delete this;
}

static PIXELFORMATDESCRIPTOR sPixelFormatRequest()
{
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(request);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = gAppInterface->mDepthBuffer ? 16 : 0;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

// A context made current on the device context; null, with the reason logged, when it gets none.
static HGLRC sCurrentContext(HDC deviceContext)
{
    HGLRC context = wglCreateContext(deviceContext);
    if (context != nullptr && wglMakeCurrent(deviceContext, context))
        return context;
    if (context != nullptr)
        wglDeleteContext(context);
    XDebugLogPrintf("The OpenGL back end cannot run: the window gets no OpenGL context\n");
    return nullptr;
}

static void sChoosePixelFormat(HDC deviceContext, PIXELFORMATDESCRIPTOR* pRequest)
{
    *pRequest = sPixelFormatRequest();
    SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, pRequest), pRequest);
}

// False, with the reason logged, when the window gets no current context that offers what the
// back end calls.
static bool sOpenContext(OpenGLInterface* pGL)
{
    pGL->mRenderingContext = sCurrentContext(pGL->mDeviceContext);
    return pGL->mRenderingContext != nullptr && GLFunctionsLoad();
}

bool OpenGLInterfaceCanRunIn(HWND window)
{
    HDC deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR request;
    sChoosePixelFormat(deviceContext, &request);
    HGLRC context = sCurrentContext(deviceContext);
    bool runs = context != nullptr && GLFunctionsLoad();
    if (context != nullptr)
    {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    ReleaseDC(window, deviceContext);
    return runs;
}

void OpenGLInterface::GraphicsInterfaceAttach(HWND window)
{
    mWindow = window;
    mDeviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR request;
    sChoosePixelFormat(mDeviceContext, &request);
    if (!sOpenContext(this))
    {
        sReleaseContext(this);
        return;
    }
    mDepthBuffer = request.cDepthBits != 0;
    mS3tcTextures = GLContextHasExtension("GL_EXT_texture_compression_s3tc");
    mS3tcLackLogged = false;
    RECT client;
    GetClientRect(window, &client);
    mRenderSize = Vec2{(float)client.right, (float)client.bottom};
    // A new context starts from GL's defaults, whatever the cache last sent.
    GLDupCheckReset();
    GraphicsInterfaceSetFocus();
}

void OpenGLInterface::GraphicsInterfaceSetFocus()
{
    SetFocus(mWindow);
}

bool OpenGLInterface::StartFrame()
{
    return true;
}

bool OpenGLInterface::BeginScene()
{
    static int sPerfSlot = -1;
    PerfEvent perf("OpenGLInterface::BeginScene", "", &sPerfSlot);
    GLbitfield mask = 0;
    if (gpRendererAppData->clearTarget)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        ColorRgba color = ColorRgbaFromRgbaI(gpRendererAppData->clearColor);
        GLDupCheck_glClearColor(color.r, color.g, color.b, color.a);
    }
    // The depth buffer asked for at the attach, whichever application draws in the window now.
    if (mDepthBuffer)
    {
        // A material that turned depth writes off would otherwise keep the depth buffer uncleared.
        GLDupCheck_glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0)
        gGL.Clear(mask);
    return true;
}

void OpenGLInterface::EndScene()
{
    static int sPerfSlot = -1;
    PerfEvent perf("OpenGLInterface::EndScene", "", &sPerfSlot);
    SwapBuffers(mDeviceContext);
    GLCheckError(__FILE__, __LINE__, "EndScene opengl error check");
}

void GLCheckError(const char* file, int line, const char* label)
{
    bool any = false;
    for (int i = 0; i < 5; i++)
    {
        GLenum error = gGL.GetError();
        if (error == GL_NO_ERROR)
            break;
        XDebugLogPrintf("%s(%d): %s - glError (0x%x)\n", file, line, label, error);
        any = true;
    }
    if (any)
        XDebugBreak();
}

// A picture scaled from the virtual screen scales the viewport's size, not its origin.
static int sScaleExtent(int extent, int shown, int described)
{
    if (shown == described || described <= 0)
        return extent;
    return (int)((int64_t)extent * shown / described);
}

void OpenGLInterface::SetViewport(RectI viewport)
{
    mViewport = viewport;
    int x = viewport.l;
    int y = viewport.t;
    int width = viewport.r - viewport.l;
    int height = viewport.b - viewport.t;
    // A render target is drawn in its own pixels; the window in the picture's place in it, which
    // GL counts from the bottom.
    RECT client;
    if (!mRenderTarget && GetClientRect(mWindow, &client))
    {
        RECT box = PlatformPictureRect(client, gAppInterface->mWidth, gAppInterface->mHeight);
        x += box.left;
        y += client.bottom - box.bottom;
        width = sScaleExtent(width, box.right - box.left, gAppInterface->mWidth);
        height = sScaleExtent(height, box.bottom - box.top, gAppInterface->mHeight);
    }
    GLDupCheck_glViewport(x, y, width, height);
}

Vec2* OpenGLInterface::GetRenderSize(Vec2* pOut)
{
    *pOut = mRenderSize;
    return pOut;
}

// Pixels (origin top left, y down) to clip space, times the renderer's 2-D view matrix; stored
// transposed, as GL reads an untransposed upload column by column. A render target is read
// upside down, so its image is drawn flipped.
void OpenGLInterface::Get2DProjection(Mat4* pOut)
{
    float flip = mRenderTarget ? -1.0f : 1.0f;
    Mat4 projection = MAT4_IDENTITY;
    projection.m11 = 2.0f / mRenderSize.x;
    projection.m22 = -2.0f / mRenderSize.y * flip;
    projection.m14 = -1.0f;
    projection.m24 = 1.0f * flip;
    Mat4 combined;
    Mat4Multiply(&combined, projection, gpRendererAppData->spriteTransform);
    Mat4Transpose(pOut, combined);
}

static const char* sShaderName(const XAsset* pShader)
{
    return pShader != nullptr ? pShader->assetPath.CStr() : "(none)";
}

// One program serves both stages: it belongs to the vertex stage and writes its constant table
// into the pixel stage's, replacing the one the last program wrote.
GraphicsHandle OpenGLInterface::CreateShaderBuffer(XAsset* pShader, int stage)
{
    if (stage != GRAPHICS_STAGE_VERTEX)
        return 0;
    Shader* pDefinition = nullptr;
    DefAutoLock lock(pShader, ASSET_TYPE_SHADER, (void**)&pDefinition);
    DefShaderConstantTable* pTable = &pDefinition->shaders[GRAPHICS_STAGE_PIXEL].constantTable;
    DefShaderConstantTable table = {};
    GraphicsHandle program = GLCreateShaderProgram(pDefinition, &table, sShaderName(pShader));
    if (program == 0)
        return 0;
    XFree(pTable->pConstants);
    *pTable = table;
    return program;
}

// A material that names two shaders cannot be drawn with one program, nor one whose texture this
// back end could not make: the draw is skipped.
bool OpenGLInterface::GraphicsMaterialSetup(const MaterialSetupParams* pContext)
{
    const MaterialState* pState = pContext->pMaterialState;
    if (!MaterialStateTexturesAreMade(pState))
        return false;
    if (pState->vertexShader.shader != pState->pixelShader.shader)
    {
        XDebugPrintf("OpenGL draws one program per material: vertex shader %s and pixel shader %s differ",
                     sShaderName(pState->vertexShader.shader), sShaderName(pState->pixelShader.shader));
        return false;
    }
    GraphicsHandle program = ShaderGetShaderBuffer(pState->vertexShader.shader, GRAPHICS_STAGE_VERTEX);
    if (program == 0)
        return false;
    GLMaterialSetupProgram(program, pContext);
    return true;
}

void OpenGLInterface::ReleaseShaderBuffer(int stage, GraphicsHandle shader)
{
    // The program belongs to the vertex stage; the pixel stage has no object of its own.
    if (stage == GRAPHICS_STAGE_VERTEX)
        GLReleaseShaderProgram(shader);
}

bool OpenGLInterface::UsesRgbaVertexColors()
{
    return true;
}

bool OpenGLInterface::RenderStateSpecialValueFromConstant(int tag, const AttribMap* pMap,
                                                          MaterialFunctionalRenderState* pItem)
{
    return GLRenderStateSpecialValueFromConstant(tag, pMap, pItem);
}

// ---- Buffers ----

static GLsizeiptr sStreamCapacity(const OpenGLBufferData* pRecord)
{
    return (GLsizeiptr)pRecord->mBufferSize * GL_STREAM_FILLS;
}

GraphicsHandle OpenGLInterface::CreateVertexBuffer(const void* pData, int size, int vertexFormat, bool dynamic)
{
    GLuint name = 0;
    gGL.GenBuffers(1, &name);
    GLDupCheck_glBindBuffer(GL_ARRAY_BUFFER, name);
    GraphicsHandle handle = GLAddBufferData(name, GLBUFFER_VERTEX);
    OpenGLBufferData* pRecord = GLGetBufferData(handle, GLBUFFER_VERTEX);
    pRecord->mBufferSize = size;
    pRecord->mDynamic = dynamic;
    pRecord->mVertexStride = DefinitionGetSize(VertexFormatGetDefMap(vertexFormat));
    if (dynamic)
    {
        gGL.BufferData(GL_ARRAY_BUFFER, sStreamCapacity(pRecord), nullptr, GL_STREAM_DRAW);
        if (pData != nullptr)
            gGL.BufferSubData(GL_ARRAY_BUFFER, 0, size, pData);
    }
    else if (pData != nullptr)
        gGL.BufferData(GL_ARRAY_BUFFER, size, pData, GL_STATIC_DRAW);
    return handle;
}

GraphicsHandle OpenGLInterface::CreateIndexBuffer(const void* pData, int size, bool)
{
    // The element binding would otherwise land in whatever vertex array is bound.
    GLDupCheck_glBindVertexArray(0);
    GLuint name = 0;
    gGL.GenBuffers(1, &name);
    GLDupCheck_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    gGL.BufferData(GL_ELEMENT_ARRAY_BUFFER, size, pData, GL_STATIC_DRAW);
    GraphicsHandle handle = GLAddBufferData(name, GLBUFFER_INDEX);
    GLGetBufferData(handle, GLBUFFER_INDEX)->mBufferSize = size;
    return handle;
}

bool OpenGLInterface::IsVertexBufferValid(GraphicsHandle buffer)
{
    return DataArrayTryToGet(&mBuffers, buffer) != nullptr;
}

bool OpenGLInterface::IsIndexBufferValid(GraphicsHandle buffer)
{
    return DataArrayTryToGet(&mBuffers, buffer) != nullptr;
}

// A dynamic buffer streams: each fill goes past the ones before it in the same storage, which
// draws still reading them never see change, and the storage is orphaned only once full. A
// static buffer's new storage orphans the old, so a refill never waits for the GPU either.
void* OpenGLInterface::LockVertexBuffer(GraphicsHandle buffer)
{
    OpenGLBufferData* pRecord = GLGetBufferData(buffer, GLBUFFER_VERTEX);
    GLDupCheck_glBindBuffer(GL_ARRAY_BUFFER, pRecord->mGLName);
    if (!pRecord->mDynamic)
    {
        gGL.BufferData(GL_ARRAY_BUFFER, pRecord->mBufferSize, nullptr, GL_STATIC_DRAW);
        return gGL.MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
    }
    if ((GLsizeiptr)pRecord->mStreamOffset + pRecord->mBufferSize > sStreamCapacity(pRecord))
    {
        gGL.BufferData(GL_ARRAY_BUFFER, sStreamCapacity(pRecord), nullptr, GL_STREAM_DRAW);
        pRecord->mStreamOffset = 0;
    }
    pRecord->mDrawOffset = pRecord->mStreamOffset;
    return gGL.MapBufferRange(GL_ARRAY_BUFFER, pRecord->mDrawOffset, pRecord->mBufferSize,
                              GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
}

// The next fill starts at a whole vertex past this one's, so draws reach it by a base vertex.
void OpenGLInterface::UnlockVertexBuffer(GraphicsHandle buffer, int bytesUsed)
{
    OpenGLBufferData* bufferData = GLGetBufferData(buffer, GLBUFFER_VERTEX);
    XASSERT(bytesUsed > 0 && bytesUsed <= bufferData->mBufferSize);
    GLDupCheck_glBindBuffer(GL_ARRAY_BUFFER, bufferData->mGLName);
    gGL.UnmapBuffer(GL_ARRAY_BUFFER);
    if (bufferData->mDynamic)
    {
        int stride = std::max(bufferData->mVertexStride, 1);
        bufferData->mStreamOffset = bufferData->mDrawOffset + (bytesUsed + stride - 1) / stride * stride;
    }
}

void* OpenGLInterface::LockIndexBuffer(GraphicsHandle buffer)
{
    OpenGLBufferData* pRecord = GLGetBufferData(buffer, GLBUFFER_INDEX);
    GLDupCheck_glBindVertexArray(0);
    GLDupCheck_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pRecord->mGLName);
    return gGL.MapBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_WRITE_ONLY);
}

void OpenGLInterface::UnlockIndexBuffer(GraphicsHandle buffer)
{
    OpenGLBufferData* pRecord = GLGetBufferData(buffer, GLBUFFER_INDEX);
    GLDupCheck_glBindVertexArray(0);
    GLDupCheck_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pRecord->mGLName);
    gGL.UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
}

static void sDeleteBuffer(OpenGLBufferData* pRecord)
{
    gGL.DeleteBuffers(1, &pRecord->mGLName);
    GLDupCheckForgetBuffer(pRecord->mGLName);
}

void OpenGLInterface::ReleaseVertexBuffer(GraphicsHandle buffer)
{
    OpenGLBufferData* pRecord = GLGetBufferData(buffer, GLBUFFER_VERTEX);
    sDeleteBuffer(pRecord);
    if (pRecord->mVertexArrayHandle != 0)
    {
        gGL.DeleteVertexArrays(1, &pRecord->mVertexArrayHandle);
        GLDupCheckForgetVertexArray(pRecord->mVertexArrayHandle);
    }
    DataArrayFree(&mBuffers, pRecord);
}

void OpenGLInterface::ReleaseIndexBuffer(GraphicsHandle buffer)
{
    OpenGLBufferData* bufferData = GLGetBufferData(buffer, GLBUFFER_INDEX);
    sDeleteBuffer(bufferData);
    XASSERT(!bufferData->mBufferPtr);
    DataArrayFree(&mBuffers, bufferData);
}

// ---- Drawing ----

struct GLVertexElement
{
    DefMap** mppType;
    GLAttribute mFirstAttribute;
    int mAttributeCount;                 // a second colour or coordinate set takes the next one
    GLint mComponents;
    GLenum mComponentType;
    GLboolean mNormalized;
};

// Skinned formats do not draw on this back end: bone elements have no entry.
static const GLVertexElement kVertexElements[] = {
    {&gpDefVertPosDefMap, GL_ATTRIB_POSITION, 1, 3, GL_FLOAT, GL_FALSE},
    {&gpDefVertPosXYDefMap, GL_ATTRIB_POSITION, 1, 2, GL_FLOAT, GL_FALSE},
    {&gpDefVertShortPosXYDefMap, GL_ATTRIB_POSITION, 1, 2, GL_UNSIGNED_SHORT, GL_FALSE},
    {&gpDefVertNormDefMap, GL_ATTRIB_NORMAL, 1, 3, GL_FLOAT, GL_FALSE},
    {&gpDefVertColDefMap, GL_ATTRIB_COLOR0, 2, 4, GL_UNSIGNED_BYTE, GL_TRUE},
    {&gpDefVertTexDefMap, GL_ATTRIB_TEXCOORD0, 2, 2, GL_FLOAT, GL_FALSE},
    {&gpDefVertShortTexDefMap, GL_ATTRIB_TEXCOORD0, 2, 2, GL_UNSIGNED_SHORT, GL_TRUE},
};

static const GLVertexElement* sFindVertexElement(const DefMap* pType)
{
    for (const GLVertexElement& element : kVertexElements)
    {
        if (*element.mppType == pType)
            return &element;
    }
    return nullptr;
}

static const GLVertexElement* sVertexElement(const DefMap* pType)
{
    const GLVertexElement* pElement = sFindVertexElement(pType);
    XASSERTMSG(pElement != nullptr, "vertex element type without a GL attribute");
    return pElement;
}

// Every field of the format has a GL attribute.
static bool sVertexFormatDraws(int vertexFormat)
{
    const DefMap* pFormat = VertexFormatGetDefMap(vertexFormat);
    int32_t iter = DefMapFieldIterBegin(pFormat);
    while (iter != -1)
    {
        if (sFindVertexElement(DefMapFieldIterNext(pFormat, &iter)->pDefMap) == nullptr)
            return false;
    }
    return true;
}

// The attribute of each field, by the fixed locations every program is linked with.
static void GLBindVertexStream(int vertexFormat)
{
    const DefMap* pFormat = VertexFormatGetDefMap(vertexFormat);
    int uses[GL_ATTRIB_COUNT] = {};
    int32_t iter = DefMapFieldIterBegin(pFormat);
    while (iter != -1)
    {
        const DefField* pField = DefMapFieldIterNext(pFormat, &iter);
        const GLVertexElement* pElement = sVertexElement(pField->pDefMap);
        int& used = uses[pElement->mFirstAttribute];
        XASSERT(used < pElement->mAttributeCount);
        GLuint attribIndex = (GLuint)(pElement->mFirstAttribute + used++);
        gGL.VertexAttribPointer(attribIndex, pElement->mComponents, pElement->mComponentType, pElement->mNormalized,
                                DefinitionGetSize(pFormat), (const void*)(intptr_t)pField->offset);
        GLDupCheck_glEnableVertexAttribArray(attribIndex);
    }
}

struct GLPrimitive
{
    GLenum mMode;
    int mIndicesPerPrimitive;
    int mExtraIndices;
};

// Indexed by primitive type; 0 is not one.
static const GLPrimitive kPrimitives[] = {
    {0, 0, 0},
    {GL_POINTS, 1, 0},
    {GL_LINES, 2, 0},
    {GL_LINE_STRIP, 1, 1},
    {GL_TRIANGLES, 3, 0},
    {GL_TRIANGLE_STRIP, 1, 2},
    {GL_TRIANGLE_FAN, 1, 2},
};

static const GLPrimitive& sPrimitive(int primitiveType)
{
    XASSERT(primitiveType >= GRAPHICS_PRIMITIVE_POINT_LIST && primitiveType <= GRAPHICS_PRIMITIVE_TRIANGLE_FAN);
    return kPrimitives[primitiveType];
}

// The vertex array is made at the buffer's first draw and keeps that draw's layout and
// element buffer for every later draw.
static void sBindVertexArray(OpenGLBufferData* vertexBufferData, GraphicsHandle indexBuffer, int vertexFormat)
{
    if (vertexBufferData->mVertexArrayHandle != 0)
    {
        GLDupCheck_glBindVertexArray(vertexBufferData->mVertexArrayHandle);
        return;
    }
    gGL.GenVertexArrays(1, &vertexBufferData->mVertexArrayHandle);
    XASSERT(vertexBufferData->mVertexArrayHandle != 0);
    GLDupCheck_glBindVertexArray(vertexBufferData->mVertexArrayHandle);
    GLBindVertexStream(vertexFormat);
    if (indexBuffer != 0)
        GLDupCheck_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLGetBufferData(indexBuffer, GLBUFFER_INDEX)->mGLName);
}

void OpenGLInterface::DrawPrimitive(int primitiveType, GraphicsHandle vertexBuffer, GraphicsHandle indexBuffer,
                                    int vertexFormat, int primitiveCount, int vertexCount)
{
    const GLPrimitive& primitive = sPrimitive(primitiveType);
    if (!sVertexFormatDraws(vertexFormat))
    {
        static bool sWarned = false;
        if (!sWarned)
            XDebugLogPrintf("vertex format %d has no OpenGL layout (skinned meshes draw on Direct3D 9 only): "
                            "its draws are skipped", vertexFormat);
        sWarned = true;
        return;
    }
    gpRendererAppData->drawCalls++;
    OpenGLBufferData* pVertexData = GLGetBufferData(vertexBuffer, GLBUFFER_VERTEX);
    GLDupCheck_glBindBuffer(GL_ARRAY_BUFFER, pVertexData->mGLName);
    sBindVertexArray(pVertexData, indexBuffer, vertexFormat);
    GLint baseVertex = pVertexData->mDrawOffset / std::max(pVertexData->mVertexStride, 1);
    if (indexBuffer == 0)
    {
        gGL.DrawArrays(primitive.mMode, baseVertex, vertexCount);
        return;
    }
    int indexCount = primitiveCount * primitive.mIndicesPerPrimitive + primitive.mExtraIndices;
    gGL.DrawElementsBaseVertex(primitive.mMode, indexCount, GL_UNSIGNED_SHORT, nullptr, baseVertex);
}

// ---- Textures ----

struct GLTextureFormat
{
    GLint mInternalFormat;
    GLenum mFormat;
    GLenum mType;
};

// Indexed by texture format; formats without a GL form hold zeros. Each samples as the Direct3D
// format it stands for. The 16-bit words keep alpha in the top bits and blue in the bottom ones,
// as Direct3D's A4R4G4B4 and A1R5G5B5: GL reads that order as BGRA with the reversed packed
// types. The unused bits of ARGB0888 and ARGB0555 are dropped by internal formats without alpha.
// A8 keeps its alpha (a one-component internal format would store luminance and drop it); GL has
// no textures of palette indices. The block formats carry only their internal format: a DXT1
// block of three colours has a clear fourth whether or not the texture asks for alpha, and the
// premultiplied DXT2 and DXT4 store their blocks as DXT3 and DXT5.
static const GLTextureFormat kTextureFormats[TEXTUREFORMAT_BGRA8888 + 1] = {
    {0, 0, 0},
    {4, GL_BGRA, GL_UNSIGNED_BYTE},
    {4, GL_RGBA, GL_UNSIGNED_BYTE},
    {4, GL_ABGR_EXT, GL_UNSIGNED_BYTE},
    {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE},
    {3, GL_BGR, GL_UNSIGNED_BYTE},
    {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {1, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {0, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
};

static const GLTextureFormat& GLGetTextureFormat(int texFormat)
{
    XASSERT(texFormat > TEXTUREFORMAT_UNKNOWN && texFormat <= TEXTUREFORMAT_BGRA8888);
    return kTextureFormats[texFormat];
}

// Formats come from stored texture data: one without a GL form is not made, nor a block format
// on a driver without S3TC (said once for each context), nor one as a target: GL draws into none.
static bool sGLMakesTextureFormat(OpenGLInterface* pGL, int texFormat, int textureType)
{
    if (texFormat <= TEXTUREFORMAT_UNKNOWN || texFormat > TEXTUREFORMAT_BGRA8888 ||
        kTextureFormats[texFormat].mInternalFormat == 0)
        return false;
    if (!TextureFormatIsCompressed(texFormat))
        return true;
    if (!pGL->mS3tcTextures && !pGL->mS3tcLackLogged)
    {
        XDebugLogPrintf("The OpenGL back end makes no DXT1 to DXT5 textures: this driver lacks "
                        "GL_EXT_texture_compression_s3tc\n");
        pGL->mS3tcLackLogged = true;
    }
    return pGL->mS3tcTextures && textureType != GRAPHICS_TEXTURE_RENDER_TARGET;
}

static void sSendSamplerDefaults(OpenGLBufferData* pRecord)
{
    pRecord->mWrapS = GL_CLAMP_TO_EDGE;
    pRecord->mWrapT = GL_CLAMP_TO_EDGE;
    pRecord->mMinFilter = GL_LINEAR;
    pRecord->mMagFilter = GL_LINEAR;
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, pRecord->mWrapS);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, pRecord->mWrapT);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pRecord->mMinFilter);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pRecord->mMagFilter);
    // GL counts 1000 levels unless told otherwise: a one-level texture with a mip filter would
    // be incomplete and sample black.
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, pRecord->mMipLevels - 1);
}

// GL cannot render into a luminance texture: an L8 target is a one-channel red texture whose
// samples read as luminance, as the format's own would.
static void sMakeFrameBuffer(OpenGLBufferData* pRecord, int texFormat)
{
    GLTextureFormat format = GLGetTextureFormat(texFormat);
    if (texFormat == TEXTUREFORMAT_L8)
    {
        format = GLTextureFormat{GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    gGL.GenFramebuffers(1, &pRecord->mFrameBuffer);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, pRecord->mFrameBuffer);
    gGL.TexImage2D(GL_TEXTURE_2D, 0, format.mInternalFormat, pRecord->mWidth, pRecord->mHeight, 0, format.mFormat,
                   format.mType, nullptr);
    gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pRecord->mGLName, 0);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

GraphicsHandle OpenGLInterface::CreateTextureBuffer(int width, int height, int, int mipLevels, int textureFormat,
                                                    int textureType)
{
    // Cube and volume textures are not supported: their data draws nothing.
    if ((textureType != GRAPHICS_TEXTURE_2D && textureType != GRAPHICS_TEXTURE_RENDER_TARGET) ||
        !sGLMakesTextureFormat(this, textureFormat, textureType))
        return 0;
    GLuint name = 0;
    gGL.GenTextures(1, &name);
    GLDupCheck_glBindTexture(0, name);
    GraphicsHandle handle = GLAddBufferData(name, GLBUFFER_TEXTURE);
    OpenGLBufferData* pRecord = GLGetBufferData(handle, GLBUFFER_TEXTURE);
    pRecord->mWidth = width;
    pRecord->mHeight = height;
    pRecord->mMipLevels = textureType == GRAPHICS_TEXTURE_RENDER_TARGET ? 1 : std::max(mipLevels, 1);
    sSendSamplerDefaults(pRecord);
    if (textureType == GRAPHICS_TEXTURE_RENDER_TARGET)
        sMakeFrameBuffer(pRecord, textureFormat);
    return handle;
}

void OpenGLInterface::ReleaseTextureBuffer(GraphicsHandle texture)
{
    OpenGLBufferData* pRecord = GLGetBufferData(texture, GLBUFFER_TEXTURE);
    if (pRecord->mFrameBuffer != 0)
        gGL.DeleteFramebuffers(1, &pRecord->mFrameBuffer);
    gGL.DeleteTextures(1, &pRecord->mGLName);
    GLDupCheckForgetTexture(pRecord->mGLName);
    DataArrayFree(&mBuffers, pRecord);
}

static int sLevelExtent(int extent, int mipLevel)
{
    return std::max(extent >> mipLevel, 1);
}

void* GLLockTextureLevel(GraphicsHandle texture, int width, int height, int texFormat, int mipLevel, int* pPitch)
{
    OpenGLBufferData* bufferData = GLGetBufferData(texture, GLBUFFER_TEXTURE);
    XASSERT(bufferData->mBufferPtr == 0);
    int levelWidth = sLevelExtent(width, mipLevel);
    int bytes = TextureFormatImageSize(levelWidth, sLevelExtent(height, mipLevel), texFormat);
    gGL.GenBuffers(1, &bufferData->mUnpackBuffer);
    gGL.BindBuffer(GL_PIXEL_UNPACK_BUFFER, bufferData->mUnpackBuffer);
    gGL.BufferData(GL_PIXEL_UNPACK_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bufferData->mBufferPtr = gGL.MapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY);
    *pPitch = TextureFormatPitch(levelWidth, texFormat);
    return bufferData->mBufferPtr;
}

void GLUnlockTextureLevel(GraphicsHandle texture, int width, int height, int texFormat, int mipLevel, int imageBytes)
{
    OpenGLBufferData* pRecord = GLGetBufferData(texture, GLBUFFER_TEXTURE);
    XASSERT(pRecord->mBufferPtr != nullptr);
    gGL.BindBuffer(GL_PIXEL_UNPACK_BUFFER, pRecord->mUnpackBuffer);
    gGL.UnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
    GLDupCheck_glBindTexture(0, pRecord->mGLName);
    int levelWidth = sLevelExtent(width, mipLevel);
    int levelHeight = sLevelExtent(height, mipLevel);
    const GLTextureFormat& format = GLGetTextureFormat(texFormat);
    // Rows shorter than 4 bytes are stored 4 bytes apart; longer ones are tight.
    bool padded = !TextureFormatIsCompressed(texFormat) &&
                  TextureFormatPitch(levelWidth, texFormat) > levelWidth * TextureFormatBytesPerPixel(texFormat);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, padded ? 4 : 1);
    if (TextureFormatIsCompressed(texFormat))
        gGL.CompressedTexImage2D(GL_TEXTURE_2D, mipLevel, format.mInternalFormat, levelWidth, levelHeight, 0,
                                 imageBytes, nullptr);
    else
        gGL.TexImage2D(GL_TEXTURE_2D, mipLevel, format.mInternalFormat, levelWidth, levelHeight, 0, format.mFormat,
                       format.mType, nullptr);
    gGL.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    gGL.DeleteBuffers(1, &pRecord->mUnpackBuffer);
    pRecord->mUnpackBuffer = 0;
    pRecord->mBufferPtr = nullptr;
}

// The texture's size and format come from its definition.
void* OpenGLInterface::LockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int, int* pPitch)
{
    Texture* pDefTexture = nullptr;
    DefAutoLock lock(pTexture, ASSET_TYPE_TEXTURE, (void**)&pDefTexture);
    const DefTextureImportData* pData = pDefTexture->pTextureImportData;
    return GLLockTextureLevel(texture, pData->width, pData->height, pData->texFormat, mipLevel, pPitch);
}

void OpenGLInterface::UnlockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int depth)
{
    Texture* pDefTexture = nullptr;
    DefAutoLock lock(pTexture, ASSET_TYPE_TEXTURE, (void**)&pDefTexture);
    const DefTextureImportData* pData = pDefTexture->pTextureImportData;
    int imageIndex = mipLevel + depth * pData->mipLevelCount;
    XASSERT_CHECK(imageIndex < pData->imageCount, "imageIndex < pTextureData->imageCount", "");
    XASSERT(pData->textureType == GRAPHICS_TEXTURE_2D);
    GLUnlockTextureLevel(texture, pData->width, pData->height, pData->texFormat, mipLevel,
                         pData->pImages[imageIndex].imageSize);
}

XAsset* TextureAttachGlTexture(int width, int height, int texFormat, GraphicsHandle texture)
{
    GLGetBufferData(texture, GLBUFFER_TEXTURE);
    return TextureCreateAttached(width, height, texFormat, texture);
}

// ---- Render targets ----

void GLBindRenderTarget(GraphicsHandle texture)
{
    OpenGLBufferData* bufferData = GLGetBufferData(texture, GLBUFFER_TEXTURE);
    XASSERT(bufferData->mFrameBuffer != 0);
    OpenGLInterface* pGL = gOpenGLInterface;
    if (!pGL->mRenderTarget)
        pGL->mWindowRenderSize = pGL->mRenderSize;
    pGL->mRenderTarget = true;
    gGL.BindFramebuffer(GL_FRAMEBUFFER, bufferData->mFrameBuffer);
    // The target's own size, not the window's: effects drawn into it must not depend on how
    // the window was resized.
    pGL->mRenderSize = Vec2{(float)bufferData->mWidth, (float)bufferData->mHeight};
    GLDupCheck_glViewport(0, 0, bufferData->mWidth, bufferData->mHeight);
}

void GLUnbindRenderTarget()
{
    OpenGLInterface* pGL = gOpenGLInterface;
    if (!pGL->mRenderTarget)
        return;
    pGL->mRenderTarget = false;
    gGL.BindFramebuffer(GL_FRAMEBUFFER, 0);
    pGL->mRenderSize = pGL->mWindowRenderSize;
    pGL->SetViewport(pGL->mViewport);
}

void OpenGLInterface::GraphicsSetRenderTarget(XAsset* pTexture)
{
    SpriteDrawBuffers();
    GLBindRenderTarget(TextureGetTextureBuffer(pTexture));
}

void OpenGLInterface::GraphicsRestoreRenderTarget()
{
    SpriteDrawBuffers();
    GLUnbindRenderTarget();
}

void OpenGLInterface::GraphicsClearRenderTarget(ColorRgbaI color)
{
    ColorRgba clear = ColorRgbaFromRgbaI(color);
    GLDupCheck_glClearColor(clear.r, clear.g, clear.b, clear.a);
    gGL.Clear(GL_COLOR_BUFFER_BIT);
}

// The window's back buffer, before the swap; GL counts its rows from the bottom.
bool OpenGLInterface::ReadRenderTarget(uint32_t* pArgb, int width, int height)
{
    int windowHeight = (int)mRenderSize.y;
    if (mRenderTarget || width <= 0 || height <= 0 || width > (int)mRenderSize.x || height > windowHeight)
        return false;
    SpriteDrawBuffers();
    std::vector<uint32_t> rows((size_t)width * (size_t)height);
    gGL.ReadBuffer(GL_BACK);
    gGL.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gGL.ReadPixels(0, windowHeight - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; y++)
        memcpy(pArgb + (size_t)y * width, rows.data() + (size_t)(height - 1 - y) * width, (size_t)width * 4);
    return gGL.GetError() == GL_NO_ERROR;
}

// ---- Full screen ----

// The rectangle is taken while the window still has its frame: a popup has none, and going back
// to it would shrink the window by the frame.
static void sEnterFullScreen(OpenGLInterface* pGL)
{
    GetWindowRect(pGL->mWindow, &pGL->mSavedWindowRect);
    SetWindowLongPtrA(pGL->mWindow, GWL_STYLE, (LONG_PTR)(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = (DWORD)gAppInterface->mWidth;
    mode.dmPelsHeight = (DWORD)gAppInterface->mHeight;
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
    {
        XLogPrintf("Opengl failed to set full screen mode");
        gAppInterface->mFullScreen = false;
    }
    SetWindowPos(pGL->mWindow, HWND_NOTOPMOST, 0, 0, gAppInterface->mWidth, gAppInterface->mHeight, SWP_SHOWWINDOW);
}

static void sLeaveFullScreen(OpenGLInterface* pGL)
{
    SetWindowLongPtrA(pGL->mWindow, GWL_STYLE, (LONG_PTR)(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    if (ChangeDisplaySettingsA(nullptr, 0) != DISP_CHANGE_SUCCESSFUL)
        XLogPrintf("Opengl failed to go back to windows mode");
    const RECT& saved = pGL->mSavedWindowRect;
    if (saved.right != saved.left)
        SetWindowPos(pGL->mWindow, HWND_NOTOPMOST, saved.left, saved.top, saved.right - saved.left,
                     saved.bottom - saved.top, SWP_SHOWWINDOW);
}

void OpenGLInterface::ApplyFullScreen()
{
    if (gAppInterface->mFullScreen)
        sEnterFullScreen(this);
    else
        sLeaveFullScreen(this);
}
