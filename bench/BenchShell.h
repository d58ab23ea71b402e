// The program's shell inside a benchmark program, as the program starts it: the arguments, the
// window class, the application the function registers, the window; stopped as its window closes.
#pragma once

// False when it did not come up; stop it all the same.
bool BenchShellStart(void (*registerApp)(), int argumentCount, const char** arguments);
void BenchShellStop();
