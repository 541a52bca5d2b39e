// A whole process file on one dialog, for installations set to simplified
// process editing: the oven's type and zones with the recipe's zone
// temperatures, the recipe's line speed, time or type-10 value, and the
// product's probe-alignment options. The dialog edits the process file it
// is given in place; without a run it edits a process file by itself
// (process-file mode: no OK, and closing asks about unsaved changes).
// A process file with a password is shown read-only until its password is
// entered with the password button; while it is locked nothing is stored.
// A run whose set-up is read-only (a predicted profile, a line-speed copy)
// keeps its oven, zones, product and file; only its limits take edits.
#pragma once

#include "kalvix/setup/ui/run_set_up_access.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CDibBlock;
class CGXGrid;
struct SProcessSheetDocument;
class CPPageProcessAnalysisDlg;
class CProbeMapEditor;
class CProbeMapGrid;
class CProductProbeMap;
class COven;
class CProcessFile;
class CProduct;
class CRecipe;
class CUnitsFormatter;
class CVekfile;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CSimplifiedProcessDetailsDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD_COMPACT = 5196,
        IDD_SIZED = 5267,
        IDC_TITLE = 1935,
        IDC_TITLE_BESIDE = 1936,
        IDC_OVEN_TYPE = 1773,
        IDC_SPEED_LABEL = 1835,
        IDC_SPEED = 1661,
        IDC_SCALE_LABEL = 4779,
        IDC_SCALE = 4780,
        IDC_COUNT_LABEL = 4781,
        IDC_COUNT = 4778,
        IDC_ZONE_GRID = 1707,
        IDC_APPEND_ZONE = 1733,
        IDC_INSERT_ZONE = 33515,
        IDC_DELETE_ZONE = 1710,
        IDC_ALIGN_PROBES = 1793,
        IDC_ALIGN_PARAMETER = 1823,
        IDC_PROBE_OPTION = 5114,
        IDC_HELP_BUTTON = 9,
        IDC_LOAD_OVEN = 2004,
        IDC_SAVE_OVEN = 5506,
        IDC_LOAD_RECIPE = 2006,
        IDC_SAVE_RECIPE = 2005,
        IDC_LOAD_PRODUCT = 2002,
        IDC_SAVE_PRODUCT = 2001,
        IDC_NEW_PROCESS = 4793,
        IDC_OPEN_PROCESS = 3000,
        IDC_LOAD_PICTURE = 1772,
        IDC_CLEAR_PROBES = 1791,
        IDC_REMOVE_PICTURE = 1972,
        IDC_ENLARGE_MAP = 2672,
        IDC_PRODUCT_LENGTH = 1969,
        IDC_PRODUCT_WIDTH = 1713,
        IDC_LENGTH_UNIT = 2983,
        IDC_WIDTH_UNIT = 2984,
        IDC_SAVE_PROCESS_AS = 2999,
        IDC_ANALYSIS_LIST = 1893,
        IDC_PROBE_MAP = 1973,
        IDC_TRAVEL_TEXT = 2673,
        IDC_TRAVEL_PICTURE = 1974,
        // The sized layout's pictures: beside the zone buttons (5304 and
        // 5305 carry pictures, 5303 and 5306 frame them) and beside the
        // product's size (1975 to 1977, one picture).
        IDC_ZONE_FRAME_LEFT = 5303,
        IDC_ZONE_PICTURE_RIGHT = 5304,
        IDC_ZONE_PICTURE_LEFT = 5305,
        IDC_ZONE_FRAME_RIGHT = 5306,
        IDC_SIZE_PICTURE = 1975,
        IDC_LENGTH_PICTURE = 1976,
        IDC_WIDTH_PICTURE = 1977,
        // The product size's heading and its length and width labels.
        IDC_SIZE_HEADING = 2674,
        IDC_LENGTH_LABEL = 2666,
        IDC_WIDTH_LABEL = 2667,
        IDC_PROBE_GRID = 101,
        IDC_ANALYSIS_FRAME = 1906,
        // The process file's password button and its lock note.
        IDC_PASSWORD = 2683,
        IDC_LOCK = 2684,
    };
    // The zone grid's columns.
    enum { kZoneNumberColumn = 1, kZoneNameColumn = 2, kZoneSizeColumn = 3, kZoneFirstColumn = 4,
           kZoneSecondColumn = 5 };

    CSimplifiedProcessDetailsDlg(QWidget* parent, CVekfile* run, CProcessFile* processFile,
                                 int templateId = IDD_COMPACT);
    ~CSimplifiedProcessDetailsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The oven type from the combo box; the recipe and product follow it.
    void OnOvenTypeChanged(bool rebuildPages);
    void FillZoneGrid();
    // The header row's height and the columns' widths of the template.
    void SizeZoneGrid();
    void OnZoneCellChanged(int row, int column);
    void OnAppendZone();
    void OnInsertZone();
    void OnDeleteZone();
    // The sized layout numbers the heated zones: a click on a zone's
    // marker heats it or stops heating it, as far as the oven allows.
    bool HasHeatedZoneNumbering() const { return m_nTemplate == IDD_SIZED; }
    void OnZoneCellClicked(int row, int column);
    void OnProbeOptionChanged();

    // The oven, recipe and product from their files and into them. A file
    // is read into a scratch part and taken over only when it loaded; a
    // save commits the dialog's edits first.
    void OnLoadOven();
    void OnSaveOven();
    void OnLoadRecipe();
    void OnSaveRecipe();
    void OnLoadProduct();
    void OnSaveProduct();
    // A new process: the oven keeps only its entry and exit, the recipe
    // its defaults, the product its probes without places or labels; no
    // name, no notes.
    void OnNewProcess();
    // The product's picture: one the user picks, scaled to 400 by 400, or
    // none; the probe positions cleared; the probes on an enlarged map,
    // placed there while the map here allows it.
    void OnLoadPicture();
    void OnRemovePicture();
    void OnClearProbePositions();
    void OnEnlargeProbeMap();
    // The sized layout's product length and width as they are typed: a
    // size from 10 mm to 10 m is the product's and bounds its probes'
    // places; other input is left for the check on OK.
    void OnProductSizeChanged(int id);
    // A whole process file: opened (in process-file mode once the changes
    // so far are saved or dropped) into a scratch file and taken over only
    // when it loaded; saved under a name the user gives.
    void OnOpenProcess();
    void OnSaveProcessAs();
    // The checks of a chosen file before it is loaded; false refuses it and
    // the user was told why. A run converted from wave soldering takes only
    // conveyor ovens; a recipe must be of the oven type's kind and a
    // product of its product type.
    bool AcceptsOvenFile(const CString& path);
    bool AcceptsRecipeFile(const CString& path);
    bool AcceptsProductFile(const CString& path);
    bool AcceptsProcessFile(const CString& path);
    // What the dialog needs of the document: the defaults of a process
    // file, loading a process file, a loaded product handed to the run,
    // the user's customisation of the analyses.
    void SetDocument(const SProcessSheetDocument& document);

    bool IsProcessFileMode() const { return m_bProcessFileMode; }
    // The process file has a password not entered yet: every edit is off.
    bool IsLocked() const;
    // The run's set-up as the process sheet would take it; set before the
    // dialog is shown.
    void SetSetUpAccess(const SRunSetUpAccess& access) { m_access = access; }
    // Locked, or a read-only set-up: the oven, zones, product and file
    // controls are off (the limits follow the lock alone).
    bool IsSetUpFixed() const { return IsLocked() || !m_access.IsSetUpEditable(); }
    // The password button: a locked file asks for its password and is
    // unlocked by it; any other asks for a new password (the edits so far
    // are taken first), which locks the file until it is entered.
    void OnPassword();
    // The grid shows the one row of an oven without inner zones.
    bool ShowsNoZonesRow() const { return m_bNoZonesRow; }
    CGXGrid* GetZoneGrid() const { return m_grid; }

    // The analysis pages: the reflow (or wave-solder) page first, then one
    // per parameter set of the recipe that the customisation shows.
    void RebuildAnalysisPages();
    // Shows the page of the list's selection once the page on show accepts
    // its data; a refusal takes the selection back.
    void OnAnalysisSelected();
    QListWidget* GetAnalysisList() const { return m_analysisList; }
    // The product's probes on its picture and in their grid; an edit in
    // either shows in the other.
    void RefreshProbeMap();
    CProbeMapEditor* GetProbeMap() const { return m_probeMap; }
    CProbeMapGrid* GetProbeGrid() const { return m_probeGrid; }
    CPPageProcessAnalysisDlg* GetShownAnalysisPage() const { return m_shownPage; }
    // Whether the user's customisation shows an analysis (set kind, set
    // category, analysis type); empty: every analysis is shown.
    std::function<bool(int, int, unsigned)> m_isAnalysisShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // A picture static of the sized layout (hidden in the compact one),
    // with that bitmap when the language pack has it (0: none).
    QLabel* AddDetailsPicture(int id, UINT bitmap);
    void LoadFromProcessFile();
    void UpdateCaption();
    void UpdateSpeedLabel();
    void UpdateZoneButtons();
    // The data exchange of one section only (1 oven, 2 recipe, 4 product),
    // as a save of that part needs it.
    bool UpdateSection(int section);
    bool HasChanges() const;
    // In process-file mode: the edits committed and, when they changed the
    // file, saved or dropped as the user says; false keeps the dialog.
    bool ResolveChanges();
    void TakeSnapshot();
    bool AcceptsFile(int kind, const CString& path);
    // The probe map, probe grid and analysis pages let go of the parts
    // before they are replaced.
    void ReleaseParts();
    void SetUpDefaults();
    void UpdatePictureButtons();
    // The lock note and every editing control as the file's lock allows.
    void RefreshLockState();
    // The product takes the picture (null: none) and its path.
    void TakeProductPicture(CDibBlock* picture, const CString& path);
    bool PromptPartPath(int kind, int open, CString& path, const CString& proposed);
    // The name a part is saved under: its file's title, else its own name.
    static CString ProposedName(const CString& filePath, const CString& name);

    CVekfile* m_run;
    CProcessFile* m_file;
    int m_nTemplate;
    bool m_bProcessFileMode;
    // Runs measured against a baseline, and wave-solder conversions.
    bool m_bBaselineRun = false;
    bool m_bConvertedRun = false;
    bool m_bNoZonesRow = false;
    bool m_bFilling = false;
    // The sections the data exchange takes: 1 oven, 2 recipe, 4 product.
    int m_nExchangeSections = 7;
    // The file was editable at some time while the dialog was open: OK
    // hands it back even when it is locked now.
    bool m_bWasEditable = false;
    SRunSetUpAccess m_access;
    const CUnitsFormatter* m_units = nullptr;
    std::unique_ptr<CProcessFile> m_snapshot;
    std::unique_ptr<SProcessSheetDocument> m_document;
    std::vector<std::unique_ptr<CPPageProcessAnalysisDlg>> m_analysisPages;   // one per list row
    CPPageProcessAnalysisDlg* m_shownPage = nullptr;
    int m_nShownAnalysis = -1;
    QListWidget* m_analysisList = nullptr;
    CProbeMapEditor* m_probeMap = nullptr;
    CProbeMapGrid* m_probeGrid = nullptr;
    std::unique_ptr<CProductProbeMap> m_probeMapProduct;
    QWidget* m_analysisFrame = nullptr;

    QLabel* m_title = nullptr;
    QComboBox* m_ovenType = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLineEdit* m_speed = nullptr;
    QLabel* m_scaleLabel = nullptr;
    QLineEdit* m_scale = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_count = nullptr;
    CGXGrid* m_grid = nullptr;
    QPushButton* m_append = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_align = nullptr;
    QCheckBox* m_alignParameter = nullptr;
    QCheckBox* m_probeOption = nullptr;
    QPushButton* m_clearProbes = nullptr;
    QPushButton* m_removePicture = nullptr;
    QLineEdit* m_productLength = nullptr;
    QLineEdit* m_productWidth = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_lock = nullptr;
};
