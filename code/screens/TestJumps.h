// The developer test set-ups that start the Board in a prepared state.
#pragma once

// Scenario 3..12 on a Board initialised but not started; clears the Board's mKnightsCannotDie.
void JumpToTest(int scenario);
// Clears the items' found-this-run flags and starts a run of that type.
void JumpToRunType(int runType);
