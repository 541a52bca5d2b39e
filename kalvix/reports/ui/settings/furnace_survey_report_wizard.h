#pragma once
// The furnace survey report wizard: a furnace survey report for the current
// run set up page by page (a print-options file to start from, title and
// logo, survey details, probe labels, probe map, notes, margins) and then
// printed, previewed or written to a print-options file. The pages edit the
// run in place and a copy of the program's print settings; Finish keeps
// both, Cancel puts the run back as it was and drops the copy.

#include "kalvix/reports/ui/settings/report_wizard.h"

#include <memory>

class CFurnaceSurveyRunBackup;
class CProduct;
class CUnitsFormatter;
class CVekfile;

// Where the survey wizard's files live and how they are asked for.
struct SFurnaceSurveyReportFiles
{
    CString runFolder;            // the survey-details files
    bool loadAllTemplateValues = false;   // "LoadAllFurnaceSurveyTemplateValues"
    CUnitsFormatter* formatter = nullptr;
};

class CFurnaceSurveyReportWizard : public CReportWizard
{
    Q_OBJECT
public:
    static constexpr UINT kTemplate = 309;

    // run: the current run (a furnace survey run with its survey details);
    // programSettings: the program's print settings, assigned from the
    // wizard's copy on Finish.
    CFurnaceSurveyReportWizard(QWidget* parent, CVekfile* run, CPrintOptions* programSettings,
                               SReportWizardInstallation installation, SReportWizardActions actions,
                               SFurnaceSurveyReportFiles files);
    ~CFurnaceSurveyReportWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    // Only a furnace survey run is previewed.
    void Preview() override;

    CVekfile* GetRun() const { return m_pRun; }
    // The run's product takes another product's probe map as the print
    // options sheet's does (fitted to the run's probes by the document),
    // and its labels name the run's probes.
    void ApplyProbeMap(const CProduct& source);
    const SFurnaceSurveyReportFiles& GetFiles() const { return m_files; }

protected:
    // Finish keeps the settings for the program and marks the run changed;
    // any other end puts the run back as it was.
    void OnEnded(int result) override;

private:
    CVekfile* m_pRun;
    CPrintOptions* m_pProgramSettings;
    SFurnaceSurveyReportFiles m_files;
    std::unique_ptr<CFurnaceSurveyRunBackup> m_backup;
    bool m_bRestored = false;
};
