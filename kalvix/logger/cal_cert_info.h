// The calibration certificates a logger stores and a downloaded run keeps:
// which logger was calibrated, under which reference, with which equipment,
// and per analog board the set points with every channel's reading at each.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

// The header of the logger table a certificate came from: five words kept
// as they are.
class CVek21TableHeader : public CObject
{
    DECLARE_SERIAL(CVek21TableHeader)
public:
    CVek21TableHeader() = default;
    CVek21TableHeader(const CVek21TableHeader& other) : CObject() { *this = other; }
    CVek21TableHeader& operator=(const CVek21TableHeader& other);
    ~CVek21TableHeader() override = default;
    bool operator==(const CVek21TableHeader& other) const;

    void Serialize(CArchive& ar) override;

    int m_words[5] = {};
};

struct SCalCertInfoEquipmentDetails
{
    virtual ~SCalCertInfoEquipmentDetails() = default;
    CString keyText;
    CString name;
    CString text2;
    CString text3;
    double date = 0.0;   // an OLE date; 0 or less: no date
};

// One analog board of a certificate.
class CCalibrationRunBoardSettings : public CObject
{
    DECLARE_SERIAL(CCalibrationRunBoardSettings)
public:
    CCalibrationRunBoardSettings() = default;
    CCalibrationRunBoardSettings(const CCalibrationRunBoardSettings& other) : CObject() { *this = other; }
    CCalibrationRunBoardSettings& operator=(const CCalibrationRunBoardSettings& other);
    ~CCalibrationRunBoardSettings() override = default;
    // Set points and differences within 1e-9.
    bool operator==(const CCalibrationRunBoardSettings& other) const;

    double GetSetPoint(int k) const;
    double GetSetPointDifference(int k) const;
    void AddSetPoint(double value) { m_setPoints.push_back(static_cast<float>(value)); }
    void AddSetPointDifference(double value) { m_differences.push_back(static_cast<float>(value)); }
    void SetSetPointCount(int n);
    void SetSetPointDifferenceCount(int n);
    void SetSetPoint(int k, double value);
    void SetSetPointDifference(int k, double value);
    int GetSetPointCount() const { return static_cast<int>(m_setPoints.size()); }
    int GetSetPointDifferenceCount() const { return static_cast<int>(m_differences.size()); }

    void Serialize(CArchive& ar) override;

    int m_nProbeType = 0;
    int m_nProbeCount = 0;

private:
    std::vector<float> m_setPoints;
    std::vector<float> m_differences;
};

// The readings of one probe channel at the set points of its board.
class CCalCertRunResults : public CObject
{
    DECLARE_SERIAL(CCalCertRunResults)
public:
    CCalCertRunResults() = default;
    CCalCertRunResults(const CCalCertRunResults& other) : CObject(), m_readings(other.m_readings) {}
    CCalCertRunResults& operator=(const CCalCertRunResults& other);
    ~CCalCertRunResults() override = default;
    bool operator==(const CCalCertRunResults& other) const { return m_readings == other.m_readings; }

    double GetReading(int k) const;
    void AddReading(double value) { m_readings.push_back(static_cast<float>(value)); }
    void SetReadingCount(int n);
    void SetReading(int k, double value);
    int GetReadingCount() const { return static_cast<int>(m_readings.size()); }

    void Serialize(CArchive& ar) override;

private:
    std::vector<float> m_readings;
};

class CCalCertInfo : public CObject
{
    DECLARE_SERIAL(CCalCertInfo)
public:
    CCalCertInfo() = default;
    CCalCertInfo(const CCalCertInfo& other);
    CCalCertInfo& operator=(const CCalCertInfo& other);
    ~CCalCertInfo() override = default;

    // The full serial number when set, else the short one.
    int GetSerialNumber() const;
    int GetNumberOfProbes() const;
    CString GetReferenceText() const { return m_strReference; }
    CString GetCertificateText() const { return m_strCertificate; }
    bool IsEqual(const CCalCertInfo& other) const;
    bool operator==(const CCalCertInfo& other) const { return IsEqual(other); }
    bool operator!=(const CCalCertInfo& other) const { return !IsEqual(other); }

    // The header goes to stream "Vek21TableHeader", the boards and the
    // channel readings to streams of sub-storages, all beside the record.
    void Serialize(CArchive& ar) override;

    CVek21TableHeader m_header;
    CString m_strReference;
    unsigned short m_nReferenceNumber = 0;
    CString m_strCertificate;
    unsigned short m_nShortSerialNumber = 0;
    float m_fDate = 0.0f;
    int m_nLoggerType = 0;
    std::vector<SCalCertInfoEquipmentDetails> m_equipment;
    float m_fValue = 0.0f;
    std::vector<CCalibrationRunBoardSettings> m_boards;
    std::vector<CCalCertRunResults> m_results;
    int m_nWord = 0;
    int m_nSerialNumber = 0;
};
