#pragma once
// CRecipePredictionProcessLimits: the process window of a reflow recipe
// (peak, time above liquidus, slopes, ramp, soak, spike, time above a
// threshold) and the scorers that rate a predicted probe against it. Rates
// and slopes are degrees Celsius per millisecond, times milliseconds, speeds
// millimetres per millisecond.
//
// Stored form: class record (schema 3); the fields in declaration order
// (ints, doubles, temperatures as doubles in degrees Celsius, times as
// 64-bit counts), the name, from schema 2 the count and ints of the selected
// items, from schema 3 the limit-midpoint switch.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CRecipePredictionProcessLimits : public CObject
{
    DECLARE_SERIAL(CRecipePredictionProcessLimits)
public:
    CRecipePredictionProcessLimits() = default;
    CRecipePredictionProcessLimits(const CRecipePredictionProcessLimits& other) : CObject() { CopyFrom(other); }
    CRecipePredictionProcessLimits& operator=(const CRecipePredictionProcessLimits& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CRecipePredictionProcessLimits() override = default;
    void CopyFrom(const CRecipePredictionProcessLimits& other);

    CDegreesC GetPeakMidPoint() const;
    CMilliseconds GetSoakTimeMidPoint() const;
    CMilliseconds GetTimeAboveLiquidusMidPoint() const;
    static double GetMinimumConveyorSpeedBound() { return 0.001666; }
    static double GetMaximumConveyorSpeedBound() { return 0.083333; }

    void UpdateShares();
    double GetMainCheckShare() const { return m_mainCheckShare; }
    double GetOptionalCheckShare() const { return m_optionalCheckShare; }

    double ScoreSlopes(double rising, double falling, int* bits) const;
    double ScorePeak(const CDegreesC& peak, int* bits) const;
    double ScoreRamp(double rate, int* bits) const;
    double ScoreSoak(const CMilliseconds& time, int* bits) const;
    double ScoreSpike(double rate, int* bits) const;
    double ScoreTimeAboveLiquidus(const CMilliseconds& time, int* bits) const;
    double ScoreTimeAboveThreshold(const CMilliseconds& time) const;

    // The common range scorer (unset arguments are the largest double).
    double ScoreRange(double x, double s, double lo, double hi, double t, double tlo, double thi) const;
    static double ScoreTriangle(double x, double s, double t, double lo, double hi);

    void Serialize(CArchive& ar) override;

    // The process-limits file the record was read from or written to; not
    // part of the stored form.
    const CString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const CString& path) { m_filePath = path; }

    int m_checkSlope = 0;
    double m_maximumRisingSlope = 0.004;
    double m_fallingSlopeLimit = -0.004;
    int m_useTargetRisingSlope = 0;
    double m_targetRisingSlope = 0.002;
    int m_checkRamp = 0;
    CDegreesC m_rampStartTemperature{25.0, 1};
    CDegreesC m_rampEndTemperature{150.0, 1};
    double m_targetRampRate = 0.002;
    int m_checkSoak = 0;
    CDegreesC m_soakStartTemperature{150.0, 1};
    CDegreesC m_soakEndTemperature{200.0, 1};
    CMilliseconds m_minimumSoakTime{60000};
    CMilliseconds m_maximumSoakTime{180000};
    int m_checkSpike = 0;
    CDegreesC m_spikeStartTemperature{225.0, 1};
    double m_targetSpikeRate = 0.002;
    CDegreesC m_minimumPeakTemperature{225.0, 1};
    CDegreesC m_maximumPeakTemperature{245.0, 1};
    int m_useTargetPeakTemperature = 0;
    CDegreesC m_targetPeakTemperature{235.0, 1};
    CDegreesC m_liquidusTemperature{217.0, 1};
    CMilliseconds m_minimumTimeAboveLiquidus{60000};
    CMilliseconds m_maximumTimeAboveLiquidus{90000};
    int m_useTargetTimeAboveLiquidus = 0;
    CMilliseconds m_targetTimeAboveLiquidus{75000};
    int m_checkTimeAboveThreshold = 0;
    CDegreesC m_thresholdTemperature;
    CMilliseconds m_minimumTimeAboveThreshold;
    CMilliseconds m_maximumTimeAboveThreshold;
    int m_useConveyorSpeedRange = 0;
    double m_conveyorSpeed = 0.010001;
    double m_minimumConveyorSpeed = 0.00750005;
    double m_maximumConveyorSpeed = 0.0125;
    CString m_name;
    // The probes the limits judge: one flag per probe of the run (nonzero
    // = judged); probes past the end are judged. Kept for the prediction
    // pane's probe selection; the scorers do not read it.
    std::vector<int> m_selectedItems;
    int m_useLimitMidPoint = 0;
    // Whether the prediction pane offers the probe selection; not part of
    // the stored form.
    int m_probeSelection = 1;

private:
    CString m_filePath;
    double m_mainCheckShare = 0;
    double m_optionalCheckShare = 0;
};
