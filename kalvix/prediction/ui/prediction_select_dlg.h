// The prediction pane on the left of the main view: the recipes the
// document's predictor found (one grid row each, scored by stars), the zone
// set-points and line speed of the chosen one, and the buttons that keep an
// editable copy, apply the edited settings to it or delete it. The view lays
// it out by its width and shows it only while it has content. The pane never
// owns the predictor, the run or the recipes.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CGXGrid;
class CPredictor;
class CRecipe;
class CVekfile;
class QLabel;
class QLineEdit;
class CEnhancedButton;

class CPredictionSelectDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 947 };
    enum : int {
        IDC_KEEP_COPY = 2954,
        IDC_APPLY = 2955,
        IDC_DELETE = 2956,
        IDC_CANDIDATE_TITLE = 2957,
        IDC_SETTINGS_TITLE = 2958,
        IDC_SAVE = 2959,
        IDC_CANDIDATE_GRID = 2952,
        IDC_SETTINGS_GRID = 2953,
        IDC_LINE_SPEED = 3615,
        IDC_LINE_SPEED_CAPTION = 3616,
        IDC_FILE_NAME = 2103,
        IDC_FILE_NAME_CAPTION = 2056,
        IDC_PROBES = 2960,
    };
    // The message the view gets when the user chooses a prediction: wParam
    // its index, lParam 1 when the predictions or their settings changed.
    static constexpr const char* kMsgRecipeSelected = "Prediction: Recipe Selected";
    // The message the view gets after the user changed the probes the
    // process limits judge.
    static constexpr const char* kMsgOptionsChanged = "Analysis View: Options Changed";

    explicit CPredictionSelectDlg(QWidget* view);
    ~CPredictionSelectDlg() override;

    // Makes the modeless pane (hidden) as a child of the parent.
    BOOL Create(QWidget* parent);
    // Shows the predictor's recipes for the run: rebuilt when the predictor
    // is another one or force is set, selecting recipe index (0-based; past
    // the end selects the first). A null predictor clears the pane.
    void SetPrediction(CPredictor* predictor, CVekfile* run, BOOL force, int index);
    // The view's form: the predictor's own selection is shown.
    void SetContent(CPredictor* predictor, CVekfile* run, int mode, std::vector<CRecipe*>* predictions);
    void ClearContent() { SetContent(nullptr, nullptr, 0, nullptr); }
    // Rebuilt from the predictor as it is now.
    void Update();

    int GetWidth() const { return m_panelWidth; }
    bool HasPredictionContent() const;
    bool HasRunContent() const { return m_run != nullptr; }
    // Set while the pane rebuilds or tells the view.
    bool IsBusy() const { return m_busy || m_notifying; }
    CPredictor* GetPredictor() const { return m_predictor; }
    CVekfile* GetRun() const { return m_run; }
    // Candidate rows (the header row not counted).
    int GetListCount() const;
    CGXGrid* GetCandidateGrid() const { return m_candidateGrid; }
    CGXGrid* GetSettingsGrid() const { return m_settingsGrid; }
    // 1-based row of the chosen candidate, 0 for none.
    int GetSelectedRow() const;
    bool IsListMode() const { return m_searchMode == 0 || m_searchMode == 3; }

    // The user's choice of a row: its settings are shown and the view told.
    void SelectRow(int row);
    // A click on a header cell (sorting, list mode of search mode 3 only).
    void OnHeaderClicked(int column);
    void OnKeepCopy();
    void OnApply();
    void OnDelete();
    // Re-reads the predictor: mode 3 rebuilds on the current row, other
    // modes show the chosen recipe's settings again.
    void Refresh();
    // The chosen recipe, with the settings typed for a user copy, saved as a
    // recipe file where the user says.
    void OnSave();
    // The probes the process limits judge, chosen in the probe list (search
    // mode 3 with a run and process limits only).
    void OnProbes();
    // Shift and a double click in the pane's top left corner (search mode
    // 3): the predictor's recipe report written to the current folder; its
    // file name, or empty when none was written.
    CString WriteCandidateReport();
    bool IsProbesButtonShown() const;
    bool AreFileNamesShown() const;
    QString GetShownFileName() const;

    // The grid made for a candidate beside the reference recipe (single
    // mode); FALSE when the candidate has no oven settings.
    BOOL FillSettings(const CRecipe* reference, const CRecipe* candidate, BOOL editable);
    // The recipe columns' headings whole (the grid of one recipe).
    void FitRecipeHeadings();
    // The grid (and the line-speed field in list mode) written into the
    // recipe; FALSE, with the message, for a line speed that is unreadable
    // or outside the product limits.
    BOOL StoreSettings(CRecipe* recipe);
    void ShowSelected();
    void EnableEditing(BOOL editable);

private:
    // The typed line speed in mm/ms, in the user's unit and within range.
    bool ReadLineSpeed(const QString& text, double* mmPerMs) const;
    void Rebuild(int index);
    void FillCandidateRow(int row);
    // Mode 3: the mean set-point of the heated zones and its colour on the
    // blue-to-red scale of the candidates' means.
    double MeanSetPoint(const CRecipe* recipe) const;
    void FillTemperatureCell(int row, const CRecipe* recipe);
    void OnSettingsStored(int row, int col);
    void SetRowMarkers(int row, const CRecipe* recipe);
    void Notify(int row, int changed);
    CRecipe* RecipeAtRow(int row) const;
    void LayOut();
    // The candidate grid's columns side by side, with its border.
    int CandidateGridWidth() const;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void ShowFileName(const CRecipe* candidate);

    QWidget* m_view;
    CPredictor* m_predictor = nullptr;
    CVekfile* m_run = nullptr;
    CGXGrid* m_candidateGrid = nullptr;
    CGXGrid* m_settingsGrid = nullptr;
    QLabel* m_candidateTitle = nullptr;
    QLabel* m_settingsTitle = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_fileNameCaption = nullptr;
    QLabel* m_speedCaption = nullptr;
    QLineEdit* m_speedEdit = nullptr;
    CEnhancedButton* m_keepCopy = nullptr;
    CEnhancedButton* m_apply = nullptr;
    CEnhancedButton* m_delete = nullptr;
    CEnhancedButton* m_save = nullptr;
    CEnhancedButton* m_probes = nullptr;
    double m_lineSpeed = 0.00165;   // mm per ms
    int m_showFileNames = 0;
    int m_listChanged = 0;
    int m_panelWidth = 500;
    int m_singleSetPoint = 1;
    int m_searchMode = 0;
    int m_settingsRows = 0;   // zone rows shown in the settings grid
    double m_lowestMean = 0.0;    // degrees C, colour scale of mode 3
    double m_highestMean = 0.0;
    bool m_busy = false;
    bool m_notifying = false;
};
