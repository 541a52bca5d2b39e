#pragma once
// Settings of the operator mode kept in the options file. Each object reads
// and writes its own section; the operator-mode screens add their keys here.

#include <memory>

class CIniFile;

// Section "ZAV_MARQUON_OPERATOR_WIZARD".
class COperatorWizardSettings
{
public:
    int Load(const CIniFile* ini);
    int Save(CIniFile* ini) const;
};

// Section "OPERATOR_MODE_WIZARD_ANALYSES".
class COperatorModeWizardAnalysisOptions
{
public:
    int Save(CIniFile* ini) const;
};

// Section "OPERATOR_MODE_WIZARD_OPTIONS"; may hold the analyses.
class COperatorModeWizardOptions
{
public:
    COperatorModeWizardOptions();
    ~COperatorModeWizardOptions();
    int Load(const CIniFile* ini);
    int Save(CIniFile* ini) const;
    COperatorModeWizardAnalysisOptions* GetAnalysisOptions() const { return m_analyses.get(); }
    void SetAnalysisOptions(std::unique_ptr<COperatorModeWizardAnalysisOptions> analyses);

private:
    std::unique_ptr<COperatorModeWizardAnalysisOptions> m_analyses;
};
