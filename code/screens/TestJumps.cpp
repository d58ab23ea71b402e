#include "TestJumps.h"

// The test set-ups are not built yet: the Board stays as it was made.
void JumpToTest(int) {}
void JumpToRunType(int) {}
