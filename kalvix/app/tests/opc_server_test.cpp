#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"
#include "kalvix/testing/scoped_program_version.h"
#include "kalvix/app/tests/app_test_folder.h"
#include "platform/opc/ua_binary_reader.h"
#include "platform/opc/ua_client.h"
#include "platform/opc/ua_server.h"
#include "platform/opc/ua_status_codes.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace opc_server_test {

namespace {

const SOPCKitGuid kClassId{0xCECF85F5, 0xFC97, 0x41DC, {0xA3, 0x17, 0x09, 0x17, 0xDA, 0xCB, 0x80, 0x71}};

std::string Kit(const char* variant)
{
    return std::string(KALVIX_OPC_KITS) + "/" + variant + "/WtOPCSvr.so";
}

// A started server on an ephemeral port with the given kit.
struct SStarted {
    COPCServer server;
    int started = 0;
    explicit SStarted(const std::string& kitPath, char separator = ',')
    {
        server.SetClassId(kClassId);
        server.SetKitPath(kitPath);
        server.SetListSeparator(separator);
        server.SetListenAddress("127.0.0.1:0");
        started = server.Start(250);
    }
};

SUaNodeId Tag(const std::string& name)
{
    return SUaNodeId::String(1, name);
}

template <typename F>
F KitFunction(const std::string& path, const char* name)
{
    // The library is loaded already: this only finds it.
    void* kit = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    F f = kit ? reinterpret_cast<F>(::dlsym(kit, name)) : nullptr;
    if (kit)
        ::dlclose(kit);
    return f;
}

} // namespace

TEST(OPCValue, SetFromTextAndBackFollowTheListRules)
{
    struct SCase {
        uint16_t type;
        const char* text;
        COPCValue expected;
        const char* back;
    };
    const auto withIntegers = [](uint16_t type, std::vector<int64_t> v) {
        COPCValue out(type);
        out.integers = std::move(v);
        return out;
    };
    const auto withTexts = [](std::vector<std::string> v) {
        COPCValue out(kOpcArray | kOpcBstr);
        out.texts = std::move(v);
        return out;
    };
    COPCValue reals(kOpcArray | kOpcR4);
    reals.reals = {12.5, 13.0, 0, 14.25};   // the lone blank is a piece too
    COPCValue r8(kOpcR8);
    r8.real = 2.5;
    COPCValue i2(kOpcI2);
    i2.integer = static_cast<int16_t>(70000);
    const SCase cases[] = {
        {kOpcBool, " true", COPCValue::Bool(true), "TRUE"},
        {kOpcBool, "no", COPCValue::Bool(true), "TRUE"},
        {kOpcBool, "FALSE", COPCValue::Bool(false), "FALSE"},
        {kOpcBool, "0", COPCValue::Bool(false), "FALSE"},
        {kOpcI4, "42abc", COPCValue::Int32(42), "42"},
        {kOpcI2, "70000", i2, "4464"},
        {kOpcR4, "1.005", COPCValue::Float(1.005f), "1.00"},
        {kOpcR8, "2.5", r8, "2.5000"},
        {kOpcBstr, "  padded  ", COPCValue::Text("  padded  "), "padded"},
        {kOpcArray | kOpcR4, "12.5, 13.0, , 14.25", reals, "12.50, 13.00, 0.00, 14.25"},
        {kOpcArray | kOpcBstr, "12.5, 13.0, , 14.25", withTexts({"12.5", "13.0", "", "14.25"}), "12.5, 13.0, , 14.25"},
        {kOpcArray | kOpcBstr, "", withTexts({""}), ""},
        {kOpcArray | kOpcI2, "", withIntegers(kOpcArray | kOpcI2, {}), ""},
        {kOpcArray | kOpcI2, "1,2,,3", withIntegers(kOpcArray | kOpcI2, {1, 2, 3}), "1, 2, 3"},
        {kOpcArray | kOpcBool, "TRUE, 1x,false", withIntegers(kOpcArray | kOpcBool, {1, 1, 0}), "TRUE, TRUE, FALSE"},
        {kOpcUI8 + 100, "5", COPCValue(kOpcUI8 + 100), ""},
    };
    for (const SCase& c : cases) {
        COPCValue v(c.type);
        OPCSetValueFromText(v, c.text, true, ',');
        EXPECT_EQ(v, c.expected) << c.type << " '" << c.text << "'";
        EXPECT_EQ(OPCValueToText(v, ','), c.back) << c.type << " '" << c.text << "'";
    }
    EXPECT_EQ(OPCBstrToText(std::string(300, 'x')).size(), 259u);
}

TEST(OPCLoggerTags, NamesAndTexts)
{
    // The number of a logger text, also in the wording live runs are named
    // with (in another language's wording too).
    const struct {
        const char* text;
        const char* wording;
        long number;
    } numbers[] = {
        {"#1234", "Logger #%s", 1234},     {"Logger #1234", "Logger #%s", 1234}, {"1234", "Logger #%s", 1234},
        {"ABC", "Logger #%s", 0},          {"Logger ABC", "Logger #%s", 0},      {"Logger #", "Logger #%s", 0},
        {"Enregistreur 77 (n)", "Enregistreur %s (n)", 77},                      {"12#34", "Logger #%s", 1234},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(OPCLoggerNumberFromText(n.text, n.wording), n.number) << n.text;
    EXPECT_EQ(OPCTagName("Logger1234", kOpcStopped), "Logger1234.Stopped");
    EXPECT_EQ(OPCTagName("Logger1234", 18), "");
    const std::pair<int, const char*> letters[] = {{0, "K"}, {15, "K"}, {1, "B"}, {2, "T"}, {3, "N"}, {4, "S"},
                                                   {5, "R"}, {6, "E"}, {7, "CJ"}, {9, "J"}, {8, "Unknown"}};
    for (const auto& [type, letter] : letters)
        EXPECT_EQ(OPCSensorTypeText(EOPCMeasurement::kTemperature, type), letter) << type;
    EXPECT_EQ(OPCSensorTypeText(EOPCMeasurement::kVoltage, 0), "V");
    EXPECT_EQ(OPCSensorTypeText(EOPCMeasurement::kCurrent, 0), "I");
    EXPECT_EQ(OPCSensorTypeText(EOPCMeasurement::kHumidity, 0), "%RH");
    EXPECT_EQ(OPCSensorTypeText(EOPCMeasurement::kOther, 0), "");
    EXPECT_EQ(OPCCustomUnitText("Kilopascal"), "Kilopasc");
    const auto format = [](double v, int decimals) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        return std::string(text);
    };
    EXPECT_EQ(OPCF0Text({{true, 0, true, 90000}, {true, 7, true, 60000}, {true, 2, false, 1}, {false, 0, true, 1},
                         {true, 9, true, 30000}},
                        ';', format),
              "1.50; 0.50");
}

TEST(OPCServer, LoggerItemsAreCreatedInOrderAndFedFromTexts)
{
    AppTestFolder folder;
    ::setenv("KALVIX_OPC_REGISTRATION_FILE", folder.Path("registration").c_str(), 1);
    SStarted s(KALVIX_OPC_KIT);
    ASSERT_EQ(s.started, 1);
    COPCServer& server = s.server;
    COPCLoggerTags tags(server);
    server.RemoveAllTags();
    EXPECT_FALSE(tags.Create(5, OPCLoggerNumberFromText("ABC")));
    EXPECT_EQ(server.GetTagCount(), 0);
    ASSERT_TRUE(tags.Create(5, 1234));
    ASSERT_EQ(server.GetTagCount(), 18);
    const char* const names[] = {"TransmitterID", "DeviceType", "Stopped", "Readings", "ModuleType", "ModuleUnits",
                                 "ProbeNumbers", "SequenceID", "InternalTemperature", "BatteryType", "BatteryLevel",
                                 "SerialNumber", "SampleInterval", "FirmwareVersion", "RunAlarmsCount",
                                 "LastRunAlarmDescription", "RunAlertsCount", "LastRunAlertDescription"};
    for (int i = 0; i < 18; ++i) {
        COPCTag tag;
        ASSERT_TRUE(server.GetTag(i, tag));
        EXPECT_EQ(tag.name, std::string("Logger1234.") + names[i]);
        EXPECT_NE(tag.handle, 0u);
    }
    COPCTag tag;
    server.GetTag(0, tag);
    EXPECT_EQ(tag.value, COPCValue::Int32(5));
    server.GetTag(1, tag);
    EXPECT_EQ(tag.value, COPCValue::Int32(999));
    server.GetTag(11, tag);
    EXPECT_EQ(server.ValueToText(tag.value), "1234");
    server.GetTag(6, tag);
    EXPECT_EQ(tag.value.Type(), kOpcArray | kOpcI2);
    EXPECT_TRUE(tag.value.integers.empty());

    tags.UpdateProperty(5, 1234, kOpcReadings, "12.5, 13.0, , 14.25");
    EXPECT_EQ(server.GetTagCount(), 21);
    ASSERT_TRUE(server.GetTag(server.FindTag("Logger1234.Reading[2]"), tag));
    EXPECT_FLOAT_EQ(static_cast<float>(tag.value.real), 14.25f);
    EXPECT_EQ(server.FindTag("Logger1234.Reading[3]"), -1);
    ASSERT_TRUE(server.GetTag(server.FindTag("Logger1234.Readings"), tag));
    EXPECT_EQ(tag.value.texts, (std::vector<std::string>{"12.5", "13.0", "", "14.25"}));
    // Again: the element items are updated, not added.
    tags.UpdateProperty(5, 1234, kOpcReadings, "1, 2, 3");
    EXPECT_EQ(server.GetTagCount(), 21);
    tags.UpdateText(5, 1234, kOpcF0Values, "1.50; 0.50");   // the separator is ','
    EXPECT_EQ(server.FindTag("Logger1234.FoReading[0]"), 21);

    // Property 2 (the logger stopped) set to 1 reads back as true over OPC UA.
    const int16_t stopped = 1;
    tags.UpdateProperty(5, 1234, kOpcStopped, &stopped);
    CUaClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.OPCUAPort())) << client.Error();
    const auto values = client.Read({{Tag("Logger1234.Stopped")}, {Tag("Logger1234.Readings")}});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].value, SUaVariant::Scalar(kUaBoolean, true));
    EXPECT_EQ(values[0].status, kUaGood);
    EXPECT_EQ(values[1].status, kUaBadNodeIdUnknown);   // list items are OPC DA only

    // An unknown logger gets its items on its first property.
    const int32_t level = 80;
    tags.UpdateProperty(6, 77, kOpcBatteryLevel, &level);
    EXPECT_TRUE(tags.IsKnown(6));
    ASSERT_TRUE(server.GetTag(server.FindTag("Logger77.BatteryLevel"), tag));
    EXPECT_EQ(tag.value.integer, 80);

    // A reset empties everything and forgets the loggers.
    tags.Reset();
    EXPECT_EQ(server.GetTagCount(), 0);
    EXPECT_FALSE(tags.IsKnown(5));
    const auto folderItems = client.Browse({SUaNodeId::Numeric(1, COPCServer::kFolderId)});
    ASSERT_EQ(folderItems.size(), 1u);
    EXPECT_EQ(folderItems[0].status, kUaGood);
    EXPECT_TRUE(folderItems[0].references.empty());
    ::unsetenv("KALVIX_OPC_REGISTRATION_FILE");
}

// Two loggers of one session each have their own items; a logger keeps the
// items it was given when it is heard again or when its run is no longer
// found (the session's end reports it stopped under its own name).
TEST(OPCServer, EachLoggerKeepsItsOwnItems)
{
    SStarted s("");
    COPCServer& server = s.server;
    COPCLoggerTags tags(server);
    tags.Reset();
    const int32_t first = 41, second = 97;
    tags.UpdateProperty(1234, 1234, kOpcSequenceID, &first);
    tags.UpdateProperty(5678, 5678, kOpcSequenceID, &second);
    EXPECT_EQ(server.GetTagCount(), 36);
    EXPECT_TRUE(tags.Create(5678, 5678));
    EXPECT_EQ(server.GetTagCount(), 36) << "no second set of items";
    const int16_t stopped = 1;
    tags.UpdateProperty(5678, 0, kOpcStopped, &stopped);
    tags.UpdateProperty(1234, 9999, kOpcStopped, &stopped);
    EXPECT_EQ(tags.LoggerNumberOf(5678), 5678);
    EXPECT_EQ(server.FindTag("Logger9999.Stopped"), -1);
    CUaClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.OPCUAPort())) << client.Error();
    const auto values = client.Read({{Tag("Logger1234.SequenceID")}, {Tag("Logger5678.SequenceID")},
                                     {Tag("Logger1234.Stopped")}, {Tag("Logger5678.Stopped")}});
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].value, SUaVariant::Scalar(kUaInt32, int64_t{41}));
    EXPECT_EQ(values[1].value, SUaVariant::Scalar(kUaInt32, int64_t{97}));
    EXPECT_EQ(values[2].value, SUaVariant::Scalar(kUaBoolean, true));
    EXPECT_EQ(values[3].value, SUaVariant::Scalar(kUaBoolean, true));
    tags.Reset();
    EXPECT_EQ(tags.LoggerNumberOf(5678), 0);
}

// The server's build information dates it by the program that serves it:
// when its executable was made, in the BuildDate variable and in the
// ServerStatus structure alike.
TEST(OPCServer, TheBuildDateIsTheProgramsOwn)
{
    SStarted s("");
    struct stat program{};
    ASSERT_EQ(::stat("/proc/self/exe", &program), 0);
    const int64_t built = UaDateTimeFromUnixMicroseconds(int64_t{program.st_mtim.tv_sec} * 1000000 +
                                                         program.st_mtim.tv_nsec / 1000);
    CUaClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", s.server.OPCUAPort())) << client.Error();
    const auto values = client.Read({{SUaNodeId::Numeric(0, 2266)}, {SUaNodeId::Numeric(0, 2256)}});
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(values[0].status, kUaGood);
    EXPECT_EQ(values[0].value, SUaVariant::Scalar(kUaDateTime, built));
    // After 2020-01-01, whatever the machine: not the zero date (1601-01-01).
    EXPECT_GT(built, UaDateTimeFromUnixMicroseconds(int64_t{1577836800} * 1000000));
    ASSERT_EQ(values[1].status, kUaGood);
    ASSERT_EQ(values[1].value.values.size(), 1u);
    const auto* status = std::get_if<SUaExtensionObject>(&values[1].value.values[0]);
    ASSERT_NE(status, nullptr);
    CUaBinaryReader r(reinterpret_cast<const uint8_t*>(status->body.data()), status->body.size());
    r.ReadDateTime();   // start time
    r.ReadDateTime();   // current time
    r.ReadInt32();      // state
    for (const char* field : {"product uri", "manufacturer", "product name", "software version", "build number"}) {
        SCOPED_TRACE(field);
        r.ReadString();
    }
    EXPECT_EQ(r.ReadDateTime(), built);
    EXPECT_TRUE(r.Ok());
}

// The server's software version is the program's ("9.1.0"), its build
// number the version's fourth field.
TEST(OPCServer, TheSoftwareVersionIsTheProgramsOwn)
{
    kalvix::testing::CScopedProgramVersion version;
    SStarted s("");
    CUaClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", s.server.OPCUAPort())) << client.Error();
    const auto values = client.Read({{SUaNodeId::Numeric(0, 2264)}, {SUaNodeId::Numeric(0, 2265)}});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].value, SUaVariant::Scalar(kUaString, std::string("9.1.0")));
    EXPECT_EQ(values[1].value, SUaVariant::Scalar(kUaString, std::string("0")));
}

// A value whose source stopped: an OPC UA client reads it uncertain (the
// last usable value), with the value and the source time it was published
// with; good again once its source is heard, and a new value is good. A
// list item (no node) and an unknown item take no status.
// The kit's registration record in a folder of its own while it lives.
struct SRegistrationRecord
{
    SRegistrationRecord() { ::setenv("KALVIX_OPC_REGISTRATION_FILE", folder.Path("registration").c_str(), 1); }
    ~SRegistrationRecord() { ::unsetenv("KALVIX_OPC_REGISTRATION_FILE"); }
    AppTestFolder folder;
};

TEST(OPCServer, AnItemsStatusChangesOverItsValueAndItsTime)
{
    const SRegistrationRecord record;
    SStarted started(KALVIX_OPC_KIT);
    ASSERT_EQ(started.started, 1);
    COPCServer& server = started.server;
    COPCLoggerTags tags(server);
    server.RemoveAllTags();   // the folder the items go in
    ASSERT_TRUE(tags.Create(5, 1234));
    const int32_t sequence = 41;
    tags.UpdateProperty(5, 1234, kOpcSequenceID, &sequence);
    CUaClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.OPCUAPort())) << client.Error();
    const auto read = [&client] { return client.Read({{Tag("Logger1234.SequenceID")}}).at(0); };
    const SUaDataValue published = read();
    ASSERT_TRUE(published.hasSourceTimestamp);
    EXPECT_EQ(published.status, kUaGood);

    for (const uint32_t status : {kUaUncertainLastUsableValue, kUaGood}) {
        SCOPED_TRACE(status);
        ASSERT_TRUE(server.SetTagStatus("Logger1234.SequenceID", status));
        const SUaDataValue held = read();
        EXPECT_EQ(held.status, status);
        EXPECT_EQ(held.value, SUaVariant::Scalar(kUaInt32, int64_t{41}));
        EXPECT_EQ(held.sourceTimestamp, published.sourceTimestamp) << "the time of its last value";
    }
    ASSERT_TRUE(server.SetTagStatus("Logger1234.SequenceID", kUaUncertainLastUsableValue));
    const int32_t next = 42;
    tags.UpdateProperty(5, 1234, kOpcSequenceID, &next);
    EXPECT_EQ(read().status, kUaGood) << "a new value is good";
    EXPECT_FALSE(server.SetTagStatus("Logger1234.Readings", kUaUncertainLastUsableValue));
    EXPECT_FALSE(server.SetTagStatus("Logger99.SequenceID", kUaUncertainLastUsableValue));
}

TEST(OPCServer, KitPaths)
{
    AppTestFolder folder;
    ::setenv("KALVIX_OPC_REGISTRATION_FILE", folder.Path("registration").c_str(), 1);
    {
        // No kit: OPC UA still serves; no kit call does anything.
        SStarted s(folder.Path("missing/WtOPCSvr.so"));
        EXPECT_EQ(s.started, 0);
        EXPECT_FALSE(s.server.IsKitLoaded());
        EXPECT_TRUE(s.server.IsOPCUARunning());
        COPCTag tag{"Logger1.DeviceType", COPCValue::Int32(1), 0};
        s.server.AddTag(tag);
        EXPECT_EQ(tag.handle, 0u);
        EXPECT_EQ(s.server.UpdateTag(tag), 0);
        EXPECT_EQ(s.server.RegisterServer("a", "b", "c"), 0);
        EXPECT_EQ(s.server.GetClientCount(), 0);
    }
    {
        // The shipped kit registers the server.
        SStarted s(KALVIX_OPC_KIT);
        ASSERT_EQ(s.started, 1);
        ASSERT_EQ(s.server.RegisterServer("Vantrel Server", "Vantrel Zentrio OPC Server", "/opt/kalvix/KALVIX32.EXE"), 1);
        EXPECT_EQ(AppTestFolder::Read(folder.Path("registration")),
                  "[{CECF85F5-FC97-41DC-A317-0917DACB8071}]\nName=Vantrel Server\nDescription=Vantrel Zentrio OPC "
                  "Server\nExecutable=/opt/kalvix/KALVIX32.EXE\n");
        // Without a class id nothing starts.
        COPCServer none;
        EXPECT_EQ(none.Start(250), 0);
        EXPECT_FALSE(none.IsOPCUARunning());
    }
    {
        // One export missing: only its call is skipped.
        SStarted s(Kit("without_update"));
        ASSERT_EQ(s.started, 1);
        COPCTag tag{"Logger1.DeviceType", COPCValue::Int32(1), 0};
        s.server.AddTag(tag);
        EXPECT_NE(tag.handle, 0u);
        EXPECT_EQ(s.server.UpdateTag(tag), 0);
    }
    {
        SStarted s(Kit("registration_fails"));
        ASSERT_EQ(s.started, 1);
        EXPECT_EQ(s.server.RegisterServer("n", "d", "e"), 0);
        s.server.ForgetKitEntryPoints();
        COPCTag tag{"Logger1.DeviceType", COPCValue::Int32(1), 0};
        s.server.AddTag(tag);
        EXPECT_EQ(tag.handle, 0u);
        EXPECT_TRUE(s.server.IsOPCUARunning());
    }
    {
        SStarted s(Kit("clients"));
        EXPECT_EQ(s.server.GetClientCount(), 2);
    }
    ::unsetenv("KALVIX_OPC_REGISTRATION_FILE");
}

// The program's updates race OPC UA reads and the kit's device reads: no
// read sees the bad status an update passes through, nothing races (the
// sanitizer build checks), and the stop ends within its bound while a
// client is connected.
TEST(OPCServer, UpdatesRacingReadsAndKitCallbacks)
{
    AppTestFolder folder;
    ::setenv("KALVIX_OPC_REGISTRATION_FILE", folder.Path("registration").c_str(), 1);
    SStarted s(KALVIX_OPC_KIT);
    ASSERT_EQ(s.started, 1);
    COPCServer& server = s.server;
    COPCLoggerTags tags(server);
    server.RemoveAllTags();
    for (int logger = 1; logger <= 3; ++logger)
        tags.Create(logger, 100 + logger);
    std::vector<SUaReadValueId> items;
    for (int logger = 1; logger <= 3; ++logger)
        for (int p = 0; p < kOpcPropertyCount; ++p)
            items.push_back({Tag(OPCTagName(OPCLoggerPrefix(100 + logger), p))});

    // The kit numbers its items its own way, on from the items of earlier
    // servers while it stays loaded: its reads go to the handles it gave.
    std::vector<OPCKitHandle> handles;
    for (int i = 0; i < server.GetTagCount(); ++i)
        if (COPCTag tag; server.GetTag(i, tag) && tag.handle != 0)
            handles.push_back(tag.handle);
    ASSERT_FALSE(handles.empty());
    using DeviceRead = int (*)(OPCKitHandle, SOPCKitValue*);
    const auto deviceRead = KitFunction<DeviceRead>(KALVIX_OPC_KIT, "StandInDeviceRead");
    ASSERT_NE(deviceRead, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0}, reads{0}, kitReads{0};
    std::thread reader([&] {
        CUaClient client;
        if (!client.Connect("127.0.0.1", server.OPCUAPort()))
            return;
        while (!stop) {
            for (const SUaDataValue& v : client.Read(items))
                badReads += v.status == kUaBadNotConnected;
            ++reads;
        }
    });
    std::thread kit([&] {
        while (!stop) {
            for (const OPCKitHandle h : handles) {
                SOPCKitValue value{};
                kitReads += deviceRead(h, &value) == COPCServer::kQualityGood;
            }
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    // A slow machine (a sanitizer's build) may take longer to have both
    // readers going: they get up to ten seconds more.
    const auto latest = end + std::chrono::seconds(10);
    int32_t sequence = 0;
    while (std::chrono::steady_clock::now() < end ||
           ((reads < 5 || kitReads.load() == 0) && std::chrono::steady_clock::now() < latest)) {
        ++sequence;
        for (int logger = 1; logger <= 3; ++logger) {
            tags.UpdateProperty(logger, 100 + logger, kOpcSequenceID, &sequence);
            tags.UpdateProperty(logger, 100 + logger, kOpcReadings, "20.5, 21.5");
        }
    }
    // A client stays connected through the stop.
    CUaClient connected;
    ASSERT_TRUE(connected.Connect("127.0.0.1", server.OPCUAPort()));
    stop = true;
    reader.join();
    kit.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_GT(kitReads.load(), 0);
    EXPECT_EQ(badReads.load(), 0);
    const auto before = std::chrono::steady_clock::now();
    server.StopOPCUA();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(COPCServer::kStopWaitMs));
    EXPECT_FALSE(server.IsOPCUARunning());
    ::unsetenv("KALVIX_OPC_REGISTRATION_FILE");
}

} // namespace opc_server_test
