#pragma once
// The serial port underneath the serial transport: which device a COM port
// number opens, and the terminal settings a set of port settings asks for.

#include "kalvix/comms/transport/port_information.h"

#include <string>
#include <vector>
#include <termios.h>

// Parity codes the transport's parity byte carries.
enum SerialParity : BYTE {
    kParityNone = 0,
    kParityOdd = 1,
    kParityEven = 2,
    kParityMark = 3,
    kParitySpace = 4,
};

// The device path of a COM port number: ports numbered 1, 2, ... are the
// tty devices present (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, /dev/rfcomm*)
// in sorted order, then the existing paths of KALVIX_SERIAL_DEVICES
// (separated by ':'), unless a mapping set below says otherwise. Empty when
// unknown.
std::string SerialDevicePath(int port);
// The port numbers of the devices KALVIX_SERIAL_DEVICES names (the system's
// device lists do not show them), ascending.
std::vector<int> NamedSerialPorts();
// Maps a port number to a device (a test's pseudo-terminal); an empty path
// removes the mapping. Process-wide.
void SetSerialDevicePath(int port, const std::string& path);

// What a user is told when a serial device refused to open for want of
// permission (openError EACCES or EPERM): who may use it, and how to join
// the group that owns it; when another program holds it (EBUSY, the port's
// lock): which program. Empty for any other error or no device.
std::string SerialAccessAdvice(const std::string& path, int openError);

// Fills tio for the settings: raw bytes, speed, data bits, stop bits, the
// parity byte and the flow control (0 RTS/CTS, 1 XON/XOFF, anything else
// none). False (tio untouched) for a speed the terminal cannot take.
bool BuildSerialTermios(const CPortInformation& settings, BYTE parity, termios& tio);
