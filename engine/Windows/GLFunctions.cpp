#include "GLFunctions.h"

#include "core/XLog.h"

GLFunctions gGL;

static void sFillTable()
{
#define GL_FUNCTION_FILL(name) gGL.name = gl##name;
    GL_FUNCTION_LIST(GL_FUNCTION_FILL)
#undef GL_FUNCTION_FILL
}

// GLEW asks GLX for its display even when the context is not a GLX one (SDL's offscreen driver
// makes EGL contexts) and then answers "no GLX display" although the GL entry points did load.
static bool sGlewLoaded(GLenum initResult)
{
    if (initResult == GLEW_OK)
        return true;
    return initResult == GLEW_ERROR_NO_GLX_DISPLAY && glCreateProgram != nullptr && glBindVertexArray != nullptr;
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
    return true;
}
