// The window a recipe search runs under: the search's step and the number
// of recipes found so far, and a Cancel button that asks the search to
// stop. The main window makes it when a search starts, writes the search's
// status into it and destroys it when the search completes or is aborted;
// Cancel (and Escape) sends the main window "Prediction: Aborted" and waits
// for it to be handled. Without a main window to tell, the window asks the
// worker itself and closes once the worker has ended (Watch).
#pragma once

#include "platform/ui/dialog.h"

class QLabel;
class QPushButton;
class QTimer;

inline constexpr UINT IDD_CANCEL_PREDICTION = 2773;
inline constexpr int IDC_CANCEL_PREDICTION_STATUS = 2086;
inline constexpr int IDC_CANCEL_PREDICTION_HELP = 1465;

class CCancelPredictionDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CCancelPredictionDlg(QWidget* parent = nullptr);
    ~CCancelPredictionDlg() override;

    // The search's step and matches, as its messages report them.
    void SetStatus(int step);
    void SetMatches(int matches);
    // The status text as the main window words it.
    void SetStatusText(const CString& text);
    // The window that is told of a Cancel (null: the worker is asked
    // directly).
    void SetAbortTarget(QObject* mainWindow) { m_pAbortTarget = mainWindow; }
    // Cancel: the search is asked to stop, once (the window stays until the
    // main window destroys it, or the worker has ended).
    void OnCancelSearch();
    void OnCancel() override;
    BOOL OnHelp();
    int IsCancelRequested() const { return m_bCancelRequested; }
    // Shows the window while the search runs; closes it when it has ended.
    void Watch();
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QLabel* GetStatus() const { return m_pStatus; }

private:
    void CheckWorker();

    QLabel* m_pStatus = nullptr;
    QLabel* m_pMatches = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pHelp = nullptr;
    QTimer* m_pTimer = nullptr;
    QObject* m_pAbortTarget = nullptr;
    int m_bCancelRequested = 0;
};
