#pragma once
// The pages of the report template wizard: the report type, the analyses
// (results sets), the report items, the view-data options, the title and
// margins and the bake chart with its logo. Each page edits the wizard's
// work copy of the print settings; the preview link at the bottom previews
// the current run with it.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QImage>

#include <vector>

class CPrintOptions;
class CPrintOptionsLayoutDlg;
class CReportWizard;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
struct SReportWizardInstallation;

// What every page of the template wizard shares: the settings, the body the
// page fills, the preview link, help by help id and the hidden Finish.
class CReportTemplateWizardPage : public CWizardDlgBase
{
    Q_OBJECT
public:
    static constexpr int kPreviewLink = 5461;
    static constexpr int kSortTogetherRadio = 2940;
    static constexpr int kSortByRunRadio = 2941;

    CReportTemplateWizardPage(UINT pageId, CReportWizard* wizard, CPrintOptions* settings);

    int HideFinish() override { return 1; }
    // The page's heading where it has no title of its own: the caption
    // reads "<wizard> : <heading>".
    CString GetPageTitle() override;
    int OnHelp() override;
    int OnEnterPage(BOOL forward) override;
    // The preview link: the page's values first, then the wizard's preview.
    void OnPreview();

protected:
    const SReportWizardInstallation& Installation() const;
    // Adds the sort order pair to the body.
    void AddSortControls();
    void ExchangeSortOrder(CDataExchange* pDX);

    CReportWizard* m_pReportWizard;
    CPrintOptions* m_pSettings;
    QVBoxLayout* m_pBody = nullptr;
};

class CReportTemplateWizardSelectReportType : public CReportTemplateWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5235;
    static constexpr int kFirstRadio = 10000;

    CReportTemplateWizardSelectReportType(CReportWizard* wizard, CPrintOptions* settings);

    int GetNextChoice() override;
    // The codes offered, in the order listed.
    const std::vector<int>& GetOfferedTypes() const { return m_codes; }
    // Checks the entry of a code (tests and keyboard users).
    void ChooseType(int code);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<int> m_codes;
    std::vector<QRadioButton*> m_radios;
};

class CReportTemplateWizardSelectAnalysis : public CReportTemplateWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5237;

    CReportTemplateWizardSelectAnalysis(CReportWizard* wizard, CPrintOptions* settings);

    int GetNextChoice() override;
    // The rows listed: the index of their results set (-1: the row that
    // says there is none) and their check box.
    const std::vector<int>& GetListedSets() const { return m_rowSets; }
    QCheckBox* GetRow(int row) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Fill();
    QVBoxLayout* m_pRows = nullptr;
    std::vector<int> m_rowSets;
    std::vector<QCheckBox*> m_rows;
};

class CReportTemplateWizardAdditionalInformation : public CReportTemplateWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5236;
    static constexpr int kNotesCheck = 9999;
    static constexpr int kNotesButton = 98;
    static constexpr int kExplanation = 2985;

    CReportTemplateWizardAdditionalInformation(CReportWizard* wizard, CPrintOptions* settings,
                                               std::vector<unsigned> items, bool withSortControls = false);

    void SetHeaderOverride(const CString& text) { m_strHeaderOverride = text; }
    void SetExplanation(const CString& text) { m_strExplanation = text; }
    int GetNextChoice() override { return 0; }
    const std::vector<unsigned>& GetItems() const { return m_items; }
    QCheckBox* GetItemCheck(unsigned bit) const;
    void OnNotes();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<unsigned> m_items;
    std::vector<QCheckBox*> m_checks;
    bool m_bWithSort;
    CString m_strHeaderOverride;
    CString m_strExplanation;
};

class CReportTemplateWizardViewData : public CReportTemplateWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5239;
    static constexpr int kEveryNEdit = 2932;
    static constexpr int kHideBlankLinesCheck = 5541;

    CReportTemplateWizardViewData(CReportWizard* wizard, CPrintOptions* settings);
    int GetNextChoice() override { return 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CReportTemplateWizardTitleAndMargins : public CReportTemplateWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5238;
    static constexpr int kFooterEdit = 2923;
    static constexpr int kFirstOptionCheck = 5401;

    CReportTemplateWizardTitleAndMargins(CReportWizard* wizard, CPrintOptions* settings);

    int GetNextChoice() override { return 0; }
    CString GetPageTitle() override;
    int OnPrepareLayout(BOOL forward) override;
    // The layout fields (title, first page, margins, font scale) as they
    // stand for the report type.
    CPrintOptionsLayoutDlg* GetLayout() const { return m_pLayout; }
    // Row 0 to 4 of the print options below the margins.
    QCheckBox* GetOption(int row) const { return row >= 0 && row < 5 ? m_options[row] : nullptr; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void MakeLayout(int reportType);
    CPrintOptionsLayoutDlg* m_pLayout = nullptr;
    int m_nLayoutType = -1;
    QCheckBox* m_options[5] = {};
};

class CReportTemplateWizardBakeChart : public CReportTemplateWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5240;
    static constexpr int kGraphOnlyCheck = 1793;
    static constexpr int kSummaryCheck = 5462;
    static constexpr int kChooseLogoButton = 5242;
    static constexpr int kRemoveLogoButton = 97;
    static constexpr int kLogoPicture = 4979;

    CReportTemplateWizardBakeChart(CReportWizard* wizard, CPrintOptions* settings);
    int GetNextChoice() override { return 0; }

    void OnGraphOnly();
    void OnChooseLogo();
    void OnRemoveLogo();
    // The logo as shown (null image: none).
    const QImage& GetLogo() const { return m_logo; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void LoadLogo(bool offerToReduce);
    void ShowLogo();
    QImage m_logo;
    bool m_bSummaryShown = false;
};
