/*
 * Gives the event-ending marker call an empty body.
 */
#include "D3DPerf.h"

void D3DPERF_EndEvent() {}
