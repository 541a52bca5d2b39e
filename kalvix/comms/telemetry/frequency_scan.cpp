/*
 * Steps through a list of channels, measuring one per call through the caller's callbacks and
 * remembering the worst rating of each. Start arms the search, and each Step then picks a channel,
 * measures it and updates its entry. The busy and stop-pending flags keep a stop from retuning the
 * receivers during a measurement, and StopNow is the single place where a search ends.
 */
#include "kalvix/comms/telemetry/frequency_scan.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/radio_receiver.h"

#include <algorithm>

CFrequencyScan::CFrequencyScan(const std::vector<SFrequencyRating>& ratings, int startChannel)
    : m_ratings(ratings), m_nStartChannel(startChannel)
{
}

int CFrequencyScan::RatingOfSignal(int meanSignal)
{
    // The receiver's bars are inverted, so a strong signal rates low: a mean of 30 gives 2 bars
    // and rating 4, while 36 gives 3 bars and rating 3.
    const int clamped = std::clamp(meanSignal, 0, 255);
    return CRadioReceiver::SignalBars(static_cast<unsigned char>(clamped), 1);
}

void CFrequencyScan::Step(const Measure& measure, const Restore& restore)
{
    if (m_bBusy || !m_bScanning || m_ratings.empty())
        return;
    if (m_bStopPending) {
        StopNow(restore);
        return;
    }
    const int count = static_cast<int>(m_ratings.size());
    int next = -1;
    for (int k = 1; k <= count; ++k) {
        // From the initial position -1 the first candidate is 0. The last candidate is the current
        // channel itself, so a sole remaining quiet channel is measured again.
        const int candidate = (m_nPosition + k + count) % count;
        if (!m_ratings[static_cast<size_t>(candidate)].excluded) {
            next = candidate;
            break;
        }
    }
    if (next < 0) {
        // Every channel was busy once: all of them again.
        for (SFrequencyRating& rating : m_ratings)
            rating.excluded = 0;
        next = (m_nPosition + 1 + count) % count;
    }
    m_nPosition = next;
    // While this is set, a nested Step returns at once and Stop only leaves a request for the next
    // Step.
    m_bBusy = true;
    SFrequencyRating& entry = m_ratings[static_cast<size_t>(m_nPosition)];
    int mean = 0;
    const bool measured = measure && measure(entry.channel, &mean);
    if (measured) {
        // The worst rating survives the clearing of the exclusions, so a channel once rated 2 is
        // excluded again after its next measurement, however quiet it is then.
        entry.worst = std::min(entry.worst, RatingOfSignal(mean));
        entry.rating = entry.worst;
        entry.excluded = entry.worst < 4 ? 1 : 0;
    } else {
        // The same channel again at the next step.
        m_nPosition = std::max(m_nPosition - 1, 0);
        SFrequencyRating& again = m_ratings[static_cast<size_t>(m_nPosition)];
        if (again.rating == 0) {
            again.rating = 5;
            again.worst = 5;
        }
    }
    m_bBusy = false;
}

void CFrequencyScan::Stop(const Restore& restore)
{
    if (m_bBusy) {
        m_bStopPending = true;
        return;
    }
    StopNow(restore);
}

void CFrequencyScan::Cancel(const Restore& restore)
{
    m_bBusy = false;
    StopNow(restore);
}

void CFrequencyScan::StopNow(const Restore& restore)
{
    m_nPosition = -1;
    m_bScanning = false;
    m_bStopPending = false;
    // Start sets the flag and it is cleared below, so a second stop does not tune the receivers
    // again.
    if (m_bChannelChanged && restore)
        restore(m_nStartChannel);
    m_bChannelChanged = false;
}

bool MeasureReceiverChannel(CLogger* logger, std::vector<CRadioReceiver>* receivers, int channel, int* meanSignal)
{
    if (logger == nullptr || receivers == nullptr || meanSignal == nullptr)
        return false;
    // If tuning fails there is no measurement, as the signal heard would not belong to this
    // channel.
    if (!logger->SetReceiverConfiguration(channel, 0, 0, receivers))
        return false;
    return logger->GetAverageSignalStrength(meanSignal, receivers) != 0;
}

void RestoreReceiverChannel(CLogger* logger, std::vector<CRadioReceiver>* receivers, int channel)
{
    if (logger != nullptr && receivers != nullptr)
        logger->SetReceiverConfiguration(channel, 1, 0, receivers);
}
