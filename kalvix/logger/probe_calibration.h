// The calibration of one probe: the calibration's date and reference, and its
// set points, each a measured and a reference temperature.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CProbeCalibration : public CObject
{
    DECLARE_SERIAL(CProbeCalibration)
public:
    struct SetPoint {
        double measured = 0.0;   // degC
        double reference = 0.0;  // degC
        bool operator==(const SetPoint&) const = default;
    };

    CProbeCalibration() = default;
    CProbeCalibration(const CProbeCalibration& other);
    CProbeCalibration& operator=(const CProbeCalibration& other);
    ~CProbeCalibration() override = default;

    bool operator==(const CProbeCalibration& other) const;

    void Serialize(CArchive& ar) override;

    CString m_strReference;
    double m_dDate = 0.0;   // OLE date of the calibration, 0 when unknown
    std::vector<SetPoint> m_setPoints;
};
