// The prediction pane on the left of the main view: the predictions of the
// document's predictor (the recipes it found), one line each, and the run
// they were predicted for. The view lays it out by its width and shows it
// only while it has content.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CPredictor;
class CRecipe;
class CVekfile;
class QLabel;
class QListWidget;

class CPredictionSelectDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 947 };
    enum : int { IDC_PREDICTION_LIST = 948, IDC_PREDICTION_RUN = 949 };
    static constexpr int kPaneWidth = 220;
    // The message the view gets when the user chooses a prediction: wParam
    // its index, lParam 1 when the predictions or their settings changed.
    static constexpr const char* kMsgRecipeSelected = "Prediction: Recipe Selected";

    explicit CPredictionSelectDlg(QWidget* view);
    ~CPredictionSelectDlg() override;

    // Makes the modeless pane (hidden) as a child of the parent.
    BOOL Create(QWidget* parent);
    // The predictor, the run shown, a mode (0) and the predictions (not
    // owned; they stay the predictor's).
    void SetContent(CPredictor* predictor, CVekfile* run, int mode, std::vector<CRecipe*>* predictions);
    void ClearContent() { SetContent(nullptr, nullptr, 0, nullptr); }
    // The list made again from the predictions.
    void Update();

    int GetWidth() const { return kPaneWidth; }
    // A predictor with predictions to list.
    bool HasPredictionContent() const;
    // A run to show beside them.
    bool HasRunContent() const { return m_run != nullptr; }
    // Set while the pane rebuilds its list.
    bool IsBusy() const { return m_busy; }
    CPredictor* GetPredictor() const { return m_predictor; }
    CVekfile* GetRun() const { return m_run; }
    int GetListCount() const;

private:
    QWidget* m_view;
    CPredictor* m_predictor = nullptr;
    CVekfile* m_run = nullptr;
    int m_mode = 0;
    std::vector<CRecipe*>* m_predictions = nullptr;
    bool m_busy = false;
    QListWidget* m_list = nullptr;
    QLabel* m_runLabel = nullptr;
};
