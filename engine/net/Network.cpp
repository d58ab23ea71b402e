#include "Network.h"

#include "NetworkInterface.h"

NetworkInterface* gNetworkInterface = nullptr;

// Nothing to do until this module is built; the start-up and frame order already call it.
void NetworkInitForApp() {}
void NetworkDisposeForApp() {}
void NetworkUpdate() {}
