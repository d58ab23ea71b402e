#include "MemoryFixture.h"

#include "DebugOutputCapture.h"

#include "core/XAlloc.h"
#include "core/XMemory.h"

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

void MemoryFixture::SetUp()
{
    MemoryDisposeAll();
}

void MemoryFixture::TearDown()
{
    EXPECT_EQ(MemoryDisposeAll(), "") << "the test left memory allocated";
}
