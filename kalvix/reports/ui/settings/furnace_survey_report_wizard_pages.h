#pragma once
// The pages of the furnace survey report wizard: instructions with a
// print-options file to start from, title and logo, survey details, probe
// labels, probe map, notes, and the print page. They edit the wizard's run
// in place and the wizard's copy of the print settings.

#include "kalvix/reports/ui/settings/report_template_wizard_pages.h"
#include "kalvix/reports/ui/settings/survey_notes_pictures.h"

#include <functional>
#include <memory>

class CBitmap;
class CFurnaceSurveyOptionsGrid;
class CFurnaceSurveyReportWizard;
class CProbeMapEditor;
class CProbeMapGrid;
class CSurveyProbeMapViews;
class CVekfile;
class QPlainTextEdit;

// What the survey pages share: the run, the wizard's files and the preview.
class CFurnaceSurveyReportPage : public CReportTemplateWizardPage
{
    Q_OBJECT
public:
    CFurnaceSurveyReportPage(UINT pageId, CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings);
    ~CFurnaceSurveyReportPage() override;

protected:
    // The report's picture (control 5154) at the top of the body, and its
    // bitmap shown once the page is initialised.
    void AddReportPicture();
    void ShowReportPicture();

    CFurnaceSurveyReportWizard* m_pSurveyWizard;
    CVekfile* m_pRun;

private:
    std::unique_ptr<CBitmap> m_pagePicture;
};

class CFurnaceSurveyReportWizardInstructionsDlg : public CFurnaceSurveyReportPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5241;
    static constexpr int kPrintDirectlyRadio = 5470;
    static constexpr int kAllPagesRadio = 5471;
    static constexpr int kOptionsFileLabel = 4933;
    static constexpr int kLoadOptionsButton = 1653;
    // The page's pictures: the report, and the note beside the file.
    static constexpr int kReportPicture = 5154;
    static constexpr int kNotePicture = 3572;
    static constexpr UINT kReportBitmap = 3072;
    static constexpr UINT kNoteBitmap = 2458;

    CFurnaceSurveyReportWizardInstructionsDlg(CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings);
    ~CFurnaceSurveyReportWizardInstructionsDlg() override;
    int GetNextChoice() override;
    int OnEnterPage(BOOL forward) override;
    void OnLoadPrintOptions();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowPath();
    CString m_strPath;
    std::unique_ptr<CBitmap> m_reportPicture;
    std::unique_ptr<CBitmap> m_notePicture;
};

class CFurnaceSurveyReportWizardTitleAndLogoDlg : public CFurnaceSurveyReportPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5247;
    static constexpr int kTitleEdit = 2179;
    static constexpr int kBrowseLogoButton = 2180;
    static constexpr int kRemoveLogoButton = 98;
    static constexpr int kLogoDisplay = 2192;
    static constexpr int kReportPicture = CFurnaceSurveyReportWizardInstructionsDlg::kReportPicture;

    CFurnaceSurveyReportWizardTitleAndLogoDlg(CFurnaceSurveyReportWizard* wizard);
    ~CFurnaceSurveyReportWizardTitleAndLogoDlg() override;
    int GetNextChoice() override { return 0; }
    void OnBrowseLogo();
    void OnRemoveLogo();
    bool HasLogo() const { return m_logo != nullptr; }
    // The logo picture shown (null: none could be read).
    CBitmap* GetLogo() const { return m_logo.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Reads the logo path's picture into the display; a path too long to
    // read is reported only with messages.
    void LoadLogo(bool messages);
    CString m_strLogoPath;
    std::unique_ptr<CBitmap> m_logo;
    std::unique_ptr<CBitmap> m_reportPicture;
};

class CFurnaceSurveyReportWizardSurveyDetailsDlg : public CFurnaceSurveyReportPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5243;
    static constexpr int kGrid = 4717;
    static constexpr int kAddButton = 96;
    static constexpr int kDeleteButton = 97;
    static constexpr int kLoadButton = 1653;
    static constexpr int kSaveButton = 1769;

    CFurnaceSurveyReportWizardSurveyDetailsDlg(CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings);
    ~CFurnaceSurveyReportWizardSurveyDetailsDlg() override;
    int GetNextChoice() override { return 0; }
    CFurnaceSurveyOptionsGrid* GetGrid() const { return m_grid.get(); }
    void OnAdd();
    void OnDelete();
    void OnLoad();
    void OnSave();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CFurnaceSurveyOptionsGrid> m_grid;
};

// The probes' labels and positions in the product's probe map, as the
// probe grid the set-up windows use: a label or position typed goes into
// the product at once, the labels reach the run's probes when the page is
// left forward.
class CFurnaceSurveyReportWizardProbeLabelsDlg : public CFurnaceSurveyReportPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5244;
    static constexpr int kGrid = 101;
    static constexpr int kGridPlace = 4721;
    // Rows shown before the grid scrolls.
    static constexpr int kRowsBeforeScrolling = 50;

    static constexpr int kLoadProductButton = 4794;
    static constexpr int kSaveProductButton = 5065;
    static constexpr int kSaveProductAsButton = 2003;

    CFurnaceSurveyReportWizardProbeLabelsDlg(CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings);
    int GetNextChoice() override { return 0; }
    CProbeMapGrid* GetGrid() const { return m_grid; }
    // The product commands: a product file's probe map (labels and
    // positions) taken into the run's product, the run's product written
    // to its file or to a chosen one.
    void OnLoadProduct();
    void OnSaveProduct();
    void OnSaveProductAs();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProbeMapGrid* m_grid = nullptr;
};

class CFurnaceSurveyReportWizardProbeMapDlg : public CFurnaceSurveyReportPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5246;
    static constexpr int kMapEditor = 1000;
    static constexpr int kRotateButton = 1791;
    static constexpr int kEnlargeButton = 2672;
    static constexpr int kPicturesButton = 1999;
    static constexpr int kPicturesLabel = 2131;

    explicit CFurnaceSurveyReportWizardProbeMapDlg(CFurnaceSurveyReportWizard* wizard);
    ~CFurnaceSurveyReportWizardProbeMapDlg() override;
    int GetNextChoice() override { return 0; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // A quarter turn of the product's picture (shown with the flat map of a
    // picture only).
    void OnRotate();
    CProbeMapEditor* GetEditor() const;
    CSurveyProbeMapViews* GetViews() const { return m_views; }
    // The shown map in the large previewer (the map here is always
    // editable); the probe pictures dialog on a copy of the product.
    void OnEnlarge();
    void OnProbePictures();
    // Runs the previewer and the pictures dialog (empty: their own modal
    // loop).
    std::function<INT_PTR(CDialog&)> runDialog;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    INT_PTR RunDialog(CDialog& dialog);
    CSurveyProbeMapViews* m_views = nullptr;
};

class CFurnaceSurveyReportWizardNotesDlg : public CFurnaceSurveyReportPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5245;
    static constexpr int kNotesEdit = 2182;
    static constexpr int kMaxNotes = 2000;

    static constexpr int kPicturesButton = 5638;

    explicit CFurnaceSurveyReportWizardNotesDlg(CFurnaceSurveyReportWizard* wizard);
    int GetNextChoice() override { return 0; }
    QPlainTextEdit* GetEdit() const { return m_pEdit; }

    // The pictures button: the run's pictures edited in the picture list.
    void OnPictures();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QPlainTextEdit* m_pEdit = nullptr;
};

// The last page of the survey wizard: print, preview, and the survey's
// print-options file written from what the pages set.
class CReportWizardPrintDlg : public CFurnaceSurveyReportPage
{
    Q_OBJECT
public:
    static constexpr UINT kPageId = 5242;
    static constexpr int kPrintButton = 3562;
    static constexpr int kOptionsFileLabel = 4933;
    static constexpr int kSaveOptionsButton = 1769;

    CReportWizardPrintDlg(CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings, bool showOptionsFile);
    int HideFinish() override { return 0; }
    int GetNextChoice() override { return 0; }
    int OnEnterPage(BOOL forward) override;
    void SaveFurnaceSurveyPrintOptions();
    CString GetOptionsPath() const { return m_strPath; }

private:
    void ShowOptionsFile();
    CString m_strPath;
};
