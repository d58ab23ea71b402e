/*
 * Installs a hook that turns a failed engine assertion into a thrown XAssertFailure, and clears it
 * again afterwards.
 */
#include "AssertCapture.h"

#include "core/XAssert.h"

static void sThrowingHook(const char* expression, const char* message, const char*, int, const char* function)
{
    throw XAssertFailure{expression, message, function};
}

AssertCapture::AssertCapture()
{
    XAssertSetHook(sThrowingHook);
}

AssertCapture::~AssertCapture()
{
    XAssertSetHook(nullptr);
}
