#pragma once
// The bytes of the Bluetooth server's protocol, server side: request bodies
// decoded into values, response bodies encoded and framed, and the UDP
// notices. A frame is 0x1B 0x1B 0x1B 0x1B, the body length as a MessagePack
// positive integer below 0x4000, and the body: MessagePack items in a plain
// sequence (command number, then arguments; in a response the command
// number, the status and, for status 0, the results).
//
// Values are QVariants: bool, int (signed), uint (unsigned), QString,
// QStringList and QByteArray (sent as an array header holding the byte
// count, then a bin).

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace ServerWire {

constexpr char kMarker[4] = {0x1B, 0x1B, 0x1B, 0x1B};
// Lengths a request may announce are below this.
constexpr int kLengthLimit = 0x4000;
// The largest response body.
constexpr int kResponseBodySize = 2048;
// The most device bytes a DevRead answer carries: the body less the command
// number (3 bytes), the status (1), the array header (3) and the bin header
// (3).
constexpr int kMaxReadPayload = kResponseBodySize - 10;
// A receive buffer that holds the largest frame a request may announce.
constexpr int kReceiveBufferSize = 4 + 3 + kLengthLimit;

// Items become values: booleans, integers (low 32 bits, signed), str (UTF-8
// up to a NUL), bin; an array becomes its element count; nil, float,
// double, map and ext are skipped. Decoding stops at the first item that
// cannot be decoded.
QVariantList decodeRequestBody(const QByteArray& body);
// False when the results do not fit kResponseBodySize (body then unusable).
bool encodeResponseBody(quint32 command, const QVariantList& results, QByteArray* body);
// Marker, length and body.
QByteArray frame(const QByteArray& body);

// A value as a number: integers and booleans as they are, a text holding a
// decimal number as that number (other texts 0). ok tells whether it was a
// number.
qint64 toNumber(const QVariant& value, bool* ok = nullptr);
// A value as text.
QString toText(const QVariant& value);

// "DaTa", 48 bytes: handle at 8, address at 16.
QByteArray dataNotice(int handle, quint64 address);
// "DiSc", 48 bytes: device index at 8, name at 12 (at most 15 characters and
// a NUL), address text at 28.
QByteArray disconnectNotice(int index, const QString& name, const QString& addressText);
// The tag and 12 zero bytes.
QByteArray shortNotice(const char* tag);
// "DiSc" alone: the connection ended.
QByteArray endNotice();
// Notices go to the client's port plus one (a 16-bit port: 65535 wraps to 0).
quint16 noticePort(quint16 clientPort);

}  // namespace ServerWire
