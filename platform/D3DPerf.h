// Direct3D 9's performance markers for graphics debuggers. No such debugger attaches here, so
// ending a marker does nothing.
#pragma once

void D3DPERF_EndEvent();
