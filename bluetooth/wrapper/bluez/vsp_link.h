#pragma once
// What the low-energy serial port runs on: a connection to one device, its
// services, the one serial-port service chosen, and writes and
// notifications of that service's characteristics. QtVspLink is the real one
// over Qt Bluetooth's low-energy controller; tests give their own.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUuid>

class VspLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void connectToDevice(quint64 address) = 0;
    virtual void disconnectFromDevice() = 0;
    virtual void discoverServices() = 0;
    virtual QList<QUuid> services() const = 0;
    // Chooses the service and discovers its details (detailsDiscovered).
    virtual void selectService(const QUuid& service) = 0;
    virtual bool hasCharacteristic(const QUuid& characteristic) const = 0;
    // The characteristic has a client configuration descriptor (0x2902).
    virtual bool hasNotificationDescriptor(const QUuid& characteristic) const = 0;
    // With response: characteristicWritten follows.
    virtual void writeCharacteristic(const QUuid& characteristic, const QByteArray& value) = 0;
    // To the characteristic's client configuration descriptor: descriptorWritten follows.
    virtual void writeNotification(const QUuid& characteristic, const QByteArray& value) = 0;

signals:
    void connected();
    void disconnected();
    void error(int code, const QString& text);
    void discoveryFinished();
    void detailsDiscovered();
    void serviceError(int code);
    void characteristicChanged(const QUuid& characteristic, const QByteArray& value);
    void characteristicWritten(const QUuid& characteristic, const QByteArray& value);
    void descriptorWritten(const QUuid& characteristic, const QByteArray& value);
};
