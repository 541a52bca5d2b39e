#pragma once
// Turns one request body of the Bluetooth server protocol into one response
// frame, running the command on the connection's own plug-in object on
// behalf of its client. MgrDoScan and MgrShutdown reach beyond the
// connection through the two signals.

#include <QObject>
#include <QVariantList>

class BTInterface;

class ServerCommandHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFirstCommand = 1000;
    static constexpr int kLastCommand = 1018;

    explicit ServerCommandHandler(BTInterface* plugin, QObject* parent = nullptr);

    // Always true; status receives the response's status.
    bool CommandHandler(int clientId, const QByteArray& request, QByteArray* response, int* status);

signals:
    void MgrRequestBTScan();
    void MgrRequestShutdown();

private:
    int run(int command);
    int deviceIndexForInfo(int flags, const QString& key);
    // The command's argument i (1 is the first after the command number).
    qint64 number(int i) const;
    QString text(int i) const;

    BTInterface* m_pBTInterface;
    int m_clientId = -1;
    QVariantList m_arguments;
    QVariantList m_results;
};
