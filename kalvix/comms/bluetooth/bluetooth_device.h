#pragma once
// One Bluetooth logger the program knows.

#include <string>

struct SBluetoothDevice
{
    int m_type = 0;            // logger type code; 27 when the name prefix is unknown
    int m_serialNumber = 0;
    std::string m_address;     // as the Bluetooth server reports it
    int m_inRange = 0;         // seen recently; not stored
    double m_lastTimeInRange = 0.0; // OLE date, local time
};
