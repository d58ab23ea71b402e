#include "GLFunctions.h"

#include "core/XLog.h"

#include <cstdio>

GLFunctions gGL;

static void sFillTable()
{
#define GL_FUNCTION_FILL(name, version, extension) gGL.name = gl##name;
    GL_FUNCTION_LIST(GL_FUNCTION_FILL)
#undef GL_FUNCTION_FILL
}

// GLEW asks GLX for its display even when the context is not a GLX one (SDL's offscreen driver
// makes EGL contexts) and then answers "no GLX display" although the GL entry points did load;
// whether they did is checked entry by entry after.
static bool sGlewLoaded(GLenum initResult)
{
    return initResult == GLEW_OK || initResult == GLEW_ERROR_NO_GLX_DISPLAY;
}

// A need is met by the version that made it core, or by its extension on an older context.
static bool sOffered(const GLContextOffer& offer, int version, const char* extension)
{
    return offer.mVersion >= version || (extension != nullptr && offer.pfnHasExtension(extension));
}

static void sAddLacking(XString* pLacking, const char* need, int version, const char* extension)
{
    if (!pLacking->IsEmpty())
        pLacking->Append(", ");
    pLacking->AppendFormat("%s (OpenGL %d.%d", need, version / 10, version % 10);
    if (extension != nullptr)
        pLacking->AppendFormat(" or %s", extension);
    pLacking->Append(")");
}

// Alpha test, fog and luminance textures left the core after 3.0.
static bool sIsCompatibility(const GLContextOffer& offer)
{
    return offer.mVersion <= 30 || offer.pfnHasExtension("GL_ARB_compatibility");
}

XString GLFunctionsLacking(const GLFunctions& table, const GLContextOffer& offer)
{
    XString lacking;
#define GL_FUNCTION_CHECK(name, version, extension)                        \
    if (table.name == nullptr || !sOffered(offer, version, extension))     \
        sAddLacking(&lacking, "gl" #name, version, extension);
    GL_FUNCTION_LIST(GL_FUNCTION_CHECK)
#undef GL_FUNCTION_CHECK
    if (!sIsCompatibility(offer))
        sAddLacking(&lacking, "a compatibility context", 30, "GL_ARB_compatibility");
    if (!sOffered(offer, 33, "GL_ARB_texture_swizzle"))
        sAddLacking(&lacking, "texture swizzles", 33, "GL_ARB_texture_swizzle");
    return lacking;
}

bool GLContextHasExtension(const char* name)
{
    return glewGetExtension(name) == GL_TRUE;
}

// "major.minor", then anything the driver adds.
static int sContextVersion(const char* versionText)
{
    int major = 0;
    int minor = 0;
    if (versionText == nullptr || sscanf(versionText, "%d.%d", &major, &minor) != 2)
        return 0;
    return major * 10 + minor;
}

bool GLFunctionsLoad()
{
    glewExperimental = GL_TRUE;
    GLenum initResult = glewInit();
    if (!sGlewLoaded(initResult))
    {
        XDebugLogPrintf("glewInit failed: %s\n", (const char*)glewGetErrorString(initResult));
        return false;
    }
    sFillTable();
    const char* versionText = gGL.GetString != nullptr ? (const char*)gGL.GetString(GL_VERSION) : nullptr;
    XString lacking = GLFunctionsLacking(gGL, GLContextOffer{sContextVersion(versionText), GLContextHasExtension});
    if (lacking.IsEmpty())
        return true;
    XDebugLogPrintf("The OpenGL back end cannot run on OpenGL %s: it lacks %s\n",
                    versionText != nullptr ? versionText : "of no known version", lacking.CStr());
    return false;
}
