/*
 * Drives one Bluetooth Low Energy connection through Qt and turns its callbacks into the signals
 * of VspLink. The calls build on each other: connectToDevice makes the controller,
 * discoverServices and selectService use it without a null check, and the characteristic calls
 * work on the service that selectService made. Outcomes arrive as signals, not as return values.
 */
#include "qt_vsp_link.h"

#include <QBluetoothAddress>
#include <QLowEnergyController>

QtVspLink::QtVspLink(QObject* parent) : VspLink(parent) {}

QtVspLink::~QtVspLink() = default;

void QtVspLink::connectToDevice(quint64 address)
{
    // Cleared before the reset, which deletes the old controller and, with it, the service object
    // that is its child.
    m_service = nullptr;
    m_controller.reset(QLowEnergyController::createCentral(QBluetoothAddress(address), QBluetoothAddress()));
    // Controller errors all go out as code 1, so only the text tells them apart.
    connect(m_controller.get(), QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            [this](QLowEnergyController::Error) { emit error(1, m_controller->errorString()); });
    connect(m_controller.get(), &QLowEnergyController::connected, this, &VspLink::connected);
    connect(m_controller.get(), &QLowEnergyController::disconnected, this, &VspLink::disconnected);
    // Queued, so listeners run from the event loop and not inside the controller's own emission.
    connect(m_controller.get(), &QLowEnergyController::discoveryFinished, this, &VspLink::discoveryFinished,
            Qt::QueuedConnection);
    m_controller->connectToDevice();
}

void QtVspLink::disconnectFromDevice()
{
    if (m_controller)
        m_controller->disconnectFromDevice();
    // The service dies with the controller in the next statement; with the pointer null, later
    // writes do nothing and the has... queries answer false.
    m_service = nullptr;
    m_controller.reset();
}

void QtVspLink::discoverServices()
{
    m_controller->discoverServices();
}

QList<QUuid> QtVspLink::services() const
{
    QList<QUuid> list;
    if (m_controller)
        for (const QBluetoothUuid& uuid : m_controller->services())
            list << uuid;
    return list;
}

void QtVspLink::selectService(const QUuid& service)
{
    // The controller is the parent and so owns the service. The result is null when discovery did
    // not find this service, which is reported as service error 1.
    m_service = m_controller->createServiceObject(QBluetoothUuid(service), m_controller.get());
    if (m_service == nullptr) {
        emit serviceError(1);
        return;
    }
    connect(m_service, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error), this,
            [this](QLowEnergyService::ServiceError code) { emit serviceError(int(code)); });
    // Of the state changes only ServiceDiscovered is passed on, because characteristics and
    // descriptors can be looked up from then on.
    connect(m_service, &QLowEnergyService::stateChanged, this, [this](QLowEnergyService::ServiceState state) {
        if (state == QLowEnergyService::ServiceDiscovered)
            emit detailsDiscovered();
    });
    connect(m_service, &QLowEnergyService::characteristicChanged, this,
            [this](const QLowEnergyCharacteristic& c, const QByteArray& v) { emit characteristicChanged(c.uuid(), v); });
    connect(m_service, &QLowEnergyService::characteristicWritten, this,
            [this](const QLowEnergyCharacteristic& c, const QByteArray& v) { emit characteristicWritten(c.uuid(), v); });
    // Qt reports the descriptor without its characteristic, so the owner is found by comparing
    // attribute handles, which are unique on a device.
    connect(m_service, &QLowEnergyService::descriptorWritten, this,
            [this](const QLowEnergyDescriptor& d, const QByteArray& v) {
                // The characteristic whose descriptor it is.
                for (const QLowEnergyCharacteristic& c : m_service->characteristics())
                    if (c.descriptor(QBluetoothUuid::ClientCharacteristicConfiguration).handle() == d.handle())
                        emit descriptorWritten(c.uuid(), v);
            });
    // Started last, so that the connections above are in place for whatever it reports.
    m_service->discoverDetails();
}

bool QtVspLink::hasCharacteristic(const QUuid& characteristic) const
{
    return m_service != nullptr && m_service->characteristic(QBluetoothUuid(characteristic)).isValid();
}

bool QtVspLink::hasNotificationDescriptor(const QUuid& characteristic) const
{
    return m_service != nullptr
           && m_service->characteristic(QBluetoothUuid(characteristic))
                  .descriptor(QBluetoothUuid::ClientCharacteristicConfiguration)
                  .isValid();
}

void QtVspLink::writeCharacteristic(const QUuid& characteristic, const QByteArray& value)
{
    // Without a selected service the write is dropped without a signal. Otherwise the device's
    // confirmation comes back as characteristicWritten, which a sender can use for pacing.
    if (m_service != nullptr)
        m_service->writeCharacteristic(m_service->characteristic(QBluetoothUuid(characteristic)), value,
                                       QLowEnergyService::WriteWithResponse);
}

void QtVspLink::writeNotification(const QUuid& characteristic, const QByteArray& value)
{
    if (m_service != nullptr)
        m_service->writeDescriptor(m_service->characteristic(QBluetoothUuid(characteristic))
                                       .descriptor(QBluetoothUuid::ClientCharacteristicConfiguration),
                                   value);
}
