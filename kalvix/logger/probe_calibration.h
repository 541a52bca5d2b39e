// The optional calibration of one probe of a product's probe map: a list of
// offset pairs and three coefficients with a flag that says whether they
// hold.
#pragma once

#include "platform/afx/object.h"

#include <vector>

class CProbeCalibrationOffsetPair : public CObject
{
    DECLARE_SERIAL(CProbeCalibrationOffsetPair)
public:
    CProbeCalibrationOffsetPair() = default;
    CProbeCalibrationOffsetPair(double first, double second) : m_dFirst(first), m_dSecond(second) {}
    CProbeCalibrationOffsetPair(const CProbeCalibrationOffsetPair& other);
    CProbeCalibrationOffsetPair& operator=(const CProbeCalibrationOffsetPair& other);
    ~CProbeCalibrationOffsetPair() override = default;

    double GetFirst() const { return m_dFirst; }
    double GetSecond() const { return m_dSecond; }
    void SetFirst(double value) { m_dFirst = value; }
    void SetSecond(double value) { m_dSecond = value; }

    bool operator==(const CProbeCalibrationOffsetPair& other) const;

    void Serialize(CArchive& ar) override;

private:
    double m_dFirst = 0.0;
    double m_dSecond = 0.0;
};

class CProbeCalibration : public CObject
{
    DECLARE_SERIAL(CProbeCalibration)
public:
    CProbeCalibration() = default;
    CProbeCalibration(const CProbeCalibration& other);
    CProbeCalibration& operator=(const CProbeCalibration& other);
    ~CProbeCalibration() override = default;

    // The index of the new pair.
    int AddOffsetPair(double first, double second);
    // Index operations are false for an index beyond the last pair (insert
    // also accepts the end).
    bool InsertOffsetPair(int index, double first, double second);
    bool SetOffsetPair(int index, double first, double second);
    bool RemoveOffsetPair(int index);
    bool GetOffsetPair(int index, double& first, double& second) const;
    int GetOffsetPairCount() const { return static_cast<int>(m_pairs.size()); }

    // False, the outputs untouched, unless the coefficients hold.
    bool GetCoefficients(double& c1, double& c2, double& c3) const;
    void SetCoefficients(double c1, double c2, double c3, bool valid);
    int GetCoefficientsValid() const { return m_nCoefficientsValid; }

    bool operator==(const CProbeCalibration& other) const;

    void Serialize(CArchive& ar) override;

private:
    std::vector<CProbeCalibrationOffsetPair> m_pairs;
    double m_dCoefficient1 = 0.0;
    double m_dCoefficient2 = 0.0;
    double m_dCoefficient3 = 0.0;
    int m_nCoefficientsValid = 0;
};
