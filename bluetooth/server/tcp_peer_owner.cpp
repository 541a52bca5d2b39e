#include "tcp_peer_owner.h"

#include <QFile>
#include <QStringList>
#include <QVector>

#include <unistd.h>

namespace {

// "0100007F:A410" (or the IPv6 form): the port after the colon.
int portOf(const QString& endpoint)
{
    const int colon = endpoint.lastIndexOf(':');
    if (colon < 0)
        return -1;
    bool ok = false;
    const int port = endpoint.mid(colon + 1).toInt(&ok, 16);
    return ok ? port : -1;
}

}  // namespace

int TcpPeerOwner::ownerInTable(const QString& table, quint16 clientPort, quint16 serverPort)
{
    const QStringList lines = table.split('\n', Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {  // the first line names the columns
        const QStringList fields = lines[i].simplified().split(' ');
        // sl local remote st queues timer retransmits uid ...
        if (fields.size() < 8)
            continue;
        if (portOf(fields[1]) == clientPort && portOf(fields[2]) == serverPort) {
            bool ok = false;
            const int uid = fields[7].toInt(&ok);
            if (ok)
                return uid;
        }
    }
    return -1;
}

int TcpPeerOwner::owner(quint16 clientPort, quint16 serverPort)
{
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const int uid = ownerInTable(QString::fromLatin1(file.readAll()), clientPort, serverPort);
        if (uid >= 0)
            return uid;
    }
    return -1;
}

bool TcpPeerOwner::isOwnUser(quint16 clientPort, quint16 serverPort)
{
    return owner(clientPort, serverPort) == int(getuid());
}
