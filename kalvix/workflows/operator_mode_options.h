#pragma once
// Settings of the operator mode kept in the options file. Each object reads
// and writes its own section.

#include "kalvix/reports/print_options.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIniFile;
class CResetParameters;

// Section "ZAV_MARQUON_OPERATOR_WIZARD": the baseline-survey and reflow
// operator wizards.
class COperatorWizardSettings
{
public:
    int GetFixDirectories() const { return m_fixDirectories; }
    void SetFixDirectories(int v) { m_fixDirectories = v; }
    int GetDisableViewingOfResults() const { return m_disableViewing; }
    void SetDisableViewingOfResults(int v) { m_disableViewing = v; }
    int GetDisablePrinting() const { return m_disablePrinting; }
    void SetDisablePrinting(int v) { m_disablePrinting = v; }
    int GetAlwaysPrint() const { return m_alwaysPrint; }
    void SetAlwaysPrint(int v) { m_alwaysPrint = v; }
    int GetPrintToPDF() const { return m_printToPdf; }
    void SetPrintToPDF(int v) { m_printToPdf = v; }
    std::int64_t GetSampleInterval() const { return m_sampleIntervalMs; }
    void SetSampleInterval(std::int64_t ms) { m_sampleIntervalMs = ms; }

    int Load(const CIniFile* ini);
    int Save(CIniFile* ini) const;

private:
    int m_fixDirectories = 0;
    int m_disableViewing = 0;
    int m_disablePrinting = 0;
    int m_alwaysPrint = 0;
    int m_printToPdf = 0;
    std::int64_t m_sampleIntervalMs = 5000;
};

// Section "OPERATOR_MODE_WIZARD_ANALYSES": which result sets the
// operator-mode results grid shows.
class COperatorModeWizardAnalysisOptions
{
public:
    // The default list of the installation's product family.
    explicit COperatorModeWizardAnalysisOptions(int productFamily = 1);
    std::vector<CResultsSetOption>& GetOptions() { return m_options; }
    int Load(const CIniFile* ini);
    int Save(CIniFile* ini) const;

private:
    std::vector<CResultsSetOption> m_options;
};

// Section "OPERATOR_MODE_WIZARD_OPTIONS", with the logger set-up used when
// the operator is not asked for one ("NumberOfProbes", "ProbeSelection",
// "SampleInterval", "TriggerMethod", "TriggerValue", "DateTimeTriggerValue").
class COperatorModeWizardOptions
{
public:
    // At most this many probes are read from the file.
    static constexpr int kMaxProbes = 20;

    explicit COperatorModeWizardOptions(int productFamily = 1);
    ~COperatorModeWizardOptions();
    COperatorModeWizardOptions(const COperatorModeWizardOptions&) = delete;
    COperatorModeWizardOptions& operator=(const COperatorModeWizardOptions&) = delete;
    // Six enabled probes, one 2000 ms interval, one trigger of type 4.
    CResetParameters* GetResetParameters() const { return m_resetParameters.get(); }
    int Load(const CIniFile* ini);
    int Save(CIniFile* ini) const;
    COperatorModeWizardAnalysisOptions* GetAnalysisOptions() const { return m_analyses.get(); }
    void SetAnalysisOptions(std::unique_ptr<COperatorModeWizardAnalysisOptions> analyses);

    int m_enableOperatorMode = 0;
    int m_passwordProtect = 0;
    int m_dibUsed = 0;
    int m_promptProcessFile = 0;
    int m_promptResetParameters = 0;
    int m_promptResultsFile = 0;
    std::string m_processFileName;
    std::string m_resultsPrefix;
    int m_disableViewingOfResults = 0;
    int m_disablePrinting = 0;
    int m_alwaysPrint = 0;
    int m_printToPdf = 0;
    int m_extendedSetupDone = 0;

private:
    void LoadResetParameters(const CIniFile& ini);
    void SaveResetParameters(CIniFile& ini) const;

    std::unique_ptr<COperatorModeWizardAnalysisOptions> m_analyses;
    std::unique_ptr<CResetParameters> m_resetParameters;
};
