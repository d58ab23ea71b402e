/*
 * Checks that alignment codes 1 to 9 map to a three by three grid of offsets and that others
 * assert.
 */
#include "render/Alignment.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

TEST(Alignment, CodesReadRowByRowFromTheTopLeft)
{
    const Vec2 expected[] = {{0, 0},   {0.5f, 0},   {1, 0},   {0, 0.5f}, {0.5f, 0.5f},
                             {1, 0.5f}, {0, 1},     {0.5f, 1}, {1, 1}};
    for (int code = 1; code <= 9; code++)
    {
        SCOPED_TRACE(code);
        // Code 6 is the third column of the second row, so {1, 0.5}.
        EXPECT_EQ(AlignmentGetOffsetPercent(code), expected[code - 1]);
    }
}

TEST(Alignment, OtherCodesAssertUnconditionally)
{
    const int codes[] = {TA_NONE, -1, 10, 1000};
    for (int code : codes)
    {
        SCOPED_TRACE(code);
        EXPECT_XASSERT(AlignmentGetOffsetPercent(code), "");
    }
}

} // namespace
