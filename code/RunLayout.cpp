#include "RunLayout.h"

// One row per run type that can be laid out, in table order.
static const EndlessDef kEndlessDefs[] = {
    {0, 4, 2},  {0, 5, 16},  {0, 7, 16}, {0, 6, 16},  {0, 1, 2},   {0, 12, 17}, {0, 3, 2},  {0, 9, 2},  {5, 10, 16},
    {3, 11, 2}, {0, 18, 8},  {0, 14, 2}, {0, 15, 16}, {5, 19, 6},  {5, 20, 14}, {1, 21, 6}, {1, 16, 11},
};

const EndlessDef* FindEndlessDef(int runType)
{
    for (const EndlessDef& def : kEndlessDefs)
    {
        if (def.runType == runType)
            return &def;
    }
    return nullptr;
}
