#include "bluez_pairing_agent.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>

BluezPairingAgent::BluezPairingAgent(QObject* parent) : QObject(parent) {}

void BluezPairingAgent::setNameCheck(NameCheck check)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nameCheck = std::move(check);
}

void BluezPairingAgent::setNameOf(NameOf nameOf)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nameOf = std::move(nameOf);
}

void BluezPairingAgent::setPairingDevice(const QString& devicePath)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pairingDevice = devicePath;
}

bool BluezPairingAgent::acceptOrReject(const QDBusObjectPath& device, const char* what)
{
    QString pairing;
    NameCheck check;
    NameOf nameOf;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        pairing = m_pairingDevice;
        check = m_nameCheck;
        nameOf = m_nameOf;
    }
    const QString path = device.path();
    const QString name = nameOf ? nameOf(path) : QString();
    const bool accepted = !pairing.isEmpty() && path == pairing && check && check(name);
    qDebug("BluezPairingAgent::%s %s [%s]: %s", what, qPrintable(path), qPrintable(name),
           accepted ? "accepted" : "rejected");
    if (!accepted && calledFromDBus())
        sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"), QStringLiteral("Not a pairing of this program"));
    return accepted;
}

void BluezPairingAgent::Release() {}

QString BluezPairingAgent::RequestPinCode(const QDBusObjectPath& device)
{
    // Loggers that still ask for a PIN take the usual default.
    return acceptOrReject(device, "RequestPinCode") ? QStringLiteral("0000") : QString();
}

void BluezPairingAgent::DisplayPinCode(const QDBusObjectPath& device, const QString&)
{
    acceptOrReject(device, "DisplayPinCode");
}

uint BluezPairingAgent::RequestPasskey(const QDBusObjectPath& device)
{
    acceptOrReject(device, "RequestPasskey");
    return 0;
}

void BluezPairingAgent::DisplayPasskey(const QDBusObjectPath& device, uint, ushort)
{
    acceptOrReject(device, "DisplayPasskey");
}

void BluezPairingAgent::RequestConfirmation(const QDBusObjectPath& device, uint)
{
    acceptOrReject(device, "RequestConfirmation");
}

void BluezPairingAgent::RequestAuthorization(const QDBusObjectPath& device)
{
    acceptOrReject(device, "RequestAuthorization");
}

void BluezPairingAgent::AuthorizeService(const QDBusObjectPath& device, const QString&)
{
    acceptOrReject(device, "AuthorizeService");
}

void BluezPairingAgent::Cancel()
{
    qDebug("BluezPairingAgent::Cancel");
}
