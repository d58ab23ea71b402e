// Case families that share a set-up. The first case of a family starts what the family uses; the
// first case of another family, or the end of the program, stops it again first. So two families
// that start the same modules (the data system, animation, the program's shell) never overlap, and
// every family tears down what it made.
#pragma once

struct BenchFamily
{
    bool (*start)();   // false when the family cannot run here (no display); it then leaves nothing started
    void (*stop)();    // undoes a start that succeeded
};

// Makes the family the running one, stopping the one before; false when its start failed (the
// start is tried again at the family's next case).
bool BenchFamilyEnter(const BenchFamily& family);
// Stops the running family, if any; the benchmarks' main calls it once every case has run.
void BenchFamilyLeave();
