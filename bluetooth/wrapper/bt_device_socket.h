#pragma once
// A connection to one device as the plug-ins' connection tables hold it: a
// byte stream (QIODevice) with a state and a disconnected signal. The RFCOMM
// socket, the low-energy serial port and the test fakes derive from it.

#include <QIODevice>

class BTDeviceSocket : public QIODevice
{
    Q_OBJECT
public:
    enum SocketState { Unconnected = 0, Connecting = 2, Connected = 3, Closing = 6 };

    using QIODevice::QIODevice;
    bool isSequential() const override { return true; }
    virtual int socketState() const = 0;
    // A classic (RFCOMM) link, unpaired when it is closed.
    virtual bool isClassic() const = 0;

signals:
    // A connect ends in one of these two.
    void connected();
    void disconnected();
};
