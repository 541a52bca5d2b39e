// Two records a logger's calibration details hold in lists and store inside
// their own stream: the calibration constants of one board (rows of
// constants, each a key and two values) and the settings of one calibration
// run. Neither writes a class record: each is stored as part of its owner.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

struct SCalConstant
{
    int key = 0;
    float first = 0.0f;
    float second = 0.0f;
};

class CCalibrationConstants : public CObject
{
public:
    static constexpr int kDefaultIdentifier = 127;

    CCalibrationConstants() = default;
    CCalibrationConstants(const CCalibrationConstants& other);
    CCalibrationConstants& operator=(const CCalibrationConstants& other);
    ~CCalibrationConstants() override = default;

    void Clear();
    // rows x columns constants with keys 0 .. columns - 1 and values 0.
    void Initialise(int rows, int columns);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }

    // The first constant of the row with the key; 0 when there is none.
    // Negative rows or positions raise the invalid-argument exception.
    double GetFirstValue(int row, int key) const;
    double GetSecondValue(int row, int key) const;
    // The position of the constant set, the row's length when no constant
    // has the key, 0 for a row outside the table.
    int SetFirstValue(int row, int key, double value);
    int SetSecondValue(int row, int key, double value);
    void GetConstant(int row, int position, SCalConstant& out) const;
    void SetConstant(int row, int position, const SCalConstant& constant);

    int GetIdentifier() const { return m_nIdentifier; }
    void SetIdentifier(int id) { m_nIdentifier = id; }
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetExtraValue() const { return m_nExtra; }
    void SetExtraValue(int value) { m_nExtra = value; }
    // The format version of the owning record, set before a read.
    void SetOwnerVersion(int version) { m_nOwnerVersion = version; }

    // A list kept with the table; copied, not stored.
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    void AddValue(double x) { m_values.push_back(x); }
    double GetValue(int i) const;
    void SetValue(int i, double x);
    void RemoveValue(int i);
    void RemoveAllValues() { m_values.clear(); }

    bool operator==(const CCalibrationConstants& other) const;

    void Serialize(CArchive& ar) override;

private:
    const std::vector<SCalConstant>* Row(int row) const;
    std::vector<SCalConstant>* Row(int row);
    int SetValueOfKey(int row, int key, double value, bool first);

    std::vector<std::vector<SCalConstant>> m_rows;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nIdentifier = kDefaultIdentifier;
    int m_nKind = 0;
    int m_nExtra = 0;
    int m_nOwnerVersion = 2;
    std::vector<double> m_values;
};

// Code tables kept with the constants: code 0-4 to a number and back (5 for
// an unknown number).
int CalibrationCodeToNumber(int code);
int CalibrationNumberToCode(int number);
int CalibrationCodeToSecondNumber(int code);
int CalibrationSecondNumberToCode(int number);

class CCalibrationRunSettings : public CObject
{
public:
    CCalibrationRunSettings() = default;
    CCalibrationRunSettings(const CCalibrationRunSettings& other);
    CCalibrationRunSettings& operator=(const CCalibrationRunSettings& other);
    ~CCalibrationRunSettings() override = default;

    void AddValue(double x) { m_values.push_back(x); }
    double GetValue(int i) const;
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    void AddSecondListValue(double x) { m_second.push_back(x); }
    double GetSecondListValue(int i) const;
    void SetSecondListValue(int i, double x);
    void RemoveSecondListValue(int i);
    void RemoveAllSecondListValues() { m_second.clear(); }
    void SetSecondListCount(int n);
    int GetSecondListCount() const { return static_cast<int>(m_second.size()); }

    int GetCountValue() const { return m_nCount; }
    void SetCountValue(int count) { m_nCount = count; }
    const CMilliseconds& GetDuration() const { return m_duration; }
    void SetDuration(const CMilliseconds& d) { m_duration = d; }
    void GetValuePair(double& a, double& b) const { a = m_dPairA; b = m_dPairB; }
    void SetValuePair(double a, double b) { m_dPairA = a; m_dPairB = b; }
    int GetInteger() const { return m_nInteger; }
    void SetInteger(int v) { m_nInteger = v; }
    double GetStep() const { return m_dStep; }
    void SetStep(double step) { m_dStep = step; }
    int GetSecondInteger() const { return m_nSecondInteger; }
    void SetSecondInteger(int v) { m_nSecondInteger = v; }

    // One result per test; copied, not stored.
    void AddTestResult(int result) { m_tests.push_back(result); }
    int GetTestResult(int i) const;
    void SetTestResult(int i, int result);
    void SetTestResultCount(int n);
    int GetTestResultCount() const { return static_cast<int>(m_tests.size()); }
    void RemoveAllTestResults() { m_tests.clear(); }

    bool operator==(const CCalibrationRunSettings& other) const;

    void Serialize(CArchive& ar) override;

private:
    std::vector<double> m_values;
    int m_nCount = 0;
    CMilliseconds m_duration;
    double m_dPairA = 0.0;
    double m_dPairB = 0.0;
    int m_nInteger = 0;
    double m_dStep = 0.1;
    std::vector<double> m_second;
    int m_nSecondInteger = 0;
    std::vector<int> m_tests;
};
