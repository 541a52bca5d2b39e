#pragma once
// What a download through the logger object hands on, collected by its
// event hooks: the readings, each sample as (channel, value) in channel
// order, the errors and the runs started.

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_events.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"

#include <utility>
#include <vector>

// One sample as handed on: (channel, value) in channel order.
using SSample = std::vector<std::pair<int, double>>;

struct SDownloadRecord {
    std::vector<double> values;
    std::vector<SSample> samples;
    std::vector<long> errors;
    std::vector<int> runStarts;
    int OnData(const SLoggerDataPacketEvent& e)
    {
        CLoggerDataPacket* packet = e.packet;
        for (int i = 0; i < packet->m_Readings.GetReadingCount(); ++i) {
            double value = 0;
            packet->m_Readings.GetReading(i, &value);
            values.push_back(value);
        }
        for (const _SParallelDataMask& mask : packet->m_Header.m_ParallelData) {
            SSample sample;
            for (int channel = 0; channel < 64; ++channel) {
                double value = 0;
                if (mask.HasProbe(channel) && packet->m_Readings.GetReading(mask.m_nReadingIndex[channel], &value))
                    sample.emplace_back(channel, value);
            }
            samples.push_back(sample);
        }
        return 1;
    }
    int OnError(const SLoggerCommsErrorEvent& e)
    {
        errors.push_back(e.code);
        return 1;
    }
    int OnRunStart(const SLoggerRunStartEvent& e)
    {
        runStarts.push_back(e.run);
        return 1;
    }
    // Installs the three collectors on a logger.
    void Listen(CLogger& logger)
    {
        logger.SetDataPacketHandler([this](const SLoggerDataPacketEvent& e) { return OnData(e); });
        logger.SetCommsErrorHandler([this](const SLoggerCommsErrorEvent& e) { return OnError(e); });
        logger.SetRunStartHandler([this](const SLoggerRunStartEvent& e) { return OnRunStart(e); });
    }
};

