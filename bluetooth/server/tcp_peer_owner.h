#pragma once
// Who owns the client end of a local TCP connection, from the kernel's TCP
// tables (/proc/net/tcp and /proc/net/tcp6): the server serves only
// processes of its own user, so that no other account on the computer can
// pair, write to loggers or shut the server down.

#include <QString>

class TcpPeerOwner
{
public:
    // The user id of the socket whose local port is clientPort and whose
    // remote port is serverPort in one table's text; -1 when not listed.
    static int ownerInTable(const QString& table, quint16 clientPort, quint16 serverPort);
    // The owner from the system's tables; -1 when not found.
    static int owner(quint16 clientPort, quint16 serverPort);
    // The connection's client runs as this process's user.
    static bool isOwnUser(quint16 clientPort, quint16 serverPort);
};
