// The data system of the data benchmarks: one benchmark keeps assets in it across its runs, so it is
// started once, by the first benchmark that needs it, and runs until the program ends.
#pragma once

void BenchDataSystemStart();
