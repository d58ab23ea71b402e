#include "MemoryFixture.h"

#include "DebugOutputCapture.h"

#include "core/XAlloc.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"

std::string MemoryDisposeAll()
{
    DebugOutputCapture capture;
    XAllocDisposeForApp();
    XMemoryDisposeForApp();
    return capture.Text();
}

std::string MemoryLeakBanner(const char* name)
{
    const std::string stars(59, '*');
    return stars + "\nMemory Leaks Detected In " + name + "\n" + stars + "\n";
}

// Handles bound before main (the game's asset table) made the catalog in memory that is about to
// go: the catalog goes first, so the next handle request makes a new one.
void MemoryFixture::SetUp()
{
    AssetCatalogDisposeForApp();
    MemoryDisposeAll();
}

void MemoryFixture::TearDown()
{
    EXPECT_EQ(MemoryDisposeAll(), "") << "the test left memory allocated";
}
