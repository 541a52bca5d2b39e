// Furnace classes of a temperature-uniformity survey: numbered bands of
// allowed deviation below and above the set point.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CFurnaceClassLimits : public CObject
{
    DECLARE_SERIAL(CFurnaceClassLimits)
public:
    CFurnaceClassLimits() = default;
    CFurnaceClassLimits(const CFurnaceClassLimits& other);
    CFurnaceClassLimits& operator=(const CFurnaceClassLimits& other);
    ~CFurnaceClassLimits() override = default;

    virtual bool IsEqual(const CObject* other) const;

    void Serialize(CArchive& ar) override;

    double m_dUpperDeviation = 0.0;   // 0 or above
    double m_dLowerDeviation = 0.0;   // 0 or below
};

class CFurnaceClassSpecification : public CObject
{
    DECLARE_SERIAL(CFurnaceClassSpecification)
public:
    CFurnaceClassSpecification() = default;
    CFurnaceClassSpecification(const CFurnaceClassSpecification& other);
    CFurnaceClassSpecification& operator=(const CFurnaceClassSpecification& other);
    ~CFurnaceClassSpecification() override;

    virtual bool IsEqual(const CObject* other) const;
    void CopyFrom(const CFurnaceClassSpecification& other);

    int GetClassCount() const { return static_cast<int>(m_classes.size()); }
    void AddClass(double lowerDeviation, double upperDeviation);
    void SetClass(int index, double lowerDeviation, double upperDeviation);
    bool SetLowerDeviation(int index, double value);
    bool SetUpperDeviation(int index, double value);
    bool GetLowerDeviation(int index, double& value) const;
    bool GetUpperDeviation(int index, double& value) const;
    void RemoveClass(int index);
    void RemoveAllClasses();
    // The 1-based number of the first class that holds both deviations, 0 for none.
    int FindClass(double minimumDeviation, double maximumDeviation) const;

    CString GetName() const { return m_strName; }
    // The name as results show it: without the unit mark ("(Centigrade)",
    // "(Fahrenheit)") its file may carry.
    CString GetShownName() const;
    CString GetFilePath() const { return m_strFilePath; }

    void Serialize(CArchive& ar) override;

    std::vector<CFurnaceClassLimits*> m_classes;   // owned; entries may be null
    CString m_strName;
    CString m_strFilePath;

private:
    CFurnaceClassLimits* ClassAt(int index) const;
};
