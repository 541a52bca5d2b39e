#pragma once
// Our BlueZ pairing agent (org.bluez.Agent1, capability NoInputNoOutput): it
// accepts an authentication only for the device that our own pairing request
// names, while that request runs, and only when the device's name is a
// logger name. Everything else is rejected.

#include <QDBusContext>
#include <QDBusObjectPath>
#include <mutex>
#include <QObject>

#include <functional>

class BluezPairingAgent : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.Agent1")
public:
    static constexpr const char* kPath = "/org/kalvix/bluetooth/agent";

    using NameCheck = std::function<bool(const QString& name)>;
    using NameOf = std::function<QString(const QString& devicePath)>;

    explicit BluezPairingAgent(QObject* parent = nullptr);

    void setNameCheck(NameCheck check);
    void setNameOf(NameOf nameOf);
    // Our pairing request for the device runs (empty: none).
    void setPairingDevice(const QString& devicePath);

public slots:
    void Release();
    QString RequestPinCode(const QDBusObjectPath& device);
    void DisplayPinCode(const QDBusObjectPath& device, const QString& pincode);
    uint RequestPasskey(const QDBusObjectPath& device);
    void DisplayPasskey(const QDBusObjectPath& device, uint passkey, ushort entered);
    void RequestConfirmation(const QDBusObjectPath& device, uint passkey);
    void RequestAuthorization(const QDBusObjectPath& device);
    void AuthorizeService(const QDBusObjectPath& device, const QString& uuid);
    void Cancel();

private:
    // True when the request may be accepted; otherwise the call is answered
    // with org.bluez.Error.Rejected.
    bool acceptOrReject(const QDBusObjectPath& device, const char* what);

    mutable std::mutex m_lock;
    QString m_pairingDevice;
    NameCheck m_nameCheck;
    NameOf m_nameOf;
};
