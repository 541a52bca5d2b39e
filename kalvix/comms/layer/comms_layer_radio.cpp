// The communications layer's way to the radio receivers and the Rax21
// module: each request goes to one protocol operation, 0 without a protocol.
#include "kalvix/comms/layer/comms_layer.h"

#include "kalvix/comms/protocol/protocol.h"

// The protocol is fetched and tested anew on every call. Without one nothing is written, so
// *receivers keeps what it held before.
int CCommsLayer::GetReceivers(std::vector<CRadioReceiver>* receivers, int full, int raw, int delayMs)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->GetRadioReceivers(receivers, full, raw, delayMs) : 0;
}

int CCommsLayer::GetReceiverConfiguration(CRadioReceiver* receiver, int number, int full, int raw, int delayMs)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->GetReceiverConfiguration(receiver, number, full, raw, delayMs) : 0;
}

// The operation behind this name is SetReceiverList. The vector goes over by pointer and no
// average is asked for, which sets this call apart from GetAverageSignalStrength.
int CCommsLayer::GetReceiverSignalStrengths(std::vector<CRadioReceiver>* receivers)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->SetReceiverList(receivers) : 0;
}

// *average stays untouched when there is no protocol, so give it a value before the call if it is
// read without checking the result.
int CCommsLayer::GetAverageSignalStrength(int* average, std::vector<CRadioReceiver>* receivers)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->QueryReceivers(average, receivers) : 0;
}

// Three plain ints stand in a row here, so a swapped channel, setting and number would still
// compile. Keep the order the protocol takes.
int CCommsLayer::SetReceiverConfiguration(int channel, int setting, int number, std::vector<CRadioReceiver>* receivers)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->SetReceiverConfiguration(channel, setting, number, receivers) : 0;
}

// No buffer size travels with status: the caller must provide as many bytes as the protocol
// writes.
int CCommsLayer::GetRax21Status(int* channel, BYTE* status)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->ReadRax21Status(channel, status) : 0;
}

// Interval and mode are read as a pair, and SetRax21Interval writes them as a pair. To change one
// alone, read both first and pass the other back.
int CCommsLayer::GetRax21Interval(int* interval, int* mode)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->ReadRax21Settings(interval, mode) : 0;
}

// The answer is an object pointer, not a number as in the getters, and is null without a protocol.
CObject* CCommsLayer::SetRax21Channel(int channel, int setting)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->WriteRax21Channel(channel, setting) : nullptr;
}

CObject* CCommsLayer::SetRax21Interval(int interval, int mode)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->WriteRax21Settings(interval, mode) : nullptr;
}

int CCommsLayer::GetRax21ROWFrequency(double* frequency, double* step, CRadioReceiver* receiver, int raw, int delayMs)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->GetRax21ROWFrequency(frequency, step, receiver, raw, delayMs) : 0;
}

int CCommsLayer::GetRax21MaxChannels(int* value, CRadioReceiver* receiver, int delayMs)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->GetRax21MaxChannels(value, receiver, delayMs) : 0;
}

int CCommsLayer::GetRax21NarrowBandBitMask(int* value, CRadioReceiver* receiver, int delayMs)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->GetRax21NarrowBandBitMask(value, receiver, delayMs) : 0;
}

// The table comes from ReadRax21SecureBlock. No address or length is passed, so the extent read is
// up to the protocol.
int CCommsLayer::ReadRax21EEPROM(std::vector<unsigned short>* table, CRadioReceiver* receiver, int delayMs)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->ReadRax21SecureBlock(table, receiver, delayMs) : 0;
}
