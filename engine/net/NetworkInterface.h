// The socket back end behind one interface; the Windows entry creates the object.
#pragma once

class NetworkInterface
{
public:
    virtual ~NetworkInterface() = default;
};

extern NetworkInterface* gNetworkInterface;
