/*
 * Checks how service record elements are decoded, how often a failed pairing is retried and how
 * pairing outcomes are reported, all without a radio. Small builders make the record elements by
 * hand, while callbacks and a settable clock take the place of the hardware and of real time.
 */
#include "bluetooth/wrapper/bluez/bluetooth_local_device.h"
#include "bluetooth/wrapper/bluez/bluetooth_radio.h"
#include "bluetooth/wrapper/bluez/tests/bluez_test_support.h"
#include "bluetooth/wrapper/tests/support/test_event_loop.h"
#include "bluetooth/wrapper/bluez/bluetooth_service_info.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QSignalSpy>

#include <atomic>

namespace {

// The short 16-bit form of a UUID; decoding is expected to widen it to 128 bits, so 0x1101 becomes
// 00001101-0000-1000-8000-00805F9B34FB.
SSdpElement Uuid16(quint16 value)
{
    SSdpElement element;
    element.type = SSdpElement::Uuid;
    element.bits = 16;
    element.value = value;
    return element;
}

SSdpElement UInt8(quint8 value)
{
    SSdpElement element;
    element.type = SSdpElement::Unsigned;
    element.bits = 8;
    element.value = value;
    return element;
}

SSdpElement Sequence(QList<SSdpElement> items)
{
    SSdpElement element;
    element.type = SSdpElement::Sequence;
    element.items = items;
    return element;
}

}  // namespace

TEST(BluetoothServiceInfo, ElementsBecomeValues)
{
    EXPECT_EQ(BluetoothServiceInfo::elementValue(Uuid16(0x1101)).toString(), "{00001101-0000-1000-8000-00805F9B34FB}");
    EXPECT_EQ(QUuid(BluetoothServiceInfo::elementValue(Uuid16(0x1101)).toString()), BluetoothServiceInfo::fullUuid(0x1101));
    SSdpElement text;
    text.type = SSdpElement::Text;
    // The length of 5 includes the trailing NUL, which must not show up in the decoded string.
    text.bytes = QByteArray("COM1\0", 5);
    EXPECT_EQ(BluetoothServiceInfo::elementValue(text).toString(), "COM1");
    SSdpElement wide;
    wide.type = SSdpElement::Unsigned;
    // A 128-bit integer is expected to give an invalid variant rather than a truncated number.
    wide.bits = 128;
    EXPECT_FALSE(BluetoothServiceInfo::elementValue(wide).isValid());
    SSdpElement big;
    big.type = SSdpElement::Unsigned;
    big.bits = 32;
    // Too large for a signed int, so the variant must hold an unsigned one or the value would turn
    // negative.
    big.value = 0xFFFFFFFFu;
    EXPECT_EQ(BluetoothServiceInfo::elementValue(big).userType(), int(QMetaType::UInt));
}

TEST(BluetoothServiceInfo, TheServerChannelComesFromTheRfcommDescriptor)
{
    BluetoothServiceInfo record;
    EXPECT_FALSE(record.isValid());
    // Class ids alone leave the record incomplete, and the channel reads as -1.
    record.setElement(BluetoothServiceInfo::ServiceClassIds, Sequence({Uuid16(0x1101)}));
    EXPECT_EQ(record.serverChannel(), -1);
    EXPECT_FALSE(record.isComplete());
    // A sequence of sequences, one per protocol. The channel is the 5 that follows 0x0003 in the
    // second; the first carries no parameter.
    record.setElement(BluetoothServiceInfo::ProtocolDescriptorList,
                      Sequence({Sequence({Uuid16(0x0100)}), Sequence({Uuid16(0x0003), UInt8(5)})}));
    EXPECT_TRUE(record.isComplete());
    EXPECT_EQ(record.serverChannel(), 5);
    EXPECT_EQ(record.serviceClassUuids(), QList<QUuid>{BluetoothServiceInfo::fullUuid(0x1101)});
}

TEST(BluetoothRadio, AFailedPairingRetriesAfterASearchAtMostOnceIn30Seconds)
{
    qint64 now = 1000000;
    int authentications = 0;
    int searches = 0;
    bool succeed = false;
    // The callbacks are, in order, the authentication, the search and the clock in milliseconds.
    BluetoothRadio radio([&](quint64) { ++authentications; return succeed; }, [&] { ++searches; }, [&] { return now; });
    // One call can authenticate twice: the first try fails, a search runs, and the second try
    // fails too.
    EXPECT_FALSE(radio.connectTo(1));
    EXPECT_EQ(searches, 1);  // the first failure retries
    EXPECT_EQ(authentications, 2);
    // 10 s after the retry the call gets a single attempt, which makes three. Another 25 s on, 35
    // s have passed and a search is allowed again.
    now += 10000;
    EXPECT_FALSE(radio.connectTo(1));
    EXPECT_EQ(searches, 1);  // too soon
    EXPECT_EQ(authentications, 3);
    now += 25000;
    succeed = false;
    EXPECT_FALSE(radio.connectTo(1));
    EXPECT_EQ(searches, 2);  // more than 30 s since the last retry
    // A pairing that succeeds at the first attempt needs no search, so the count stays at 2.
    succeed = true;
    EXPECT_TRUE(radio.connectTo(1));
    EXPECT_EQ(searches, 2);
}

TEST(BluetoothLocalDevice, APairingReportsAuthorizedOrUnpairedWithTheRadiosAddress)
{
    EnsureTestApplication();
    const BluetoothAddress radio(0xA0B0C0D0E0F0ull);
    for (const bool paired : {true, false}) {
        QList<quint64> asked;
        BluetoothLocalDevice local([&](quint64 address) { asked << address; return paired; }, radio);
        QSignalSpy finished(&local, &BluetoothLocalDevice::pairingFinished);
        local.requestPairing(BluetoothAddress(0x001122334455ull), BluetoothLocalDevice::Paired);
        ASSERT_TRUE(SpinFor([&] { return finished.size() == 1; }, 5000)) << paired;
        EXPECT_EQ(asked, QList<quint64>{0x001122334455ull});
        // The signal carries the address of the local radio, not that of the device being paired.
        EXPECT_EQ(finished.at(0).at(0).value<BluetoothAddress>(), radio);
        EXPECT_EQ(finished.at(0).at(1).value<BluetoothLocalDevice::Pairing>(),
                  paired ? BluetoothLocalDevice::AuthorizedPaired : BluetoothLocalDevice::Unpaired);
    }
}

// Request 1 is held on a semaphore while request 2 finishes, so the callbacks must run
// concurrently and off the test's thread. Address 1 would succeed and address 2 fails, which is
// how the reported result shows whose outcome it is.
TEST(BluetoothLocalDevice, OnlyTheLatestRequestIsReportedAndALateOutcomeIsDropped)
{
    EnsureTestApplication();
    QSemaphore release;
    // Atomic because the pairing callbacks raise it on other threads while the test polls it.
    std::atomic<int> ended{0};
    auto local = std::make_unique<BluetoothLocalDevice>(
        [&](quint64 address) {
            if (address == 1)
                release.acquire();  // the first pairing is still running
            ++ended;
            return address == 1;
        },
        BluetoothAddress());
    QSignalSpy finished(local.get(), &BluetoothLocalDevice::pairingFinished);
    local->requestPairing(BluetoothAddress(1), BluetoothLocalDevice::Paired);
    local->requestPairing(BluetoothAddress(2), BluetoothLocalDevice::Paired);
    ASSERT_TRUE(SpinFor([&] { return finished.size() == 1; }, 5000));
    EXPECT_EQ(finished.at(0).at(1).value<BluetoothLocalDevice::Pairing>(), BluetoothLocalDevice::Unpaired);
    // The first one ends after the second and is not reported.
    release.release();
    ASSERT_TRUE(SpinFor([&] { return ended == 2; }, 5000));
    // Here the wait is meant to run out: 200 ms without a second signal counts as none.
    EXPECT_FALSE(SpinFor([&] { return finished.size() > 1; }, 200));

    // A device let go while its pairing runs: the pairing ends, nothing arrives.
    local->requestPairing(BluetoothAddress(1), BluetoothLocalDevice::Paired);
    // The pairing is still blocked and is released only afterwards, so a destructor that waited
    // for it would hang the test.
    local.reset();
    release.release();
    // Also keeps the semaphore and the counter alive until the callback, which holds them by
    // reference, has used them.
    ASSERT_TRUE(SpinFor([&] { return ended == 3; }, 5000));
    EXPECT_FALSE(SpinFor([&] { return finished.size() > 1; }, 200));
}
