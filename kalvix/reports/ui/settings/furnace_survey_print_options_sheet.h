#pragma once
// Setting up a furnace survey report before it is printed: the main page
// (title, logo, report sections, font size, print-options files) and the
// survey details page, on a working copy of the print settings and on the
// run, whose report texts come back as they were when the sheet is
// cancelled.

#include "kalvix/controls/ui/custom_dlg.h"
#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/reports/ui/settings/survey_notes_pictures.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>

class CBitmap;
class CGXGrid;
class QKeyEvent;
class CFurnaceSurveyOptionsGrid;
class CDialog;
class CProbeMapEditor;
class CProbeMapGrid;
class CSurveyProbeMapViews;
class CPrintOptions;
class CProduct;
class CUnitsFormatter;
class CVekfile;

// What the pages ask the user through other windows: a print-options file
// to load or to save (empty: cancelled) and a logo picture.
struct SFurnaceSurveySheetPrompts
{
    std::function<CString()> loadPrintOptions;
    // The name proposed is the one of the file last used for the run.
    std::function<CString(const CString& proposedName)> savePrintOptions;
    std::function<CString()> chooseLogo;
    // A survey-details file to read or to write.
    std::function<CString()> loadSurveyDetails;
    std::function<CString()> saveSurveyDetails;
    // A product file whose probe map the run takes.
    std::function<CString()> loadProduct;
    // The file the product is saved as, the name proposed given.
    std::function<CString(const CString& proposedName)> saveProduct;
    // A picture file for the probe map.
    std::function<CString()> choosePicture;
    // "LoadAllFurnaceSurveyTemplateValues": a details file brings its values.
    bool loadAllTemplateValues = false;
};

class CFurnaceSurveyPrintOptionsMainDlg : public CCustomPropertyPage
{
    Q_OBJECT
public:
    static constexpr UINT kTemplate = 5185;
    static constexpr int kTitleEdit = 2179;
    static constexpr int kBrowseLogoButton = 2180;
    static constexpr int kClearLogoButton = 98;
    static constexpr int kLogoDisplay = 2192;
    static constexpr int kOptionsFileLabel = 4933;
    static constexpr int kLoadOptionsButton = 1653;
    static constexpr int kSaveOptionsButton = 1769;
    static constexpr int kSectionsGrid = 5401;
    static constexpr int kFontScaleSlider = 5636;
    static constexpr int kFontScaleLabel = 5635;
    static constexpr int kPagePicture = 3572;
    static constexpr UINT kPageBitmap = 2458;

    CFurnaceSurveyPrintOptionsMainDlg(CPrintOptions* options, CVekfile* run, CUnitsFormatter* formatter,
                                      const SFurnaceSurveySheetPrompts* prompts);
    ~CFurnaceSurveyPrintOptionsMainDlg() override;

    BOOL OnInitDialog() override;
    void OnBrowseLogo();
    void OnClearLogo();
    void OnLoadPrintOptions();
    void OnSavePrintOptions();

    CGXGrid* GetSectionsGrid() const { return m_sections.get(); }
    bool IsInitialised() const { return m_initialised; }
    // The logo picture shown (null: none could be read).
    CBitmap* GetLogo() const { return m_logo.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // F1: the page's help topic.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowPaths();
    // Reads the picture of the logo path into the display; a path too long
    // to read is reported only with messages.
    void LoadLogo(bool messages);

    CPrintOptions* m_options;
    CVekfile* m_run;
    CUnitsFormatter* m_formatter;
    const SFurnaceSurveySheetPrompts* m_prompts;
    std::unique_ptr<CGXGrid> m_sections;
    std::unique_ptr<CBitmap> m_logo;
    std::unique_ptr<CBitmap> m_pagePicture;
    CString m_logoPath;
    bool m_initialised = false;
};

class CFurnaceSurveyPrintOptionsSurveyDetailsDlg : public CPropertyPage
{
    Q_OBJECT
public:
    static constexpr int kAddButton = 96;
    static constexpr int kDeleteButton = 97;
    static constexpr int kLoadButton = 1653;
    static constexpr int kSaveButton = 1769;

    CFurnaceSurveyPrintOptionsSurveyDetailsDlg(CPrintOptions* options, CVekfile* run,
                                               const SFurnaceSurveySheetPrompts* prompts = nullptr);
    ~CFurnaceSurveyPrintOptionsSurveyDetailsDlg() override;

    BOOL OnInitDialog() override;
    // Every activation shows the record as it stands now: another page (a
    // print-options file loaded on the main page) may have changed it.
    BOOL OnSetActive() override;
    CFurnaceSurveyOptionsGrid* GetGrid() const { return m_grid.get(); }
    // Fills the grid with the record and the run; nothing without either.
    void RefreshGrid();
    // The buttons beside the grid: a user item added or deleted, the list
    // read from or written to a survey-details file.
    void OnAdd();
    void OnDelete();
    void OnLoad();
    void OnSave();

protected:
    // Loading attaches the run to the record and refills the grid; saving
    // (leaving the page) stores the rows as typed. Both need a run with
    // furnace survey details.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPrintOptions* m_options;
    CVekfile* m_run;
    const SFurnaceSurveySheetPrompts* m_prompts;
    std::unique_ptr<CFurnaceSurveyOptionsGrid> m_grid;
};

// Where the probes sat in the load: the run's product's probe map, the
// probes dragged on its picture or placed in the grid; a product file's
// probe map (labels and positions) can replace it, and the product can be
// written back to its file or to another.
class CFurnaceSurveyPrintOptionsProbeMapDlg : public CPropertyPage
{
    Q_OBJECT
public:
    // Its help topic.
    static constexpr UINT kTemplate = 1590;
    static constexpr int kMapEditor = 1000;
    static constexpr int kGrid = 101;
    static constexpr int kLoadProductButton = 4794;
    static constexpr int kSaveProductButton = 5065;
    static constexpr int kSaveProductAsButton = 2003;
    static constexpr int kAlignmentCheck = 1793;
    static constexpr int kSecondAlignmentCheck = 1823;
    static constexpr int kRotateButton = 1791;
    static constexpr int kEnlargeButton = 2672;
    static constexpr int kPicturesButton = 1999;
    static constexpr int kPicturesLabel = 2131;
    static constexpr int kHint = 2668;
    static constexpr int kReadOnlyNote = 2697;
    static constexpr int kReadOnlyDetail = 2714;

    CFurnaceSurveyPrintOptionsProbeMapDlg(CVekfile* run, const SFurnaceSurveySheetPrompts* prompts,
                                          const CUnitsFormatter* formatter = nullptr);
    ~CFurnaceSurveyPrintOptionsProbeMapDlg() override;

    CProbeMapEditor* GetEditor() const;
    CProbeMapGrid* GetGrid() const { return m_grid; }
    CSurveyProbeMapViews* GetViews() const { return m_views; }
    // Off: the map, the grid and the product buttons only show the map
    // (the two read-only notes say so). Applied when the page is shown.
    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    void OnLoadProduct();
    void OnSaveProduct();
    void OnSaveProductAs();
    // A quarter turn of the product's picture (shown with a picture only).
    void OnRotate();
    // The shown map in the large previewer; the probe pictures dialog on a
    // copy of the product, taken back on OK.
    void OnEnlarge();
    void OnProbePictures();
    // Runs the previewer and the pictures dialog (tests script them; empty:
    // their own modal loop).
    std::function<INT_PTR(CDialog&)> runDialog;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // F1: the page's help.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The controls as the editable switch says, then the alignment checks'
    // hold on the map.
    void ShowEditable();
    void FitGridWidth();
    // The second alignment choice is open only with the first; the probes
    // move only while aligned by the first choice.
    void OnAlignmentClicked();
    void OnSecondAlignmentClicked();
    void SetEditing(bool on);
    INT_PTR RunDialog(CDialog& dialog);

    CVekfile* m_run;
    const SFurnaceSurveySheetPrompts* m_prompts;
    const CUnitsFormatter* m_formatter;
    CSurveyProbeMapViews* m_views = nullptr;
    CProbeMapGrid* m_grid = nullptr;
    bool m_editable = true;
};

// The notes printed with the survey: the run's survey notes, which become
// its notes too.
class CFurnaceSurveyPrintOptionsNotesDlg : public CPropertyPage
{
    Q_OBJECT
public:
    static constexpr UINT kTemplate = 1592;
    static constexpr int kNotesEdit = 2182;
    static constexpr int kMaxNotes = 2000;
    static constexpr int kPicturesButton = 5638;

    explicit CFurnaceSurveyPrintOptionsNotesDlg(CVekfile* run);

    // The pictures button: the run's pictures edited in the picture list.
    void OnPictures();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // F1: the page's help.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CVekfile* m_run;
};

class CFurnaceSurveyPrintOptionsPropertySheet : public CResizingPropertySheet
{
    Q_OBJECT
public:
    explicit CFurnaceSurveyPrintOptionsPropertySheet(QWidget* parent);

    void SetPrintOptions(CPrintOptions* options) { m_options = options; }
    CPrintOptions* GetPrintOptions() const { return m_options; }
    void SetRun(CVekfile* run) { m_run = run; }
    CVekfile* GetRun() const { return m_run; }

    // The run's product takes another product's probe map (its entries,
    // picture, probe pictures and 3-D look) and the document fits it to the
    // run's probes. Nothing for a run without a product. The pages, built
    // on the sheet's run, call it with that run.
    static void ApplyProbeMap(CVekfile* run, const CProduct& source);

private:
    CPrintOptions* m_options = nullptr;
    CVekfile* m_run = nullptr;
};

// Runs the sheet on a copy of the settings with the run's details attached:
// OK assigns the copy back (1), Cancel puts the run's report texts, its
// pictures and its survey details back as they were (2; also when nothing
// could be shown). The dialog's answer comes from runModal (tests script
// it; null: the sheet's own modal loop).
int EditFurnaceSurveyPrintOptions(CPrintOptions* settings, CVekfile* run, CUnitsFormatter* formatter,
                                  const SFurnaceSurveySheetPrompts& prompts, QWidget* parent,
                                  const std::function<int(CFurnaceSurveyPrintOptionsPropertySheet&)>& runModal = {});
