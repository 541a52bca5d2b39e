// The wizards' page that chooses a calibration offset file (a correction
// that is no logger correction) from the run-file folder or by browsing:
// with apply set the file becomes the correction of the run at once and
// the run's corrections are applied again; otherwise its name goes into a
// text of the wizard. Choosing none removes the run's correction.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>

class CVekfile;

inline constexpr UINT IDD_WIZARD_SELECT_CALIBRATION_OFFSET = 2459;

class CWizardSelectCalibrationOffsetFile : public CWizardDlgBase
{
    Q_OBJECT

public:
    static constexpr UINT kUseFileId = 3558;
    static constexpr UINT kNoneId = 3559;
    static constexpr UINT kListId = 3553;
    static constexpr UINT kBrowseId = 3554;

    // apply: 1 the chosen file is applied to the run, 0 its name goes to
    // output (null: nowhere).
    CWizardSelectCalibrationOffsetFile(CWizard* wizard, int apply, CString* output);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideBack() override { return m_bHideBack; }
    int GetNextChoice() override { return m_bFirstChoice ? 0 : 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;
    void Browse();
    void OnUseFile();
    void OnNone();

    // The run a chosen file is applied to (default: the document's current
    // run).
    void SetRunSource(std::function<CVekfile*()> source) { m_runSource = std::move(source); }

    CString m_strChosenFile;
    int m_bApply;
    CString* m_pOutput;
    int m_bFirstChoice = 1;
    int m_nWizardKind = 16;
    int m_bLastPage = 0;
    int m_bHideBack = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableChoice(bool useFile);
    void ApplyToRun();

    std::function<CVekfile*()> m_runSource;
};
