#include "GorbDrop.h"

// The drop plan is not built yet: no roll fills the item.
void GorbCreateForDrop(GorbItem*, uint32_t) {}
void RollFillerGorb(GorbItem*) {}
void RollEquipmentGorb(GorbItem*) {}
void RollGorbItemFromDropTable(ZoneGorb*, const GorbDropTable*, GorbItem*) {}
