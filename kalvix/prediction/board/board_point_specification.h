#pragma once
// CBoardPointSpecification: one point of a board outline as an IDF file
// gives it: x and y in millimetres and the angle value that came with it
// (0 a straight segment, otherwise the included angle of an arc, 360 a
// circle round the previous point).
//
// Stored form: the class record (schema 2), then the angle, x and y as
// doubles.

#include "kalvix/foundation/millimeters_size.h"

class CBoardPointSpecification : public CObject
{
    DECLARE_SERIAL(CBoardPointSpecification)
public:
    CBoardPointSpecification() = default;
    CBoardPointSpecification(const CMillimetersSize& point, double angle) : m_point(point), m_angle(angle) {}
    CBoardPointSpecification(const CBoardPointSpecification& other) = default;
    CBoardPointSpecification& operator=(const CBoardPointSpecification& other) = default;
    ~CBoardPointSpecification() override = default;

    void SetPoint(const CMillimetersSize& point) { m_point = point; }
    void SetAngle(double angle) { m_angle = angle; }
    CMillimetersSize GetPoint() const { return m_point; }
    double GetX() const { return m_point.GetWidth(); }
    double GetY() const { return m_point.GetHeight(); }
    double GetAngle() const { return m_angle; }

    void Serialize(CArchive& ar) override;

    // Bytes one stored point takes at the least (its class back-reference
    // and three doubles); a stored count is checked against it.
    static constexpr int kMinStoredSize = 2 + 2 + 3 * 8;

private:
    CMillimetersSize m_point;
    double m_angle = 0.0;
};
