// Linked into the program only: tests bring their own main().
#include "WinMain.h"
#include "WinShell.h"

int main(int argc, char** argv)
{
    PlatformSetArguments(argc, argv);
    char emptyCommandLine[] = "";
    return WinMain(nullptr, nullptr, emptyCommandLine, SW_SHOWNORMAL);
}
