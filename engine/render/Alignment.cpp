/*
 * Turns an alignment code into fractions of a box's width and height through a nine-entry table:
 * code 6 reads entry 5, {1.0, 0.5}.
 */
#include "Alignment.h"

#include "core/XAssert.h"

#include <iterator>

static const Vec2 sAlignmentOffsetPercents[] = {
    {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f},
    {0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f},
    {0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f},
};

Vec2 AlignmentGetOffsetPercent(int alignment)
{
    int index = alignment - 1;
    if (index < 0 || index >= (int)std::size(sAlignmentOffsetPercents))
    {
        XASSERTFAIL("alignment code outside 1-9");
        return Vec2{0.0f, 0.0f};
    }
    return sAlignmentOffsetPercents[index];
}
