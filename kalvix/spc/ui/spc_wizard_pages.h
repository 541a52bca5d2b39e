// The pages of the SPC wizard: the runs (a search over a folder and a
// period, edited by removing runs with one step of undo), the kind of SPC,
// the result followed, and its limits (ordinary and ZAV).
#pragma once

#include "kalvix/spc/file_object.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CAnalysisParameters;
class CBitmap;
class CGXGrid;
class COvenZoneGroup;
class CTimeAtMeasurementAnalysisParameters;
class CRecipe;
class CFileListBox;
class CGlobalOptions;
class CFileStringListCtrl;
class CSPCFileListGrid;
class CSPCLimitsGrid;
class CSPCLimitsGridZAV;
class CSPCWizard;
class CUnitsFormatter;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

inline constexpr int IDC_SPC_FOLDER = 1201;
inline constexpr int IDC_SPC_SUBFOLDERS = 1202;
inline constexpr int IDC_SPC_ALL_DATES = 1203;
inline constexpr int IDC_SPC_LAST_PERIOD = 1204;
inline constexpr int IDC_SPC_PERIOD_COUNT = 1205;
inline constexpr int IDC_SPC_PERIOD_UNIT = 1206;
inline constexpr int IDC_SPC_SEARCH = 1207;
inline constexpr int IDC_SPC_RUN_LIST = 1208;
inline constexpr int IDC_SPC_SEARCH_FOLDER = 4831;
inline constexpr int IDC_SPC_PICK_RUNS = 1708;
inline constexpr int IDC_SPC_ADD_RUNS = 4840;
inline constexpr int IDC_SPC_BROWSE = 5242;
inline constexpr int IDC_SPC_ADVANCED = 33962;
inline constexpr int IDC_SPC_REFERENCE_LIST = 5173;
inline constexpr int IDC_SPC_RUN_GRID = 4645;
inline constexpr int IDC_SPC_SELECTION = 1209;
inline constexpr int IDC_SPC_LIMITS_GRID = 4843;
inline constexpr int IDC_SPC_LIMITS_SELECTION = 4844;
// Where the limits shown came from (proposed, remembered, the trend's own).
inline constexpr int IDC_SPC_LIMITS_ORIGIN = 4889;
inline constexpr int IDC_SPC_ONE_SET = 4841;
inline constexpr int IDC_SPC_TWO_SETS = 4842;
inline constexpr int IDC_SPC_BETWEEN_DATES = 1694;
inline constexpr int IDC_SPC_FROM_DATE = 4834;
inline constexpr int IDC_SPC_TO_DATE = 4835;
inline constexpr int IDC_SPC_REMOVE = 97;
inline constexpr int IDC_SPC_REMOVE_ALL = 1654;
inline constexpr int IDC_SPC_UNDO = 1651;
inline constexpr int IDC_SPC_PRINT_LIST = 3562;
inline constexpr int IDC_SPC_OPEN_RUN = 4794;
inline constexpr int IDC_SPC_BROWSER_NOTE = 100;
inline constexpr int IDC_SPC_RUN_PAGE_PICTURE = 4863;
inline constexpr int IDC_SPC_REMEMBER_LIMITS = 1792;
inline constexpr int IDC_SPC_ORDINARY_FAMILY = 5167;
inline constexpr int IDC_SPC_SURVEY_FAMILY = 5168;
inline constexpr int IDC_SPC_SELECTION_TIME = 1898;
inline constexpr int IDC_SPC_SELECTION_GRID = 4845;
inline constexpr int IDC_SPC_SELECTION_PICTURE = 2126;
inline constexpr int IDC_SPC_SELECTION_PICTURE_TEXT = 4873;
inline constexpr int IDC_SPC_QI_UPPER_DISTANCE = 4741;
inline constexpr int IDC_SPC_QI_UPPER_TEMPERATURE = 4742;
inline constexpr int IDC_SPC_QI_LOWER_TEMPERATURE = 4743;
inline constexpr int IDC_SPC_QI_LOWER_DISTANCE = 4747;
inline constexpr int IDC_SPC_F0_REFERENCE = 33537;
inline constexpr int IDC_SPC_F0_Z_VALUE = 33538;
inline constexpr int IDC_SPC_AREA_USE_THRESHOLD = 5130;
inline constexpr int IDC_SPC_AREA_THRESHOLD = 5131;
inline constexpr int IDC_SPC_AREA_USE_WINDOW = 5133;
inline constexpr int IDC_SPC_AREA_START = 5134;
inline constexpr int IDC_SPC_AREA_END = 5135;
inline constexpr int IDC_SPC_BAND_FIRST = 5396;
inline constexpr int IDC_SPC_BAND_SECOND = 5398;
inline constexpr int IDC_SPC_ZONE_WHOLE_OVEN = 33533;
inline constexpr int IDC_SPC_ZONE_RANGE = 33535;
inline constexpr int IDC_SPC_ZONE_TEXT = 33536;
inline constexpr int IDC_SPC_CONTACT_LEVEL_USED = 5194;
inline constexpr int IDC_SPC_CONTACT_TEMPERATURE = 5196;
inline constexpr int IDC_SPC_PARALLELISM = 5193;
inline constexpr int IDC_SPC_WAVE_SOLDER_NOTE = 4872;

class CSPCWizardPage : public CWizardDlgBase
{
    Q_OBJECT

public:
    CSPCWizardPage(UINT templateId, UINT titleId, CSPCWizard* wizard);
    CString GetPageTitle() override { return m_title; }

protected:
    CSPCWizard* m_pSpc;
    // Shows the text of the id with an exclamation mark.
    static void Tell(UINT textId);

private:
    CString m_title;
};

class CSPCWizFileSelectionDlg : public CSPCWizardPage
{
    Q_OBJECT

public:
    // Page mode 0 and 1 ordinary runs (1 changes a trend's runs), 3 and 4
    // the ZAV kind's, 6 and 7 the survey family's.
    CSPCWizFileSelectionDlg(CSPCWizard* wizard, int pageMode = 0);
    ~CSPCWizFileSelectionDlg() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int GetPageMode() const { return m_nPageMode; }
    // Only the pages that change a trend's runs finish the wizard.
    int HideFinish() override { return m_nPageMode == 1 || m_nPageMode == 4 || m_nPageMode == 7 ? 0 : 1; }
    // Reads the criteria, searches and adds the runs found that are not
    // listed yet (the survey pages replace the list); their number, -1
    // when the criteria are refused.
    int Search();
    void RemoveSelected();
    void RemoveAll();
    // Takes back the last search, removal or removal of all.
    void Undo();
    bool CanUndo() const { return m_nUndoState != kNothingToUndo && !m_undo.empty(); }
    // Browsing runs (wizard mode 9): prints the listed runs as the SPC file
    // list report through the main window's print command.
    void PrintList();
    // Browsing runs: shows or opens the selected run and closes the wizard.
    void OpenSelectedRun();

    // Folder search (4831) or runs picked one by one (1708): the criteria
    // controls or the add button.
    void OnSearchMethodChanged();
    // The date choice: the from and to dates for a date window, the count
    // and unit for the last period, neither for all dates.
    void OnDateModeChanged();
    // Runs picked one by one: asks for run files and adds them.
    void OnAddFiles();
    // Adds the runs of the paths, the last first, that are not listed, not
    // the program's temporary run and load; the number added (undone as one).
    int AddRuns(const std::vector<CString>& paths);
    // The folder (ordinary runs) or the reference run (ZAV, survey).
    void OnBrowse();
    // Takes the run at the path as the reference run: false (told) unless it
    // is a baseline survey run (run type 4 or 6). The list starts again.
    bool ChooseReferenceRun(const CString& path);
    static bool IsValidReferenceRunType(int runType) { return runType == 4 || runType == 6; }
    // The folder a new search starts in: on a ZAV installation the run-file
    // folder's trend folder; else the remembered run folder when the options
    // remember folders, and the run-file folder when there is none.
    static CString DefaultSearchFolder(CGlobalOptions* options, bool zavInstallation);
    // Survey runs: the reference run selected in the list.
    void OnReferenceChanged();
    const CString& GetReferencePath() const { return m_strReferencePath; }
    // The reference run as the ZAV page names it: its whole path, shortened
    // in the field to the field's width.
    const CString& GetReferenceText() const { return m_strReferenceText; }
    // The process-file or product filter and whether the trend searches its
    // runs again when opened.
    void OnAdvanced();
    int GetAutoUpdate() const { return m_bAutoUpdate; }
    void SetAutoUpdate(int update) { m_bAutoUpdate = update; }
    // Sorts the runs by a column. The list (ordinary and ZAV runs): 0 the
    // shown name, 1 the folder, 2 the start; each column turns its own
    // direction, ascending first. The survey grid: 1 the path (case
    // ignored), 2 the start, 3 the status; another column than the last
    // sorts ascending, the same again reverses.
    void SortList(int column);
    // The list in the order the runs were made: by start, then by file
    // name (a run without a valid start after those with one).
    static void SortByStart(std::vector<SFileObject>& runs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum EUndo { kAdded = 0, kRemoved = 1, kNothingToUndo = 2 };
    bool ReadCriteria();
    void ShowRuns();
    int ListKind() const;
    int SelectedRow() const;
    void SelectRow(int row);
    // The run shown in a row of the list or the grid; null outside them.
    SFileObject* GetListFileObject(int row) const;
    void ResetList();
    void ShowReference();

    int m_nPageMode;
    QLineEdit* m_folder;
    QLineEdit* m_count;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QComboBox* m_unit;
    CFileStringListCtrl* m_list = nullptr;
    CSPCFileListGrid* m_grid = nullptr;
    CFileListBox* m_references = nullptr;
    std::vector<SFileObject> m_undo;
    int m_nUndoState = kNothingToUndo;
    // The runs handed to the print settings while they print.
    std::vector<SFileObject*> m_printedRuns;
    CString m_strReferencePath;
    CString m_strReferenceText;
    std::unique_ptr<CBitmap> m_pPicture;
    int m_bAutoUpdate = 0;
    int m_listAscending[3] = {1, 1, 1};
    int m_gridAscending[3] = {1, 1, 1};
    int m_nLastGridColumn = 0;
};

// The choice between ordinary SPC and the survey family's SPC.
class CSPCWizSelectZentrioOrMarquonDlg : public CSPCWizardPage
{
    Q_OBJECT

public:
    explicit CSPCWizSelectZentrioOrMarquonDlg(CSPCWizard* wizard);
    // 0 ordinary, 1 survey family.
    int GetNextChoice() override;
    int HideFinish() override { return 1; }
};

class CSPCWizSelectAnalysis : public CSPCWizardPage
{
    Q_OBJECT

public:
    // Page mode 0 and 2 the ordinary results (2 changes a trend's result),
    // 6 and 8 the survey family's.
    CSPCWizSelectAnalysis(CSPCWizard* wizard, int pageMode = 0);
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    int HideFinish() override { return 1; }
    ~CSPCWizSelectAnalysis() override;
    // The selections the page offers, in order, for the installation's
    // product family (the global options' family; 0 when not known). The
    // solar results lead on a solar installation; a furnace or a food
    // installation is offered no soldering results (wave solder, PCB,
    // liquidus) nor the kiln's (quartz inversion, heat work), and a furnace
    // no F0 nor cure value; a furnace's survey measures follow the maximum
    // and minimum temperature.
    static std::vector<int> SelectionsOfMode(int pageMode, bool waveSolder, int family = 0);
    // The level a level selection starts with when none is known, in
    // degrees C: 183 for the single-level ones, 585 in a ZAV installation,
    // else 100 (Celsius display) or 110 (Fahrenheit).
    static double DefaultLevel(int selectionId, bool zavInstallation, int temperatureUnit);
    // Builds the parameters and controls of the chosen selection.
    void OnAnalysisChanged();
    void OnUpperDistanceChanged();
    void OnLowerDistanceChanged();
    void SetUnits(const CUnitsFormatter* units) { m_pUnits = units; }
    const CAnalysisParameters* GetParameters() const { return m_pParameters; }
    // Whether the selection is worked out over the whole oven or a range of
    // its heated zones.
    static bool IsZoneSelection(int selectionId);
    // The zone range as the user reads it: a zone group's name, "3" or "2-4"
    // (first and last zero-based).
    static CString FormatZoneRange(int first, int last, const std::vector<COvenZoneGroup>& groups);
    int GetHeatedZoneCount() const { return m_nHeatedZones; }
    void OnZoneModeChanged();
    // The grid of the selection's levels, ranges or cure schedules; none
    // for the other selections.
    CGXGrid* GetParameterGrid() const { return m_pGrid; }
    // The results edited on a grid: levels (single-level ones take one
    // level above), ranges, cure schedules.
    static bool HasLevelGrid(int selectionId);
    // Whether the user's customisation shows the selection's analysis.
    static bool IsSelectionShown(int selectionId, int pageMode);
    static bool IsSingleLevelSelection(int selectionId) { return selectionId == 33465 || selectionId == 33592; }
    static bool HasRangeGrid(int selectionId);
    // The wave-solder results whose probes the picture places.
    static bool ShowsFixturePicture(int selectionId);

private:
    // The trend's own parameters of the same kind, in the edit modes.
    bool LoadExistingParameters();
    // The sample run's recipe's parameters of the same kind, first entry only.
    void LoadRecipeDefaults(const CRecipe* recipe);
    void ShowZoneGroup();
    bool StoreZoneCalculation();
    int SelectedId() const;
    bool HasTimeRow() const;
    bool HasLevel() const;
    bool IsQuartzInversion() const;
    void ShowParameterControls();
    void HideParameterControls();
    // The grids, built on the selection's parameters.
    void ShowLevelGrid();
    void ShowRangeGrid();
    void ShowCureScheduleGrid();
    void PlaceGrid(CGXGrid* grid);
    void FitGrid(CGXGrid* grid);
    // The grid's rows into the parameters; false (told, focused) when the
    // cure schedules are refused.
    bool StoreGrid();
    void UpdateQuartzInversionText();
    // The area's threshold and time window are typed when checked.
    void UpdateAreaControls();
    double ReadDistance(int controlId) const;
    QString FormatDistance(double celsius) const;
    QString FormatTemperatureText(double celsius) const;
    // Reads and checks the selection's parameters; false (told, focused)
    // when one is refused.
    bool StoreParameters();

    int m_nPageMode;
    int m_nSelectionId = 0;
    QComboBox* m_selection;
    QWidget* m_timeRow;
    QWidget* m_gridHolder = nullptr;
    CGXGrid* m_pGrid = nullptr;
    // The levels the level grid edits.
    std::unique_ptr<CTimeAtMeasurementAnalysisParameters> m_pLevels;
    QWidget* m_picture = nullptr;
    QWidget* m_pictureText = nullptr;
    std::unique_ptr<CBitmap> m_pPicture;
    QWidget* m_quartzRow;
    QWidget* m_f0Row = nullptr;
    QWidget* m_areaRow = nullptr;
    QWidget* m_bandRow = nullptr;
    QWidget* m_zoneRow = nullptr;
    QWidget* m_contactRow = nullptr;
    QWidget* m_parallelismRow = nullptr;
    QWidget* m_waveSolderNote = nullptr;
    int m_nHeatedZones = 1;
    std::vector<COvenZoneGroup> m_zoneGroups;
    CAnalysisParameters* m_pParameters = nullptr;
    const CUnitsFormatter* m_pUnits = nullptr;
    double m_upperDistance = 0;
    double m_lowerDistance = 0;
    bool m_bUpdatingDistance = false;
};

class CSPCWizSelectLimits : public CSPCWizardPage
{
    Q_OBJECT

public:
    explicit CSPCWizSelectLimits(CSPCWizard* wizard);
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // The limits proposed for the selection: its fixed ones, else limits
    // around the mean of the sample run's probe values. False without.
    static bool ProposeLimits(int selectionId, const std::vector<double>& values, double limits[5]);
    // Editing the result and limits of a trend whose result stays.
    bool KeepsExistingLimits() const;
    // The results whose proposal works the sample run out with its recipe's
    // parameters rather than those chosen on the result page.
    static bool ProposalTakesRecipeParameters(int selectionId);
    // The first pair of neighbouring limits out of order (the upper below
    // the lower; equal values pass), counted from the top: 0 for rows 1-2;
    // -1 when all are in order. One set checks outer upper, target, outer
    // lower.
    static int FindDisorder(const double limits[5], bool oneSet);
    // A limit as the user sees it: temperatures (value kind 0) and
    // temperature differences (1) in the user's temperature unit; other
    // kinds as kept. Without a formatter as kept.
    static double ToDisplay(int valueKind, double value, const CUnitsFormatter* units);
    static double FromDisplay(int valueKind, double value, const CUnitsFormatter* units);
    void SetUnits(const CUnitsFormatter* units);
    CSPCLimitsGrid* GetGrid() const { return m_pGrid; }
    // Fills the grid's starting values for the selection: the trend's own
    // limits when they stay, the fixed ones of a kind, the remembered ones,
    // else a proposal from the sample run; none gives the kind's defaults.
    void SuggestLimits();
    // One set or two by the radios; rebuilds the grid.
    void OnLimitModeChanged();

    // How the proposal of the selection is made from the first run's
    // values, in the user's words.
    static QString ProposalText(int selectionId, const CString& runName, const CUnitsFormatter& units);

private:
    CSPCLimitsGrid* m_pGrid = nullptr;
    QLabel* m_selectionName = nullptr;
    QLabel* m_origin = nullptr;
    const CUnitsFormatter* m_pUnits = nullptr;
};

// The ZAV limits: five temperature limits and five time limits.
class CSPCWizSelectLimitsZAV : public CSPCWizardPage
{
    Q_OBJECT

public:
    explicit CSPCWizSelectLimitsZAV(CSPCWizard* wizard);
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // The level the time limits are over: the trend's time-at-level item
    // when its limits are changed, else the reference run's recipe's first
    // level; 0 without.
    double GetLevelTemperature() const;
    // The limits proposed, outer upper to outer lower: the trend's two items
    // when its limits are changed, else the reference run's recipe's
    // temperature and time bands (zeros without).
    void FillLimits(double temperatures[5], double times[5]) const;
    void SetUnits(const CUnitsFormatter* units);
    CSPCLimitsGridZAV* GetGrid() const { return m_pGrid; }

private:
    CSPCLimitsGridZAV* m_pGrid = nullptr;
};
