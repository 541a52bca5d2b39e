/*
 * Talks to BlueZ with blocking D-Bus calls and keeps no device list of its own: each query fetches
 * the whole object tree again and picks out the adapter or devices it needs. Lookups by address or
 * path are linear searches over such a fresh list. Pairing runs through BluetoothRadio, which
 * calls back into pairOnce and inquiry, and pairOnce first makes sure the agent is registered. The
 * agent lives on its own thread, so it can answer BlueZ while the pairing caller is blocked. The
 * lock covers only the agent's creation and registration.
 */
#include "bluez_stack.h"

#include "bluez_pairing_agent.h"

#include "bluetooth/wrapper/bluetooth_address.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDateTime>
#include <QDebug>
#include <QThread>

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Bounds each blocking call that gives no timeout of its own; pairing passes kPairTimeoutMs
// instead.
constexpr int kCallTimeoutMs = 5000;

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

QDBusConnection bus()
{
    return QDBusConnection::systemBus();
}

ManagedObjects managedObjects()
{
    // The static's initialiser runs once, even when several threads make the first call together.
    static const bool registered = [] {
        qDBusRegisterMetaType<InterfaceMap>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    Q_UNUSED(registered);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, "/", "org.freedesktop.DBus.ObjectManager",
                                                       "GetManagedObjects");
    const QDBusMessage reply = bus().call(call, QDBus::Block, kCallTimeoutMs);
    // A failed or timed-out call gives an empty map, so callers can't tell it from a computer
    // without an adapter or devices.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    ManagedObjects objects;
    reply.arguments().first().value<QDBusArgument>() >> objects;
    return objects;
}

QDBusMessage callOn(const QString& path, const QString& interface, const QString& method,
                    const QVariantList& arguments = {}, int timeoutMs = kCallTimeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(arguments);
    return bus().call(call, QDBus::Block, timeoutMs);
}

}  // namespace

BluezStack& BluezStack::instance()
{
    static BluezStack stack;
    return stack;
}

BluezStack::BluezStack()
{
    // The radio gets its three operations as functions: one pairing attempt, a search with the
    // configured time, and a clock in milliseconds. They capture this, which holds because the
    // stack owns the radio.
    m_radio = std::make_unique<BluetoothRadio>([this](quint64 address) { return pairOnce(address); },
                                               [this] { inquiry(); },
                                               [] { return QDateTime::currentMSecsSinceEpoch(); });
}

BluezStack::~BluezStack()
{
    // The thread must have ended before the agent is deleted, or the agent could still be handling
    // a call from BlueZ. Both pointers stay null when no agent was ever needed.
    if (m_agentThread != nullptr) {
        m_agentThread->quit();
        m_agentThread->wait();
        delete m_agent;
        delete m_agentThread;
    }
}

QString BluezStack::adapterPath()
{
    const ManagedObjects objects = managedObjects();
    // The map is sorted by object path, so with several adapters the lowest path wins, such as
    // hci0 before hci1. isRadioValid walks the map in the same order and so reports on the same
    // adapter.
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it.value().contains(kAdapter))
            return it.key().path();
    return {};
}

bool BluezStack::isRadioValid(QString* name, QString* address)
{
    const ManagedObjects objects = managedObjects();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (!it.value().contains(kAdapter))
            continue;
        const QVariantMap properties = it.value().value(kAdapter);
        // Name and address are filled in for an adapter that is switched off too; only the result
        // tells whether it is powered. Without an adapter both strings stay as the caller left
        // them.
        if (name != nullptr)
            *name = properties.value("Name").toString();
        if (address != nullptr)
            *address = properties.value("Address").toString();
        return properties.value("Powered").toBool();
    }
    return false;
}

QList<SBluezDevice> BluezStack::devices()
{
    QList<SBluezDevice> list;
    const QString adapter = adapterPath();
    if (adapter.isEmpty())
        return list;
    const ManagedObjects objects = managedObjects();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // The slash keeps adapters with a common prefix apart: devices below hci10 would otherwise
        // also match the path of hci1.
        if (!it.value().contains(kDevice) || !it.key().path().startsWith(adapter + "/"))
            continue;
        const QVariantMap properties = it.value().value(kDevice);
        SBluezDevice device;
        device.path = it.key().path();
        device.address = BluetoothAddress(properties.value("Address").toString()).toUInt64();
        // A device that has not told its name has no Name property; BlueZ still gives it an Alias.
        device.name = properties.contains("Name") ? properties.value("Name").toString()
                                                  : properties.value("Alias").toString();
        device.paired = properties.value("Paired").toBool();
        device.classOfDevice = properties.value("Class").toUInt();
        list << device;
    }
    return list;
}

QList<SBluezDevice> BluezStack::inquiry(int ms)
{
    // Any negative time means the configured one, while 0 starts and stops the search without a
    // pause.
    if (ms < 0)
        ms = m_inquiryMs;
    const QString adapter = adapterPath();
    if (!adapter.isEmpty()) {
        callOn(adapter, kAdapter, "StartDiscovery");
        // Sleeps on the calling thread for the whole search, so this must not run where events
        // have to be handled. The replies to start and stop are not checked: if the search can't
        // start, the devices already known are still returned after the wait.
        QThread::msleep(ulong(ms));
        callOn(adapter, kAdapter, "StopDiscovery");
    }
    return devices();
}

QString BluezStack::devicePath(quint64 address)
{
    for (const SBluezDevice& device : devices())
        if (device.address == address)
            return device.path;
    return {};
}

QString BluezStack::deviceName(const QString& devicePath)
{
    for (const SBluezDevice& device : devices())
        if (device.path == devicePath)
            return device.name;
    return {};
}

bool BluezStack::isPaired(quint64 address)
{
    for (const SBluezDevice& device : devices())
        if (device.address == address)
            return device.paired;
    return false;
}

bool BluezStack::pair(quint64 address)
{
    // Goes through the radio rather than straight to pairOnce, as the radio decides about a
    // further attempt.
    return m_radio->connectTo(address);
}

bool BluezStack::pairOnce(quint64 address)
{
    // BlueZ can pair only a device it has an object for; an address it has not seen fails here
    // until a search finds it.
    const QString path = devicePath(address);
    if (path.isEmpty())
        return false;
    if (isPaired(address))
        return true;  // already paired
    // Without our agent BlueZ would ask someone at the computer.
    if (!registerAgent()) {
        qDebug("BluezStack::pair - registering the pairing agent failed");
        return false;
    }
    // Tells the agent which device is being paired, for the length of this call only. It is
    // cleared before the reply is examined, so a failed attempt leaves no device set.
    m_agent->setPairingDevice(path);
    const QDBusMessage reply = callOn(path, kDevice, "Pair", {}, kPairTimeoutMs);
    m_agent->setPairingDevice(QString());
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qDebug("BluezStack::pair %s: %s", qPrintable(path), qPrintable(reply.errorName()));
        // AlreadyExists means the pairing is there already, so it falls through to the check
        // below, which asks BlueZ for the actual state.
        if (reply.errorName() != "org.bluez.Error.AlreadyExists")
            return false;
    }
    return isPaired(address);
}

bool BluezStack::removeDevice(quint64 address)
{
    const QString path = devicePath(address);
    const QString adapter = adapterPath();
    if (path.isEmpty() || adapter.isEmpty())
        return false;
    const QDBusMessage reply = callOn(adapter, kAdapter, "RemoveDevice", {QVariant::fromValue(QDBusObjectPath(path))});
    return reply.type() == QDBusMessage::ReplyMessage;
}

void BluezStack::setNameCheck(std::function<bool(const QString&)> check)
{
    // The result is ignored on purpose: registerAgent creates the agent object even when the bus
    // can't be reached, so the check is kept for a later registration.
    registerAgent();
    if (m_agent != nullptr)
        m_agent->setNameCheck(std::move(check));
}

bool BluezStack::registerAgent()
{
    // Held through the D-Bus calls too, so two threads can't both create or register the agent.
    // The functions called below must not take this lock again.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_agent == nullptr) {
        // The agent answers on a thread of its own: a pairing call blocks the
        // caller's thread while BlueZ asks the agent.
        m_agentThread = new QThread;
        m_agentThread->setObjectName("BluezPairingAgent");
        m_agent = new BluezPairingAgent;
        m_agent->setNameOf([this](const QString& path) { return deviceName(path); });
        m_agent->moveToThread(m_agentThread);
        m_agentThread->start();
    }
    // Set only after BlueZ has accepted the agent, so a failed registration is tried again on the
    // next call with the same agent object.
    if (m_agentRegistered)
        return true;
    if (!bus().isConnected())
        return false;
    // The object must be on the bus before BlueZ learns its path, since BlueZ may call it from
    // then on.
    bus().registerObject(BluezPairingAgent::kPath, m_agent, QDBusConnection::ExportAllSlots);
    const QDBusObjectPath path(BluezPairingAgent::kPath);
    const QDBusMessage registered = callOn("/org/bluez", "org.bluez.AgentManager1", "RegisterAgent",
                                           {QVariant::fromValue(path), QStringLiteral("NoInputNoOutput")});
    if (registered.type() != QDBusMessage::ReplyMessage)
        return false;
    callOn("/org/bluez", "org.bluez.AgentManager1", "RequestDefaultAgent", {QVariant::fromValue(path)});
    m_agentRegistered = true;
    return true;
}
