/*
 * Keeps at most one family started and remembers it by address, so a BenchFamily must outlive its
 * run.
 */
#include "BenchFamily.h"

static const BenchFamily* gpRunningFamily = nullptr;   // the family whose start succeeded last

bool BenchFamilyEnter(const BenchFamily& family)
{
    if (gpRunningFamily == &family)
        return true;
    BenchFamilyLeave();
    if (!family.start())
        return false;
    gpRunningFamily = &family;
    return true;
}

void BenchFamilyLeave()
{
    if (gpRunningFamily == nullptr)
        return;
    const BenchFamily* pFamily = gpRunningFamily;
    // Cleared before stop runs, so a nested leave does nothing.
    gpRunningFamily = nullptr;
    pFamily->stop();
}
