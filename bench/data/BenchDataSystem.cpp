/*
 * Starts the data system on the first call; a static flag makes later calls do nothing.
 */
#include "BenchDataSystem.h"

#include "data/DataSystem.h"

void BenchDataSystemStart()
{
    static bool sStarted = false;
    if (!sStarted)
        DataSystemInitForApp();
    sStarted = true;
}
