#pragma once
// The search of a receiver channel group for its quietest channel: every
// channel in turn (those rated busy skipped until all are), each measured
// by the mean signal the receivers hear on it and rated 1 (busy) to 5
// (quiet), a channel keeping the worst rating it ever had. Stopping, also
// while a measurement runs (then at the next step), and giving the search
// up both tune the receivers back to the channel they started on.

#include <climits>
#include <functional>
#include <vector>

class CLogger;
class CRadioReceiver;

struct SFrequencyRating {
    int channel = 0;
    double frequency = 0;
    // Shown: 0 before the first measurement, then the worst so far.
    int rating = 0;
    int worst = INT_MAX;
    // Rated below 4: skipped by the search until every channel is.
    int excluded = 0;
};

class CFrequencyScan
{
public:
    // Tunes every receiver to the channel and gives the mean signal byte;
    // false when the tuning or the measurement failed.
    using Measure = std::function<bool(int channel, int* meanSignal)>;
    // Tunes every receiver back to the channel the search started on.
    using Restore = std::function<void(int channel)>;

    CFrequencyScan(const std::vector<SFrequencyRating>& ratings, int startChannel);

    // 1 (busy) to 5 (quiet) for a mean signal byte.
    static int RatingOfSignal(int meanSignal);

    void Start() { m_bScanning = true; m_bChannelChanged = true; }
    // One step of the search; nothing while a measurement runs. A pending
    // stop is carried out instead.
    void Step(const Measure& measure, const Restore& restore);
    // Deferred to the next step while a measurement runs.
    void Stop(const Restore& restore);
    // The user gives the search up: stopped, the receivers set back.
    void Cancel(const Restore& restore);

    bool IsScanning() const { return m_bScanning; }
    bool IsBusy() const { return m_bBusy; }
    int GetPosition() const { return m_nPosition; }
    const std::vector<SFrequencyRating>& GetRatings() const { return m_ratings; }

private:
    void StopNow(const Restore& restore);

    std::vector<SFrequencyRating> m_ratings;
    int m_nStartChannel;
    int m_nPosition = -1;
    bool m_bScanning = false;
    bool m_bBusy = false;
    bool m_bStopPending = false;
    bool m_bChannelChanged = false;
};

// Over the receiver link of a logger object: every receiver tuned to the
// channel (flag 0) and the mean signal they hear; and every receiver set
// back to a channel (flag 1).
bool MeasureReceiverChannel(CLogger* logger, std::vector<CRadioReceiver>* receivers, int channel, int* meanSignal);
void RestoreReceiverChannel(CLogger* logger, std::vector<CRadioReceiver>* receivers, int channel);
