/*
 * Swaps the entries of gGL for wrappers that count a call and then pass it to the saved driver
 * pointer. Each Install needs a Remove before the next one, or the wrappers would be saved as the
 * driver's functions and call themselves.
 */
#include "CountingGL.h"

static GLFunctions gDriverTable;
static int gCalls[GL_FN_COUNT];

template <int id, typename Function>
struct CountingEntry;

// The id keeps a separate sDriver for functions that share one signature.
template <int id, typename Result, typename... Args>
struct CountingEntry<id, Result (*)(Args...)>
{
    static inline Result (*sDriver)(Args...) = nullptr;
    static Result Call(Args... args)
    {
        gCalls[id]++;
        return sDriver(args...);
    }
};

void CountingGLInstall()
{
    gDriverTable = gGL;
    CountingGLClear();
#define COUNTING_INSTALL(name, ...)                                               \
    CountingEntry<GL_FN_##name, decltype(gGL.name)>::sDriver = gDriverTable.name; \
    gGL.name = &CountingEntry<GL_FN_##name, decltype(gGL.name)>::Call;
    GL_FUNCTION_LIST(COUNTING_INSTALL)
#undef COUNTING_INSTALL
}

void CountingGLRemove()
{
    gGL = gDriverTable;
}

int CountingGLCalls(GLFunctionId id)
{
    return gCalls[id];
}

void CountingGLClear()
{
    for (int& calls : gCalls)
        calls = 0;
}
