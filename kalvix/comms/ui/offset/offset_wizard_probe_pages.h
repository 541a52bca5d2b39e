#pragma once
// The offset wizard's pages that group the probes by probe type and take
// the readings of each group at its reference temperatures.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CGXGrid;
class CLoggerMeasurementOffsetWizard;
class CMeasurementCorrectionProbes;
class CImageButtonBank;

// The chooser of a probe type the pages share: a wheel of the eight types'
// pictures (control 1660).
CImageButtonBank* CreateProbeTypeChooser(CWizardDlgBase* page);
CString GetChosenProbeType(const CWizardDlgBase* page);
void ChooseProbeType(CWizardDlgBase* page, const CString& type);

// All probes of one type, or several types.
class CLoggerMeasurementOffsetWizardSingleOrMultipleTypes : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 5178, IDC_SINGLE = 3534, IDC_MULTIPLE = 3535, IDC_TYPE = 1660 };
    explicit CLoggerMeasurementOffsetWizardSingleOrMultipleTypes(CLoggerMeasurementOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;
};

// One more group: its probes (consecutive, not yet in a group) and type.
class CLoggerMeasurementOffsetWizardSelectProbeType : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 5176, IDC_PROBES = 2220, IDC_GROUPS = 3548, IDC_NO_GROUPS = 3547, IDC_TYPE = 1660 };
    explicit CLoggerMeasurementOffsetWizardSelectProbeType(CLoggerMeasurementOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override { return 0; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void LoadGroups();

    CGXGrid* GetProbeGrid() const { return m_probes; }
    CGXGrid* GetGroupGrid() const { return m_groups; }
    const std::vector<unsigned>& GetFreeProbes() const { return m_free; }

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;

    CGXGrid* m_probes = nullptr;
    CGXGrid* m_groups = nullptr;
    std::vector<unsigned> m_free;
};

// The readings table of one group (or, on the certificate variant, of a
// certificate's group with the logger's identity).
class CLoggerMeasurementOffsetWizardSelectOffsets : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD_GROUP = 3209,
        IDD_LOGGER = 5194,
        IDC_TABLE = 2035,
        IDC_ADD_ROW = 3544,
        IDC_DELETE_ROW = 1762,
        IDC_TYPE_NOTE = 5308,
        IDC_TYPE = 1660,
        IDC_LOGGER_NAME = 5360,
        IDC_LOGGER_TEXT = 5069,
        IDC_SECOND_DATE = 1734,
        IDC_EXPIRY = 5070,
    };
    CLoggerMeasurementOffsetWizardSelectOffsets(CLoggerMeasurementOffsetWizard* wizard, UINT templateId);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    int IsPageComplete(BOOL /*isCurrent*/) override { return 1; }
    int OnPrepareLayout(BOOL forward) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void FillTable();
    void OnAddRow();
    void OnDeleteRow();
    CGXGrid* GetTable() const { return m_table; }
    bool IsLoggerVariant() const { return GetTemplateId() == IDD_LOGGER; }
    // The group whose readings are shown, and the group whose set points
    // give the rows.
    CMeasurementCorrectionProbes* GetCurrentGroup() const;
    CMeasurementCorrectionProbes* GetTemplateGroup() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;
    bool SaveTable(CDataExchange* pDX);
    void UpdateDeleteButton();

    CGXGrid* m_table = nullptr;
    int m_nDecimals = 1;
};
