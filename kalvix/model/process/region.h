// Regions of a reflow target profile: slope regions laid end to end in time
// and the reflow region with the peak and time-above-liquidus requirements.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

// Allowed range and length of a region, in milliseconds. The defaults allow 45 s to 3 min, while
// the length starts at 0 and so lies below the minimum until a duration is set; nothing here
// enforces the range.
class CDuration : public CObject
{
    DECLARE_SERIAL(CDuration)
public:
    CDuration() = default;
    CDuration(const CDuration& other);
    CDuration& operator=(const CDuration& other);
    void Serialize(CArchive& ar) override;

    CMilliseconds m_maximum{180000};
    CMilliseconds m_minimum{45000};
    CMilliseconds m_duration{0};
};

// Same shape as CDuration but with its own class record. The defaults span 45 s to 90 s, and the
// target of 0 lies outside them until set.
class CTimeAboveLiquidus : public CObject
{
    DECLARE_SERIAL(CTimeAboveLiquidus)
public:
    CTimeAboveLiquidus() = default;
    CTimeAboveLiquidus(const CTimeAboveLiquidus& other);
    CTimeAboveLiquidus& operator=(const CTimeAboveLiquidus& other);
    void Serialize(CArchive& ar) override;

    CMilliseconds m_maximum{90000};
    CMilliseconds m_minimum{45000};
    CMilliseconds m_target{0};
};

class CSlope : public CObject
{
    DECLARE_SERIAL(CSlope)
public:
    CSlope() = default;
    CSlope(const CSlope& other);
    CSlope& operator=(const CSlope& other);
    void Serialize(CArchive& ar) override;

    // 0.004 degC per ms is 4 degC per second.
    double m_dMaximum = 0.004;   // degC per ms
    double m_dSecond = 0.0;
    double m_dSlope = 0.0;
};

class CRegion : public CObject
{
    DECLARE_SERIAL(CRegion)
public:
    // Stored in the archive as plain integers, so existing numbers must keep their meaning.
    enum Kind { kindPlain = 0, kindSlope = 1, kindReflow = 2 };

    CRegion() = default;
    CRegion(const CRegion& other);
    CRegion& operator=(const CRegion& other);
    ~CRegion() override = default;

    virtual CRegion* Clone() const;

    int GetKind() const { return m_nKind; }
    const CMilliseconds& GetRegionDuration() const { return m_duration.m_duration; }
    // Changes the length only; the minimum and maximum in m_duration stay as they are and aren't
    // checked.
    void SetRegionDuration(const CMilliseconds& duration) { m_duration.m_duration = duration; }

    void Serialize(CArchive& ar) override;

    // Set by the derived constructors, then replaced by operator= and by loading with the source's
    // value.
    int m_nKind = kindPlain;
    CString m_strName;
    CDuration m_duration;
};

class CSlopeRegion : public CRegion
{
    DECLARE_SERIAL(CSlopeRegion)
public:
    // Marks the region as kindSlope, so GetKind tells the type without a cast.
    CSlopeRegion();
    CSlopeRegion(const CSlopeRegion& other);
    CSlopeRegion& operator=(const CSlopeRegion& other);

    CRegion* Clone() const override;
    void Serialize(CArchive& ar) override;

    CDegreesC m_startTemperature;
    CDegreesC m_endTemperature;
    CSlope m_slope;
    int m_nSlopeKind = 5;
};

class CReflowRegion : public CRegion
{
    DECLARE_SERIAL(CReflowRegion)
public:
    CReflowRegion();
    CReflowRegion(const CReflowRegion& other);
    CReflowRegion& operator=(const CReflowRegion& other);

    CRegion* Clone() const override;
    void Serialize(CArchive& ar) override;

    CDegreesC m_liquidus;
    CDegreesC m_maximumPeak{230.0, kUnitCelsius};
    CDegreesC m_minimumPeak{20.0, kUnitCelsius};
    CDegreesC m_targetPeak;
    CTimeAboveLiquidus m_timeAboveLiquidus;
};
