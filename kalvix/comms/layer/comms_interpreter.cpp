/*
 * Sorts status codes into class slots, keeping the latest code and a filed flag for each, from
 * which HasFailure judges the exchange.
 */
#include "kalvix/comms/layer/comms_interpreter.h"

int CCommsInterpreter::SlotOfCode(int code)
{
    switch (code) {
    case 4:
        return -1;
    case 5:
        return 5;
    case 8:
        return 1;
    case 13:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 109:
        return 2;
    case 101:
    case 102:
    case 108:
    case 110:
    case 111:
        return 3;
    default:
        return 4;
    }
}

void CCommsInterpreter::RecordStatusCode(int code)
{
    const int slot = SlotOfCode(code);
    if (slot < 0)
        return;
    m_values[slot] = code;
    m_flags[slot] = 1;
}

void CCommsInterpreter::RecordDataError(int value)
{
    m_values[0] = value;
    m_flags[0] = 1;
}

int CCommsInterpreter::GetCode(int slot, int* code) const
{
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    // An empty slot gives code 0, while a slot out of range leaves *code untouched.
    if (code != nullptr)
        *code = m_values[slot];
    return m_flags[slot];
}

int CCommsInterpreter::HasFailure() const
{
    if (m_flags[1] || m_flags[2] || m_flags[3])
        return 1;
    // Judged by the latest code alone: 7 and then 2 is no failure here, 2 and then 7 is.
    if (m_flags[4] && m_values[4] != 2)
        return 1;
    return m_flags[5];
}

void CCommsInterpreter::Clear()
{
    for (int i = 0; i < kSlotCount; ++i) {
        m_values[i] = 0;
        m_flags[i] = 0;
    }
}
