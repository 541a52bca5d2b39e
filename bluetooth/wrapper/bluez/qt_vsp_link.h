/*
 * Declares the Qt Bluetooth implementation of VspLink: requests come in as virtual calls and
 * answers leave through the inherited signals.
 */
#pragma once
// The low-energy link over Qt Bluetooth: a central QLowEnergyController on
// the default adapter and one QLowEnergyService.

#include "vsp_link.h"

#include <QLowEnergyService>

#include <memory>

class QLowEnergyController;

class QtVspLink : public VspLink
{
    Q_OBJECT
public:
    explicit QtVspLink(QObject* parent = nullptr);
    // Defined in the .cpp, where the controller is a complete type; unique_ptr needs that to
    // delete it.
    ~QtVspLink() override;

    void connectToDevice(quint64 address) override;
    void disconnectFromDevice() override;
    void discoverServices() override;
    QList<QUuid> services() const override;
    void selectService(const QUuid& service) override;
    bool hasCharacteristic(const QUuid& characteristic) const override;
    bool hasNotificationDescriptor(const QUuid& characteristic) const override;
    void writeCharacteristic(const QUuid& characteristic, const QByteArray& value) override;
    void writeNotification(const QUuid& characteristic, const QByteArray& value) override;

private:
    std::unique_ptr<QLowEnergyController> m_controller;
    // Not owned here: a child of m_controller, null until selectService succeeds and invalid once
    // the controller is gone.
    QLowEnergyService* m_service = nullptr;
};
