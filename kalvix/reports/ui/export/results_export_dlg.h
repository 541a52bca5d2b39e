// The results export: what to export of the current run (the analysis
// results of the pane, the raw measurements, the graph as a picture or the
// convection coefficients of a prediction), as text or CSV, to the clipboard
// or to a file; the settings can be remembered in the options.
#pragma once

#include "kalvix/reports/ui/export/analysis_results_export.h"
#include "platform/ui/dialog.h"

#include <functional>

class CGlobalDebugOptions;
class CGlobalOptions;
class CPredictor;
class CUnitsFormatter;
class CVekfile;
struct CViewDataAnalysisParameters;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The pages of the analysis pane whose data the dialog exports its own way.
enum EResultsExportPage {
    kResultsPageOther = 0,
    kResultsPageF0Data = 1,
    kResultsPageDifferenceData = 2,
    kResultsPageValueData = 3,
    kResultsPageBakeChart = 4,
};

// What the dialog needs of the document and the main view.
struct SResultsExportContext
{
    CVekfile* run = nullptr;
    CPredictor* predictor = nullptr;     // the document's predictor when it is the current entry
    // The View Data settings: the raw measurements are written as View Data
    // shows them (column titles, time and distance columns).
    const CViewDataAnalysisParameters* viewData = nullptr;
    // The user's customisation shows the position features (feature 368):
    // without them View Data, and so the export, has no position column.
    bool positionFeatures = true;
    SResultsGridSource grids{};          // the analysis pane's grids
    // The page shown in the analysis pane (EResultsExportPage).
    std::function<int()> currentPageKind{};
    // The calculation the data pages show (the lethality set of the F0 data
    // page, the cure schedule of the value page).
    std::function<int()> calculationIndex{};
    // Copies the main graph to the clipboard as a picture (nothing without one).
    std::function<void()> copyGraph{};
};

class CResultsExportDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 261,
        IDC_ANALYSIS_RESULTS = 1690, IDC_AS_IMAGE = 4874, IDC_PROBE_HEADER = 4875, IDC_CHOSEN_SETS = 5486,
        IDC_CHOOSE_SETS = 5493, IDC_RAW = 1646, IDC_EVERY = 1977, IDC_EVERY_SPIN = 1909, IDC_RAW_HEADER = 1819,
        IDC_RAW_COMPACT = 1792, IDC_RAW_ZOOM = 5144, IDC_GRAPH = 1709, IDC_CONVECTION = 4635, IDC_TEXT = 1696,
        IDC_CSV = 1706, IDC_TO_FILE = 1822, IDC_COMSOL = 1823, IDC_RUN_FOLDER = 5556, IDC_FILE_NAME = 4870,
        IDC_BROWSE = 5242, IDC_REMEMBER = 5555,
    };

    CResultsExportDlg(SResultsExportContext context, CGlobalOptions* options, const CGlobalDebugOptions* debug,
                      CUnitsFormatter* formatter, QWidget* parent = nullptr);
    ~CResultsExportDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateControls();
    void UpdateFileControls();

    int m_nExportEvery = 1;
    CString m_strExportPath;
    int m_bExportAsImage = 0;
    bool m_bWroteSomething = false;

private:
    // Builds the output path without extension; false keeps the dialog open.
    bool BuildExportPath();
    // The run's own folder and name stand for the file: the box is ticked
    // and the run has a file (a run not saved yet has none: the typed name).
    bool RunHasFile() const;
    bool UsesRunFile() const;
    void StoreSettings();
    void ExportRawMeasurements(bool csv, bool toFile, bool comsol);
    // The export of the data page shown; false when the page has none.
    bool ExportDataPage(bool csv, bool toFile);
    void SetOutputFile(CClipboardTextExport& exporter, bool toFile) const;
    void OnBrowse();

public:
    // Ticks the run's results sets that "every chosen results set" exports.
    void OnSelectAnalyses();

private:

    SResultsExportContext m_context;
    CGlobalOptions* m_options;
    const CGlobalDebugOptions* m_debug;
    CUnitsFormatter* m_formatter;
    QRadioButton* m_analysis;
    QRadioButton* m_raw;
    QRadioButton* m_graph;
    QRadioButton* m_convection;
    QRadioButton* m_text;
    QRadioButton* m_csv;
    QCheckBox* m_asImage;
    QCheckBox* m_probeHeader;
    QCheckBox* m_chosenSets;
    QCheckBox* m_rawHeader;
    QCheckBox* m_rawCompact;
    QCheckBox* m_rawZoom;
    QCheckBox* m_toFile;
    QCheckBox* m_comsol;
    QCheckBox* m_runFolder;
    QCheckBox* m_remember;
    QSpinBox* m_every;
    QLineEdit* m_fileName;
    QWidget* m_browse;
    QWidget* m_chooseSets;
};
