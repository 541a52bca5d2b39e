// The 21-series frames byte by byte: commands and responses in both layouts,
// escaping, telemetry frames and their layout conversions, radio frames and
// raw readings.
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vek21_packet_test {

// The length comes from strlen, so the text stops at its first zero byte and the terminator is
// left out. A frame that holds a zero byte has to be spelled out as a list of byte values.
std::vector<unsigned char> Bytes(const char* text)
{
    return std::vector<unsigned char>(text, text + std::strlen(text));
}

// Takes a copy of the frame as it is now, so a result kept from before a conversion can still be
// compared after the packet has changed or replaced its buffer.
std::vector<unsigned char> FrameOf(const CVek21Packet& packet)
{
    return std::vector<unsigned char>(packet.GetPacket(), packet.GetPacket() + packet.GetPacketLength());
}

// The four digits are not terminated, hence the string is built from a range. 0x12AB gives "12AB",
// and a value below 0x1000 keeps its leading zeros because the width is fixed.
std::string HexField(std::uint16_t value)
{
    unsigned char digits[4];
    Vek21WriteHex(value, digits, 4);
    return std::string(digits, digits + 4);
}

// Starting from 0x40, 33 bytes run up to 0x60 and so include 0x5B and 0x5D, the square brackets.
// Frames built from this data show that bracket bytes inside the data do not upset the layout or
// the checks.
std::vector<unsigned char> Counting(long n, unsigned char first = 0x40)
{
    std::vector<unsigned char> data(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        data[static_cast<size_t>(i)] = static_cast<unsigned char>(first + i);
    return data;
}

// The data length picks the layout: 32 bytes still go into square brackets with one check, 33 go
// into braces with a separate check for header and data.
TEST(Vek21Command, ShortAndLongLayouts)
{
    const auto data32 = Counting(32);
    CVek21Command shortCommand("CONF", 'W', 32, data32.data());
    // Ten header bytes, 32 data bytes, four check digits and two closing brackets make 48.
    ASSERT_EQ(shortCommand.GetPacketLength(), 48);
    const auto frame = FrameOf(shortCommand);
    EXPECT_EQ(std::string(frame.begin(), frame.begin() + 10), "[CCONFW032");
    EXPECT_EQ(std::string(frame.begin() + 10 + 32 + 4, frame.end()), "]]");
    // The check runs over 41 bytes from the type letter at byte 1 to the last data byte at 41. The
    // opening bracket is left out, and the digits follow at bytes 42 to 45.
    EXPECT_EQ(std::string(frame.begin() + 42, frame.begin() + 46), HexField(Vek21Crc(frame.data() + 1, 41)));
    EXPECT_TRUE(shortCommand.IsValid());
    EXPECT_EQ(shortCommand.GetDataLength(), 32);
    EXPECT_EQ(std::memcmp(shortCommand.GetData(), data32.data(), 32), 0);
    EXPECT_EQ(shortCommand.GetCommandName(), "CONF");
    // The code is the name's four ASCII bytes with the first letter in the highest byte: 'C' is
    // 0x43, 'O' 0x4F, 'N' 0x4E and 'F' 0x46.
    EXPECT_EQ(shortCommand.GetCommandCode(), 0x434F4E46U);
    EXPECT_EQ(shortCommand.GetAccess(), 'W');

    const auto data33 = Counting(33);
    CVek21Command longCommand(0x434F4E46U, 'R', 33, data33.data());
    // The long layout has four more bytes than the short one, the header check at bytes 10 to 13:
    // 10 + 4 + 33 + 4 + 2 = 53.
    ASSERT_EQ(longCommand.GetPacketLength(), 53);
    const auto longFrame = FrameOf(longCommand);
    EXPECT_EQ(std::string(longFrame.begin(), longFrame.begin() + 10), "{CCONFR033");
    // The header check covers bytes 1 to 9 only; the data have their own.
    EXPECT_EQ(std::string(longFrame.begin() + 10, longFrame.begin() + 14), HexField(Vek21Crc(longFrame.data() + 1, 9)));
    // The data start at byte 14, after the header check, so their own check stands at 14 + 33 =
    // 47.
    EXPECT_EQ(std::string(longFrame.begin() + 47, longFrame.begin() + 51), HexField(Vek21Crc(data33.data(), 33)));
    EXPECT_EQ(std::string(longFrame.begin() + 51, longFrame.end()), "}}");
    EXPECT_TRUE(longCommand.IsValid());
    // GetData has to skip the extra header check here: it points at byte 14, where the short
    // layout has its data at byte 10.
    EXPECT_EQ(std::memcmp(longCommand.GetData(), data33.data(), 33), 0);
}

// A name of three letters cannot fill the four-byte field, so the constructor leaves the object
// without a frame. Validity and type can still be asked for, but GetPacket gives null, which a
// caller must test before writing through it.
TEST(Vek21Command, NameTooShortGivesNoFrame)
{
    CVek21Command command("CON", 'R', 0, nullptr);
    EXPECT_EQ(command.GetPacket(), nullptr);
    EXPECT_FALSE(command.IsValid());
    EXPECT_EQ(command.GetType(), 'X');
}

// A frame changed at one byte, checked again.
struct SCorruption {
    const char* name;
    // Index into the whole frame, counted from the opening bracket. 0 means that nothing is
    // changed, so this table cannot damage the bracket itself.
    long offset;
    unsigned char value;
    int valid;
};

// A response has a status letter at byte 2, which moves the name to bytes 3 to 6, the access
// letter to 7, the length digits to 8 to 10 and the data to 11. Four data bytes therefore make 11
// + 4 + 4 + 2 = 21.
TEST(Vek21Response, HeaderChecks)
{
    const auto data = Counting(4);
    // The last row turns the digits "004" into "005" while the frame still holds four data bytes,
    // so the declared length no longer agrees with the frame size.
    const SCorruption cases[] = {
        {"as built", 0, 0, 1},
        {"status B is busy, still a response", 2, 'B', 1},
        {"status N", 2, 'N', 1},
        {"status C is no status", 2, 'C', 0},
        {"lower-case name", 4, 'o', 0},
        {"access letter X", 7, 'X', 0},
        {"length digits off by one", 10, '5', 0},
    };
    for (const auto& c : cases) {
        // Built anew for every row, so that one change does not carry over into the next.
        CVek21Response response('A', "INFO", 'R', 4, data.data());
        ASSERT_EQ(response.GetPacketLength(), 21);
        if (c.offset)
            response.GetPacket()[c.offset] = c.value;
        // The header bytes are inside the check: re-finalise so that only the
        // field itself is wrong.
        response.Finalise('R');
        // The verdict is read straight after Finalise, with no SetValidity call in between as in
        // the tests that damage a finished frame.
        EXPECT_EQ(response.IsValid(), c.valid) << c.name;
    }
    CVek21Response accepted('A', "INFO", 'R', 4, data.data());
    EXPECT_EQ(accepted.GetStatus(), 'A');
    EXPECT_EQ(accepted.GetResponseName(), "INFO");
    EXPECT_EQ(accepted.GetResponseAccess(), 'R');
}

TEST(Vek21Response, LowerCaseHexDigitFailsTheCheck)
{
    // Find a frame whose check has a letter digit, then write it in lower case.
    for (unsigned char fill = 0; fill < 64; ++fill) {
        const unsigned char data[1] = {fill};
        CVek21Command command("DIRE", 'R', 1, data);
        // The frame ends in four check digits and two closing brackets, so the check starts six
        // bytes before the end.
        unsigned char* check = command.GetPacket() + command.GetPacketLength() - 6;
        int letter = -1;
        for (int i = 0; i < 4; ++i)
            if (check[i] >= 'A' && check[i] <= 'F')
                letter = i;
        // A check made up of decimal digits has no lower-case form, so the next fill value is
        // tried.
        if (letter < 0)
            continue;
        ASSERT_TRUE(command.IsValid());
        // Only the case changes: 'B' (0x42) becomes 'b' (0x62), which stands for the same number.
        // A reader that accepted both cases would let this frame pass.
        check[letter] = static_cast<unsigned char>(check[letter] - 'A' + 'a');
        // Writing through the pointer does not renew the stored verdict; Validate works it out
        // again and SetValidity stores it.
        command.SetValidity(command.Validate());
        EXPECT_FALSE(command.IsValid());
        return;
    }
    // Reached when none of the 64 fill values gave a letter digit. Without this line the test
    // would then pass without having checked anything.
    FAIL() << "no check with a letter digit";
}

// Eight-byte query frames carry neither a length nor a check. Validity and completeness are
// separate questions: the XXXX query is valid but does not count as a complete frame.
TEST(Vek21Packet, QueryFramesAndCompleteness)
{
    auto query = Bytes("[QXXXX]]");
    CVek21Command held(query.data(), 8, 1);
    EXPECT_TRUE(held.IsValid());
    EXPECT_EQ(held.GetType(), 'Q');
    EXPECT_EQ(held.GetDataLength(), 0);
    // The brackets that frame the query are not escaped, although the same byte values inside data
    // would be.
    EXPECT_EQ(Vek21EscapeForSend(&held), query);

    const struct {
        const char* frame;
        int complete;
    } cases[] = {{"[QZZZZ]]", 1}, {"[QRRRR]]", 1}, {"[QXXXX]]", 0}, {"[AAAAA]]", 0}};
    for (const auto& c : cases) {
        auto bytes = Bytes(c.frame);
        // The final 0 makes the packet point into the vector instead of copying it, so the vector
        // is declared first and outlives the packet.
        CVek21Packet packet(bytes.data(), 8, 0);
        EXPECT_EQ(Vek21IsCompleteFrame(&packet), c.complete) << c.frame;
    }
    CVek21Response response('A', "INFO", 'R', 1, reinterpret_cast<const unsigned char*>("x"));
    EXPECT_EQ(Vek21IsCompleteFrame(&response), 1);
    auto unknown = Bytes("[AAAAA]]");
    CVek21Packet usbFailure(unknown.data(), 8, 0);
    // A type letter that is not known is reported as 'X', the same answer as for an object without
    // any frame.
    EXPECT_EQ(usbFailure.GetType(), 'X');
    EXPECT_FALSE(usbFailure.IsValid());
}

// An escaped byte becomes 0x1B followed by the byte with 0x50 flipped: 0x5B ^ 0x50 = 0x0B. None of
// the second bytes in the table is itself a special value, so a bracket on the wire can only
// belong to the framing.
TEST(Vek21Wire, EscapingEachSpecialByteAndBack)
{
    const struct {
        unsigned char plain;
        unsigned char second;
    } cases[] = {{0x5B, 0x0B}, {0x1B, 0x4B}, {0x11, 0x41}, {0x7D, 0x2D}, {0x13, 0x43},
                 {0x18, 0x48}, {0x5D, 0x0D}, {0x7B, 0x2B}};
    for (const auto& c : cases) {
        unsigned char escaped[2] = {};
        // The last argument chooses the direction, 1 to escape and 0 to restore. The result is the
        // number of bytes written, which is how the caller learns the new length.
        ASSERT_EQ(Vek21EscapeBytes(&c.plain, escaped, 1, 1), 2);
        EXPECT_EQ(escaped[0], 0x1B);
        EXPECT_EQ(escaped[1], c.second);
        unsigned char back = 0;
        ASSERT_EQ(Vek21EscapeBytes(escaped, &back, 2, 0), 1);
        EXPECT_EQ(back, c.plain);
    }
    const unsigned char plain[] = {0x00, 0x41, 0xFF};
    // Twice the input size is the worst case, since each byte can grow to two.
    unsigned char copy[6] = {};
    EXPECT_EQ(Vek21EscapeBytes(plain, copy, 3, 1), 3);
    EXPECT_EQ(std::memcmp(copy, plain, 3), 0);
}

TEST(Vek21Wire, CommandDataEscapedOnSendAndUnescapedOnReceipt)
{
    // Three of these four bytes are special, so the data grow from four bytes to seven and the
    // frame by three.
    const unsigned char data[] = {0x5B, 0x01, 0x1B, 0x7D};
    CVek21Command command("WRIT", 'W', 4, data);
    const auto original = FrameOf(command);
    const auto wire = Vek21EscapeForSend(&command);
    ASSERT_EQ(wire.size(), original.size() + 3);
    // The header goes out as built, and its length digits keep counting the four plain data bytes,
    // not the seven on the wire.
    EXPECT_EQ(std::vector<unsigned char>(wire.begin(), wire.begin() + 10),
              std::vector<unsigned char>(original.begin(), original.begin() + 10));
    const std::vector<unsigned char> escapedData = {0x1B, 0x0B, 0x01, 0x1B, 0x4B, 0x1B, 0x2D};
    EXPECT_EQ(std::vector<unsigned char>(wire.begin() + 10, wire.begin() + 17), escapedData);

    auto received = wire;
    CVek21Command back(received.data(), static_cast<long>(received.size()), 0);
    Vek21Unescape(&back);
    EXPECT_EQ(FrameOf(back), original);
    // The packet began by borrowing the received bytes. Unescaping shortens the frame, and
    // afterwards the packet holds a buffer of its own.
    EXPECT_TRUE(back.OwnsPacket());
    EXPECT_TRUE(back.IsValid());
}

// A normal short telemetry frame for the given channel values.
CVek21TelemetryPacket NormalFrame(const std::vector<std::uint16_t>& values, unsigned char layoutByte)
{
    CVek21TelemetryPacket packet;
    packet.BuildTelemetryFrame(1, static_cast<int>(values.size()), 0);
    // The data follow three bytes: the bracket, the type letter and a binary length byte. Offsets
    // written as data[n] are thus frame byte n + 3.
    unsigned char* data = packet.GetPacket() + 3;
    data[0] = 0x05;  // sequence 5
    // Three different values, so that the layout fix shows where each one went.
    data[3] = 0xA1;
    data[4] = 0xB2;
    data[5] = 0xC3;
    data[22] = layoutByte;
    std::uint16_t mask = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // One mask bit per value from bit 0 up: two values give 0x0003. The mask has 16 bits, so
        // more than 16 values would leave the later ones without a bit.
        mask = static_cast<std::uint16_t>(mask | (1U << i));
        Vek21Write16(data + 33 + 2 * i, values[i], 0);
    }
    Vek21Write16(data + 31, mask, 0);
    // Has to come after the last write to the data, because the check covers them.
    packet.Finalise('T');
    // As received: a frame the packet has not looked into yet.
    return CVek21TelemetryPacket(packet.GetPacket(), packet.GetPacketLength(), 1);
}

TEST(Vek21Telemetry, FrameLengthsAndChecks)
{
    CVek21TelemetryPacket packet = NormalFrame({2000, 2100}, 0x20);
    // 33 fixed data bytes and two values of two bytes make 37 data bytes. With three bytes in
    // front, a two-byte CRC and two closing brackets that is 44.
    EXPECT_EQ(packet.GetPacketLength(), 44);
    EXPECT_TRUE(packet.IsValid());
    EXPECT_EQ(packet.GetDataLength(), 37);
    std::uint16_t received = 0, computed = 0;
    EXPECT_TRUE(packet.CheckTelemetryCrc(&received, &computed));
    EXPECT_EQ(received, computed);

    CVek21TelemetryPacket damaged(packet);
    // Damages the copy alone; the original must stay intact because the next case is copied from
    // it.
    damaged.GetPacket()[10] ^= 0x01;
    damaged.SetValidity(damaged.Validate());
    EXPECT_FALSE(damaged.IsValid());

    CVek21TelemetryPacket wrongLength(packet);
    // The true data length is 37, so the length byte no longer fits the frame size.
    wrongLength.GetPacket()[2] = 36;
    wrongLength.SetValidity(wrongLength.Validate());
    EXPECT_FALSE(wrongLength.IsValid());

    CVek21TelemetryPacket longLayout;
    longLayout.BuildTelemetryFrame(0, 3, 0);
    EXPECT_EQ(longLayout.GetPacketLength(), 52);
    EXPECT_EQ(longLayout.GetPacket()[0], '{');
    CVek21TelemetryPacket reduced;
    reduced.BuildTelemetryFrame(0, 3, 1);
    // Reduced frames have 19 fixed data bytes instead of 33: 19 + 3 * 2 + 7 = 32. The first
    // argument is 0 here and 1 in ReducedFrame, yet both come to 32 bytes.
    EXPECT_EQ(reduced.GetPacketLength(), 32);
    EXPECT_TRUE(reduced.IsReducedTelemetry());
}

TEST(Vek21Telemetry, EscapedOnTheWireFromTheLengthByteToTheCrc)
{
    // Both bytes of this value are an opening bracket, so at least two bytes need escaping. That
    // is why the wire form must be longer by more than one.
    CVek21TelemetryPacket packet = NormalFrame({0x5B5B}, 0x20);
    const auto original = FrameOf(packet);
    const auto wire = Vek21EscapeForSend(&packet);
    EXPECT_GT(wire.size(), original.size() + 1);
    EXPECT_EQ(wire[0], '[');
    EXPECT_EQ(wire[1], 'T');
    EXPECT_EQ(std::string(wire.end() - 2, wire.end()), "]]");
    auto received = wire;
    CVek21TelemetryPacket back(received.data(), static_cast<long>(received.size()), 1);
    Vek21Unescape(&back);
    EXPECT_EQ(FrameOf(back), original);
    EXPECT_TRUE(back.IsValid());
}

TEST(Vek21Telemetry, OldLayoutFix)
{
    // The fix applies below 0x20, with 0x1F and 0x20 on the two sides of the limit. It moves the
    // third byte to the front, clears the middle one and puts the second last: A1 B2 C3 becomes C3
    // 00 B2, and A1 is dropped.
    const struct {
        unsigned char layoutByte;
        unsigned char expected[3];
    } cases[] = {{0x1F, {0xC3, 0x00, 0xB2}}, {0x00, {0xC3, 0x00, 0xB2}}, {0x20, {0xA1, 0xB2, 0xC3}}};
    for (const auto& c : cases) {
        CVek21TelemetryPacket packet = NormalFrame({2000}, c.layoutByte);
        const unsigned char* data = packet.GetTelemetryData(1);
        EXPECT_EQ(data[3], c.expected[0]) << int(c.layoutByte);
        EXPECT_EQ(data[4], c.expected[1]) << int(c.layoutByte);
        EXPECT_EQ(data[5], c.expected[2]) << int(c.layoutByte);
        // At most once: a second call moves nothing more.
        packet.GetTelemetryData(1);
        // A second pass would turn C3 00 B2 into B2 00 00, so looking at this one byte is enough
        // to notice it.
        EXPECT_EQ(data[3], c.expected[0]);
    }
    // A call without the fix still marks the packet: a later call is too late.
    CVek21TelemetryPacket asked = NormalFrame({2000}, 0x1F);
    asked.GetTelemetryData(0);
    EXPECT_EQ(asked.GetTelemetryData(1)[3], 0xA1);
}

TEST(Vek21Telemetry, LayoutFixOnlyWhenTheDataReachTheLayoutByte)
{
    // 30 bytes of frame but only 10 data bytes: frame byte 25, where the
    // layout byte would be, is not data (here 0, which reads as old layout).
    std::vector<unsigned char> frame(30, 0);
    frame[0] = '[';
    frame[1] = 'T';
    // Data bytes 0 to 9 exist, while the layout byte would be data byte 22. The frame carries no
    // proper check either, so GetTelemetryData has to decide from the length byte alone.
    frame[2] = 10;
    frame[3 + 3] = 0xA1;
    frame[3 + 4] = 0xB2;
    frame[3 + 5] = 0xC3;
    CVek21TelemetryPacket packet(frame.data(), 30, 1);
    const unsigned char* data = packet.GetTelemetryData(1);
    EXPECT_EQ(data[3], 0xA1);
    EXPECT_EQ(data[4], 0xB2);
    EXPECT_EQ(data[5], 0xC3);
}

// A reduced frame: mask bits 0 and 1, the top bit of the word at 13 (probe
// 19): three channels.
CVek21TelemetryPacket ReducedFrame(long dataShortBy)
{
    CVek21TelemetryPacket packet;
    packet.BuildTelemetryFrame(1, 3, 1);
    unsigned char* data = packet.GetPacket() + 3;
    data[0] = 7;
    data[3] = 0x00;
    data[4] = 0x42;   // logger word, old reduced layout
    data[5] = 0x11;   // first slot
    // The top bit stands for a channel that the 16-bit mask at 17 cannot hold. Together with mask
    // 0x0003 it makes three channels, whose values follow at 19, 21 and 23.
    Vek21Write16(data + 13, 0x8123, 0);
    Vek21Write16(data + 15, 0x0800, 0);
    Vek21Write16(data + 17, 0x0003, 0);
    Vek21Write16(data + 19, 2000, 0);
    Vek21Write16(data + 21, 2010, 0);
    Vek21Write16(data + 23, 0xFFFE, 0);
    if (dataShortBy) {
        // The same header, fewer value bytes than the mask asks for.
        std::vector<unsigned char> shorter(packet.GetPacket(), packet.GetPacket() + packet.GetPacketLength());
        // The data end at frame byte 3 + 25 = 28. Cutting two bytes removes bytes 26 and 27, which
        // held the third value.
        shorter.erase(shorter.begin() + 3 + 25 - dataShortBy, shorter.begin() + 3 + 25);
        // Seven bytes are not data, so the 30 that remain give a length of 23. With that and a
        // fresh check the frame is valid in itself, and just the channel count disagrees.
        shorter[2] = static_cast<unsigned char>(shorter.size() - 7);
        CVek21TelemetryPacket cut(shorter.data(), static_cast<long>(shorter.size()), 1);
        cut.Finalise('t');
        return cut;
    }
    packet.Finalise('t');
    return CVek21TelemetryPacket(packet.GetPacket(), packet.GetPacketLength(), 1);
}

TEST(Vek21Telemetry, ReducedFrameBecomesNormalShortFrame)
{
    CVek21TelemetryPacket packet = ReducedFrame(0);
    ASSERT_TRUE(packet.IsValid());
    ASSERT_EQ(packet.GetPacketLength(), 32);
    EXPECT_EQ(packet.ConvertReducedToLong(), 1);
    // The normal frame has 14 more fixed data bytes, so 32 grows to 46 while the three values stay
    // the same.
    ASSERT_EQ(packet.GetPacketLength(), 46);
    EXPECT_EQ(packet.GetType(), 'T');
    EXPECT_TRUE(packet.IsValid());
    const unsigned char* data = packet.GetTelemetryData(1);
    EXPECT_EQ(data[0], 7);
    // The layout byte of the converted frame is 0, which would read as old layout. The logger word
    // still stands here after GetTelemetryData(1), so the conversion has to leave the packet
    // marked as already fixed.
    EXPECT_EQ(data[3], 0x42);  // the reduced layout fix moved the logger word
    EXPECT_EQ(data[4], 0x00);
    EXPECT_EQ(data[6], 0x11);
    // The words at 13, 15 and 17 of the reduced data move to 14, 28 and 31, and the values from 19
    // on move to 33. The third value therefore lands at 33 + 4 = 37.
    EXPECT_EQ(Vek21Read16(data + 14, 0), 0x8123);
    EXPECT_EQ(Vek21Read16(data + 28, 0), 0x0800);
    EXPECT_EQ(Vek21Read16(data + 31, 0), 0x0003);
    EXPECT_EQ(Vek21Read16(data + 33, 0), 2000);
    EXPECT_EQ(Vek21Read16(data + 37, 0), 0xFFFE);
    EXPECT_EQ(data[22], 0);
}

TEST(Vek21Telemetry, ReducedFrameShortOfItsValuesIsRefused)
{
    CVek21TelemetryPacket packet = ReducedFrame(2);
    ASSERT_TRUE(packet.IsValid());
    const auto before = FrameOf(packet);
    EXPECT_EQ(packet.ConvertReducedToLong(), 0);
    // A refusal must leave the packet exactly as it was, so the lengths have to be checked before
    // anything is moved.
    EXPECT_EQ(FrameOf(packet), before);
    CVek21TelemetryPacket normal = NormalFrame({2000}, 0x20);
    EXPECT_EQ(normal.ConvertReducedToLong(), 0);
}

TEST(Vek21Response, DelayedResponseLayoutFollowsCarriedLength)
{
    // The rebuilt frame drops three carried bytes and adds an opening bracket, four check digits
    // and two closing brackets, hence carried + 4. 42 carried bytes give square brackets, 43 give
    // braces.
    for (long carried : {42L, 43L}) {
        std::vector<unsigned char> data(static_cast<size_t>(carried), 0x30);
        CVek21Response busy('A', "WAIT", 'R', carried, data.data());
        ASSERT_TRUE(busy.IsValid());
        CVek21Response real;
        EXPECT_EQ(real.ExtractDelayedResponse(busy), 1);
        EXPECT_EQ(real.GetPacketLength(), carried + 4);
        EXPECT_EQ(real.GetPacket()[0], carried <= 42 ? '[' : '{') << carried;
        // The carried byte in this place is 0x30, so the type letter is written by the extraction
        // and not taken from the data.
        EXPECT_EQ(real.GetPacket()[1], 'R');
    }
    // A real one: the response carried whole in the data from byte 3 on.
    const unsigned char payload[] = {1, 2, 3};
    CVek21Response inner('A', "STAT", 'R', 3, payload);
    std::vector<unsigned char> carriedData = {0, 0, 0};
    // Leaves out the opening bracket and the last six bytes, which the extraction makes again. The
    // inner frame has 20 bytes, so 13 are carried behind the three leading ones, and 16 + 4 gives
    // 20 again.
    carriedData.insert(carriedData.end(), inner.GetPacket() + 1, inner.GetPacket() + inner.GetPacketLength() - 6);
    CVek21Response outer('A', "WAIT", 'R', static_cast<long>(carriedData.size()), carriedData.data());
    CVek21Response rebuilt;
    ASSERT_EQ(rebuilt.ExtractDelayedResponse(outer), 1);
    EXPECT_EQ(FrameOf(rebuilt), FrameOf(inner));
    EXPECT_TRUE(rebuilt.IsValid());

    const unsigned char few[] = {1, 2, 3, 4, 5, 6, 7};
    CVek21Response tooShort('A', "WAIT", 'R', 7, few);
    CVek21Response untouched;
    EXPECT_EQ(untouched.ExtractDelayedResponse(tooShort), 0);
    EXPECT_EQ(untouched.GetPacket(), nullptr);
}

// Ordinary raw values are tenths of a degree shifted by 200: 2255 / 10 - 200 = 25.5. From 0xFF00
// up a value is no longer scaled; it comes back as a marker or as the plain number.
TEST(Vek21Wire, RawValues)
{
    EXPECT_DOUBLE_EQ(Vek21RawToTemperature(2000), 0.0);
    EXPECT_DOUBLE_EQ(Vek21RawToTemperature(0), -200.0);
    EXPECT_DOUBLE_EQ(Vek21RawToTemperature(2255), 25.5);
    EXPECT_DOUBLE_EQ(Vek21RawToTemperature(0xFF00), 65280.0);
    const struct {
        std::uint16_t raw;
        double marker;
    } markers[] = {{0xFFFE, 8999999999999999.0}, {0xFFFD, 8999999999999998.0}, {0xFFF8, 8999999999999997.0},
                   {0xFFFC, 8999999999999994.0}, {0xFFFB, 8999999999999993.0}, {0xFFFA, 8999999999999992.0},
                   {0xFFF9, 8999999999999991.0}, {0xFFF7, 8999999999999989.0}};
    // Exact comparison is sound here, because whole numbers below 2^53 (about 9.007e15) fit a
    // double without rounding.
    for (const auto& m : markers)
        EXPECT_EQ(Vek21RawToTemperature(m.raw), m.marker) << std::hex << m.raw;
    EXPECT_FALSE(Vek21SpecialValue(0xFFFF, nullptr));
    EXPECT_EQ(Vek21TemperatureToRaw(25.5), 2255);
    EXPECT_EQ(Vek21TemperatureToRaw(-200.0), 0);
    // The same raw 2100 means 10.0 as a temperature, 100.0 as an offset and 210.0 in tenths, so
    // the three conversions are not interchangeable.
    EXPECT_DOUBLE_EQ(Vek21RawToOffset(2100), 100.0);
    EXPECT_DOUBLE_EQ(Vek21RawToTenths(2100), 210.0);
}

// A probe's raw value that is no temperature counts as a failed
// thermocouple: the top of the range (0xFEFF), the plain numbers above it,
// the open-circuit, out-of-range and broken markers. The reading below the
// top, a gap marker without probe state and the empty sample do not.
TEST(Vek21Wire, RawValuesOfAFailedThermocouple)
{
    // 0xFEFF is 65279, the last raw value that is scaled: 65279 / 10 - 200 = 6327.9.
    EXPECT_DOUBLE_EQ(Vek21RawToTemperature(0xFEFF), kMeasurementRangeTop);
    const struct {
        std::uint16_t raw;
        bool failed;
    } cases[] = {{0xFEFE, false}, {2000, false}, {0xFEFF, true}, {0xFF00, true}, {0xFFF6, true},
                 {0xFFFE, true},  {0xFFFD, true}, {0xFFF8, true}, {0xFFF9, true}, {0xFFFC, false},
                 {0xFFFB, false}, {0xFFFA, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsFailedProbeReading(Vek21RawToTemperature(c.raw)) != 0, c.failed) << std::hex << c.raw;
    EXPECT_TRUE(IsFailedProbeReading(9999.0));
    EXPECT_FALSE(IsFailedProbeReading(kMeasurementNoReading));
}

TEST(Vek21Wire, NumberFieldsAndMasks)
{
    // The count limits how far the parser reads, so the 9 is not taken. A character that is no
    // digit ends the number early without an error, as "4x2" shows.
    EXPECT_EQ(Vek21ParseDecimal(reinterpret_cast<const unsigned char*>("0429"), 3), 42);
    EXPECT_EQ(Vek21ParseDecimal(reinterpret_cast<const unsigned char*>("4x2"), 3), 4);
    EXPECT_EQ(Vek21ParseHex(reinterpret_cast<const unsigned char*>("6F91"), 4), 0x6F91);
    // Lower-case letters are not hex digits for this parser, so it stops after the 6.
    EXPECT_EQ(Vek21ParseHex(reinterpret_cast<const unsigned char*>("6f91"), 4), 6);
    unsigned char text[8] = {};
    // A value too large for the field loses its upper digits and does not spill over: 1042 in
    // three places is "042", and 0x12AB in two is "AB".
    Vek21WriteDecimal(1042, text, 3);
    EXPECT_EQ(std::string(text, text + 3), "042");
    Vek21WriteHex(0x12AB, text, 2);
    EXPECT_EQ(std::string(text, text + 2), "AB");
    const unsigned char beforeOdd = text[0];
    // An odd number of hex digits writes nothing at all, so the buffer keeps what it held before.
    Vek21WriteHex(0x12AB, text, 3);
    EXPECT_EQ(text[0], beforeOdd);
    const unsigned char le[] = {0x34, 0x12, 0x56};
    EXPECT_EQ(Vek21Read16(le, 0), 0x1234);
    EXPECT_EQ(Vek21Read16(le, 1), 0x3412);
    EXPECT_EQ(Vek21Read24(le, 0), 0x561234U);
    // The high nibble moves to bits 16 to 19 of the channel mask. The 0x8123 of the reduced frame
    // thus gives 0x80000, bit 19.
    EXPECT_EQ(Vek21HighNibbleToMaskBits(0xA123), 0xA0000U);
}

// A radio frame with counting payload, sum and CRC in place.
CVekRax21TelemetryPacket RadioFrame()
{
    CVekRax21TelemetryPacket packet;
    unsigned char* crc = packet.InitRax21Frame();
    EXPECT_EQ(crc, packet.GetPacket() + 41);
    // The values run from 6 to 114 without wrapping and include 0x18, 0x1B and 0x5D, so the trip
    // over the wire at the end of the next test really has bytes to escape.
    for (long i = 2; i < 39; ++i)
        packet.GetPacket()[i] = static_cast<unsigned char>(i * 3);
    packet.Finalise('Y');
    return packet;
}

TEST(Vek21Radio, ValidationCodes)
{
    // Starts from a value that is no result code, so a success that failed to write its 0 would
    // show.
    int code = -1;
    CVekRax21TelemetryPacket good = RadioFrame();
    EXPECT_EQ(good.ValidateRax21(0, &code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(good.IsValid());
    ASSERT_NE(good.GetTelemetryFrameData(), nullptr);
    EXPECT_EQ(good.GetTelemetryFrameData()[0], 6);

    auto shortBytes = FrameOf(good);
    // One byte missing from the middle also shifts the sum and the CRC, yet the code is 1: the
    // length is looked at before either of them.
    shortBytes.erase(shortBytes.begin() + 20);
    CVekRax21TelemetryPacket shortFrame(shortBytes.data(), 44, 1);
    EXPECT_EQ(shortFrame.ValidateRax21(0, &code), 0);
    EXPECT_EQ(code, 1);

    CVekRax21TelemetryPacket badStart(good);
    badStart.GetPacket()[0] = '{';
    EXPECT_EQ(badStart.ValidateRax21(0, &code), 0);
    EXPECT_EQ(code, 4);

    CVekRax21TelemetryPacket badSum(good);
    badSum.GetPacket()[20] ^= 0x10;
    EXPECT_EQ(badSum.ValidateRax21(0, &code), 0);
    EXPECT_EQ(code, 2);

    CVekRax21TelemetryPacket badCrc(good);
    badCrc.GetPacket()[3] ^= 0x10;  // RX: outside the sum, inside the CRC
    EXPECT_EQ(badCrc.ValidateRax21(0, &code), 0);
    EXPECT_EQ(code, 3);
    // The first argument set to 1 leaves out the CRC, so a frame whose sum is right is accepted.
    // ValidateChecksumOnly does the same, and IsValid then reports that looser verdict.
    EXPECT_EQ(badCrc.ValidateRax21(1, &code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(badCrc.ValidateChecksumOnly(), 1);
    EXPECT_TRUE(badCrc.IsValid());

    const auto wire = Vek21EscapeForSend(&good);
    auto received = wire;
    CVekRax21TelemetryPacket back(received.data(), static_cast<long>(received.size()), 0);
    Vek21Unescape(&back);
    EXPECT_EQ(FrameOf(back), FrameOf(good));
}

TEST(Vek21Wire, FramesShorterThanTheirHeaderPassUnchanged)
{
    // Seven bytes of an unknown kind (a 10-byte header) and a long command
    // cut short: nothing to escape, nothing read past the frame.
    const std::vector<std::vector<unsigned char>> frames = {{'[', '0', 'R', 0, '3', ']', ']'},
                                                            Bytes("{CINFOR0}}")};
    for (const auto& frame : frames) {
        auto bytes = frame;
        CVek21Command packet(bytes.data(), static_cast<long>(bytes.size()), 1);
        EXPECT_EQ(Vek21EscapeForSend(&packet), frame);
        Vek21Unescape(&packet);
        EXPECT_EQ(FrameOf(packet), frame);
    }
}

TEST(Vek21Packet, BorrowedFramesAndCopies)
{
    auto bytes = Bytes("[QZZZZ]]");
    CVek21Packet borrowed(bytes.data(), 8, 0);
    EXPECT_EQ(borrowed.GetPacket(), bytes.data());
    EXPECT_FALSE(borrowed.OwnsPacket());
    CVek21Packet copy(borrowed);
    EXPECT_NE(copy.GetPacket(), bytes.data());
    EXPECT_TRUE(copy.OwnsPacket());
    auto tooShort = Bytes("[QZZ]]");
    copy.SetPacket(tooShort.data(), 6, 1);
    // Six bytes are too few for a frame, so the packet keeps the one it had.
    EXPECT_EQ(copy.GetPacketLength(), 8);  // ignored
    // Self-assignment must not release the buffer before it has been copied.
    copy = copy;
    EXPECT_EQ(copy.GetPacketLength(), 8);
}

// The access letter and the name lie inside the check, so each setter has to renew it. A setter
// that wrote just its field would leave an invalid frame.
TEST(Vek21Packet, HeaderSettersKeepTheFrameValid)
{
    CVek21Command command("INFO", 'R', 0, nullptr);
    ASSERT_TRUE(command.IsValid());
    EXPECT_EQ(command.SetCommandAccess('W'), 1);
    EXPECT_EQ(command.SetCommandName("CALI"), 1);
    EXPECT_TRUE(command.IsValid());
    EXPECT_EQ(command.GetCommandName(), "CALI");
    EXPECT_EQ(command.GetAccess(), 'W');
    // The length digits may not promise data that the frame does not hold, so the setter refuses
    // and returns 0.
    EXPECT_EQ(command.SetCommandDataLength(1), 0);  // the frame has no room

    const unsigned char more[] = {9, 9};
    CVek21Command appended("INFO", 'R', 0, nullptr);
    appended.AppendData(more, 2);
    // An empty command has 16 bytes, and the two appended ones make 18.
    EXPECT_EQ(appended.GetPacketLength(), 18);
    EXPECT_EQ(appended.GetType(), 'C');
}

}  // namespace vek21_packet_test
