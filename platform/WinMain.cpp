/*
 * Keeps main()'s argument vector by pointer, without copying it, and hands out single arguments by
 * checked index.
 */
#include "WinMain.h"

static int gArgumentCount = 0;
static char** gArguments = nullptr;

void PlatformSetArguments(int argc, char** argv)
{
    gArgumentCount = argc;
    gArguments = argv;
}

int PlatformArgumentCount()
{
    return gArgumentCount;
}

const char* PlatformArgument(int index)
{
    return index >= 0 && index < gArgumentCount ? gArguments[index] : nullptr;
}
