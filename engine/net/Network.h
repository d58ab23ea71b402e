// Network connections and framed messages.
#pragma once

void NetworkInitForApp();
void NetworkDisposeForApp();
void NetworkUpdate();
