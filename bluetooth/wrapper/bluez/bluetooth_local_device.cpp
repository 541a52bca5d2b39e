#include "bluetooth_local_device.h"

#include "bluez_stack.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

class BluetoothLocalDevicePrivate
{
public:
    BluetoothLocalDevice::ConnectTo connectTo;
    BluetoothAddress localAddress;
    QHash<quint64, QFuture<bool>> pendingPairings;
    QFutureWatcher<bool> watcher;
    // The outcome of the latest request (the one the watcher follows),
    // written by its pairing thread before it ends: 1 paired, 0 not. Read
    // through the atomic, not the future's result, whose lock lies inside
    // Qt where the thread checker does not see it.
    std::shared_ptr<std::atomic<int>> latestOutcome = std::make_shared<std::atomic<int>>(0);
};

namespace {

// Pairings run on a pool of their own: the global pool may be taken up
// by the discovery task and the searches, and a pairing queued behind them
// would keep its client waiting for as long as they run (for ever on a
// computer with one core). Never deleted: a pairing still running when the
// program ends must not hold up its exit.
QThreadPool* pairingPool()
{
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(8);
        return created;
    }();
    return pool;
}

BluetoothAddress bluezRadioAddress()
{
    QString address;
    BluezStack::instance().isRadioValid(nullptr, &address);
    return BluetoothAddress(address);
}

}  // namespace

BluetoothLocalDevice::BluetoothLocalDevice(QObject* parent)
    : BluetoothLocalDevice([](quint64 address) { return BluezStack::instance().pair(address); }, bluezRadioAddress(),
                           parent)
{
}

BluetoothLocalDevice::BluetoothLocalDevice(ConnectTo connectTo, const BluetoothAddress& localAddress, QObject* parent)
    : QObject(parent), d(std::make_unique<BluetoothLocalDevicePrivate>())
{
    qRegisterMetaType<BluetoothAddress>();
    qRegisterMetaType<BluetoothLocalDevice::Pairing>();
    d->connectTo = std::move(connectTo);
    d->localAddress = localAddress;
    connect(&d->watcher, &QFutureWatcher<bool>::finished, this, &BluetoothLocalDevice::onPairingTaskFinished);
}

// A pairing that still runs goes on to its end; its outcome is dropped.
BluetoothLocalDevice::~BluetoothLocalDevice()
{
    d->watcher.disconnect(this);
}

BluetoothAddress BluetoothLocalDevice::address() const
{
    return d->localAddress;
}

void BluetoothLocalDevice::requestPairing(const BluetoothAddress& address, Pairing)
{
    const ConnectTo connectTo = d->connectTo;
    const quint64 device = address.toUInt64();
    auto outcome = std::make_shared<std::atomic<int>>(0);
    QFuture<bool> future = QtConcurrent::run(pairingPool(), [connectTo, device, outcome] {
        const bool paired = connectTo(device);
        outcome->store(paired ? 1 : 0, std::memory_order_release);
        return paired;
    });
    d->pendingPairings.insert(device, future);
    // The watcher follows the latest request.
    d->latestOutcome = outcome;
    if (d->watcher.future() != future)
        d->watcher.setFuture(future);
}

void BluetoothLocalDevice::pairingConfirmation(bool) {}

void BluetoothLocalDevice::onPairingTaskFinished()
{
    const bool paired = d->latestOutcome->load(std::memory_order_acquire) != 0;
    emit pairingFinished(d->localAddress, paired ? AuthorizedPaired : Unpaired);
}
