/*
 * Tests USB device lookup and the USB transport with the device list and the driver replaced by
 * fakes, so no hardware is needed. The fixture installs both fakes through global setters before a
 * test connects. Connecting creates a FakeUSBInterface, which the test reaches through Current().
 * Writes go to the logger simulator, and its answers are queued as reads beside any errors the
 * test pushes; the transport's reader takes them from that queue and GetPacket hands the data to
 * the test.
 */
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/usb/usb_comms.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/usb/usb_interface.h"
#include "scripts/loggersim/logger_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <tuple>

namespace usb_comms_test {

// The product id of the first device-table entry of a kind and chip.
int ProductWith(uint32_t kind, uint32_t chip)
{
    // The table ends with an entry whose product id is 0, so the 0 returned below for no match
    // cannot be taken for a real product.
    for (const SUsbDeviceEntry* e = GetUsbDeviceTable(); e->productId != 0; ++e)
        if (e->kind == kind && e->ftdiChip == chip)
            return static_cast<int>(e->productId);
    return 0;
}

// The bus digit keeps the paths of several devices apart. Both ids are written with four hex
// digits, since the id lookup gives 0 when the digits run short.
std::string PathFor(int productId, int vendorId = static_cast<int>(GetUsbMakerVendorId()), const char* bus = "1")
{
    char text[80];
    std::snprintf(text, sizeof text, "usb-00%s-1#vid_%04x&pid_%04x", bus, vendorId, productId);
    return text;
}

class FakeEnumerator : public IUsbDeviceEnumerator
{
public:
    std::vector<std::pair<std::string, int>> devices;  // path, generation
    std::vector<std::string> EnumerateDevicePaths() override
    {
        std::vector<std::string> paths;
        // Busy devices are listed as well; being held by another program shows only when CanOpen
        // is asked.
        for (const auto& d : devices)
            paths.push_back(d.first);
        return paths;
    }
    bool GetDriverGeneration(const std::string& path, int* generation) override
    {
        for (const auto& d : devices)
            if (d.first == path) {
                *generation = d.second;
                return true;
            }
        // An unknown path leaves the generation untouched, so the result must be checked first.
        return false;
    }
    bool CanOpen(const std::string& path) override
    {
        return std::find(busy.begin(), busy.end(), path) == busy.end();
    }
    std::vector<std::string> busy;  // held by another program
};

// A device behind the driver: writes go to the logger simulator, whose
// answers come back in reads of at most 64 bytes, each with the two status
// bytes of an FTDI chip in front when the device has one. Scripted driver
// errors take their turn among the reads.
class FakeUSBInterface : public CUSBInterface
{
public:
    using CUSBInterface::CUSBInterface;
    // Clears the pointer whichever fake it holds. A test that still needs Current() must therefore
    // free an earlier transport before it connects the next one.
    ~FakeUSBInterface() override { Current() = nullptr; }

    static FakeUSBInterface*& Current()
    {
        static FakeUSBInterface* current = nullptr;
        return current;
    }
    // How the last device was closed (its reset flag; -1 before a close):
    // kept apart from the device, which Disconnect frees.
    static int& ClosedWithReset()
    {
        static int reset = -1;
        return reset;
    }
    // Called by the transport while it connects. The transport owns the object from then on, and
    // the test only borrows it through Current(). The close flag goes back to -1 so that an
    // earlier test's close is not mistaken for this one's.
    static CUSBInterface* Make(int generation, int productId)
    {
        auto* fake = new FakeUSBInterface(productId);
        fake->m_generation = generation;
        Current() = fake;
        ClosedWithReset() = -1;
        return fake;
    }

    int Open(const std::string& path, int chip) override
    {
        m_path = path;
        // The chip type decides how Feed cuts the simulator's answers, so it has to be known
        // before the first write.
        m_ftdiChipType = chip;
        m_bOpen = 1;
        openedAt = std::chrono::steady_clock::now();
        return 1;
    }
    int Close(int reset) override
    {
        ClosedWithReset() = reset;
        m_bOpen = 0;
        return 1;
    }
    unsigned Read(int pipe, char* buffer, int length, unsigned* read, int timeoutMs) override
    {
        *read = 0;
        std::unique_lock<std::mutex> lock(m_lock);
        // A default time point means no read has happened yet; only the first call stores the
        // time. The reader thread writes it under the lock, and FirstReadAt takes the same lock.
        if (firstReadAt == std::chrono::steady_clock::time_point{})
            firstReadAt = std::chrono::steady_clock::now();
        // The wait releases the lock, so Push can add a read meanwhile. The condition is checked
        // before waiting, so a read queued earlier is returned at once.
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_reads.empty(); }))
            return kUsbResultTimedOut;
        // Copied out of the queue, not referenced, because the next line destroys the front entry.
        auto [result, bytes] = m_reads.front();
        m_reads.pop_front();
        EXPECT_EQ(pipe, kUsbPipeRead);
        EXPECT_LE(static_cast<int>(bytes.size()), length);
        std::copy(bytes.begin(), bytes.end(), buffer);
        *read = static_cast<unsigned>(bytes.size());
        return result;
    }
    int Write(int pipe, const char* buffer, int length, unsigned* written, int /*timeoutMs*/) override
    {
        EXPECT_EQ(pipe, kUsbPipeWrite);
        const std::string bytes(buffer, static_cast<size_t>(length));
        writes.push_back(bytes);
        // The answers are queued before Write returns, so the reader can pick them up without any
        // further action by the test.
        for (const std::string& reply : logger.Receive(bytes))
            Feed(reply);
        *written = static_cast<unsigned>(length);
        return 1;
    }
    int Purge(int) override
    {
        // Only counted: reads already queued stay in the queue.
        ++purges;
        return 1;
    }
    int ControlRequest(unsigned char request, unsigned short value, unsigned short index, int) override
    {
        requests.emplace_back(request, value, index);
        return 1;
    }
    int UsesNewProtocol() override { return 1; }
    int UsesReaderThread() override { return 1; }
    int GetGeneration() override { return m_generation; }

    // Device bytes, cut into the reads the chip makes.
    void Feed(const std::string& bytes)
    {
        // An FTDI read carries 2 status bytes and up to 62 of data, 64 in all. 150 bytes become
        // reads of 62, 62 and 26 data bytes with a chip, and of 64, 64 and 22 without one.
        const size_t room = m_ftdiChipType != 0 ? 62 : 64;
        for (size_t at = 0; at < bytes.size(); at += room)
            Push(kUsbResultOk, (m_ftdiChipType != 0 ? std::string("\x31\x60", 2) : std::string())
                                   + bytes.substr(at, room));
    }
    std::chrono::steady_clock::time_point FirstReadAt()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return firstReadAt;
    }
    // Also the way for a test to script a driver error: the result is handed to the reader in its
    // turn, after the reads queued before it.
    void Push(unsigned result, const std::string& raw)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reads.emplace_back(result, raw);
        m_cv.notify_all();
    }

    loggersim::LoggerSimulator logger;
    std::vector<std::tuple<int, int, int>> requests;
    std::vector<std::string> writes;
    int purges = 0;
    std::chrono::steady_clock::time_point openedAt, firstReadAt;  // firstReadAt under m_lock

private:
    int m_generation = 0;
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<std::pair<unsigned, std::string>> m_reads;
};

class UsbTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUsbDeviceEnumerator(&enumerator);
        SetUSBInterfaceMaker(&FakeUSBInterface::Make);
    }
    void TearDown() override
    {
        // The enumerator is a member of the fixture and goes with it, so the global pointer must
        // be taken back here. The transports are locals of the test bodies and are already gone by
        // now.
        SetUsbDeviceEnumerator(nullptr);
        SetUSBInterfaceMaker(nullptr);
    }
    // Connects a fresh transport to a device of that product.
    std::unique_ptr<CLowLevelUSBComms> ConnectTo(int productId, int generation = 4)
    {
        // The only device in the list, so connecting with an empty device name below has to find
        // this one.
        enumerator.devices = {{PathFor(productId), generation}};
        auto usb = std::make_unique<CLowLevelUSBComms>();
        EXPECT_EQ(usb->Connect(1, 0, 0, "", nullptr), 1);
        return usb;
    }
    FakeEnumerator enumerator;
};

TEST(UsbDevices, IdsComeFromTheDigitsAfterVidAndPid)
{
    struct Case {
        const char* path;
        int vendor;
        int product;
    } const cases[] = {
        {"\\\\?\\usb#vid_ABCD&pid_0012#5&1", 0xABCD, 0x12},
        {"usb-001-1.2#vid_abcd&pid_ff0a", 0xABCD, 0xFF0A},
        {"vid_ABCD&pid_0012", 0, 0},   // "vid_" at the very start
        {"usb#pid_0012", 0, 0},         // no "vid_"
        {"x#vid_AB", 0, 0},             // vendor digits run past the end
        {"x#vid_ABCD&pid_12", 0xABCD, 0},  // product digits run past the end
    };
    for (const Case& c : cases) {
        // The two ids are read independently: a path with a cut-off product id still gives its
        // vendor. Upper and lower case digits are both taken.
        EXPECT_EQ(GetVendorId(c.path), c.vendor) << c.path;
        EXPECT_EQ(GetProductId(c.path), c.product) << c.path;
    }
}

TEST(UsbDevices, DeviceTableLookups)
{
    const SUsbDeviceEntry* table = GetUsbDeviceTable();
    // Two entries share this product id, and the release picks between them: 0x0201 gives the
    // second, an unlisted release gives none, and any release gives the first.
    const int shared = static_cast<int>(table[0].productId);  // entries 1 and 2
    EXPECT_EQ(FindDeviceEntry(shared, 0x0201), &table[1]);
    EXPECT_EQ(FindDeviceEntry(shared, 0x0300), nullptr);
    EXPECT_EQ(FindDeviceEntry(shared, kUsbAnyRelease), &table[0]);
    // An FTDI product matches whatever release is asked for.
    EXPECT_EQ(FindDeviceEntry(ProductWith(1, 232), 0x1234)->ftdiChip, 232u);
    // In USB endpoint addresses the top bit marks the direction towards the host, so 0x83 is
    // endpoint 3 for reading.
    EXPECT_EQ(GetGen3ReadEndpoint(static_cast<int>(table[2].productId), 0x0100), 0x83);
    EXPECT_EQ(GetGen2WritePipe(static_cast<int>(table[2].productId), 0x0101), 0);
    EXPECT_EQ(GetGen3WriteEndpoint(0x7777, kUsbAnyRelease), 0);
    EXPECT_TRUE(IsSupportedLogger(shared));
    // A device of kind 2 is in the table too, but it is a receiver and not a logger.
    EXPECT_FALSE(IsSupportedLogger(ProductWith(2, 0)));
    EXPECT_EQ(GetFtdiChipType(PathFor(ProductWith(1, 245))), 245);
    // The product id alone is not enough: the vendor id in the path has to match as well.
    EXPECT_EQ(GetFtdiChipType(PathFor(ProductWith(1, 245), 0x1234)), 0);  // another maker's device
}

TEST_F(UsbTransport, FindingLoggersOtherDevicesAndFreePaths)
{
    const std::string receiver = PathFor(ProductWith(2, 0));
    const std::string unserved = PathFor(ProductWith(1, 0), static_cast<int>(GetUsbMakerVendorId()), "2");
    const std::string logger = PathFor(ProductWith(1, 232), static_cast<int>(GetUsbMakerVendorId()), "3");
    // The order matters: the receiver and the device with generation 0 come first, so FindLogger
    // reaches the right one only by passing over both.
    enumerator.devices = {{receiver, 3}, {unserved, 0}, {logger, 2}};

    int generation = 0;
    std::string path;
    ASSERT_EQ(FindLogger(&generation, path), 1);  // the device of an unknown class is skipped
    EXPECT_EQ(path, logger);
    EXPECT_EQ(generation, 2);
    // Asking for the device by its path does not help either: generation 0 is refused there too.
    std::string wanted = unserved;
    EXPECT_EQ(FindLogger(&generation, wanted), 0);
    ASSERT_EQ(FindOtherDevice(&generation, &path), 1);
    EXPECT_EQ(path, receiver);
    EXPECT_EQ(generation, 3);

    // FindFreeDevice skips the paths it is given and does not look at the generation, so the
    // device FindLogger refused is returned here. With false as the second argument devices that
    // are not loggers count too, and the receiver turns up.
    EXPECT_EQ(FindFreeDevice({}, true), unserved);
    EXPECT_EQ(FindFreeDevice({unserved}, true), logger);
    EXPECT_EQ(FindFreeDevice({unserved, logger}, true), "");
    EXPECT_EQ(FindFreeDevice({unserved, logger}, false), receiver);
}

// A device another program holds open is left out of every answer, and a
// path is checked by opening it; the FTDI list names it with its flag.
TEST_F(UsbTransport, DevicesThatCannotBeOpenedAreLeftOut)
{
    const int vendor = static_cast<int>(GetUsbMakerVendorId());
    const std::string held = PathFor(ProductWith(1, 232), vendor, "1");
    const std::string free = PathFor(ProductWith(1, 245), vendor, "2");
    const std::string plain = PathFor(ProductWith(1, 0), vendor, "3");
    enumerator.devices = {{held, 3}, {free, 3}, {plain, 3}};
    enumerator.busy = {held};

    std::vector<std::string> paths;
    EXPECT_EQ(EnumerateDevicePaths(paths), 2);
    EXPECT_EQ(paths, (std::vector<std::string>{free, plain}));
    int generation = 0;
    std::string path;
    ASSERT_EQ(FindLogger(&generation, path), 1);
    EXPECT_EQ(path, free);
    EXPECT_EQ(FindFreeDevice({}, true), free);
    EXPECT_EQ(CheckDevicePath(held, &generation), 0);
    EXPECT_EQ(CheckDevicePath(free, &generation), 1);

    std::vector<SFtdiDeviceInfo> ftdi;
    // Unlike the other lookups this one keeps the held device and marks it with flag 1. The device
    // without an FTDI chip is missing from the list.
    ASSERT_EQ(ListFtdiDevices(ftdi), 2);
    EXPECT_EQ(ftdi[0].path, held);
    EXPECT_EQ(ftdi[0].flags, 1u);
    EXPECT_EQ(ftdi[0].type, 232u);
    // The id holds the vendor in the upper 16 bits and the product in the lower 16.
    EXPECT_EQ(ftdi[0].id, (static_cast<uint32_t>(vendor) << 16) | static_cast<uint32_t>(ProductWith(1, 232)));
    EXPECT_EQ(ftdi[1].path, free);
    EXPECT_EQ(ftdi[1].flags, 0u);
    EXPECT_EQ(ftdi[1].type, 245u);

    enumerator.busy = {held, free, plain};
    EXPECT_FALSE(IsLoggerAttached());
}

TEST(UsbDriver, WriteTimeoutsAndFtdiStatusBytes)
{
    // Only the long write to the 232 chip gets more than the 100 ms asked for. The same chip with
    // 127 bytes, and the 245 chip with 256, keep the given timeout.
    EXPECT_GE(CUSBInterface::WriteTimeout(232, 256, 100), 210);
    EXPECT_EQ(CUSBInterface::WriteTimeout(232, 127, 100), 100);
    EXPECT_EQ(CUSBInterface::WriteTimeout(245, 256, 100), 100);
    struct Case {
        std::string raw;
        // Fewer than two bytes are an incomplete status and leave no data. The strings rely on a
        // hex escape ending at the first character that is no hex digit: data starting with a
        // digit or a letter from A to F would be swallowed by the \x60 before it.
        std::string left;
    } const cases[] = {{"", ""}, {"\x31", ""}, {"\x31\x60", ""}, {"\x31\x60Z", "Z"}, {"\x31\x60[QZZZZ]]", "[QZZZZ]]"}};
    for (const Case& c : cases) {
        // A copy, because the status is stripped in place: the data moves to the front and the
        // result is its new length.
        std::string buffer = c.raw;
        const unsigned left = CUSBInterface::StripFtdiStatus(buffer.data(), static_cast<unsigned>(buffer.size()));
        EXPECT_EQ(buffer.substr(0, left), c.left);
    }
}

TEST_F(UsbTransport, FtdiChipsAreSetUpByVendorRequests)
{
    // A 232 chip gets its serial side (9600 baud: divisor 312, half a step
    // coded 1), then latency 50; a 245 chip only latency 255.
    auto chip232 = ConnectTo(ProductWith(1, 232));
    FakeUSBInterface* fake = FakeUSBInterface::Current();
    ASSERT_NE(fake, nullptr);
    using R = std::tuple<int, int, int>;
    EXPECT_EQ(fake->requests, (std::vector<R>{R{3, 312, 1}, R{4, 8, 0}, R{1, 0, 0}, R{2, 0x1311, 0}, R{9, 50, 0}}));
    // Setting up the 232 chip at connect also sends a single zero byte; the plain device further
    // down gets no write at all.
    EXPECT_EQ(fake->writes, std::vector<std::string>{std::string(1, '\0')});
    // Cleared so that the next comparison sees the requests of this setup call alone.
    fake->requests.clear();
    EXPECT_EQ(chip232->SetupCommunicationsPort(19200, 0, 1, 2, 7, 1), 1);
    // 19200 baud needs a divisor of 156.25, sent as 156 with the quarter coded 2. The line format
    // is the stop bit setting times 2048 plus the byte size, here 2 * 2048 + 7. Flow control 1
    // turns the last field into 4. No latency request follows, as that belongs to connecting.
    EXPECT_EQ(fake->requests, (std::vector<R>{R{3, 156, 2}, R{4, 2 * 2048 + 7, 0}, R{1, 0, 0}, R{2, 0x1311, 4}}));
    chip232.reset();

    auto chip245 = ConnectTo(ProductWith(1, 245));
    EXPECT_EQ(FakeUSBInterface::Current()->requests, std::vector<R>{R(9, 255, 0)});

    auto plain = ConnectTo(ProductWith(1, 0));
    EXPECT_TRUE(FakeUSBInterface::Current()->requests.empty());
    EXPECT_TRUE(FakeUSBInterface::Current()->writes.empty());
    EXPECT_EQ(plain->IsReady(), 1);
}

TEST_F(UsbTransport, ConnectFailsForUnknownGenerationsAndDeviceKinds)
{
    const std::string path = PathFor(ProductWith(1, 0));
    // Generations 0 and 1 have no driver to talk to, so connecting fails although the device is
    // listed and named by its exact path.
    for (int generation : {0, 1}) {
        enumerator.devices = {{path, generation}};
        CLowLevelUSBComms usb;
        EXPECT_EQ(usb.Connect(1, 0, 0, path.c_str(), nullptr), 0) << generation;
        EXPECT_EQ(usb.IsConnected(), 0);
    }
    enumerator.devices = {{path, 4}};
    CLowLevelUSBComms usb;
    // The path is good here and the generation is served, so the refusal comes from the device
    // kind 2 alone.
    EXPECT_EQ(usb.Connect(1, 0, 2, path.c_str(), nullptr), 0);
    EXPECT_EQ(usb.Connect(1, 0, 1, nullptr, nullptr), 0);  // no receiver attached
    // A named path that is not in the device list fails too; the transport does not fall back to
    // the logger that is attached. Sending without a connection then gives 0.
    EXPECT_EQ(usb.Connect(1, 0, 0, "usb-009-9#vid_0000&pid_0000", nullptr), 0);
    EXPECT_EQ(usb.SendPacket("x", 1), 0);
}

TEST_F(UsbTransport, ExchangesWithTheLoggerAcrossReadsAndStatusBytes)
{
    for (uint32_t chip : {0u, 232u}) {
        auto usb = ConnectTo(ProductWith(1, chip));
        FakeUSBInterface* fake = FakeUSBInterface::Current();
        // Longer than two full reads, so the line is split over at least three, and a status byte
        // left at a seam would break the run of k.
        const std::string line(150, 'k');
        fake->logger.SetCommandLineLines({line});
        usb->SetPacketLength(1000);
        usb->SetPacketTimeout(2000);
        ASSERT_EQ(usb->SendPacket("[QSSSS]]\r", 9), 1);
        std::string got;
        char buffer[1000];
        int count = 0;
        // Packets can end anywhere, so they are joined until the prompt appears. A timeout makes
        // GetPacket return 0 and ends the loop, and the checks below then fail instead of hanging.
        while (got.find("CLI:") == std::string::npos && usb->GetPacket(buffer, &count, 0, nullptr, 0))
            got.append(buffer, static_cast<size_t>(count));
        EXPECT_NE(got.find(line), std::string::npos) << chip;
        EXPECT_EQ(got.find('\x60'), std::string::npos) << "status bytes left in the data";
        EXPECT_EQ(usb->Disconnect(), 1);
        // An ordinary disconnect closes the device without a reset; the lost device in the next
        // test is closed with one.
        EXPECT_EQ(FakeUSBInterface::ClosedWithReset(), 0);
    }
}

TEST_F(UsbTransport, ALostDeviceLeavesTheGoneFrameAndEndsTheReader)
{
    auto usb = ConnectTo(ProductWith(1, 0));
    FakeUSBInterface* fake = FakeUSBInterface::Current();
    fake->Push(kUsbResultOk, "AB");
    // Queued behind the data, so the two bytes read before the loss must still arrive, followed by
    // the frame that announces it.
    fake->Push(kUsbResultDeviceLost, "");
    usb->SetPacketLength(100);
    usb->SetPacketTimeout(2000);
    std::string got;
    char buffer[100];
    int count = 0;
    while (got.size() < 10 && usb->GetPacket(buffer, &count, 0, nullptr, 0))
        got.append(buffer, static_cast<size_t>(count));
    EXPECT_EQ(got, std::string("AB") + kUsbDeviceGoneFrame);
    EXPECT_EQ(usb->IsDeviceGone(), 1);
    // Nothing more comes: the reader has ended.
    usb->SetPacketTimeout(150);
    EXPECT_EQ(usb->GetPacket(buffer, &count, 0, nullptr, 0), 0);
    EXPECT_EQ(usb->Disconnect(), 1);
    EXPECT_EQ(FakeUSBInterface::ClosedWithReset(), 1);
    // The first disconnect has already closed and freed the device, so a second one reports 0.
    EXPECT_EQ(usb->Disconnect(), 0);
}

TEST_F(UsbTransport, ThreeOtherDriverErrorsEndTheReader)
{
    auto usb = ConnectTo(ProductWith(1, 0));
    FakeUSBInterface* fake = FakeUSBInterface::Current();
    for (int i = 0; i < 3; ++i)
        fake->Push(31, "");
    // A good read behind the three errors: if the reader were still running, GetPacket would
    // return this data instead of timing out with 0.
    fake->Push(kUsbResultOk, "late");
    usb->SetPacketLength(100);
    usb->SetPacketTimeout(300);
    char buffer[100];
    int count = 0;
    EXPECT_EQ(usb->GetPacket(buffer, &count, 0, nullptr, 0), 0);
    // The driver's result sits in the low 16 bits of the error code, so the rest is masked off.
    // Error 31 ends the reader but does not mark the device as gone.
    EXPECT_EQ(usb->GetLastErrorCode() & 0xFFFF, 31);
    EXPECT_EQ(usb->IsDeviceGone(), 0);
}

TEST_F(UsbTransport, PurgeAsksTheDriverOnlyWithoutFtdiChip)
{
    auto plain = ConnectTo(ProductWith(1, 0));
    FakeUSBInterface* fake = FakeUSBInterface::Current();
    // Connecting may purge by itself, so only the increase is compared.
    const int before = fake->purges;
    plain->GetRingBuffer()->Write("xyz", 3);
    // The result differs by device: 0 without an FTDI chip, where the driver is asked, and 1 with
    // one, where it is not. The bytes waiting in the ring buffer are dropped for the plain device.
    EXPECT_EQ(plain->Purge(0), 0);
    EXPECT_EQ(fake->purges, before + 1);
    EXPECT_EQ(plain->GetRingBuffer()->GetCount(), 0);
    plain.reset();

    auto ftdi = ConnectTo(ProductWith(1, 245));
    fake = FakeUSBInterface::Current();
    EXPECT_EQ(ftdi->Purge(0), 1);
    // Compared with 0 and not with an earlier count: with this chip connecting makes no driver
    // purge either.
    EXPECT_EQ(fake->purges, 0);
}

TEST_F(UsbTransport, ThirdGenerationDriverSettlesBeforeTheReaderStarts)
{
    auto usb = ConnectTo(ProductWith(1, 0), 3);
    FakeUSBInterface* fake = FakeUSBInterface::Current();
    auto read = fake->FirstReadAt();
    // The reader runs on its own thread, so its first read is polled for, up to 500 times 10 ms or
    // about five seconds. The assertion after the loop keeps a reader that never started from
    // being judged by an empty time.
    for (int i = 0; i < 500 && read == std::chrono::steady_clock::time_point{}; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        read = fake->FirstReadAt();
    }
    ASSERT_NE(read, std::chrono::steady_clock::time_point{});
    // The pause is measured from Open to the first Read with the real steady clock. A slow machine
    // can only lengthen it, so the lower bound stays reliable.
    EXPECT_GE(read - fake->openedAt, std::chrono::milliseconds(100));
}

TEST_F(UsbTransport, CreateTransportMakesTheUsbTransport)
{
    // The caller owns the new transport. It is never connected here, so neither fake is used.
    std::unique_ptr<CLowLevelComms> transport(CreateTransport(kTransportUsb));
    EXPECT_NE(dynamic_cast<CLowLevelUSBComms*>(transport.get()), nullptr);
    EXPECT_EQ(transport->GetTransportKind(), kTransportUsb);
}

}  // namespace usb_comms_test
