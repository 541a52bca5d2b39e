#pragma once
// The numbers socket callers branch on (network event bits, Winsock error
// numbers) and the diagnostic texts of the socket wrapper. The POSIX errno
// of a failed call becomes its Winsock number through one table here.

#include "platform/afx/types.h"

#include <string>

// Network event bits reported for a connection.
enum SocketEventFlags : unsigned {
    FD_READ = 0x01,
    FD_WRITE = 0x02,
    FD_OOB = 0x04,
    FD_ACCEPT = 0x08,
    FD_CONNECT = 0x10,
    FD_CLOSE = 0x20,
    FD_QOS = 0x40,
    FD_GROUP_QOS = 0x80,
    FD_ROUTING_INTERFACE_CHANGE = 0x100,
    FD_ADDRESS_LIST_CHANGE = 0x200,
    FD_ALL_EVENTS = 0x3FF,
    // Added to FD_CLOSE when the idle check shut the connection down.
    FD_TIMEOUT = 0x100000,
};

// Results socket callers test for.
enum SocketResult : int {
    kSocketInvalidParameter = 87,
    kSocketIoPending = 997,
    kSocketTimeout = 1460,
    kSocketWouldBlock = 10035,
    kSocketNetDown = 10050,
    kSocketConnAborted = 10053,
    kSocketConnReset = 10054,
    kSocketIsConnected = 10056,
    kSocketNotConnected = 10057,
    kSocketShutDown = 10058,
    kSocketTimedOut = 10060,
    kSocketConnRefused = 10061,
    kSocketCallFailed = 10107,
};

// The Winsock number of a POSIX errno; 0 stays 0, an errno without a
// counterpart gives kSocketCallFailed.
int SocketErrorFromErrno(int error);

// "FD_CLOSE FD_READ " for 0x21: each set flag's name and a blank, in the
// wrapper's fixed order; "----" when none is set.
std::string FormatEvents(unsigned flags);
// "WSAECONNREFUSED: Connection refused": the symbolic name (or "Code %u")
// and the system's explanation.
std::string FormatSocketError(unsigned code);
// "192.168.0.1" for an address in network byte order.
std::string FormatIPv4(DWORD address);
