// The logger object's way to the radio receivers and the Rax21 module, and
// its listen for telemetry: each hands its arguments to the communications
// layer (or the supervisor) and answers what comes back.
#include "kalvix/comms/layer/logger.h"

#include "kalvix/comms/layer/comms_layer.h"

int CLogger::GetReceivers(std::vector<CRadioReceiver>* receivers, int full, int region, int delayMs)
{
    return m_pLayer ? m_pLayer->GetReceivers(receivers, full, region, delayMs) : 0;
}

int CLogger::GetReceiverConfiguration(CRadioReceiver* receiver, int id, int full, int region, int delayMs)
{
    return m_pLayer ? m_pLayer->GetReceiverConfiguration(receiver, id, full, region, delayMs) : 0;
}

int CLogger::GetReceiverSignalStrengths(std::vector<CRadioReceiver>* receivers)
{
    return m_pLayer ? m_pLayer->GetReceiverSignalStrengths(receivers) : 0;
}

int CLogger::GetAverageSignalStrength(int* average, std::vector<CRadioReceiver>* receivers)
{
    return m_pLayer ? m_pLayer->GetAverageSignalStrength(average, receivers) : 0;
}

int CLogger::SetReceiverConfiguration(int channel, int setting, int number, std::vector<CRadioReceiver>* receivers)
{
    return m_pLayer ? m_pLayer->SetReceiverConfiguration(channel, setting, number, receivers) : 0;
}

int CLogger::GetRax21Status(int* channel, BYTE* power)
{
    return m_pLayer ? m_pLayer->GetRax21Status(channel, power) : 0;
}

int CLogger::GetRax21Interval(int* interval, int* mode)
{
    return m_pLayer ? m_pLayer->GetRax21Interval(interval, mode) : 0;
}

CObject* CLogger::SetRax21Channel(int channel, int setting)
{
    return m_pLayer ? m_pLayer->SetRax21Channel(channel, setting) : nullptr;
}

CObject* CLogger::SetRax21Interval(int interval, int mode)
{
    return m_pLayer ? m_pLayer->SetRax21Interval(interval, mode) : nullptr;
}

int CLogger::GetRax21ROWFrequency(double* frequency, double* step, CRadioReceiver* receiver, int raw, int delayMs)
{
    return m_pLayer ? m_pLayer->GetRax21ROWFrequency(frequency, step, receiver, raw, delayMs) : 0;
}

int CLogger::GetRax21MaxChannels(int* value, CRadioReceiver* receiver, int delayMs)
{
    return m_pLayer ? m_pLayer->GetRax21MaxChannels(value, receiver, delayMs) : 0;
}

int CLogger::GetRax21NarrowBandBitMask(int* value, CRadioReceiver* receiver, int delayMs)
{
    return m_pLayer ? m_pLayer->GetRax21NarrowBandBitMask(value, receiver, delayMs) : 0;
}

int CLogger::ReadRax21EEPROM(std::vector<unsigned short>* table, CRadioReceiver* receiver, int delayMs)
{
    return m_pLayer ? m_pLayer->ReadRax21EEPROM(table, receiver, delayMs) : 0;
}

int CLogger::ProbeTelemetryKind(int* kind)
{
    CProtocolSupervisor* supervisor = m_pLayer ? m_pLayer->GetSupervisor() : nullptr;
    if (supervisor == nullptr)
        return 0;
    int heard = kProtocolNone;
    CopyTelemetryOutputToLayer();
    const int result = supervisor->DetectTelemetryProtocol(&heard);
    if (kind != nullptr)
        *kind = heard;
    return result;
}
