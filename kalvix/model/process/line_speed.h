// The conveyor speed of a recipe: one speed for the whole line, or one speed
// per stretch of line with the position where each stretch begins.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "platform/afx/object.h"

#include <vector>

class CLineSpeed : public CObject
{
    DECLARE_SERIAL(CLineSpeed)
public:
    enum Mode { modeSingle = 0, modeMulti = 1 };
    static constexpr double kDefaultSpeed = 0.01;   // mm per ms

    CLineSpeed();
    CLineSpeed(const CLineSpeed& other);
    CLineSpeed& operator=(const CLineSpeed& other);
    ~CLineSpeed() override = default;

    // Positions within 1e-7 mm, speeds equal at 4 decimals.
    bool operator==(const CLineSpeed& other) const;
    bool operator!=(const CLineSpeed& other) const { return !(*this == other); }
    // The speeds alone, a shorter list repeating its last speed.
    bool HasSameSpeeds(const CLineSpeed& other) const;

    int GetMode() const { return m_nMode; }
    bool IsMultiSpeed() const { return m_nMode == modeMulti; }
    int GetSpeedCount() const { return static_cast<int>(m_speeds.size()); }
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }

    // Negative indices throw the invalid-argument exception; indices past
    // the end are handled as each function says.
    double GetSpeed(int index) const;                        // 0.0 past the end
    CMillimeters GetPosition(int index) const;               // 0 mm past the end
    bool GetSpeedAndPosition(int index, double& speed, CMillimeters& position) const;
    bool SetSpeed(int index, double speed);
    bool SetFirstSpeed(double speed) { return SetSpeed(0, speed); }
    bool SetSpeedAndPosition(int index, double speed, const CMillimeters& position);
    void SetPosition(int index, const CMillimeters& position);
    void AddSpeed(double speed) { m_speeds.push_back(speed); }
    void RemoveSpeed(int index);
    void Initialise(int mode, int count);
    void SetSpeedCount(int count);
    void SetPositionCount(int count);

    void Serialize(CArchive& ar) override;

    int m_nMode = modeSingle;
    std::vector<CMillimeters> m_positions;
    std::vector<double> m_speeds;
};
