// Bounding-sphere hierarchies.
#pragma once

void SphereTreeInitForApp();
void SphereTreeDisposeForApp();
