// The pages of the target-profile wizard: how a new profile starts, the run
// and the probe it comes from, the edit page (empty here; a process's
// wizard brings its region editor), the liquidus and the save page.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CSimpleGraphView;
class CTargetProfileWizard;
class CVekfile;

class CTargetProfileSelectCreation : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 920, IDC_FROM_RUN = 2879, IDC_FIVE_POINTS = 2880, IDC_THREE_POINTS = 2881 };
    explicit CTargetProfileSelectCreation(CTargetProfileWizard* wizard);
    int HideFinish() override { return 1; }
    int OnHelp() override;
    // 1 (to the edit page) for a default shape, else 0 (to the run choice).
    int GetNextChoice() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CTargetProfileWizard* m_pProfileWizard;
};

class CTargetProfileSelectProfile : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 922, IDC_CURRENT_RUN = 2887, IDC_RUN_FILE = 2888, IDC_FILE_NAME = 2889, IDC_BROWSE = 2890 };
    explicit CTargetProfileSelectProfile(CTargetProfileWizard* wizard);
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnSourceRadio();
    void OnBrowse();
    CString GetChosenPath() const { return m_strPath; }
    void SetChosenPath(const CString& path) { m_strPath = path; }

protected:
    BOOL OnInitDialog() override;

private:
    void EnableBrowse(bool fromFile);
    CTargetProfileWizard* m_pProfileWizard;
    CString m_strPath;
};

class CTargetProfileSelectVekfileUsage : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 932, IDC_PREVIEW_AREA = 2891, IDC_PROBE_COMBO = 33997 };
    explicit CTargetProfileSelectVekfileUsage(CTargetProfileWizard* wizard);
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    int GetNextChoice() override { return 0; }
    int OnHelp() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    // The run's probes; the one with the index chosen (the first when none
    // has it), which the wizard then takes.
    void FillProbeCombo(const CVekfile* run, int probe);
    void OnProbeSelected();
    // The run with the chosen probe drawn wider.
    CSimpleGraphView* GetPreview() const { return m_pPreview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CTargetProfileWizard* m_pProfileWizard;
    CSimpleGraphView* m_pPreview = nullptr;
};

class CTargetProfileEdit : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 926 };
    CTargetProfileEdit(UINT templateId, CTargetProfileWizard* wizard);
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    int OnHelp() override;

protected:
    CTargetProfileWizard* m_pProfileWizard;
};

class CTargetProfileLiquidus : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 924, IDC_LIQUIDUS = 2894, IDC_UNIT = 2896 };
    static constexpr double kLowestLiquidus = -273.0;
    static constexpr double kHighestLiquidus = 1000.0;
    explicit CTargetProfileLiquidus(CTargetProfileWizard* wizard);
    int HideFinish() override { return 1; }
    int GetNextChoice() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    // The wizard's liquidus in the edit, read back within -273 to 1000
    // degrees C (a failed exchange otherwise).
    static void ExchangeLiquidus(CDataExchange* pDX, int id, CTargetProfileWizard* wizard);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CTargetProfileWizard* m_pProfileWizard;
    int m_bShown = 0;
};

class CTargetProfileSave : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 928, IDC_FILE_LIST = 2997, IDC_BROWSE = 2899, IDC_NAME = 2898, IDC_FOLDER = 2977 };
    explicit CTargetProfileSave(CTargetProfileWizard* wizard);
    int OnHelp() override;
    // Current page: checks the name, asks before replacing another file and
    // saves the profile with its regions.
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnBrowse();
    void OnFileListSelect();
    CString GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder) { m_strFolder = folder; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowFolder();
    CTargetProfileWizard* m_pProfileWizard;
    CString m_strEntryPath;
    CString m_strFileName;
    CString m_strFolder;
};
