/*
 * Reads and changes the Bluetooth module's state by way of two bits in a logger's configuration
 * table. Both public functions fetch the whole table through the logger's 21-series protocol and
 * decode one word of it. A change is a read, modify and write of the full table, so the other
 * settings go back as they were read. Nothing is cached between calls.
 */
#include "kalvix/comms/layer/bluetooth_module_config.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"

#include <cstdint>

namespace {

constexpr int kConfigTableBytes = 244;
// Byte 196, so the word takes bytes 196 to 199 of the 244.
constexpr int kModuleWordOffset = 49 * 4;
constexpr std::uint32_t kNoModuleBit = 0x80000000u;
constexpr std::uint32_t kModuleOnBit = 0x40000000u;

CVek21Protocol* ProtocolOf(CLogger* logger)
{
    if (logger == nullptr || logger->GetProtocolType() != kProtocolVek21)
        return nullptr;
    return dynamic_cast<CVek21Protocol*>(logger->GetProtocol());
}

// Least significant byte first: 00 00 00 40 gives 0x40000000, module on. Widening before the shift
// keeps a top byte of 0x80 or more out of a signed int's sign bit.
std::uint32_t ModuleWord(const unsigned char* table)
{
    const unsigned char* at = table + kModuleWordOffset;
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void SetModuleWord(unsigned char* table, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        table[kModuleWordOffset + i] = static_cast<unsigned char>(word >> (8 * i));
}

} // namespace

int ReadBluetoothModuleState(CLogger* logger, int* present, int* on)
{
    // Cleared up front, so every early return leaves both outputs at 0.
    if (present != nullptr)
        *present = 0;
    if (on != nullptr)
        *on = 0;
    if (logger == nullptr)
        return 0;
    CLoggerCapabilities capabilities;
    CVolatile state;
    // The capabilities with one set of current readings; the link stays open.
    const int read = logger->ReadStatus(&capabilities, &state, 1, 0, CString());
    CVek21Protocol* protocol = ProtocolOf(logger);
    if (protocol == nullptr)
        return 0;
    // Bluetooth support is the capability the logger reports as its twelfth
    // communication word.
    if (!read || !capabilities.GetCommunicationCapabilities()->GetWord12())
        return read;
    unsigned char table[kConfigTableBytes] = {};
    const int tableRead = protocol->GetVek21ConfigTable(table);
    if (!tableRead)
        return 0;
    const std::uint32_t word = ModuleWord(table);
    // With bit 31 set the on bit is ignored and both outputs stay 0.
    if ((word & kNoModuleBit) == 0) {
        if (present != nullptr)
            *present = 1;
        if (on != nullptr)
            *on = (word & kModuleOnBit) != 0 ? 1 : 0;
    }
    return tableRead;
}

int SetBluetoothModuleEnabled(CLogger* logger, int on, int verify, int* done)
{
    if (done != nullptr)
        *done = 0;
    CVek21Protocol* protocol = ProtocolOf(logger);
    unsigned char table[kConfigTableBytes] = {};
    if (protocol == nullptr || !protocol->GetVek21ConfigTable(table))
        return 0;
    const std::uint32_t word = ModuleWord(table);
    const bool isOn = (word & kModuleOnBit) != 0;
    // Compared as truth values, so any nonzero on means switched on.
    if (isOn == (on != 0)) {
        if (done != nullptr)
            *done = 1;
        return 1;
    }
    // Only bit 30 changes: 0x00000005 becomes 0x40000005 when switching on, and the reverse when
    // switching off.
    SetModuleWord(table, on ? word | kModuleOnBit : word & ~kModuleOnBit);
    const int written = protocol->SetVek21ConfigTable(table);
    if (!verify)
        return written;
    // The table read back, not the write's result, decides both done and the return value here.
    unsigned char check[kConfigTableBytes] = {};
    const int read = protocol->GetVek21ConfigTable(check);
    if (read && done != nullptr)
        *done = ((ModuleWord(check) & kModuleOnBit) != 0) == (on != 0) ? 1 : 0;
    return read;
}
