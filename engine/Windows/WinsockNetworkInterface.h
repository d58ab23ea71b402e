// The socket back end over BSD sockets.
#pragma once

#include "net/NetworkInterface.h"

class WinsockNetworkInterface : public NetworkInterface
{
};
