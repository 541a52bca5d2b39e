// The product value (VNV) wizard: one cure schedule entered point by point,
// its times and limits checked, reshaped on its iso-cure graph, alarms
// optionally set up, and the analysis parameters saved as a file on Finish.
// Nothing goes back to the caller.
#pragma once

#include "kalvix/wizard/ui/wizard.h"

#include <memory>

class CCureSchedule;
class CUnitsFormatter;
class CVantrelValueAnalysisParameters;

class CVantrelValueWizardDlg : public CWizard
{
    Q_OBJECT
public:
    enum { IDD = 309 };
    // Page numbers in the sequence.
    enum { kPageIntro = 1, kPageDataSheet, kPagePoint3, kPagePoint2, kPagePoint1, kPageLimits, kPageGraph,
           kPageAlarmChoice, kPageAlarms, kPageSave };

    // parameters null: new ones with one default schedule; others pass into
    // the wizard's keeping. path: where the file goes (may be empty).
    CVantrelValueWizardDlg(QWidget* parent, CVantrelValueAnalysisParameters* parameters, const CString& path);
    ~CVantrelValueWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    CVantrelValueAnalysisParameters* GetParameters() const { return m_parameters.get(); }
    CCureSchedule* GetSchedule() const;
    const CUnitsFormatter* GetUnits() const { return m_pUnits; }
    void SetUnits(const CUnitsFormatter* units) { m_pUnits = units; }
    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetFileName() const { return m_strFileName; }

private:
    std::unique_ptr<CVantrelValueAnalysisParameters> m_parameters;
    const CUnitsFormatter* m_pUnits = nullptr;
    CString m_strFolder;
    CString m_strFileName;
};

// The wizard on new parameters, modal; its answer.
int RunVantrelValueWizardModal(QWidget* parent);
