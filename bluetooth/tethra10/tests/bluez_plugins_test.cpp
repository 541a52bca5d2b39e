/*
 * Tests the Tethra plug-ins without a real radio: routes to a device are recorded, service answers
 * come from a probe, RFCOMM runs over a local socket pair, and BlueZ itself is a mock on D-Bus. A
 * host object supplies the device list and is handed to the plug-in before the plug-in is used;
 * the tests then call it and compare return codes, the list and the log lines. Searches end with a
 * signal, so tests run the event loop until it arrives before they read results. The mock bus, the
 * trace pointer and the inquiry time are shared by the whole process, so tests that depend on them
 * set them first.
 */
#include "bluetooth/tethra10/q_bt_win10_plugin.h"
#include "bluetooth/tethra8/q_bt_win8_plugin.h"
#include "bluetooth/wrapper/bluez/bluetooth_service_info.h"
#include "bluetooth/wrapper/bluez/bluez_pairing_agent.h"
#include "bluetooth/wrapper/bluez/bluez_stack.h"
#include "bluetooth/wrapper/bluez/tests/bluez_test_support.h"
#include "bluetooth/wrapper/master_device_list.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QPluginLoader>
#include <QThread>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The plug-in's view of its surroundings: the device list and the scan time. Lower-case korb6_ and
// foreign names are not among its prefixes, and tests that need others replace the whole set.
struct SHost : BTServiceHost {
    MasterDeviceList list;
    SHost() { list.setPrefixes({"Korb3_", "Amb3_", "VT5_", "Korb6_"}); }
    MasterDeviceList* deviceList() override { return &list; }
    int bleScanTime() const override { return 5000; }
    // config holds the kind bits as the list keeps them: 1 is low energy, 2 classic, 3 both.
    // completeness 0 means the services were found, 2 that they are unavailable, which for a
    // classic logger counts as off-line. The index is looked up by address, so it is also right
    // when the address was listed before.
    int Add(const char* address, const char* name, int config, int completeness = 0)
    {
        BluetoothDeviceInfo info(BluetoothAddress(QString(address)), name, 0);
        info.setCoreConfigurations(config);
        info.setServiceUuids({}, completeness);
        list.addOrUpdate(info);
        return list.indexOfAddress(address);
    }
};

// A service record with the service's own UUID (a short one made full),
// complete when it says how to connect.
BluetoothServiceInfo ServiceRecord(quint32 shortUuid, bool complete)
{
    BluetoothServiceInfo record;
    // The UUID is stored as upper-case text in braces, the same form in which the plug-ins list
    // services to the server, so tests can compare the strings directly.
    record.setAttribute(BluetoothServiceInfo::ServiceId, BluetoothServiceInfo::fullUuid(shortUuid).toString().toUpper());
    // The descriptor names RFCOMM (0x0003) with channel 1, which is what a connection needs.
    // Without it the service is still listed, but it does not put the device in range.
    if (complete)
        record.setAttribute(BluetoothServiceInfo::ProtocolDescriptorList,
                            QVariantList{QVariantList{BluetoothServiceInfo::fullUuid(0x0003).toString().toUpper(), 1}});
    return record;
}

// A connected stand-in for a link.
class SOpenSocket : public BTDeviceSocket
{
public:
    explicit SOpenSocket(bool classic) : m_classic(classic) { open(QIODevice::ReadWrite); }
    int socketState() const override { return Connected; }
    bool isClassic() const override { return m_classic; }

protected:
    // Zero means that nothing is waiting, where -1 would report an error. Together with a write
    // that claims the full size, the link looks idle but healthy.
    qint64 readData(char*, qint64) override { return 0; }
    qint64 writeData(const char*, qint64 size) override { return size; }

private:
    bool m_classic;
};

// Tethra10 with its three ways to a device recorded instead of taken.
class RecordingWin10Plugin : public QBTWin10Plugin
{
public:
    // The routes in the order in which they were tried. The overrides append to it before they
    // give their result, so a failed attempt is recorded too.
    QStringList steps;
    // The three flags are the outcomes of the scan, the low-energy link and the classic link. All
    // succeed by default, and a test turns off just the one whose failure it wants to follow.
    bool seen = true;
    bool lowEnergyWorks = true;
    bool classicWorks = true;

    bool QuickBLEScan(quint64) override
    {
        steps << "scan";
        return seen;
    }

protected:
    BTDeviceSocket* openLowEnergy(quint64) override
    {
        steps << "le";
        // The socket is new on each call and this class keeps no pointer to it, so it belongs to
        // the caller. Null stands for a connection that failed.
        return lowEnergyWorks ? new SOpenSocket(false) : nullptr;
    }
    BTDeviceSocket* openClassic(int, quint64) override
    {
        steps << "pair+classic";
        return classicWorks ? new SOpenSocket(true) : nullptr;
    }
};

}  // namespace

// A known model prefix outranks the stored bits: Korb6_ with config 2 still goes by low energy,
// and VT5_ with config 1 still goes classic. Lower-case korb6_ is no known model, so its bits
// decide: with 3, a failed low-energy link falls back to classic; with 0 there is no route and no
// step at all.
TEST(Tethra10, TheNameAndConfigurationChooseTheWayToTheDevice)
{
    EnsureBluezTestApplication();
    struct {
        const char* name;
        int config;
        bool seen;
        bool lowEnergyWorks;
        QStringList steps;
        int error;
    } cases[] = {
        {"Korb6_000000001", 2, true, true, {"scan", "le"}, 0},
        {"Korb6_000000001", 2, true, false, {"scan", "le"}, 10009},  // no classic fallback
        {"VT5_000000001", 1, true, true, {"pair+classic"}, 0},
        {"Korb3_000000001", 1, true, true, {"pair+classic"}, 0},
        {"Amb3_000000001", 3, true, true, {"pair+classic"}, 0},
        {"korb6_000000001", 3, true, false, {"scan", "le", "pair+classic"}, 0},  // case matters: by the bits
        {"korb6_000000001", 3, false, true, {"scan"}, 10009},  // not seen: no classic either
        {"korb6_000000001", 0, true, true, {}, 10107},
    };
    for (const auto& c : cases) {
        SHost host;
        // Adds lower-case korb6_ to the host's usual prefixes, so that those rows differ from the
        // Korb6_ rows in how the route is chosen and not in whether the list knows the name.
        host.list.setPrefixes({"Korb3_", "Amb3_", "VT5_", "Korb6_", "korb6_"});
        // Host and plug-in are new for each row, so recorded steps, open handles and the last
        // error cannot carry over from the row before.
        RecordingWin10Plugin plugin;
        plugin.setServiceDialog(&host);
        plugin.seen = c.seen;
        plugin.lowEnergyWorks = c.lowEnergyWorks;
        const int index = host.Add("00:00:00:00:00:01", c.name, c.config);
        const int handle = plugin.openSocket(7, index);
        EXPECT_EQ(plugin.steps, c.steps) << c.name << " " << c.config;
        EXPECT_EQ(plugin.lastError(), c.error) << c.name << " " << c.config;
        EXPECT_EQ(handle >= 0, c.error == 0);
        // The first connection is still open here, so the same client asking for the same device
        // again is refused with 10008 instead of getting a second handle.
        if (handle >= 0) {
            EXPECT_EQ(plugin.openSocket(7, index), -1);
            EXPECT_EQ(plugin.lastError(), 10008);
        }
    }
}

// The stack reports the opposite kind for both loggers, and the model in the name wins: Korb6
// reported as classic is stored as 1, VT5 reported as low energy as 2.
TEST(Tethra10, DiscoveredDevicesTakeTheirModelsKind)
{
    EnsureBluezTestApplication();
    SHost host;
    QBTWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    QBluetoothDeviceInfo korb(QBluetoothAddress(quint64(1)), "Korb6_000000001", 0);
    korb.setCoreConfigurations(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    plugin.onNewDevInfo(korb);
    QBluetoothDeviceInfo vt5(QBluetoothAddress(quint64(2)), "VT5_000000002", 0);
    vt5.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    plugin.onNewDevInfo(vt5);
    // This name has eight digits after the prefix where a logger's has nine, so the device is not
    // stored and the count stays at two.
    QBluetoothDeviceInfo other(QBluetoothAddress(quint64(3)), "VT5_00000003", 0);
    plugin.onNewDevInfo(other);
    ASSERT_EQ(host.list.count(), 2);
    EXPECT_EQ(host.list.findByIndex(0).coreConfigurations(), 1);
    EXPECT_EQ(host.list.findByIndex(0).serviceUuidsCompleteness(), 1);  // low energy: on-line when seen
    EXPECT_EQ(host.list.findByIndex(1).coreConfigurations(), 2);
    EXPECT_EQ(host.list.findByIndex(1).serviceUuidsCompleteness(), 2);  // classic: off-line until found
    // Each entry is address, name and a short code. The letter gives the kind, L or C; the digit
    // here is 1 for the on-line low-energy logger and 0 for the classic one that no service search
    // has found yet.
    EXPECT_EQ(plugin.deviceList(0), (QStringList{"00:00:00:00:00:01,Korb6_000000001,L1",
                                                 "00:00:00:00:00:02,VT5_000000002,C0"}));
}

// The server's log says why a logger is listed as it is: a model whose
// stack reported the other kind is named, a new classic logger is off-line
// until a service search finds it, a low-energy one on-line when seen.
std::vector<std::string>* g_traces = nullptr;
std::mutex g_tracesMutex;  // the searches write from pool threads

// Replaces Qt's message handler and runs on whichever thread logs. It keeps the bare text without
// level or place, and drops the line when no collector is set.
void KeepTrace(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> guard(g_tracesMutex);
    if (g_traces != nullptr)
        g_traces->push_back(text.toStdString());
}

// Keeps the log lines written while it lives.
struct STraces {
    // Must stay declared before previous: members are initialized in order of declaration, and the
    // initializer of previous makes the address of this vector public to the handler.
    std::vector<std::string> lines;
    QtMessageHandler previous;
    // The comma expression sets the collector first and installs the handler second, so the first
    // message handled already has a place to go. Its value is the handler that was active before,
    // kept for the destructor. Only one such object should live at a time, since the end of an
    // inner one would clear the shared pointer for the outer one too.
    STraces() : previous((g_traces = &lines, qInstallMessageHandler(KeepTrace))) {}
    ~STraces()
    {
        // The earlier handler goes back in before the pointer is cleared, so messages that follow
        // are printed as usual instead of being swallowed.
        qInstallMessageHandler(previous);
        g_traces = nullptr;
    }
    bool Has(const std::string& line) const { return At(line) >= 0; }
    // The place of the first line that begins with text, -1 when none.
    int At(const std::string& text, bool whole = true) const
    {
        // By default a line must equal text. With whole false, rfind with start 0 can match only
        // at position 0, which makes it a test for the beginning, for lines that end in a varying
        // value such as a duration. Lines are kept in the order they were logged, so two results
        // can be compared to see which event came first.
        std::lock_guard<std::mutex> guard(g_tracesMutex);
        for (size_t i = 0; i < lines.size(); ++i)
            if (whole ? lines[i] == text : lines[i].rfind(text, 0) == 0)
                return int(i);
        return -1;
    }
};

// The lines in said must each appear in full, in whatever order. notSaid is searched for inside
// every line, so a fragment such as "assume" excludes both the on-line and the off-line message.
TEST(Tethra10, TheLogSaysWhyEachDiscoveredLoggerIsListedAsItIs)
{
    EnsureBluezTestApplication();
    SHost host;
    QBTWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    struct SCase {
        const char* name;
        QBluetoothDeviceInfo::CoreConfigurations reported;
        std::vector<std::string> said;
        std::string notSaid;
    };
    const auto both = QBluetoothDeviceInfo::BaseRateCoreConfiguration | QBluetoothDeviceInfo::LowEnergyCoreConfiguration;
    const SCase cases[] = {
        {"Korb6_000000001", QBluetoothDeviceInfo::BaseRateCoreConfiguration,
         {"QBTWin10BLEDeviceDiscoveryRunnable::onDeviceDiscovered - Korb6_000000001 [00:00:00:00:00:01], 2",
          "emit newDevInfo - Korb6_000000001 [00:00:00:00:00:01], 2", "BLE slot QBTWin10Plugin::onNewDevInfo entered.",
          "QBTWin10Plugin::handleNewDevInfo - Korb6 not le. Have made le.",
          "QBTWin10Plugin::handleNewDevInfo - new BLE device - assume on-line"},
         "New classic device"},
        {"VT5_000000002", QBluetoothDeviceInfo::LowEnergyCoreConfiguration,
         {"QBTWin10Plugin::handleNewDevInfo - VT5 not Classic. Have made Classic.",
          "QBTWin10Plugin::handleNewDevInfo - New classic device - assume off-line"},
         "BLE device"},
        // Both kinds reported: classic only, without saying it was made so.
        {"Amb3_000000003", both, {"QBTWin10Plugin::handleNewDevInfo - New classic device - assume off-line"},
         "Have made Classic"},
        {"Thermo_000000004", both, {"QBTWin10Plugin::handleNewDevInfo - Not a Vantrel device [Thermo_000000004, "
                                    "00:00:00:00:00:04]"},
         "assume"},
    };
    // Raised before each use, so the rows get addresses 1 to 4, which are the ones written into
    // the expected texts, and each device is new to the list.
    quint64 address = 0;
    for (const SCase& c : cases) {
        // A fresh collector for each row, so that a line logged for an earlier device cannot
        // satisfy or spoil this one.
        STraces traces;
        QBluetoothDeviceInfo device(QBluetoothAddress(++address), c.name, 0);
        device.setCoreConfigurations(c.reported);
        plugin.onNewDevInfo(device);
        for (const std::string& line : c.said)
            EXPECT_TRUE(traces.Has(line)) << c.name << ": " << line;
        EXPECT_TRUE(std::none_of(traces.lines.begin(), traces.lines.end(),
                                 [&c](const std::string& line) { return line.find(c.notSaid) != std::string::npos; }))
            << c.name;
    }
    // Seen again, the classic logger keeps what its last service search found.
    STraces traces;
    // The same address as the second row, which sits at index 1, this time without a reported
    // kind. The log calls it existing and classic, and its completeness stays at 2.
    QBluetoothDeviceInfo again(QBluetoothAddress(quint64(2)), "VT5_000000002", 0);
    plugin.onNewDevInfo(again);
    EXPECT_TRUE(traces.Has("QBTWin10Plugin::handleNewDevInfo - Existing Classic device index = 1 - Completeness = 2"));
    EXPECT_EQ(host.list.findByIndex(1).serviceUuidsCompleteness(), 2);
}

// A low-energy search says in the log how it started and ended, and why it
// failed; its end is reported once however many ways the agent reports it.
TEST(Tethra10, TheLowEnergySearchReportsItsEndOnceAndSaysWhyItFailed)
{
    // The search asks the stand-in BlueZ, which has no adapter: it fails at
    // once.
    if (!FakeBluez::Available())
        FAIL() << "dbus-daemon or python3-dbusmock is missing (scripts/deps.sh installs them)";
    FakeBluez::Reset();
    // Two kinds of failure have a sentence of their own; the third is given by the name of its
    // enum value.
    const struct {
        QBluetoothDeviceDiscoveryAgent::Error error;
        const char* said;
    } kinds[] = {
        {QBluetoothDeviceDiscoveryAgent::PoweredOffError,
         "The Bluetooth adaptor is powered off, power it on before doing discovery."},
        {QBluetoothDeviceDiscoveryAgent::InputOutputError, "Writing or reading from the device resulted in an error."},
        {QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError, "Error: InvalidBluetoothAdapterError"},
    };
    for (const auto& kind : kinds)
        EXPECT_EQ(QBTWin10Plugin::BLEScanErrorText(kind.error).toStdString(), kind.said);

    SHost host;
    QBTWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    QSignalSpy done(&plugin, SIGNAL(bleDiscoveryCompleted()));
    // The second round shows that a search can be started again after the first has ended. The spy
    // lives across both rounds, so it must hold exactly as many signals as rounds have run, while
    // the traces begin empty each time.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        STraces traces;
        ASSERT_TRUE(plugin.startBLEDeviceDiscovery());
        // Unlike the classic search, which refuses a second start with false, this one answers
        // true while it already runs. That is why the line "returning 1" is expected twice,
        // although only one end follows.
        ASSERT_TRUE(plugin.startBLEDeviceDiscovery()) << "a second start leaves the first search running";
        EXPECT_EQ(std::count(traces.lines.begin(), traces.lines.end(),
                             "QBTWin10Plugin::startBLEDeviceDiscovery() returning 1"),
                  2);
        EXPECT_TRUE(plugin.stopBLEDiscovery());
        EXPECT_TRUE(traces.Has("QBTWin10Plugin::stopBLEDiscovery called"));
        EXPECT_TRUE(traces.Has("QBTWin10Plugin::stopBLEDiscovery calling discoveryTaskBLEDevice stop()"));
        EXPECT_TRUE(traces.Has("QBTWin10BLEDeviceDiscoveryRunnable::stop() called."));
        ASSERT_TRUE(SpinFor([&] { return done.size() == round; }, 10000));
        // The condition is never true, so this simply runs the event loop for 200 ms. A second
        // completion still queued would be delivered now and be caught by the count below; without
        // the pause the check could pass too early.
        SpinFor([] { return false; }, 200);
        EXPECT_EQ(done.size(), round) << "the end is reported once";
        EXPECT_FALSE(plugin.isBLEDiscoveryRunning());
        EXPECT_EQ(std::count(traces.lines.begin(), traces.lines.end(),
                             "QBTWin10Plugin::onBLEDeviceDiscoveryCompleted() valid"),
                  1);
    }
}

// Each connection the plug-in registers is named in the log with its
// handle, device and address, the low-energy ones as the serial port's; the
// service list names what it hands out.
TEST(Tethra10, TheLogNamesEachConnectionAndServiceListItHandsOut)
{
    EnsureBluezTestApplication();
    SHost host;
    RecordingWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    // The names decide the route here as well: the Korb6 goes by low energy and gets handle 0, the
    // VT5 goes classic and gets handle 1. Handles count up over both kinds of connection.
    const int korb6 = host.Add("00:00:00:00:00:01", "Korb6_000000001", 1);
    const int vt5 = host.Add("00:00:00:00:00:02", "VT5_000000002", 2);
    STraces traces;
    EXPECT_EQ(plugin.openSocket(7, korb6), 0);
    EXPECT_EQ(plugin.openSocket(7, vt5), 1);
    EXPECT_TRUE(traces.Has("VSP Added handle 0 for device 0"));
    EXPECT_TRUE(traces.Has("VSP end connect to addr 00:00:00:00:00:01"));
    EXPECT_TRUE(traces.Has("Added handle 1 for device 1"));
    EXPECT_TRUE(traces.Has("end connect to addr 00:00:00:00:00:02"));
    // The third device of the list, hence index 2 below. It comes with one service already known,
    // so the list can be handed out without a search.
    BluetoothDeviceInfo withServices(BluetoothAddress(quint64(3)), "Korb6_000000003", 0);
    withServices.setCoreConfigurations(1);
    withServices.setServiceUuids({BluetoothServiceInfo::fullUuid(0x180F)}, 0);
    host.list.addOrUpdate(withServices);
    QStringList* list = nullptr;
    ASSERT_EQ(plugin.GetServicesList(2, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(traces.Has("QBTWin10Plugin::GetServicesList - found 1 services"));
    EXPECT_TRUE(traces.Has("QBTWin10Plugin::GetServicesList - [0] " + list->front().toStdString()));
    // The plug-in allocates the list and the caller must delete it.
    delete list;
}

// The classic plug-in's log says the same of each logger its enumeration
// finds: new ones off-line, known ones as their last service search left
// them.
TEST(Tethra8, TheLogSaysWhetherAFoundLoggerIsNewOrKnown)
{
    EnsureBluezTestApplication();
    SHost host;
    QBTWin8Plugin plugin;
    plugin.setServiceDialog(&host);
    // Known beforehand with completeness 0, as if a service search had found it. Finding the
    // device again must leave that value alone, while the new logger starts with 2.
    host.Add("00:00:00:00:00:01", "Amb3_000000001", 2, 0);
    {
        STraces traces;
        // Emits the signal that the enumeration would send, so the handling of a found device is
        // tested without a search or an adapter.
        for (const auto& [address, name] :
             {std::pair<quint64, const char*>{1, "Amb3_000000001"}, {2, "Korb3_000000002"}})
            emit plugin.classicDeviceFound(BluetoothDeviceInfo(BluetoothAddress(address), name, 0));
        // Lets the event loop deliver the signals if they were queued; the log and the list are
        // read only after that.
        QCoreApplication::processEvents();
        EXPECT_TRUE(traces.Has("QBTWin8Plugin::run - Existing Classic device index = 0 - Completeness = 0"));
        EXPECT_TRUE(traces.Has("QBTWin8Plugin::run - New classic device - assume off-line"));
    }
    ASSERT_EQ(host.list.count(), 2);
    EXPECT_EQ(host.list.findByIndex(0).serviceUuidsCompleteness(), 0);
    EXPECT_EQ(host.list.findByIndex(1).serviceUuidsCompleteness(), 2);
}

TEST(Tethra8, ClassicOnlyWithItsOwnTexts)
{
    EnsureBluezTestApplication();
    SHost host;
    QBTWin8Plugin plugin;
    plugin.setServiceDialog(&host);
    // Listed with both kind bits, yet this plug-in shows it as classic: the entry below ends in
    // C0.
    host.Add("00:00:00:00:00:01", "Amb3_000000001", 3, 2);
    EXPECT_EQ(plugin.pluginName(), "libTethra8.so");
    EXPECT_FALSE(plugin.supportsBLE());
    EXPECT_FALSE(plugin.startBLEDeviceDiscovery());
    EXPECT_EQ(plugin.deviceName(-1), "*** Invalid index ***");
    EXPECT_EQ(plugin.deviceList(0), QStringList{"00:00:00:00:00:01,Amb3_000000001,C0"});
    QStringList* list = nullptr;
    // The refused request leaves the caller's pointer null, so there is nothing to delete.
    EXPECT_EQ(plugin.GetServicesList(0, &list), 10004);
    EXPECT_EQ(list, nullptr);
    // Without a connection a listed device is not removed.
    EXPECT_FALSE(plugin.removeDeviceByAddress("00:00:00:00:00:01"));
    EXPECT_EQ(plugin.validDeviceCount(0), 1);
}

// The service search asks each classic device of the list for its
// services: the UUIDs they give are kept with the device (and listed to the
// server), and a device is in range only when one of them is complete.
// Devices that are not classic are not asked.
TEST(BluezPlugin, TheServiceSearchKeepsEachDevicesServicesAndWhetherItIsInRange)
{
    EnsureBluezTestApplication();
    SHost host;
    QBTWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    struct SCase {
        const char* address;
        int configuration;
        // What the probe returns when asked for this address. The low-energy row has a complete
        // record here on purpose: had that device been asked, it would wrongly end up in range.
        QList<BluetoothServiceInfo> answer;
        QStringList listed;
        bool inRange;
    };
    const QString serial = BluetoothServiceInfo::fullUuid(0x1101).toString().toUpper();
    const QString other = BluetoothServiceInfo::fullUuid(0x1200).toString().toUpper();
    const SCase cases[] = {
        {"00:11:22:33:44:01", BluetoothDeviceInfo::Classic, {ServiceRecord(0x1200, false), ServiceRecord(0x1101, true)},
         {other, serial}, true},
        {"00:11:22:33:44:02", BluetoothDeviceInfo::Classic, {ServiceRecord(0x1200, false)}, {other}, false},
        {"00:11:22:33:44:03", BluetoothDeviceInfo::Classic, {}, {}, false},
        {"00:11:22:33:44:04", BluetoothDeviceInfo::LowEnergy, {ServiceRecord(0x1101, true)}, {}, false},
    };
    QList<quint64> asked;
    // The last digit of the address completes the name to nine digits, as in VT5_000000001, so the
    // list takes it as a logger. All start as unavailable, so a device in range afterwards can
    // only owe it to the search.
    for (const SCase& c : cases)
        host.Add(c.address, qPrintable(QString("VT5_00000000%1").arg(QString(c.address).right(1))), c.configuration,
                 BluetoothDeviceInfo::Unavailable);
    // Stands in for the query over the air. It refers to asked and cases of this test, so both
    // must outlive the search; the wait for the completion signal sees to that.
    plugin.setServiceProbe([&](quint64 address) {
        asked << address;
        for (const SCase& c : cases)
            if (BluetoothAddress(QString(c.address)).toUInt64() == address)
                return c.answer;
        return QList<BluetoothServiceInfo>{};
    });
    QSignalSpy done(&plugin, SIGNAL(serviceDiscoveryCompleted()));
    ASSERT_TRUE(plugin.startServiceDiscovery());
    ASSERT_TRUE(SpinFor([&] { return done.size() == 1; }, 5000));
    // Three of the four rows are classic; the low-energy one must not reach the probe.
    EXPECT_EQ(asked.size(), 3);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.address);
        const int index = host.list.indexOfAddress(QString(c.address));
        QStringList* listed = nullptr;
        // The request succeeds for a device without services too and gives an empty list, not
        // null, so each row has a list to delete.
        ASSERT_EQ(plugin.GetServicesList(index, &listed), 0);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(*listed, c.listed);
        delete listed;
        EXPECT_EQ(host.list.findByIndex(index).serviceUuidsCompleteness() == BluetoothDeviceInfo::Complete, c.inRange);
    }
}

// A stop that comes while a device is queried lets that device's answer be
// stored; the devices after it are not queried, and the end is reported.
TEST(BluezPlugin, AStopDuringTheServiceSearchFinishesTheDeviceUnderQuery)
{
    EnsureBluezTestApplication();
    SHost host;
    QBTWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    const char* const addresses[] = {"00:11:22:33:44:11", "00:11:22:33:44:12", "00:11:22:33:44:13"};
    for (const char* address : addresses)
        host.Add(address, qPrintable(QString("VT5_00000001%1").arg(QString(address).right(1))),
                 BluetoothDeviceInfo::Classic, BluetoothDeviceInfo::Unavailable);
    QList<quint64> asked;
    // Calling stop from inside the probe makes the timing certain: the stop always falls while a
    // device is under query, with no need for sleeps. The complete answer returned after it must
    // still be stored.
    plugin.setServiceProbe([&](quint64 address) {
        asked << address;
        plugin.stopClassicServiceDiscovery();
        return QList<BluetoothServiceInfo>{ServiceRecord(0x1101, true)};
    });
    QSignalSpy done(&plugin, SIGNAL(serviceDiscoveryCompleted()));
    ASSERT_TRUE(plugin.startServiceDiscovery());
    ASSERT_TRUE(SpinFor([&] { return done.size() == 1; }, 5000));
    ASSERT_EQ(asked.size(), 1);
    const int first = host.list.indexOfAddress(QString(addresses[0]));
    EXPECT_EQ(host.list.findByIndex(first).serviceUuidsCompleteness(), int(BluetoothDeviceInfo::Complete))
        << "the device under query is stored in range";
    for (const char* address : {addresses[1], addresses[2]}) {
        const int index = host.list.indexOfAddress(QString(address));
        EXPECT_EQ(host.list.findByIndex(index).serviceUuidsCompleteness(), int(BluetoothDeviceInfo::Unavailable))
            << address << " was not queried and stays off-line";
    }
    // A new search runs again from the first device.
    ASSERT_TRUE(plugin.startServiceDiscovery());
    // The probe stops this run after one device as well, so the two runs make two queries in all.
    // A stop request left over from the first run would have kept the count at one.
    ASSERT_TRUE(SpinFor([&] { return done.size() == 2; }, 5000));
    EXPECT_EQ(asked.size(), 2);
}

TEST(FakeBluez, NoAdapterMeansNoRadio)
{
    if (!FakeBluez::Available())
        FAIL() << "dbus-daemon or python3-dbusmock is missing (scripts/deps.sh installs them)";
    FakeBluez::Reset();
    SHost host;
    QBTWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    EXPECT_FALSE(plugin.isLocalRadioValid());
    // The adapter appears after the plug-in was made and after it has answered false, so the
    // answer must follow BlueZ's present state and not one remembered from the first call.
    FakeBluez::AddAdapter("hci0");
    EXPECT_TRUE(plugin.isLocalRadioValid());
}

TEST(FakeBluez, ADiscoveryListsLoggersAndPairingGoesThroughBluez)
{
    if (!FakeBluez::Available())
        FAIL() << "dbus-daemon or python3-dbusmock is missing (scripts/deps.sh installs them)";
    FakeBluez::Reset();
    FakeBluez::AddAdapter("hci0");
    FakeBluez::AddDevice("hci0", "00:11:22:33:44:55", "VT5_123456789");
    // Has eight digits instead of nine, so the search sees it but the list expected below holds
    // just the other device.
    FakeBluez::AddDevice("hci0", "00:11:22:33:44:66", "VT5_12345678");
    // A static setting that applies to plug-ins made later in the process as well. The short time
    // keeps the search well within the 5 s wait.
    BluezPlugin::setInquiryTime(100);
    SHost host;
    QBTWin8Plugin plugin;
    plugin.setServiceDialog(&host);
    ASSERT_TRUE(plugin.isLocalRadioValid());
    QSignalSpy completed(&plugin, SIGNAL(classicDiscoveryCompleted()));
    ASSERT_TRUE(plugin.startClassicDeviceDiscovery());
    EXPECT_FALSE(plugin.startClassicDeviceDiscovery());
    ASSERT_TRUE(SpinFor([&] { return completed.size() == 1; }, 5000));
    EXPECT_EQ(plugin.deviceList(0), QStringList{"00:11:22:33:44:55,VT5_123456789,C0"});
    // The service search finds it in range.
    plugin.setServiceProbe([](quint64 address) {
        // The address as a number has its first byte highest, so 00:11:22:33:44:55 becomes
        // 0x001122334455. Another address would get no services and stay out of range.
        return address == 0x001122334455ull ? QList<BluetoothServiceInfo>{ServiceRecord(0x1101, true)}
                                            : QList<BluetoothServiceInfo>{};
    });
    QSignalSpy services(&plugin, SIGNAL(serviceDiscoveryCompleted()));
    ASSERT_TRUE(plugin.startServiceDiscovery());
    ASSERT_TRUE(SpinFor([&] { return services.size() == 1; }, 5000));
    EXPECT_TRUE(plugin.isDeviceInRange(0));

    EXPECT_FALSE(plugin.isDevicePaired(0));
    EXPECT_TRUE(plugin.pairing(0, true));
    EXPECT_TRUE(plugin.isDevicePaired(0));
    EXPECT_TRUE(plugin.pairing(0, false));  // unpairing forgets the device in BlueZ
    EXPECT_FALSE(plugin.isDevicePaired(0));
    // With the device forgotten, BlueZ has no object for this address and the path is empty. That
    // is why the next pairing fails, although the logger is still in the plug-in's own list.
    EXPECT_TRUE(BluezStack::instance().devicePath(0x001122334455ull).isEmpty());
    EXPECT_FALSE(plugin.pairing(0, true));  // BlueZ no longer knows it
}

// The agent confirms only when two things hold: the device is the one set as being paired, and its
// name passes the name check. The four requests miss both or one of them, or meet both, so each
// condition is seen to count by itself.
TEST(FakeBluez, OurAgentAcceptsOnlyOurOwnPairingOfALogger)
{
    if (!FakeBluez::Available())
        FAIL() << "dbus-daemon or python3-dbusmock is missing (scripts/deps.sh installs them)";
    FakeBluez::Reset();
    FakeBluez::AddAdapter("hci0");
    const QString logger = FakeBluez::AddDevice("hci0", "00:11:22:33:44:55", "VT5_123456789");
    const QString phone = FakeBluez::AddDevice("hci0", "00:11:22:33:44:77", "Phone");
    BluezStack& stack = BluezStack::instance();
    // Four characters of prefix and nine digits make 13. "Phone" fails this check even when it is
    // set as the device being paired.
    stack.setNameCheck([](const QString& name) { return name.startsWith("VT5_") && name.size() == 13; });
    ASSERT_TRUE(stack.registerAgent());
    // BlueZ asks the agent as it would during a pairing (the mock never does).
    QDBusConnection caller = QDBusConnection::connectToBus(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"), "agent-caller");
    auto ask = [&](const QString& device) {
        // Addressed to the unique name of this process's system bus connection, since the agent is
        // an object on that connection and not a service with a well-known name.
        QDBusMessage call = QDBusMessage::createMethodCall(QDBusConnection::systemBus().baseService(),
                                                           BluezPairingAgent::kPath, "org.bluez.Agent1",
                                                           "RequestConfirmation");
        // BlueZ passes an object path and an unsigned 32-bit passkey. The u suffix matters: a
        // plain int would give the call a different D-Bus signature.
        call.setArguments({QVariant::fromValue(QDBusObjectPath(device)), 123456u});
        // Only a normal reply counts as consent. A refusal arrives as an error message, and so
        // does a call left unanswered for 5 s; both give false.
        return caller.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    };
    EXPECT_FALSE(ask(logger));  // no pairing of ours runs
    stack.agent()->setPairingDevice(logger);
    EXPECT_TRUE(ask(logger));
    EXPECT_FALSE(ask(phone));   // another device
    stack.agent()->setPairingDevice(phone);
    EXPECT_FALSE(ask(phone));   // not a logger's name
    // The stack is a single instance shared by the process, so the pairing device is cleared and
    // no later test meets an agent that still expects one.
    stack.agent()->setPairingDevice(QString());
    QDBusConnection::disconnectFromBus("agent-caller");
}

TEST(PluginFiles, EachFileGivesItsFactoryAndObjects)
{
    EnsureBluezTestApplication();
    struct {
        const char* file;
        const char* name;
        bool lowEnergy;
    } cases[] = {{KALVIX_TETHRA10, "libTethra10.so", true},
                 {KALVIX_TETHRA8, "libTethra8.so", false},
                 {KALVIX_TETHRA7, "libTethra7.so", false}};
    for (const auto& c : cases) {
        QPluginLoader loader(c.file);
        auto* factory = qobject_cast<BTInterfaceFactory*>(loader.instance());
        ASSERT_NE(factory, nullptr) << qPrintable(loader.errorString());
        QObject parent;
        // The pointer owns the plug-in, which is right only because create does not make it a
        // child of the given parent; otherwise both would delete it. The check of parent() below
        // guards this.
        std::unique_ptr<BTInterface> plugin(factory->create(&parent));
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->pluginName(), c.name);
        EXPECT_EQ(plugin->supportsBLE(), c.lowEnergy);
        EXPECT_EQ(plugin->getObject()->parent(), nullptr);  // not the given parent's child
        // The cast works through Qt's meta-object, so it succeeds only if the plug-in's class
        // declares the interface to Qt, not merely by inheriting from it.
        EXPECT_NE(qobject_cast<BTInterface*>(plugin->getObject()), nullptr);
    }
}

TEST(Tethra10, GattRequestsRefusedBeforeAnyRadioContact)
{
    EnsureBluezTestApplication();
    SHost host;
    QBTWin10Plugin plugin;
    plugin.setServiceDialog(&host);
    host.Add("00:00:00:00:00:01", "VT5_000000001", 2);
    BluetoothDeviceInfo korb(BluetoothAddress(quint64(2)), "Korb6_000000002", 0);
    korb.setCoreConfigurations(1);
    // The service is given in lower case and comes back from GetServicesList in upper case and
    // braces. Known services are enough for the refusals below, so no connection is needed.
    korb.setServiceUuids({QUuid("{569a1101-b87f-490c-92cb-11ba5ea5167c}")}, 1);
    host.list.addOrUpdate(korb);
    QStringList* list = nullptr;
    QByteArray value;
    // The checks have an order: an index outside the list gives 10002, a classic device 10012, and
    // a service that is not among the device's listed ones 10013.
    EXPECT_EQ(plugin.GetCharacteristicsList(9, "{569A1101-B87F-490C-92CB-11BA5EA5167C}", &list), 10002);
    EXPECT_EQ(plugin.GetCharacteristicsList(0, "{569A1101-B87F-490C-92CB-11BA5EA5167C}", &list), 10012);
    // The device does have this service, but the text must match the listed form with its braces.
    // The next call has the right form and names a service that the device does not list; both end
    // in 10013.
    EXPECT_EQ(plugin.ReadCharacteristic(1, "569a1101-b87f-490c-92cb-11ba5ea5167c", "x", &value), 10013);  // no braces
    EXPECT_EQ(plugin.WriteCharacteristic(1, "{0000180A-0000-1000-8000-00805F9B34FB}", "x", "v"), 10013);
    EXPECT_EQ(plugin.lastError(), 10013);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(plugin.GetServicesList(1, &list), 0);
    EXPECT_EQ(*list, QStringList{"{569A1101-B87F-490C-92CB-11BA5EA5167C}"});
    delete list;
}

namespace {

// A link that never reports anything.
class SSilentSocket : public BTDeviceSocket
{
public:
    // Stays at connecting and emits no signal, so nothing but the time limit can end a wait on it.
    int socketState() const override { return Connecting; }
    bool isClassic() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return 0; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

}  // namespace

TEST(BluezPlugin, AConnectWithoutOutcomeEndsAtItsBound)
{
    EnsureBluezTestApplication();
    SSilentSocket silent;
    QElapsedTimer timer;
    timer.start();
    STraces traces;
    // The empty function is the step that would start the connection; here it starts nothing. The
    // last argument is put before each log line, which marks the attempt as one for the serial
    // port.
    EXPECT_FALSE(BluezPlugin::waitForConnection(&silent, [] {}, 300, "VSP "));
    // The log says what the attempt lacked.
    EXPECT_TRUE(traces.Has("VSP did not get onConnected signal"));
    EXPECT_FALSE(traces.Has("VSP got onDisconnected signal"));
    // The bound is 300 ms; the 20 ms below it allow for timers that fire a little early. The upper
    // limit shows that the bound passed in was used and not the default of 20 s.
    EXPECT_GE(timer.elapsed(), 280);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(BluezPlugin::kConnectTimeoutMs, 20000);
}

TEST(FakeBluez, Tethra8PairsConnectsOverRfcommAndUnpairsOnClose)
{
    if (!FakeBluez::Available())
        FAIL() << "dbus-daemon or python3-dbusmock is missing (scripts/deps.sh installs them)";
    FakeBluez::Reset();
    FakeBluez::AddAdapter("hci0");
    FakeBluez::AddDevice("hci0", "00:11:22:33:44:55", "VT5_123456789");
    SHost host;
    const int index = host.Add("00:11:22:33:44:55", "VT5_123456789", 2);
    QBTWin8Plugin plugin;
    plugin.setServiceDialog(&host);
    // The pair replaces the radio link: the plug-in gets fds[0] and the test plays the logger on
    // fds[1]. What one end writes, the other reads.
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    plugin.setClassicSocketMaker([&] {
        auto* socket = new BluetoothSocket;
        // A fixed channel takes the place of asking the device for it, so the connection needs no
        // service query.
        socket->setChannelFinder([](const BluetoothAddress&) { return 1; });
        // Reports success with 0 and hands over fds[0]. From then on that end is the socket's, and
        // the test closes only fds[1].
        socket->setConnector([&](int* fd, const BluetoothAddress&, int) {
            *fd = fds[0];
            return 0;
        });
        return socket;
    });
    const int handle = plugin.openSocket(3, index);
    ASSERT_EQ(handle, 0);
    EXPECT_TRUE(plugin.isDevicePaired(index));  // paired before the connection
    EXPECT_EQ(plugin.writeSocket(3, index, "[QSTAT]]", 0), 8);
    char buffer[16] = {};
    EXPECT_EQ(::read(fds[1], buffer, sizeof buffer), 8);
    ::write(fds[1], "answer", 6);
    // The bytes reach the plug-in through its event loop, so the test runs it until all six of
    // "answer" are available. Reading at once could find nothing or only a part.
    ASSERT_TRUE(SpinFor([&] { return plugin.socketBytesAvailable(3, index) == 6; }, 2000));
    QByteArray data;
    EXPECT_EQ(plugin.readSocket(3, index, &data, 100, 0), 6);
    EXPECT_EQ(data, "answer");
    EXPECT_TRUE(plugin.closeSocket(3, index));
    // The marker is still readable after the close, because bytes already sent stay in the pair's
    // buffer. The marker goes out before the device is unpaired, while the link still exists.
    EXPECT_EQ(::read(fds[1], buffer, sizeof buffer), 8);  // the close marker
    EXPECT_EQ(QByteArray(buffer, 8), "[QBTCL]]");
    EXPECT_FALSE(plugin.isDevicePaired(index));  // unpaired after it
    ::close(fds[1]);
}

TEST(FakeBluez, APluginGoesOnlyAfterItsSearchHasEnded)
{
    if (!FakeBluez::Available())
        FAIL() << "dbus-daemon or python3-dbusmock is missing (scripts/deps.sh installs them)";
    FakeBluez::Reset();
    FakeBluez::AddAdapter("hci0");
    // Long enough that the search is still running when the plug-in is destroyed: of the 300 ms
    // about 250 are left after the sleep, and at least 200 are demanded below.
    BluezPlugin::setInquiryTime(300);
    SHost host;
    QElapsedTimer timer;
    {
        QBTWin10Plugin plugin;
        plugin.setServiceDialog(&host);
        ASSERT_TRUE(plugin.startClassicDeviceDiscovery());
        QThread::msleep(50);  // the search is under way
        // The timer starts just before the end of the block, so it measures how long the
        // destructor waits. The sleep before it runs no events, so no completion can be handled in
        // the meantime.
        timer.start();
    }
    // The search ran to its end before the object went (and its completion,
    // queued to the object, went with it).
    EXPECT_GE(timer.elapsed(), 200);
    // Runs the event loop once more, so that a call still queued for the destroyed object would
    // show itself here and not in a later test.
    SpinFor([] { return false; }, 50);
    BluezPlugin::setInquiryTime(100);
}

// The classic and service searches say in the log, in each plug-in's own
// words, how they started, what they found, whom they skipped, where a stop
// ended them, and that each device was stored before the end was reported.
TEST(FakeBluez, TheSearchesSayInTheLogHowTheyRan)
{
    if (!FakeBluez::Available())
        FAIL() << "dbus-daemon or python3-dbusmock is missing (scripts/deps.sh installs them)";
    struct SCase {
        const char* plugin;
        // Makes the plug-in of the row. The result is a bare pointer, which the test takes into a
        // unique_ptr at once.
        std::function<BluezPlugin*()> make;
        std::vector<std::string> classicLines;
        // The beginning of a line that ends with the measured time, so it is looked up by its
        // start and not as a whole.
        std::string took;
        std::string deviceTask;
        std::string stopLine;
        std::string quitLine;
    };
    const SCase cases[] = {
        {"QBTWin10Plugin",
         [] { return new QBTWin10Plugin; },
         {"QBTWin10ClassicDeviceDiscoveryRunnable: entry", "Doing Classic disco: win-bluetooth discovery too.",
          "Classic disco: win-bluetooth: discovered 1 devices", "QBTWin10ClassicDeviceDiscoveryRunnable: exit"},
         "Classic win-bluetooth device discovery took ",
         "QBTWin10ClassicServiceDiscoveryRunnable",
         "QBTWin10Plugin::stopClassicServiceDiscovery calling discoveryTaskClassicService stop()",
         "QBTWin10ServiceDiscoveryRunnable::run() m_bEnableDiscovery = 1, m_bStop = 1. Quitting Classic Service Scan."},
        {"QBTWin8Plugin",
         [] { return new QBTWin8Plugin; },
         {"QBTWin8DeviceDiscoveryRunnable: entry", "Classic disco: discovered 1 devices",
          "QBTWin8DeviceDiscoveryRunnable: exit"},
         "Classic device discovery took ",
         "QBTWin8ClassicServiceDiscoveryRunnable",
         "QBTWin8Plugin::stopClassicServiceDiscovery calling discoveryTaskService stop()",
         "QBTWin8ServiceDiscoveryRunnable::run() m_bEnableDiscovery = 1, m_bStop = 1. Quitting Classic Service Scan."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.plugin);
        const std::string plugin = c.plugin;
        FakeBluez::Reset();
        FakeBluez::AddAdapter("hci0");
        FakeBluez::AddDevice("hci0", "00:11:22:33:44:55", "VT5_123456789");
        BluezPlugin::setInquiryTime(100);
        SHost host;
        // Listed first, a low-energy logger that the service search skips;
        // the last classic one is never asked, as the stop comes first.
        host.Add("00:00:00:00:00:01", "Korb6_000000001", BluetoothDeviceInfo::LowEnergy, 1);
        std::unique_ptr<BluezPlugin> owner(c.make());
        BluezPlugin& p = *owner;
        p.setServiceDialog(&host);
        ASSERT_TRUE(p.isLocalRadioValid());
        STraces traces;
        // Nothing runs: a stop says only that it was called.
        EXPECT_TRUE(p.stopClassicDiscovery());
        EXPECT_TRUE(traces.Has(plugin + "::stopClassicDiscovery called"));
        // A negative place means that no line starts this way: with nothing running, the stop does
        // not go on to a task.
        EXPECT_LT(traces.At(plugin + "::stopClassicDiscovery calling", false), 0);

        QSignalSpy classicDone(&p, SIGNAL(classicDiscoveryCompleted()));
        ASSERT_TRUE(p.startClassicDeviceDiscovery());
        // Refused while the first search runs. This call produces the line "returning 0" that is
        // expected below next to "returning 1".
        EXPECT_FALSE(p.startClassicDeviceDiscovery());
        ASSERT_TRUE(SpinFor([&] { return classicDone.size() == 1; }, 5000));
        for (const std::string& line :
             {plugin + "::startClassicDeviceDiscovery() entered", plugin + "::startClassicDeviceDiscovery() returning 1",
              plugin + "::startClassicDeviceDiscovery() returning 0", plugin + "::onClassicDeviceDiscoveryCompleted() exit"})
            EXPECT_TRUE(traces.Has(line)) << line;
        for (const std::string& line : c.classicLines)
            EXPECT_TRUE(traces.Has(line)) << line;
        EXPECT_GE(traces.At(c.took, false), 0);
        const int found = traces.At("Classic slot " + plugin + "::onNewClassicDevInfo entered.");
        ASSERT_GE(found, 0);
        EXPECT_LT(found, traces.At(plugin + "::onClassicDeviceDiscoveryCompleted() entered"))
            << "the device is stored before the end is reported";
        // Added after the device search, so the list now holds the Korb6 at 0, the found logger at
        // 1 and this one at 2. The service search goes through them in that order.
        host.Add("00:11:22:33:44:77", "VT5_123456780", BluetoothDeviceInfo::Classic, 2);

        QList<quint64> asked;
        // The stop falls during the query of the second entry, and the empty answer makes that
        // device not in range. The log must therefore show the stop first, then the result, then
        // the early end.
        p.setServiceProbe([&](quint64 address) {
            asked << address;
            p.stopClassicServiceDiscovery();
            return QList<BluetoothServiceInfo>{};
        });
        QSignalSpy serviceDone(&p, SIGNAL(serviceDiscoveryCompleted()));
        ASSERT_TRUE(p.startServiceDiscovery());
        ASSERT_TRUE(SpinFor([&] { return serviceDone.size() == 1; }, 5000));
        // Exactly one address: the low-energy logger before it was skipped, and the stop came
        // before the one after it.
        EXPECT_EQ(asked, QList<quint64>{0x001122334455ull});
        const std::string& task = c.deviceTask;
        // The start's last line and the task's first ones come from two
        // threads: in either order.
        EXPECT_TRUE(traces.Has(plugin + "::startServiceDiscovery() returning 1"));
        const std::vector<std::string> serviceLines = {
            task + " - device Korb6_000000001, config = 1",
            task + " - Skipping service disco.",
            task + " - classic service discovery for VT5_123456789 [00:11:22:33:44:55]",
            plugin + "::stopClassicServiceDiscovery called",
            c.stopLine,
            "DEVICE: 00:11:22:33:44:55",
            task + " - device is NOT in range.",
            c.quitLine,
            plugin + "::onServiceDiscoveryCompleted() entered",
        };
        // Each line must stand after the one before it. A missing line has place -1 and fails, but
        // max keeps the last good place: with places 3, -1 and 7, only the second fails and 7 is
        // still compared with 3.
        int previous = -1;
        for (const std::string& line : serviceLines) {
            const int at = traces.At(line);
            EXPECT_GT(at, previous) << line;
            previous = std::max(previous, at);
        }
        EXPECT_LT(traces.At(task + " - classic service discovery for VT5_123456780", false), 0);
        EXPECT_EQ(host.list.findByIndex(1).serviceUuidsCompleteness(), int(BluetoothDeviceInfo::Unavailable));
    }
}
