// The developer test set-ups that start the Board in a prepared state, and the run jumps of the
// cheat dialog.
#pragma once

// Run types the cheat dialog may jump to.
constexpr int JUMP_RUN_TYPE_MIN = 10;
constexpr int JUMP_RUN_TYPE_MAX = 31;

// Scenario 3..12 (a requested scene mode) on a Board initialised but not started; then clears
// the Board's mKnightsCannotDie. Any other value is a precondition failure.
void JumpToTest(int scenario);
// Clears the items' found-this-run flags and starts a run of that type.
void JumpToRunType(int runType);
// The run type held to JUMP_RUN_TYPE_MIN..JUMP_RUN_TYPE_MAX first.
void JumpToRunTypeClamped(int runType);
