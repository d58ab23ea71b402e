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

void MemoryFixture::SetUp()
{
    MemoryDisposeAll();
}

void MemoryFixture::TearDown()
{
    EXPECT_EQ(MemoryDisposeAll(), "") << "the test left memory allocated";
}
